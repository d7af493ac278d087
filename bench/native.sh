#!/usr/bin/env bash
# Builds each program of bench/native with `brumo build --release` and its C
# twin with gcc -O2, checks that both print the same, and prints the paired
# median wall times and their ratio (whole processes, start-up included; the
# work is long enough that start-up is noise). Quote medians.
#   bash bench/native.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/native"
build=${1:-build}
runs=${2:-5}
brumo="$PWD/../../$build/cmd/brumo/brumo"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
exec python3 - "$brumo" "$out" "$runs" <<'PY'
import statistics, subprocess, sys, time
brumo, out, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def wall(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t

print("%-10s %9s %9s %9s" % ("program", "native s", "gcc s", "native/C"))
for name in ["fib", "schleifen", "karten_zaehlen", "liste_fuellen", "methoden", "objekte", "baum", "closures",
             "sortieren", "sieb", "sieb_schritt", "woerter", "texte"]:
    native, c = out + "/" + name, out + "/" + name + "_c"
    subprocess.run([brumo, "build", "--release", "-o", native, name + ".brm"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["gcc", "-O2", "-o", c, name + ".c"], check=True)
    a = subprocess.run([native], capture_output=True, check=True).stdout
    b = subprocess.run([c], capture_output=True, check=True).stdout
    if a != b:
        sys.exit("%s: the outputs differ: %r %r" % (name, a, b))
    pairs = [(wall([native]), wall([c])) for _ in range(runs)]
    n = statistics.median(p[0] for p in pairs)
    g = statistics.median(p[1] for p in pairs)
    r = statistics.median(p[0] / p[1] for p in pairs)
    print("%-10s %9.3f %9.3f %9.2f" % (name, n, g, r))
PY
