# Run by `cmake --install` for a MinGW build: copies beside the executable
# every DLL it loads, directly or through another DLL, that is found in
# NA_DLL_DIRS. What is found nowhere there is Windows' own (kernel32 and so on).
#
# CMake looks DLLs up by lower-case name, as Windows would; on the Linux host
# the files keep their case (SDL2.dll), so they are looked up through
# lower-case links to them.
set(_links ${NA_BINARY_DIR}/dll-links)
file(REMOVE_RECURSE ${_links})
file(MAKE_DIRECTORY ${_links})
foreach(_dir ${NA_DLL_DIRS})
  file(GLOB _dlls ${_dir}/*.dll)
  foreach(_dll ${_dlls})
    get_filename_component(_name ${_dll} NAME)
    string(TOLOWER ${_name} _lower)
    if(NOT EXISTS ${_links}/${_lower})
      file(CREATE_LINK ${_dll} ${_links}/${_lower} SYMBOLIC)
    endif()
  endforeach()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${NA_OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${NA_EXECUTABLE}
  RESOLVED_DEPENDENCIES_VAR _found UNRESOLVED_DEPENDENCIES_VAR _system
  DIRECTORIES ${_links})
foreach(_dll ${_found})
  file(READ_SYMLINK ${_dll} _real)
  file(INSTALL ${_real} DESTINATION ${CMAKE_INSTALL_PREFIX})
  # `cmake --install --strip` strips the executable; the DLLs' debug sections go too.
  if(CMAKE_INSTALL_DO_STRIP AND NA_STRIP)
    get_filename_component(_name ${_real} NAME)
    execute_process(COMMAND ${NA_STRIP} --strip-unneeded ${CMAKE_INSTALL_PREFIX}/${_name} RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "cannot strip ${CMAKE_INSTALL_PREFIX}/${_name}")
    endif()
  endif()
endforeach()
