#!/usr/bin/env bash
# Play -> first audio and the CPU while playing, for one music-like minute
# (pink noise under a tremolo, 44.1 kHz stereo) encoded as MP3 (lame), FLAC
# (flac), Ogg Vorbis (oggenc), Opus (opusenc) and M4A (FFmpeg's AAC), for each
# player given and, beside them on the same file, gst-launch-1.0 playbin. A
# player adds the file through its add-file dialog and plays it with Ctrl+P;
# first audio is its stream into the null sink uncorked (polled, ~10 ms);
# playbin's is from its launch. Rounds go through the formats in turn, all
# players of a format playing side by side while their CPU is sampled; the
# table gives the medians over the rounds.
# Usage: bench/formats_play.sh [seconds sampled, default 20] [rounds, default 3] [[LABEL=]PLAYER...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/formats_session.sh"
seconds=${1:-20}
rounds=${2:-3}
read_players "${@:3}"
formats=(MP3 FLAC Vorbis Opus M4A-ffmpeg)

start_desktop
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 music.wav synth 60 pinknoise tremolo 3 60 vol 0.5
for format in "${formats[@]}"; do encode "$format" music.wav "music.$(format_suffix "$format")"; done
results="$bench_work/results"
: >"$results"

cpu_percent() { # ticks before, ticks after
  awk -v d=$(( $2 - $1 )) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}

play_format() { # format
  local file; file="$bench_work/music.$(format_suffix "$1")"
  local pids=() names=() i
  for i in "${!players[@]}"; do
    start_player "${players[i]}"
    if [ -z "$window" ]; then echo "$1 ${labels[i]} first never" >>"$results"; continue; fi
    sleep 1
    add_and_select "$window" "$file"
    sleep 0.3
    echo "$1 ${labels[i]} first $(time_to_first_audio "$player" ctrl+p)" >>"$results"
    pids+=("$player"); names+=("${labels[i]}")
  done
  local start; start=$(now_s)
  bench_background gst-launch-1.0 -q playbin uri="$(file_uri "$file")" audio-sink=pulsesink flags=0x12
  pids+=("$!"); names+=(playbin)
  echo "$1 playbin first $(first_audio_since "$!" "$start")" >>"$results"
  sleep 2 # the streams settle
  local before=()
  for i in "${!pids[@]}"; do before[i]=$(cpu_ticks "${pids[i]}"); done
  sleep "$seconds"
  for i in "${!pids[@]}"; do
    echo "$1 ${names[i]} cpu $(cpu_percent "${before[i]}" "$(cpu_ticks "${pids[i]}")")" >>"$results"
    echo "$1 ${names[i]} streams $(pactl list sink-inputs | grep -c "application.process.id = \"${pids[i]}\"")" >>"$results"
    kill "${pids[i]}" 2>/dev/null || true
  done
  wait "${pids[@]}" 2>/dev/null || true
}

for round in $(seq "$rounds"); do
  for format in "${formats[@]}"; do
    play_format "$format"
    echo "round $round, $format: $(grep "^$format " "$results" | tail -n $(( 3 * ${#players[@]} + 3 )) | cut -d' ' -f2- | paste -sd, -)"
  done
done

value() { grep "^$1 $2 $3 " "$results" | cut -d' ' -f4 | median; }
echo
echo "Medians of $rounds rounds, CPU over $seconds s in % of one core; first audio in s (playbin: from its launch)."
echo
header="| Format |" rule="|---|"
for label in "${labels[@]}" playbin; do header+=" $label: first audio | $label: CPU |"; rule+="---|---|"; done
echo "$header"; echo "$rule"
for format in "${formats[@]}"; do
  row="| $format |"
  for label in "${labels[@]}" playbin; do row+=" $(value "$format" "$label" first) | $(value "$format" "$label" cpu) % |"; done
  echo "$row"
done
if grep -q ' streams 0$' "$results"; then echo; echo "Some players had no stream at the end of their sampling:"; grep ' streams 0$' "$results"; fi
