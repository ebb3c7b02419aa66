#!/usr/bin/env bash
# The game in a browser. `serve` serves build/web/ on 127.0.0.1 (a free port, or --port N) and prints
# the address; nothing outside that folder is served.
set -euo pipefail
cd "$(dirname "$0")/.."

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
serve)
    exec python3 scripts/web_serve.py build/web "$@"
    ;;
*)
    echo "usage: scripts/web.sh serve [--port N] [--quiet]" >&2
    exit 2
    ;;
esac
