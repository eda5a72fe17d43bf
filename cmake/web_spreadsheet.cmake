# The web page's spreadsheet library: libxlsxwriter and the zlib under it, compiled for the page
# from Debian's source packages, which tools/web-sources.sh (make web) unpacks into
# ROTEVAL_DEBIAN_SOURCES. Sets xlsxwriter_library when they are there; without them the page
# writes no spreadsheet.
set(ROTEVAL_DEBIAN_SOURCES ${CMAKE_BINARY_DIR}/debian-sources CACHE PATH
    "Where tools/web-sources.sh unpacked Debian's sources of libxlsxwriter and zlib")
set(xlsxwriter_root ${ROTEVAL_DEBIAN_SOURCES}/libxlsxwriter)
set(zlib_root ${ROTEVAL_DEBIAN_SOURCES}/zlib)
if(NOT EXISTS ${xlsxwriter_root}/include/xlsxwriter.h OR NOT EXISTS ${zlib_root}/zlib.h)
  message(STATUS "No Debian sources of libxlsxwriter and zlib in ${ROTEVAL_DEBIAN_SOURCES} "
                 "(tools/web-sources.sh): the page writes no spreadsheet")
  return()
endif()
enable_language(C)

# Their warnings are theirs: they are compiled without ours. Small rather than fast: a workbook is
# written once a torsor, and the page loads the whole library each time (-Oz takes 45 kB off it
# and a workbook of 65,535 rows no slower that can be measured).
function(third_party_library name)
  add_library(${name} STATIC ${ARGN})
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS -w -Oz)
endfunction()

# A workbook is only ever compressed: zlib's deflate half.
third_party_library(web_zlib ${zlib_root}/adler32.c ${zlib_root}/crc32.c ${zlib_root}/deflate.c
                    ${zlib_root}/trees.c ${zlib_root}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_root})

# libxlsxwriter as Debian builds it, but with the zip writer it bundles (minizip, under zlib's
# licence) where Debian uses the system's, and C's own tmpfile() for the constant-memory mode's
# row files (in the page's memory, /tmp) where it uses the bundled tmpfileplus. No MD5: it only
# tells identical images apart, and a workbook of ours has none.
file(GLOB xlsxwriter_sources ${xlsxwriter_root}/src/*.c)
third_party_library(web_xlsxwriter ${xlsxwriter_sources} ${xlsxwriter_root}/third_party/minizip/ioapi.c
                    ${xlsxwriter_root}/third_party/minizip/zip.c)
target_compile_definitions(web_xlsxwriter PRIVATE USE_STANDARD_TMPFILE USE_NO_MD5 NOCRYPT NOUNCRYPT)
target_include_directories(web_xlsxwriter SYSTEM PUBLIC ${xlsxwriter_root}/include
                           PRIVATE ${xlsxwriter_root}/include/xlsxwriter)
target_link_libraries(web_xlsxwriter PRIVATE web_zlib)
set(xlsxwriter_library web_xlsxwriter)
