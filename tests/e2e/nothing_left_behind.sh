#!/usr/bin/env bash
# Every other end-to-end script, made to fail, leaves nothing behind: no process it started (its
# X server, the program, the helpers) and no temporary folder, whether it failed a check (the
# program ends at once, saying nothing) or was ended by SIGTERM while the program ran. The program
# is a stand-in here; every process the scripts start carries a mark in its environment, by which
# one left behind is found.
#   nothing_left_behind.sh PATH_TO_PELBRIX (not used: the scripts get the stand-in)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"

cat >"$work/stand-in" <<'EOF'
#!/bin/sh
# The program's stand-in: it ends at once, or, with STAND_IN_RUNS set, says so there and runs
# until it is ended.
[ -n "${STAND_IN_RUNS:-}" ] || exit 0
: >"$STAND_IN_RUNS"
exec sleep 600
EOF
chmod +x "$work/stand-in"

mark="nothing_left_behind.$$.$RANDOM"
# The processes that carry the mark, with their command lines.
marked() {
  local environ pid
  for environ in $(grep -lzx "PELBRIX_E2E_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    echo "$pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}

for script in "$here"/*.sh; do
  name=$(basename "$script" .sh)
  [ "$name" != nothing_left_behind ] || continue
  for road in check signal; do
    dir="$work/$name-$road"
    mkdir -p "$dir/tmp"
    runs=""
    [ "$road" = check ] || runs="$dir/runs"
    PELBRIX_E2E_MARK=$mark STAND_IN_RUNS=$runs TMPDIR="$dir/tmp" \
      bash "$script" "$work/stand-in" >"$dir/log" 2>&1 &
    tested=$!
    if [ "$road" = signal ]; then
      # A script makes its fixtures first: a few seconds, more on a loaded machine.
      for _ in $(seq 1200); do
        [ ! -e "$runs" ] && kill -0 "$tested" 2>/dev/null || break
        sleep 0.1
      done
      [ -e "$runs" ] || { cat "$dir/log" >&2; fail "$name did not start the program"; }
      kill -TERM "$tested"
    fi
    status=0
    wait "$tested" || status=$?
    [ "$status" -ne 0 ] || { cat "$dir/log" >&2; fail "$name passed with a program that does nothing"; }
    left=$(marked)
    [ -z "$left" ] || { cat "$dir/log" >&2; fail "$name, $road: processes left behind:"$'\n'"$left"; }
    [ -z "$(ls -A "$dir/tmp")" ] || fail "$name, $road: left in the temporary folder: $(ls -A "$dir/tmp")"
    echo "ok: $name, failing by $road, left nothing behind"
  done
done
