# The browser build's program and page, into the build folder (build-web/):
#   index.html         the page (packaging/web/index.html)
#   ragdoll-ring.js    emscripten's loader, with packaging/web/pre.js in front
#   ragdoll-ring.wasm  the game
#   ragdoll-ring.data  the content and the fonts, cut to the glyphs the game uses
# No threads: a page that used them would have to be served cross-origin
# isolated (COOP/COEP headers), which most static hosts cannot do, and SDL's
# web audio runs on the page's thread anyway. Clips are made and scenes read
# on the page's thread instead (see src/platform/README.md).
set(RR_WEB_DIR ${PROJECT_SOURCE_DIR}/packaging/web)
set(RR_WEB_FONTS "" CACHE PATH "the fonts cut for the web (tools/web/fonts.sh)")

# The game's C++ errors are exceptions (bad content, options): the browser's
# own exception handling, far cheaper than emscripten's JavaScript one.
set(RR_WEB_LINK
    -fwasm-exceptions
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web,node
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXIT_RUNTIME=1
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
    # JavaScript helpers SDL's web audio calls by name (library.js).
    --js-library ${RR_WEB_DIR}/library.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=rr_sdl_helpers
    --pre-js ${RR_WEB_DIR}/pre.js
    # CMake would merge repeated options: each preload stays whole.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file *README.md"
    "SHELL:--preload-file ${RR_WEB_FONTS}@/usr/share/fonts/truetype/dejavu")
target_link_options(ragdoll-ring PRIVATE ${RR_WEB_LINK})
# The packed content is made at the link: any change of it links again.
file(GLOB_RECURSE RR_WEB_CONTENT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_target_properties(ragdoll-ring PROPERTIES SUFFIX .js
                      LINK_DEPENDS "${RR_WEB_DIR}/pre.js;${RR_WEB_DIR}/library.js;${RR_WEB_FONTS}/DejaVuSans.ttf;${RR_WEB_CONTENT}")
# The page, with the sizes of the files it loads, after every link; the
# game's icon beside it.
add_custom_target(rr_web_page ALL
                  COMMAND ${CMAKE_COMMAND} -DPAGE=${RR_WEB_DIR}/index.html -DDIR=${PROJECT_BINARY_DIR}
                          -P ${RR_WEB_DIR}/page.cmake
                  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/packaging/ragdoll-ring.svg
                          ${PROJECT_BINARY_DIR}/icon.svg
                  DEPENDS ragdoll-ring VERBATIM)
