#!/usr/bin/env bash
# corpus_from_fixtures.sh OUT FIXTURES READER...
# Copies every FIXTURES/*/*.bin whose name starts with one of the reader names
# into OUT, with that reader's index (its place in the list) in front, as the
# fuzz targets expect their inputs.
set -euo pipefail
out="$1"
fixtures="$2"
shift 2
readers=("$@")
mkdir -p "$out"
for f in "$fixtures"/*/*.bin; do
  prefix="$(basename "$f")"; prefix="${prefix%%-*}"
  for i in "${!readers[@]}"; do
    if [ "${readers[$i]}" = "$prefix" ]; then
      { printf "\\x$(printf %02x "$i")"; cat "$f"; } > "$out/$(basename "$f")"
    fi
  done
done
echo "$(ls "$out" | wc -l) seeds in $out"
