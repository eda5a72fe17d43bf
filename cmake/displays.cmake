# The displays, listed by file: the headless one always, in the `displays` layer; the window
# with SDL2 and X11 and the terminal with ncursesw and chafa when the machine has them, each a
# layer of its own that the tests and benchmarks link and its module (cmake/modules.cmake) is
# made of, so that their libraries are loaded only when one of them is chosen. The web page has
# its own display alone. The browser's keys and the screen's words for its page are made the same
# in both builds, so that the native tests check them.
if(EMSCRIPTEN)
  roteval_layer(displays
    SOURCES displays/display_web.cpp displays/screen_words.cpp displays/web_keys.cpp
    HEADERS displays/display_web.h displays/screen_words.h displays/web_keys.h
    DEPENDS platform)
  return()
endif()

roteval_layer(displays
  SOURCES displays/display_headless.cpp displays/screen_words.cpp displays/terminal_keys.cpp
          displays/web_keys.cpp
  HEADERS displays/displays.h displays/display_headless.h displays/screen_words.h
          displays/terminal_keys.h displays/web_keys.h
  DEPENDS platform)

# The window asks the X server for its real size, and handles the X library's errors itself so
# that a lost connection keeps the report (SDL2 draws through X11 here).
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(SDL2_FOUND AND X11_FOUND)
  set(ROTEVAL_WINDOW_BUILT ON)
  roteval_layer(window_display
    SOURCES displays/display_window.cpp displays/display_window_keys.cpp
            displays/display_window_x11.cpp displays/window_output_size.cpp
            displays/window_scaling.cpp displays/window_sharp_copy.cpp
    HEADERS displays/display_window.h displays/display_window_keys.h
            displays/display_window_x11.h displays/window_output_size.h
            displays/window_scaling.h displays/window_sharp_copy.h
    DEPENDS displays
    LIBRARIES PkgConfig::SDL2 PkgConfig::X11)
  roteval_module(window SOURCES displays/window_module.cpp LAYERS window_display)
  message(STATUS "roteval: building the window display (SDL2 ${SDL2_VERSION})")
else()
  set(ROTEVAL_WINDOW_BUILT OFF)
  message(STATUS "roteval: not building the window display (needs SDL2 and X11)")
endif()

pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
pkg_check_modules(CHAFA IMPORTED_TARGET chafa)
if(NCURSESW_FOUND AND CHAFA_FOUND)
  set(ROTEVAL_TERMINAL_BUILT ON)
  roteval_layer(terminal_display
    SOURCES displays/display_terminal.cpp displays/display_terminal_guard.cpp
            displays/display_terminal_image.cpp displays/pixel_picture.cpp
    HEADERS displays/display_terminal.h displays/display_terminal_guard.h
            displays/display_terminal_image.h displays/pixel_picture.h
    DEPENDS displays
    LIBRARIES PkgConfig::NCURSESW PkgConfig::CHAFA)
  roteval_module(terminal SOURCES displays/terminal_module.cpp LAYERS terminal_display)
  message(STATUS "roteval: building the terminal display (ncursesw ${NCURSESW_VERSION}, chafa ${CHAFA_VERSION})")
else()
  set(ROTEVAL_TERMINAL_BUILT OFF)
  message(STATUS "roteval: not building the terminal display (needs ncursesw and chafa)")
endif()
