#!/usr/bin/env python3
"""Writes ../lange_operatorkette_ist_keine_verschachtelung.brm: chains of
5,000 operands of each left-associative operator, in a function and at the
top level. A chain makes a deep tree, but nests nothing."""
from pathlib import Path

N = 5000
lines = [
    "// Made by _lange_operatorkette_ist_keine_verschachtelung/erzeuge.py: chains of",
    "// %d operands are no nesting; every engine runs them." % N,
    "funktion rechne() {",
    "  nimm x = " + " + ".join(["1"] * N),
    "  nimm w = " + " und ".join(["wahr"] * N),
    "  nimm o = " + " oder ".join(["falsch"] * N),
    "  nimm t = " + " + ".join(['"a"'] * N),
    "  nimm d = 1" + " - 1" * N,
    "  gib \"{x} {w} {o} {länge(t)} {d}\"",
    "}",
    "sag(rechne())",
    "nimm y = " + " * ".join(["1"] * N),
    "nimm v = " + " < ".join(["1", "2"]) + " und " + " und ".join(["1 < 2"] * N),
    "sag(\"{y} {v}\")",
]
out = Path(__file__).resolve().parent.parent / "lange_operatorkette_ist_keine_verschachtelung.brm"
out.write_text("\n".join(lines) + "\n", encoding="utf-8")
