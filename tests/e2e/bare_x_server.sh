#!/usr/bin/env bash
# The real program on an X server that has no other client, as xvfb-run starts one: such a server
# resets when its last client leaves and closes the connections that came meanwhile, which Qt
# answers by aborting. The program's check of the display holds its connection until Qt has
# its own, so the server is never left without one of the program's connections between the two:
# the server's audit log shows the order, whatever the machine's load. Started twice in a row
# (the second after the server reset at the first one's end), it opens its window each time and
# ends at SIGTERM with 143, never aborting.
#   bare_x_server.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=$(realpath "${1:?usage: bare_x_server.sh PATH_TO_PELBRIX}")
source "$(dirname "$0")/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/deps installs it)"

# Xvfb takes a free display number and writes it once it serves; it logs every connection.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -audit 4 -screen 0 800x600x24 3>"$work/display" >"$work/audit" 2>&1 &
xvfb=$!
read -r -t 20 number <"$work/display" || fail "Xvfb did not start"
mkdir -m 700 "$work/run"

starts=()
for start in 1 2; do
  config="$work/config$start"
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$number" XDG_CONFIG_HOME="$config" \
    XDG_RUNTIME_DIR="$work/run" "$pelbrix" >"$work/log$start" 2>&1 &
  running=$!
  starts+=("$running")
  # The status file is made once the window's application is up, on Qt's own connection.
  for _ in $(seq 600); do
    [ ! -s "$config/com.Pelbrix.plist" ] && kill -0 "$running" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$running" 2>/dev/null || true
  status=0
  wait "$running" || status=$?
  [ "$status" -eq 143 ] || { cat "$work/log$start" >&2; fail "start $start ended with status $status"; }
done
kill -TERM "$xvfb"
wait "$xvfb" || true

# For each start: how often it connected, and whether it connected again after the server had
# been left without any of its connections.
verdict=$(awk -v starts="${starts[*]}" '
  BEGIN { n = split(starts, list, " "); for (i = 1; i <= n; i++) ours[list[i]] = 1 }
  / connected from / {
    match($0, /client [0-9]+/); client = substr($0, RSTART + 7, RLENGTH - 7)
    match($0, /pid=[0-9]+/); pid = substr($0, RSTART + 4, RLENGTH - 4)
    if (!(pid in ours)) next
    if (connects[pid] > 0 && open[pid] == 0) left[pid] = 1
    owner[client] = pid; connects[pid]++; open[pid]++
  }
  / disconnected/ {
    match($0, /client [0-9]+/); client = substr($0, RSTART + 7, RLENGTH - 7)
    if (client in owner) { open[owner[client]]--; delete owner[client] }
  }
  END { for (i = 1; i <= n; i++) print list[i], connects[list[i]] + 0, (list[i] in left) ? "left" : "held" }
' "$work/audit")
while read -r pid connects held; do
  [ "$connects" -ge 2 ] || fail "start $pid connected $connects times, not for its check and for Qt: $(cat "$work/audit")"
  [ "$held" = held ] || fail "start $pid left the server without a connection of its own before Qt connected: $(cat "$work/audit")"
done <<<"$verdict"
echo "ok: $(wc -l <<<"$verdict") starts held the server from their check until Qt had connected"
