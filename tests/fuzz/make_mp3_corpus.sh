#!/usr/bin/env bash
# Remakes tests/fuzz/mp3_corpus: short encodes (a few hundred bytes to a few KB)
# of each kind the length reader tells apart, some with tags at either end.
set -euo pipefail
out=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/mp3_corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
sox -n -r 44100 -c 2 -b 16 "$work/s.wav" synth 0.15 sine 440
sox -n -r 22050 -c 1 -b 16 "$work/m.wav" synth 0.2 sine 440
sox -n -r 8000 -c 1 -b 16 "$work/l.wav" synth 0.3 sine 440
encode() { lame --quiet "$@"; }
encode -t --cbr -b 128 "$work/s.wav" "$out/cbr"
encode --cbr -b 128 "$work/s.wav" "$out/cbr-info"
encode -V 2 "$work/s.wav" "$out/vbr-xing"
encode -t -V 6 "$work/s.wav" "$out/vbr"
encode -t --cbr -b 64 "$work/m.wav" "$out/mpeg2-mono"
encode -t --cbr -b 16 "$work/l.wav" "$out/mpeg25"
encode -t --freeformat -b 320 "$work/s.wav" "$out/free-format"
encode --cbr -b 32 --id3v1-only --tt title "$work/s.wav" "$out/id3v1"
encode --cbr -b 32 --add-id3v2 --tt title --ta artist "$work/s.wav" "$out/id3v2"
# An APEv2 footer behind the frames.
{ cat "$out/cbr"; printf 'APETAGEX\xd0\x07\x00\x00\x20\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'; } >"$out/ape"
# Cut in half, the header counting the whole.
head -c "$(( $(stat -c %s "$out/cbr-info") / 2 ))" "$out/cbr-info" >"$out/cbr-info-half"
