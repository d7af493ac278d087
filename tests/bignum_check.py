#!/usr/bin/env python3
"""Checks big-number results of brumo against Python's own integers.

Builds one program that multiplies, raises, divides and converts to text
numbers of the given decimal sizes, runs it (optionally with the collector in
stress mode, where a collection in the middle of a large operation shows a
block that is not kept alive), and compares every printed line with the value
Python computes independently: residues modulo large primes and modulo
10^20 (the trailing digits), digit counts, and the program's own round trips
from text back to the number.
  python3 tests/bignum_check.py --brumo BRUMO [--gc-stress] [--digits N ...]
The default sizes keep the run within seconds; pass --digits 10000000 for the
large sizes (minutes)."""
import argparse
import math
import os
import subprocess
import sys
import tempfile

PRIMES = [1000000007, 998244353, 2305843009213693951]  # the last is 2^61 - 1
TAIL = 20  # trailing digits compared


MODULI = PRIMES + [10**TAIL]


class Num:
    """A whole number > 0 known by its residues and its decimal logarithm:
    enough for every printed line, and cheap even at ten million digits
    (this Python multiplies in n^1.58 and converts to text in n^2). `exact`
    builds the number itself, for the rare size whose logarithm lies too
    near a whole number to tell the digit count."""

    def __init__(self, mods, log10, exact):
        self.mods, self.log10, self.exact = mods, log10, exact

    @staticmethod
    def power(base, k):
        return Num([pow(base, k, m) for m in MODULI], k * math.log10(base),
                   lambda: base**k)

    def plus(self, c):
        # c is small against a number of many digits: the logarithm stays.
        return Num([(r + c) % m for r, m in zip(self.mods, MODULI)], self.log10,
                   lambda: self.exact() + c)

    def times(self, other):
        return Num([(r * q) % m for r, q, m in zip(self.mods, other.mods, MODULI)],
                   self.log10 + other.log10, lambda: self.exact() * other.exact())

    def digits(self):
        n = int(self.log10) + 1
        frac = self.log10 - int(self.log10)
        if 1e-6 < frac < 1 - 1e-6:
            return n
        x = self.exact()
        n = max(1, int(x.bit_length() * math.log10(2)))
        while pow(10, n) <= x:
            n += 1
        while n > 1 and pow(10, n - 1) > x:
            n -= 1
        return n


def exponent_for(base, digits):
    return max(1, int(digits / math.log10(base)))


def case_lines(tag, x):
    """Expected lines for a number printed by `ganz_zeilen`."""
    n = x.digits()
    tail = str(x.mods[-1]).rjust(min(TAIL, n), "0")
    lines = [f"{tag} rest {p}: {r}" for p, r in zip(PRIMES, x.mods)]
    lines.append(f"{tag} ziffern: {n}")
    lines.append(f"{tag} ende: {tail}")
    lines.append(f"{tag} rückweg: wahr")
    return lines


