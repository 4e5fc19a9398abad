#!/usr/bin/env bash
# The join of two tracks in Resume, heard at a null sink (bench/gapless_join),
# for this build and, side by side in the same run, for another source tree of
# the player (its build/ made by scripts/build), into which the same bench is
# copied and built. Usage: gapless_join.sh [other source tree]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
other=${1:-}
cmake --build "$root/build" --target gapless_join >/dev/null
if [[ -n $other ]]; then
    cp "$root/bench/gapless_join.cpp" "$other/bench/"
    cp "$root/tests/support/heard_join."* "$other/tests/support/"
    grep -q gapless_join "$other/bench/CMakeLists.txt" \
        || sed -n '/^# The hole at the join/,$p' "$root/bench/CMakeLists.txt" >>"$other/bench/CMakeLists.txt"
    cmake -S "$other" -B "$other/build" >/dev/null
    cmake --build "$other/build" --target gapless_join >/dev/null
fi
for tree in "$root" ${other:+"$other"}; do
    echo "== $tree ($(git -C "$tree" rev-parse --short HEAD))"
    QT_QPA_PLATFORM=offscreen "$tree/build/bench/gapless_join" 2>/dev/null
done
