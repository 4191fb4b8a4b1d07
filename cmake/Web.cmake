# The browser build (emscripten): the game as nightacre.js and nightacre.wasm,
# its assets packed into nightacre.data, which the page preloads into the
# file system at /assets before main() runs (the game finds them beside the
# executable, "/"). packaging/web/ holds the page; tools/build-web puts them together.
set_target_properties(nightacre PROPERTIES SUFFIX ".js")
# What SDL's browser back-ends call from their JavaScript: Web Audio resumed on
# the first click or key, and their callbacks.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
  "\"-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\"\n")
target_link_options(nightacre PRIVATE
  # The page passes the arguments, mounts the kept folder and hears the exit code.
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  # From a response file: no shell between it and emcc to eat its dollars.
  @${CMAKE_BINARY_DIR}/web-link.rsp
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NA_WEB_DATA ${CMAKE_BINARY_DIR}/nightacre.data)
add_custom_target(na_web_data ALL
  COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${NA_WEB_DATA}
    --preload ${NA_ASSET_DIR}@/assets --js-output=${CMAKE_BINARY_DIR}/nightacre-data.js
    --exclude "*-LICENSE.txt"
  BYPRODUCTS ${NA_WEB_DATA} ${CMAKE_BINARY_DIR}/nightacre-data.js
  COMMENT "Packing the assets for the page" VERBATIM)
add_dependencies(na_web_data na_assets)
