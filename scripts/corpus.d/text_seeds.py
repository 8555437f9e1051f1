#!/usr/bin/python3
"""Writes fuzz_textimport seeds of the files under the given folders that
really are delimited data, chosen by what they hold, not by their names:

    text_seeds.py <out folder> <folder>...

A file is taken when it is text (UTF-8, UTF-16 with its byte-order mark, or
8-bit without NUL bytes), has at least three records, and one delimiter (tab,
comma, semicolon or runs of spaces) splits at least three fifths of them into
the same number of two or more fields (quoted fields as CSV has them). Each file gives two seeds in the
layout of tests/import/textimport/TextFuzzInput.h: read whole and merged,
with the delimiter found, one separator (runs of spaces: one or more) and
Read Titles when its first line holds a field that is no number."""

import csv
import hashlib
import io
import os
import re
import sys
from collections import Counter

LIMIT = 64 * 1024
PER_FOLDER = 400
# TextFormatRecord's delimiter kinds and separator counts.
TAB, SPACE, OTHER, COMMA = 0, 1, 3, 4
ONE, GE_ONE = 0, 1
# The fuzz target's Other delimiter is ';'.
DELIMITERS = [(TAB, ONE, "\t"), (COMMA, ONE, ","), (OTHER, ONE, ";"), (SPACE, GE_ONE, None)]
NUMBER = re.compile(r"^\s*[-+\u2212]?(\d+[.,]?\d*|[.,]\d+)([eE][-+]?\d+)?\s*$")
SKIP_SUFFIXES = (".cpp", ".h", ".py", ".sh", ".cmake", ".md", ".svg", ".xml", ".html", ".ui", ".qrc", ".json",
                 ".fods", ".plot", ".bin",
                 ".formulas.csv")


def text_of(data):
    if data.startswith((b"\xff\xfe", b"\xfe\xff")):
        try:
            return data.decode("utf-16")
        except UnicodeDecodeError:
            return None
    if b"\0" in data:
        return None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def records(text, sep):
    """The records of a text split by sep (None: runs of spaces), with
    quoted fields holding delimiters and line breaks as CSV has them."""
    if sep is None:
        return [l.split() for l in text.splitlines() if l.strip()]
    try:
        return [r for r in csv.reader(io.StringIO(text, newline=""), delimiter=sep) if any(f.strip() for f in r)]
    except csv.Error:
        return []


def delimiter_of(text):
    best = None
    for kind, count, sep in DELIMITERS:
        rows = records(text, sep)
        if len(rows) < 3:
            continue
        width, n = Counter(len(r) for r in rows).most_common(1)[0]
        if width >= 2 and n * 5 >= len(rows) * 3 and (best is None or n > best[0]):
            best = (n, kind, count, rows[0])
    return best


def delimited_files(folder, seen):
    """(path, data, delimiter found) of the delimited files under folder."""
    found = []
    for dirpath, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(dirpath, name)
            if name.lower().endswith(SKIP_SUFFIXES) or name == "CMakeLists.txt":
                continue
            try:
                if not 16 <= os.path.getsize(path) <= LIMIT:
                    continue
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            digest = hashlib.sha1(data).hexdigest()[:12]
            if digest in seen:
                continue
            text = text_of(data)
            delimiter = delimiter_of(text) if text else None
            if delimiter:
                seen.add(digest)
                found.append((path, data, digest, delimiter))
    return found


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seen = set()
    taken = 0
    for folder in sys.argv[2:]:
        files = delimited_files(folder, seen)
        # A folder gives at most PER_FOLDER files, picked evenly by their paths.
        step = max(1, -(-len(files) // PER_FOLDER))
        for path, data, digest, (_, kind, count, first) in sorted(files)[::step]:
            titles = any(f.strip() and not NUMBER.match(f) for f in first)
            options = bytes([kind, count, 1 if titles else 0])
            base = "%s-%s" % (digest, re.sub(r"[^A-Za-z0-9._-]", "_", os.path.basename(path))[:40])
            with open(os.path.join(out, "whole-" + base), "wb") as f:
                f.write(options + data)
            with open(os.path.join(out, "merge-" + base), "wb") as f:
                f.write(bytes([kind, count, options[2] | 0x08]) + data)
            taken += 1
    print("%d delimited files" % taken)


if __name__ == "__main__":
    main()
