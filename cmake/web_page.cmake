# The web page in the build directory: roteval.js (the program, its WebAssembly inside, so that
# the page also works from a folder opened as file://) and the page's own files beside it.
# emcc's JavaScript optimiser needs Debian's acorn: `make web` runs it with NODE_PATH set.
add_executable(roteval app/web_main.cpp)
target_link_libraries(roteval PRIVATE flow figure_export displays)
set(page_library ${CMAKE_SOURCE_DIR}/web/roteval_library.js)
set(page_exports _roteval_run _roteval_run_message _roteval_web_key _roteval_web_type_code
                 _roteval_web_stop _roteval_web_set_export _malloc)
list(JOIN page_exports "," page_exports)
target_link_options(roteval PRIVATE
  -fexceptions --no-entry -sENVIRONMENT=web -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
  # The key wait suspends the program until the page has a key: no loop while it waits.
  -sASYNCIFY -sASYNCIFY_IMPORTS=[roteval_web_wait] -sASYNCIFY_STACK_SIZE=65536
  -sEXPORTED_FUNCTIONS=[${page_exports}] -sEXPORTED_RUNTIME_METHODS=[ccall,FS,stringToUTF8]
  --js-library ${page_library})
set_target_properties(roteval PROPERTIES SUFFIX ".js" LINK_DEPENDS ${page_library})

set(page_files index.html page.js page.css)
foreach(file IN LISTS page_files)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
