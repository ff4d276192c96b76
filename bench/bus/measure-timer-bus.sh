#!/usr/bin/env bash
# Whole-process figures of the timer's bus interface, on a session bus of its own (dbus-run-session) with
# a fresh configuration folder and the offscreen platform:
#   wake-ups: the program's context switches (all threads, voluntary and not) over SECONDS of a running
#             session, first with no client, then with `rororoz-ctl status --follow` subscribed;
#   call to repaint: how long `rororoz-ctl start` and `rororoz-ctl interrupt` take as whole processes
#             (each returns once the store has the change and the windows have been told).
# Usage: bench/bus/measure-timer-bus.sh BUILD_DIR [SECONDS]
set -euo pipefail
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" || -z "${ROROROZ_MEASURE_BUS:-}" ]]; then
  exec env ROROROZ_MEASURE_BUS=1 dbus-run-session -- "$0" "$@"
fi
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
work="$(mktemp -d)"
pid=""
follow=""
cleanup() {
  [[ -n "$follow" ]] && kill "$follow" 2>/dev/null || true
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
ctl="$build/bin/rororoz-ctl"

"$build/bin/rororoz" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  "$ctl" status >/dev/null 2>&1 && break
  sleep 0.1
done
"$ctl" status >/dev/null || { cat "$work/run.log" >&2; echo "the program did not come up" >&2; exit 1; }

switches() {
  local total=0 n
  for f in /proc/"$pid"/task/*/status; do
    n=$(awk '/ctxt_switches/ {s += $2} END {print s}' "$f" 2>/dev/null || echo 0)
    total=$((total + n))
  done
  echo "$total"
}
measure() {
  local before after
  before=$(switches)
  sleep "$seconds"
  after=$(switches)
  awk -v n=$((after - before)) -v s="$seconds" 'BEGIN { printf "%d context switches in %d s (%.1f/s)", n, s, n / s }'
}

"$ctl" start
sleep 2
echo "running session, no client: $(measure)"
"$ctl" status --follow >"$work/follow.log" &
follow=$!
sleep 2
echo "running session, rororoz-ctl --follow subscribed: $(measure)"
kill "$follow"
follow=""

calls=20
start_ns=$(date +%s%N)
for _ in $(seq 1 "$calls"); do
  "$ctl" interrupt internal "" >/dev/null 2>&1 || true
  "$ctl" start >/dev/null
done
end_ns=$(date +%s%N)
echo "rororoz-ctl start / interrupt, whole process each: $(((end_ns - start_ns) / calls / 2 / 1000)) us per call"
