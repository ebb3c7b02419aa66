#!/usr/bin/env bash
# Builds and starts the game. Without a display it plays a minute headless and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target fishbone-run

game=build/default/fishbone-run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the game headless for a minute of play instead."
    exec "$game" --headless --bot --seconds 60 --stats "$@"
fi
exec "$game" "$@"
