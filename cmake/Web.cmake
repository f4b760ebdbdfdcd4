# The web build (emscripten): the same libraries as on the desktop, made from what scripts/web puts
# into build/web/deps: SDL2 built for the web, SQLite's amalgamation, and the header-only libraries
# of Debian's -dev packages linked in one by one, so the host's /usr/include never reaches the
# web compiler. OpenAL and WebGL2 come with emscripten.
set(SP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps" CACHE PATH "Where scripts/web keeps the web build's libraries")
if(NOT EXISTS "${SP_WEB_DEPS}/prefix/lib/libSDL2.a" OR NOT EXISTS "${SP_WEB_DEPS}/sqlite/sqlite3.c")
  message(FATAL_ERROR "The web libraries are not in ${SP_WEB_DEPS}: build with scripts/web")
endif()

# Exceptions are real exceptions (the command line and the JSON readers throw and catch).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# libc++ 13 keeps coroutines in std::experimental (engine/core/Coroutine.h); clang 14 warns that
# it will stop looking there, which is no fault of ours.
target_compile_options(sp_options INTERFACE -Wno-deprecated-experimental-coroutine)

add_library(sp_web_headers INTERFACE)
target_include_directories(sp_web_headers SYSTEM INTERFACE "${SP_WEB_DEPS}/include")
target_compile_definitions(sp_web_headers INTERFACE FMT_HEADER_ONLY)
add_library(glm::glm ALIAS sp_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS sp_web_headers)
add_library(spdlog::spdlog ALIAS sp_web_headers)
add_library(CLI11::CLI11 ALIAS sp_web_headers)
add_library(sp_rapidjson ALIAS sp_web_headers)

add_library(sp_sqlite STATIC "${SP_WEB_DEPS}/sqlite/sqlite3.c")
target_include_directories(sp_sqlite SYSTEM PUBLIC "${SP_WEB_DEPS}/sqlite")
# One thread, no extensions to load, no shared memory (so no WAL journal).
target_compile_definitions(sp_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL
                                             SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(sp_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS sp_sqlite)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${SP_WEB_DEPS}/prefix/lib/libSDL2.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${SP_WEB_DEPS}/prefix/include/SDL2")

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# The GL functions are WebGL2's (linked with the game below).
set(SP_GL_LIBRARY "")
set(SP_STB_INCLUDE "${SP_WEB_DEPS}/include/stb")
set(SP_ASSETS_DIR "/assets")

# How the game is linked for the page in web/: stack-parade.js and stack-parade.wasm, the assets
# packed apart (web/make-site), the save folder on IndexedDB, no eval anywhere.
function(sp_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sDYNAMIC_EXECUTION=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sINITIAL_MEMORY=67108864
    "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString,FS_createPath,FS_createDataFile,FS_createPreloadedFile]"
    "--js-library=${CMAKE_SOURCE_DIR}/src/engine/platform/WebPage.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/engine/platform/WebPage.js")
endfunction()
