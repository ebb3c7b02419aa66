#!/usr/bin/env bash
# Builds and runs the whole test suite: the default preset, then AddressSanitizer + UBSan, the APK
# packaging check, the web build (the game in node against the native one, the unit tests in node, and
# the page in headless Chromium), then each fuzz target for a short bounded time.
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

echo "== web"
JOBS=$jobs scripts/web.sh build
# The same seed plays the same run in node as natively: the same figures and, to the byte, the same dump.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for seed in 7 3; do
    for build in native node; do
        if [ $build = native ]; then game=(build/default/fishbone-run); else
            game=(node --no-experimental-fetch build/web/fishbone-run-node.js); fi
        "${game[@]}" --headless --bot --seed $seed --frames 3600 --stats --data-dir "$scratch/$build-$seed" \
            --dump "$scratch/$build-$seed.json" | grep -E '^stat run_(distance|score) ' >"$scratch/$build-$seed.stats"
    done
    if ! cmp -s "$scratch/native-$seed.stats" "$scratch/node-$seed.stats" ||
        ! cmp -s "$scratch/native-$seed.json" "$scratch/node-$seed.json" || [ ! -s "$scratch/node-$seed.stats" ]; then
        echo "The game in node plays seed $seed unlike the native game:" >&2
        diff "$scratch/native-$seed.stats" "$scratch/node-$seed.stats" >&2 || true
        exit 1
    fi
    echo "seed $seed: node and native agree ($(tr '\n' ' ' <"$scratch/node-$seed.stats"); the dumps are identical)"
done
# The unit tests in node; those that start the game binary or need threads are not built for it.
(cd "$scratch" && node --no-experimental-fetch "$OLDPWD/build/web/game/fishbone_tests.js")

echo "== web page in Chromium"
tests/web/chromium.sh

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
