#!/bin/bash
# The real program under its own X server: the window's caption and size,
# Space switching the doubled view both ways, a screenshot, and a close
# that ends the program cleanly and leaves maps as it was.
#   window.sh SNORVIK_BINARY MAPS_DIR
# The screenshot goes to $E2E_SCREENSHOT_DIR (default: the current folder).
set -u
source "$(dirname "$0")/lib.bash"
e2e_setup "$@"
SHOT_DIR=$(readlink -f "${E2E_SCREENSHOT_DIR:-.}")

start_game
W=$(wait_window)

name=$(xdotool getwindowname "$W")
[ "$name" = "Virnalo" ] || fail "caption is '$name', expected 'Virnalo'"
wait_size "$W" 320x240

hold_key "$W" 65 # Space
wait_size "$W" 640x480
import -window root "$SHOT_DIR/e2e-window-640x480.png" || fail "no screenshot"
hold_key "$W" 65
wait_size "$W" 320x240
# The caption stays the title on the chooser.
name=$(xdotool getwindowname "$W")
[ "$name" = "Virnalo" ] || fail "caption is '$name' after the view switches"
import -window root "$SHOT_DIR/e2e-window-320x240.png" || fail "no screenshot"

close_and_check_exit "$W"
maps_unchanged
echo "PASS: window (screenshots in $SHOT_DIR/e2e-window-*.png)"
