#!/usr/bin/env bash
# How long the player's window keeps its user waiting while something holds
# the player up: the longest wait for its answer to a window manager's ping,
# sent every 20 ms by bench/window_answer, while each cause lasts. The files
# it plays lie on the stall_fs mirror (tests/support/stall_fs), whose reads can
# be held or slowed; the sound server is a private PulseAudio null sink, which
# can be stopped. Plain Xvfb: a window manager would take the answers too.
# Usage: bench/window_answer.sh [seconds a cause lasts, default 20]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-20}
build="$bench_root/build"

start_xvfb
start_null_sink
pulse=${bench_pids[-1]}

media="$bench_work/media"
mkdir -p "$media" "$bench_work/control" "$bench_work/mount"
make_sine_mp3 "$media/sine.mp3" 120
sox -n -r 44100 -c 2 -b 16 "$media/sine.wav" synth 120 sine 440
bench_background "$build/tests/support/stall_fs/stall_fs" "$media" "$bench_work/control" "$bench_work/mount"
mount_state="$bench_work/control/state"
for _ in $(seq 100); do [ -s "$mount_state" ] && mountpoint -q "$bench_work/mount" && break; sleep 0.05; done
mountpoint -q "$bench_work/mount" || { echo "stall_fs did not mount (is /dev/fuse usable?)" >&2; exit 1; }

# Gives the mount a command and waits until it is in force.
mount_command() { # go | stall | "slow <ms>"
  echo "$1" >"$bench_work/control/control"
  until [ "$(head -n1 "$mount_state")" = "$1" ]; do sleep 0.01; done
}

# No window manager activates windows here; Qt gives its own windows the focus.
add_and_select() { # window file
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers ctrl+f
  local dialog; dialog=$(xdotool search --sync --name "Load your MP3.")
  sleep 0.5
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 2 "$2"
  xdotool key Return
  sleep 0.5
  xdotool windowfocus --sync "$1"
  xdotool key Down
}

# A fresh player holding FILE, selected; sets player and window.
start_player() { # file
  bench_background "$build/tarnwick"; player=$!
  window=$(xdotool search --sync --pid "$player" --name "Tarnwick Audio Player" | head -n1)
  sleep 1
  add_and_select "$window" "$1"
  sleep 0.5
}

stop_player() {
  kill "$player" 2>/dev/null || true
  wait "$player" 2>/dev/null || true
}

start_probe() { # window
  "$build/bench/window_answer" --id "$1" >"$bench_work/probe.txt" & probe=$!
  sleep 0.2
}

# Stops the probe and prints its longest wait, in ms.
probe_result() {
  kill -TERM "$probe"
  wait "$probe" || true
  sed -n 's/.*longest_ms=\([0-9.]*\).*/\1/p' "$bench_work/probe.txt"
}

rows=()
row() { # label figure
  rows+=("$(printf '| %s | %s |' "$1" "$2")")
  echo "$1: $2 ms ($(cat "$bench_work/probe.txt"))"
}

# Ctrl+P on a file whose reads wait; the cause ends, then the answers come in.
play_held_file() { # label file mount-command
  start_player "$2"
  mount_command "$3"
  start_probe "$window"
  xdotool key --clearmodifiers ctrl+p
  sleep "$seconds"
  mount_command go
  sleep 1
  row "$1" "$(probe_result)"
  stop_player
}

# Mute, Pause and Play while the sound server answers nothing.
sound_server_stopped() { # label
  start_player "$media/sine.mp3"
  xdotool key --clearmodifiers ctrl+p
  sleep 2
  echo "streams into the null sink before it stops: $(pactl list short sink-inputs | wc -l) (1 expected)"
  start_probe "$window"
  kill -STOP "$pulse"
  local step=$(( seconds / 4 ))
  for key in ctrl+m alt+e ctrl+p; do
    sleep "$step"
    xdotool key --clearmodifiers "$key"
  done
  sleep "$step"
  kill -CONT "$pulse"
  sleep 1
  row "$1" "$(probe_result)"
  stop_player
}

idle() { # label
  start_player "$media/sine.mp3"
  start_probe "$window"
  sleep "$seconds"
  row "$1" "$(probe_result)"
  stop_player
}

# The probe itself: a Qt window whose thread sleeps 1 s every 3 s.
probe_check() { # label
  bench_background "$build/bench/sleeping_qt_window" 1000 3000; local sleeper=$!
  start_probe "$(xdotool search --sync --pid "$sleeper" --name "sleeping Qt window" | head -n1)"
  sleep 7
  row "$1" "$(probe_result)"
  kill "$sleeper"
}

play_held_file "Play, reads stalled for ${seconds} s (MP3)" "$bench_work/mount/sine.mp3" stall
play_held_file "Play, 400 ms a read for ${seconds} s (MP3)" "$bench_work/mount/sine.mp3" "slow 400"
play_held_file "Play, 400 ms a read for ${seconds} s (WAV)" "$bench_work/mount/sine.wav" "slow 400"
sound_server_stopped "sound server stopped ${seconds} s: Mute, Pause, Play"
idle "idle, a track selected, ${seconds} s"
probe_check "check: a Qt window sleeping 1 s every 3 s"

echo
echo "| While | longest wait for the window's answer, ms |"
echo "|---|---|"
printf '%s\n' "${rows[@]}"
