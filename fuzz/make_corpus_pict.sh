#!/bin/sh
# Seeds for fuzz_pict and fuzz_oldrecords, written by the legacy tests from
# their hand-built pictures and records: make_corpus_pict.sh BUILD DIR_PICT DIR_RECORDS
set -e
build=$1
mkdir -p "$2" "$3"
MP_FUZZ_SEED_DIR="$2" QT_QPA_PLATFORM=offscreen "$build/tests/legacy/tst_pictdrawing" packBits >/dev/null
MP_FUZZ_SEED_DIR="$3" QT_QPA_PLATFORM=offscreen "$build/tests/legacy/tst_oldrecords" orderListEntry >/dev/null
