#!/usr/bin/env bash
# Times the pack and bild modules against CPython's zipfile and Pillow on the
# same work: packing and unpacking a 50 MB folder, and loading and saving a
# 4000x3000 PNG and JPEG. Prints median wall times and brumo/python ratios.
#   bash bench/pack_bild.sh [build-dir] [runs]
# Needs python3-pil (Debian) for the Pillow side.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
brumo="$PWD/$build/cmd/brumo/brumo"
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$python" - <<'PY'
import os, random
random.seed(1)
os.makedirs("ordner/a/b", exist_ok=True)
words = [b"Haus", b"Baum", b"Kaffee", b"Zug", b"Licht", b"Wasser", b"Stadt", b"Weg"]
for i in range(50):
    sub = ["", "a/", "a/b/"][i % 3]
    with open("ordner/%sdatei%02d.bin" % (sub, i), "wb") as f:
        if i % 2:
            f.write(random.randbytes(1 << 20))
        else:
            f.write(b" ".join(random.choice(words) for _ in range(200000))[: 1 << 20])
from PIL import Image
img = Image.new("RGB", (4000, 3000))
px = img.load()
for y in range(0, 3000, 3):
    for x in range(0, 4000, 3):
        px[x, y] = (x % 256, y % 256, (x * y) % 256)
img.save("gross.png")
img.save("gross.jpg", quality=90)
PY

cat > pack.brm <<'B'
nutze pack
pack.zip_aus_ordner("b.zip", "ordner")
sag pack.zip_entpacke("b.zip", "b_aus")
B
cat > pack.py <<'P'
import os, zipfile
with zipfile.ZipFile("p.zip", "w", zipfile.ZIP_DEFLATED, compresslevel=5) as z:
    for root, dirs, files in os.walk("ordner"):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(root, name)
            z.write(full, os.path.relpath(full, "ordner"))
with zipfile.ZipFile("p.zip") as z:
    z.extractall("p_aus")
    print(len(z.namelist()))
P
cat > png.brm <<'B'
nutze bild
bild.schreibe_png(bild.lade("gross.png"), "b.png")
B
cat > png.py <<'P'
from PIL import Image
Image.open("gross.png").convert("RGBA").save("p.png")
P
cat > jpeg.brm <<'B'
nutze bild
bild.schreibe_jpeg(bild.lade("gross.jpg"), "b.jpg", 90)
B
cat > jpeg.py <<'P'
from PIL import Image
Image.open("gross.jpg").convert("RGB").save("p.jpg", quality=90)
P

exec "$python" - "$brumo" "$python" "$runs" <<'PY'
import statistics, subprocess, sys, time, shutil
brumo, python, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def median_seconds(cmd):
    times = []
    for i in range(runs + 1):
        for d in ("b_aus", "p_aus"):
            shutil.rmtree(d, ignore_errors=True)
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
        if i:
            times.append(time.perf_counter() - t)
    return statistics.median(times)
print("%-6s %9s %9s %13s" % ("work", "brumo s", "python s", "brumo/python"))
for name in ["pack", "png", "jpeg"]:
    b = median_seconds([brumo, "run", name + ".brm"])
    p = median_seconds([python, name + ".py"])
    print("%-6s %9.3f %9.3f %13.2f" % (name, b, p, b / p))
PY
