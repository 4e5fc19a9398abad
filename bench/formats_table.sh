#!/usr/bin/env bash
# For each format (MP3 as the reference, FLAC, Ogg Vorbis, Opus, M4A by
# FFmpeg's AAC and by GStreamer's voaacenc) and each player given, on a private
# desktop (Xvfb, openbox, a null sink, a session bus for each player started):
# - the ways in: the command line, a second start, a drop on the playlist, MPRIS
#   OpenUri, Load Playlist of a .mlt naming the file, whether the Add button's
#   "All Supported Files" names its suffix (read over AT-SPI), and a folder on
#   the command line; "plays" when MPRIS names the file playing, "added" when
#   Save List writes it, else "no" (or OpenUri's error);
# - the length told over MPRIS (what Slider1's Max is made of) against the
#   true length, and Slider1's Max itself (over AT-SPI), for a 30 s tone, then
#   for long and awkward files;
# - the seek: a 60 s linear sweep paused, set over MPRIS SetPosition, then
#   played while the null sink is recorded; the frequency heard first says
#   where the seek landed (bench/heard_tone sweep), against where it was asked
#   and against the position the player tells after it;
# - the join: two halves of one 441 Hz tone, 5 s each, played in Resume and
#   recorded: the longest silence and the largest step at the join
#   (bench/heard_tone join), beside the two halves decoded and concatenated.
# Prints markdown tables.
# Usage: bench/formats_table.sh [[LABEL=]PLAYER...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/formats_session.sh"
read_players "$@"
formats=(MP3 FLAC Vorbis Opus M4A-ffmpeg M4A-voaac)
heard_tone="$bench_root/build/bench/heard_tone"
drag_source="$bench_root/build/tests/drag_source"
cmake --build "$bench_root/build" --target heard_tone drag_source >/dev/null
export LC_ALL=C.UTF-8
start_desktop

# Each player runs as a copy of its own: Save List writes its lists beside it.
given_players=("${players[@]}")
for i in "${!players[@]}"; do
  mkdir -p "$bench_work/bin$i"
  cp "${players[i]}" "$bench_work/bin$i/tarnwick"
  players[i]="$bench_work/bin$i/tarnwick"
done

media="$bench_work/media"
mkdir -p "$media"
cd "$media"
sox -n -r 44100 -c 2 -b 16 tone.wav synth 30 sine 440 vol 0.5
sox -n -r 44100 -c 2 -b 16 sweep.wav synth 60 sine 500:5500 vol 0.5
sox -n -r 44100 -c 2 -b 16 half.wav synth 5 sine 441 vol 0.5
for format in "${formats[@]}"; do
  suffix=$(format_suffix "$format")
  mkdir -p "$format"
  encode "$format" tone.wav "$format/tone.$suffix"
  encode "$format" sweep.wav "$format/sweep.$suffix"
  encode "$format" half.wav "$format/a.$suffix"
  cp "$format/a.$suffix" "$format/b.$suffix"
  mkdir -p "folder-$format"
  cp "$format/tone.$suffix" "folder-$format/"
  printf '%s\r\n' "$media/$format/tone.$suffix" >"$format/list.mlt"
done
# Long and awkward files, with their true lengths.
sox -n -r 44100 -c 2 -b 16 hour.wav synth 3600 pinknoise tremolo 0.05 80 vol 0.5
encode Vorbis hour.wav vbr-hour.ogg
encode Opus hour.wav vbr-hour.opus
rm hour.wav
encode FLAC tone.wav no-seektable.flac --no-seektable
encode FLAC tone.wav no-count.flac
printf '%b' "\\x$(od -An -tx1 -j 21 -N 1 no-count.flac | tr -d ' ' | cut -c1)0\\x00\\x00\\x00\\x00" |
  dd of=no-count.flac bs=1 seek=21 conv=notrunc status=none
