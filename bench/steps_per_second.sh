#!/bin/bash
# Steps per second and CPU use of the real program under Xvfb.
#   bench/steps_per_second.sh [SNORVIK_BUILT_WITH_VIRNALO_BENCH_COUNTER]
# Without an argument it builds one in $BENCH_BUILD_DIR (default
# /tmp/virnalo-bench-build). Runs the game for $BENCH_SECONDS (default 10)
# on the chooser with software presenting (SDL_RENDER_DRIVER=software,
# SDL_FRAMEBUFFER_ACCELERATION=0), closes it, and reports the game's own
# tick count per second and the process's CPU use over the run.
# Targets: at least 99 steps a second, at most 5 % of one core.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/.." && pwd)
SECONDS_TO_RUN=${BENCH_SECONDS:-10}

die() {
    echo "bench: $*" >&2
    exit 1
}

if [ $# -ge 1 ]; then
    BIN=$(readlink -f "$1")
else
    BUILD=${BENCH_BUILD_DIR:-/tmp/virnalo-bench-build}
    cmake -S "$SRC" -B "$BUILD" -DVIRNALO_SDL=ON -DVIRNALO_BENCH_COUNTER=ON -DVIRNALO_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || die "cmake failed"
    cmake --build "$BUILD" -j8 --target snorvik maps >/dev/null || die "build failed"
    BIN="$BUILD/snorvik"
fi
MAPS=${BENCH_MAPS_DIR:-$(dirname "$BIN")/maps}
[ -x "$BIN" ] || die "no binary at $BIN"

TMP=$(mktemp -d /tmp/virnalo-bench-XXXXXX)
XVFB_PID=""
WM_PID=""
GAME_PID=""
cleanup() {
    local pid
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null; done
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$TMP/display" ] && break
    sleep 0.1
done
[ -s "$TMP/display" ] || die "Xvfb did not start"
export DISPLAY=":$(head -n1 "$TMP/display")"
openbox >/dev/null 2>&1 &
WM_PID=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

mkdir -p "$TMP/run"
if [ -f "$MAPS/misc.dat" ]; then
    cp -r "$MAPS" "$TMP/run/maps"
else
    mkdir -p "$TMP/run/maps"
    { echo 1; for _ in $(seq 35); do echo 0; done; } >"$TMP/run/maps/log.dat"
    for i in $(seq 36); do echo "Level $i"; done >"$TMP/run/maps/names.dat"
    echo 0 >"$TMP/run/maps/misc.dat"
    for _ in $(seq 45); do echo 20; done >"$TMP/run/maps/waterlevel.dat"
fi

(cd "$TMP/run" && exec env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$BIN" \
    2>"$TMP/game.err") &
GAME_PID=$!

W=""
for _ in $(seq 100); do
    W=$(xdotool search --name '^Virnalo$' 2>/dev/null | head -n1)
    [ -n "$W" ] && break
    sleep 0.1
done
[ -n "$W" ] || die "no window"

# CPU time in clock ticks (fields 14 and 15 of /proc/PID/stat).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
CLK_TCK=$(getconf CLK_TCK)
sleep 0.5 # past start-up
cpu0=$(cpu_ticks)
t0=$(date +%s.%N)
sleep "$SECONDS_TO_RUN"
cpu1=$(cpu_ticks)
t1=$(date +%s.%N)
threads=$(awk '/^Threads:/ {print $2}' "/proc/$GAME_PID/status")
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status")

wmctrl -i -c "$W" || kill -TERM "$GAME_PID"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || die "the game ended with status $status: $(cat "$TMP/game.err")"

line=$(grep '^bench: ticks' "$TMP/game.err") ||
    die "no counter in the output; was $BIN built with -DVIRNALO_BENCH_COUNTER=ON?"
ticks=$(echo "$line" | awk '{print $3}')
secs=$(echo "$line" | awk '{print $5}')
awk -v n="$ticks" -v s="$secs" -v c0="$cpu0" -v c1="$cpu1" -v hz="$CLK_TCK" \
    -v a="$t0" -v b="$t1" -v th="$threads" -v rss="$rss" 'BEGIN {
    sps = (s > 0) ? (n - 1) / s : 0
    cpu = 100 * ((c1 - c0) / hz) / (b - a)
    printf "ticks: %d over %.2f s\n", n, s
    printf "steps per second: %.2f (target >= 99)\n", sps
    printf "CPU: %.2f %% of one core over %.1f s (target <= 5)\n", cpu, b - a
    printf "threads: %d, resident memory: %d kB\n", th, rss
    exit !(sps >= 99 && cpu <= 5)
}'
