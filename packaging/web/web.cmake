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
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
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

# The physics step benchmark for the browser and node (./do web --bench,
# which builds Google Benchmark for the web first): build-web/bench/.
if(EXISTS ${RR_WEB_PREFIX}/lib/libbenchmark.a)
  add_library(benchmark::benchmark INTERFACE IMPORTED)
  target_include_directories(benchmark::benchmark INTERFACE ${RR_WEB_PREFIX}/include)
  target_link_libraries(benchmark::benchmark INTERFACE ${RR_WEB_PREFIX}/lib/libbenchmark.a)
  add_executable(physics_step ${PROJECT_SOURCE_DIR}/bench/physics_step.cpp)
  target_link_libraries(physics_step PRIVATE rr_app benchmark::benchmark PkgConfig::BULLET)
  target_include_directories(physics_step PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(physics_step PRIVATE RR_CONTENT_DIR="/content" RR_GAME_PROGRAM="")
  target_link_options(physics_step PRIVATE -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
                      -sENVIRONMENT=web,node -sEXIT_RUNTIME=1
                      "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content" "SHELL:--exclude-file *README.md"
                      "SHELL:--preload-file ${RR_WEB_FONTS}@/usr/share/fonts/truetype/dejavu")
  set_target_properties(physics_step PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench
                        LINK_DEPENDS "${RR_WEB_CONTENT}")
  add_custom_command(TARGET physics_step POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/bench/web/bench.html
                             ${PROJECT_BINARY_DIR}/bench/index.html
                     VERBATIM)
endif()
