# Shared by the end-to-end scripts: a private X server with a window
# manager, a scratch folder holding a copy of maps, the game started in it
# as a user would, and cleanup on every way out.
#   source lib.bash; e2e_setup "$1" "$2"
# Not a test itself (ctest runs only *.sh).

E2E_TMP=""
XVFB_PID=""
WM_PID=""
GAME_PID=""

e2e_cleanup() {
    local pid
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
}

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_TMP" ] && [ -s "$E2E_TMP/game.err" ]; then
        echo "--- the game's standard error:" >&2
        cat "$E2E_TMP/game.err" >&2
    fi
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
}

# A private X server on a display number that is free (the server picks it
# and tells us); exports DISPLAY. Needs E2E_TMP.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_TMP/display" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$E2E_TMP/display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
        sleep 0.1
    done
    [ -s "$E2E_TMP/display" ] || fail "Xvfb gave no display number"
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
}

# e2e_setup BINARY MAPS_DIR
e2e_setup() {
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    [ $# -ge 2 ] || fail "usage: $0 SNORVIK_BINARY MAPS_DIR"
    BIN=$(readlink -f "$1")
    MAPS=$(readlink -f "$2")
    [ -x "$BIN" ] || fail "no game binary at $1"
    need Xvfb openbox xdotool xwininfo wmctrl import
    E2E_TMP=$(mktemp -d /tmp/virnalo-e2e-XXXXXX)
    start_xvfb
    local i

    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    # The window manager is up once it has claimed the screen.
    for i in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done

    mkdir -p "$E2E_TMP/run"
    if [ -f "$MAPS/misc.dat" ]; then
        cp -r "$MAPS" "$E2E_TMP/run/maps"
    else
        # No maps built yet: the start-up files that the first start needs.
        mkdir -p "$E2E_TMP/run/maps"
        { echo 1; for i in $(seq 35); do echo 0; done; } >"$E2E_TMP/run/maps/log.dat"
        for i in $(seq 36); do echo "Level $i"; done >"$E2E_TMP/run/maps/names.dat"
        echo 0 >"$E2E_TMP/run/maps/misc.dat"
        for i in $(seq 45); do echo 20; done >"$E2E_TMP/run/maps/waterlevel.dat"
    fi
}

# Starts the game in the scratch folder, fast presenting under Xvfb.
start_game() {
    cp -r "$E2E_TMP/run/maps" "$E2E_TMP/maps.before"
    (cd "$E2E_TMP/run" &&
        exec env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$BIN" \
            >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err") &
    GAME_PID=$!
}

# Prints the game's window id once it shows.
wait_window() {
    local i w
    for i in $(seq 100); do
        w=$(xdotool search --name '^Virnalo$' 2>/dev/null | head -n1)
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window showed"
        sleep 0.1
    done
    fail "no window named Virnalo within 10 seconds"
}

client_size() {
    xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}'
}

# wait_size WINDOW WxH
wait_size() {
    local i size
    for i in $(seq 40); do
        size=$(client_size "$1")
        [ "$size" = "$2" ] && return 0
        sleep 0.05
    done
    fail "client area is $size, expected $2"
}

# hold_key WINDOW KEYCODE: holds a key (raw keycode) on the window for 0.3 s
# in one call (separate calls would add their own delays). The window is
# given by id: a search of the tree can trip over a window that is just
# going away, such as a closed message box.
hold_key() {
    xdotool windowfocus --sync "$1" keydown "$2" sleep 0.3 keyup "$2" ||
        fail "xdotool could not press key $2"
}

# Closes the window as a user does and checks that the game ends with 0.
close_and_check_exit() {
    wmctrl -i -c "$1" || fail "wmctrl could not close the window"
    local i
    for i in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game still runs 10 seconds after its window was closed"
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

maps_unchanged() {
    diff -r "$E2E_TMP/maps.before" "$E2E_TMP/run/maps" >"$E2E_TMP/maps.diff" 2>&1 ||
        fail "the maps folder changed: $(cat "$E2E_TMP/maps.diff")"
}
