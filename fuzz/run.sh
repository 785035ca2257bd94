#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, ASan, UBSan) and runs each
# for a bounded time; any finding fails the run.
#   fuzz/run.sh [seconds per target, default 60] [build dir, default build/fuzz]
set -euo pipefail

seconds="${1:-60}"
build="${2:-}"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${build:-$repo/build/fuzz}"

# _GLIBCXX_ASSERTIONS bounds-checks std::array: Map and Actors live inside the
# form, where ASan alone would not see an index past their end.
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-D_GLIBCXX_ASSERTIONS" -DVIRNALO_FUZZ=ON -DVIRNALO_SDL=OFF -DVIRNALO_TESTS=OFF -DVIRNALO_BENCH=OFF >/dev/null

targets=()
for src in "$repo"/fuzz/*.cpp; do
    targets+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j8 --target "${targets[@]}"

# A recoverable UBSan report must end the run like a crash does.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"

status=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    artifacts="$build/artifacts/$t/"
    mkdir -p "$corpus" "$artifacts"
    seeds="$repo/fuzz/seeds/$t"
    echo "== $t for ${seconds}s"
    log="$build/$t.log"
    if "$build/$t" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
            -artifact_prefix="$artifacts" -print_final_stats=1 \
            "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) >"$log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
    else
        tail -n 60 "$log" >&2
        echo "!! $t: finding, see $artifacts" >&2
        status=1
    fi
done
exit $status
