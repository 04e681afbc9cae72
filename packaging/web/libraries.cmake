# The libraries of the browser build, under the names the desktop build's
# pkg-config and find_package give them, so src/CMakeLists.txt is the same
# for both. SDL2 and Bullet are Debian's sources built with emscripten by
# tools/web/deps.sh into RR_WEB_PREFIX; the JSON and stb headers are
# Debian's, copied there too. GL is emscripten's WebGL 2 (no library).
set(RR_WEB_PREFIX "" CACHE PATH "where tools/web/deps.sh built SDL2 and Bullet for the web")
if(NOT EXISTS ${RR_WEB_PREFIX}/lib/libSDL2.a OR NOT EXISTS ${RR_WEB_PREFIX}/lib/libBulletDynamics.a)
  message(FATAL_ERROR "no web libraries in '${RR_WEB_PREFIX}': build them with tools/web/deps.sh (./do web does)")
endif()

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${RR_WEB_PREFIX}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${RR_WEB_PREFIX}/lib/libBulletDynamics.a
                      ${RR_WEB_PREFIX}/lib/libBulletCollision.a ${RR_WEB_PREFIX}/lib/libLinearMath.a)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${RR_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${RR_WEB_PREFIX}/lib/libSDL2.a)

# stb: the headers, and the image reader and writer the desktop takes from libstb.
add_library(rr_stb_web STATIC ${PROJECT_SOURCE_DIR}/third_party/stb_web/stb_impl.c)
target_include_directories(rr_stb_web PRIVATE ${RR_WEB_PREFIX}/include/stb)
add_library(PkgConfig::STB INTERFACE IMPORTED)
# text_layout.cpp names <stb/stb_truetype.h>, the others <stb_image.h>.
target_include_directories(PkgConfig::STB INTERFACE ${RR_WEB_PREFIX}/include/stb ${RR_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::STB INTERFACE rr_stb_web)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${RR_WEB_PREFIX}/include/json)

add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(OpenGL::EGL INTERFACE IMPORTED)

# The game's errors are C++ exceptions (bad content, bad options): compiled
# for the browser's own exception handling, far cheaper than emscripten's
# JavaScript-based one.
add_compile_options(-fwasm-exceptions)
# clang 14 still takes libc++ 13's <experimental/coroutine> for C++20
# coroutines (platform/core/std_compat.h), with a warning that later clangs
# will not.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# No threads in the browser build (see web.cmake): what the desktop does on
# threads of its own (clips made beside the game, the sound device opened,
# the first scene read) is done on the game's thread instead.
add_compile_definitions(RR_NO_THREADS=1)
