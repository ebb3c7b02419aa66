#!/usr/bin/env bash
# Builds the optimised preset and prints the performance figures: every benchmark, then the frame
# figures of ten minutes of autopilot play headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
for bench in build/default/*_bench; do
    echo "== $(basename "$bench")"
    "$bench" --benchmark_format=console
done
echo "== headless play (autopilot, seed 3, 600 s)"
data=$(mktemp -d)
build/default/fishbone-run --headless --bot --seed 3 --seconds 600 --stats --data-dir "$data"
rm -rf "$data"
