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
# The window's icon, from the same picture as the desktop's.
add_custom_command(OUTPUT ${NA_ASSET_DIR}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/packaging/icons/128.png ${NA_ASSET_DIR}/icon.png
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/128.png VERBATIM)
list(APPEND NA_COPIED_ASSETS ${NA_ASSET_DIR}/icon.png)
add_custom_target(na_assets ALL DEPENDS ${NA_COPIED_ASSETS})

if(NA_PREBUILT_ASSETS)
  # A cross build cannot run the synthesiser it would build: it takes what a
  # host build rendered (tools/build-windows passes build/play/assets), every
  # folder but the hand-made ones copied above.
  if(NOT EXISTS ${NA_PREBUILT_ASSETS}/sprites/sprites.txt)
    message(FATAL_ERROR "NA_PREBUILT_ASSETS=${NA_PREBUILT_ASSETS} is not a built asset folder "
      "(no sprites/sprites.txt): build the host's na_assets target first")
  endif()
  file(GLOB _rendered LIST_DIRECTORIES true ${NA_PREBUILT_ASSETS}/*)
  set(_copies)
  foreach(_dir ${_rendered})
    get_filename_component(_name ${_dir} NAME)
    if(IS_DIRECTORY ${_dir} AND NOT _name MATCHES "^(sprites|fonts|rooms)$")
      # Emptied first, so a file the host build no longer makes does not ship.
      list(APPEND _copies COMMAND ${CMAKE_COMMAND} -E rm -rf ${NA_ASSET_DIR}/${_name}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${_dir} ${NA_ASSET_DIR}/${_name})
    endif()
  endforeach()
  add_custom_target(na_sound_assets ALL ${_copies}
    COMMENT "Copying the sounds and music rendered by the host build" VERBATIM)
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
