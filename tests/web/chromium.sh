#!/usr/bin/env bash
# The web build's page in headless Chromium: a run shows the track, the cat and the HUD (the same check
# must find them in the native game's picture of the same moment), and fishbones earned in the page are
# there after a reload. Needs build/web/ (scripts/web.sh build) and build/default/fishbone-run.
set -euo pipefail
cd "$(dirname "$0")/../.."

native=build/default/fishbone-run
out=build/web-check
rm -rf "$out"
mkdir -p "$out"

# The check's colours are the game's: its own picture of a run has to pass them too.
SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a "$native" --bot --seed 3 --seconds 10 --data-dir "$out/native-run" \
    --screenshot "$out/native-run.png" >/dev/null
python3 - "$out/native-run.png" <<'PY'
import sys
sys.path.insert(0, "tests/web")
import picture
lacking = picture.missing(open(sys.argv[1], "rb").read())
if lacking:
    sys.exit("page_check: the native game's run lacks what the page's check looks for: " + "; ".join(lacking))
PY

# What the autopilot earns headless is the same in every build: the page must show the native figure.
frames=2800
"$native" --headless --bot --seed 3 --frames "$frames" --data-dir "$out/native-profile" >/dev/null
"$native" --headless --scene shop --frames 10 --data-dir "$out/native-profile" --dump "$out/native-shop.json" >/dev/null
coins=$(python3 -c '
import json, sys
print(next(o["text"] for o in json.load(open(sys.argv[1]))["objects"] if o["path"] == "ShopCanvas/CoinCounter/Text"))
' "$out/native-shop.json")
if [ "$coins" -le 0 ]; then
    echo "page_check: the native autopilot earned no fishbones in $frames frames; the reload check needs some" >&2
    exit 1
fi

scripts/web.sh serve --quiet >"$out/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 50); do
    url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$out/serve.log" || true)
    [ -n "$url" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$url" ]; then
    echo "page_check: scripts/web.sh serve did not start:" >&2
    cat "$out/serve.log" >&2
    exit 1
fi

# The reload check's page mostly waits on the browser's animation frames: it runs beside the other.
timeout 300 python3 tests/web/page_check.py reload "${url}index.html" --coins "$coins" --frames "$frames" &
reload=$!
status=0
timeout 300 python3 tests/web/page_check.py run "${url}index.html" --out "$out" || status=1
wait "$reload" || status=1
exit "$status"
