#!/usr/bin/env bash
# Runs each benchmark program under brumo (tree-walker and --vm) beside the
# same work in Python and Lua and prints the median wall times (whole
# processes, start-up included) and the ratios to Python and Lua. Each program
# gives CPython at least a second of work, so start-up stays noise. Quote
# medians; the machine may be shared and noisy.
#   bash bench/run.sh [build-dir] [runs]   (BRUMO=path picks another binary)
set -euo pipefail
cd "$(dirname "$0")"
build=${1:-build}
runs=${2:-5}
brumo="${BRUMO:-$PWD/../$build/cmd/brumo/brumo}"
python=$(command -v /usr/bin/python3 || command -v python3)
lua=$(command -v lua5.4)
exec "$python" - "$brumo" "$python" "$lua" "$runs" <<'PY'
import statistics, subprocess, sys, time
brumo, python, lua, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def median_seconds(cmd):
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)  # warm-up
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - t)
    return statistics.median(times)

import os
print("%-10s %9s %9s %9s %9s %13s %10s %10s %10s" % ("program", "brumo s", "vm s", "python s", "lua s",
      "brumo/python", "brumo/lua", "vm/python", "vm/lua"), flush=True)
# dezimal and geld have no Lua row: Lua has no decimal numbers.
for name in ["fib", "schleifen", "texte", "listen", "karten", "klassen", "methoden", "closures", "daten",
             "koerper", "sieb", "zaehler", "verschachtelt", "dezimal", "geld"]:
    b = median_seconds([brumo, "run", name + ".brm"])
    v = median_seconds([brumo, "run", "--vm", name + ".brm"])
    p = median_seconds([python, name + ".py"])
    if os.path.exists(name + ".lua"):
        l = median_seconds([lua, name + ".lua"])
        print("%-10s %9.3f %9.3f %9.3f %9.3f %13.2f %10.2f %10.2f %10.2f" % (name, b, v, p, l, b / p, b / l, v / p, v / l),
              flush=True)
    else:
        print("%-10s %9.3f %9.3f %9.3f %9s %13.2f %10s %10.2f %10s" % (name, b, v, p, "-", b / p, "-", v / p, "-"),
              flush=True)
PY
