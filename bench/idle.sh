#!/usr/bin/env bash
# Idle cost of the player (window shown, nothing open) against a do-nothing Qt
# window, and the bare pipeline playing an MP3 as the floor for playing:
# all in the same run under Xvfb with openbox, into a PulseAudio null sink.
# CPU, RSS and wake-ups (the window's thread and all threads) per process:
# first over the given seconds from the players' start, with nothing else
# happening (Qt's own timers and idle threads would wake them then), then
# over 10 s in which another window maps beside them and goes, as windows do
# on a desktop (each window is told of its focus and of the desktop's
# properties: the do-nothing window shows what that costs any window).
# Usage: bench/idle.sh [seconds] [[LABEL=]binary...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
players=("$@")
[ ${#players[@]} -gt 0 ] || players=("tarnwick=$bench_root/build/tarnwick")
build="$bench_root/build"

start_xvfb
bench_background openbox
start_null_sink
song_seconds=$(( seconds + 30 ))
make_sine_mp3 "$bench_work/sine.mp3" "$song_seconds"

# "name: wake-ups of the window's thread, of all threads (a thread that ended
# counts its last wake-up), threads ended" over the given seconds, as counts.
count_wakeups() { # seconds name=pid...
  local seconds=$1; shift
  declare -A before
  for entry in "$@"; do before[$entry]=$(thread_samples "${entry#*=}"); done
  sleep "$seconds"
  for entry in "$@"; do
    awk -v name="${entry%%=*}" -v pid="${entry#*=}" '
      FNR == NR { w0[$1] = $4; next }
      { seen[$1] = 1; d = $4 - w0[$1]; all += d; if ($1 == pid) gui = d }
      END { for (t in w0) if (!(t in seen)) { ended++; all++ }
            printf "    %-30s wake-ups: window thread %d, all threads %d; threads ended %d\n", name, gui, all, ended }
    ' <(echo "${before[$entry]}") <(thread_samples "${entry#*=}")
  done
}

procs=()
for entry in "${players[@]}"; do
  label=${entry%%=*}; binary=${entry#*=}
  [ "$label" != "$entry" ] || label=tarnwick
  bench_background "$binary"; procs+=("$label idle=$!")
  xdotool search --sync --onlyvisible --pid "$!" --name "Tarnwick Audio Player" >/dev/null
done
bench_background "$build/bench/idle_qt_window"; procs+=("idle Qt window=$!")
bench_background gst-launch-1.0 -q playbin uri="file://$bench_work/sine.mp3" \
  audio-sink="pulsesink" flags=0x12; procs+=("gst-launch playbin (${song_seconds} s MP3)=$!")
sleep 1 # the windows mapped and drawn
echo "over ${seconds} s, nothing else happening:"
count_wakeups "$seconds" "${procs[@]}"
( sleep 2; "$build/bench/idle_qt_window" & other=$!; sleep 5; kill "$other" ) &
bench_pids+=($!)
echo "over 10 s, another window mapped and gone:"
count_wakeups 10 "${procs[@]}"
echo "CPU and memory over ${seconds} s more:"
measure_threads "$seconds" "${procs[@]}"
