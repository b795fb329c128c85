#!/usr/bin/env bash
# The real program ended by a signal while it writes a large output (a logout or `kill`): it ends
# as its Quit command ends it, with the signal's status (128 + its number): the output being
# written is finished, the settings are stored, and no temporary file stays in the target folder.
# A second signal while it ends ends it at once, still without a temporary file. Started as nohup
# starts it, with SIGHUP ignored, it leaves SIGHUP ignored: the job does every image.
#   end_by_signal.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: end_by_signal.sh PATH_TO_PELBRIX}
source "$(dirname "$0")/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
export QT_QPA_PLATFORM=offscreen
command -v inotifywait >/dev/null || fail "inotifywait is missing (scripts/deps installs it)"

# Noise at quality 100 without subsampling: a 12-megapixel picture whose output takes about 35 MB,
# some tens of milliseconds in the writing. The job has it under several names, so that it still
# runs when the signal comes, however long a loaded machine takes to send it.
python3 -c '
import os, sys
w, h = 4000, 3000
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (w, h) + os.urandom(w * h * 3))' |
  cjpeg -quality 100 -sample 1x1 >"$work/noise.jpg"
images=12
mkdir "$work/in"
for i in $(seq -w "$images"); do ln "$work/noise.jpg" "$work/in/$i.jpg"; done

# Sleeps of 2 ms without a process for each.
exec {never}<> <(:)
nap() { read -r -t 0.002 -u "$never" || true; }

# Starts the program on the noise, waits until it makes an output's temporary file (told by
# inotify, so that no writing is missed), sends the signals given, and checks what it leaves: the
# status, the outputs written, numbered from 01.jpg, each whole. Sets `written` to their number.
# `ignored`: a signal the program is started with ignored, as nohup starts it with SIGHUP; `in`:
# the folder of images.
ignored="" in="$work/in"
end_while_writing() {  # end_while_writing CASE STATUS SIGNAL...
  local case=$1 dir="$work/$1" expected=$2
  shift 2
  mkdir -p "$dir/out"
  write_prefs "$dir/config" "UseTarget=True" "DefaultTargetFolder=$dir/out" "QuitAfterJob=True" \
    "ResizeMenuIDX=0" "SizePercent=100" "Quality=100"
  local events line="" created="" part status
  exec {events}< <(exec inotifywait -e create --format %f "$dir/out" 2>&1)
  until [ "$line" = "Watches established." ]; do
    read -r -u "$events" line || fail "$case: inotifywait did not watch the target folder"
  done
  (
    [ -z "$ignored" ] || trap '' "$ignored"
    XDG_CONFIG_HOME="$dir/config" exec "$pelbrix" "$in"
  ) >"$dir/log" 2>&1 &
  running=$!
  # The first file made there, unless the program ends first. A read whose time runs out keeps
  # what it had of the line (a loaded machine may leave it half read), and the next goes on with
  # it, also once the program has ended: the rest is in the pipe.
  while :; do
    status=0 part=""
    read -r -t 1 -u "$events" part || status=$?
    created+=$part
    [ "$status" -gt 128 ] && { [ -n "$created" ] || kill -0 "$running" 2>/dev/null; } || break
  done
  exec {events}<&-
  [[ "$created" == .??.jpg.?????? ]] || { cat "$dir/log" >&2; fail "$case: no temporary file was made (${created:-none})"; }
  local signal
  for signal in "$@"; do
    kill -"$signal" "$running"
    nap
  done
  local status=0
  wait "$running" || status=$?
  [ "$status" -eq "$expected" ] || { cat "$dir/log" >&2; fail "$case: status $status"; }
  local left
  left=$(find "$work" -name '.*.??????')
  [ -z "$left" ] || fail "$case: temporary files left: $left"
  written=$(find "$dir/out" -mindepth 1 | wc -l)
  local n number output
  for ((n = 1; n <= written; n++)); do
    printf -v number %02d "$n"
    output="$dir/out/$number.jpg"
    [ -e "$output" ] || fail "$case wrote: $(ls -A "$dir/out")"
    djpeg -outfile /dev/null "$output" || fail "$case: $number.jpg is not whole"
    [ "$(jpeg_size "$output")" = 4000x3000 ] || fail "$case: $number.jpg is $(jpeg_size "$output")"
  done
}

# One signal: the output being written is finished, then the main window's close step stores the
# place (the preset's name is the mark of its status file) and the number the next job goes on from.
end_while_writing one 143 TERM
[ "$written" -ge 1 ] || fail "one: the output being written was not finished"
grep -q "<key>PresetName</key>" "$work/one/config/com.Pelbrix.plist" ||
  fail "one: the status file was not stored"
grep -q "<key>NameLastIndexValue</key><string>$((written + 1))</string>" "$work/one/config/com.Pelbrix.Presets/Default Set.plist" ||
  fail "one: the last number was not stored"

# Two: the second, while the program waits for the output to be finished, ends it at once.
end_while_writing two 143 TERM TERM

# Started with SIGHUP ignored, as by nohup: its terminal closing (SIGHUP) while it writes the first
# of three images changes nothing, the job does every image and the program quits after it with
# status 0.
mkdir "$work/three"
for i in 1 2 3; do ln "$work/noise.jpg" "$work/three/$i.jpg"; done
ignored=HUP in="$work/three" end_while_writing nohup 0 HUP
[ "$written" -eq 3 ] || fail "nohup: $written of 3 images written"
echo "ok"
