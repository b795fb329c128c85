# What the end-to-end scripts share: failing with a message, test images made by hand, and a
# preferences folder written as the program writes it. Sourced, never run.

# The system's Python (scripts/deps installs it): a version manager's shim in front of it on the
# PATH costs half a second a call, and the scripts call it some twenty times.
python3() {
  if [ -x /usr/bin/python3 ]; then /usr/bin/python3 "$@"; else command python3 "$@"; fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# How a command run under `timeout SECONDS` ended: its status, or that the wait ran out (124).
ended_how() {  # ended_how STATUS SECONDS
  if [ "$1" -eq 124 ]; then echo "the wait ran out after $2 s"; else echo "status $1"; fi
}

# Blocks until FILE (made before PID writes to it) holds TEXT or the process PID has ended, for
# SECONDS at most: fails when they run out first, saying so and what was awaited.
await_text_or_end() {  # await_text_or_end FILE TEXT PID SECONDS WHAT
  local began=$SECONDS
  grep -q -m1 -F -- "$2" < <(timeout "$4" tail -n +1 -f --pid="$3" "$1") && return 0
  ! any_running "$3" || fail "$5: the wait ran out after $((SECONDS - began)) s"
}

png() {  # png PATH WIDTH HEIGHT R G B [R G B of the right half]
  python3 - "$@" <<'EOF'
import struct, sys, zlib
path, w, h, *rgb = sys.argv[1], *map(int, sys.argv[2:])
left, right = bytes(rgb[:3]), bytes(rgb[3:6] or rgb[:3])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + left * (w // 2) + right * (w - w // 2) for _ in range(h))
data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(path, "wb").write(data)
EOF
}

jpeg_size() {  # prints "WIDTHxHEIGHT" of a JPEG file, or nothing when it is none
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
if data[:2] != b"\xff\xd8":
    sys.exit(0)
i = 2
while i + 4 <= len(data):
    marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        h, w = struct.unpack(">HH", data[i + 5:i + 9])
        print(f"{w}x{h}")
        break
    i += 2 + length
EOF
}

# Writes the Default Set (all keys, factory values unless given as KEY=VALUE) and the status file.
write_prefs() {  # write_prefs CONFIG_DIR KEY=VALUE...
  python3 "$(dirname "${BASH_SOURCE[0]}")/../support/write_prefs.py" "$@"
}

# Whatever a script starts ends with it, on every road out (a failed check, a signal, the end):
# every process below it, at any depth, and the folders named. The trap runs without `set -e`, so
# that a process already gone cannot stop it before the rest is done. The programs started get a
# runtime folder of their own in the first folder (for their sockets, and Qt's, which would make
# one in the temporary folder), never the user's session's.
leave_nothing_behind() {  # leave_nothing_behind FOLDER...
  folders_to_remove=("$@")
  trap end_what_was_started EXIT
  export XDG_RUNTIME_DIR="$1/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

end_what_was_started() {
  set +e
  processes_below $$
  local pid
  # A stopped process ends only once it goes on.
  for pid in "${below[@]}"; do kill -TERM "$pid" 2>/dev/null; kill -CONT "$pid" 2>/dev/null; done
  # Xvfb removes its lock and socket as it ends; what has not ended after 10 s is killed.
  for _ in $(seq 100); do any_running "${below[@]}" || break; sleep 0.1; done
  for pid in "${below[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  # Only those: a bare `wait` waits for every process substitution bash still counts as running.
  wait "${below[@]}" 2>/dev/null
  rm -rf "${folders_to_remove[@]}"
}

# Sets `below` to the processes below PID, at any depth, read from /proc: a `ps` started for it
# would be one of them.
processes_below() {  # processes_below PID
  local -A parent_of=()
  local stat line pid rest parent
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    pid=${stat#/proc/}
    rest=${line##*) }  # past the command's name, which may hold spaces and ")"
    rest=${rest#* }
    parent_of[${pid%/stat}]=${rest%% *}
  done
  below=()
  local -a parents=("$1")
  while ((${#parents[@]})); do
    local -a next=()
    for pid in "${!parent_of[@]}"; do
      for parent in "${parents[@]}"; do [ "${parent_of[$pid]}" != "$parent" ] || next+=("$pid"); done
    done
    below+=("${next[@]}")
    parents=("${next[@]}")
  done
}

any_running() {  # any_running PID...: whether one of them has not ended (a zombie has)
  local pid line
  for pid in "$@"; do
    { read -r line <"/proc/$pid/stat"; } 2>/dev/null || continue
    line=${line##*) }
    [ "${line%% *}" = Z ] || return 0
  done
  return 1
}
