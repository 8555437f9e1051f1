#!/usr/bin/env bash
# Builds a seed corpus for fuzz_streams from the stored stream inputs: each
# file gets the index of its reader (tests/core/streams/StreamReaders.h) in front.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-corpus_streams}"
mkdir -p "$out"
readers=(papersize namepathpair recentfiles font labelfont carbonrects carbonpoints carboncolor numberarrays bytefields)
for f in "$root"/tests/data/streams/*/*.bin; do
  prefix="$(basename "$f")"; prefix="${prefix%%-*}"
  for i in "${!readers[@]}"; do
    if [ "${readers[$i]}" = "$prefix" ]; then
      { printf "\\x$(printf %02x "$i")"; cat "$f"; } > "$out/$(basename "$f")"
    fi
  done
done
echo "$(ls "$out" | wc -l) seeds in $out"
