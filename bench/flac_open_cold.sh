#!/usr/bin/env bash
# The open of a 1 GB FLAC (white noise, 44.1 kHz stereo 16-bit, flac -0 with
# its seek table; 1.75 hours), its pages dropped from the cache before
# each Play (dd iflag=nocache, checked with fincore): for each player given,
# the file added through the add-file dialog, then Ctrl+P; Play -> first audio
# (its stream into the null sink uncorked), the length told over MPRIS (what
# Slider1's Max is made of: the first one told and when, the last one and
# when, against the true length), Slider1's Max itself (over AT-SPI), then a
# seek to 10 s before the end over MPRIS SetPosition: how long until the
# position told is there, and where.
# The same with the FLAC's sample count zeroed (its STREAMINFO gives none).
# Usage: bench/flac_open_cold.sh [[LABEL=]PLAYER...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/formats_session.sh"
read_players "$@"
start_desktop
cd "$bench_work"
mkdir -p cache
# Enough noise a little under full scale to make a FLAC of just over 1 GB.
samples=$(( 44100 * 6300 ))
sox -q -n -r 44100 -c 2 -b 16 -t raw - synth 6300 whitenoise vol 0.5 |
  flac --silent -0 -f --force-raw-format --endian=little --sign=signed --channels=2 --bps=16 \
    --sample-rate=44100 --input-size=$(( samples * 4 )) -o cache/noise.flac -
# The sample count is 36 bits ending 4 bytes into STREAMINFO's 10-byte fields at offset 18.
cp cache/noise.flac cache/noise-no-count.flac
printf '%b' "\\x$(od -An -tx1 -j 21 -N 1 cache/noise.flac | tr -d ' ' | cut -c1)0\\x00\\x00\\x00\\x00" |
  dd of=cache/noise-no-count.flac bs=1 seek=21 conv=notrunc status=none
true_length=$(awk -v s="$samples" 'BEGIN { printf "%.3f", s / 44100 }')
echo "files: $(du -h cache/noise.flac | cut -f1), true length ${true_length} s"
metaflac --show-total-samples cache/noise.flac cache/noise-no-count.flac

resident() { fincore --bytes --noheadings --output RES "$1" | tr -d ' '; }

# Seconds until the position told reaches the target (and the position then).
watch_seek() { # target
  local start; start=$(now_s)
  set_position "$1"
  for _ in $(seq 1000); do
    local position; position=$(told_position)
    if [ -n "$position" ] && awk -v p="$position" -v t="$1" 'BEGIN { exit !(p >= t - 0.5 && p < t + 5) }'; then
      echo "$(elapsed "$start" "$(now_s)") $position"; return
    fi
    sleep 0.01
  done
  echo "never $(told_position)"
}

rows=()
for file in noise.flac noise-no-count.flac; do
  for i in "${!players[@]}"; do
    accessible_start "${players[i]}"
    sleep 1
    add_and_select "$window" "$bench_work/cache/$file"
    sync
    dd if="cache/$file" iflag=nocache count=0 status=none
    cached=$(resident "cache/$file")
    sleep 0.3
    play_start=$(now_s)
    xdotool key --clearmodifiers ctrl+p
    first=$(first_audio_since "$player" "$play_start")
    read -r first_at first_length last_at last_length < <(watch_length "$play_start" 5)
    slider_max=$(accessible maximum slider Position || echo -)
    target=$(awk -v l="$true_length" 'BEGIN { printf "%.3f", l - 10 }')
    read -r seek_s seek_position < <(watch_seek "$target")
    rows+=("| $file | ${labels[i]} | $cached | $first | $first_length at $first_at | $last_length at $last_at | $(awk -v l="$last_length" -v t="$true_length" 'BEGIN { if (l == "-") print "-"; else printf "%+.3f", l - t }') | $slider_max | $seek_s, at $seek_position |")
    stop_player
  done
done
echo
echo "True length ${true_length} s; times in s from Ctrl+P (the seek's from its call); seek to ${target} s."
echo
echo "| File | Player | cached bytes at Play | Play -> first audio | length first told | length last told (5 s) | last - true | Slider1 Max | seek to the end: position there after |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
