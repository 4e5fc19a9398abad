#!/usr/bin/env bash
# Peak memory of Load Playlist on large and hostile files, one process per file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
export QT_QPA_PLATFORM=offscreen
probe="$bench_root/build/bench/playlist_files_memory"
w=$bench_work
runaway() { head -c "$1" /dev/zero | tr '\0' p; }
# A full list of the longest paths (4095 bytes each).
awk 'BEGIN { p = sprintf("%4089s", ""); gsub(/ /, "p", p);
             for (i = 0; i < 32767; i++) printf "/%s%05d\r\n", p, i }' >"$w/full-longest.mlt"
runaway $((200 << 20)) >"$w/line-200MB.mlt"
{ printf '/a.mp3\r\n/b.mp3\r\n'; runaway $((300 << 20)); } >"$w/two-then-300MB.mlt"
for file in full-longest.mlt line-200MB.mlt two-then-300MB.mlt; do
  "$probe" "$w/$file"
done
"$probe" /dev/zero
