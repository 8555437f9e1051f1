#!/usr/bin/env bash
# Builds a seed corpus for fuzz_streams from the stored stream inputs, in the
# reader order of tests/core/streams/StreamReaders.h.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec "$root/fuzz/corpus_from_fixtures.sh" "${1:-corpus_streams}" "$root/tests/data/streams" \
  papersize namepathpair recentfiles font labelfont carbonrects carbonpoints carboncolor numberarrays bytefields
