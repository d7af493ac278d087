#!/usr/bin/env python3
"""Checks that the window case of every kind in a horizontal box
(tests/programs/gui/fenster/horizontal_jede_art.brm) has a row for every
function of gui that makes a record, so that a kind added later cannot be
left out of it.

Which functions make a record is read from the runtime's sources: every
module function of gui in the binding table (internal/llvm/infer/bindings.def)
whose C function reaches guiNew, the registry's one maker of records,
through calls by name. Each must be called in the case as gui.NAME( (the
case puts what each hands back in a row of its own).
  python3 tests/gui_kinds_check.py [--root REPO]"""
import argparse
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import raising_check  # noqa: E402  (its reading of the runtime's definitions and calls)

CASE = "tests/programs/gui/fenster/horizontal_jede_art.brm"
MAKER = "guiNew"


def makers(defs):
    """The names of the definitions that reach MAKER."""
    calls = {n: set().union(*(set(raising_check.CALL.findall(body)) for _, body in ds))
             for n, ds in defs.items()}
    reach = {MAKER}
    changed = True
    while changed:
        changed = False
        for name, called in calls.items():
            if name not in reach and called & reach:
                reach.add(name)
                changed = True
    return reach


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    root = Path(ap.parse_args().root)
    defs = raising_check.definitions(root / "internal/llvm/bridge/gui")
    reach = makers(defs)
    table = (root / "internal/llvm/infer/bindings.def").read_text(encoding="utf-8")
    functions = re.findall(r'^BRUMO_BINDING\("gui", "([^"]+)", (\w+),', table, re.M)
    making = sorted(name for name, symbol in functions if symbol in reach)
    case = (root / CASE).read_text(encoding="utf-8")
    missing = [name for name in making if not re.search(rf"\bgui\.{re.escape(name)}\(", case)]
    for name in missing:
        print(f"gui.{name} makes a record but is not called in {CASE}")
    print(f"gui functions that make a record: {len(making)}, not called in the case: {len(missing)}")
    if not making:
        print("no gui function reaches guiNew: the reading of the sources is broken")
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
