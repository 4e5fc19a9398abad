#!/usr/bin/env bash
# What playing costs, player and sound server: a 60 s 192 kb/s MP3 into one
# PulseAudio null sink, played by mpg123, by a bare `gst-launch-1.0 playbin`
# and by each player binary given (started with the file on its command line,
# under Xvfb), one at a time, in interleaved rounds. CPU is the time on a CPU
# of every thread (/proc/<pid>/task/*/schedstat) over the window, in % of one
# core; the player's threads are also shown one by one (summed by name).
# Usage: bench/output_cpu.sh [seconds] [rounds] [LABEL=tarnwick binary]...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-30}
rounds=${2:-3}
shift $(( $# >= 2 ? 2 : $# ))
players=("$@")
[ ${#players[@]} -gt 0 ] || players=("tarnwick=$bench_root/build/tarnwick")

start_xvfb
start_null_sink
server=$(pgrep -n -f "pulseaudio.*$bench_work/pulse/native")
song="$bench_work/sine60.mp3"
make_sine_mp3 "$song" 60

# "tid name ns-on-cpu" for each thread of a process.
thread_ns() { # pid
  for task in /proc/"$1"/task/*; do
    local comm ns
    comm=$(tr ' ' '_' <"$task/comm" 2>/dev/null) || continue
    ns=$(awk '{ print $1 }' "$task/schedstat" 2>/dev/null) || continue
    echo "${task##*/} $comm $ns"
  done
}

# Prints "label player% server% [thread=% ...]" for a process playing the song.
sample() { # label pid
  local before server_before server_after
  before=$(thread_ns "$2")
  server_before=$(thread_ns "$server" | awk '{ s += $3 } END { print s }')
  sleep "$seconds"
  server_after=$(thread_ns "$server" | awk '{ s += $3 } END { print s }')
  awk -v label="$1" -v s="$seconds" -v server=$(( server_after - server_before )) '
    FNR == NR { t0[$1] = $3; next }
    { d = $3 - t0[$1]; total += d; byname[$2] += d }
    END {
      printf "%s %.3f %.3f", label, 100 * total / 1e9 / s, 100 * server / 1e9 / s
      for (n in byname) if (byname[n] > 0) printf " %s=%.3f", n, 100 * byname[n] / 1e9 / s
      printf "\n"
    }' <(echo "$before") <(thread_ns "$2")
}

run_one() { # label command...
  local label=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  bench_pids+=("$pid")
  sleep 3 # started, prerolled, the stream settled
  if [ "$(pactl list short sink-inputs | wc -l)" -ne 1 ]; then
    echo "$label: not exactly one stream into the sink" >&2
  fi
  sample "$label" "$pid" >>"$bench_work/samples"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 1
}

labels=(mpg123 playbin)
for entry in "${players[@]}"; do labels+=("${entry%%=*}"); done
for round in $(seq "$rounds"); do
  # Each round starts one further along the list: none is always first.
  for i in "${!labels[@]}"; do
    label=${labels[$(( (i + round - 1) % ${#labels[@]} ))]}
    case $label in
      mpg123) run_one mpg123 mpg123 -q -o pulse "$song" ;;
      playbin) run_one playbin gst-launch-1.0 -q playbin uri="file://$song" ;;
      *) for entry in "${players[@]}"; do
           [ "${entry%%=*}" = "$label" ] && run_one "$label" "${entry#*=}" "$song"
         done ;;
    esac
  done
done

echo "each round, % of one core over ${seconds} s: player, sound server, then the player's threads"
sort -s -k1,1 "$bench_work/samples"
echo
echo "medians of ${rounds} rounds:"
printf '%-14s %8s %8s %8s %10s %10s\n' "" player server sum "÷ mpg123" "÷ playbin"
# The median of column `field` (2 player, 3 server, 4 both) of a label's rounds.
median_of() { # label field
  awk -v l="$1" -v f="$2" '$1 == l { print (f == 4 ? $2 + $3 : $f) }' "$bench_work/samples" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
mpg123_both=$(median_of mpg123 4)
playbin_player=$(median_of playbin 2)
for label in "${labels[@]}"; do
  awk -v l="$label" -v p="$(median_of "$label" 2)" -v s="$(median_of "$label" 3)" -v b="$(median_of "$label" 4)" \
      -v mp="$mpg123_both" -v pb="$playbin_player" \
      'BEGIN { printf "%-14s %8.3f %8.3f %8.3f %10.2f %10.2f\n", l, p, s, b, b / mp, p / pb }'
done
