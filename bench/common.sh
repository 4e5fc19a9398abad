# Shared pieces of the benchmarks: a private X server, a PulseAudio null sink,
# and sampling a process's CPU time and memory from /proc.
# shellcheck shell=bash

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Each player a bench starts is a player of its own: on a session bus a second
# start would hand its files to the first and end. A bench that measures the
# media keys starts a bus of its own.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
bench_work=$(mktemp -d)
# Each starts at the player's defaults, whatever the user's runs kept.
export XDG_CONFIG_HOME="$bench_work/config"
bench_pids=()
trap 'bench_cleanup' EXIT

bench_cleanup() {
  for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$bench_work"
}

bench_background() {
  "$@" &
  bench_pids+=($!)
}

source "$bench_root/scripts/private_display.sh"

start_xvfb() {
  start_private_display "$bench_work"
  bench_pids+=("$private_display_pid")
}

start_null_sink() {
  mkdir -p "$bench_work/pulse"
  HOME="$bench_work/pulse" XDG_RUNTIME_DIR="$bench_work/pulse" bench_background \
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
    -L "module-null-sink sink_name=bench_null" \
    -L "module-native-protocol-unix socket=$bench_work/pulse/native auth-anonymous=1"
  export PULSE_SERVER="unix:$bench_work/pulse/native"
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink bench_null
}

make_sine_mp3() { # path seconds
  gst-launch-1.0 -q audiotestsrc wave=sine num-buffers=$(( $2 * 44100 / 1024 )) samplesperbuffer=1024 \
    ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! lamemp3enc bitrate=192 cbr=true \
    ! filesink location="$1"
}

cpu_ticks() { # pid: user + system clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

rss_kib() { # pid
  awk '/^VmRSS/ { print $2 }' "/proc/$1/status"
}

# Prints "name cpu% rss_MiB" for each "name=pid" over the given seconds, sampled together.
measure() { # seconds name=pid...
  local seconds=$1; shift
  local hz; hz=$(getconf CLK_TCK)
  declare -A before
  for entry in "$@"; do before[$entry]=$(cpu_ticks "${entry#*=}"); done
  sleep "$seconds"
  for entry in "$@"; do
    local pid=${entry#*=} after; after=$(cpu_ticks "$pid")
    awk -v n="${entry%%=*}" -v d=$(( after - ${before[$entry]} )) -v hz="$hz" -v s="$seconds" \
        -v rss="$(rss_kib "$pid")" \
        'BEGIN { printf "%-26s %6.2f %% of one core   RSS %6.1f MiB\n", n, 100 * d / hz / s, rss / 1024 }'
  done
}

# A long CBR MP3 quickly: MPEG audio frames simply follow one another.
make_silent_mp3() { # path seconds (a multiple of 60)
  make_sine_mp3 "$1.part" 60
  for _ in $(seq $(( $2 / 60 ))); do cat "$1.part"; done >"$1"
  rm "$1.part"
}

now_s() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# Seconds from the key to the moment the process's stream into the sound server
# is no longer corked (polled, so a few ms coarse).
time_to_first_audio() { # pid key
  local start; start=$(now_s)
  xdotool key --clearmodifiers "$2"
  for _ in $(seq 1000); do
    if pactl list sink-inputs | awk -v pid="\"$1\"" '
        /^Sink Input/ { corked = "" } /Corked:/ { corked = $2 }
        /application.process.id/ && $3 == pid && corked == "no" { found = 1 } END { exit !found }'; then
      elapsed "$start" "$(now_s)"; echo; return
    fi
  done
  echo "never"
}

# "tid comm ticks voluntary-switches" for each thread of a process.
thread_samples() { # pid
  for task in /proc/"$1"/task/*; do
    local tid=${task##*/} comm ticks switches
    comm=$(tr ' ' '_' <"$task/comm" 2>/dev/null) || continue
    ticks=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$task/stat" 2>/dev/null) || continue
    switches=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
    echo "$tid $comm $ticks $switches"
  done
}

# For each "name=pid": CPU, RSS (anonymous / file), wake-ups per second of the
# GUI (main) thread and of all threads, then CPU and wake-ups per thread name.
measure_threads() { # seconds name=pid...
  local seconds=$1; shift
  local hz; hz=$(getconf CLK_TCK)
  declare -A before
  for entry in "$@"; do before[$entry]=$(thread_samples "${entry#*=}"); done
  sleep "$seconds"
  for entry in "$@"; do
    local pid=${entry#*=}
    awk -v name="${entry%%=*}" -v pid="$pid" -v hz="$hz" -v s="$seconds" \
        -v rss="$(rss_kib "$pid")" \
        -v anon="$(awk '/^RssAnon/ { print $2 }' "/proc/$pid/status")" \
        -v file="$(awk '/^RssFile/ { print $2 }' "/proc/$pid/status")" '
      FNR == NR { t0[$1] = $3; w0[$1] = $4; next }
      { dt = $3 - t0[$1]; dw = $4 - w0[$1]; cpu[$2] += dt; wake[$2] += dw; total += dt; all += dw
        if ($1 == pid) gui = dw }
      END {
        printf "%-24s CPU %5.2f %%  RSS %5.1f MiB (anon %5.1f, file %5.1f)  wake-ups/s GUI %6.1f, all %6.1f\n",
               name, 100 * total / hz / s, rss / 1024, anon / 1024, file / 1024, gui / s, all / s
        for (c in cpu) if (cpu[c] > 0 || wake[c] > 0)
          printf "    %-22s CPU %5.2f %%  wake-ups/s %6.1f\n", c, 100 * cpu[c] / hz / s, wake[c] / s
      }' <(echo "${before[$entry]}") <(thread_samples "$pid")
  done
}

# The largest resident mappings of a process, by file (or [heap], [anon]), MiB.
rss_by_mapping() { # pid [count]
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6) }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) printf "%8.2f %s\n", rss[n] / 1024, n }' "/proc/$1/smaps" |
    sort -rn | head -n "${2:-15}"
}

# Adds a file to the player's list as a user does and selects it: Ctrl+F, the
# path typed into the file dialog, Return, Down.
add_and_select_in_window() { # window file
  xdotool windowactivate --sync "$1"
  xdotool key --clearmodifiers ctrl+f
  xdotool search --sync --name "Load your MP3." >/dev/null
  sleep 0.5
  xdotool type --delay 2 "$2"
  xdotool key Return
  sleep 0.5
  xdotool key Down
}
