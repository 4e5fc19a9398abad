#!/usr/bin/env bash
# CPU and memory of the player playing a 60 s MP3, driven through its own window
# (Ctrl+F, the file dialog, Down, Ctrl+P) under Xvfb with openbox, side by side
# with a second, idle player and gst-launch-1.0 playbin on the same file, bare
# and with the player's output chain, all into a PulseAudio null sink.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-30}
build="$bench_root/build"

start_xvfb
bench_background openbox
start_null_sink
song="$bench_work/sine60.mp3"
make_sine_mp3 "$song" 60

bench_background "$build/tarnwick"; player=$!
window=$(xdotool search --sync --name "Tarnwick Audio Player")
sleep 1
add_and_select_in_window "$window" "$song"
xdotool key ctrl+p
bench_background gst-launch-1.0 -q playbin uri="file://$song" audio-sink="pulsesink" flags=0x12; pipeline=$!
# The player's own output chain (balance element between two converters), without a window.
bench_background gst-launch-1.0 -q playbin uri="file://$song" flags=0x12 \
  audio-sink="audioconvert ! audiopanorama method=simple ! audioconvert ! autoaudiosink"; chain=$!
bench_background "$build/tarnwick"; idle=$! # a second window that plays nothing
sleep 3 # let the streams and the windows settle
echo "streams into the null sink: $(pactl list short sink-inputs | wc -l) (3 expected)"
echo "over ${seconds} s:"
measure "$seconds" "tarnwick playing=$player" "tarnwick idle=$idle" "gst-launch playbin=$pipeline" "playbin, the player's chain=$chain"
echo "streams still playing: $(pactl list short sink-inputs | wc -l)"
