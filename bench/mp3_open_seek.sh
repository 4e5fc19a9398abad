#!/usr/bin/env bash
# Open and seek costs of 1 h, 2 h and 10 h MP3s (CBR without a header, CBR with
# an Info header, VBR with a Xing header, VBR without one), played into
# `fakesink sync=true`: see mp3_open_seek.cpp. The long files repeat the frames
# of a 10 s encode; a header is patched to the repeated frame count. Usage:
# mp3_open_seek.sh [hours...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
hours=("${@:-1 2 10}")
read -r -a hours <<<"${hours[*]}"
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 sine10.wav synth 10 sine 440
lame --quiet --cbr -b 128 sine10.wav cbr-info.mp3
lame --quiet -t --cbr -b 128 sine10.wav cbr.mp3
lame --quiet -V 2 sine10.wav vbr-xing.mp3
lame --quiet -t -V 2 sine10.wav vbr.mp3

repeat() { # source times target
  for _ in $(seq "$2"); do cat "$1"; done >"$3"
}

big_endian() { # value: four bytes
  printf "\\x$(printf %02x $(( $1 >> 24 & 255 )))\\x$(printf %02x $(( $1 >> 16 & 255 )))"
  printf "\\x$(printf %02x $(( $1 >> 8 & 255 )))\\x$(printf %02x $(( $1 & 255 )))"
}

# The header frame is what the encode with it has more than the one without;
# its frame count sits 8 bytes into the Xing header, 36 bytes into the frame.
with_header() { # headed raw times target
  local header_bytes=$(( $(stat -c %s "$1") - $(stat -c %s "$2") ))
  local frames; frames=$(od -An -tu1 -j 44 -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  head -c "$header_bytes" "$1" >"$4"
  repeat "$2" "$3" "$4.frames"
  cat "$4.frames" >>"$4"
  rm "$4.frames"
  big_endian $(( frames * $3 )) | dd of="$4" bs=1 seek=44 conv=notrunc status=none
}

files=()
for h in "${hours[@]}"; do
  times=$(( h * 360 ))
  repeat cbr.mp3 "$times" "cbr-${h}h.mp3"
  with_header cbr-info.mp3 cbr.mp3 "$times" "cbr-info-${h}h.mp3"
  with_header vbr-xing.mp3 vbr.mp3 "$times" "vbr-xing-${h}h.mp3"
  repeat vbr.mp3 "$times" "vbr-${h}h.mp3"
  files+=("cbr-${h}h.mp3" "cbr-info-${h}h.mp3" "vbr-xing-${h}h.mp3" "vbr-${h}h.mp3")
done
"$bench_root/build/bench/mp3_open_seek" "fakesink sync=true" "${files[@]}" 2>/dev/null
