#!/bin/sh
# Seeds for fuzz_plotscript: keyword soup and whole commands for the parser
# (first byte 0), and plot-script document records for the reader (first byte 1).
set -e
out=${1:?usage: make_corpus_plotscript.sh folder}
here=$(dirname "$0")
mkdir -p "$out"
python3 - "$out" "$here/../src/plotscript/PlotScriptKeywords.inc" <<'PY'
import random, re, struct, sys
out, table = sys.argv[1], sys.argv[2]
words = re.findall(r'\{"([a-z0-9_]+)"', open(table).read())
starts = ["script", "open", "loaddata", "exportpict", "exportmeta", "ref_dir", "close_options", "save_window"]
values = ["1", "-2.5", "1e3", "= 4", "\"a.txt\"", "yes", "= no", "(", ")", "=", "1,5", "\"\""]
rng = random.Random(7)
def write(name, data):
    open(f"{out}/{name}", "wb").write(data)
for i in range(60):
    parts = [rng.choice(starts)]
    for _ in range(rng.randint(1, 30)):
        parts.append(rng.choice(words) if rng.random() < 0.7 else rng.choice(values))
    write(f"soup-{i}", b"\x00" + " ".join(parts).encode())
commands = [
    'script plot_type line begin_group x 1 y 2 y 3 title "t" legend "l" end_group',
    'script x axis limits 0 100 y axis log2 x axis break width 1000 variable 1 to 3 color 2 add_fit 2 general 3 4',
    'loaddata file = "x.txt" delimiter comma skip 2 read_titles yes del_number 3',
    'exportpict x_size = auto type png compression tiff_lzw file "p"',
    'ref_dir directory = home', 'close_options save yes window 2 wintype plot',
    'save_window file "w"', 'open file "a"', 'execute("f")', 'title = yes 1 2 3 4',
]
for i, c in enumerate(commands):
    write(f"command-{i}", b"\x00" + c.encode())
def qstr(s):
    b = s.encode("utf-16-be")
    return struct.pack(">I", len(b)) + b
def selection(groups):
    b = struct.pack(">IhH", 0xF0000029, 1, groups)
    for g in range(groups):
        cols = [g + i for i in range(100)]
        b += struct.pack(">ih", -1 - g, 3) + struct.pack(">100h", *cols)
        b += struct.pack(">iihhhii", 0, 10, 0, 0, 0, -1, 0 if g % 2 == 0 else -2**31)
        b += struct.pack(">100h", *([0, 0, 1] + [0] * 97))
    return b
for i, (titles, legends, groups) in enumerate([(0, 0, []), (2, 1, [1]), (1, 3, [2, 0]), (5, 5, [40])]):
    b = struct.pack(">Ih", 0xF0000049, 1) + bytes([1, 0, 1]) + struct.pack(">iiii", 7, 1, 19, 5) + qstr("prefix_")
    b += struct.pack(">i", titles) + b"".join(qstr(f"title {t}") for t in range(titles))
    b += struct.pack(">i", legends) + b"".join(qstr(f"a,b {t}") for t in range(legends))
    b += struct.pack(">i", len(groups)) + b"".join(selection(n) for n in groups)
    write(f"record-{i}", b"\x01" + b)
PY
