#!/bin/sh
# Saves frames of a shipped level played by its solution script, as the
# player sees them:  level-frames.sh BUILD_DIR W L|X TICK... (ticks of play)
# PNGs land in ./frames-W_L-TICK.png. Uses the headless driver.
set -e
build=$1; world=$2; level=$3; shift 3
src=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$src/maps" "$dir/maps"
# Every level open, so the chooser can reach any row and the next world.
: > "$dir/maps/log.dat"
for i in $(seq 1 36); do printf '1\r\n' >> "$dir/maps/log.dat"; done
input=$dir/input.txt
printf '1 -\n' > "$input"
lead=1
if [ "$world" = 2 ]; then printf '1 Right\n1 -\n' >> "$input"; lead=$((lead + 2)); fi
if [ "$level" = X ]; then
    printf '1 Button3\n' >> "$input"
else
    i=1
    while [ "$i" -lt "$level" ]; do printf '1 Down\n1 -\n' >> "$input"; i=$((i + 1)); lead=$((lead + 2)); done
    printf '1 Button1\n' >> "$input"
fi
lead=$((lead + 1))
cat "$src/data/solutions/${world}_${level}.txt" >> "$input"
args=""
for t in "$@"; do
    args="$args --frame $((lead + t)):$PWD/frames-${world}_${level}-$t.png"
done
"$build/snorvik-headless" --dir "$dir" --input "$input" $args
