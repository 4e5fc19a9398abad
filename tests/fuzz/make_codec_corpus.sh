#!/usr/bin/env bash
# Remakes tests/fuzz/{flac,ogg,mp4}_corpus: tiny files as the encoders write
# them (mono, stereo, 5.1, 96 kHz 24-bit, tagged), and each cut short.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in flac ogg mp4; do mkdir -p "$root/${kind}_corpus"; done
sox -n -r 44100 -c 2 -b 16 "$work/stereo.wav" synth 0.05 sine 440
sox -n -r 22050 -c 1 -b 16 "$work/mono.wav" synth 0.05 sine 440
sox -n -r 48000 -c 6 -b 16 "$work/surround.wav" synth 0.05 sine 440
sox -n -r 96000 -c 2 -b 24 "$work/hires.wav" synth 0.05 sine 440
for source in stereo mono surround hires; do
  flac --silent -f -o "$root/flac_corpus/$source" "$work/$source.wav"
  oggenc --quiet -o "$root/ogg_corpus/vorbis-$source" "$work/$source.wav"
  opusenc --quiet "$work/$source.wav" "$root/ogg_corpus/opus-$source"
  ffmpeg -nostdin -loglevel error -y -i "$work/$source.wav" -c:a aac -f mp4 "$root/mp4_corpus/$source"
done
flac --silent -f -T TITLE=title --padding=100 --no-seektable -o "$root/flac_corpus/tagged" "$work/stereo.wav"
oggenc --quiet -t title -a artist -o "$root/ogg_corpus/vorbis-tagged" "$work/stereo.wav"
ffmpeg -nostdin -loglevel error -y -i "$work/stereo.wav" -c:a aac -movflags +faststart -f mp4 \
  "$root/mp4_corpus/moov-first"
gst-launch-1.0 -q filesrc location="$work/stereo.wav" ! wavparse ! audioconvert ! voaacenc ! mp4mux ! \
  filesink location="$root/mp4_corpus/voaacenc"
for kind in flac ogg mp4; do
  for file in "$root/${kind}_corpus"/*; do
    [[ $file == *-cut ]] || head -c "$(( $(stat -c %s "$file") / 3 ))" "$file" >"$file-cut"
  done
done
