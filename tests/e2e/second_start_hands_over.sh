#!/usr/bin/env bash
# The real program as a user meets it: a first run makes its files by itself; later a running
# Pelbrix receives the images of a second start (as when files are opened with Pelbrix while it
# runs). Handed over at launch, the start timer runs the job without a click; with a Default Set
# that writes into a target folder unasked and quits after the job, the program ends by itself.
#   second_start_hands_over.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: second_start_hands_over.sh PATH_TO_PELBRIX}
work="$(mktemp -d)"
running=""
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$work/in" "$work/out"
status="$XDG_CONFIG_HOME/com.Pelbrix.plist"
defaultSet="$XDG_CONFIG_HOME/com.Pelbrix.Presets/Default Set.plist"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits up to ten seconds for a file to be there.
await() { for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }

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
"$pelbrix" & running=$!
await "$status" || fail "pelbrix did not start"

# A second start with the two images hands them over and ends at once.
timeout 20 "$pelbrix" "$work/in/a.jpg" "$work/in/b.png" || fail "the second start did not end at once (status $?)"

# The running program processes them and quits by itself.
code=0
for _ in $(seq 600); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
kill -0 "$running" 2>/dev/null && fail "pelbrix did not quit by itself after the job"
wait "$running" || code=$?
running=""
[ "$code" -eq 0 ] || fail "pelbrix ended with status $code"

written=$(find "$work/out" -maxdepth 1 -type f -name '*.jpg' | wc -l)
[ "$written" -eq 2 ] || fail "expected 2 written images, found $written: $(ls "$work/out")"
for f in "$work"/out/*.jpg; do
  [ "$(head -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = "ffd8" ] || fail "$f is not a JPEG file"
done
# Its close step ran: the status file holds a position again.
grep -q "<key>WinPosTop</key><string>[0-9-]" "$status" || fail "no window position stored"
echo "ok: the second start's images were written and the program quit by itself"
