#!/usr/bin/env bash
# Launch -> first audio with a file on the command line: from the moment the
# program is started until its stream into the null sink is no longer corked
# (the server's event for it, stamped as it comes), for each player given and the peers installed
# (bench/playbin_qt_window starting playbin at once, gst-launch-1.0 playbin,
# mpg123), rounds interleaved, medians printed at the end. The players run on
# a private session bus, so the player's check for one already running is paid.
# With --empty-home, each launch has a home of its own with no caches at all
# (fontconfig's, the icon theme's, Qt's, GStreamer's registry), and launch ->
# window mapped is measured too, in a launch of its own.
# Usage: bench/first_audio_from_command_line.sh [--empty-home] [rounds] [[LABEL=]tarnwick...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
empty_home=false
if [[ ${1:-} == --empty-home ]]; then empty_home=true; shift; fi
rounds=${1:-7}
shift || true
players=("$@")
[ ${#players[@]} -gt 0 ] || players=("$bench_root/build/tarnwick")
build="$bench_root/build"
start_xvfb
start_null_sink 2>/dev/null
bench_background dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bench_work/bus"
until [ -s "$bench_work/bus" ]; do sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$bench_work/bus")
song="$bench_work/song.mp3"
make_sine_mp3 "$song" 60

labels=() commands=()
for entry in "${players[@]}"; do
  if [[ $entry == *=* ]]; then labels+=("${entry%%=*}"); commands+=("${entry#*=}")
  elif [ ${#players[@]} -eq 2 ]; then labels+=("$([ ${#labels[@]} -eq 0 ] && echo before || echo after)"); commands+=("$entry")
  else labels+=("$(basename "$(dirname "$entry")")/tarnwick"); commands+=("$entry"); fi
done
labels+=("playbin_qt_window" "gst-launch playbin" "mpg123")
commands+=("$build/bench/playbin_qt_window --play" "gst-launch-1.0 -q playbin flags=0x12 audio-sink=pulsesink uri=" "mpg123 -q -o pulse")

# The full command line of a player for the song: gst-launch takes a URI.
command_for() { # index
  local command=${commands[$1]}
  if [[ $command == *uri= ]]; then echo "${command}file://$song"; else echo "$command $song"; fi
}

# Every event of the sound server, stamped as it comes by the shell's own
# clock (no process started for it), so the uncork is timed to well under
# the poll's few ms.
start_event_stamps() {
  stdbuf -oL pactl subscribe 2>/dev/null | while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$bench_work/events" &
  bench_pids+=($!)
}

# When the check held for a player: the last change (or the start) of its
# uncorked stream the server told by the time the poll saw it, else the poll's time.
uncorked_at() { # pid
  local index seen
  index=$(pactl list sink-inputs 2>/dev/null | awk -v pid="\"$1\"" '
    /^Sink Input/ { corked = ""; input = substr($3, 2) } /Corked:/ { corked = $2 }
    /application.process.id/ && $3 == pid && corked == "no" { print input; exit }')
  seen=$EPOCHREALTIME
  [ -n "$index" ] || return 1
  awk -v input="#$index" -v seen="$seen" '
    $5 == "sink-input" && $6 == input && ($3 == "\x27change\x27" || $3 == "\x27new\x27") && $1 <= seen { last = $1 }
    END { print last ? last : seen }' "$bench_work/events"
}

mapped_at() { # pid
  [ -n "$(xdotool search --all --onlyvisible --pid "$1" --name . 2>/dev/null | head -n1)" ] && echo "$EPOCHREALTIME"
}

# Starts a player and prints the seconds until the check holds for it, then ends it.
time_from_launch() { # index check
  local home="$HOME" config="$XDG_CONFIG_HOME" start pid held figure=never
  if $empty_home; then home=$(mktemp -d "$bench_work/home.XXXX"); config="$home/.config"; fi
  start=$EPOCHREALTIME
  # shellcheck disable=SC2046
  HOME="$home" XDG_CONFIG_HOME="$config" $(command_for "$1") >/dev/null 2>&1 & pid=$!
  for _ in $(seq 3000); do
    if held=$("$2" "$pid"); then figure=$(elapsed "$start" "$held"); break; fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$figure"
}

start_event_stamps
declare -A audio window
for round in $(seq "$rounds"); do
  for i in "${!labels[@]}"; do
    audio[$i]+=" $(time_from_launch "$i" uncorked_at)"
    sleep 0.3
    if $empty_home && [[ ${labels[$i]} != gst-launch* && ${labels[$i]} != mpg123 ]]; then
      window[$i]+=" $(time_from_launch "$i" mapped_at)"
      sleep 0.3
    fi
  done
  echo "round $round done" >&2
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor=$(echo "${audio[$(( ${#labels[@]} - 3 ))]}" | median)
printf '%-22s %-10s %-10s %s\n' "" "median s" "x floor" "launch -> first audio, each round"
for i in "${!labels[@]}"; do
  m=$(echo "${audio[$i]}" | median)
  printf '%-22s %-10s %-10s %s\n' "${labels[$i]}" "$m" "$(awk -v a="$m" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')" "${audio[$i]}"
done
if $empty_home; then
  echo "launch -> window mapped, each start from an empty home:"
  for i in "${!labels[@]}"; do
    [ -n "${window[$i]:-}" ] || continue
    printf '%-22s %-10s %s\n' "${labels[$i]}" "$(echo "${window[$i]}" | median)" "${window[$i]}"
  done
fi
