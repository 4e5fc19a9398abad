#!/usr/bin/env bash
# Save and load of a full playlist and Form3's Ok on a folder of 10 000 MP3
# files, timed through the real commands in a window shown under Xvfb.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_xvfb
"$bench_root/build/bench/playlist_files_bench"
