# Copies the hand-made assets (sprites, fonts) into the build tree and renders
# the sounds and music from their text sources with our own synthesiser.
# Paths are matched relative to assets/, never on the absolute path, which may
# hold any folder name (a checkout in ~/src/ is common).
file(GLOB_RECURSE NA_STATIC_ASSETS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/sprites/*
  ${CMAKE_SOURCE_DIR}/assets/fonts/*
  ${CMAKE_SOURCE_DIR}/assets/rooms/*)
# The fonts that are Debian's own files, unchanged: with NA_SYSTEM_FONTS=ON they
# are links to the installed fonts-* packages' files (in the build tree and in
# the install), not copies, and their licences are those packages'. The HUD's
# face is Spleen with its ascent raised, so it is always ours.
option(NA_SYSTEM_FONTS "Link the fonts installed by Debian's fonts-* packages instead of copying them" OFF)
set(NA_SYSTEM_FONT_FILES
  "DotGothic16-Regular.ttf=/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf=fonts-dotgothic16=DotGothic16-LICENSE.txt"
  "spleen-6x12.otf=/usr/share/fonts/opentype/spleen/spleen-6x12.otf=fonts-spleen="
  "creep2.otb=/usr/share/fonts/opentype/creep2/creep2.otb=fonts-creep2=creep2-LICENSE.txt"
  "terminus-normal.otb=/usr/share/fonts/opentype/terminus/terminus-normal.otb=fonts-terminus-otb=terminus-LICENSE.txt")
set(NA_COPIED_ASSETS)
set(_linked)
if(NA_SYSTEM_FONTS)
  foreach(entry ${NA_SYSTEM_FONT_FILES})
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 target)
    list(GET entry 2 package)
    list(GET entry 3 licence)
    if(NOT EXISTS ${target})
      message(FATAL_ERROR "NA_SYSTEM_FONTS=ON needs ${target}: install Debian's ${package}")
    endif()
    list(APPEND _linked fonts/${name})
    if(licence)
      list(APPEND _linked fonts/${licence})
    endif()
    set(dst ${NA_ASSET_DIR}/fonts/${name})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${NA_ASSET_DIR}/fonts
      COMMAND ${CMAKE_COMMAND} -E rm -f ${dst}
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${target} ${dst}
      VERBATIM)
    list(APPEND NA_COPIED_ASSETS ${dst})
  endforeach()
endif()
foreach(src ${NA_STATIC_ASSETS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  if(rel MATCHES "(^|/)src/")
    continue()  # working files (an art source folder) stay out of the game
  endif()
  if(rel IN_LIST _linked)
    continue()
  endif()
  set(dst ${NA_ASSET_DIR}/${rel})
  # Removed first: a link left by an NA_SYSTEM_FONTS build must not be written through.
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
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
