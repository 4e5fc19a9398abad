#!/usr/bin/env bash
# Memory over many track starts: the engine opens and plays a 0.1 s file to its
# end STARTS times (default 2000) into a fake sink that does not wait for the
# clock, printing its resident memory every 250 starts, then the growth per
# start after the first 250 (caches filled). The file is a WAV, or an MP3 made
# from it by lame (its parser posts more messages on the bus).
# Usage: track_starts.sh [starts] [wav|mp3]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
starts=${1:-2000}
format=${2:-wav}
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 short.wav synth 0.1 sine 440
if [[ $format == mp3 ]]; then lame --quiet short.wav short.mp3; fi
"$bench_root/build/bench/track_starts" "short.$format" "$starts" 250 | tee starts.txt
awk 'NR == 2 { first = $1; kib = $2 } END { printf "growth after %d starts: %.2f KiB per start\n", first, ($2 - kib) / ($1 - first) }' starts.txt
