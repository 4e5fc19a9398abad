#!/usr/bin/env bash
# Runs the test program $1 from a copy in a folder that its user may write
# ($2 = writable), or may not ($2 = unwritable: as root, under the unprivileged
# id 65534, for whom the folder is read-only), or installed under a prefix
# beside its desktop entry ($2 = installed: as whoever runs it, root too), with
# a fresh data folder.
set -euo pipefail
binary=$1 mode=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin" "$work/data"
mkdir -m 700 "$work/data/runtime"
cp "$binary" "$work/bin/"
run=()
case $mode in
  unwritable)
    chmod 555 "$work/bin"
    if [ "$(id -u)" -eq 0 ]; then
      chown -R 65534:65534 "$work/data"
      run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi ;;
  installed)
    mkdir -p "$work/share/applications"
    touch "$work/share/applications/example.brindlecode.Tarnwick.desktop" ;;
esac
cd "$work/data"
"${run[@]}" env HOME="$work/data" XDG_DATA_HOME="$work/data/share" XDG_CACHE_HOME="$work/data/cache" \
  XDG_RUNTIME_DIR="$work/data/runtime" EXPECT_PROGRAM_FOLDER="$mode" QT_QPA_PLATFORM=offscreen \
  "$work/bin/$(basename "$binary")"
