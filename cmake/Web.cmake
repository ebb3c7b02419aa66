# The WebAssembly build (emcmake cmake), for the browser and for node. Debian's emscripten brings no
# ports we can use offline, so SDL2 is our own build (FISHBONE_SDL2_DIR, from scripts/web.sh) and the
# header-only libraries are Debian's.

# Debian's headers are seen through a folder of their own: putting /usr/include itself on the path
# would put the host's C library in front of emscripten's.
set(FISHBONE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${FISHBONE_HOST_HEADERS})
foreach(dir glm stb fmt)
    if(NOT EXISTS ${FISHBONE_HOST_HEADERS}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${FISHBONE_HOST_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()
set(GLM_INCLUDE_DIR ${FISHBONE_HOST_HEADERS})
set(STB_INCLUDE_DIR ${FISHBONE_HOST_HEADERS}/stb)
add_library(fishbone_fmt INTERFACE)
target_include_directories(fishbone_fmt SYSTEM INTERFACE ${FISHBONE_HOST_HEADERS})
target_compile_definitions(fishbone_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS fishbone_fmt)

# -O2: -O3 compiled slower and ran no faster here.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# USE_SDL=0: emscripten's built-in SDL 1 would otherwise put its headers in front of ours.
# Coroutines are only under their pre-standard name there (platform/core/Coroutine.h).
add_compile_options(-fwasm-exceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

if(FISHBONE_BUILD_GAME_BINARY)
    # SDL2 built from Debian's source package by scripts/web.sh; SDL2_DIR names it, so the stub
    # config that asks for emscripten's port is never found.
    find_package(SDL2 REQUIRED CONFIG NO_CMAKE_FIND_ROOT_PATH)
    add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
    target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
endif()

if(FISHBONE_BUILD_TESTS)
    # GoogleTest from Debian's sources, without threads: the tests that need them are left out.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# Runs in node on the machine's own files (the data folder, --script, --dump), to the end of main.
set(FISHBONE_NODE_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The unit tests that run in node: not those that start the game binary (node cannot start a
# process) nor those that need threads (the build has none). The README names them.
function(fishbone_node_test_sources out)
    set(kept)
    foreach(file IN LISTS ${out})
        file(STRINGS ${file} starts_binary REGEX "support/RunGame\\.h|std::thread")
        if(NOT starts_binary)
            list(APPEND kept ${file})
        endif()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The atlases are baked by the native build's tool: it is a host program.
if(FISHBONE_BUILD_GAME_BINARY AND NOT FISHBONE_HOST_BAKE_ATLASES)
    message(FATAL_ERROR "FISHBONE_HOST_BAKE_ATLASES: the natively built bake-atlases is needed")
endif()

# The browser's and node's game, and the unit tests for node. Called once the targets exist.
function(fishbone_add_web_targets)
    if(TARGET fishbone-run)
        # SDL's audio calls these from its JS; a file, as the names' $ would not pass a shell.
        set(library_funcs ${CMAKE_BINARY_DIR}/library-funcs.txt)
        file(WRITE ${library_funcs} "$autoResumeAudioContext\n$dynCall\n")
        # Linked to .js: the page is our own (web/), and emcc's HTML minifier fails at -O2.
        # WebGL 2 is what the GLES 3.0 flavour draws with.
        target_link_options(fishbone-run PRIVATE -sENVIRONMENT=web -lidbfs.js -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
            -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}
            -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency)
    endif()

    # Headless only: node has no window, and the run is the native game's to the byte.
    add_executable(fishbone-run-node src/main.cpp)
    target_compile_definitions(fishbone-run-node PRIVATE FISHBONE_NO_WINDOW=1)
    target_compile_options(fishbone-run-node PRIVATE ${FISHBONE_WARNINGS})
    target_link_libraries(fishbone-run-node PRIVATE fishbone_game)
    target_link_options(fishbone-run-node PRIVATE ${FISHBONE_NODE_LINK_OPTIONS})
endfunction()
