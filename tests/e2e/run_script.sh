#!/usr/bin/env bash
# scripts/run as a newcomer uses it, from a folder of their own on an X11 display: its arguments
# reach the program as they were typed, relative to that folder. A link is resized under its own
# name, not its target's; a missing item is named by the program in its message (closed here with
# Return, as a user would), and the program, quitting after its job, exits 1 for it. The display
# is a virtual one (Xvfb) of this test's own; the program is the build under test, which
# PELBRIX_PROGRAM hands to scripts/run in place of installing and building.
#   run_script.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=$(realpath "${1:?usage: run_script.sh PATH_TO_PELBRIX}")
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || fail "Xvfb or xdotool is missing (scripts/deps installs them)"

# Xvfb takes a free display number and writes it once it serves.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" >/dev/null 2>&1 &
read -r -t 20 number <"$work/display" || fail "Xvfb did not start"
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mkdir -p "$work/photos" "$work/desk" "$work/out"
python3 -c 'import sys; sys.stdout.buffer.write(b"P6 64 48 255\n" + bytes([200, 40, 40]) * 64 * 48)' |
  cjpeg >"$work/photos/real.jpg"
ln -s ../photos/real.jpg "$work/desk/link.jpg"
# Outputs keep their sources' names (the suffix mode with no suffix).
write_prefs "$work/config" "UseTarget=True" "DefaultTargetFolder=$work/out" "QuitAfterJob=True" \
  "RenameMenuIDX=3"
(cd "$work/desk" && XDG_CONFIG_HOME="$work/config" PELBRIX_PROGRAM="$pelbrix" \
  timeout 60 bash "$here/../../scripts/run" link.jpg nodir/x.jpg) >"$work/log" 2>&1 &
running=$!

# The message comes over the main window; X11 numbers a program's windows in the order it makes
# them, so the message is the last.
windows=""
waited=$SECONDS
for _ in $(seq 300); do
  windows=$(xdotool search --onlyvisible --name . 2>/dev/null | sort -n) || true
  [ "$(wc -w <<<"$windows")" -lt 2 ] || break
  kill -0 "$running" 2>/dev/null || break
  sleep 0.1
done
[ "$(wc -w <<<"$windows")" -ge 2 ] ||
  { cat "$work/log" >&2; fail "no message came over the window in the $((SECONDS - waited)) s waited"; }
# Only the press: the message closes on it, and a release would find its window gone.
xdotool keydown --window "$(tail -n 1 <<<"$windows")" Return

status=0
wait "$running" || status=$?
[ "$status" -eq 1 ] || { cat "$work/log" >&2; fail "status $status"; }
[ "$(ls "$work/out")" = link.jpg ] || { cat "$work/log" >&2; fail "wrote: $(ls "$work/out")"; }
[ "$(jpeg_size "$work/out/link.jpg")" = 640x480 ] || fail "link.jpg is $(jpeg_size "$work/out/link.jpg")"
echo "ok"
