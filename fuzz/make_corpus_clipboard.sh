#!/usr/bin/env bash
# Builds a seed corpus for fuzz_clipboard from the stored clipboard inputs, in
# the reader order of fuzz_clipboard.cpp (whole record, record body, text,
# text with titles), and two pasted texts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-corpus_clipboard}"
mkdir -p "$out"
printf '\x02%s' $'1\t2.5\t-3\n4\t\t6e3\n' > "$out/seed-text"
printf '\x03%s' $'x\ty\tz\n1\t2\t3\n' > "$out/seed-titles"
exec "$root/fuzz/corpus_from_fixtures.sh" "$out" "$root/tests/data/clipboard_fixtures" \
  record body text titles
