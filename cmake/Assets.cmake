# Copies the hand-made assets (sprites, fonts) into the build tree and renders
# the sounds and music from their text sources with our own synthesiser.
file(GLOB_RECURSE NA_STATIC_ASSETS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/sprites/*
  ${CMAKE_SOURCE_DIR}/assets/fonts/*
  ${CMAKE_SOURCE_DIR}/assets/rooms/*)
list(FILTER NA_STATIC_ASSETS EXCLUDE REGEX ".*/src/.*")
set(NA_COPIED_ASSETS)
foreach(src ${NA_STATIC_ASSETS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  set(dst ${NA_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} VERBATIM)
  list(APPEND NA_COPIED_ASSETS ${dst})
endforeach()
add_custom_target(na_assets ALL DEPENDS ${NA_COPIED_ASSETS})

if(EXISTS ${CMAKE_SOURCE_DIR}/tools/synth/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools/synth ${CMAKE_BINARY_DIR}/tools/synth)
  if(TARGET na_sound_assets)
    add_dependencies(na_assets na_sound_assets)
  endif()
endif()
