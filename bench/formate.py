#!/usr/bin/env python3
"""Times json.geparst, json.erzeugt and csv.zeilen on a 20 MB JSON and a
50 MB CSV file beside CPython's json.loads, json.dumps and csv.reader on
the same files. Whole processes are timed (medians); each step's own time
is its process minus the process that stops one step earlier. Peak memory
(max RSS) is printed too.

    python3 bench/formate.py [build-dir] [runs]
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
brumo = os.path.join(here, "..", build, "cmd", "brumo", "brumo")
python = sys.executable

work = tempfile.mkdtemp(prefix="brumo-daten-")
subprocess.run([python, os.path.join(here, "formate_gen.py"), work], check=True)
jpath = os.path.join(work, "daten.json")
cpath = os.path.join(work, "daten.csv")

BRUMO = {
    "json lesen": 'nutze datei\nnimm t = datei.inhalt("%s")\nsag typ(t)\n' % jpath,
    "json geparst": 'nutze datei\nnutze json\nnimm v = json.geparst(datei.inhalt("%s"))\nsag typ(v)\n' % jpath,
    "json erzeugt": 'nutze datei\nnutze json\nnimm v = json.geparst(datei.inhalt("%s"))\nnimm s = json.erzeugt(v)\nsag typ(s)\n' % jpath,
    "csv lesen": 'nutze datei\nnimm t = datei.inhalt("%s")\nsag typ(t)\n' % cpath,
    "csv zeilen": 'nutze datei\nnutze csv\nnimm z = csv.zeilen(datei.inhalt("%s"))\nsag typ(z)\n' % cpath,
}
PYTHON = {
    "json lesen": 'open(%r, encoding="utf-8").read()\n' % jpath,
    "json geparst": 'import json\nv = json.loads(open(%r, encoding="utf-8").read())\n' % jpath,
    "json erzeugt": 'import json\nv = json.loads(open(%r, encoding="utf-8").read())\ns = json.dumps(v, ensure_ascii=False, separators=(",", ":"))\n' % jpath,
    "csv lesen": 'open(%r, encoding="utf-8", newline="").read()\n' % cpath,
    "csv zeilen": 'import csv\nz = list(csv.reader(open(%r, encoding="utf-8", newline="")))\n' % cpath,
}


def measure(cmd):
    """Median wall seconds and the largest max RSS (MiB) over the runs."""
    times, rss = [], 0
    for _ in range(runs):
        t = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        times.append(time.perf_counter() - t)
        if status != 0:
            sys.exit("failed: %s" % " ".join(cmd))
        rss = max(rss, usage.ru_maxrss / 1024)
    return statistics.median(times), rss


results = {}
for name in BRUMO:
    script = os.path.join(work, name.replace(" ", "_") + ".brm")
    with open(script, "w", encoding="utf-8") as f:
        f.write(BRUMO[name])
    pyscript = os.path.join(work, name.replace(" ", "_") + ".py")
    with open(pyscript, "w", encoding="utf-8") as f:
        f.write(PYTHON[name])
    results[name] = (measure([brumo, "run", script]), measure([python, pyscript]))

print("%-13s %9s %9s %8s %11s %11s" % ("step", "brumo s", "python s", "ratio", "brumo MiB", "python MiB"))
for name, ((bt, brss), (pt, prss)) in results.items():
    print("%-13s %9.3f %9.3f %8.2f %11.0f %11.0f" % (name, bt, pt, bt / pt, brss, prss))
print("step alone (minus the step before):")
for step, before in [("json geparst", "json lesen"), ("json erzeugt", "json geparst"), ("csv zeilen", "csv lesen")]:
    b = results[step][0][0] - results[before][0][0]
    p = results[step][1][0] - results[before][1][0]
    print("%-13s %9.3f %9.3f %8.2f" % (step, b, p, b / p))
print("files: json %.1f MB, csv %.1f MB" % (os.path.getsize(jpath) / 1e6, os.path.getsize(cpath) / 1e6))
for f in os.listdir(work):
    os.remove(os.path.join(work, f))
os.rmdir(work)
