#!/usr/bin/env bash
# The playlist commands on a full list (32767 entries) under Xvfb: see playlist_ops.cpp.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_xvfb
gst-launch-1.0 -q audiotestsrc num-buffers=44 samplesperbuffer=1024 ! audio/x-raw,rate=44100,channels=2 \
  ! wavenc ! filesink location="$bench_work/one.wav"
"$bench_root/build/bench/playlist_ops" "$bench_work/one.wav" 2>/dev/null
