# SDL2, SDL2_image and SDL2_ttf through their CMake package files where they
# are installed (Debian 12, vcpkg, the Windows cross-build), through pkg-config
# otherwise. Everything links the one target na_sdl.
find_package(Threads REQUIRED)
find_package(PkgConfig QUIET)

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_image CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
# Static builds of them (the browser's) name their targets -static.
foreach(_lib SDL2 SDL2_image SDL2_ttf)
  if(NOT TARGET ${_lib}::${_lib} AND TARGET ${_lib}::${_lib}-static)
    add_library(${_lib}::${_lib} ALIAS ${_lib}::${_lib}-static)
  endif()
endforeach()

add_library(na_sdl INTERFACE)
if(TARGET SDL2::SDL2 AND TARGET SDL2_image::SDL2_image AND TARGET SDL2_ttf::SDL2_ttf)
  target_link_libraries(na_sdl INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
  message(STATUS "SDL2, SDL2_image, SDL2_ttf: found their CMake packages")
elseif(PKG_CONFIG_FOUND)
  pkg_check_modules(NA_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
  target_link_libraries(na_sdl INTERFACE PkgConfig::NA_SDL)
  message(STATUS "SDL2, SDL2_image, SDL2_ttf: found through pkg-config")
else()
  message(FATAL_ERROR "SDL2, SDL2_image and SDL2_ttf were not found, neither as CMake packages "
    "nor through pkg-config. On Debian: apt-get install libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev")
endif()

# Music streams from Ogg Vorbis: libvorbis' own CMake package where it is
# installed (vcpkg, the libraries tools/build-windows builds), pkg-config otherwise.
# The synthesiser encodes it (na_vorbisenc).
find_package(Vorbis CONFIG QUIET)
add_library(na_vorbisfile INTERFACE)
add_library(na_vorbisenc INTERFACE)
if(TARGET Vorbis::vorbisfile AND TARGET Vorbis::vorbisenc)
  target_link_libraries(na_vorbisfile INTERFACE Vorbis::vorbisfile)
  target_link_libraries(na_vorbisenc INTERFACE Vorbis::vorbisenc)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(NA_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
  target_link_libraries(na_vorbisfile INTERFACE PkgConfig::NA_VORBISFILE)
  if(NOT CMAKE_CROSSCOMPILING)
    pkg_check_modules(NA_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
    target_link_libraries(na_vorbisenc INTERFACE PkgConfig::NA_VORBISENC)
  endif()
endif()
