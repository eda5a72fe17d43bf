# One static library a layer, which shows the layers above it only its own headers: each layer
# gets an include tree of its own in the build directory, holding links to the headers it lists
# and nothing else. A source that includes a header of a layer it does not depend on (directly
# or through the layers below it) does not compile.
#
#   roteval_layer(<name> SOURCES <files> HEADERS <files> [DEPENDS <layers>] [LIBRARIES <libs>])
#
# Paths are relative to the source root; headers keep their folder in the include tree, so that
# sources include them as "folder/file.h" wherever they stand.
function(roteval_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;HEADERS;DEPENDS;LIBRARIES")
  set(include_root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${include_root})
  foreach(header IN LISTS layer_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    file(MAKE_DIRECTORY ${include_root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${include_root}/${header} SYMBOLIC)
  endforeach()
  add_library(${name} STATIC ${layer_SOURCES})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${layer_DEPENDS} ${layer_LIBRARIES})
endfunction()
