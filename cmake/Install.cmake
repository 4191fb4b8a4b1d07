# What `cmake --install` puts where.
#   Linux:   bin/nightacre, DATADIR/nightacre/assets, the desktop entry, icons,
#            AppStream metainfo, the man page and the licence, all under the prefix.
#   Windows: one folder with nightacre.exe, the DLLs it loads, assets/, LICENSE
#            and licenses/ (tools/build-windows adds the libraries' licences).
set(NA_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS nightacre RUNTIME DESTINATION ${NA_INSTALL_BINDIR})
install(DIRECTORY ${NA_ASSET_DIR}/ DESTINATION ${NA_INSTALL_ASSETDIR})

if(WIN32)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  # For players: how to start, the controls, where the settings are, how to report a bug.
  configure_file(${NA_PACKAGING}/windows/README.txt ${CMAKE_BINARY_DIR}/packaging/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/third_party/musl/COPYRIGHT DESTINATION licenses/musl)
  if(MINGW)
    # The DLLs the executable loads: SDL and its libraries from the dependency
    # prefix, the threads runtime from the cross compiler.
    set(_dirs)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${_path}")
        get_filename_component(_dir ${_path} DIRECTORY)
        list(APPEND _dirs ${_dir})
      endif()
    endforeach()
    if(NA_WIN_DEPS)
      list(APPEND _dirs ${NA_WIN_DEPS}/bin)
    endif()
    list(REMOVE_DUPLICATES _dirs)
    install(CODE "
      set(NA_DLL_DIRS \"${_dirs}\")
      set(NA_OBJDUMP \"${CMAKE_OBJDUMP}\")
      set(NA_STRIP \"${CMAKE_STRIP}\")
      set(NA_EXECUTABLE \"$<TARGET_FILE:nightacre>\")
      set(NA_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
      include(\"${CMAKE_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake\")")
  else()
    install(FILES $<TARGET_RUNTIME_DLLS:nightacre> DESTINATION .)
  endif()
  return()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/third_party/musl/COPYRIGHT DESTINATION ${CMAKE_INSTALL_DOCDIR}
  RENAME musl-COPYRIGHT)
if(APPLE)
  return()
endif()

# Desktop integration lives in the shared data root even when the game's own
# data goes elsewhere (share/games, say).
set(_share ${CMAKE_INSTALL_DATAROOTDIR})
# The screenshots in packaging/screenshots/ are the game's own (--headless
# --screenshot, see its README); AppStream takes them only from the web, so they
# are listed once a build says where that folder is published. No address is made up.
set(NA_SCREENSHOT_URL "" CACHE STRING
  "Where packaging/screenshots/ is published (https://...), for the metainfo's screenshots")
set(NA_METAINFO_SCREENSHOTS "")
if(NA_SCREENSHOT_URL)
  string(APPEND NA_METAINFO_SCREENSHOTS "  <screenshots>\n")
  foreach(shot "farm-day|The farm by day: plants, the supply boxes and the sell box"
               "night|A night: aliens come in from the edges of the field"
               "game-over|After a game: the summary, the records, and the run to watch again or save"
               "menu|The menu")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    set(type "")
    if(name STREQUAL "farm-day")
      set(type " type=\"default\"")
    endif()
    string(APPEND NA_METAINFO_SCREENSHOTS "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
      "      <image type=\"source\" width=\"960\" height=\"512\">${NA_SCREENSHOT_URL}/${name}.png</image>\n"
      "    </screenshot>\n")
  endforeach()
  string(APPEND NA_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${NA_PACKAGING}/${NA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${NA_APP_ID}.metainfo.xml @ONLY)
configure_file(${NA_PACKAGING}/nightacre.6.in ${CMAKE_BINARY_DIR}/packaging/nightacre.6 @ONLY)
install(FILES ${NA_PACKAGING}/${NA_APP_ID}.desktop DESTINATION ${_share}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${NA_APP_ID}.metainfo.xml DESTINATION ${_share}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/nightacre.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${NA_PACKAGING}/icons/${size}.png
    DESTINATION ${_share}/icons/hicolor/${size}x${size}/apps RENAME ${NA_APP_ID}.png)
endforeach()
