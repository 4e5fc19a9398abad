#!/usr/bin/env bash
# How long the player's window keeps its user waiting while something holds
# the player up: the longest wait for its answer to a window manager's ping,
# sent every 20 ms by bench/window_answer, while each cause lasts. The files
# it plays lie on the stall_fs mirror (tests/support/stall_fs), whose reads can
# be held or slowed; the sound server is a private PulseAudio null sink, which
# can be stopped. Plain Xvfb: a window manager would take the answers too.
# Each row runs once for each player given, in the order given; the table has a
# column per player. A player is a path to its binary, or LABEL=PATH; two
# unlabelled players are "before" and "after", else a player is its path.
# Usage: bench/window_answer.sh [seconds a cause lasts, default 20] [[LABEL=]PLAYER...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-20}
build="$bench_root/build"
hostile_seconds=10

players=() labels=()
read_players() { # [LABEL=]PLAYER...
  [ $# -gt 0 ] || set -- "$build/tarnwick"
  local defaults=()
  [ $# -eq 2 ] && defaults=(before after)
  local i=0 given
  for given in "$@"; do
    players+=("$(realpath "${given#*=}")")
    if [[ $given == *=* ]]; then labels+=("${given%%=*}"); else labels+=("${defaults[i]:-$given}"); fi
    i=$(( i + 1 ))
  done
}
read_players "${@:2}"

start_xvfb
start_null_sink
pulse=${bench_pids[-1]}
# A session bus for the media keys; only the row that uses them lets the player see it.
bench_background dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$bench_work/bus"
until [ -s "$bench_work/bus" ]; do sleep 0.05; done
bus=$(head -n1 "$bench_work/bus")

media="$bench_work/media"
mkdir -p "$media" "$bench_work/control" "$bench_work/mount"
make_sine_mp3 "$media/sine.mp3" 120
mkdir -p "$media/hung"
cp "$media/sine.mp3" "$media/hung/sine.mp3"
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

# open_dialog KEY TITLE: the key pressed, the dialog it opens focused; prints its window.
open_dialog() {
  xdotool key --clearmodifiers "$1"
  local dialog; dialog=$(xdotool search --sync --name "$2")
  sleep 0.5
  xdotool windowfocus --sync "$dialog"
  echo "$dialog"
}

# No window manager activates windows here; Qt gives its own windows the focus.
add_and_select() { # window file
  xdotool windowfocus --sync "$1"
  local dialog; dialog=$(open_dialog ctrl+f "Load your MP3.")
  xdotool type --delay 2 "$2"
  xdotool key Return
  sleep 0.5
  xdotool windowfocus --sync "$1"
  xdotool key Down
}

# A fresh player of the current column holding FILE, selected; sets player and window.
start_player() { # file
  bench_background "${players[column]}"; player=$!
  window=$(xdotool search --sync --pid "$player" --name "Tarnwick Audio Player" | head -n1)
  sleep 1
  add_and_select "$window" "$1"
  sleep 0.5
}

# A window still frozen may not take SIGTERM in time.
stop_player() {
  kill "$player" 2>/dev/null || true
  for _ in $(seq 30); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$player" 2>/dev/null || true
  wait "$player" 2>/dev/null || true
}

# Whether the player has an uncorked stream into the sound server.
stream_state() {
  if pactl list sink-inputs | awk -v pid="\"$player\"" '
      /^Sink Input/ { corked = "" } /Corked:/ { corked = $2 }
      /application.process.id/ && $3 == pid && corked == "no" { found = 1 } END { exit !found }'; then
    echo playing
  else
    echo "no stream"
  fi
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

declare -A figures
row_labels=()
row() { # label figure [note]
  local cell="$2${3:+ ($3)}"
  [ "$column" -eq 0 ] && row_labels+=("$1")
  figures["$1|$column"]=$cell
  echo "${labels[column]}: $1: $cell ms ($(cat "$bench_work/probe.txt"))"
}

each_player() { # row-function args...
  for column in "${!players[@]}"; do "$@"; done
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
  row "$1" "$(probe_result)" "$(stream_state)"
  stop_player
}

# Load Playlist of a list whose reads wait from the file dialog on (the dialog
# itself reads the files it lists to tell their types), or from the moment the
# list is chosen; the cause ends, then the answers come in.
load_held_list() { # label list dialog|chosen
  start_player "$media/sine.mp3"
  start_probe "$window"
  if [ "$3" = dialog ]; then mount_command stall; fi
  local dialog; dialog=$(open_dialog ctrl+o "Load Playlist")
  xdotool type --delay 2 "$2"
  sleep 0.5
  if [ "$3" = chosen ]; then mount_command stall; fi
  xdotool key Return
  sleep "$seconds"
  mount_command go
  sleep 1
  row "$1" "$(probe_result)"
  stop_player
}

# A second start hands the running window a WAV and a playlist file on the
# mount while its reads are held: the window reads them, and the playlist's
# entries, away from its thread. A player that takes no files from a second
# start opens a window of its own, which is not measured.
second_start_held() { # label
  local -x DBUS_SESSION_BUS_ADDRESS=$bus
  start_player "$media/sine.mp3"
  start_probe "$window"
  mount_command stall
  "${players[column]}" "$bench_work/mount/sine.wav" "$bench_work/mount/list.mlt" & local second=$!
  sleep "$seconds"
  mount_command go
  sleep 1
  row "$1" "$(probe_result)"
  kill "$second" 2>/dev/null || true
  wait "$second" 2>/dev/null || true
  stop_player
}

# The window's close during a Load Playlist whose read is held: the figure is
# how long the window stays on the screen after the close was asked for, in
# ms (a window that still shows after the cause ends counts the cause).
close_during_held_list() { # label
  start_player "$media/sine.mp3"
  mount_command stall
  local dialog; dialog=$(open_dialog ctrl+o "Load Playlist")
  xdotool type --delay 2 "$bench_work/mount/list.mlt"
  xdotool key Return
  until grep -qv '^held 0$' <(sed -n 2p "$mount_state"); do sleep 0.01; done
  local asked; asked=$(date +%s%N)
  "$build/tests/close_window" "$window"
  local limit=$(( asked + seconds * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$limit" ] && xdotool search --onlyvisible --pid "$player" --name "Tarnwick" >/dev/null; do
    sleep 0.01
  done
  local shown=$(( ($(date +%s%N) - asked) / 1000000 ))
  mount_command go
  echo "pings not measured" >"$bench_work/probe.txt"
  row "$1" "$shown"
  stop_player
}

# A second start hands ten names of 128 kB (the longest an argument may be)
# that name no file: the window tells them in one box.
second_start_long_names() { # label
  local -x DBUS_SESSION_BUS_ADDRESS=$bus
  start_player "$media/sine.mp3"
  start_probe "$window"
  local names=() i
  for i in $(seq 10); do names+=("/$(head -c 130000 /dev/zero | tr '\0' n)$i.mp3"); done
  "${players[column]}" "${names[@]}" 2>/dev/null & local second=$!
  sleep "$seconds"
  row "$1" "$(probe_result)"
  kill "$second" 2>/dev/null || true
  wait "$second" 2>/dev/null || true
  stop_player
}

# One file:// URI of 1 MB handed over on the session bus (org.freedesktop.Application.Open).
long_uri_handed_over() { # label
  local -x DBUS_SESSION_BUS_ADDRESS=$bus
  start_player "$media/sine.mp3"
  start_probe "$window"
  "$build/bench/long_uri_handed_over" $(( 1 << 20 )) || echo "the URI was not taken" >&2
  sleep "$seconds"
  row "$1" "$(probe_result)"
  stop_player
}

# A name typed into the add-file dialog, on stall_fs in a folder named "hung"
# whose stats are held: from Open pressed on it (typed while they passed), or
# from the typing on (Qt's dialog looks each text typed up).
typed_name_held() { # label pressed|typed
  start_player "$media/sine.mp3"
  start_probe "$window"
  local dialog; dialog=$(open_dialog ctrl+f "Load your MP3.")
  if [ "$2" = typed ]; then mount_command stall; fi
  xdotool type --delay 2 "$bench_work/mount/hung/sine.mp3"
  sleep 0.5
  if [ "$2" = pressed ]; then mount_command stall; fi
  xdotool key Return
  sleep "$seconds"
  mount_command go
  sleep 1
  row "$1" "$(probe_result)"
  stop_player
}

# The add-file dialog left in a folder on stall_fs, inside "hung", whose stats
# are then held; Ctrl+F opens the dialog again while they are.
dialog_left_on_hung_share() { # label
  mkdir -p "$media/hung/left"
  start_player "$media/sine.mp3"
  local dialog; dialog=$(open_dialog ctrl+f "Load your MP3.")
  xdotool type --delay 2 "$bench_work/mount/hung/left"
  xdotool key Return
  sleep 0.5
  # The first Escape may only close the list of names the typing opened.
  while xdotool search --onlyvisible --name "Load your MP3." >/dev/null; do
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    sleep 0.5
  done
  xdotool windowfocus --sync "$window"
  start_probe "$window"
  mount_command stall
  xdotool key --clearmodifiers ctrl+f
  sleep "$seconds"
  mount_command go
  sleep 1
  row "$1" "$(probe_result)"
  stop_player
}

# The add-folder dialog (Ctrl+D), kept in the player's settings as left in a
# folder on stall_fs inside "hung", whose stats are held as it opens.
add_folder_left_on_hung_share() { # label
  mkdir -p "$media/hung/left" "$bench_work/config/tarnwick"
  printf 'add-folder-folder=%s\n' "$bench_work/mount/hung/left" >"$bench_work/config/tarnwick/tarnwick.conf"
  local -x XDG_CONFIG_HOME="$bench_work/config"
  start_player "$media/sine.mp3"
  start_probe "$window"
  mount_command stall
  xdotool key --clearmodifiers ctrl+d
  sleep "$seconds"
  mount_command go
  sleep 1
  row "$1" "$(probe_result)"
  stop_player
}

# Ctrl+P on a file made to wear a reader out; measured for a fixed time.
play_hostile_file() { # label file
  start_player "$2"
  start_probe "$window"
  xdotool key --clearmodifiers ctrl+p
  sleep "$hostile_seconds"
  row "$1" "$(probe_result)" "$(stream_state)"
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

# The volume set from the media keys while the sound server answers nothing.
media_key_volume() { # label
  local -x DBUS_SESSION_BUS_ADDRESS=$bus
  start_player "$media/sine.mp3"
  xdotool key --clearmodifiers ctrl+p
  sleep 2
  start_probe "$window"
  kill -STOP "$pulse"
  sleep $(( seconds / 4 ))
  playerctl --player=tarnwick volume 0.5 >/dev/null 2>&1 & local keys=$!
  sleep $(( seconds - seconds / 4 ))
  kill -CONT "$pulse"
  sleep 1
  row "$1" "$(probe_result)"
  echo "volume the player tells afterwards: $(timeout 5 playerctl --player=tarnwick volume 2>&1 || true)"
  kill "$keys" 2>/dev/null || true
  wait "$keys" 2>/dev/null || true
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

# The files below are made here, not kept: each is a sine MP3 (or a WAV) with
# tags stacked before or after it that a reader may walk one by one.
repeated() { # count perl-expression
  perl -e "my \$block = $2; print \$block x $1"
}

make_hostile_files() {
  { repeated 10000000 '"ID3\x03\0\0" . "\0" x 4'; cat "$media/sine.mp3"; } >"$media/id3v2_headers.mp3"
  # A Lyrics3 v2 block: LYRICSBEGIN, one IND field, the six-digit length of both, LYRICS200.
  { cat "$media/sine.mp3"; repeated 7000000 '"LYRICSBEGIN" . "IND0000200" . "000021" . "LYRICS200"'; } \
    >"$media/lyrics3.mp3"
  { cat "$media/sine.mp3"; repeated 5000000 '"3DI\x04\0\x10" . "\0" x 4'; } >"$media/id3v2_footers.mp3"
  { cat "$media/sine.mp3"; repeated 819200 '"TAG" . " " x 124 . "\xff"'; } >"$media/id3v1_tags.mp3"
  make_endless_wav "$media/sparse.wav"
}

# 16-bit stereo 44.1 kHz PCM whose RIFF and data sizes say 0xFFFFFFFF, a second
# of tone, then a hole up to 5 GB.
make_endless_wav() { # path
  perl -e 'print pack("a4Va4a4VvvVVvva4V", "RIFF", 0xFFFFFFFF, "WAVE", "fmt ", 16, 1, 2,
                      44100, 44100 * 4, 4, 16, "data", 0xFFFFFFFF)' >"$1"
  sox -n -r 44100 -c 2 -b 16 -e signed -t raw - synth 1 sine 440 >>"$1"
  truncate -s 5G "$1"
}

print_table() {
  local header="| While |" rule="|---|" label
  for label in "${labels[@]}"; do header+=" $label, ms |"; rule+="---|"; done
  echo "$header"
  echo "$rule"
  local row_label
  for row_label in "${row_labels[@]}"; do
    local line="| $row_label |"
    for column in "${!labels[@]}"; do line+=" ${figures["$row_label|$column"]} |"; done
    echo "$line"
  done
}

printf '%s\n' "$bench_work/mount/sine.mp3" "$bench_work/mount/sine.wav" >"$media/list.mlt"
make_hostile_files

each_player play_held_file "Play, reads stalled for ${seconds} s (MP3)" "$bench_work/mount/sine.mp3" stall
each_player play_held_file "Play, 400 ms a read for ${seconds} s (MP3)" "$bench_work/mount/sine.mp3" "slow 400"
each_player play_held_file "Play, 400 ms a read for ${seconds} s (WAV)" "$bench_work/mount/sine.wav" "slow 400"
each_player load_held_list "Load Playlist, reads stalled ${seconds} s from the list chosen" "$bench_work/mount/list.mlt" chosen
each_player load_held_list "Load Playlist, reads stalled ${seconds} s from the dialog on" "$bench_work/mount/list.mlt" dialog
each_player second_start_held "a second start hands over a WAV and a list, reads stalled ${seconds} s"
each_player close_during_held_list "the window's close during a Load Playlist stalled ${seconds} s: the window shows for"
each_player second_start_long_names "a second start hands over ten names of 128 kB, ${seconds} s"
each_player long_uri_handed_over "a URI of 1 MB handed over on the session bus, ${seconds} s"
each_player typed_name_held "add file: Open on a typed name whose stat is held ${seconds} s" pressed
each_player typed_name_held "add file: a name typed while its stats are held ${seconds} s" typed
each_player dialog_left_on_hung_share "a dialog whose remembered folder is on a hung share, ${seconds} s"
each_player add_folder_left_on_hung_share "the add-folder dialog whose remembered folder is on a hung share, ${seconds} s"
each_player sound_server_stopped "sound server stopped ${seconds} s: Mute, Pause, Play"
each_player media_key_volume "sound server stopped ${seconds} s: volume from the media keys"
each_player play_hostile_file "Play, 10 M empty ID3v2 headers before the audio, ${hostile_seconds} s" "$media/id3v2_headers.mp3"
each_player play_hostile_file "Play, 7 M Lyrics3 v2 blocks after the audio, ${hostile_seconds} s" "$media/lyrics3.mp3"
each_player play_hostile_file "Play, 5 M ID3v2 footers after the audio, ${hostile_seconds} s" "$media/id3v2_footers.mp3"
each_player play_hostile_file "Play, 5 GB sparse WAV, sizes 0xFFFFFFFF, ${hostile_seconds} s" "$media/sparse.wav"
each_player play_hostile_file "Play, 100 MB of ID3v1 tags after the audio, ${hostile_seconds} s" "$media/id3v1_tags.mp3"
each_player idle "idle, a track selected, ${seconds} s"
each_player probe_check "check: a Qt window sleeping 1 s every 3 s"

echo
print_table
