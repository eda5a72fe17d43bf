# What `cmake --install` puts under the prefix: the program (and its modules, which
# cmake/modules.cmake installs into ROTEVAL_MODULE_DIR), its manual page, the desktop entry with
# its icon, the AppStream metainfo that software centres read, and the documents. The Debian
# package takes the licences from debian/copyright instead (ROTEVAL_INSTALL_LICENSES=OFF).
include(GNUInstallDirs)

option(ROTEVAL_INSTALL_LICENSES "Install LICENSE, NOTICE and LICENSES/ into the documents" ON)

install(TARGETS roteval RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/roteval.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/roteval.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/roteval.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/roteval.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(ROTEVAL_INSTALL_LICENSES)
  install(FILES LICENSE NOTICE LICENSES/OFL-1.1.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
