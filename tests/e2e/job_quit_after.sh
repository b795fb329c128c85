#!/usr/bin/env bash
# The real program, started with images on its command line, a preset that writes into a default
# target folder unasked and quits after the job: it must resize the images and exit by itself.
# A second run turns the images, stamps both watermarks and skips one image by a size limit.
#   job_quit_after.sh PATH_TO_PELBRIX
set -euo pipefail

pelbrix=${1:?usage: job_quit_after.sh PATH_TO_PELBRIX}
source "$(dirname "$0")/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
export QT_QPA_PLATFORM=offscreen

# The pixels of an output, as djpeg gives them.
near() {  # near JPEG X Y R G B: the pixel at X, Y is within 40 levels of R, G, B in every channel
  djpeg -pnm -outfile "$work/probe.ppm" "$1" || fail "djpeg cannot read $1"
  python3 - "$work/probe.ppm" "${@:2}" <<'EOF'
import re, sys
path, (x, y, *want) = sys.argv[1], map(int, sys.argv[2:])
data = open(path, "rb").read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)  # then the pixels, 3 bytes each
width = int(header.group(1))
at = header.end() + 3 * (y * width + x)
have = list(data[at:at + 3])
if any(abs(h - w) > 40 for h, w in zip(have, want)):
    sys.exit(f"pixel {x},{y} is {have}, not near {want}")
EOF
}

run_pelbrix() {  # run_pelbrix CONFIG_DIR FILES...: must exit by itself, with status 0
  local config=$1
  shift
  local status=0
  XDG_CONFIG_HOME=$config timeout 60 "$pelbrix" "$@" >"$work/log" 2>&1 || status=$?
  [ "$status" -ne 124 ] || { cat "$work/log" >&2; fail "pelbrix did not quit after the job: the wait ran out after 60 s"; }
  [ "$status" -eq 0 ] || { cat "$work/log" >&2; fail "pelbrix exited with status $status"; }
}

# --- 1: two images, written unasked, and the program quits ---
mkdir -p "$work/one/images" "$work/one/out"
png "$work/one/images/first.png" 400 300 200 40 40
png "$work/one/images/second.png" 300 400 40 200 40
write_prefs "$work/one/config" "UseTarget=True" "DefaultTargetFolder=$work/one/out" \
  "QuitAfterJob=True"
run_pelbrix "$work/one/config" "$work/one/images/first.png" "$work/one/images/second.png"
[ "$(ls "$work/one/out")" = $'01.jpg\n02.jpg' ] || fail "case 1 wrote: $(ls "$work/one/out")"
[ "$(jpeg_size "$work/one/out/01.jpg")" = 640x480 ] || fail "case 1: 01.jpg is $(jpeg_size "$work/one/out/01.jpg")"
[ "$(jpeg_size "$work/one/out/02.jpg")" = 640x480 ] || fail "case 1: 02.jpg is $(jpeg_size "$work/one/out/02.jpg")"
grep -q "<key>NameLastIndexValue</key><string>3</string>" "$work/one/config/com.Pelbrix.Presets/Default Set.plist" ||
  fail "case 1: the last number was not stored"

# --- 2: turned, both watermarks, one image skipped by a width limit ---
mkdir -p "$work/two/images" "$work/two/out"
png "$work/two/images/a.png" 400 300 200 40 40 40 200 40  # red left half, green right half
png "$work/two/images/b.png" 200 150 40 200 40
png "$work/two/images/c.png" 500 400 40 40 200
png "$work/two/mark.png" 20 20 255 0 255
write_prefs "$work/two/config" "UseTarget=True" "DefaultTargetFolder=$work/two/out" \
  "QuitAfterJob=True" "ResizeMenuIDX=4" "LongSide=200" "Rotation=2" \
  "LimitMenu_=2" "LimitW_=300" \
  "WMiStatus=True" "WMiPath=$work/two/mark.png" "WMiX=100" "WMiY=100" \
  "WMtStatus=True" "WMtText=Pelbrix" "WMtSize=24" "WMtColor=&h000000" "WMtX=50" "WMtY=50"
