#!/usr/bin/env bash
# Builds a seed corpus for fuzz_formula: formulas for the lexer and parser
# (first byte 0), and a macro library with a formula after a zero byte for
# the macro processor (1) and for its expansion parsed on (2).
set -euo pipefail
out="${1:-corpus_formula}"
mkdir -p "$out"
printf '\x00%s' 'c2 = c0*2 + sin(c1)' > "$out/formula-columns"
printf '\x00%s' 'c1 = mean(c0)' > "$out/formula-function"
printf '\x00%s' 'c1 = 1..2' > "$out/formula-range"
library=$'; a comment line\nlogn(x, n) = (log(x) / log(n));\nx = m0;\nsinh2(v) = logn(v, 2);'
for path in 1 2; do
  { printf "\\x0$path%s" "$library"; printf '\x00'; printf '%s' 'c1 = sinh2(c0) + x'; } > "$out/macros-$path"
done
echo "$(ls "$out" | wc -l) seeds in $out"
