#!/usr/bin/env bash
# Instructions (callgrind) to decode an MP3 through the player's pipeline at the
# centre and off it, and through a bare playbin, all into a fake sink.
# Usage: bench/balance_chain.sh [seconds of MP3]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-600}
song="$bench_work/sine.mp3"
make_silent_mp3 "$song" "$seconds"
for mode in bare centre off-centre; do
  printf '%-12s ' "$mode"
  valgrind --tool=callgrind --callgrind-out-file="$bench_work/callgrind.$mode" \
    "$bench_root/build/bench/balance_chain" "$song" "$mode" 2>&1 | awk '/Collected/ { print $NF, "instructions" }'
done
