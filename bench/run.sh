#!/usr/bin/env bash
# Builds the optimised preset and prints the performance figures: every benchmark, the frame figures
# of ten minutes of autopilot play headless, then the windowed figures under Xvfb at 540x960, each
# with its ratio to an empty frame (clear and swap) on the same screen, so that figures taken on
# different machines compare.
#
#   bench/run.sh                 everything
#   bench/run.sh --figures [BIN] only the start, headless and windowed figures, of BIN if given
set -euo pipefail
cd "$(dirname "$0")/.."

figures_only=0
game=build/default/fishbone-run
if [ "${1:-}" = "--figures" ]; then
    figures_only=1
    game=${2:-$game}
fi

if [ "$figures_only" = 0 ]; then
    scripts/deps.sh --test
    cmake --preset default >/dev/null
    cmake --build --preset default
    for bench in build/default/*_bench; do
        echo "== $(basename "$bench")"
        "$bench" --benchmark_format=console
    done
    echo "== headless play (autopilot, seed 3, 600 s)"
    data=$(mktemp -d)
    "$game" --headless --bot --seed 3 --seconds 600 --stats --data-dir "$data"
    rm -rf "$data"
fi
empty=build/default/empty_frame
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Runs a command, its output to $out, and prints "wall_s cpu_ms" of it (all its threads and children).
measure() {
    python3 - "$out" "$@" <<'PY'
import resource, subprocess, sys, time
# A launcher that runs helpers before starting the interpreter leaves their CPU in these counters.
r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
t0 = time.monotonic()
with open(sys.argv[1], 'w') as out:
    subprocess.run(sys.argv[2:], stdout=out, stderr=subprocess.DEVNULL, check=True)
wall = time.monotonic() - t0
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f'{wall:.4f} {(r.ru_utime + r.ru_stime - r0.ru_utime - r0.ru_stime) * 1000:.2f}')
PY
}
stat() { awk -v n="$1" '$1 == "stat" && $2 == n { print $3 }' "$2"; }

out=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$out" "$data"' EXIT

echo "== headless start (one frame) and play (autopilot, seed 3, 600 s)"
# Each run's CPU is its own: the rusage wait4 gives for that one process and its threads, so neither a
# launcher nor a profiler around it is counted. On a shared machine one run can read half as much again
# as the next, or more, so one pair's difference says little: pairs of a one-frame start and ten
# minutes of play alternate, each run in a fresh data directory (every play run is then the same first
# run, profile made and tutorial played), and the figures are medians, the play's of each pair's
# difference.
python3 - "$game" "${HEADLESS_PAIRS:-9}" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile
game, pairs = sys.argv[1], int(sys.argv[2])
def cpu_ms(*args):
    data = tempfile.mkdtemp()
    try:
        child = subprocess.Popen([game, '--headless', '--data-dir', data, *args],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f'{game} {" ".join(args)} failed')
        return (usage.ru_utime + usage.ru_stime) * 1000
    finally:
        shutil.rmtree(data)
starts, plays = [], []
for _ in range(pairs):
    start = cpu_ms('--frames', '1')
    starts.append(start)
    plays.append((cpu_ms('--bot', '--seed', '3', '--seconds', '600') - start) / 600)
print(f'headless_start_cpu_ms {statistics.median(starts):.2f}')
print(f'headless_cpu_ms_per_s_of_play {statistics.median(plays):.3f}')
print(f'  ({pairs} pairs: start {min(starts):.2f}-{max(starts):.2f} ms, play {min(plays):.3f}-{max(plays):.3f} ms per s)')
PY
# CPU time read on a busy machine runs high, up to about twice when builds fill every core; the
# instructions of the same two runs do not depend on what else runs, so they compare across sittings.
if command -v valgrind >/dev/null; then
    python3 - "$game" <<'PY'
import os, re, shutil, subprocess, sys, tempfile
game = sys.argv[1]
def instructions(*args):
    data = tempfile.mkdtemp()
    with tempfile.NamedTemporaryFile(delete=False) as f:
        log = f.name
    try:
        subprocess.run(['valgrind', '--tool=cachegrind', '--cache-sim=no', '--cachegrind-out-file=/dev/null',
                        f'--log-file={log}', game, '--headless', '--data-dir', data, *args],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(re.search(r'I\s+refs:\s+([\d,]+)', open(log).read()).group(1).replace(',', ''))
    finally:
        shutil.rmtree(data)
        os.remove(log)
start = instructions('--frames', '1')
play = instructions('--bot', '--seed', '3', '--seconds', '600')
print(f'headless_instructions_per_frame {(play - start) / (600 * 30 - 1):.0f}')
PY
fi

echo "== windowed, Xvfb 540x960 (software GL), 60 s of autopilot without a frame-rate target"
inner=$(mktemp)
cat >"$inner" <<INNER
set -euo pipefail
$(declare -f measure stat)
out=$out
read -r empty_start _ < <(measure $empty 0)
read -r _ empty_cpu < <(measure $empty 20)
cp $out $out.empty
# A first launch's start, with no shader cache at all, whatever the caller's environment says.
read -r game_start _ < <(measure env MESA_SHADER_CACHE_DISABLE=true $game --frames 1 --stats --data-dir $data)
first_shown=\$(stat first_frame_shown_ms $out)
read -r _ game_cpu < <(measure $game --bot --uncapped --seed 3 --seconds 60 --stats --data-dir $data)
python3 - $out.empty $out \$empty_start \$game_start \$empty_cpu \$game_cpu <<'PY'
import sys
def stats(path):
    d = {}
    for line in open(path):
        p = line.split()
        if len(p) == 3 and p[0] == 'stat':
            d[p[1]] = float(p[2])
    return d
e, g = stats(sys.argv[1]), stats(sys.argv[2])
empty_start, game_start, empty_cpu, game_cpu = map(float, sys.argv[3:])
rows = [
    ('frames_shown_per_s', e['frames_shown_per_s'], g['frames_shown_per_s']),
    ('main_cpu_ms_per_frame', e['main_cpu_ms_per_frame'], g['main_cpu_ms_per_frame']),
    ('vertices_per_frame', e['vertices_per_frame'], g['vertices_per_frame']),
    ('draw_calls', e['draw_calls'], g['draw_calls']),
    ('start_to_first_frame_s', empty_start, game_start),
    ('total_cpu_ms_per_frame', empty_cpu / e['frames'], game_cpu / g['frames']),
    ('peak_rss_mb', e['peak_rss_mb'], g['peak_rss_mb']),
]
print(f"{'figure':<24}{'game':>12}{'empty frame':>14}{'ratio':>10}")
for name, base, value in rows:
    ratio = f'{value / base:.2f}' if base else '-'
    print(f'{name:<24}{value:>12.4g}{base:>14.4g}{ratio:>10}')
PY
rm -f $out.empty
# The wall time above ends when the process does, after it has closed its window and sound device.
echo "first_frame_shown_ms \${first_shown:--} (of the start above, inside the game, exit not counted)"
# A player's second launch: the driver's shader cache filled by one run just before.
cache=\$(mktemp -d)
measure env MESA_SHADER_CACHE_DISABLE=false MESA_SHADER_CACHE_DIR=\$cache $game --frames 1 --data-dir $data >/dev/null
read -r warm_start _ < <(measure env MESA_SHADER_CACHE_DISABLE=false MESA_SHADER_CACHE_DIR=\$cache $game --frames 1 --stats --data-dir $data)
warm_shown=\$(stat first_frame_shown_ms $out)
echo "start_to_first_frame_warm_s \$warm_start (first_frame_shown_ms \${warm_shown:--}), shader cache warm"
rm -rf "\$cache"
INNER
xvfb-run -a -s "-screen 0 540x960x24" bash "$inner"
rm -f "$inner"
