#!/bin/sh
# Writes the fuzz seeds of the files beside it: seeds/excel for fuzz_excel
# (a reader byte, 0 compound file or 4 package, then the file) and
# seeds/text for fuzz_textimport (delimiter kind, separator count and
# option bytes with Read Titles, then the file). Run after make.sh; a fuzz
# run takes a folder of them as its corpus.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$here/seeds"
mkdir -p "$here/seeds/excel" "$here/seeds/text"
seed() { # out, leading bytes (octal escapes), file
    { printf "$2"; cat "$3"; } > "$1"
}
for f in "$here"/*.xls; do seed "$here/seeds/excel/$(basename "$f").bin" '\000' "$f"; done
for f in "$here"/*.xlsx; do seed "$here/seeds/excel/$(basename "$f").bin" '\004' "$f"; done
# Comma (4) or Other (3, ';'), one delimiter, titles.
for f in "$here"/calc-quoted.csv "$here"/gnumeric-texts.csv; do
    seed "$here/seeds/text/$(basename "$f").bin" '\004\000\001' "$f"
done
seed "$here/seeds/text/calc-semicolon.csv.bin" '\003\000\001' "$here/calc-semicolon.csv"
