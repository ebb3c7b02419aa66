#!/usr/bin/env bash
# Builds and runs the whole test suite: the default preset, then AddressSanitizer + UBSan, the APK
# packaging check, then each fuzz target for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --test
jobs=$(nproc)
export MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

for preset in default asan; do
    echo "== preset $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== apk"
scripts/apk-check.sh

if [ -d fuzz ] && ls fuzz/*.cpp >/dev/null 2>&1; then
    echo "== fuzz"
    # A fuzz folder configured with another compiler would be reset by CMake without the preset's
    # options, and build the game instead of the fuzzers: start it afresh then.
    if [ -f build/fuzz/CMakeCache.txt ] && { ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-19$' build/fuzz/CMakeCache.txt ||
        ! grep -q '^FISHBONE_FUZZ:BOOL=ON$' build/fuzz/CMakeCache.txt; }; then
        rm -rf build/fuzz
    fi
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    # Each target a short bounded time from its seeds (FUZZ_SECONDS each); an input that runs past 10 s
    # is a hang and fails the step like a crash.
    for target in fuzz/*.cpp; do
        name=$(basename "$target" .cpp)
        corpus="build/fuzz/corpus-$name"
        mkdir -p "$corpus"
        [ -d "fuzz/seeds/$name" ] && cp -n "fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
        "build/fuzz/$name" -max_total_time="${FUZZ_SECONDS:-40}" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" "$corpus"
    done
fi

# The page in headless Chromium, on the web build (scripts/web.sh build) and the default preset's game.
if [ -f build/web/fishbone-run.wasm ]; then
    echo "== web page in Chromium"
    tests/web/chromium.sh
else
    echo "== web page in Chromium: skipped, there is no web build in build/web/ (scripts/web.sh build)"
fi
