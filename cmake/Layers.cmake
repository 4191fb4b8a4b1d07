# One static library per folder of src/, in the order of src/layers.txt, each
# linked against the ones below it alone (and so, in turn, everything below).
# A feature (a line "name: uses...") links against the layer below the features
# and the features it names alone; the layer above links against every feature.
# A static library may still reach up when something above has pulled the
# symbol in, so every folder but the top one is also linked whole into a small
# program with only the folders below it: a call that points up, or across to a
# feature not named, leaves an undefined symbol there, and the build stops.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt NA_LAYER_LINES REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/layers.txt)
set(NA_LAYERS "")
foreach(line ${NA_LAYER_LINES})
  string(REGEX REPLACE "[: ].*" "" name "${line}")
  list(APPEND NA_LAYERS ${name})
endforeach()
set(NA_LAYER_CHECK_MAIN ${CMAKE_BINARY_DIR}/generated/layer_check_main.cpp)
file(CONFIGURE OUTPUT ${NA_LAYER_CHECK_MAIN}
  CONTENT "// Links one folder of the game whole, with only the folders below it.
// SDL_main.h as the game's own main() has it: on Windows SDL's startup calls it.
#include <SDL_main.h>
int main(int, char**) { return 0; }
")
list(GET NA_LAYERS -1 NA_TOP_LAYER)

# A program that holds all of library and only what library links itself.
function(na_link_alone target library)
  add_executable(${target} ${NA_LAYER_CHECK_MAIN})
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()

set(below "")
set(in_features OFF)
foreach(line ${NA_LAYER_LINES})
  if(line MATCHES "^([a-z_]+):(.*)$")
    set(layer ${CMAKE_MATCH_1})
    separate_arguments(layer_uses UNIX_COMMAND "${CMAKE_MATCH_2}")
    if(NOT in_features)
      set(features_below ${below})
      set(features "")
      set(in_features ON)
    endif()
    set(deps ${features_below})
    foreach(u ${layer_uses})
      list(APPEND deps na_${u})
    endforeach()
    list(APPEND features na_${layer})
  else()
    set(layer ${line})
    if(in_features)
      set(below ${features})
      set(in_features OFF)
    endif()
    set(deps ${below})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  add_library(na_${layer} STATIC ${srcs})
  target_link_libraries(na_${layer} PUBLIC ${deps})
  # Checked once by the native builds: the browser's links are slow and prove the same.
  if(NOT layer STREQUAL NA_TOP_LAYER AND NOT EMSCRIPTEN)
    na_link_alone(na_${layer}_links_alone na_${layer})
  endif()
  if(NOT in_features)
    set(below na_${layer})
  endif()
endforeach()
target_include_directories(na_runtime PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(na_runtime PUBLIC na_musl na_sdl na_vorbisfile Threads::Threads)
if(WIN32)
  target_link_libraries(na_runtime PUBLIC shell32)  # the player's AppData folder
endif()

# The top folder and all below it, everything but main(): the game, the tests and the tools link this.
add_library(nightacre_lib INTERFACE)
target_link_libraries(nightacre_lib INTERFACE na_${NA_TOP_LAYER})
