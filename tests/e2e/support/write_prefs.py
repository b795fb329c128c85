#!/usr/bin/env python3
# Writes the Default Set (all keys, factory values unless given as KEY=VALUE) and the status file
# into a preferences folder, as a first run would leave them.
#   write_prefs.py CONFIG_DIR KEY=VALUE...
import os
import sys
from xml.sax.saxutils import escape
config, changes = sys.argv[1], dict(a.split("=", 1) for a in sys.argv[2:])
os.makedirs(f"{config}/com.Pelbrix.Presets", exist_ok=True)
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
