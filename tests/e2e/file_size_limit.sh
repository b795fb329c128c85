#!/usr/bin/env bash
# The real program under a limit on file size (ulimit -f) that no write can meet: the signal the
# limit sends must not kill it half way through a write. The write of its first file fails and is
# reported (the program then waits at the message); no temporary file is left behind, and a
# signal still ends it.
#   file_size_limit.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: file_size_limit.sh PATH_TO_PELBRIX}
source "$(dirname "$0")/lib/common.bash"
work="$(mktemp -d)"
leave_nothing_behind "$work"
config="$work/config" log="$work/log"
mkdir "$config"

(ulimit -f 0; XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen exec "$pelbrix") >"$log" 2>&1 &
running=$!
# Three seconds to make its first files; killed by the limit, it would be gone at once.
for _ in $(seq 30); do
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$running" 2>/dev/null; then
  status=0
  wait "$running" || status=$?
  cat "$log" >&2
  fail "pelbrix ended under the file size limit (status $status)"
fi
left=$(find "$config" -name '.*.??????' -type f)
[ -z "$left" ] || fail "temporary files left behind: $left"
# Waiting at that message of its start, the program still ends at a signal, with its status.
kill -TERM "$running"
waited=$SECONDS
for _ in $(seq 100); do
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
status=0
kill -0 "$running" 2>/dev/null &&
  fail "pelbrix did not end at SIGTERM while its start showed a message: the wait ran out after $((SECONDS - waited)) s"
wait "$running" || status=$?
[ "$status" -eq 143 ] || { cat "$log" >&2; fail "pelbrix ended at SIGTERM with status $status"; }
echo "ok"
