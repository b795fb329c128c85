#!/usr/bin/env bash
# The real program as a user meets it: a first run makes its files by itself; later a running
# Pelbrix receives the images of a second start (as when files are opened with Pelbrix while it
# runs). Handed over at launch, the start timer runs the job without a click; with a Default Set
# that writes into a target folder unasked and quits after the job, the program ends by itself
# (handed over after the timer, as on a loaded machine, they wait for Resize instead).
# A second start ends once the window has taken its images: those handed over during a job that
# quits the program are resized before it quits, 100,001 paths are taken whole, a runtime folder
# too deep for a socket's path still hands over, and silent connections on the socket keep no
# second start's images from being resized. The window answers before it shows anything: a start
# naming a missing file hears so at once, while a message is up; one against a stopped window
# gives up within seconds and resizes its image itself, and so does one stopped past the window's
# wait for its word, saying so; of two starts raced, the one launched last
# has its image resized, whichever reached the socket first, and the window names the other's as
# it ends; a window ended by a signal, or by two
# back to back, names the images it took and had not resized. A window whose socket file was
# removed under it leaves the socket of the window opened since alone. A relative runtime folder
# counts as unset.
#   second_start_hands_over.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=$(realpath "${1:?usage: second_start_hands_over.sh PATH_TO_PELBRIX}")
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/common.bash"
work="$(mktemp -d)"
leave_nothing_behind "$work"
running=""
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$work/in" "$work/out"
status="$XDG_CONFIG_HOME/com.Pelbrix.plist"
defaultSet="$XDG_CONFIG_HOME/com.Pelbrix.Presets/Default Set.plist"

# Waits up to a minute for a file to be there (a start takes seconds on a loaded machine), while
# the program runs.
await() {
  for _ in $(seq 600); do
    [ -s "$1" ] && return 0
    kill -0 "$running" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to a minute for the socket of the window PID in FOLDER: its file made, and a
# connection to it answered by that window (its listener is that process, and once told that the
# connection ends, the window's event loop has closed it). Another window's file, or the first
# window's status or settings files, which that window may write again, tell nothing of this one.
# Sets `window_socket` to its path. Connections go through the folder's descriptor, as the
# program's do: a socket's address holds 107 bytes of a path at most, and a folder may be deeper.
await_own_socket() {  # await_own_socket FOLDER PID
  window_socket=$(python3 - "$1" "$2" <<'PY'
import glob, os, socket, struct, sys, time
folder, pid = sys.argv[1], int(sys.argv[2])
deadline = time.monotonic() + 60
def running():
    try:
        return open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False
while time.monotonic() < deadline and running():
    for path in glob.glob(os.path.join(folder, "pelbrix-*")):
        s = socket.socket(socket.AF_UNIX)
        held = None
        try:
            held = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
            s.connect(f"/proc/self/fd/{held}/{os.path.basename(path)}")
            peer, _, _ = struct.unpack("3i", s.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))
            if peer != pid:
                continue
            s.shutdown(socket.SHUT_WR)
            s.settimeout(max(deadline - time.monotonic(), 0.1))
            while s.recv(64):
                pass
            print(path)
            sys.exit(0)
        except OSError:
            pass
        finally:
            s.close()
            if held is not None:
                os.close(held)
    time.sleep(0.1)
sys.exit(1)
PY
  )
}

# Starts a window of the program in the background ($running), its output in LOG, and waits until
# it listens on a socket of its own in the runtime folder ($window_socket).
start_window() {  # start_window LOG [ARGUMENT...]
  local log=$1
  shift
  "$pelbrix" "$@" >"$log" 2>&1 &
  running=$!
  await_own_socket "$XDG_RUNTIME_DIR" "$running" || fail "the window ended, or did not listen within a minute"
}