def build(digits):
    """The program text and the expected output for each size."""
    prog = [
        "funktion ganz_zeilen(tag, x) {",
        f"  wiederhole p in [{', '.join(map(str, PRIMES))}] {{",
        '    sag("{tag} rest {p}: {x % p}")',
        "  }",
        '  nimm t = "{x}"',
        "  nimm n = länge(t)",
        '  sag("{tag} ziffern: {n}")',
        f'  sag("{{tag}} ende: {{t[max(0, n - {TAIL})..]}}")',
        '  sag("{tag} rückweg: {als_ganz(t) == x}")',
        "}",
        "funktion max(a, b) {",
        "  wenn a > b { gib a }",
        "  gib b",
        "}",
    ]
    want = []
    for d in digits:
        k3 = exponent_for(3, d)
        k7 = exponent_for(7, d // 2)
        a = Num.power(3, k3).plus(1)
        b = Num.power(7, k7).plus(12345)
        # Products and powers.
        prog.append(f"nimm a{d} = 3 ^ {k3} + 1")
        prog.append(f"nimm b{d} = 7 ^ {k7} + 12345")
        prog.append(f'ganz_zeilen("potenz {d}", a{d})')
        want += case_lines(f"potenz {d}", a)
        prog.append(f'ganz_zeilen("produkt {d}", a{d} * b{d})')
        want += case_lines(f"produkt {d}", a.times(b))
        prog.append(f'ganz_zeilen("quadrat {d}", a{d} * a{d})')
        want += case_lines(f"quadrat {d}", a.times(a))
        # Division: quotient and remainder of a product plus a remainder.
        r = 10**6 + 3
        prog.append(f"nimm c{d} = a{d} * b{d} + {r}")
        prog.append(f'ganz_zeilen("quotient {d}", c{d} div b{d})')
        want += case_lines(f"quotient {d}", a)
        prog.append(f'sag("divisionsrest {d}: {{c{d} % b{d}}}")')
        want.append(f"divisionsrest {d}: {r}")
        prog.append(f'ganz_zeilen("quotient klein {d}", c{d} div a{d})')
        want += case_lines(f"quotient klein {d}", b)
        # Repeated squaring, as a loop builds it.
        steps = max(1, int(math.log2(d / math.log10(3))))
        prog.append(f"nimm q{d} = 3")
        prog.append(f"für i = 1 bis {steps} {{")
        prog.append(f"  q{d} = q{d} * q{d}")
        prog.append("}")
        prog.append(f'ganz_zeilen("quadriert {d}", q{d})')
        want += case_lines(f"quadriert {d}", Num.power(3, 2**steps))
        # The same text conversion again and again.
        prog.append(f"nimm z{d} = 0")
        prog.append("für i = 1 bis 4 {")
        prog.append(f'  z{d} = z{d} + länge("{{a{d}}}")')
        prog.append("}")
        prog.append(f'sag("texte {d}: {{z{d}}}")')
        want.append(f"texte {d}: {4 * a.digits()}")
        # A decimal power: 1.5 ^ n has the coefficient 15 ^ n, n places.
        n = exponent_for(15, d)
        coefficient = Num.power(15, n)
        prog.append(f"nimm e{d} = 1.5 ^ {n}")
        prog.append(f'nimm et{d} = "{{e{d}}}"')
        prog.append(f'sag("dezimal {d} länge: {{länge(et{d})}}")')
        want.append(f"dezimal {d} länge: {coefficient.digits() + 1}")
        prog.append(f'sag("dezimal {d} rückweg: {{als_dezimal(et{d}) == e{d}}}")')
        want.append(f"dezimal {d} rückweg: wahr")
        prog.append(f'ganz_zeilen("dezimal {d}", als_ganz(e{d} * 10 ^ {n}))')
        want += case_lines(f"dezimal {d}", coefficient)
    return "\n".join(prog) + "\n", want


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    ap.add_argument("--gc-stress", action="store_true")
    ap.add_argument("--digits", type=int, nargs="+", default=[100000, 1000000])
    opts = ap.parse_args()
    source, want = build(opts.digits)
    env = dict(os.environ)
    env.pop("BRUMO_GC_STRESS", None)
    if opts.gc_stress:
        env["BRUMO_GC_STRESS"] = "1"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "grosse_zahlen.brm")
        with open(path, "w", encoding="utf-8") as f:
            f.write(source)
        proc = subprocess.run([opts.brumo, "run", path], env=env, capture_output=True)
    got = proc.stdout.decode("utf-8", "replace").splitlines()
    bad = [(w, g) for w, g in zip(want, got) if w != g]
    if proc.returncode != 0 or len(got) != len(want) or bad:
        print(f"big numbers: exit {proc.returncode}, {len(got)} of {len(want)} lines")
        for w, g in bad[:10]:
            print(f"  want {w!r}\n  got  {g!r}")
        sys.stdout.write(proc.stderr.decode("utf-8", "replace")[-2000:])
        return 1
    mode = " (gc stress)" if opts.gc_stress else ""
    print(f"big numbers{mode}: {len(want)} results agree with Python")
    return 0


if __name__ == "__main__":
    sys.exit(main())
