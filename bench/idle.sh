#!/usr/bin/env bash
# Idle cost of the player (window shown, timer ticking, nothing open) against a
# do-nothing Qt window, and the bare pipeline playing a 60 s MP3 as the floor
# for playing: all three in the same run under Xvfb into a PulseAudio null sink.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-30}
build="$bench_root/build"

start_xvfb
start_null_sink
make_sine_mp3 "$bench_work/sine60.mp3" 60

bench_background "$build/tarnwick"; player=$!
bench_background "$build/bench/idle_qt_window"; window=$!
bench_background gst-launch-1.0 -q playbin uri="file://$bench_work/sine60.mp3" \
  audio-sink="pulsesink" flags=0x12; pipeline=$!
sleep 3 # let the windows settle and the pipeline start
echo "over ${seconds} s:"
measure "$seconds" "tarnwick idle=$player" "idle Qt window=$window" "gst-launch playbin (60 s MP3)=$pipeline"
