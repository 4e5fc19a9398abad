#!/usr/bin/env bash
# The first open of a 1 GB MP3 without a header (frames of a 10 s CBR encode
# repeated), from a cold page cache where the kernel lets us drop it, and of a
# fresh 4 GB sparse file with one frame at its start (its holes are never
# cached): how long setFileName blocks and when the counted length is told.
# See mp3_open_seek.cpp. Usage: mp3_open_seek_cold.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 sine10.wav synth 10 sine 440
lame --quiet -t --cbr -b 128 sine10.wav cbr.mp3
for _ in $(seq 6700); do cat cbr.mp3; done >cbr-1gb.mp3
head -c 4180 cbr.mp3 >sparse-4gb.mp3
truncate -s 4G sparse-4gb.mp3
sync
if echo 3 >/proc/sys/vm/drop_caches 2>/dev/null; then
  echo "page cache dropped"
else
  echo "page cache could not be dropped: the 1 GB file is read from the cache"
fi
"$bench_root/build/bench/mp3_open_seek" "fakesink sync=true" cbr-1gb.mp3 sparse-4gb.mp3 2>/dev/null | grep -E "^[^ ]|first open"
