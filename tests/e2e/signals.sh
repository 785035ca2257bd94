#!/bin/bash
# SIGTERM and SIGINT end the game at once: while it plays, and while its
# error box is open, when the box and the helper process that shows it go
# too. Nothing is saved.
#   signals.sh SNORVIK_BINARY MAPS_DIR
set -u
source "$(dirname "$0")/lib.bash"
e2e_setup "$@"
cp "$E2E_TMP/run/maps/misc.dat" "$E2E_TMP/misc.keep"

# wait_gone PID SECONDS: true once the process has gone.
wait_gone() {
    local i
    for i in $(seq $(($2 * 20))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

# Prints the id of the error box once it shows (the other "Virnalo" window).
wait_box() {
    local i box
    for i in $(seq 100); do
        box=$(xwininfo -root -tree | awk -v main="$1" '/"Virnalo"/ && $1 != sprintf("0x%x", main) {print $1; exit}')
        if [ -n "$box" ]; then
            echo "$box"
            return 0
        fi
        sleep 0.1
    done
    fail "no error box appeared"
}

# signal_with_box SIGNAL STATUS: the start fails, the box shows, the signal
# ends the game, its helper and the box.
signal_with_box() {
    rm -f "$E2E_TMP/run/maps/misc.dat"
    start_game
    local w box helpers status=0 pid
    w=$(wait_window)
    box=$(wait_box "$w")
    helpers=$(cat "/proc/$GAME_PID/task/$GAME_PID/children" 2>/dev/null)
    [ -n "$helpers" ] || fail "no helper process shows the box"
    kill -"$1" "$GAME_PID"
    wait_gone "$GAME_PID" 3 || fail "the game still runs 3 s after SIG$1 with its box open"
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq "$2" ] || fail "SIG$1 with the box open: status $status, expected $2"
    for pid in $helpers; do
        wait_gone "$pid" 3 || fail "the box's helper $pid still runs after SIG$1"
    done
    for i in $(seq 30); do
        xwininfo -id "$box" >/dev/null 2>&1 || break
        sleep 0.1
    done
    xwininfo -id "$box" >/dev/null 2>&1 && fail "the box still shows after SIG$1"
    maps_unchanged
    cp "$E2E_TMP/misc.keep" "$E2E_TMP/run/maps/misc.dat"
    rm -rf "$E2E_TMP/maps.before"
}

signal_with_box TERM 143
signal_with_box INT 130

# While the chooser runs.
start_game
W=$(wait_window)
hold_key "$W" 116
kill -TERM "$GAME_PID"
wait_gone "$GAME_PID" 3 || fail "the game still runs 3 s after SIGTERM"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 143 ] || fail "SIGTERM while playing: status $status, expected 143"
maps_unchanged
echo "PASS: signals"
