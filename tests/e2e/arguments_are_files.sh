#!/usr/bin/env bash
# The real program started from a shell in a folder whose files are named like the toolkit's
# options ("pelbrix *" there): every argument is a file and none is taken as an option, so the
# program neither aborts nor loses the image after one; the first "--" is passed over. Its
# temporary folder names a file: nothing the program needs lies there.
#   arguments_are_files.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: arguments_are_files.sh PATH_TO_PELBRIX}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
source "$(dirname "$0")/lib/common.bash"

mkdir -p "$work/in" "$work/out"
for name in a b c; do png "$work/in/$name.png" 64 48 200 40 40; done
printf 'not an image' >"$work/in/-platform"
printf 'not an image' >"$work/in/-style"
touch "$work/not-a-folder"
write_prefs "$work/config" "UseTarget=True" "DefaultTargetFolder=$work/out" "QuitAfterJob=True"
status=0
(cd "$work/in" && XDG_CONFIG_HOME="$work/config" TMPDIR="$work/not-a-folder" \
  timeout 60 "$pelbrix" -platform a.png -style b.png -- c.png) >"$work/log" 2>&1 || status=$?
# The two files named like options are no images: the job leaves them out, which the exit
# status may count against it; an abort (134) or a hang (124) is a failure either way.
[ "$status" -le 1 ] || { cat "$work/log" >&2; fail "pelbrix exited with status $status"; }
[ "$(ls "$work/out")" = $'01.jpg\n02.jpg\n03.jpg' ] || fail "wrote: $(ls "$work/out")"
for output in "$work"/out/*.jpg; do
  [ "$(jpeg_size "$output")" = 640x480 ] || fail "$output is $(jpeg_size "$output")"
done
echo "ok"