run_pelbrix "$work/two/config" "$work/two/images/a.png" "$work/two/images/b.png" "$work/two/images/c.png"
[ "$(ls "$work/two/out")" = $'01.jpg\n02.jpg' ] || fail "case 2 wrote: $(ls "$work/two/out")"
[ "$(jpeg_size "$work/two/out/01.jpg")" = 150x200 ] || fail "case 2: 01.jpg is $(jpeg_size "$work/two/out/01.jpg")"
[ "$(jpeg_size "$work/two/out/02.jpg")" = 160x200 ] || fail "case 2: 02.jpg is $(jpeg_size "$work/two/out/02.jpg")"
# A quarter turn clockwise takes the red left half to the top; the magenta mark stands in the
# bottom right corner, stamped after the turn.
near "$work/two/out/01.jpg" 4 4 200 40 40 || fail "case 2: 01.jpg's top left corner"
near "$work/two/out/01.jpg" 4 195 40 200 40 || fail "case 2: 01.jpg's bottom left corner"
near "$work/two/out/01.jpg" 145 195 255 0 255 || fail "case 2: 01.jpg's bottom right corner"

# --- 3: a status file or the remembered preset that is a named pipe or a link to /dev/zero: the
# program starts as without that file, and the job runs to its end within 20 s and 300 MB ---
for odd in pipe zero; do
  for item in status preset; do
    dir="$work/odd-$odd-$item"
    mkdir -p "$dir/out"
    png "$dir/a.png" 64 48 200 40 40
    write_prefs "$dir/config" "UseTarget=True" "DefaultTargetFolder=$dir/out" "QuitAfterJob=True"
    path="$dir/config/com.Pelbrix.plist"
    if [ "$item" = preset ]; then
      path="$dir/config/com.Pelbrix.Presets/Mine.plist"
      printf '%s' '<plist version="1.0"><dict><key>PresetStatus</key><string>1</string>' \
        '<key>WinPosLeft</key><string>100</string><key>WinPosTop</key><string>170</string>' \
        '<key>PresetName</key><string>Mine</string></dict></plist>' >"$dir/config/com.Pelbrix.plist"
    fi
    rm -f "$path"
    if [ "$odd" = pipe ]; then mkfifo "$path"; else ln -s /dev/zero "$path"; fi
    status=0
    XDG_CONFIG_HOME="$dir/config" /usr/bin/time -f "%e %M" -o "$dir/cost" \
      timeout 20 "$pelbrix" "$dir/a.png" >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$work/log" >&2; fail "case 3 ($item: $odd): $(ended_how "$status" 20)"; }
    [ "$(ls "$dir/out")" = 01.jpg ] || fail "case 3 ($item: $odd) wrote: $(ls "$dir/out")"
    read -r seconds kilobytes <"$dir/cost"
    [ "$kilobytes" -le $((300 * 1024)) ] || fail "case 3 ($item: $odd): $kilobytes KB at the peak"
    echo "case 3 ($item: $odd): $seconds s, $kilobytes KB"
  done
done

# --- 4: names that are not UTF-8 (Latin-1, as from an old archive): a folder of them and one of
# them named alone are read and written under their own bytes with the rename pattern ---
latin1=$(printf 'caf\xe9')
odd=$(printf '\xff\xfe')
mkdir -p "$work/three/archiv$latin1" "$work/three/out" "$work/three/one"
for name in "$latin1" "$odd" ok; do png "$work/three/archiv$latin1/$name.png" 120 90 40 40 200; done
write_prefs "$work/three/config" "UseTarget=True" "DefaultTargetFolder=$work/three/out" \
  "QuitAfterJob=True" "RenameMenuIDX=3" "NameSuffix=_small"
run_pelbrix "$work/three/config" "$work/three/archiv$latin1"
[ "$(ls "$work/three/out" | LC_ALL=C sort)" = "$latin1"_small.jpg$'\n'ok_small.jpg$'\n'"$odd"_small.jpg ] ||
  fail "case 4 wrote: $(ls -b "$work/three/out")"
[ "$(jpeg_size "$work/three/out/${latin1}_small.jpg")" = 640x480 ] || fail "case 4: the Latin-1 image is not a JPEG"
write_prefs "$work/three/config" "UseTarget=True" "DefaultTargetFolder=$work/three/one" \
  "QuitAfterJob=True" "RenameMenuIDX=3" "NameSuffix=_small"
run_pelbrix "$work/three/config" "$work/three/archiv$latin1/$odd.png"
[ "$(ls "$work/three/one")" = "$odd"_small.jpg ] || fail "case 4, one file, wrote: $(ls -b "$work/three/one")"

echo "ok"
