#!/usr/bin/env bash
# Runs each benchmark program under brumo (tree-walker and --vm) beside the
# same work in Python and Lua and prints the median wall times (whole
# processes, start-up included), the ratios to Python and Lua, and the peak
# resident memory of brumo and Python (a figure near this script's own size,
# about 11 MB, is that size: the child starts as a copy of it). Each program
# gives CPython at least a second of work, so start-up stays noise. Quote
# medians; the machine may be shared and noisy.
# Comparing two builds: the same bytes ran 1.16 times as long from one
# file as from a copy of it (where the file's pages lie in memory), so time
# a few copies (cp) of each binary, in alternation, not the two build files.
#   bash bench/run.sh [build-dir] [runs]   (BRUMO=path picks another binary)
set -euo pipefail
cd "$(dirname "$0")"
build=${1:-build}
runs=${2:-5}
brumo="${BRUMO:-$PWD/../$build/cmd/brumo/brumo}"
python=$(command -v /usr/bin/python3 || command -v python3)
lua=$(command -v lua5.4)
exec "$python" - "$brumo" "$python" "$lua" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
brumo, python, lua, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

peaks = {}

def run_once(cmd):
    """Wall seconds of one run; its peak resident memory goes to peaks."""
    t = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    elapsed = time.perf_counter() - t
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("%s failed" % " ".join(cmd))
    peaks[tuple(cmd)] = max(peaks.get(tuple(cmd), 0), usage.ru_maxrss)
    return elapsed

def median_seconds(cmd):
    run_once(cmd)  # warm-up
    return statistics.median(run_once(cmd) for _ in range(runs))

def peak_mb(cmd):
    return peaks[tuple(cmd)] / 1024

print("%-13s %9s %9s %9s %9s %13s %10s %10s %10s %9s %9s %9s" % ("program", "brumo s", "vm s", "python s",
      "lua s", "brumo/python", "brumo/lua", "vm/python", "vm/lua", "brumo MB", "vm MB", "python MB"), flush=True)
# dezimal and geld have no Lua row: Lua has no decimal numbers.
for name in ["fib", "schleifen", "texte", "listen", "karten", "klassen", "methoden", "closures", "daten",
             "koerper", "sieb", "zaehler", "verschachtelt", "woerter", "sortiere", "baeume", "dezimal", "geld"]:
    cb, cv, cp = [brumo, "run", name + ".brm"], [brumo, "run", "--vm", name + ".brm"], [python, name + ".py"]
    b, v, p = median_seconds(cb), median_seconds(cv), median_seconds(cp)
    mem = "%9.0f %9.0f %9.0f" % (peak_mb(cb), peak_mb(cv), peak_mb(cp))
    if os.path.exists(name + ".lua"):
        l = median_seconds([lua, name + ".lua"])
        print("%-13s %9.3f %9.3f %9.3f %9.3f %13.2f %10.2f %10.2f %10.2f %s" % (name, b, v, p, l, b / p, b / l, v / p,
              v / l, mem), flush=True)
    else:
        print("%-13s %9.3f %9.3f %9.3f %9s %13.2f %10s %10.2f %10s %s" % (name, b, v, p, "-", b / p, "-", v / p, "-",
              mem), flush=True)
PY
