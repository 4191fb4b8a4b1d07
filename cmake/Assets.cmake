# Copies the hand-made assets (sprites, fonts) into the build tree and renders
# the sounds and music from their text sources with our own synthesiser.
# Paths are matched relative to assets/, never on the absolute path, which may
# hold any folder name (a checkout in ~/src/ is common).
file(GLOB_RECURSE NA_STATIC_ASSETS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/sprites/*
  ${CMAKE_SOURCE_DIR}/assets/fonts/*
  ${CMAKE_SOURCE_DIR}/assets/rooms/*)
set(NA_COPIED_ASSETS)
foreach(src ${NA_STATIC_ASSETS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  if(rel MATCHES "(^|/)src/")
    continue()  # working files (an art source folder) stay out of the game
  endif()
  set(dst ${NA_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src} VERBATIM)
  list(APPEND NA_COPIED_ASSETS ${dst})
endforeach()
add_custom_target(na_assets ALL DEPENDS ${NA_COPIED_ASSETS})

if(NA_PREBUILT_ASSETS)
  # A cross build cannot run the synthesiser it would build: it takes the
  # sounds a host build rendered (tools/build-windows passes build/play/assets).
  if(NOT EXISTS ${NA_PREBUILT_ASSETS}/sounds/sounds.txt)
    message(FATAL_ERROR "NA_PREBUILT_ASSETS=${NA_PREBUILT_ASSETS} has no sounds/sounds.txt: "
      "build the host's na_assets target first")
  endif()
  add_custom_target(na_sound_assets ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${NA_PREBUILT_ASSETS}/sounds ${NA_ASSET_DIR}/sounds
    COMMENT "Copying the sounds rendered by the host build" VERBATIM)
  add_dependencies(na_assets na_sound_assets)
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A cross build cannot render the sounds: set NA_PREBUILT_ASSETS to a host "
    "build's asset folder (tools/build-windows does)")
elseif(EXISTS ${CMAKE_SOURCE_DIR}/tools/synth/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools/synth ${CMAKE_BINARY_DIR}/tools/synth)
  if(TARGET na_sound_assets)
    add_dependencies(na_assets na_sound_assets)
  endif()
endif()
