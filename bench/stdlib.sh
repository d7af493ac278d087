#!/usr/bin/env bash
# Library-module benchmarks beside the same work in Python: median CPU
# times (user + system, whole processes) and the ratio brumo/python.
#   bash bench/stdlib.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")"
build=${1:-build}
runs=${2:-9}
brumo="$PWD/../$build/cmd/brumo/brumo"
python=$(command -v /usr/bin/python3 || command -v python3)
exec "$python" - "$brumo" "$python" "$runs" <<'PY'
import resource, statistics, subprocess, sys
brumo, python, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def median_cpu(cmd):
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)  # warm-up
    times = []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        times.append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
    return statistics.median(times)

print("%-14s %9s %9s %13s" % ("program", "brumo s", "python s", "brumo/python"))
for name in ["db_einfuegen", "liste_anhaengen", "liste_sortieren", "liste_sortieren_ohne",
             "text_zeichen_bei"]:
    b = median_cpu([brumo, "run", name + ".brm"])
    p = median_cpu([python, name + ".py"])
    print("%-14s %9.3f %9.3f %13.2f" % (name, b, p, b / p))
PY
