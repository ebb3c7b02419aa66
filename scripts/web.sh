#!/usr/bin/env bash
# The game in a browser and in node. `build` builds build/web/: the page (index.html and its files
# from web/), fishbone-run.js and .wasm for it, and fishbone-run-node.js, the same game for node (run
# it with `node --no-experimental-fetch`). `serve` serves build/web/ on 127.0.0.1 (a free port, or
# --port N) and prints the address; nothing outside that folder is served.
set -euo pipefail
cd "$(dirname "$0")/.."

# Emscripten's own tools are written for node and find their modules there.
export NODE_PATH=/usr/share/nodejs

web_build() {
    scripts/deps.sh --web
    local jobs=${JOBS:-$(nproc)}
    local web=$PWD/build/web
    mkdir -p "$web"

    # SDL2 from Debian's source package, once: emscripten's own port would need the internet.
    local sdl=$web/sdl2
    if [ ! -f "$sdl/lib/cmake/SDL2/SDL2Config.cmake" ]; then
        rm -rf "$web/sdl2-source" "$web/sdl2-build"
        mkdir -p "$web/sdl2-source"
        (cd "$web/sdl2-source" && apt-get source libsdl2)
        local source
        source=$(find "$web/sdl2-source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
        emcmake cmake -S "$source" -B "$web/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$sdl" >/dev/null
        cmake --build "$web/sdl2-build" -j "$jobs"
        cmake --install "$web/sdl2-build" >/dev/null
    fi

    # The atlases are baked by a host program: the native build's.
    [ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
    cmake --build --preset default --target bake-atlases -j "$jobs"

    emcmake cmake -S . -B "$web/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFISHBONE_BUILD_BENCH=OFF \
        -DFISHBONE_BUILD_TESTS="${WEB_TESTS:-ON}" -DSDL2_DIR="$sdl/lib/cmake/SDL2" \
        -DFISHBONE_HOST_BAKE_ATLASES="$PWD/build/default/bake-atlases" >/dev/null
    cmake --build "$web/game" -j "$jobs"

    # Copies, not links: the page's server follows no link out of the folder.
    [ -d web ] && cp -r web/. "$web/"
    local file
    for file in fishbone-run.js fishbone-run.wasm fishbone-run-node.js fishbone-run-node.wasm; do
        cp "$web/game/$file" "$web/$file"
    done
    echo "The web build is in build/web/"
}


command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
build)
    web_build
    ;;
serve)
    exec python3 scripts/web_serve.py build/web "$@"
    ;;
*)
    echo "usage: scripts/web.sh build | serve [--port N] [--quiet]" >&2
    exit 2
    ;;
esac
