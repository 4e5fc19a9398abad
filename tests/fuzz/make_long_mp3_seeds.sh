#!/usr/bin/env bash
# Writes into the folder given MP3 seeds longer than the length reader's
# 256 KiB scan of the first frames (scripts/fuzz mp3 makes them once): what a
# guess at once scales, a header counts, free format, and a tag the first
# frame is looked for behind. Too large to keep in tests/fuzz.
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# Each between 256 and 400 KiB, the fuzzer's largest input.
sox -n -r 44100 -c 2 -b 16 "$work/s.wav" synth 20 sine 440
sox -n -r 44100 -c 2 -b 16 "$work/l.wav" synth 30 sine 440
sox -n -r 22050 -c 1 -b 16 "$work/m.wav" synth 30 sine 440
encode() { lame --quiet "$@"; }
encode -t --cbr -b 128 "$work/s.wav" "$out/long-cbr"
encode -V 2 "$work/l.wav" "$out/long-vbr-xing"
encode -t -V 2 "$work/l.wav" "$out/long-vbr"
encode -t --freeformat -b 128 "$work/s.wav" "$out/long-free-format"
# An ID3v2 tag of 300 KB (its size syncsafe) in front of a short stream.
encode -t --cbr -b 64 "$work/m.wav" "$work/short"
{ printf 'ID3\x03\x00\x00\x00\x12\x27\x60'; head -c 300000 /dev/zero; head -c 20000 "$work/short"; } >"$out/long-id3v2"
