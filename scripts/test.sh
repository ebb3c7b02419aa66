#!/usr/bin/env bash
# Builds and runs the whole test suite: the default preset, then AddressSanitizer + UBSan, then a short fuzz run.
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

if [ -d fuzz ] && ls fuzz/*.cpp >/dev/null 2>&1; then
    echo "== fuzz"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    for target in fuzz/*.cpp; do
        name=$(basename "$target" .cpp)
        corpus="build/fuzz/corpus-$name"
        mkdir -p "$corpus"
        [ -d "fuzz/seeds/$name" ] && cp -n "fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
        "build/fuzz/$name" -max_total_time="${FUZZ_SECONDS:-30}" -print_final_stats=1 "$corpus"
    done
fi
