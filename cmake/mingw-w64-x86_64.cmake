# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package mingw-w64).
# The posix-threads variant of the compilers is used: its libstdc++ has
# std::thread and std::mutex, the win32 variant has neither.
#
# Libraries built for Windows (tools/build-windows puts them in one prefix)
# are found through NA_WIN_DEPS, given with -D or in the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NA_MINGW_TRIPLE}-windres)

if(NOT NA_WIN_DEPS AND DEFINED ENV{NA_WIN_DEPS})
  set(NA_WIN_DEPS $ENV{NA_WIN_DEPS})
endif()
# try_compile projects read this file again: hand them the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NA_WIN_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${NA_MINGW_TRIPLE})
if(NA_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${NA_WIN_DEPS})
  list(APPEND CMAKE_PREFIX_PATH ${NA_WIN_DEPS})
  # pkg-config must see only the Windows libraries, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${NA_WIN_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# Build tools run on the host; headers, libraries and packages come from the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

