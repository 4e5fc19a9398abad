# Shared pieces of the format benchmarks, sourced after common.sh: the players
# compared, each started as a desktop starts it on a private session bus, asked
# over MPRIS, and the test files made by the encoders people use.
# shellcheck shell=bash
source "$bench_root/scripts/file_uri.sh"

# A player is a path to its binary, or LABEL=PATH; two unlabelled players are
# "before" and "after", one is "player". By default build/tarnwick.
players=() labels=()
read_players() { # [LABEL=]PLAYER...
  [ $# -gt 0 ] || set -- "$bench_root/build/tarnwick"
  local defaults=(player)
  [ $# -eq 2 ] && defaults=(before after)
  local i=0 given
  for given in "$@"; do
    players+=("$(realpath "${given#*=}")")
    if [[ $given == *=* ]]; then labels+=("${given%%=*}"); else labels+=("${defaults[i]:-$given}"); fi
    i=$(( i + 1 ))
  done
}

# The display with a window manager (a shortcut works in the active window
# only) and the null sink.
start_desktop() {
  start_xvfb
  bench_background openbox --config-file /dev/null
  for _ in $(seq 100); do xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break; sleep 0.1; done
  start_null_sink
}

# A session bus of its own, made the one later commands use.
start_bus() {
  local socket; socket="$bench_work/bus.$RANDOM$RANDOM"
  bench_background dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
  for _ in $(seq 100); do
    dbus-send --session --dest=org.freedesktop.DBus / org.freedesktop.DBus.Peer.Ping 2>/dev/null && return
    sleep 0.05
  done
}

# Retries the command until it succeeds, for TENTHS tenths of a second at most.
await() { # tenths command...
  local tenths=$1; shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  "$@"
}
runs() { kill -0 "$1" 2>/dev/null; }
window_of() { { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true; } | head -n1; }

# start_player BINARY ARGUMENT...: the player on the current bus, its standard
# error kept in $bench_work/player.err; sets player and window (empty if none).
start_player() {
  local binary=$1; shift
  "$binary" "$@" 2>>"$bench_work/player.err" &
  player=$!; bench_pids+=("$player")
  window=
  for _ in $(seq 300); do
    runs "$player" || return 0
    window=$(window_of "$player" '^Tarnwick Audio Player')
    [ -n "$window" ] && return 0
    sleep 0.05
  done
}

stop_player() { kill "$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; }

press() { # window key...
  timeout 20 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "${@:2}"
}

# Types a name into the dialog KEY opens (its title TITLE) and takes it.
type_into_dialog() { # window key title name
  press "$1" "$2"
  local dialog=
  for _ in $(seq 100); do dialog=$(window_of "$player" "$3"); [ -n "$dialog" ] && break; sleep 0.05; done
  [ -n "$dialog" ] || return 1
  sleep 0.5
  timeout 20 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
  xdotool type --clearmodifiers --delay 5 "$4"
  xdotool key Return
  sleep 0.5
}

# Adds a file through the add-file dialog (Ctrl+F) and selects it.
add_and_select() { # window file
  type_into_dialog "$1" ctrl+f "Load your MP3." "$2" || return 1
  press "$1" Down
}

# A player on a bus of its own with an accessibility bus: a screen reader tells
# where its controls are (the window manager's frame makes the window's own
# geometry unreliable to click by).
accessible_start() { # binary argument...
  local binary=$1; shift
  start_bus
  bench_background /usr/libexec/at-spi-bus-launcher --launch-immediately
  await 100 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || true
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_CONFIG_HOME="$bench_work/config.$RANDOM$RANDOM" \
    start_player "$binary" "$@"
}
accessible() { timeout 60 /usr/bin/python3 "$bench_root/bench/accessible.py" "$@" 2>>"$bench_work/player.err"; }
click_control() { # role name
  local x y
  read -r x y < <(accessible centre "$1" "$2" || echo "- -")
  [ "$x" != - ] && xdotool mousemove --sync "$x" "$y" click 1
}

mpris() { # method arguments...
  timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.tarnwick --object-path /org/mpris/MediaPlayer2 \
    --method "$@" 2>&1 || true
}
mpris_property() { mpris org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "$1"; }
playback_status() { mpris_property PlaybackStatus | grep -o "'[A-Za-z]*'" | tr -d "'"; }
playing_url() { mpris_property Metadata | grep -o "'xesam:url': <'[^']*'>" | sed "s/^'xesam:url': <'//; s/'>\$//"; }
# The length the player tells (what Slider1's Max is made of), in seconds; empty if none.
told_length() {
  mpris_property Metadata | grep -o "'mpris:length': <int64 [0-9]*>" | grep -o '[0-9]*>$' |
    awk '{ printf "%.3f", $1 / 1e6 }'
}
told_position() { mpris_property Position | grep -o '[0-9]*>' | awk '{ printf "%.3f", $1 / 1e6 }'; }
track_id() { mpris_property Metadata | grep -o "'mpris:trackid': <objectpath '[^']*'>" | grep -o "'/[^']*'" | tr -d "'"; }
set_position() { # seconds
  mpris org.mpris.MediaPlayer2.Player.SetPosition "$(track_id)" \
    "$(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1e6 }')" >/dev/null
}

# Polls the told length for a while after Play; prints "first at, first, last at, last".
watch_length() { # start seconds
  local first='' first_at='' last='' last_at='' now length
  local until; until=$(awk -v s="$1" -v d="$2" 'BEGIN { printf "%.3f", s + d }')
  while [ "$(awk -v a="$(now_s)" -v b="$until" 'BEGIN { print (a < b) }')" = 1 ]; do
    length=$(told_length); now=$(elapsed "$1" "$(now_s)")
    if [ -n "$length" ] && [ "$length" != "$last" ]; then
      [ -n "$first" ] || { first=$length; first_at=$now; }
      last=$length; last_at=$now
    fi
    sleep 0.02
  done
  echo "${first_at:--} ${first:--} ${last_at:--} ${last:--}"
}

# The player's stream into the null sink plays (is not corked).
stream_plays() { # pid
  pactl list sink-inputs | awk -v pid="\"$1\"" '
    /^Sink Input/ { corked = "" } /Corked:/ { corked = $2 }
    /application.process.id/ && $3 == pid && corked == "no" { found = 1 } END { exit !found }'
}

# Seconds until the process's stream plays, from START (s since the epoch).
first_audio_since() { # pid start [tenths]
  for _ in $(seq "${3:-300}"); do
    if stream_plays "$1"; then elapsed "$2" "$(now_s)"; echo; return; fi
    sleep 0.01
  done
  echo never
}

# The formats compared, each a name, its file suffix and how it is encoded from a WAV.
format_suffix() {
  case $1 in
    MP3) echo mp3 ;; FLAC) echo flac ;; Vorbis) echo ogg ;; Opus) echo opus ;; M4A-ffmpeg | M4A-voaac) echo m4a ;;
  esac
}
encode() { # format wav target [encoder option...]
  local format=$1 wav=$2 target=$3; shift 3
  case $format in
    MP3) lame --quiet -b 192 "$@" "$wav" "$target" ;;
    FLAC) flac --silent -f "$@" -o "$target" "$wav" ;;
    Vorbis) oggenc --quiet "$@" -o "$target" "$wav" ;;
    Opus) opusenc --quiet "$@" "$wav" "$target" ;;
    M4A-ffmpeg) ffmpeg -nostdin -loglevel error -y -i "$wav" -c:a aac "$@" "$target" ;;
    M4A-voaac) gst-launch-1.0 -q filesrc location="$wav" ! wavparse ! audioconvert ! voaacenc "$@" \
      ! mp4mux ! filesink location="$target" ;;
  esac
}

# The median of the numbers on standard input, with how many were not numbers ("never").
median() {
  local values; values=$(cat)
  local missed; missed=$(grep -cvE '^[0-9.]+$' <<<"$values" || true)
  grep -E '^[0-9.]+$' <<<"$values" | sort -g | awk '{ v[NR] = $1 } END { printf "%s", NR ? v[int((NR + 1) / 2)] : "-" }'
  [ "$missed" -gt 0 ] && [ -n "$values" ] && printf ' (%d never)' "$missed"
  echo
}
