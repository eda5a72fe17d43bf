# The displays, listed by file: the headless one always; the window with SDL2 and X11 and the
# terminal with ncursesw, chafa and zlib when the machine has them, else a stand-in that says it
# is missing.
set(display_sources displays/display_headless.cpp displays/terminal_keys.cpp)
set(display_headers displays/displays.h displays/display_headless.h displays/terminal_keys.h
                    displays/display_terminal.h)
set(display_libraries "")

# The window asks the X server for its real size (SDL2 draws through X11 or Wayland).
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(SDL2_FOUND AND X11_FOUND)
  set(ROTEVAL_WINDOW_BUILT ON)
  list(APPEND display_sources displays/display_window.cpp displays/display_window_keys.cpp
                              displays/window_output_size.cpp displays/window_scaling.cpp
                              displays/window_sharp_copy.cpp)
  list(APPEND display_headers displays/display_window.h displays/display_window_keys.h
                              displays/window_output_size.h displays/window_scaling.h
                              displays/window_sharp_copy.h)
  list(APPEND display_libraries PkgConfig::SDL2 PkgConfig::X11)
  message(STATUS "roteval: building the window display (SDL2 ${SDL2_VERSION})")
else()
  set(ROTEVAL_WINDOW_BUILT OFF)
  list(APPEND display_sources displays/display_window_absent.cpp)
  message(STATUS "roteval: not building the window display (needs SDL2 and X11)")
endif()

pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
pkg_check_modules(CHAFA IMPORTED_TARGET chafa)
pkg_check_modules(ZLIB IMPORTED_TARGET zlib)
if(NCURSESW_FOUND AND CHAFA_FOUND AND ZLIB_FOUND)
  list(APPEND display_sources displays/display_terminal.cpp displays/display_terminal_guard.cpp
                              displays/display_terminal_image.cpp
                              displays/pixel_picture.cpp)
  list(APPEND display_headers displays/display_terminal_guard.h displays/display_terminal_image.h
                              displays/pixel_picture.h)
  list(APPEND display_libraries PkgConfig::NCURSESW PkgConfig::CHAFA PkgConfig::ZLIB)
  message(STATUS "roteval: building the terminal display (ncursesw ${NCURSESW_VERSION}, chafa ${CHAFA_VERSION})")
else()
  list(APPEND display_sources displays/display_terminal_absent.cpp)
  message(STATUS "roteval: not building the terminal display (needs ncursesw, chafa and zlib)")
endif()

roteval_layer(displays
  SOURCES ${display_sources}
  HEADERS ${display_headers}
  DEPENDS platform
  LIBRARIES ${display_libraries})
