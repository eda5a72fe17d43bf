# The program's modules: shared objects of its own, beside it in the build tree and installed
# into ROTEVAL_MODULE_DIR, that it loads (platform/optional_module.h) only when their part is
# used, so that their libraries cost nothing to a run that does not need them: the window, the
# terminal and the spreadsheet.
set(ROTEVAL_MODULE_DIR "lib/roteval" CACHE STRING
    "Folder of the program's modules, relative to the install prefix (as bin is)")
set(roteval_modules "")
set(module_exports ${CMAKE_CURRENT_LIST_DIR}/module_exports.map)

# roteval_module(<name> SOURCES <files> LAYERS <layers>): roteval-<name>.so beside the program,
# from its entry's SOURCES and the layers' libraries, the same that the tests link. It exports
# its entry, rotevalModule, and nothing else; it takes nothing from the program but through the
# host table (platform/module_side.cpp), so that it links with no symbol left undefined.
function(roteval_module name)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "" "SOURCES;LAYERS")
  set(target roteval-${name})
  add_library(${target} MODULE ${module_SOURCES})
  # module_side first: its calls stand for the program's own ending signals.
  target_link_libraries(${target} PRIVATE module_side ${module_LAYERS})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${module_exports}"
                      "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                             LINK_DEPENDS ${module_exports})
  install(TARGETS ${target} LIBRARY DESTINATION ${ROTEVAL_MODULE_DIR})
  set(roteval_modules ${roteval_modules} ${target} PARENT_SCOPE)
endfunction()