# Two small images, a JPEG and a PNG (16 x 12 pixels).
echo "/9j/4AAQSkZJRgABAQEAYABgAAD/2wBDAAYEBQYFBAYGBQYHBwYIChAKCgkJChQODwwQFxQYGBcUFhYaHSUfGhsjHBYWICwgIyYnKSopGR8tMC0oMCUoKSj/2wBDAQcHBwoIChMKChMoGhYaKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCj/wAARCAAMABADASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwCr/wAKj8b/APQE/wDJuD/4uvaP+F6fDn/oYv8AyRuf/jdel1+aVfScHcLYTMPbe1lJcvLs115u6fY9TP8AiPFZp7P20YrlvayfW3dvsf/Z" | base64 -d > "$work/in/a.jpg"
echo "iVBORw0KGgoAAAANSUhEUgAAABAAAAAMCAIAAADkharWAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAJ0lEQVQoFWP8z4AD/Mcuw4RDOU7h4aCBhQFHaDAyYvf3cPA0yX4AAA7TBRck2CbhAAAAAElFTkSuQmCC" | base64 -d > "$work/in/b.png"

# The first run makes the preset folder, the Default Set and the status file; it is ended once
# they are there.
"$pelbrix" & running=$!
await "$defaultSet" && await "$status" || fail "the first run made no Default Set or status file"
kill "$running"; wait "$running" 2>/dev/null || true; running=""

# The Default Set: this target folder, used without asking, and quit after the job.
sed -i \
  -e 's|<key>UseTarget</key><string>False</string>|<key>UseTarget</key><string>True</string>|' \
  -e 's|<key>QuitAfterJob</key><string>False</string>|<key>QuitAfterJob</key><string>True</string>|' \
  -e "s|<key>DefaultTargetFolder</key><string></string>|<key>DefaultTargetFolder</key><string>$work/out/</string>|" \
  -e "s|<key>DefaultTargetFolder</key><string/>|<key>DefaultTargetFolder</key><string>$work/out/</string>|" \
  "$defaultSet"
grep -q "<string>$work/out/</string>" "$defaultSet" || fail "could not set the target folder"

# Pelbrix runs without documents; it listens for later starts before it makes its status file
# (removed here, so its return shows that the program is up).
rm "$status"
launched=$(date +%s%N)
"$pelbrix" >"$work/first.log" 2>&1 & running=$!
await "$status" || fail "pelbrix did not start"

# A second start with the two images hands them over and ends at once, once the window has taken
# them in.
timeout 60 "$pelbrix" "$work/in/a.jpg" "$work/in/b.png" || fail "the second start did not end at once ($(ended_how $? 60))"
taken_ms=$((($(date +%s%N) - launched) / 1000000))

# Taken within 2 s of the launch, they were there before the start timer fired (it starts once
# the window is built, after the launch): its job resizes them and the program quits by itself.
# Taken later, as on a loaded machine, they may have come after it: then they wait for Resize, and
# a signal ends the program, which names them; whichever came, each image is written or named.
if [ "$taken_ms" -lt 2000 ]; then patience=600; else patience=100; fi
for _ in $(seq "$patience"); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
code=0
if kill -0 "$running" 2>/dev/null; then
  [ "$taken_ms" -ge 2000 ] || fail "pelbrix did not quit by itself after the job"
  kill "$running"
  wait "$running" || code=$?
  [ "$code" -eq 143 ] || fail "pelbrix ended by SIGTERM with status $code"
  named=$(grep -cx -e "$work/in/a.jpg" -e "$work/in/b.png" "$work/first.log" || true)
  how="taken ${taken_ms} ms after the launch: written, or named by the window a signal ended ($named)"
else
  wait "$running" || code=$?
  [ "$code" -eq 0 ] || fail "pelbrix ended with status $code"
  named=0
  how="written, and the program quit by itself"
fi
running=""
written=$(find "$work/out" -maxdepth 1 -type f -name '*.jpg' | wc -l)
[ $((written + named)) -ge 2 ] && [ "$written" -le 2 ] ||
  fail "expected 2 images written or named, found $written written: $(ls "$work/out"); $(cat "$work/first.log")"
