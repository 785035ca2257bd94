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
source "$(dirname "$0")/lib.bash"
SECONDS_TO_RUN=${BENCH_SECONDS:-10}

bench_binary "$@"
bench_display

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
