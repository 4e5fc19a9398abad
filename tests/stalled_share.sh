# Sourced after real_player_session.sh: a folder mirrored on stall_fs, whose
# reads (and, mounted with -o rw, writes) can be held or slowed, as a share
# that hangs. Its control files live in $work/control.

# start_stalled_share STALL_FS SOURCE MOUNT [stall_fs options...]: mounted once it returns.
start_stalled_share() {
  local stall_fs=$1 source=$2
  share_mount=$3
  shift 3
  mkdir -p "$share_mount" "$work/control"
  "$stall_fs" "$source" "$work/control" "$share_mount" "$@" 2>>"$work/stall_fs.err" &
  started+=($!)
  await 300 share_mounted || { cat "$work/stall_fs.err"; fail "stall_fs did not mount (is /dev/fuse usable?)"; }
  trap 'echo go >"$work/control/control" 2>/dev/null || true; fusermount3 -u "$share_mount" 2>/dev/null || true; stop_all' EXIT
}
share_mounted() { [ -s "$work/control/state" ] && mountpoint -q "$share_mount"; }

# mount_command go|stall|hang|slow MS: in force once it returns.
mode_is() { [ "$(head -n1 "$work/control/state")" = "$1" ]; }
mount_command() {
  echo "$1" >"$work/control/control"
  await 300 mode_is "$1" ||
    fail "stall_fs did not take $1: $(cat "$work/control/state" "$work/stall_fs.err" 2>&1)"
}
# Some read or write waits now.
share_held() { sed -n 's/^held \([0-9]*\)$/\1/p' "$work/control/state" | grep -qv '^0$'; }