for f in "$work"/out/*.jpg; do
  [ -e "$f" ] || continue
  [ "$(head -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = "ffd8" ] || fail "$f is not a JPEG file"
done
# Its close step ran: the status file holds a position again.
grep -q "<key>WinPosTop</key><string>[0-9-]" "$status" || fail "no window position stored"
echo "ok: the second start's images were $how"

# --- The cases below: a Default Set that keeps the names (with a suffix) at full size, so that
# the jobs write every image under a name of its own. ---
prefs() {  # prefs CONFIG_DIR TARGET_FOLDER [KEY=VALUE...]: those given last count
  write_prefs "$1" UseTarget=True "DefaultTargetFolder=$2" QuitAfterJob=True \
    ResizeMenuIDX=0 SizePercent=100 RenameMenuIDX=3 NameSuffix=_s "${@:3}"
}
count() { find "$1" -maxdepth 1 -type f | wc -l; }
# A second start that the window takes ends at once, saying nothing; one it does not take says so
# and does its job in a window of its own. Each part has a bound of its own: the hand-over the
# start's own waits (seconds, a minute on a loaded machine); a job of its own, as long as the jobs
# here (a start of 100,001 paths that the window at its job answered too late took over 60 s for
# its own job beside 24 busy loops).
second_start() {  # second_start LOG ARGUMENTS...: must end with status 0
  local log=$1 code=0 start
  shift
  : >"$log"
  "$pelbrix" "$@" >>"$log" 2>&1 &
  start=$!
  await_text_or_end "$log" "this start opens a window of its own" "$start" 60 \
    "a second start neither ended nor opened a window of its own"
  timeout 300 tail --pid="$start" -f /dev/null ||
    fail "a second start's own window did not end its job: the wait ran out after 300 s"
  wait "$start" || code=$?
  [ "$code" -eq 0 ] || { cat "$log" >&2; fail "a second start ended with status $code"; }
}
taken() { ! grep -q "did not take the files" "$1"; }
# A start that the window open takes ends at once with status 0, saying nothing.
taken_at_once() {  # taken_at_once LOG ARGUMENT...
  local log=$1 code=0
  shift
  timeout 60 "$pelbrix" "$@" >"$log" 2>&1 || code=$?
  [ "$code" -eq 0 ] && [ ! -s "$log" ] || fail "a start was not taken at once ($(ended_how $code 60)): $(cat "$log")"
}
# Ends a window by SIGTERM, which it must end with the status of (143).
terminate() {  # terminate PID WHAT
  local code=0
  kill "$1"
  wait "$1" || code=$?
  [ "$code" -eq 143 ] || fail "$2 ended by SIGTERM with status $code"
}

# An image for the second starts, and a job of three images, which this test holds after the first
# (the program's seam for end-to-end tests: PELBRIX_TEST_HOLD_JOB names a FIFO the job waits on).
cp "$work/in/a.jpg" "$work/in/later.jpg"
cp "$work/in/a.jpg" "$work/in/last.jpg"
mkdir -p "$work/job/in" "$work/job/out"
images=3
for i in $(seq "$images"); do ln "$work/in/a.jpg" "$work/job/in/s$i.jpg"; done
mkfifo "$work/job/hold"
# 100,001 paths: an empty folder named 100,000 times, then an image, which comes after what one
# message carries.
mkdir -p "$work/many/d"
cp "$work/in/last.jpg" "$work/many/"
mapfile -t many < <(yes d | head -n 100000)
many+=(last.jpg)

# --- A runtime folder whose path is 120 characters or more: a socket's path there is too long for
# its address, and the hand-over goes on all the same. During a job that quits the program (held by
# the test after its first image until the second starts have ended), two second starts hand over an
# image, and 100,001 paths (the last an image): each ends with status 0 saying nothing, and the
# program resizes both images before it quits, with status 0. Once the program runs, its Default
# Set names another target folder: a second start that ran a window of its own would write there.
# On a loaded machine the window may answer a start later than the start waits (5 s, and 1 s for
# 100,001 paths), or a start may say that it heard the answer later than the window waits (5 s):
# that start says so and resizes its image in a window of its own, and the first window, once it
# gets to it, does not take it too. ---
deep="$work/"
deep+=$(printf 'r%.0s' $(seq $((${#deep} < 100 ? 120 - ${#deep} : 20))))
mkdir -m 700 "$deep"
prefs "$work/job/config" "$work/job/out/"
PELBRIX_TEST_HOLD_JOB="$work/job/hold" XDG_RUNTIME_DIR="$deep" XDG_CONFIG_HOME="$work/job/config" \
  "$pelbrix" "$work/job/in" >"$work/job/first.log" 2>&1 &
running=$!
for _ in $(seq 600); do [ "$(count "$work/job/out")" -gt 0 ] || ! kill -0 "$running" 2>/dev/null && break; sleep 0.1; done
[ "$(count "$work/job/out")" -gt 0 ] || { cat "$work/job/first.log" >&2; fail "the job wrote nothing within a minute"; }
mkdir -p "$work/job/own"
prefs "$work/job/config" "$work/job/own/"
export XDG_RUNTIME_DIR="$deep" XDG_CONFIG_HOME="$work/job/config"
(cd "$work/many" && second_start "$work/job/many.log" "${many[@]}") &
many_start=$!
second_start "$work/job/later.log" "$work/in/later.jpg"
wait "$many_start" || fail "the start of 100,001 paths failed"
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME
written=$(count "$work/job/out")
kill -0 "$running" 2>/dev/null && [ "$written" -eq 1 ] ||
  fail "the job was not held after its first image: $written images written, the program $(kill -0 "$running" 2>/dev/null && echo runs || echo ended)"
# The job goes on: it meets a writer at the hold, however long it took to get there.
timeout 60 bash -c 'echo go >"$1"' _ "$work/job/hold" || fail "the job did not wait at its hold: the wait ran out after 60 s"
code=0
timeout 300 tail --pid="$running" -f /dev/null || fail "pelbrix did not quit after the jobs: the wait ran out after 300 s"
wait "$running" || code=$?
running=""
[ "$code" -eq 0 ] || { cat "$work/job/first.log" >&2; fail "pelbrix ended with status $code"; }
! grep -q "Name error" "$work/job/first.log" || fail "the socket could not be made: $(cat "$work/job/first.log")"
# Each image resized once: by the window, which took it and said nothing to its start, or by the
# start that was answered, or said that it heard, too late.
by_window=0 late=""
for start in later:later many:last; do
  log="$work/job/${start%%:*}.log" image="${start##*:}_s.jpg"
  if grep -q -e "did not answer" -e "stopped waiting for this start" "$log"; then
    [ -s "$work/job/own/$image" ] && [ ! -e "$work/job/out/$image" ] ||
      fail "$image was not resized once, by the start that was answered too late: $(cat "$log")"
    late+=" ${start%%:*}"
  else
    [ ! -s "$log" ] || fail "a second start that was taken said: $(cat "$log")"
    [ -s "$work/job/out/$image" ] && [ ! -e "$work/job/own/$image" ] || fail "$image was not resized once, by the window"
    by_window=$((by_window + 1))
  fi
done
[ "$(count "$work/job/out")" -eq $((images + by_window)) ] ||
  fail "expected $((images + by_window)) images, found $(count "$work/job/out")"
echo "ok: second starts during a job had their images resized, 100,001 paths taken whole${late:+ (answered too late, resized by the start itself:$late)}"

# --- Eight connections held on the socket, each sending a byte of a path each half second: a
# second start meanwhile hears that the window does not take its image and resizes it in a window
# of its own, however long it takes to start. Fallen silent, the connections are cut off soon, and
# a start after that is taken again. ---
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/idle/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/idle/out"
prefs "$XDG_CONFIG_HOME" "$work/idle/out/"
"$pelbrix" >"$work/idle/first.log" 2>&1 &
running=$!
await_own_socket "$XDG_RUNTIME_DIR" "$running" || fail "pelbrix made no socket"
socket=$window_socket
python3 - "$socket" "$work/idle/silent" >"$work/idle/holder.log" <<'PY' &
import os, socket, sys, time
folder = os.open(os.path.dirname(sys.argv[1]), os.O_RDONLY | os.O_DIRECTORY)
held = []
for _ in range(8):
    s = socket.socket(socket.AF_UNIX)
    s.connect(f"/proc/self/fd/{folder}/{os.path.basename(sys.argv[1])}")  # as the program, at any depth
    # A start of this kind, launched at no time, with one path of 4096 bytes to come.
    s.sendall(b"Pbx\x02" + bytes(24) + b"\0\0\0\1\0\0\x10\0")
    held.append(s)
print("holding", flush=True)
while not os.path.exists(sys.argv[2]):
    try:
        for s in held:
            s.sendall(b"x")
    except OSError as e:
        sys.exit("a connection that was sending was cut off: %s" % e)
    start = time.monotonic()
    time.sleep(0.5)
for s in held:
    s.settimeout(60)
    if s.recv(1) != b"":  # nothing comes: b"" once the window cuts the connection off
        sys.exit("the window sent something")
print("cut off %.1f s after they fell silent" % (time.monotonic() - start), flush=True)
PY
holder=$!
for _ in $(seq 600); do grep -q holding "$work/idle/holder.log" && break; sleep 0.1; done
second_start "$work/idle/second.log" "$work/in/later.jpg"
! taken "$work/idle/second.log" || fail "the ninth connection was taken: $(cat "$work/idle/second.log")"
[ -s "$work/idle/out/later_s.jpg" ] || fail "the second start's image was not resized"
touch "$work/idle/silent"
wait "$holder" || fail "the connections were not held, or not cut off once silent: $(cat "$work/idle/holder.log")"
cat "$work/idle/holder.log"
second_start "$work/idle/third.log"
taken "$work/idle/third.log" || fail "a start after the silent ones was not taken: $(cat "$work/idle/third.log")"
kill -0 "$running" 2>/dev/null || fail "the first window ended"
kill "$running"; wait "$running" 2>/dev/null || true; running=""
echo "ok: silent connections kept no second start's image from being resized"

# --- The window answers before it shows anything. Its own start named a missing file, whose
# message stays up (no one answers it here). A second start naming a missing file beside an image
# ends at once, names the missing one on standard error with why, and ends with status 1; one
# naming an image ends at once with status 0. A signal then ends the window, which names the two
# images it took and never resized. ---
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/boxed/config"
mkdir -p "$work/boxed/out"
prefs "$XDG_CONFIG_HOME" "$work/boxed/out/"
start_window "$work/boxed/first.log" "$work/in/gone.jpg"
sleep 1  # its message is up
code=0
timeout 60 "$pelbrix" "$work/in/nothere.jpg" "$work/in/later.jpg" >"$work/boxed/second.log" 2>&1 || code=$?
[ "$code" -eq 1 ] || { cat "$work/boxed/second.log" >&2; fail "a start naming a missing file ended: $(ended_how "$code" 60)"; }
grep -qx "$work/in/nothere.jpg: it does not exist" "$work/boxed/second.log" ||
  fail "the missing file was not named: $(cat "$work/boxed/second.log")"
! grep -q "later.jpg" "$work/boxed/second.log" || fail "the image taken was named: $(cat "$work/boxed/second.log")"
timeout 60 "$pelbrix" "$work/in/last.jpg" >"$work/boxed/third.log" 2>&1 ||
  { code=$?; cat "$work/boxed/third.log" >&2; fail "a start naming an image while the message is up ended: $(ended_how $code 60)"; }
[ ! -s "$work/boxed/third.log" ] || fail "a start that was taken said: $(cat "$work/boxed/third.log")"
kill "$running"
code=0
wait "$running" || code=$?
running=""
[ "$code" -eq 143 ] || fail "the window ended by SIGTERM with status $code"
for image in later.jpg last.jpg; do
  grep -qx "$work/in/$image" "$work/boxed/first.log" || fail "the window did not name $image: $(cat "$work/boxed/first.log")"
done
[ "$(count "$work/boxed/out")" -eq 0 ] || fail "images were resized while the message was up"
echo "ok: a start naming a missing file heard so at once; the window ended by a signal named what it had taken"

# --- A window that is stopped (SIGSTOP) answers nothing: a second start says so within seconds
# and resizes its image in a window of its own (the Default Set names its own target folder by
# then). Once the first goes on, it does not take the image too: a signal then finds nothing of
# other starts to name. ---
export XDG_CONFIG_HOME="$work/stopped/config"
mkdir -p "$work/stopped/first" "$work/stopped/own"
prefs "$XDG_CONFIG_HOME" "$work/stopped/first/"
start_window "$work/stopped/first.log"
prefs "$XDG_CONFIG_HOME" "$work/stopped/own/"
kill -STOP "$running"
second_start "$work/stopped/second.log" "$work/in/later.jpg"
kill -CONT "$running"
grep -q "did not answer (it gave no answer within 5 seconds); this start opens a window of its own" "$work/stopped/second.log" ||
  fail "the start did not say that no answer came: $(cat "$work/stopped/second.log")"
[ -s "$work/stopped/own/later_s.jpg" ] || fail "the start's own window did not resize its image"
# Answered in turn, after the connection of the start that gave up.
timeout 60 "$pelbrix" || fail "the window went on, but did not take a start without files ($(ended_how $? 60))"
kill "$running"
wait "$running" 2>/dev/null || true
running=""
! grep -q "later.jpg" "$work/stopped/first.log" || fail "the stopped window took the image too: $(cat "$work/stopped/first.log")"
[ "$(count "$work/stopped/first")" -eq 0 ] || fail "the stopped window resized the image too"
echo "ok: a start against a stopped window resized its image itself"

# --- A start stopped (as by Ctrl-Z) once it has sent its image, while the window answers it and
# waits 5 s for its word: the window stops waiting and says so. Going on, the start says that the
# window stopped waiting for it, not that it ended, and resizes its image in a window of its own;
# the first window, still there, does not take it. The moments are held by stopping both: the
# start is stopped once it waits for the answer (blocked in poll on its one socket), and the
# window's connection to it is watched coming and going. ---
# The sockets a process holds, by their inode.
sockets_of() { find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | sort; }
# Whether a process is blocked in poll on one descriptor: where the system does not name what a
# process waits in, by the call's number (poll's on x86-64, ppoll's there and on arm64).
awaits_one() {
  local number fds count rest wchan=""
  read -r number fds count rest <"/proc/$1/syscall" 2>/dev/null || return 1
  read -r wchan <"/proc/$1/wchan" 2>/dev/null || true
  [ "$count" = 0x1 ] || return 1
  case "$wchan" in
    *poll*) return 0 ;;
    "" | 0) [[ " 7 271 73 " == *" $number "* ]] ;;
    *) return 1 ;;
  esac
}
export XDG_CONFIG_HOME="$work/late/config"
mkdir -p "$work/late/first" "$work/late/own"
prefs "$XDG_CONFIG_HOME" "$work/late/first/"
start_window "$work/late/first.log"
prefs "$XDG_CONFIG_HOME" "$work/late/own/"
held=$(sockets_of "$running")
kill -STOP "$running"
"$pelbrix" "$work/in/later.jpg" >"$work/late/second.log" 2>&1 &
start=$!
for _ in $(seq 600); do awaits_one "$start" && break; sleep 0.1; done
awaits_one "$start" || fail "the start did not wait for its answer within a minute: $(cat "$work/late/second.log")"
kill -STOP "$start"
kill -CONT "$running"
connection=""
for _ in $(seq 1200); do
  if [ -z "$connection" ]; then
    connection=$(comm -13 <(echo "$held") <(sockets_of "$running") | head -n 1)
  elif ! sockets_of "$running" | grep -qxF "$connection"; then
    break
  fi
  sleep 0.1
done
[ -n "$connection" ] && ! sockets_of "$running" | grep -qxF "$connection" ||
  fail "the window did not take the start's connection and let it go within two minutes"
kill -CONT "$start"
code=0
timeout 300 tail --pid="$start" -f /dev/null || fail "the start's own window did not end its job within 300 s"
wait "$start" || code=$?
[ "$code" -eq 0 ] || { cat "$work/late/second.log" >&2; fail "the start ended with status $code"; }
grep -q "did not take the files (it stopped waiting for this start to say that it had heard its answer); this start opens a window of its own" \
  "$work/late/second.log" || fail "the start did not say that the window stopped waiting: $(cat "$work/late/second.log")"
[ -s "$work/late/own/later_s.jpg" ] || fail "the start's own window did not resize its image"
taken_at_once "$work/late/third.log"
terminate "$running" "the first window"
running=""
! grep -q "later.jpg" "$work/late/first.log" || fail "the first window took the image too: $(cat "$work/late/first.log")"
[ "$(count "$work/late/first")" -eq 0 ] || fail "the first window resized the image too"
echo "ok: a start stopped past the window's wait for its word said so, and resized its image itself"

# Two starts raced, the one launched first (of FIRST_IMAGE) reaching the socket last (held here
# before it runs the program): the window is the later one's (of LATER_IMAGE). The first start must
# end with status 0, saying nothing; then the window is awaited. Sets `code` to the window's status
# and `taken_ms` to the time from the launch to the first start's end.
race() {  # race FOLDER FIRST_IMAGE LATER_IMAGE [KEY=VALUE...]: the preset's, as prefs takes them
  local folder=$1 first_image=$2 later_image=$3 first launched
  shift 3
  export XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$folder/out"
  prefs "$XDG_CONFIG_HOME" "$folder/out/" "$@"
  mkfifo "$folder/go"
  (read -r _ <"$folder/go" && exec "$pelbrix" "$first_image") >"$folder/first.log" 2>&1 &
  first=$!
  launched=$(date +%s%N)
  start_window "$folder/window.log" "$later_image"
  echo go >"$folder/go"
  code=0
  wait "$first" || code=$?
  taken_ms=$((($(date +%s%N) - launched) / 1000000))
  [ "$code" -eq 0 ] && [ ! -s "$folder/first.log" ] ||
    fail "the start launched first ended with status $code: $(cat "$folder/first.log")"
  code=0
  timeout 300 tail --pid="$running" -f /dev/null || fail "the window did not quit after the job"
  wait "$running" || code=$?
  running=""
}

# --- Two starts raced (`pelbrix a.jpg & pelbrix later.jpg`): the image of the window's start, the
# one launched last, is the one resized; the first start's is taken (it ends with status 0) and
# replaced, so no job does it: the window names it as it quits after the job, with status 1. Taken
# after the window's start timer, as on a loaded machine, the first start's image comes after the
# job and is resized in one more, and the window ends with status 0. ---
race "$work/raced" "$work/in/a.jpg" "$work/in/later.jpg"
[ -s "$work/raced/out/later_s.jpg" ] || fail "the image of the start launched last was not resized"
if [ -e "$work/raced/out/a_s.jpg" ]; then
  [ "$taken_ms" -ge 2000 ] ||
    fail "the image of the start launched first was resized, though taken ${taken_ms} ms after the window's launch"
  [ "$code" -eq 0 ] || { cat "$work/raced/window.log" >&2; fail "the window ended with status $code"; }
  ! grep -q "a.jpg" "$work/raced/window.log" || fail "the window named the image it resized: $(cat "$work/raced/window.log")"
  how="resized in one more job"
else
  [ "$code" -eq 1 ] || { cat "$work/raced/window.log" >&2; fail "the window ended with status $code"; }
  grep -qx "$work/in/a.jpg" "$work/raced/window.log" ||
    fail "the window did not name the image it took and replaced: $(cat "$work/raced/window.log")"
  how="named by the window"
fi
echo "ok: of two starts raced, the image of the one launched last was resized (the other, taken ${taken_ms} ms after the window's launch, $how)"

# --- A double launch of one file that raced (a double-click that opens it twice): the start
# timer's job resizes it, and so the first start's item too, which the window does not name: it
# ends with status 0. Taken after the timer, the first start's is resized in one more job (numbered
# outputs that go on from the last number: a second output goes under a name of its own, also one
# of the first start's own window should it come after the window has quit). ---
race "$work/twice_raced" "$work/in/a.jpg" "$work/in/a.jpg" RenameMenuIDX=0 NameLastIndex=True
[ "$code" -eq 0 ] || { cat "$work/twice_raced/window.log" >&2; fail "the window ended with status $code"; }
! grep -q "a.jpg" "$work/twice_raced/window.log" ||
  fail "the window named the image it resized: $(cat "$work/twice_raced/window.log")"
[ "$(count "$work/twice_raced/out")" -ge 1 ] || fail "the image launched twice was not resized"
echo "ok: a double launch of one file that raced had it resized, named by nothing (taken ${taken_ms} ms after the window's launch)"

# --- Two signals back to back, as a logout may send them (SIGHUP, then SIGTERM at once), while an
# image handed over waits: the second may end the window before its event loop hears the first,
# and the image is named all the same. ---
export XDG_CONFIG_HOME="$work/twice/config" XDG_RUNTIME_DIR="$work/run"
write_prefs "$XDG_CONFIG_HOME"
start_window "$work/twice/first.log"
second_start "$work/twice/second.log" "$work/in/later.jpg"
kill -HUP "$running"
kill -TERM "$running"
code=0
wait "$running" || code=$?
running=""
[ "$code" -eq 143 ] || [ "$code" -eq 129 ] || fail "the window ended by SIGHUP and SIGTERM with status $code"
grep -qx "$work/in/later.jpg" "$work/twice/first.log" ||
  fail "the window ended by two signals did not name later.jpg: $(cat "$work/twice/first.log")"
echo "ok: a window ended by two signals back to back (status $code) named the image handed over"

# --- A window whose socket file was removed under it (a cleaner of the runtime folder) hears no
# later starts: the next start opens a window of its own. The first window's end leaves that
# window's socket file alone, and a third start hands its image to it: the third ends at once,
# saying nothing, and a signal then ends the second window, which names the image it took. ---
export XDG_CONFIG_HOME="$work/removed/config" XDG_RUNTIME_DIR="$work/removed/run"
mkdir -p "$work/removed/out"
mkdir -m 700 "$XDG_RUNTIME_DIR"
prefs "$XDG_CONFIG_HOME" "$work/removed/out/"
start_window "$work/removed/first.log"
first=$running
socket=$window_socket
rm "$socket"
start_window "$work/removed/second.log"
[ "$window_socket" = "$socket" ] || fail "the second window made its socket elsewhere: $window_socket"
terminate "$first" "the first window"
await_own_socket "$XDG_RUNTIME_DIR" "$running" && [ "$window_socket" = "$socket" ] ||
  fail "the first window's end removed the second window's socket file"
taken_at_once "$work/removed/third.log" "$work/in/later.jpg"
terminate "$running" "the second window"
running=""
grep -qx "$work/in/later.jpg" "$work/removed/second.log" ||
  fail "the second window did not name the image it took: $(cat "$work/removed/second.log")"
echo "ok: a window whose socket file was removed left the next window's alone, which took a later start"

# --- A relative runtime folder counts as unset: no folder is made in the working directory, and
# a second start with the same value finds the window all the same. (Without one, Qt makes a
# runtime folder of its own in the temporary folder: this test's.) ---
export XDG_CONFIG_HOME="$work/relative/config" XDG_CACHE_HOME="$work/relative/cache" XDG_RUNTIME_DIR=relative-run
export TMPDIR="$work/relative/tmp"
mkdir -p "$work/relative/cwd" "$TMPDIR"
prefs "$XDG_CONFIG_HOME" "$work/relative/"
(cd "$work/relative/cwd" && exec "$pelbrix") >"$work/relative/first.log" 2>&1 &
running=$!
await_own_socket "$XDG_CACHE_HOME/pelbrix" "$running" || fail "the window made no socket in the cache folder"
(cd "$work/relative/cwd" && timeout 60 "$pelbrix") ||
  fail "a second start with a relative runtime folder was not taken ($(ended_how $? 60))"
kill "$running"
wait "$running" 2>/dev/null || true
running=""
[ -z "$(ls -A "$work/relative/cwd")" ] || fail "a folder was made in the working directory: $(ls -A "$work/relative/cwd")"
echo "ok: a relative runtime folder made nothing in the working directory"
