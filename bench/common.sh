# Shared pieces of the benchmarks: a private X server, a PulseAudio null sink,
# and sampling a process's CPU time and memory from /proc.
# shellcheck shell=bash

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_work=$(mktemp -d)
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