encode M4A-ffmpeg tone.wav edit-list.m4a
# A chain's links are streams of their own serials, as a stream recorder writes them.
encode Vorbis tone.wav link-1.ogg --serial 1
encode Vorbis tone.wav link-2.ogg --serial 2
encode Opus tone.wav link-1.opus --serial 1
encode Opus tone.wav link-2.opus --serial 2
cat link-1.ogg link-2.ogg >chained.ogg
cat link-1.opus link-2.opus >chained.opus
special=("vbr-hour.ogg|3600" "vbr-hour.opus|3600" "no-count.flac|30" "no-seektable.flac|30"
         "edit-list.m4a|30" "chained.ogg|60" "chained.opus|60")

# Starts the player of column $column on a bus of its own, from a settings folder of its own.
fresh_player() { # argument...
  start_bus
  XDG_CONFIG_HOME="$bench_work/config.$RANDOM$RANDOM" start_player "${players[column]}" "$@"
}

plays() { [ "$(playback_status)" = Playing ] && [ "$(playing_url)" = "$(file_uri "$1")" ]; }

# Save List (Ctrl+T) as NAME beside the player; prints the list's path once written.
save_list() { # name
  local list; list="$(dirname "${players[column]}")/$1.mlt"
  rm -f "$list"
  type_into_dialog "$window" ctrl+t '^ListName$' "$1" || return 1
  await 50 test -f "$list" && echo "$list"
}
# The playlist holds FILE: saved again for a while, as what comes from outside takes turns.
list_holds() { # file
  local attempt list
  for attempt in 1 2 3 4; do
    list=$(save_list "list$attempt") && grep -qxF "$1"$'\r' "$list" && return 0
    sleep 0.5
  done
  return 1
}
# What became of FILE: it plays, it is in the list, or neither.
verdict() { # file [tenths to wait for it to play]
  if [ "${2:-0}" -gt 0 ] && await "$2" plays "$1"; then echo plays
  elif list_holds "$1"; then echo added
  else echo no
  fi
}

# Each way in and each measure below starts a player and stops it, and sets
# result (so that what it starts is the script's to stop).
way_command_line() { fresh_player "$1"; result=$(verdict "$1" 100); stop_player; }
way_second_start() {
  fresh_player
  timeout 30 "${players[column]}" "$1" 2>>"$bench_work/player.err" || true
  result=$(verdict "$1" 100)
  stop_player
}
way_open_uri() {
  fresh_player
  sleep 1
  local answer; answer=$(mpris org.mpris.MediaPlayer2.Player.OpenUri "$(file_uri "$1")")
  if [[ $answer == *Error* ]]; then
    result=$(sed -n 's/.*DBus\.Error\.\([A-Za-z]*\):.*/refused: \1/p' <<<"$answer")
  else
    result=$(verdict "$1" 100)
  fi
  stop_player
}
way_load_playlist() { # file list
  fresh_player
  sleep 1
  if type_into_dialog "$window" ctrl+o '^Load Playlist$' "$2"; then result=$(verdict "$1"); else result="no dialog"; fi
  stop_player
}
way_folder() { # file folder
  fresh_player "$2"
  result=$(verdict "$1" 100)
  stop_player
}

# Where the playlist's middle and other controls are on the screen: the window
# is laid out in twips, 6720 by 4644 below the menu bar.
at_twips() { # x y: screen pixels
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  awk -v x="$1" -v y="$2" -v X="$X" -v Y="$Y" -v w="$WIDTH" -v h="$HEIGHT" \
    'BEGIN { printf "%d %d\n", X + x * w / 6720, Y + h - 4644 * w / 6720 + y * w / 6720 }'
}
way_drop() {
  fresh_player
  sleep 1
  local list_x list_y
  read -r list_x list_y < <(at_twips 2497 2232)
  "$drag_source" copy "$(file_uri "$1")" >"$bench_work/drag.out" 2>>"$bench_work/player.err" &
  local source=$!
  local source_window=
  for _ in $(seq 100); do source_window=$(window_of "$source" '^Drag source$'); [ -n "$source_window" ] && break; sleep 0.1; done
  xdotool windowmove --sync "$source_window" 800 100
  local X Y WIDTH HEIGHT SCREEN WINDOW step
  eval "$(xdotool getwindowgeometry --shell "$source_window")"
  xdotool mousemove --sync $((X + 100)) $((Y + 100))
  xdotool mousedown 1
  for step in $(seq 20); do
    xdotool mousemove $((X + 100 + (list_x - X - 100) * step / 20)) $((Y + 100 + (list_y - Y - 100) * step / 20))
    sleep 0.05
  done
  sleep 1
  xdotool mouseup 1
  await 50 grep -q '^done ' "$bench_work/drag.out" || true
  result=$(verdict "$1")
  kill "$source" 2>/dev/null || true
  stop_player
}

