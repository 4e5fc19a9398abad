#!/usr/bin/env bash
# What the window's thread and the X server spend while a track plays: each
# player in turn plays a 10-minute MP3 given on its command line, in its window
# on Xvfb under openbox, into a PulseAudio null sink; over the given seconds,
# the on-CPU time (schedstat, ns) of the window's thread, of the whole player
# and of the X server, and the window thread's wake-ups. Rounds interleave the
# players, so each one's figures come from the same run as the others'.
# Usage: bench/window_repaint.sh [seconds] [rounds] [[LABEL=]binary...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-30}
rounds=${2:-3}
shift $(( $# > 2 ? 2 : $# ))
players=("$@")
[ ${#players[@]} -gt 0 ] || players=("after=$bench_root/build/tarnwick")

start_xvfb
xserver=$private_display_pid
bench_background openbox
start_null_sink
song="$bench_work/sine600.mp3"
make_silent_mp3 "$song" 600

# ns on a CPU and times scheduled, of one thread
thread_schedstat() { # pid tid
  awk '{ print $1, $3 }' "/proc/$1/task/$2/schedstat"
}

process_ns() { # pid: ns on a CPU over all its threads
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { print ns }'
}

for round in $(seq "$rounds"); do
  for entry in "${players[@]}"; do
    label=${entry%%=*}; binary=${entry#*=}
    [ "$label" != "$entry" ] || label=$(basename "$(dirname "$binary")")
    "$binary" "$song" & pid=$!; bench_pids+=("$pid")
    xdotool search --sync --onlyvisible --pid "$pid" --name "Tarnwick Audio Player" >/dev/null
    sleep 3 # the track opens and plays, the window settles
    read -r window0 runs0 < <(thread_schedstat "$pid" "$pid")
    player0=$(process_ns "$pid"); x0=$(process_ns "$xserver")
    sleep "$seconds"
    read -r window1 runs1 < <(thread_schedstat "$pid" "$pid")
    player1=$(process_ns "$pid"); x1=$(process_ns "$xserver")
    streams=$(pactl list short sink-inputs | wc -l)
    awk -v l="$label" -v r="$round" -v s="$seconds" -v w=$(( window1 - window0 )) -v n=$(( runs1 - runs0 )) \
        -v p=$(( player1 - player0 )) -v x=$(( x1 - x0 )) -v streams="$streams" 'BEGIN {
      printf "round %d %-10s window thread %7.4f %% (%6.1f us a second, %4.1f runs/s)  player %6.3f %%  X server %6.4f %%  streams %d\n",
             r, l, 100 * w / 1e9 / s, w / 1e3 / s, n / s, 100 * p / 1e9 / s, 100 * x / 1e9 / s, streams }'
    kill "$pid"; wait "$pid" 2>/dev/null || true
    sleep 1
  done
done
