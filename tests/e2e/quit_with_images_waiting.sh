#!/usr/bin/env bash
# The real program under a window manager (openbox, on a virtual X11 display of this test's own),
# quit as a user quits it while images wait: started on a.jpg and a folder of photos, it takes
# b.jpg from a second start (which ends at once, saying nothing), and is quit by Ctrl-Q, Ctrl-W
# or Alt-F4 (the window manager's close) before its start timer's job has done them. It ends with
# status 1 and names b.jpg on standard error, as a signal names the images other starts handed
# over (a.jpg the user named). The photos make a job long enough that a quit that comes after the
# start timer on a loaded machine still cuts it short, with the same outcome; so b.jpg joins them
# ("On drop, add images to a batch" on) rather than taking their place.
#   quit_with_images_waiting.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=$(realpath "${1:?usage: quit_with_images_waiting.sh PATH_TO_PELBRIX}")
source "$(dirname "$0")/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
for tool in Xvfb xdotool openbox; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps installs it)"
done

mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
read -r -t 20 number <"$work/display" || fail "Xvfb did not start"
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Its own settings (none: the system's, where Alt-F4 closes a window); it runs the command once up.
HOME="$work/home" XDG_CONFIG_HOME="$work/home" openbox --sm-disable --startup "touch $work/wm" \
  >"$work/wm.log" 2>&1 &
waited=$SECONDS
for _ in $(seq 200); do [ -e "$work/wm" ] && break; sleep 0.1; done
[ -e "$work/wm" ] || { cat "$work/wm.log" >&2; fail "openbox did not start: the wait ran out after $((SECONDS - waited)) s"; }

mkdir -p "$work/photos"
python3 -c 'import sys; sys.stdout.buffer.write(b"P6 64 48 255\n" + bytes([200, 40, 40]) * 64 * 48)' | cjpeg >"$work/a.jpg"
cp "$work/a.jpg" "$work/b.jpg"
python3 - "$work/photo.ppm" <<'PY'
import sys
w, h = 2000, 1500
row = bytes(b for x in range(w) for b in (x * 255 // w, (x // 8) % 256, 128))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + row * h)
PY
cjpeg -quality 90 "$work/photo.ppm" >"$work/photo.jpg"
photos=2000
python3 -c 'import os, sys
for i in range(int(sys.argv[2])): os.link(sys.argv[1], f"{sys.argv[3]}/p{i:04}.jpg")' "$work/photo.jpg" "$photos" "$work/photos"

# ROAD: the keys xdotool types.
for road in ctrl+q ctrl+w alt+F4; do
  dir="$work/$road"
  mkdir -m 700 -p "$dir/out" "$dir/run"
  write_prefs "$dir/config" "UseTarget=True" "DefaultTargetFolder=$dir/out" "RenameMenuIDX=3" "AddFiles=True"
  export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run"
  launched=$(date +%s%N)
  "$pelbrix" "$work/a.jpg" "$work/photos" >"$dir/log" 2>&1 &
  running=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Pelbrix$' 2>/dev/null | head -n 1) || true
    [ -z "$window" ] && kill -0 "$running" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$dir/log" >&2; fail "$road: no window came"; }
  timeout 60 "$pelbrix" "$work/b.jpg" >"$dir/second.log" 2>&1 ||
    { status=$?; cat "$dir/second.log" >&2; fail "$road: the second start failed: $(ended_how $status 60)"; }
  [ ! -s "$dir/second.log" ] || fail "$road: the second start said: $(cat "$dir/second.log")"
  xdotool windowactivate --sync "$window" key "$road"
  quit_ms=$((($(date +%s%N) - launched) / 1000000))
  waited=$SECONDS
  for _ in $(seq 600); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$running" 2>/dev/null && fail "$road: the program did not quit: the wait ran out after $((SECONDS - waited)) s"
  status=0
  wait "$running" || status=$?
  [ "$status" -eq 1 ] || { cat "$dir/log" >&2; fail "$road: status $status"; }
  grep -q "^Pelbrix: quit before a job had done these items, which other starts handed over:$" "$dir/log" ||
    fail "$road: nothing named: $(cat "$dir/log")"
  grep -qx "$work/b.jpg" "$dir/log" || fail "$road: b.jpg was not named: $(cat "$dir/log")"
  ! grep -qx "$work/a.jpg" "$dir/log" || fail "$road: a.jpg, named by the user, was named: $(cat "$dir/log")"
  written=$(find "$dir/out" -maxdepth 1 -name '*.jpg' | wc -l)
  [ "$written" -lt $((photos + 2)) ] || fail "$road: the job was done before the quit (make it longer)"
  echo "ok: $road, $quit_ms ms after the launch ($written images written first): status 1, b.jpg named"
done
