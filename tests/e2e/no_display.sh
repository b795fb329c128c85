#!/usr/bin/env bash
# The real program started where no window can open (a text console, a service, ssh without X
# forwarding): it says so in one line on standard error, naming what it needs, and exits with
# status 1 before it reads or writes anything, where the toolkit would abort with a page about its
# platform plugins. A DISPLAY that is set but does not open counts as none.
#   no_display.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: no_display.sh PATH_TO_PELBRIX}
source "$(dirname "$0")/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"

# An X11 display number that nothing serves here.
unserved=4711
while [ -e "/tmp/.X11-unix/X$unserved" ]; do unserved=$((unserved + 1)); done

png "$work/a.png" 64 48 200 40 40
# case | environment (besides QT_QPA_PLATFORM and the displays, all unset) | what the line names
cases=(
  "unset|                              |neither DISPLAY nor WAYLAND_DISPLAY is set"
  "empty|DISPLAY= WAYLAND_DISPLAY=     |neither DISPLAY nor WAYLAND_DISPLAY is set"
  "unserved|DISPLAY=:$unserved         |cannot open the X11 display \":$unserved\""
)
for row in "${cases[@]}"; do
  IFS='|' read -r name environment named <<<"$row"
  mkdir -p "$work/$name/config"
  status=0
  # shellcheck disable=SC2086  # the environment column is words
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY $environment XDG_CONFIG_HOME="$work/$name/config" \
    timeout 20 "$pelbrix" "$work/a.png" >"$work/$name/out" 2>"$work/$name/err" || status=$?
  [ "$status" -eq 1 ] || { cat "$work/$name/err" >&2; fail "$name: $(ended_how "$status" 20)"; }
  [ ! -s "$work/$name/out" ] || fail "$name: wrote to standard output: $(cat "$work/$name/out")"
  [ "$(wc -l <"$work/$name/err")" -eq 1 ] || { cat "$work/$name/err" >&2; fail "$name: not one line"; }
  for said in "$named" "X11 or Wayland session" "QT_QPA_PLATFORM"; do
    grep -qF -- "$said" "$work/$name/err" || fail "$name: the line does not say \"$said\": $(cat "$work/$name/err")"
  done
  [ -z "$(ls -A "$work/$name/config")" ] || fail "$name: made $(ls -A "$work/$name/config")"
done
echo "ok"
