# shellcheck shell=bash
# Sourced by the tests that run the real player as a desktop does: a private X
# display with a window manager, a private sound server with one null sink, a
# private home, and session buses started on demand. The player runs as a copy
# in $work/bin, so Save List writes its lists there. Usage: source it with the
# player binary as $1. On exit all it started is stopped and $work removed.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/private_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/file_uri.sh"
binary=$1
work=$(mktemp -d)
started=()
stop_all() {
  kill "${started[@]}" ${private_display_pid:-} 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_all EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/player.err" ] && { echo "the players' standard error:"; cat "$work/player.err"; }
  exit 1
}
# await TENTHS COMMAND...: retries until COMMAND succeeds, for TENTHS tenths of
# a second at most. The waits are long: a loaded machine is slow, never wrong.
await() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  "$@"
}

mkdir -p "$work/bin" "$work/home/runtime" "$work/music"
chmod 700 "$work/home/runtime"
cp "$binary" "$work/bin/tarnwick"
# The system's messages in English; names are bytes whatever the locale.
export LC_ALL=C.UTF-8 HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" \
  XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"

start_private_display "$work"
# Activating a window needs a window manager, and a shortcut works in the active window only.
openbox --config-file /dev/null >"$work/wm.out" 2>&1 &
started+=($!)
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
await 300 wm_ready || { cat "$work/wm.out"; fail "the window manager did not start"; }

pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no --log-level=error \
  -L "module-null-sink sink_name=test_null" \
  -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" &
started+=($!)
export PULSE_SERVER="unix:$work/native"
await 300 pactl info >/dev/null 2>&1 || fail "the sound server did not start"

# start_bus NAME: a session bus of its own, made the one later commands use.
start_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/$1" 2>>"$work/bus.err" &
  started+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/$1"
  await 300 dbus-send --session --dest=org.freedesktop.DBus / org.freedesktop.DBus.Peer.Ping 2>/dev/null ||
    fail "the session bus $1 did not start"
}

runs() { kill -0 "$1" 2>/dev/null; }
ended() { ! runs "$1"; }

# The visible window of the process $1 named $2 (a regular expression).
window_of() { { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true; } | head -n1; }
shows() { [ -n "$(window_of "$1" "$2")" ]; }
shows_none() { ! shows "$1" "$2"; }
visible_windows() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | wc -l; }
player_windows() { visible_windows '^Tarnwick Audio Player'; }

# start_player ARGUMENT...: the player, from the current folder, its standard
# error in $work/player.err; its process in $player and its window in $window.
start_player() {
  "$work/bin/tarnwick" "$@" 2>>"$work/player.err" &
  player=$!
  started+=("$player")
  window=''
  for _ in $(seq 300); do
    runs "$player" || fail "the player ended before showing its window"
    window=$(window_of "$player" '^Tarnwick Audio Player')
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "the player showed no window"
}

# ends_with STATUS PID: the process ends, with that status.
ends_with() {
  local status=0
  await 600 ended "$2" || fail "process $2 did not end"
  wait "$2" || status=$?
  [ "$status" = "$1" ] || fail "process $2 ended with status $status, not $1"
}

# Activates the window, then types on the keyboard: a shortcut works in the
# active window only, and keys sent to a window instead (XSendEvent) were seen
# to lose letters in Qt's line edits.
activate() { timeout 20 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; }
press() {
  activate "$1"
  xdotool key --clearmodifiers "${@:2}"
}

# Closes the one message box titled Error that the player $player shows.
close_error_box() {
  await 300 shows "$player" '^Error$' || fail "no message box titled Error"
  [ "$(visible_windows '^Error$')" = 1 ] || fail "more than one message box titled Error"
  press "$(window_of "$player" '^Error$')" Return
  await 300 shows_none "$player" '^Error$' || fail "the message box did not close"
}

# ask_save_list NAME: Save List (Ctrl+T) of the player $player in $window, NAME typed.
ask_save_list() {
  local dialog
  press "$window" ctrl+t
  await 300 shows "$player" '^ListName$' || fail "Ctrl+T asked no name"
  dialog=$(window_of "$player" '^ListName$')
  activate "$dialog"
  xdotool type --clearmodifiers --delay 20 "$1"
  press "$dialog" Return
}

