#!/bin/bash
# What a frame of play costs in the real program under Xvfb, its peak
# memory, and the time from exec to the first presented frame.
#   bench/frame_cost.sh [SNORVIK_BUILT_WITH_VIRNALO_BENCH_COUNTER]
# Without an argument it builds one in $BENCH_BUILD_DIR (default
# /tmp/virnalo-bench-build). Software presenting (SDL_RENDER_DRIVER=software,
# SDL_FRAMEBUFFER_ACCELERATION=0). For each view (320 x 240, then doubled) it
# starts level 1-1 from the chooser, holds Right for $BENCH_SECONDS (default
# 5) and reports the game's CPU per presented frame of play (the process's
# CPU time between two ticks of play, from the game's own counter), the X
# server's CPU over the same time per frame, and the peak resident memory.
# Then $BENCH_STARTS (default 7) plain starts give exec to first frame.
# With BENCH_PERF=FILE, perf records the game while Right is held into
# FILE.normal and FILE.doubled.
# Targets: CPU per frame at most 0.15 ms (320 x 240) and 0.25 ms (doubled);
# peak memory at most 13 MB and 15 MB; first frame at most 50 ms.
set -u
source "$(dirname "$0")/lib.bash"
HOLD=${BENCH_SECONDS:-5}
STARTS=${BENCH_STARTS:-7}

bench_binary "$@" -- present_floor
[ -f "$MAPS/1_1.map" ] || die "no maps at $MAPS"
bench_display

# Nanoseconds that a process's threads have run (the scheduler's own count).
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }

# start_game: a fresh maps folder and the game in it; sets GAME_PID and W.
start_game() {
    rm -rf "$TMP/run"
    mkdir -p "$TMP/run"
    cp -r "$MAPS" "$TMP/run/maps"
    : >"$TMP/game.err"
    (
        cd "$TMP/run" || exit 1
        export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
        export VIRNALO_BENCH_EXEC_TIME=$EPOCHREALTIME
        exec "$BIN" 2>"$TMP/game.err"
    ) &
    GAME_PID=$!
    W=""
    for _ in $(seq 200); do
        grep -q '^bench: first frame' "$TMP/game.err" && W=$(xdotool search --name '^Virnalo' | head -n1)
        [ -n "$W" ] && break
        sleep 0.05
    done
    [ -n "$W" ] || die "no window"
}

stop_game() {
    wmctrl -i -c "$W" || kill -TERM "$GAME_PID"
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || die "the game ended with status $status: $(cat "$TMP/game.err")"
}

play_view() { # VIEW (normal or doubled)
    start_game
    sleep 0.3
    xdotool windowfocus --sync "$W" >/dev/null 2>&1
    [ "$1" = doubled ] && xdotool keydown 65 sleep 0.1 keyup 65 sleep 0.1 # Space
    xdotool keydown 36 sleep 0.1 keyup 36 sleep 0.3                        # Return: level 1-1
    [ "$(xdotool getwindowname "$W")" = "Virnalo 1-1" ] || die "level 1-1 did not start"
    local x0 x1 g0 g1
    x0=$(run_ns "$XVFB_PID")
    g0=$(run_ns "$GAME_PID")
    local perf=""
    if [ -n "${BENCH_PERF:-}" ]; then # a profile of the game while Right is held
        perf record -F 20000 ${BENCH_PERF_OPTS:--g} -p "$GAME_PID" -o "$BENCH_PERF.$1" -- sleep "$HOLD" >/dev/null 2>&1 &
        perf=$!
    fi
    xdotool keydown 114 sleep "$HOLD" keyup 114 # Right
    [ -n "$perf" ] && wait "$perf"
    g1=$(run_ns "$GAME_PID")
    x1=$(run_ns "$XVFB_PID")
    [ "$(xdotool getwindowname "$W")" = "Virnalo 1-1" ] || die "level 1-1 ended while Right was held"
    local hwm
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$GAME_PID/status")
    stop_game
    local line
    line=$(grep "^bench: play $1 frames" "$TMP/game.err") || die "no play counter for $1"
    echo "$1 $(echo "$line" | awk '{print $5, $7}') $hwm $x0 $x1 $g0 $g1"
}

# SDL's own floor on this machine and display, for comparison.
FLOOR=$(dirname "$BIN")/present_floor
floors=()
if [ -x "$FLOOR" ]; then
    floors+=("$(SDL_FRAMEBUFFER_ACCELERATION=0 "$FLOOR" 320 240)")
    floors+=("$(SDL_FRAMEBUFFER_ACCELERATION=0 "$FLOOR" 640 480)")
fi

results=()
for view in normal doubled; do results+=("$(play_view "$view")") || exit 1; done

firsts=()
: >"$TMP/steps"
for _ in $(seq "$STARTS"); do
    start_game
    firsts+=("$(sed -n 's/^bench: first frame \([0-9.]*\) ms.*/\1/p' "$TMP/game.err")")
    grep 'ms after exec' "$TMP/game.err" | sed 's/^bench: //' >>"$TMP/steps"
    sleep 0.2
    stop_game
done

printf '%s\n' "${results[@]}" | awk -v hold="$HOLD" '
    { frames = $2; cpu = $3; hwm = $4; xcpu = ($6 - $5) / 1e3 / (hold * 100)
      gcpu = ($8 - $7) / 1e3 / (hold * 100)
      lim = ($1 == "normal") ? 150 : 250; mem = ($1 == "normal") ? 13 : 15
      printf "%-8s CPU per frame %6.1f us (target <= %d; by the scheduler %6.1f us), X server %6.1f us, %d frames; peak memory %.1f MB (target <= %d)\n",
             $1, cpu, lim, gcpu, xcpu, frames, hwm / 1024, mem }'
printf '%s\n' "${firsts[@]}" | sort -n | awk '
    { v[NR] = $1 }
    END { printf "exec to first frame: best %.1f ms, median %.1f ms, worst %.1f ms over %d starts (target <= 50)\n",
                 v[1], v[int((NR + 1) / 2)], v[NR], NR }'
[ ${#floors[@]} -gt 0 ] && printf '%s\n' "${floors[@]}"
# The median moment of each step of the start.
sed 's/ [0-9.]* ms after exec$//' "$TMP/steps" | awk '!seen[$0]++' | while read -r what; do
    grep -F "$what " "$TMP/steps" | sed 's/.* \([0-9.]*\) ms after exec$/\1/' | sort -n |
        awk -v what="$what" '{ v[NR] = $1 } END { printf "  %-30s %6.1f ms after exec (median)\n", what, v[int((NR + 1) / 2)] }'
done
