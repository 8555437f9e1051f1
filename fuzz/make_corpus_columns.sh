#!/usr/bin/env bash
# Builds a seed corpus for fuzz_columns from the stored column inputs, in the
# reader order of tests/data/columns/ColumnReaders.h.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec "$root/fuzz/corpus_from_fixtures.sh" "${1:-corpus_columns}" "$root/tests/data/columns_fixtures" \
  numberformat columninfo reginfo floatcolumn textcolumn timecolumn doublecolumn longcolumn \
  oldfloat oldtext oldtime olddouble oldlong headercolumn
