# SDL2, SDL2_image and SDL2_ttf through their CMake package files where they
# are installed (Debian 12, vcpkg, the Windows cross-build), through pkg-config
# otherwise. Everything links the one target na_sdl.
find_package(Threads REQUIRED)
find_package(PkgConfig QUIET)

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_image CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)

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

# Music streams from Ogg Vorbis. tools/build-windows builds libogg and libvorbis
# for the Windows build, and the cross toolchain points pkg-config at them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NA_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
add_library(na_vorbisfile INTERFACE)
target_link_libraries(na_vorbisfile INTERFACE PkgConfig::NA_VORBISFILE)