accessible_player() { accessible_start "${players[column]}" "$@"; }

# The "All Supported Files" filter of the Add button's file dialog (its menu's first entry).
add_button_filters() {
  accessible_player
  sleep 1
  timeout 20 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  click_control "push button" Add || true
  sleep 0.5
  xdotool key Down Return
  await 100 test -n "$(window_of "$player" '^Load your MP3.$')" || true
  sleep 1
  result=$(accessible filters "Load your MP3." | grep '^All Supported Files' || true)
  stop_player
}

# "first-told-at first last-told-at last slider-max" for the file played
# through the add-file dialog.
told_lengths() { # file
  accessible_player
  sleep 1
  add_and_select "$window" "$1"
  sleep 0.3
  local start; start=$(now_s)
  xdotool key --clearmodifiers ctrl+p
  result="$(watch_length "$start" 3) $(accessible maximum slider Position || echo -)"
  stop_player
}

# Heard landing minus asked, and minus the position told after the seek, in
# ms, for one seek of the paused sweep.
seek_error() { # target
  mpris org.mpris.MediaPlayer2.Player.Pause >/dev/null
  await 50 test "$(playback_status)" = Paused || true
  set_position "$1"
  sleep 1
  local told; told=$(told_position)
  printf 'enable-shm = no\n' >"$bench_work/recorder.conf"
  PULSE_CLIENTCONFIG="$bench_work/recorder.conf" timeout 4 parecord --device=bench_null.monitor \
    --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 >"$bench_work/seek.raw" 2>/dev/null &
  local recorder=$!
  sleep 0.5
  mpris org.mpris.MediaPlayer2.Player.Play >/dev/null
  wait "$recorder" || true
  local landed; landed=$("$heard_tone" sweep 500 5500 60 <"$bench_work/seek.raw" || true)
  # A recording that missed the start (the machine busy) is taken once more.
  if [[ ! $landed =~ ^[0-9.]+$ ]] && [ "${2:-}" != again ]; then
    seek_error "$1" again
    return
  fi
  awk -v l="$landed" -v t="$1" -v p="$told" \
    'BEGIN { if (l ~ /^[0-9.]+$/) printf "%+.0f (%+.0f)", 1000 * (l - t), 1000 * (l - p); else print "-" }'
}
seek_errors() { # file: the errors of seeks to two places, in ms
  fresh_player
  sleep 1
  add_and_select "$window" "$1"
  sleep 0.3
  xdotool key --clearmodifiers ctrl+p
  if await 100 stream_plays "$player"; then
    sleep 1
    result="$(seek_error 17), $(seek_error 41.5)"
  else
    result="not played"
  fi
  stop_player
}

# "silence-ms step" of the halves played in Resume, the list played from the command line.
heard_join() { # a b
  printf 'enable-shm = no\n' >"$bench_work/recorder.conf"
  PULSE_CLIENTCONFIG="$bench_work/recorder.conf" timeout 16 parecord --device=bench_null.monitor \
    --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 >"$bench_work/join.raw" 2>/dev/null &
  local recorder=$!
  accessible_player "$1" "$2"
  click_control "radio button" Resume || true
  wait "$recorder" || true
  stop_player
  result=$("$heard_tone" join 9.9 <"$bench_work/join.raw" | awk '{ print $1, $2 }')
}
decoded_join() { # a b
  local half
  for half in "$@"; do
    gst-launch-1.0 -q filesrc location="$half" ! decodebin ! audioconvert ! audioresample \
      ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! fdsink fd=1
  done | "$heard_tone" join 9.9 | awk '{ print $1, $2 }'
}

