#!/usr/bin/env bash
# Seeds for fuzz_plotscriptfile: plot-script files of versions 1 to 3 with
# and without groups, a version-4 header with the plot file's kind, and, when
# the fuzz binary is given, version-4 files without and with an embedded
# template plot that it writes itself.
#   fuzz/make_corpus_plotscriptfile.sh /tmp/corpus_plotscriptfile [build-fuzz/fuzz/fuzz_plotscriptfile]
set -euo pipefail
out="${1:-corpus_plotscriptfile}"
binary="${2:-}"
mkdir -p "$out"

python3 - "$out" <<'PY'
import os, struct, sys
out = sys.argv[1]

def field(text, size):
    b = text.encode()[: size - 1]
    return b + b"\0" * (size - len(b))

# One old selection record of one group, in form 0 (full) or 1, 2 (short).
def selection(form, window):
    groups, columns = 40, (100 if form == 0 else 21)
    b = struct.pack(">h", 1)
    b += struct.pack(">40h", window, *([0] * 39))
    b += struct.pack(">40h", 2, *([0] * 39))
    for g in range(groups):
        b += struct.pack(">%dh" % columns, *([0, 1] + [0] * (columns - 2)) if g == 0 else [0] * columns)
    rows = ">40h" if form == 2 else ">40i"
    b += struct.pack(rows, *([0] * 40)) + struct.pack(rows, 9, *([0] * 39))
    b += struct.pack(">40h", *([0] * 40)) * 3
    b += struct.pack(">40i", *([window] + [0] * 39))
    if form == 0:
        b += struct.pack(">40i", *([0] * 40)) + struct.pack(">4000h", *([0] * 4000))
    else:
        b += struct.pack(">40i", *([2] + [0] * 39))
    return b

def old_file(version, save_mode, groups, attached):
    titles = b"first\r\n\r\nthird"
    legends = b"a, b"
    b = struct.pack(">hh", version, attached) + b"\0" * 76 + field("template.qpc", 256)
    b += struct.pack(">hhhhh", 1, save_mode, 1, 1, 2) + field("old_", 40)
    b += struct.pack(">i", len(titles)) + titles + struct.pack(">i", len(legends)) + legends
    b += struct.pack(">h", groups)
    form = {1: 2, 2: 1, 3: 0}[version]
    for g in range(groups):
        b += selection(form, 900 + g)
    return b + b"\0" * 17

for version in (1, 2, 3):
    for save_mode, groups, attached in ((0, 0, 0), (6, 1, 0), (5, 2, 1)):
        name = "old-v%d-mode%d-groups%d.qsc" % (version, save_mode, groups)
        open(os.path.join(out, name), "wb").write(old_file(version, save_mode, groups, attached))

kind = b"marigoldPlot/plot-file-binary"
head = struct.pack(">hIi", 4, 0xAB00EF00, len(kind)) + kind + struct.pack(">ib", 18, 0)
open(os.path.join(out, "v4-plot-kind.qsc"), "wb").write(head + b"\0" * (512 - len(head)))
PY

if [ -n "$binary" ]; then
    # The target exits once the seeds are written, which libFuzzer takes for
    # a crash of the empty input: its artifact goes beside the seeds, not into
    # the current folder, and is removed.
    MP_FUZZ_PLOTSCRIPTFILE_SEEDS="$out" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$binary" -runs=0 \
        -artifact_prefix="$out/seedrun-" >/dev/null 2>&1 || true
    rm -f "$out"/seedrun-*
fi
ls "$out" | wc -l
