#!/usr/bin/env bash
# Resident memory after the add-file dialog was used once, side by side in one
# run. Each player starts (fresh), takes a 120 s MP3 through its dialog (Ctrl+F,
# the path typed, Return, Down: idle after the dialog), then plays it (Ctrl+P).
# Beside them: the floor, a do-nothing Qt window holding playbin
# (bench/playbin_qt_window, idle, and playing the same file), and the same
# window driven through Qt's own file dialog the same way (--file-dialog).
# For each: RSS and PSS (smaps_rollup), and RSS by group of mappings (smaps).
# Usage: bench/memory_after_dialog.sh [rounds] [[LABEL=]tarnwick binary...]
# (by default build/tarnwick; two unlabelled binaries are "before" and "after").
# MAPPINGS_DIR=dir keeps each process's RSS per mapping there, one file a row.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds=${1:-3}
shift || true
build="$bench_root/build"
labels=()
binaries=()
for entry in "${@:-$build/tarnwick}"; do
  if [[ "$entry" == *=* ]]; then labels+=("${entry%%=*}"); binaries+=("${entry#*=}")
  else labels+=(""); binaries+=("$entry"); fi
done
if [ "${#binaries[@]}" -eq 2 ] && [ -z "${labels[0]}${labels[1]}" ]; then labels=(before after); fi
for i in "${!labels[@]}"; do [ -n "${labels[$i]}" ] || labels[$i]=${binaries[$i]}; done
floor="$build/bench/playbin_qt_window"

start_xvfb
bench_background openbox
start_null_sink
song="$bench_work/sine.mp3"
make_sine_mp3 "$song" 120