declare -A cell
for column in "${!players[@]}"; do
  label=${labels[column]}
  add_button_filters
  filters=$result
  echo "$label: ${filters:-no \"All Supported Files\" read}"
  for format in "${formats[@]}"; do
    suffix=$(format_suffix "$format")
    tone="$media/$format/tone.$suffix"
    way_command_line "$tone"; cell[$label,$format,line]=$result
    way_second_start "$tone"; cell[$label,$format,second]=$result
    way_drop "$tone"; cell[$label,$format,drop]=$result
    way_open_uri "$tone"; cell[$label,$format,uri]=$result
    way_load_playlist "$tone" "$media/$format/list.mlt"; cell[$label,$format,mlt]=$result
    if grep -qi "\*\.$suffix\b" <<<"$filters"; then cell[$label,$format,filter]=yes; else cell[$label,$format,filter]=no; fi
    way_folder "$media/folder-$format/tone.$suffix" "$media/folder-$format"; cell[$label,$format,folder]=$result
    told_lengths "$tone"; read -r at _ _ last max <<<"$result"
    cell[$label,$format,length]=$(awk -v l="$last" -v a="$at" -v m="$max" \
      'BEGIN { if (l == "-") printf "none"; else printf "%+.3f s (told at %s s)", l - 30, a; printf ", Max %s", m }')
    seek_errors "$media/$format/sweep.$suffix"; cell[$label,$format,seek]=$result
    heard_join "$media/$format/a.$suffix" "$media/$format/b.$suffix"; read -r silence step <<<"$result"
    cell[$label,$format,join]="${silence:--} ms, step ${step:--}"
    echo "$label $format: $(for key in line second drop uri mlt filter folder length seek join; do printf '%s; ' "${cell[$label,$format,$key]}"; done)"
  done
  for entry in "${special[@]}"; do
    file=${entry%|*}
    told_lengths "$media/$file"; read -r at first _ last max <<<"$result"
    cell[$label,$file,special]=$(awk -v l="$last" -v f="$first" -v a="$at" -v t="${entry#*|}" -v m="$max" \
      'BEGIN { if (l == "-") printf "none"; else if (f == l) printf "%+.3f s (at %s s)", l - t, a
               else printf "%+.3f s, first %+.3f s at %s s", l - t, f - t, a; printf ", Max %s", m }')
    echo "$label $file: ${cell[$label,$file,special]}"
  done
done

echo
echo "Ways in: plays / added (in the list Save List writes) / no. Length: told - true (30 s), when first told after Ctrl+P."
echo "Seek: heard landing - asked (heard - position told after it), ms, for 17 s and 41.5 s over MPRIS SetPosition. Join: longest silence, largest step (the tone's own about 1030)."
for column in "${!players[@]}"; do
  label=${labels[column]}
  echo
  echo "$label (${given_players[column]}):"
  echo
  echo "| Format | command line | second start | drop | OpenUri | Load Playlist (.mlt) | \"All Supported Files\" | folder on the command line | length | seek, ms | join in Resume | halves decoded, concatenated |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
  for format in "${formats[@]}"; do
    suffix=$(format_suffix "$format")
    read -r ref_silence ref_step < <(decoded_join "$media/$format/a.$suffix" "$media/$format/b.$suffix")
    row="| $format |"
    for key in line second drop uri mlt filter folder length seek join; do row+=" ${cell[$label,$format,$key]} |"; done
    echo "$row $ref_silence ms, step $ref_step |"
  done
done
echo
echo "Length told - true, for long and awkward files (last told within 3 s of Ctrl+P; when first told):"
echo
header="| File | true length |" rule="|---|---|"
for label in "${labels[@]}"; do header+=" $label |"; rule+="---|"; done
echo "$header"; echo "$rule"
for entry in "${special[@]}"; do
  file=${entry%|*}
  row="| $file | ${entry#*|} s |"
  for label in "${labels[@]}"; do row+=" ${cell[$label,$file,special]} |"; done
  echo "$row"
done
