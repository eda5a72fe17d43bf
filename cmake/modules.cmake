# The program's modules: shared objects of its own, beside it in the build tree and installed
# into ROTEVAL_MODULE_DIR, that it loads (platform/program_module.h) only when their part is
# used, so that their libraries cost nothing to a run that does not need them: the window, the
# terminal and the spreadsheet. A module uses the program's own code (one console, one set of
# signal handlers, one torsor state): the program links it in and exports it, and the module
# leaves those symbols to it.
set(ROTEVAL_MODULE_DIR "lib/roteval" CACHE STRING
    "Folder of the program's modules, relative to the install prefix (as bin is)")
set(roteval_modules "")

# roteval_module(<name> SOURCES <files> LAYERS <layers> [LIBRARIES <libs>]): roteval-<name>.so
# beside the program. It sees the headers of LAYERS but not their code, which the program
# exports; its own symbols are bound to itself (-Bsymbolic), so that an entry it shares with the
# program's loader (openWindowDisplay, writePointWorkbook) is its own.
function(roteval_module name)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "" "SOURCES;LAYERS;LIBRARIES")
  set(target roteval-${name})
  add_library(${target} MODULE ${module_SOURCES})
  foreach(layer IN LISTS module_LAYERS)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer})
  endforeach()
  target_link_libraries(${target} PRIVATE ${module_LIBRARIES})
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  install(TARGETS ${target} LIBRARY DESTINATION ${ROTEVAL_MODULE_DIR})
  set(roteval_modules ${roteval_modules} ${target} PARENT_SCOPE)
endfunction()
