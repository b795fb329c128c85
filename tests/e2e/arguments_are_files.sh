#!/usr/bin/env bash
# The real program started from a shell in a folder whose items are named like the toolkit's
# options ("pelbrix *" there): every argument is an item and none is taken as an option, so the
# program neither aborts nor loses the image after one; the first "--" is passed over. The items
# named like options are folders of images, so that nothing is named in a message no one here
# could close. Its temporary folder names a file: nothing the program needs lies there.
#   arguments_are_files.sh PATH_TO_PELBRIX
set -euo pipefail
pelbrix=${1:?usage: arguments_are_files.sh PATH_TO_PELBRIX}
source "$(dirname "$0")/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
export QT_QPA_PLATFORM=offscreen

mkdir -p "$work/in" "$work/out"
for name in a b c; do png "$work/in/$name.png" 64 48 200 40 40; done
mkdir -p "$work/in/-platform" "$work/in/-style"
png "$work/in/-platform/d.png" 64 48 200 40 40
png "$work/in/-style/e.png" 64 48 200 40 40
touch "$work/not-a-folder"
write_prefs "$work/config" "UseTarget=True" "DefaultTargetFolder=$work/out" "QuitAfterJob=True"
status=0
(cd "$work/in" && XDG_CONFIG_HOME="$work/config" TMPDIR="$work/not-a-folder" \
  timeout 60 "$pelbrix" -platform a.png -style b.png -- c.png) >"$work/log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/log" >&2; fail "pelbrix ended: $(ended_how "$status" 60)"; }
[ "$(ls "$work/out")" = $'01.jpg\n02.jpg\n03.jpg\n04.jpg\n05.jpg' ] || fail "wrote: $(ls "$work/out")"
for output in "$work"/out/*.jpg; do
  [ "$(jpeg_size "$output")" = 640x480 ] || fail "$output is $(jpeg_size "$output")"
done
echo "ok"
