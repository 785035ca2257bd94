# Shared by the benchmarks that run the real program: the game built with
# its tick counter (or the one given), and a private X server with a window
# manager, all taken down on every way out.
#   source lib.bash; bench_binary "$@" [EXTRA_TARGET...]; bench_display
# Sets BIN, MAPS, TMP and DISPLAY; GAME_PID is the caller's to set.
# Not a benchmark itself.

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SRC=$(cd "$HERE/.." && pwd)
TMP=""
XVFB_PID=""
WM_PID=""
GAME_PID=""

die() {
    echo "bench: $*" >&2
    exit 1
}

bench_cleanup() {
    local pid
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
    for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null; done
    [ -n "$TMP" ] && rm -rf "$TMP"
}

# bench_binary [BINARY] -- [EXTRA_TARGET...]: the binary given, or one built
# in $BENCH_BUILD_DIR (default /tmp/virnalo-bench-build) with the extra
# targets; its maps folder beside it unless $BENCH_MAPS_DIR names one.
bench_binary() {
    local given=""
    if [ $# -ge 1 ] && [ "$1" != "--" ]; then
        given=$1
        shift
    fi
    [ "${1:-}" = "--" ] && shift
    if [ -n "$given" ]; then
        BIN=$(readlink -f "$given")
    else
        local build=${BENCH_BUILD_DIR:-/tmp/virnalo-bench-build}
        cmake -S "$SRC" -B "$build" -DVIRNALO_SDL=ON -DVIRNALO_BENCH_COUNTER=ON -DVIRNALO_TESTS=OFF \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || die "cmake failed"
        cmake --build "$build" -j8 --target snorvik maps "$@" >/dev/null || die "build failed"
        BIN="$build/snorvik"
    fi
    MAPS=${BENCH_MAPS_DIR:-$(dirname "$BIN")/maps}
    [ -x "$BIN" ] || die "no binary at $BIN"
}

# A scratch folder, Xvfb on a free display and openbox on it.
bench_display() {
    TMP=$(mktemp -d /tmp/virnalo-bench-XXXXXX)
    trap bench_cleanup EXIT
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
}
