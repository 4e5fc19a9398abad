#!/usr/bin/env bash
# Cost of the position display (tick, repaints, a seeking drag) while a 60 s MP3
# plays into a PulseAudio null sink (the app's own output) or a fake sink, under
# Xvfb: see position_costs.cpp.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_xvfb
start_null_sink
make_sine_mp3 "$bench_work/sine60.mp3" 60
for sink in autoaudiosink "fakesink sync=true"; do
  echo "audio sink: $sink"
  "$bench_root/build/bench/position_costs" "$bench_work/sine60.mp3" "$sink" 2>/dev/null
done
