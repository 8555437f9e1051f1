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
# Text files in Windows-1252 with dates before 1904, from text-old-dates.fods:
# LibreOffice tab-delimited, and Gnumeric comma-delimited, which writes the
# minus of a negative number as an en dash (0x96) in that encoding.
cp "$here/text-old-dates.fods" "$work/text-old-dates.fods"
calc "csv:Text - txt - csv (StarCalc):9,34,1,1,,0,false" text-old-dates.fods && mv out/text-old-dates.csv "$here/text-calc-1252-dates.txt"
calc ods text-old-dates.fods
ssconvert --export-type=Gnumeric_stf:stf_assistant -O "separator=, charset=windows-1252 format=preserve" out/text-old-dates.ods "$here/text-gnumeric-1252.csv" 2>/dev/null
{
    soffice --version | head -n 1
    ssconvert --version | head -n 1
} > "$here/versions.txt"
