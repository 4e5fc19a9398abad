# shellcheck shell=bash
# start_private_display WORKDIR: starts Xvfb on a free display for Qt programs to
# use; sets DISPLAY and QT_QPA_PLATFORM, and private_display_pid for the caller to stop.
# Without -noreset the server resets when its last client leaves, and refuses
# a client that comes meanwhile: one polling the window manager, say.
start_private_display() {
  local work=$1
  exec 9>"$work/display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  private_display_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
  export QT_QPA_PLATFORM=xcb
}
