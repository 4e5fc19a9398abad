#!/usr/bin/env bash
# How soon each command is heard (bench/commands_heard), at a private null
# sink: with the recorder asking the tests' 20 ms, and asking 150 ms, more
# than the player does (140 ms with its 300 ms buffer), so that the sink runs
# at the player stream's own latency, as a sound card does. For this build
# and each other build folder given (one that has bench/commands_heard:
# cmake --build <folder> --target commands_heard).
# Usage: bench/commands_heard.sh [rounds] [LABEL=build folder]...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds=${1:-3}
shift $(( $# >= 1 ? 1 : 0 ))
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("this=$bench_root/build")
start_null_sink
for recorder in 20 150; do
  for entry in "${builds[@]}"; do
    echo "== ${entry%%=*}, the recorder asking ${recorder} ms"
    "${entry#*=}/bench/commands_heard" bench_null "$recorder" "$rounds" 2>/dev/null
  done
done
