#!/usr/bin/env python3
"""Shows how the cost of inputs that once grew quadratically grows now: each
case is generated at a size n and again at 2n (and 4n), and the median wall
time and peak memory of `brumo` on it are printed with the ratio to the size
before. A ratio near 2 is linear growth; near 4 is quadratic.
  python3 bench/growth.py [--build build | --brumo PATH] [--runs 5] [--scale 1.0] [CASE ...]"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def nested_interpolation(work, n):
    s = "1"
    for _ in range(n):
        s = '"{' + s + '}"'
    (work / "main.brm").write_text("sag(" + s + ")\n")
    return ["run", "main.brm"]


def module_exports(work, n):
    (work / "viele.brm").write_text("".join(
        f"teile funktion f{i}(x) {{\n  gib x + {i}\n}}\n" for i in range(n)))
    (work / "main.brm").write_text(f"nutze viele\nsag(viele.f{n - 1}(1))\n")
    return ["run", "main.brm"]


def module_chain(work, n):
    for i in range(n - 1):
        (work / f"m{i}.brm").write_text(f"nutze m{i + 1}\n")
    (work / f"m{n - 1}.brm").write_text("sag(1 / 0)\n")
    (work / "main.brm").write_text("nutze m0\n")
    return ["run", "main.brm"]


def many_interpolations(work, n):
    (work / "main.brm").write_text(
        'nimm a = 1\nnimm s = "' + "{a}" * n + '"\nsag(länge(s))\n')
    return ["run", "main.brm"]


def flat_list_literal(work, n):
    (work / "main.brm").write_text("nimm l = [" + "1," * n + "1]\nsag(länge(l))\n")
    return ["run", "main.brm"]


def grapheme_positions(work, n):
    (work / "main.brm").write_text(
        "nutze text\n"
        f'nimm t = text.wiederholt("aé👍🏽", {n})\n'
        "nimm k = 0\n"
        "für i = 0 bis text.länge(t) - 1 {\n"
        '  wenn text.zeichen_bei(t, i) == "é" {\n'
        "    k += 1\n"
        "  }\n"
        "}\n"
        "sag(k)\n")
    return ["run", "main.brm"]


# name -> (generator, base size)
CASES = {
    "verschachtelte_interpolation": (nested_interpolation, 5000),
    "modul_exporte": (module_exports, 25000),
    "modul_kette": (module_chain, 2500),
    "viele_interpolationen": (many_interpolations, 800000),
    "flache_liste": (flat_list_literal, 1250000),
    "text_zeichen_bei": (grapheme_positions, 50000),
}


def run_once(brumo, args, cwd):
    """Wall seconds and peak resident KiB of one run."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execv(brumo, [brumo] + args)
        finally:
            # A child that cannot exec must not go on running this script.
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) == 127:
        sys.exit(f"cannot run {brumo}")
    return time.perf_counter() - start, usage.ru_maxrss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--brumo", help="the brumo to time (default: the build's)")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--scale", type=float, default=1.0, help="multiplies every base size")
    ap.add_argument("cases", nargs="*")
    opts = ap.parse_args()
    root = Path(__file__).resolve().parent.parent
    brumo = os.path.abspath(opts.brumo or str(root / opts.build / "cmd" / "brumo" / "brumo"))
    for name in opts.cases or CASES:
        gen, base = CASES[name]
        print(f"== {name}")
        before = None
        for factor in (1, 2, 4):
            n = max(1, int(base * opts.scale * factor))
            with tempfile.TemporaryDirectory() as tmp:
                work = Path(tmp)
                args = gen(work, n)
                runs = [run_once(brumo, args, work) for _ in range(opts.runs)]
            secs = statistics.median(r[0] for r in runs)
            kib = max(r[1] for r in runs)
            ratio = f"  x{secs / before:.2f}" if before else ""
            print(f"n={n:>9}  median {secs:8.4f} s  peak {kib / 1024:8.1f} MiB{ratio}")
            before = secs
    return 0


if __name__ == "__main__":
    sys.exit(main())
