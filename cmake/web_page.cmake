# The web page in the build directory: roteval.js (the program's JavaScript), roteval-wasm.js (its
# WebAssembly as a script, so that the page also works from a folder opened as file://, compiled
# while the rest loads) and the page's own files beside them; and the same page checked, in
# checked/, for the tests (tests/web/).
# emcc's JavaScript optimiser needs Debian's acorn: `make web` runs it with NODE_PATH set.
set(page_library ${CMAKE_SOURCE_DIR}/web/roteval_library.js)
set(page_prefix ${CMAKE_SOURCE_DIR}/web/compile_hints.js)
set(page_instantiation ${CMAKE_SOURCE_DIR}/web/wasm_instantiate.js)
set(wasm_script ${CMAKE_SOURCE_DIR}/cmake/wasm_script.py)
set(page_exports _roteval_run _roteval_run_message _roteval_web_key _roteval_web_type_code
                 _roteval_web_stop _roteval_web_set_export _roteval_web_report_being_written
                 _roteval_web_writes_workbooks _malloc)
list(JOIN page_exports "," page_exports)

# The key wait suspends the program until the page has a key, with no loop while it waits
# (ASYNCIFY). Only the functions that can be on the stack when it suspends are rewritten for it:
# rewriting everything that might (any indirect call, any call that may throw) slowed the whole
# sweep, its drawing and its report. The names are those of the wasm module, after inlining;
# dynCall_* are emscripten's trampolines, through which a call that may throw reaches its
# function. The build checks the list against the linked module (key_wait_list_check below);
# a call through a pointer or a virtual function is beyond that check, so the function making it
# is listed by hand (takeKeyCode asks the display), and the checked page (checked/) stops with
# "unreachable" at a wait that passes a function left out.
set(key_wait_functions
  "roteval_run"
  "runOnDisplay(Display&, std::__2::function<void (bool)> const&, std::__2::function<void (bool)> const&)"
  # The flow, with drawTorsorUntilDone and runEndOfDrawingDialog inlined.
  "runProgram(std::__2::function<void (bool)> const&, std::__2::function<void (bool)> const&)"
  "showTitleScreen()"
  "runDataEntryForm()"
  "runZoomDialog()"
  "askYesNo()"
  "waitForKey()"
  # The console.
  "keyCodeWaiting()"
  "readKeyCode()"
  "readReal()"
  "readInteger()"
  "(anonymous namespace)::nextTypedRun()"
  "(anonymous namespace)::takeKeyCode()"
  # The display, through the Display interface.
  "WebDisplay::waitKeyCode()"
  "dynCall_*")
list(JOIN key_wait_functions "\n" key_wait_lines)
set(key_wait_file ${CMAKE_BINARY_DIR}/key_wait_functions.txt)
file(CONFIGURE OUTPUT ${key_wait_file} CONTENT "${key_wait_lines}\n" @ONLY)

set(page_link_options
  -fexceptions --no-entry -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY -sASYNCIFY_IMPORTS=[roteval_web_wait] -sASYNCIFY_ONLY=@${key_wait_file}
  -sASYNCIFY_STACK_SIZE=65536
  # binaryen inlines every function that has one caller, whatever its size: the sweep into the
  # flow, which the key waits rewrite, and each point's work into the loop over the points,
  # which runs once and so in V8's first-tier code all along. Only small ones are inlined.
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=20
  -sEXPORTED_FUNCTIONS=[${page_exports}] -sEXPORTED_RUNTIME_METHODS=[ccall,FS,stringToUTF8,UTF8ToString]
  --js-library ${page_library} --extern-pre-js ${page_prefix} --pre-js ${page_instantiation})
set(page_link_inputs
    "${page_library};${page_prefix};${page_instantiation};${key_wait_file};${wasm_script}")

find_program(python3_program python3 REQUIRED)
# roteval-wasm.js beside the roteval.js of `target`, written from its roteval.wasm.
function(write_wasm_script target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${python3_program} ${wasm_script} $<TARGET_FILE_DIR:${target}>/roteval.wasm
            $<TARGET_FILE_DIR:${target}>/roteval-wasm.js
    VERBATIM)
endfunction()

# The workbooks, when the build has libxlsxwriter (cmake/web_spreadsheet.cmake).
set(page_libraries flow figure_export displays)
set(page_writes_workbooks 0)
if(TARGET point_workbook)
  list(APPEND page_libraries point_workbook)
  set(page_writes_workbooks 1)
endif()

add_executable(roteval app/web_main.cpp)
target_link_libraries(roteval PRIVATE ${page_libraries})
target_compile_definitions(roteval PRIVATE ROTEVAL_WEB_WORKBOOK=${page_writes_workbooks})
target_link_options(roteval PRIVATE ${page_link_options})
set_target_properties(roteval PROPERTIES SUFFIX ".js" LINK_DEPENDS "${page_link_inputs}")
write_wasm_script(roteval)

# The same program with emscripten's assertions: among them, every function left as it is checks
# around each call that no suspension began inside it, and stops with "unreachable" if one did.
add_executable(roteval_checked app/web_main.cpp)
target_link_libraries(roteval_checked PRIVATE ${page_libraries})
target_compile_definitions(roteval_checked PRIVATE ROTEVAL_WEB_WORKBOOK=${page_writes_workbooks})
# It also writes the names of its functions beside it (roteval.js.symbols), which the page's
# module leaves out.
target_link_options(roteval_checked PRIVATE ${page_link_options} -sASSERTIONS=1
                    --emit-symbol-map)
set_target_properties(roteval_checked PROPERTIES SUFFIX ".js" OUTPUT_NAME roteval
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checked
                      LINK_DEPENDS "${page_link_inputs}")
write_wasm_script(roteval_checked)

# The key wait list against the checked page's module, which has the page's functions and their
# names: the build fails on a listed name the module does not have, on a caller of a listed
# function left out, and on a listed function that calls none, each told on one line. The mark
# is written only once the list passes, so that a failed check runs again at the next build.
find_program(wasm_dis_program wasm-dis REQUIRED)
set(key_wait_check ${CMAKE_SOURCE_DIR}/cmake/check_key_wait_list.py)
set(key_wait_checked_mark ${CMAKE_BINARY_DIR}/key_wait_functions.checked)
add_custom_command(
  OUTPUT ${key_wait_checked_mark}
  COMMAND ${python3_program} ${key_wait_check} ${wasm_dis_program}
          $<TARGET_FILE_DIR:roteval_checked>/roteval.wasm $<TARGET_FILE:roteval_checked>.symbols
          ${key_wait_file}
          roteval_web_wait
  COMMAND ${CMAKE_COMMAND} -E touch ${key_wait_checked_mark}
  DEPENDS roteval_checked ${key_wait_check} ${key_wait_file}
  COMMENT "Checking the key wait list against the page's module"
  VERBATIM)
add_custom_target(key_wait_list_check ALL DEPENDS ${key_wait_checked_mark})

# The page's own files, and its icon, the program's.
set(page_files web/index.html web/page.js web/page.css data/roteval.svg)
foreach(file IN LISTS page_files)
  get_filename_component(name ${file} NAME)
  configure_file(${CMAKE_SOURCE_DIR}/${file} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/${file} ${CMAKE_BINARY_DIR}/checked/${name} COPYONLY)
endforeach()
