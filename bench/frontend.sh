#!/usr/bin/env bash
# Times `brumo parse` and `brumo check` on a generated program of 10,000
# lines, whole processes from the outside (start-up included). Quote medians.
#   bash bench/frontend.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
root=$PWD
brumo="$PWD/$build/cmd/brumo/brumo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/gen_program.py 10000 > "$work/gross.brm"
wc -l "$work/gross.brm"
cd "$work"
echo "== brumo parse (tree text to a file)"
python3 "$root/bench/time_cmd.py" -n 11 --stdout "$work/tree.txt" -- "$brumo" parse gross.brm
echo "== brumo check"
python3 "$root/bench/time_cmd.py" -n 11 -- "$brumo" check gross.brm
echo "== brumo lex (token listing to a file)"
python3 "$root/bench/time_cmd.py" -n 11 --stdout "$work/tokens.txt" -- "$brumo" lex gross.brm
echo "== start-up alone (empty file)"
: > leer.brm
python3 "$root/bench/time_cmd.py" -n 11 -- "$brumo" check leer.brm
