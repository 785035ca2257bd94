#!/bin/bash
# The real program plays: Enter on the chooser starts world 1's first level
# (its caption, a frame that shows the level), holding Right moves the view,
# and closing the window in the middle of the level saves nothing.
#   play_level.sh SNORVIK_BINARY MAPS_DIR
set -u
source "$(dirname "$0")/lib.bash"
e2e_setup "$@"
[ -f "$E2E_TMP/run/maps/1_1.map" ] || fail "no maps/1_1.map: build the maps target first"

# The mean brightness of the window's picture, 0 to 100.
brightness() {
    import -window "$1" "$E2E_TMP/shot.png" || fail "no screenshot"
    convert "$E2E_TMP/shot.png" -colorspace Gray -format '%[fx:int(100*mean)]' info:
}

start_game
W=$(wait_window)
wait_size "$W" 320x240
dark=$(brightness "$W")

hold_key "$W" 36 # Return
for i in $(seq 40); do
    [ "$(xdotool getwindowname "$W")" = "Virnalo 1-1" ] && break
    sleep 0.05
done
name=$(xdotool getwindowname "$W")
[ "$name" = "Virnalo 1-1" ] || fail "caption is '$name', expected 'Virnalo 1-1'"
sleep 0.3
lit=$(brightness "$W")
# The chooser is drawn on black; the level's sky fills the whole view.
[ "$lit" -gt $((dark + 20)) ] || fail "the level does not show (brightness $dark, then $lit)"
cp "$E2E_TMP/shot.png" "$E2E_TMP/before.png"

# Walking right for two seconds scrolls the view.
xdotool windowfocus --sync "$W" keydown 114 sleep 2 keyup 114 || fail "xdotool could not hold Right"
import -window "$W" "$E2E_TMP/after.png" || fail "no screenshot"
changed=$(compare -metric AE "$E2E_TMP/before.png" "$E2E_TMP/after.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 5000 ] 2>/dev/null || fail "the view did not move (pixels changed: $changed)"

close_and_check_exit "$W"
maps_unchanged
echo "PASS: play_level"
