#!/bin/bash
# Without maps/misc.dat the program shows "File not found." in its error
# box, keeps running after the box is closed, does not start the game, and
# still closes cleanly.
#   missing_file.sh SNORVIK_BINARY MAPS_DIR
set -u
source "$(dirname "$0")/lib.bash"
e2e_setup "$@"

rm -f "$E2E_TMP/run/maps/misc.dat"
start_game
W=$(wait_window)

# The box is captioned with the title too; it is the other "Virnalo" window.
BOX=""
for i in $(seq 100); do
    BOX=$(xwininfo -root -tree | awk -v main="$W" '/"Virnalo"/ && $1 != sprintf("0x%x", main) {print $1; exit}')
    [ -n "$BOX" ] && break
    sleep 0.1
done
[ -n "$BOX" ] || fail "no error box appeared"
# SDL draws the box's text itself; the program writes the same text to its
# standard error, which is what can be read here.
grep -qx 'Virnalo: File not found\.' "$E2E_TMP/game.err" ||
    fail "the error text is not 'File not found.'"

xdotool key --window "$BOX" Return || fail "xdotool could not press Return on the box"
for i in $(seq 50); do
    xwininfo -id "$BOX" >/dev/null 2>&1 || break
    sleep 0.1
done
xwininfo -id "$BOX" >/dev/null 2>&1 && fail "the box did not close on Return"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended when its box was closed"

# The game did not start: no tick, so Space changes nothing.
wait_size "$W" 320x240
hold_key "$W" 65
sleep 0.2
[ "$(client_size "$W")" = 320x240 ] || fail "the view switched although the start failed"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended"

close_and_check_exit "$W"
maps_unchanged
echo "PASS: missing_file"
