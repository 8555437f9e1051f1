#!/bin/sh
# Writes the real-producer files of the import tests from texts.fods with
# the spreadsheet programs of Debian's packages libreoffice-calc-nogui and
# gnumeric (installed for this only; not part of the set-up). Run by hand
# after a change of texts.fods; the tests only read what it writes, and
# versions.txt names the versions that wrote them. tst_realproducers holds
# each file's expected cells.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/texts.fods" "$work/texts.fods"
cd "$work"
calc() {
    soffice --headless -env:UserInstallation="file://$work/profile" --convert-to "$1" --outdir "$work/out" "$2" >/dev/null 2>&1
}
# Comma and semicolon, every text cell in double quotes, UTF-8.
calc "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true" texts.fods && mv out/texts.csv "$here/calc-quoted.csv"
calc "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true" texts.fods && mv out/texts.csv "$here/calc-semicolon.csv"
calc xlsx texts.fods && mv out/texts.xlsx "$here/calc-texts.xlsx"
calc xls texts.fods && mv out/texts.xls "$here/calc-texts.xls"
calc ods texts.fods
ssconvert --export-type=Gnumeric_Excel:excel_biff7 out/texts.ods "$here/gnumeric-texts5.xls" 2>/dev/null
ssconvert --export-type=Gnumeric_Excel:excel_biff8 out/texts.ods "$here/gnumeric-texts8.xls" 2>/dev/null
ssconvert --export-type=Gnumeric_stf:stf_csv out/texts.ods "$here/gnumeric-texts.csv" 2>/dev/null
{
    soffice --version | head -n 1
    ssconvert --version | head -n 1
} > "$here/versions.txt"
