#!/usr/bin/env bash
# Peak memory (largest resident set, as /usr/bin/time reports it) of each
# benchmark program under brumo (tree-walker, --vm and a program built with
# `brumo build --release`) beside the same work in Python and Lua, in MB, and
# the ratios of the brumo figures to Python's. One run each: peak memory
# varies far less than time, but where the collector's heap grows by one
# step more or less from run to run (karten), the figure jumps by that step;
# run twice before quoting it. "-" where an engine does not run the program
# or a twin is missing.
#   bash bench/memory.sh [build-dir] [program ...]   (BRUMO=path picks another binary)
set -euo pipefail
cd "$(dirname "$0")"
build=${1:-build}
shift || true
brumo="${BRUMO:-$PWD/../$build/cmd/brumo/brumo}"
python=$(command -v /usr/bin/python3 || command -v python3)
lua=$(command -v lua5.4)
exec "$python" - "$brumo" "$python" "$lua" "$@" <<'PY'
import os, subprocess, sys, tempfile
brumo, python, lua = sys.argv[1], sys.argv[2], sys.argv[3]
names = sys.argv[4:] or sorted(f[:-4] for f in os.listdir(".") if f.endswith(".brm"))

def peak_mb(cmd):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        return None
    return int(r.stderr.strip().splitlines()[-1]) / 1024

def cell(v):
    return "%8.1f" % v if v is not None else "%8s" % "-"

def ratio(a, b):
    return "%7.2f" % (a / b) if a is not None and b else "%7s" % "-"

out = tempfile.mkdtemp()
print("%-20s %8s %8s %8s %8s %8s %7s %7s %7s" % ("program (MB)", "tree", "vm", "native", "python", "lua",
      "tree/py", "vm/py", "nat/py"), flush=True)
for name in names:
    t = peak_mb([brumo, "run", name + ".brm"])
    v = peak_mb([brumo, "run", "--vm", name + ".brm"])
    exe = os.path.join(out, name)
    n = None
    if subprocess.run([brumo, "build", "--release", "-o", exe, name + ".brm"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode == 0:
        n = peak_mb([exe])
    p = peak_mb([python, name + ".py"]) if os.path.exists(name + ".py") else None
    l = peak_mb([lua, name + ".lua"]) if os.path.exists(name + ".lua") else None
    print("%-20s %s %s %s %s %s %s %s %s" % (name, cell(t), cell(v), cell(n), cell(p), cell(l),
          ratio(t, p), ratio(v, p), ratio(n, p)), flush=True)
PY
