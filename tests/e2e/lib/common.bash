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
  local config=$1
  shift
  mkdir -p "$config/com.Pelbrix.Presets"
  python3 - "$config" "$@" <<'EOF'
import sys
from xml.sax.saxutils import escape
config, changes = sys.argv[1], dict(a.split("=", 1) for a in sys.argv[2:])
factory = [
    ("PrefTabIDX", "0"), ("ResizeMenuIDX", "1"), ("SizePercent", "31"), ("Width", "640"),
    ("Height", "480"), ("FixedWH", "W"), ("LongSide", "800"), ("CFactor", "50"),
    ("RenameMenuIDX", "0"), ("NameNummer", "1"), ("NameNummerFormat", "00"),
    ("NameIncrement", "1"), ("NamePrefix", ""), ("NameSuffix", ""), ("NameFind", ""),
    ("NameReplace", ""), ("NameLastIndex", "False"), ("NameLastIndexValue", "1"),
    ("DefaultTargetFolder", ""), ("UseTarget", "False"), ("Quality", "80"),
    ("FileArrangement_", "0"), ("FileArrangementStatus", "False"), ("AddFiles", "False"),
    ("SubFolder", "False"), ("OFDate", "False"), ("QuitAfterJob", "False"),
    ("Resolution", "72"), ("Rotation", "0"), ("WMTabIDX", "0"), ("WMtStatus", "False"),
    ("WMtText", "Pelbrix"), ("WMtFont", ""), ("WMtFontIDX", "0"), ("WMtFontStyle", "0"),
    ("WMtSize", "18"), ("WMtColor", "&hB2B2B2"), ("WMtOpacity", "False"),
    ("WMtOpacityValue", "60"), ("WMtX", "1"), ("WMtY", "100"), ("WMiStatus", "False"),
    ("WMiPath", ""), ("WMiSize", "100"), ("WMiOpacity", "False"), ("WMiOpacityValue", "60"),
    ("WMiX", "1"), ("WMiY", "100"), ("LimitMenu_", "0"), ("LimitH_", "600"),
    ("LimitW_", "800"), ("LPL_", "W"), ("LPP_", "H"), ("LPLvalue_", "800"),
    ("LPPvalue_", "600"), ("LimitDateC_", "10102010"), ("LimitDateCMenu_", "0"),
    ("LimitDateM_", "10102010"), ("LimitDateMMenu_", "0"),
    ("LimitDateCRange_", "1010201011112011"), ("LimitDateMRange_", "1010201011112011"),
]
assert len(factory) == 61 and set(changes) <= {k for k, _ in factory}, changes
def plist(pairs):
    body = "".join(f"<key>{k}</key><string>{escape(v)}</string>" for k, v in pairs)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>'
            + body + "</dict></plist>\n")
open(f"{config}/com.Pelbrix.Presets/Default Set.plist", "w").write(
    plist([(k, changes.get(k, v)) for k, v in factory]))
open(f"{config}/com.Pelbrix.plist", "w").write(
    plist([("PresetStatus", "0"), ("WinPosLeft", "100"), ("WinPosTop", "170")]))
EOF
}
