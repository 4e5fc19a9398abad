#!/usr/bin/env bash
# Closing the real player (Ctrl+X, until its process has ended) while its first
# file plays into the null sink ("playing"); after it found no sound server at
# all, the box that tells so closed ("none"); and after that, once the server
# has started and Stop and Play were pressed ("back"). Each binary side by
# side, medians of ROUNDS.
# Usage: output_close.sh [rounds] [[LABEL=]binary...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds=${1:-5}
shift || true
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("now=$bench_root/build/tarnwick")
for i in "${!binaries[@]}"; do # absolute: the bench runs in its own folder
  entry=${binaries[$i]}
  binaries[$i]="${entry%%=*}=$(realpath "${entry#*=}")"
  [[ $entry == *=* ]] || binaries[$i]="$entry=$(realpath "$entry")"
done
start_xvfb
start_null_sink
server=$PULSE_SERVER
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 tone.wav synth 30 sine 440

focus() { xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true; }

# A server of its own at $bench_work/late/native, started once the player runs.
start_late_server() {
  mkdir -p "$bench_work/late"
  HOME="$bench_work/late" XDG_RUNTIME_DIR="$bench_work/late" \
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
    -L "module-null-sink sink_name=late_null" \
    -L "module-native-protocol-unix socket=$bench_work/late/native auth-anonymous=1" 2>/dev/null &
  late_server=$!
  bench_pids+=("$late_server")
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
}

close_seconds() { # binary playing|none|back
  case $2 in
    playing) export PULSE_SERVER=$server ;;
    none) export PULSE_SERVER="unix:$bench_work/none" ;;
    back) export PULSE_SERVER="unix:$bench_work/late/native" ;;
  esac
  "$1" tone.wav 2>/dev/null &
  local pid=$! window box start
  window=$(xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Tarnwick Audio Player' | head -n1)
  if [ "$2" != playing ]; then
    box=$(xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Error$' | head -n1)
    focus "$box"
    xdotool key Return
    while xdotool search --all --onlyvisible --pid "$pid" --name '^Error$' >/dev/null 2>&1; do sleep 0.1; done
  fi
  if [ "$2" = back ]; then
    start_late_server
    focus "$window"
    xdotool key alt+s
    sleep 0.3
    xdotool key alt+p
  fi
  sleep 1
  focus "$window"
  start=$(now_s)
  xdotool key ctrl+x
  wait "$pid" || true
  elapsed "$start" "$(now_s)"
  if [ "$2" = back ]; then
    kill "$late_server"
    wait "$late_server" 2>/dev/null || true
  fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for entry in "${binaries[@]}"; do
  label=${entry%%=*} binary=${entry#*=}
  for case in ${BENCH_CASES:-playing none back}; do
    for _ in $(seq "$rounds"); do close_seconds "$binary" "$case"; echo; done | median |
      awk -v l="$label" -v c="$case" '{ printf "%-12s %-8s close: median %.3f s\n", l, c, $1 }'
  done
done
