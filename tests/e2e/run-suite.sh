#!/usr/bin/env bash
# Runs the end-to-end suite against the built program in a private desktop: its own session bus with
# the real AT-SPI registry, its own configuration folder, and either an X server (Xvfb) with a window
# manager or a headless Wayland compositor (weston).
#
#   tests/e2e/run-suite.sh BUILD_DIR x11|wayland [SCENARIO...]
#
# Each scenario drives the program only through the accessibility tree and the keyboard, and checks
# every step in the tree and in the database file. On a failure the X11 run keeps a screenshot.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?build folder}" && pwd)"
platform="${2:?x11 or wayland}"
shift 2

work="$(mktemp -d "${TMPDIR:-/tmp}/rororoz-e2e.XXXXXX")"
artifacts="${E2E_ARTIFACTS:-$build/e2e-artifacts/$platform}"
mkdir -p "$artifacts"
cleanup() {
  local pids
  pids=$(jobs -p)
  [[ -n "$pids" ]] && kill $pids 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# A sanitizer build reports leaks of the platform libraries at exit; the program's own checks are the
# unit tests'.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export NO_AT_BRIDGE=0 GTK_A11Y=none
# The suite reads the Chinese interface whatever the desktop's language; the English scenario asks for English.
export LANGUAGE= LC_ALL=C.UTF-8

start_x11() {
  local fifo="$work/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset -fbdir "$work" 3>"$fifo" \
    >"$artifacts/xvfb.log" 2>&1 &
  local n
  read -r n <"$fifo"
  export DISPLAY=":$n"
  openbox --sm-disable >"$artifacts/openbox.log" 2>&1 &
  export XDG_SESSION_TYPE=x11
}

start_wayland() {
  export WAYLAND_DISPLAY="wayland-e2e"
  weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1600 --height=1000 \
    --idle-time=0 >"$artifacts/weston.log" 2>&1 &
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && break
    # Waits for the compositor's socket, the one sign that it is ready.
    sleep 0.05
  done
  [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] || { echo "weston did not start" >&2; cat "$artifacts/weston.log" >&2; exit 1; }
  export XDG_SESSION_TYPE=wayland
}

case "$platform" in
  x11) start_x11 ;;
  wayland) start_wayland ;;
  *) echo "platform: x11 or wayland" >&2; exit 2 ;;
esac

export E2E_WORK="$work" E2E_BUILD="$build" E2E_PLATFORM="$platform" E2E_ARTIFACTS="$artifacts"
status=0
dbus-run-session -- /usr/bin/python3 "$here/suite.py" "$@" || status=$?
exit "$status"
