#!/usr/bin/env python3
"""Checks that every function of the native runtime that can raise an error
is one whose call the generated code tests right after it.

A raised error only waits in the pending slot; generated code tests the slot
after the calls it knows to raise. A function that raises without being
tested leaves the error pending, and the next, unrelated versuche catches it.
The rule that keeps the two sides together: a runtime function raises only
when its last two parameters are the caller's line and column.

The check reads the runtime's sources (internal/llvm/bridge), follows calls
by name from the raising primitives (Raise, setThrown, brumo_throw) to every
C function that reaches them, and compares:
  - every raising C function has the trailing line and column, or is in
    NO_POSITION with the reason its callers test it anyway;
  - every row of the binding table (internal/llvm/infer/bindings.def) whose
    runtime function raises says "raises", so that the call is tested;
  - every raising function outside the binding table is in LOWERED, the
    functions whose calls the code generator tests (a new one must be
    added there once its lowering tests the pending error).
  python3 tests/raising_check.py [--root REPO]"""
import argparse
import re
import sys
from pathlib import Path

PRIMITIVES = {"Raise", "setThrown", "brumo_throw"}

# Raising C functions without a position, and why their callers test them.
NO_POSITION = {
    "brumo_throw": "raises the error object generated code hands it, then jumps",
    # Reached only through a name the reading of calls cannot tell apart.
    "brumo_gui_starte": "runs the handlers, whose errors the event loop reports itself",
}

# Raising functions outside the binding table whose calls the code
# generator follows with a test of the pending error (or a jump).
LOWERED = {
    "brumo_antwort_inhalt", "brumo_list_slot_of", "brumo_map_set_boxed", "brumo_dezimal_add", "brumo_dezimal_sub", "brumo_dezimal_mul",
    "brumo_dezimal_div", "brumo_dezimal_mod", "brumo_dezimal_from_komma",
    "brumo_dezimal_from_text", "brumo_frage", "brumo_ganz_from_dezimal", "brumo_ganz_from_komma",
    "brumo_geld_add", "brumo_geld_sub", "brumo_geld_div_geld", "brumo_geld_div_scalar",
    "brumo_geld_mul_scalar", "brumo_geld_ge", "brumo_geld_gt", "brumo_geld_le", "brumo_geld_lt",
    "brumo_list_get_bool", "brumo_list_get_ganz", "brumo_list_get_komma", "brumo_list_get_text",
    "brumo_list_index_error", "brumo_liste_gefüllt_bytes", "brumo_str_als_ganz",
    "brumo_str_als_komma", "brumo_text_zerlegt_beginn", "brumo_throw_compare_classes",
    "brumo_throw_division_by_zero", "brumo_throw_member_on_nichts", "brumo_throw_modulo_by_zero",
    "brumo_throw_not_callable", "brumo_throw_overflow", "brumo_throw_step_zero",
    "brumo_throw_unknown_variable", "brumo_throw_field_unset", "brumo_liste_objekte_sortiert", "brumo_throw_stack_overflow",
}

NAME = r"[A-Za-z_\u00c0-\uffff][\w\u00c0-\uffff]*"
DEFINITION = re.compile(
    rf"({NAME}(?:::{NAME})*)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?(?:noexcept\s*)?\{{")
# A plain call: not a member (x.f, x->f) and not qualified (ns::f).
CALL = re.compile(rf"(?<![.>:\w])({NAME})\s*\(")
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "do"}
POSITION = re.compile(r"int64_t\s+\w+\s*,\s*int64_t\s+\w+\s*$")


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def definitions(bridge):
    """name -> list of (parameter text, body text)."""
    found = {}
    for path in sorted(bridge.rglob("*")):
        if path.suffix not in (".c", ".cpp", ".h") or path.stem.endswith("_test"):
            continue
        text = strip(path.read_text(encoding="utf-8"))
        for m in DEFINITION.finditer(text):
            name = m.group(1).split("::")[-1]
            if name in KEYWORDS:
                continue
            depth, i = 1, m.end()
            while depth and i < len(text):
                depth += {"{": 1, "}": -1}.get(text[i], 0)
                i += 1
            found.setdefault(name, []).append((m.group(2), text[m.end():i]))
    return found


def raisers(defs):
    calls = {n: set().union(*(set(CALL.findall(body)) for _, body in ds)) for n, ds in defs.items()}
    raising = set(PRIMITIVES)
    changed = True
    while changed:
        changed = False
        for name, called in calls.items():
            if name not in raising and called & raising:
                raising.add(name)
                changed = True
    return raising


def binding_rows(path):
    """runtime symbol -> raises flag, for every row of the binding table."""
    rows = {}
    row = re.compile(rf"BRUMO_(?:BINDING|OVERLOAD)\(\"[^\"]*\", \"[^\"]*\", ({NAME}), \w+, "
                     r"\([^)]*\), (true|false),")
    for m in row.finditer(path.read_text(encoding="utf-8")):
        rows[m.group(1)] = m.group(2) == "true"
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    root = Path(ap.parse_args().root)
    defs = definitions(root / "internal/llvm/bridge")
    raising = raisers(defs)
    rows = binding_rows(root / "internal/llvm/infer/bindings.def")
    problems = []
    for name in sorted(n for n in raising if n.startswith("brumo_") and n in defs):
        positioned = all(POSITION.search(" ".join(params.split())) for params, _ in defs[name])
        if not positioned and name not in NO_POSITION:
            problems.append(f"{name} raises but takes no line and column")
        if name in NO_POSITION:
            continue
        if name in rows:
            if not rows[name]:
                problems.append(f"{name} raises, but its binding row does not say so")
        elif name not in LOWERED:
            problems.append(f"{name} raises and is no module function: test the pending error "
                            "after its calls in the code generator, then add it to LOWERED")
    for name in sorted(LOWERED - raising):
        problems.append(f"{name} is listed in LOWERED but does not raise (or is gone)")
    for p in problems:
        print(p)
    print(f"raising runtime functions: {len([n for n in raising if n.startswith('brumo_')])}, "
          f"problems: {len(problems)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
