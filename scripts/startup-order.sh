#!/usr/bin/env bash
# Writes cmd/brumo/startup.order: the functions of brumo that a start runs
# and the variables and constants it reads or writes, for the linker to
# place side by side. Every 64 KiB of code or constants and every 4 KiB of
# variables a start touches costs a page fault, and on small virtual
# machines a fault costs tens of microseconds. Scattered over the whole
# binary, the code alone of a one-line run touched about twenty such
# windows; placed together, four.
#
# Run it after changes to what a start does (options, the collector's set-up,
# registering the modules), on a plain build:
#   bash scripts/startup-order.sh [build directory]
# The list only orders: a name that no longer exists is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
brumo=$(realpath "$build/cmd/brumo/brumo")
command -v valgrind >/dev/null || { echo "startup-order: valgrind is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'sag "hallo"\n' >"$work/eins.brm"

# The one-line run first: it is the start that is measured; then what the
# other everyday commands run besides.
i=0
for args in "run eins.brm" "run --vm eins.brm" "check eins.brm" "--version"; do
  i=$((i + 1))
  (cd "$work" && valgrind -q --tool=callgrind --demangle=no --compress-strings=no \
    --callgrind-out-file="$work/cg.$i" "$brumo" $args >/dev/null 2>&1) || true
done
# Every load and store of the one-line run, for the data it touches.
(cd "$work" && valgrind -q --tool=lackey --trace-mem=yes --log-file="$work/mem" \
  "$brumo" run eins.brm >/dev/null 2>&1) || true

python3 - "$brumo" "$work" "$i" >cmd/brumo/startup.order <<'PY'
import bisect, re, subprocess, sys

brumo, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The C start files' code, which valgrind names only by address: every
# start runs it.
names = ["_start", "frame_dummy", "register_tm_clones", "deregister_tm_clones",
         "__do_global_dtors_aux"]
seen = set(names)

def add(name):
    if name not in seen:
        seen.add(name)
        names.append(name)

for k in range(1, runs + 1):
    ob = None
    for line in open(f"{work}/cg.{k}"):
        if line.startswith("ob="):
            ob = line[3:].strip()
        elif line.startswith("fn=") and ob == brumo:
            name = line[3:].strip().split("'")[0]
            if not name.startswith("0x"):
                add(name)

# Variables and constants. Relocated data is left out: the loader writes
# every page of it anyway.
sections = []
for line in subprocess.run(["readelf", "-SW", brumo], capture_output=True, text=True).stdout.splitlines():
    m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", line)
    if m and m.group(1) in (".rodata", ".data", ".bss"):
        sections.append((int(m.group(2), 16), int(m.group(3), 16)))
symbols = []
for line in subprocess.run(["nm", "-S", "--defined-only", brumo], capture_output=True, text=True).stdout.splitlines():
    p = line.split()
    if len(p) == 4 and p[2] in "rRdDbBVu":
        symbols.append((int(p[0], 16), int(p[1], 16), p[3]))
symbols.sort()
starts = [s[0] for s in symbols]
# Valgrind loads a position-independent program at this address.
base = 0x108000
for line in open(f"{work}/mem"):
    if line[:2] not in (" L", " S", " M"):
        continue
    at = int(line[3:].split(",")[0], 16) - base
    if not any(s <= at < s + z for s, z in sections):
        continue
    i = bisect.bisect_right(starts, at) - 1
    if i >= 0 and at < symbols[i][0] + max(symbols[i][1], 1):
        add(symbols[i][2])
print("\n".join(names))
PY
echo "startup-order: $(wc -l <cmd/brumo/startup.order) names in cmd/brumo/startup.order"