# save_list NAME: Save List as $work/bin/NAME.mlt: the playlist's entries as
# their bytes, each ending in CR LF.
save_list() {
  rm -f "$work/bin/$1.mlt"
  ask_save_list "$1"
  await 300 test -f "$work/bin/$1.mlt" || fail "Save List wrote no $1.mlt"
}

# expect_list ENTRY...: the player's playlist holds just these, in this order.
# Saved again until it does, for a while: what arrives from outside is taken
# on the window's later turns, and a Ctrl+T in between would make it wait.
expect_list() {
  if [ $# -gt 0 ]; then printf '%s\r\n' "$@"; fi >"$work/expected.mlt"
  for attempt in $(seq 10); do
    save_list "list$attempt"
    cmp -s "$work/expected.mlt" "$work/bin/list$attempt.mlt" && return 0
    sleep 0.5
  done
  echo "expected:"; od -c "$work/expected.mlt" | head -n 40
  echo "saved:"; od -c "$work/bin/list10.mlt" | head -n 40
  fail "the playlist is not as expected"
}

mpris_property() {
  gdbus call --session --dest org.mpris.MediaPlayer2.tarnwick --object-path /org/mpris/MediaPlayer2 \
    --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "$1"
}
playback_status() { mpris_property PlaybackStatus | grep -o "'[A-Za-z]*'" | tr -d "'"; }
playing_url() { mpris_property Metadata | grep -o "'xesam:url': <'[^']*'>" | sed "s/^'xesam:url': <'//; s/'>\$//"; }
# plays URI: the player plays, and names that file.
plays() { [ "$(playback_status)" = Playing ] && [ "$(playing_url)" = "$1" ]; }
expect_playing() {
  await 300 plays "$1" ||
    fail "not playing $1: PlaybackStatus $(playback_status), xesam:url $(playing_url)"
}

# A stream of the player's plays into the null sink.
player_stream_plays() {
  pactl list sink-inputs | grep -q 'application.process.binary = "tarnwick"' &&
    pactl list sink-inputs | grep -q 'Corked: no'
}
# The rough frequency in Hz of what the null sink plays: of the second second
# of two recorded, the first may hold what played before. The recorder keeps
# off shared memory, which PulseAudio 16 can abort on when a player stops.
heard_frequency() {
  printf 'enable-shm = no\n' >"$work/recorder.conf"
  { PULSE_CLIENTCONFIG="$work/recorder.conf" timeout 60 parecord --device=test_null.monitor \
    --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 2>>"$work/recorder.err" || true; } |
    head -c $((2 * 44100 * 4)) >"$work/heard.raw"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw" -n trim 1 remix 1 stat 2>&1 |
    awk '/^Rough +frequency:/ { print $3 }'
}
# expect_heard HZ: the null sink plays a tone within a tenth of HZ.
expect_heard() {
  local heard
  await 300 player_stream_plays || fail "no stream of the player plays into the sound server"
  heard=$(heard_frequency)
  [ -n "$heard" ] && [ "$heard" -gt $(($1 * 9 / 10)) ] && [ "$heard" -lt $(($1 * 11 / 10)) ] ||
    fail "the sound server heard ${heard:-nothing} Hz, not $1 Hz"
}

# Fixtures: 44.1 kHz stereo sines of the frequency and seconds given.
sine_wav() { sox -n -r 44100 -c 2 -b 16 "$1" synth "$3" sine "$2"; }
sine_mp3() {
  sine_wav "$work/sine.wav" "$2" "$3"
  lame --quiet "$work/sine.wav" "$1"
}
# sine_encoded NAME HZ SECONDS: as sine_wav, encoded as users' encoders write
# the format NAME's suffix names.
sine_encoded() {
  sine_wav "$work/sine.wav" "$2" "$3"
  case $1 in
    *.flac) flac --silent --force -o "$1" "$work/sine.wav" ;;
    *.ogg | *.oga) oggenc --quiet -o "$1" "$work/sine.wav" ;;
    *.opus) opusenc --quiet "$work/sine.wav" "$1" ;;
    *.m4a) ffmpeg -loglevel error -y -i "$work/sine.wav" -c:a aac "$1" ;;
    *) fail "no encoder for $1" ;;
  esac
}