# The groups of the table; the first that matches a mapping's name wins.
groups=(
  "heap"
  "Qt Widgets, Gui, Core"
  "harfbuzz, freetype, fontconfig, fonts"
  "image format plugins, svg icon engine, QtSvg, libjpeg"
  "pcre2-16, MIME cache"
  "audiofx, fft (the balance element)"
  "the output: autoaudiosink, audioconvert, pulsesink, PulseAudio client"
  "anonymous maps, stacks"
  "other GStreamer: core, base, playback, decoding"
  "other Qt: DBus, XcbQpa, platform plugins"
  "other: libc, glib, X11, ICU, the program"
)
mapping_groups() { # pid: "group<TAB>mapping<TAB>KiB" per mapping
  awk -v list="$(printf '%s\n' "${groups[@]}")" '
    BEGIN { split(list, g, "\n") }
    function group(n) {
      if (n == "[heap]") return g[1]
      if (n ~ /libQt6(Widgets|Gui|Core)\.so/) return g[2]
      if (n ~ /libharfbuzz|libfreetype|libfontconfig|\/fonts\/|\/fontconfig\//) return g[3]
      if (n ~ /imageformats\/|iconengines\/|libQt6Svg|libjpeg/) return g[4]
      if (n ~ /libpcre2-16|\/mime\//) return g[5]
      if (n ~ /libgstaudiofx|libgstfft/) return g[6]
      if (n ~ /libgstpulseaudio|libpulse|libsndfile|libgstaudioconvert|libgstautodetect|libgstcoreelements|libFLAC|libvorbis|libogg|libopus|libmp3lame|libmpg123|libasyncns/) return g[7]
      if (n ~ /^\[(anon|stack)/ || n ~ /^\/(SYSV|dev\/shm|memfd)/) return g[8]
      if (n ~ /gstreamer-1\.0\/|libgst|liborc/) return g[9]
      if (n ~ /libQt6|\/qt6\/plugins\//) return g[10]
      return g[11]
    }
    /^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6); for (i = 7; i <= NF; i++) name = name " " $i }
    /^Rss:/ { rss[name] += $2 }
    END { for (n in rss) printf "%s\t%s\t%d\n", group(n), n, rss[n] }' "/proc/$1/smaps"
}

results="$bench_work/results"
: >"$results"
record() { # row column pid: appends "row<TAB>column<TAB>measure<TAB>KiB"
  local row=$1 column=$2 pid=$3 rss pss
  rss=$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup")
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
  printf '%s\t%s\tRSS\t%s\n%s\t%s\tPSS\t%s\n' "$row" "$column" "$rss" "$row" "$column" "$pss" >>"$results"
  mapping_groups "$pid" | awk -F'\t' -v r="$row" -v c="$column" '
    { sum[$1] += $3 } END { for (g in sum) printf "%s\t%s\t%s\t%d\n", r, c, g, sum[g] }' >>"$results"
  awk -v r="$row" -v c="$column" -v rss="$rss" -v pss="$pss" \
    'BEGIN { printf "  %-22s %-16s RSS %6.1f MiB  PSS %6.1f MiB\n", r, c, rss / 1024, pss / 1024 }'
  if [ -n "${MAPPINGS_DIR:-}" ]; then
    mkdir -p "$MAPPINGS_DIR"
    mapping_groups "$pid" | sort -t$'\t' -k1,1 -k3,3nr >"$MAPPINGS_DIR/${round}_${row// /_}_${column// /_}.tsv"
  fi
}

window_of() { # pid title
  local window=
  until [ -n "$window" ]; do
    window=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
  done
  echo "$window"
}

settle=4
for round in $(seq "$rounds"); do
  echo "== round $round"
  # The players, then the floor driven through Qt's dialog the same way.
  columns=("${labels[@]}" "floor + dialog")
  pids=()
  windows=()
  for i in "${!binaries[@]}"; do
    "${binaries[$i]}" & pids+=($!); bench_pids+=($!)
    windows+=("$(window_of "${pids[$i]}" "Tarnwick Audio Player")")
  done
  "$floor" --pipeline --file-dialog & pids+=($!); bench_pids+=($!)
  windows+=("$(window_of "$!" "playbin Qt window")")
  bench_background "$floor" --pipeline; floor_idle=$!
  sleep "$settle"
  for i in "${!columns[@]}"; do record "fresh" "${columns[$i]}" "${pids[$i]}"; done
  record "fresh" "floor" "$floor_idle"

  for window in "${windows[@]}"; do add_and_select_in_window "$window" "$song"; done
  sleep "$settle"
  for i in "${!columns[@]}"; do record "idle after the dialog" "${columns[$i]}" "${pids[$i]}"; done
  record "idle after the dialog" "floor" "$floor_idle"

  for window in "${windows[@]}"; do
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers ctrl+p
  done
  bench_background "$floor" --play "$song"; floor_playing=$!
  sleep "$settle"
  echo "  streams into the null sink: $(pactl list short sink-inputs | wc -l) (${#columns[@]} + 1 expected)"
  for i in "${!columns[@]}"; do record "playing" "${columns[$i]}" "${pids[$i]}"; done
  record "playing" "floor" "$floor_playing"
  for pid in "${pids[@]}" "$floor_idle" "$floor_playing"; do kill "$pid" 2>/dev/null || true; done
  sleep 1
done

# Medians over the rounds, MiB: one table per row of the run.
columns=("${labels[@]}" "floor" "floor + dialog")
for row in "fresh" "idle after the dialog" "playing"; do
  echo
  echo "$row (MiB, median of $rounds rounds)"
  printf '| |'; printf ' %s |' "${columns[@]}"; echo
  printf '|---|'; printf -- '---|%.0s' "${columns[@]}"; echo
  for measure in RSS PSS "${groups[@]}"; do
    printf '| %s |' "$measure"
    for column in "${columns[@]}"; do
      awk -F'\t' -v r="$row" -v c="$column" -v m="$measure" '
        $1 == r && $2 == c && $3 == m { v[++n] = $4 }
        END {
          for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
          x = n == 0 ? 0 : (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2)
          printf " %.1f |", x / 1024 }' "$results"
    done
    echo
  done
done
