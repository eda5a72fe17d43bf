# The displays, listed by file: the headless one always; the window with SDL2 and X11 and the
# terminal with ncursesw and chafa when the machine has them, else a stand-in that says it
# is missing. The web page has its own display alone. The browser's keys are read the same in
# both builds, so that the native tests check them.
#
# Built twice: the `displays` layer holds them all, for the tests and benchmarks, which drive
# them directly; the program links only the headless display and loads the window and the
# terminal as modules of their own (roteval-window.so, roteval-terminal.so; cmake/modules.cmake),
# so that their libraries are loaded only when one of them is chosen.
if(EMSCRIPTEN)
  roteval_layer(displays
    SOURCES displays/display_web.cpp displays/web_keys.cpp
    HEADERS displays/display_web.h displays/web_keys.h
    DEPENDS platform)
  return()
endif()

set(display_sources displays/display_headless.cpp displays/terminal_keys.cpp displays/web_keys.cpp)
set(display_headers displays/displays.h displays/display_headless.h displays/terminal_keys.h
                    displays/display_terminal.h displays/display_module.h displays/web_keys.h)
set(display_libraries "")
set(program_display_sources displays/display_headless.cpp displays/display_module.cpp)

# The window asks the X server for its real size, and handles the X library's errors itself so
# that a lost connection keeps the report (SDL2 draws through X11 here).
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(SDL2_FOUND AND X11_FOUND)
  set(ROTEVAL_WINDOW_BUILT ON)
  set(window_sources displays/display_window.cpp displays/display_window_keys.cpp
                     displays/display_window_x11.cpp displays/window_output_size.cpp
                     displays/window_scaling.cpp displays/window_sharp_copy.cpp)
  set(window_libraries PkgConfig::SDL2 PkgConfig::X11)
  list(APPEND display_sources ${window_sources})
  list(APPEND display_headers displays/display_window.h displays/display_window_keys.h
                              displays/display_window_x11.h displays/window_output_size.h
                              displays/window_scaling.h displays/window_sharp_copy.h)
  list(APPEND display_libraries ${window_libraries})
  list(APPEND program_display_sources displays/window_loader.cpp)
  message(STATUS "roteval: building the window display (SDL2 ${SDL2_VERSION})")
else()
  set(ROTEVAL_WINDOW_BUILT OFF)
  list(APPEND display_sources displays/display_window_absent.cpp)
  list(APPEND program_display_sources displays/display_window_absent.cpp)
  message(STATUS "roteval: not building the window display (needs SDL2 and X11)")
endif()

pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
pkg_check_modules(CHAFA IMPORTED_TARGET chafa)
if(NCURSESW_FOUND AND CHAFA_FOUND)
  set(ROTEVAL_TERMINAL_BUILT ON)
  set(terminal_sources displays/display_terminal.cpp displays/display_terminal_guard.cpp
                       displays/display_terminal_image.cpp displays/pixel_picture.cpp)
  set(terminal_libraries PkgConfig::NCURSESW PkgConfig::CHAFA)
  list(APPEND display_sources ${terminal_sources})
  list(APPEND display_headers displays/display_terminal_guard.h displays/display_terminal_image.h
                              displays/pixel_picture.h)
  list(APPEND display_libraries ${terminal_libraries})
  list(APPEND program_display_sources displays/terminal_loader.cpp)
  message(STATUS "roteval: building the terminal display (ncursesw ${NCURSESW_VERSION}, chafa ${CHAFA_VERSION})")
else()
  set(ROTEVAL_TERMINAL_BUILT OFF)
  list(APPEND display_sources displays/display_terminal_absent.cpp)
  list(APPEND program_display_sources displays/display_terminal_absent.cpp)
  message(STATUS "roteval: not building the terminal display (needs ncursesw and chafa)")
endif()

roteval_layer(displays
  SOURCES ${display_sources}
  HEADERS ${display_headers}
  DEPENDS platform
  LIBRARIES ${display_libraries})

# What the program links: the headless display and the loader of the others.
roteval_layer(program_displays
  SOURCES ${program_display_sources}
  HEADERS displays/displays.h displays/display_headless.h displays/display_module.h
  DEPENDS platform)

if(ROTEVAL_WINDOW_BUILT)
  roteval_module(window SOURCES displays/window_module.cpp ${window_sources}
                 LAYERS displays platform LIBRARIES ${window_libraries})
endif()
if(ROTEVAL_TERMINAL_BUILT)
  roteval_module(terminal SOURCES displays/terminal_module.cpp ${terminal_sources}
                                  displays/terminal_keys.cpp
                 LAYERS displays platform LIBRARIES ${terminal_libraries})
endif()
