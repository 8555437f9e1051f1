#!/usr/bin/env bash
# Builds a seed corpus for fuzz_datafile: the stored bad files, small valid
# files of the old layouts (versions 3 to 11), and, when the fuzz binary is
# given, current files of versions 13 and 14 that it writes itself. Each seed
# goes in twice, behind a reader byte for a whole read (0) and for a merge (11).
#   fuzz/make_corpus_datafile.sh /tmp/corpus_datafile [build-fuzz/fuzz/fuzz_datafile]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-corpus_datafile}"
binary="${2:-}"
mkdir -p "$out"

for f in "$root"/tests/data/datafile/fail/*.qda; do
    (printf '\x00'; cat "$f") > "$out/whole-$(basename "$f")"
    (printf '\x0b'; cat "$f") > "$out/merge-$(basename "$f")"
done

python3 - "$out" <<'PY'
import struct, sys, os
out = sys.argv[1]

def name(text, size):
    field = text.encode()[: size - 1]
    return field + b"\0" * (size - len(field))

def col_info(title):
    return struct.pack(">bbbbbbh", 90, 1, 1, 0, 3, 0, 0) + name(title, 128)

# Two columns: floats 1.5, 2.5 (masked), 4 named alpha; doubles 10, 20 named
# beta; from version 5 the note "old note".
def old_file(version):
    note = b"old note"
    b = struct.pack(">hh", version, 2)
    if version == 3:
        b += struct.pack(">hh", 3, 2) + b"\0" * 16
        b += name("alpha", 40) + name("beta", 40) + b"\0" * 320
        b += struct.pack(">hh", 0, 3) + b"\0" * 16 + b"\0" * 68
    elif version == 4:
        b += struct.pack(">hh", 3, 2) + b"\0" * 36
        b += struct.pack(">hh", 0, 3) + b"\0" * 36 + b"\0" * 428
    else:
        b += struct.pack(">hhhhi", 90, 0x0101, 3, 0, len(note))
        if version >= 8:
            b += struct.pack(">hb", 0, 1)
        if version >= 9:
            b += struct.pack(">h", 0)
        b += b"\0" * (491 if version >= 9 else 493 if version >= 8 else 496)
        b += struct.pack(">ii", 3, 2) if version >= 11 else struct.pack(">hh", 3, 2)
        b += struct.pack(">hh", 0, 3)
    if version >= 4:
        b += name("alpha", 40) + name("beta", 40)
    b += struct.pack(">fffhhh", 1.5, 2.5, 4.0, 1, 3, 1)
    if version >= 6:
        b += col_info("alpha")
    b += struct.pack(">ddhh", 10, 20, 1, 1)
    if version >= 6:
        b += col_info("beta")
    if version >= 5:
        b += note
    return b

for version in (3, 4, 5, 6, 7, 8, 9, 10, 11):
    data = old_file(version)
    for prefix, kind in ((b"\x00", "whole"), (b"\x0b", "merge")):
        with open(os.path.join(out, "%s-old-v%d.qda" % (kind, version)), "wb") as f:
            f.write(prefix + data)
PY

if [ -n "$binary" ]; then
    MP_FUZZ_DATAFILE_SEEDS="$out" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$binary" -runs=0 >/dev/null 2>&1 || true
fi
ls "$out" | wc -l
