#!/usr/bin/env bash
# Closing the player after a file played into a fake sink, and after the sound
# output was found missing (no sound server: PULSE_SERVER leads nowhere).
# Usage: output_close.sh [rounds]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds=${1:-5}
cd "$bench_work"
sox -n -r 44100 -c 2 -b 16 tone.wav synth 3 sine 440
PULSE_SERVER="unix:$bench_work/none" "$bench_root/build/bench/output_close" tone.wav "$rounds"
