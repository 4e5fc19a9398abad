#!/usr/bin/env bash
# The four budgets in one interleaved run, repeated in rounds: idle and playing
# CPU, GUI-thread wake-ups and RSS of the player against the bare pipeline, a
# do-nothing Qt window and that window holding playbin (idle and playing);
# launch -> window mapped and Play -> first audio.
# Usage: bench/budgets.sh [seconds] [rounds] [other tarnwick binary to compare]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-30}
rounds=${2:-3}
other=${3:-}
build="$bench_root/build"

start_xvfb
bench_background openbox
start_null_sink
# Long enough to play through every player's start and the whole measurement.
song_seconds=$(( seconds + 60 ))
song="$bench_work/sine.mp3"
short="$bench_work/sine2.mp3"
long="$bench_work/sine3600.mp3"
make_sine_mp3 "$song" "$song_seconds"
make_sine_mp3 "$short" 2
make_silent_mp3 "$long" 3600

# Starts a player, opens the file through its window and plays it (Ctrl+F, the
# file dialog, Down, Ctrl+P). Sets pid, launch (s) and play (s).
start_playing() { # binary file
  local start window mapped
  start=$(now_s)
  "$1" & pid=$!; bench_pids+=("$pid")
  window=
  until [ -n "$window" ]; do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name "Tarnwick Audio Player" 2>/dev/null | head -n1 || true)
  done
  mapped=$(now_s)
  launch=$(elapsed "$start" "$mapped")
  play=-
  [ -n "$2" ] || return 0
  sleep 1
  add_and_select_in_window "$window" "$2"
  sleep 0.3
  play=$(time_to_first_audio "$pid" ctrl+p)
}

for round in $(seq "$rounds"); do
  echo "== round $round"
  labels=(after)
  binaries=("$build/tarnwick")
  if [ -n "$other" ]; then labels+=(before); binaries+=("$other"); fi
  procs=()
  for i in "${!labels[@]}"; do
    start_playing "${binaries[$i]}" "$song"
    procs+=("${labels[$i]} playing=$pid")
    echo "${labels[$i]}: launch -> window mapped ${launch} s, Play -> first audio ${play} s (${song_seconds} s MP3)"
    start_playing "${binaries[$i]}" "$long"
    echo "${labels[$i]}: launch -> window mapped ${launch} s, Play -> first audio ${play} s (1-hour MP3)"
    kill "$pid"
    start_playing "${binaries[$i]}" ""
    procs+=("${labels[$i]} idle=$pid")
    start_playing "${binaries[$i]}" "$short"
    procs+=("${labels[$i]} ended=$pid")
  done
  bench_background "$build/bench/idle_qt_window"; procs+=("do-nothing Qt window=$!")
  # The stack's floors: the do-nothing window holding playbin, idle and playing.
  bench_background "$build/bench/playbin_qt_window" --pipeline; procs+=("Qt window + playbin, idle=$!")
  bench_background "$build/bench/playbin_qt_window" --play "$song"; procs+=("Qt window + playbin, playing=$!")
  bench_background gst-launch-1.0 -q playbin uri="file://$song" audio-sink="pulsesink" flags=0x12
  procs+=("gst-launch playbin=$!")
  sleep 3 # the short track ends, the streams settle
  measure_threads "$seconds" "${procs[@]}"
  for entry in "${procs[@]}"; do kill "${entry#*=}" 2>/dev/null || true; done
  sleep 1
done
