#!/usr/bin/env bash
# The real program under a limit on file size (ulimit -f) that no write can meet: the signal the
# limit sends must not kill it half way through a write. The write of its first file fails and is
# reported (the program then waits at the message); no temporary file is left behind.
#   file_size_limit.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: file_size_limit.sh PATH_TO_PELBRIX}
work="$(mktemp -d)"
running=""
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME"

fail() { echo "FAIL: $*" >&2; exit 1; }

(ulimit -f 0; exec "$pelbrix") >"$work/log" 2>&1 & running=$!
# Three seconds to make its first files; killed by the limit, it would be gone at once.
for _ in $(seq 30); do
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$running" 2>/dev/null; then
  status=0
  wait "$running" || status=$?
  running=""
  cat "$work/log" >&2
  fail "pelbrix ended under the file size limit (status $status)"
fi
left=$(find "$XDG_CONFIG_HOME" -name '.*.??????' -type f)
[ -z "$left" ] || fail "temporary files left behind: $left"
echo "ok"
