#!/usr/bin/env bash
# Runs the IDE's browser flows with screenshots into build/ide-screenshots/
# (as the test command does) and copies six of them, smaller, into
# docs/bilder/ide/, where docs/ide.md shows them. Needs a build (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
shots=build/ide-screenshots
rm -rf "$shots"
cmake --build build --target brumo brumo-ide-testhost
BRUMO_WEB_MODULES=build/ide-web/node_modules BRUMO_TESTHOST=build/cmd/brumo/brumo-ide-testhost \
  BRUMO_CHROMIUM=/usr/bin/chromium BRUMO_SHOTS="$shots" \
  node --test --test-concurrency=1 ide/web/browser/flows.test.mjs ide/web/browser/designer.test.mjs
mkdir -p docs/bilder/ide
# Debian's Python has Pillow (python3-pil): 960 px wide, 96 colours.
/usr/bin/python3 - "$shots" docs/bilder/ide <<'PY'
import sys
from PIL import Image

src, dst = sys.argv[1], sys.argv[2]
names = {"start": "start", "run-variables": "lauf_variablen", "fehler": "fehler",
         "build-dialog": "build", "designer": "designer", "light-focus": "hell"}
for shot, doc in names.items():
    image = Image.open(f"{src}/{shot}.png").convert("RGB")
    image = image.resize((960, image.height * 960 // image.width), Image.LANCZOS)
    image = image.quantize(colors=96, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    image.save(f"{dst}/{doc}.png", optimize=True)
    print(f"{dst}/{doc}.png")
PY
