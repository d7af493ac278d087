#!/usr/bin/env bash
# Times `brumo parse` and `brumo check` on a generated program of 10,000
# lines, whole processes from the outside (start-up included). Quote medians.
#   bash bench/frontend.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
brumo="$PWD/$build/cmd/brumo/brumo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/gen_program.py 10000 > "$work/gross.brm"
wc -l "$work/gross.brm"
cd "$work"
echo "== brumo parse (tree text to a file)"
farm-bench -n 11 -- sh -c "exec '$brumo' parse gross.brm > '$work/tree.txt'"
echo "== brumo check"
farm-bench -n 11 -- "$brumo" check gross.brm
echo "== brumo lex (token listing to a file)"
farm-bench -n 11 -- sh -c "exec '$brumo' lex gross.brm > '$work/tokens.txt'"
echo "== start-up alone (empty file)"
: > leer.brm
farm-bench -n 11 -- "$brumo" check leer.brm
