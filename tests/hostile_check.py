#!/usr/bin/env python3
"""Runs the hostile programs of tests/hostile (deep nesting, huge numbers,
huge repetitions, self-containing data, runaway recursion) under a memory
limit and a time limit, and checks that brumo ends each one the way it must
end any input: exit code 0 or 1, on exit 1 a message on standard error, and
no signal, abort, sanitizer report or hang. What exactly a program prints is
left to the end-to-end cases. Generated programs with huge literals must
besides run to their end within a small memory limit. Generated programs of
deep nesting or many functions must build within the limits, and built
programs that run out of memory inside the runtime must end the same way.
Under small limits on address space and on data (256 MiB) `run`, `run --vm`
and `lex` must run a small program, and deep recursion must still end with
the messages of the frame limit and of the depth limits of data; recursion
that needs more stack than the smaller stack has (a call inside an
expression nested hundreds of levels deep, a chain of hundreds of
thousands of calls or operators) must end with the out-of-memory message.
Under 128 and 32 MiB, where the smaller stack does not fit, such programs
must end with one of the two messages. Every command of the driver, under
limits from 64 MiB to 1 GiB, must end so too, a build without leaving its
link folder behind.

The memory limit is an address-space limit (as `ulimit -v` sets it). A
sanitizer build cannot start under one (its shadow memory is reserved up
front); there the same limit is given through BRUMO_MEMORY_LIMIT instead.
  python3 tests/hostile_check.py --brumo BRUMO [--limit-mib 3072] [NAME ...]"""
import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TIME_LIMIT_SECONDS = 120
# What must never reach standard error: reports of the sanitizers, of the
# C++ runtime, of GMP and of the collector, and the texts of broken
# invariants.
FORBIDDEN = re.compile(
    r"AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|LeakSanitizer|"
    r"terminate called|Aborted|Segmentation|GNU MP|gmp:|GC Warning|GC_|interner Fehler")


def limit_resource(which, mib):
    def apply():
        resource.setrlimit(which, (mib << 20, mib << 20))
    return apply


def limit_address_space(mib):
    return limit_resource(resource.RLIMIT_AS, mib)


def starts_under_rlimit(brumo, mib):
    proc = subprocess.run([brumo, "--version"], preexec_fn=limit_address_space(mib),
                          capture_output=True)
    return proc.returncode == 0


def run_limited(cmd, cwd, env, preexec):
    """Runs cmd; returns what is wrong with how it ended, or None."""
    return run_judged(cmd, cwd, env, preexec)[1]


def run_judged(cmd, cwd, env, preexec):
    """Runs cmd; returns the finished process (None after the time limit)
    and what is wrong with how it ended, or None."""
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, cwd=cwd, env=env, preexec_fn=preexec, capture_output=True,
                              timeout=TIME_LIMIT_SECONDS)
    except subprocess.TimeoutExpired:
        return None, f"no end within {TIME_LIMIT_SECONDS} s"
    took = time.monotonic() - start
    err = proc.stderr.decode("utf-8", "replace")
    if proc.returncode < 0:
        return proc, f"ended by signal {-proc.returncode} after {took:.1f} s:\n{err[-1500:]}"
    if proc.returncode not in (0, 1):
        return proc, f"exit code {proc.returncode}:\n{err[-1500:]}"
    if proc.returncode == 1 and not err.strip():
        return proc, "exit code 1 without a message"
    if FORBIDDEN.search(err):
        return proc, f"forbidden text on standard error:\n{err[-1500:]}"
    return proc, None


def check(brumo, brm, env, preexec):
    return run_limited([brumo, "run", "--base-dir=_module", brm.name], brm.parent, env, preexec)


# Programs with one huge literal (about 2 MB of source each) that must run,
# not merely end well, under a memory limit of a few dozen times their
# source: the front end must not keep every token of a statement, grow its
# lists by doubling while parsing, or keep a node per interpolated name.
# name -> (source, stdout, MiB)
LARGE_LITERALS = {
    "flache_liste": ("nimm l = [" + "1," * 1000000 + "1]\nsag(länge(l))\n", "1000001\n", 96),
    "viele_interpolationen": ('nimm a = 1\nnimm s = "' + "{a}" * 640000 + '"\nsag(länge(s))\n',
                              "640000\n", 32),
}


def check_large_literal(brumo, source, want, mib):
    with tempfile.TemporaryDirectory() as tmp:
        brm = Path(tmp) / "gross.brm"
        brm.write_text(source, encoding="utf-8")
        env = dict(os.environ)
        env.pop("BRUMO_GC_STRESS", None)
        env["BRUMO_MEMORY_LIMIT"] = str(mib)
        try:
            proc = subprocess.run([brumo, "run", brm.name], cwd=tmp, env=env, capture_output=True,
                                  timeout=TIME_LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            return f"no end within {TIME_LIMIT_SECONDS} s"
    if proc.returncode != 0 or proc.stdout.decode("utf-8", "replace") != want:
        err = proc.stderr.decode("utf-8", "replace")
        return f"exit code {proc.returncode} under BRUMO_MEMORY_LIMIT={mib}:\n{err[-1500:]}"
    return None


def nested(depth, open_, close):
    return "".join(open_(i) for i in range(depth)) + "".join(close(i) for i in reversed(range(depth)))


# Programs that `brumo build` must build within the time limit and a memory
# limit: the inference walks a nested body once per pass of the loop around
# it, and what it learns of one top-level function stays linear in the
# number of functions. name -> (source, MiB)
BUILDS = {
    "solange_34_tief": (
        "nimm n = 0\n" + nested(34, lambda i: f"nimm z{i} = 0\nsolange z{i} < 1 {{\nz{i} = z{i} + 1\n",
                                 lambda i: "}\n") + "sag(z0)\n", 2048),
    "karte_34_tief": (
        "nimm k = " + "".join(f'{{"a{i}": ' for i in range(34)) + "1" + "}" * 34 + "\nsag(k)\n",
        2048),
    "viele_funktionswerte": (
        "".join(f"nimm f{i} = funktion(x) {{ gib x + {i} }}\n" for i in range(3000)) +
        "sag(f2999(1))\n", 2048),
}


def build(brumo, source, mib, tmp):
    brm = Path(tmp) / "prog.brm"
    brm.write_text(source, encoding="utf-8")
    env = dict(os.environ)
    env.pop("BRUMO_GC_STRESS", None)
    try:
        proc = subprocess.run([brumo, "build", brm.name, "-o", "prog"], cwd=tmp, env=env,
                              preexec_fn=limit_address_space(mib) if mib else None,
                              capture_output=True, timeout=TIME_LIMIT_SECONDS)
    except subprocess.TimeoutExpired:
        return None, f"no build within {TIME_LIMIT_SECONDS} s"
    if proc.returncode != 0:
        err = proc.stderr.decode("utf-8", "replace")
        return None, f"build ended with exit code {proc.returncode} (limit {mib} MiB):\n{err[-1500:]}"
    return Path(tmp) / "prog", None


# Built programs that run out of memory inside the runtime's own work
# (under an address-space limit): they must end with the message and exit
# code 1 (or finish), never with an abort. name -> (source, MiB)
BUILT_RUNS = {
    f"speicher_{name}": ("".join("nutze %s\n" % m for m in sorted({"text", *re.findall(r"(\w+)\.\w+\(", line)}))
                         + 'nimm s = text.wiederholt("abcdefghi", 1000000)\n' + line, 146)
    for name, line in {
        "umgekehrt": "sag(länge(text.umgekehrt(s)))\n",
        "großgeschrieben": "sag(länge(text.großgeschrieben(s)))\n",
        "ersetzt": 'sag(länge(text.ersetzt(s, "a", "xyz")))\n',
        "regex": 'sag(länge(regex.ersetzt(s, "a", "xyz")))\n',
        "json": "sag(länge(json.erzeugt([s, s, s])))\n",
        "sha256": "sag(hash.sha256(s + s + s))\n",
        "gzip": "sag(bytes.als_hex(pack.gzip(bytes.von_text(s + s))))\n",
    }.items()
}


# Under small limits on address space and on data (as `ulimit -v` and
# `ulimit -d` set them) a command starts on a smaller stack and gives the
# heap what is left; the frame limit and the depth limits of data still stop
# deep recursion with their messages. name -> (source, arguments, exit code,
# the end of standard output on exit code 0, else a text of standard error
# [, the limit in MiB when not SMALL_LIMIT_MIB])
SMALL_LIMIT_MIB = 256
OUT_OF_MEMORY = "Speicher erschöpft: das Programm braucht mehr Speicher als vorhanden"
STACK_TOO_DEEP = "Aufruf-Stack zu tief (>1000 Frames)"


def recursion_inside(open_, close, before=""):
    """A recursion that stops only at the frame limit, its call nested in
    the given brackets: every frame of the tree-walker then takes a native
    frame for each level (152 to 622 MiB for the 1000 frames)."""
    return before + "funktion f(n) {\n" + open_ + "f(n + 1)" + close + "\n}\nsag(f(0))\n"


# A chain of calls nests its targets as deep as it is long, in the
# tree-walker, the bytecode compiler and the lint of `check`. (So it does
# in the printer of `parse`, whose indentation makes the tree text of such
# a chain hundreds of gigabytes long before the stack runs out.)
CALL_CHAIN = "funktion f() {{\n  gib f\n}}\nnimm x = f{}\nsag(typ(x))\n"
SMALL_LIMIT_RUNS = {
    "klein_run": ("nimm x = 1\nsag(x + 1)\n", ["run"], 0, "2\n"),
    "klein_vm": ("nimm x = 1\nsag(x + 1)\n", ["run", "--vm"], 0, "2\n"),
    "klein_lex": ("nimm x = 1\nsag(x + 1)\n", ["lex"], 0, 'EOF           ""\n'),
    **{f"klein_rekursion{suffix}": ("funktion f(n) {\n  gib f(n + 1) + 1\n}\nsag(f(0))\n", args, 1,
                                    STACK_TOO_DEEP)
       for suffix, args in (("", ["run"]), ("_vm", ["run", "--vm"]))},
    # Data nested to the depth limits of display, equality and JSON, used at
    # the bottom of a recursion near the frame limit.
    **{f"klein_tiefe_{name}{suffix}": (
        "nutze json\nnimm x = []\nnimm y = []\nfür i = 1 bis 10005 {\n  x = [x]\n  y = [y]\n}\n"
        "funktion f(n) {\n  wenn n < 990 { gib f(n + 1) }\n  " + use + "\n  gib 0\n}\nf(0)\n",
        args, 1, want)
       for name, use, want in (
           ("anzeige", "sag(x)", "Anzeige nicht möglich: Wert ist tiefer als 10000 Ebenen"),
           ("vergleich", "sag(x == y)", "Vergleich nicht möglich: Werte sind tiefer als 10000 Ebenen"),
           ("json", "sag(json.erzeugt(x))", "json.erzeugt: Wert ist tiefer als 10000 Ebenen"))
       for suffix, args in (("", ["run"]), ("_vm", ["run", "--vm"]))},
    # Calls nested in expressions or loops hundreds of levels deep: the
    # tree-walker's stack runs out before the frame limit, the machine's
    # does not.
    **{f"klein_stapel_{name}{suffix}": (source, args, 1, want)
       for name, source in (
           ("minus", recursion_inside("  gib " + "-(" * 497, ")" * 497)),
           ("solange", recursion_inside("solange wahr {\n" * 497 + "gib ", "\n" + "}\n" * 497)),
           ("aufruf", recursion_inside("  gib " + "g(" * 994, ")" * 994,
                                       "funktion g(x) {\n  gib x\n}\n")),
           ("index", recursion_inside("  gib " + "[" * 994, "][0]" * 994)))
       for suffix, args, want in (("", ["run"], OUT_OF_MEMORY),
                                  ("_vm", ["run", "--vm"], STACK_TOO_DEEP))},
    **{f"klein_kette_{name}": (CALL_CHAIN.format("()" * 300000), args, 1, OUT_OF_MEMORY)
       for name, args in (("run", ["run"]), ("vm", ["run", "--vm"]), ("compile", ["compile"]))},
    "klein_kette_und": ("nimm x = " + "wahr und " * 300000 + "wahr\nsag(x)\n", ["run"], 1,
                        OUT_OF_MEMORY),
    # Under 256 MiB the heap runs out before the lint's stack; 512 MiB hold
    # the tree of a million calls, whose lint needs more than the quarter
    # of that the stack gets.
    "klein_kette_check": (CALL_CHAIN.format("()" * 1000000), ["check"], 1, OUT_OF_MEMORY, 512),
}


# Under 128 MiB a stack of 64 MiB does not fit beside what the process
# holds: a command gets a quarter of what the limits leave, and under 32
# MiB, where that would be too small, it runs on the stack of main; either
# has a floor. Deep recursion, a long chain of calls and a long sum then
# end with the message of the frame limit or of the memory, in both
# engines and in `check`, never by a signal. name -> (source, the argument
# lists to run it with, the limits in MiB)
TIGHT_LIMIT_RUNS = {
    "eng_rekursion": (recursion_inside("  gib " + "(" * 200, " + 1)" * 200),
                      [["run"], ["run", "--vm"]], [128, 32]),
    "eng_kette": (CALL_CHAIN.format("()" * 100000), [["check"], ["run"], ["run", "--vm"]],
                  [128]),
    "eng_summe": ("nimm x = " + " + ".join(["1"] * 100000) + "\nsag(x)\n",
                  [["check"], ["run", "--vm"]], [128]),
}


# Every command of the driver under address-space limits from 64 MiB to
# 1 GiB ends with exit code 0 or 1 (on 1 with a message), never by a signal
# or an abort, and a build leaves no link folder behind: a build that ran
# out of memory inside LLVM or lld aborted and left its 27 MB folder. Where
# the build runs out depends on its size: it is checked in steps of 64 MiB
# up to the first limit it builds under, and in steps of 8 MiB below that.
DRIVER_COMMANDS = (["lex"], ["lex", "--json"], ["parse"], ["check"], ["run"], ["run", "--vm"],
                   ["compile"], ["compile", "--json"], ["toolchain", "status"],
                   ["toolchain", "path"], ["toolchain", "verify"], ["--help"], ["--version"])
DRIVER_LIMITS_MIB = (64, 128, 256, 512, 1024)
DRIVER_PROGRAM = "nutze text\nnimm x = text.großgeschrieben(\"hallo\")\nsag(x)\n"


def check_driver_limits(brumo):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        (Path(tmp) / "prog.brm").write_text(DRIVER_PROGRAM, encoding="utf-8")
        temp = Path(tmp) / "temp"
        temp.mkdir()
        env = dict(os.environ, TMPDIR=str(temp))
        env.pop("BRUMO_GC_STRESS", None)

        def judge(args, mib):
            how = f"{' '.join(args)}, address space {mib} MiB"
            proc, problem = run_judged([brumo, *args, "prog.brm"], tmp, env,
                                       limit_address_space(mib))
            if problem:
                problems.append(f"{how}: {problem}")
            left = [p.name for p in temp.iterdir()]
            if left:
                problems.append(f"{how}: left {left} in the temporary folder")
                for p in temp.iterdir():
                    shutil.rmtree(p, ignore_errors=True)
            return proc is not None and proc.returncode == 0

        for mib in DRIVER_LIMITS_MIB:
            for args in DRIVER_COMMANDS:
                judge(args, mib)
        build = ["build", "-o", "prog"]
        built = next((mib for mib in range(64, 1025, 64) if judge(build, mib)), None)
        if built is None:
            problems.append("build, address space 1024 MiB: no build")
        else:
            for mib in range(built - 56, built, 8):
                judge(build, mib)
    return "\n".join(problems) or None


# Programs that open a library on their first call (libcurl, libcrypto,
# libzip, libtiff) under limits on address space and data: they end with
# exit code 0, their call's error caught where the library cannot be
# loaded. libcurl and the libraries it needs map more than 16 MiB, so under
# 16 MiB of address space its error names it; the others load or fail there
# by a few hundred KiB. Under 48 MiB, where the stack took their room, and
# 80 MiB, where the collector's arena did, each loads. Built programs open
# libcurl, libzip and libtiff the same way (libcrypto is linked in).
# name -> (source, the argument lists to run it with (None: built),
# [(MiB, True: loads, False: cannot be loaded, None: either)])
LATE_LOAD_FAILED = "lässt sich nicht laden"
LATE_LIBRARY_SOURCES = {
    "netz": 'nutze netz\nversuche {\n  netz.hole("http://127.0.0.1:1/")\n}'
            ' fange e {\n  sag(e.nachricht)\n}\n',
    "hash": 'nutze hash\nversuche {\n  sag(hash.sha256("a"))\n} fange e {\n  sag(e.nachricht)\n}\n',
    "pack": 'nutze pack\nnutze bytes\nversuche {\n'
            '  nimm z = pack.zip_von_bytes({"a.txt": bytes.von_text("Hallo")})\n'
            '  nimm inhalt = pack.zip_zu_bytes(z)\n  sag(inhalt)\n} fange e {\n  sag(e.nachricht)\n}\n',
    "tiff": 'nutze bild\nversuche {\n  bild.schreibe_tiff(bild.neu(2, 2), "a.tif")\n'
            '  sag(bild.breite(bild.lade("a.tif")))\n} fange e {\n  sag(e.nachricht)\n}\n',
}
LATE_LIBRARY_RUNS = {
    f"spaet_{name}": (source, [["run"], ["run", "--vm"]] + ([] if name == "hash" else [None]),
                      [(16, False if name == "netz" else None), (48, True), (80, True)])
    for name, source in LATE_LIBRARY_SOURCES.items()
}


def check_late_library(brumo, source, arg_lists, limits):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        (Path(tmp) / "prog.brm").write_text(source, encoding="utf-8")
        env = dict(os.environ)
        env.pop("BRUMO_GC_STRESS", None)
        if None in arg_lists:
            _, problem = build(brumo, source, None, tmp)
            if problem:
                return problem
        for args in arg_lists:
            cmd = ["./prog"] if args is None else [brumo, *args, "prog.brm"]
            for mib, loads in limits:
                for name, which in (("address space", resource.RLIMIT_AS),
                                    ("data", resource.RLIMIT_DATA)):
                    how = f"{' '.join(args or ['built'])}, {name} {mib} MiB"
                    proc, problem = run_judged(cmd, tmp, env, limit_resource(which, mib))
                    if problem:
                        problems.append(f"{how}: {problem}")
                        continue
                    out = proc.stdout.decode("utf-8", "replace")
                    loaded = LATE_LOAD_FAILED not in out
                    # Under a data limit the libraries' code does not count.
                    want = True if which == resource.RLIMIT_DATA else loads
                    if proc.returncode != 0 or (want is not None and loaded != want):
                        problems.append(f"{how}: exit code {proc.returncode}, output {out[-300:]!r}")
    return "\n".join(problems) or None


def check_tight_limit(brumo, source, arg_lists, limits):
    problems = (check_small_limit(brumo, source, args, 1, (OUT_OF_MEMORY, STACK_TOO_DEEP), mib)
                for mib in limits for args in arg_lists)
    return "\n".join(p for p in problems if p) or None


def check_small_limit(brumo, source, args, code, want, mib=SMALL_LIMIT_MIB):
    """want: the end of standard output on exit code 0, else a text (or
    one of several) that standard error must hold."""
    wants = want if isinstance(want, tuple) else (want,)
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        (Path(tmp) / "prog.brm").write_text(source, encoding="utf-8")
        env = dict(os.environ)
        env.pop("BRUMO_GC_STRESS", None)
        for name, which in (("address space", resource.RLIMIT_AS), ("data", resource.RLIMIT_DATA)):
            how = f"{' '.join(args)}, {name} {mib} MiB"
            proc, problem = run_judged([brumo, *args, "prog.brm"], tmp, env,
                                       limit_resource(which, mib))
            if problem:
                problems.append(f"{how}: {problem}")
                continue
            out = proc.stdout.decode("utf-8", "replace")
            err = proc.stderr.decode("utf-8", "replace")
            if proc.returncode != code:
                problems.append(f"{how}: exit code {proc.returncode}, want {code}:\n{err[-1500:]}")
            elif code == 0 and not out.endswith(want):
                problems.append(f"{how}: standard output {out[-200:]!r} does not end in {want!r}")
            elif code != 0 and not any(w in err for w in wants):
                problems.append(f"{how}: standard error lacks {' or '.join(map(repr, wants))}:\n"
                                f"{err[-1500:]}")
    return "\n".join(problems) or None


def check_built(brumo, source, mib):
    with tempfile.TemporaryDirectory() as tmp:
        exe, problem = build(brumo, source, 4096, tmp)
        if problem:
            return problem
        return run_limited([str(exe)], tmp, None, limit_address_space(mib))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    ap.add_argument("--limit-mib", type=int, default=3072)
    ap.add_argument("names", nargs="*")
    opts = ap.parse_args()
    opts.brumo = os.path.abspath(opts.brumo)
    root = Path(__file__).resolve().parent / "hostile"
    cases = sorted(p for p in root.glob("*.brm") if not opts.names or p.stem in opts.names)
    env = dict(os.environ)
    env.pop("BRUMO_GC_STRESS", None)
    preexec = None
    if starts_under_rlimit(opts.brumo, opts.limit_mib):
        preexec = limit_address_space(opts.limit_mib)
        how = f"address space {opts.limit_mib} MiB"
    else:
        env["BRUMO_MEMORY_LIMIT"] = str(opts.limit_mib)
        how = f"BRUMO_MEMORY_LIMIT={opts.limit_mib}"
    failed = 0
    for brm in cases:
        problem = check(opts.brumo, brm, env, preexec)
        if problem:
            failed += 1
            print(f"FAIL {brm.name}: {problem}")
    # A sanitizer build cannot start under an address-space limit: there
    # the builds run without one and the built programs' runs are left out
    # (their runtime is the instrumented one).
    limited = preexec is not None

    def build_only(source, mib):
        with tempfile.TemporaryDirectory() as tmp:
            return build(opts.brumo, source, mib if limited else None, tmp)[1]

    tables = [(LARGE_LITERALS, lambda *row: check_large_literal(opts.brumo, *row)),
              (BUILDS, build_only)]
    if limited:
        tables.append(({"befehle_unter_grenzen": ()}, lambda: check_driver_limits(opts.brumo)))
        tables.append((BUILT_RUNS, lambda *row: check_built(opts.brumo, *row)))
        tables.append((SMALL_LIMIT_RUNS, lambda *row: check_small_limit(opts.brumo, *row)))
        tables.append((TIGHT_LIMIT_RUNS, lambda *row: check_tight_limit(opts.brumo, *row)))
        tables.append((LATE_LIBRARY_RUNS, lambda *row: check_late_library(opts.brumo, *row)))
    total = len(cases)
    for table, checker in tables:
        for name in (n for n in table if not opts.names or n in opts.names):
            total += 1
            problem = checker(*table[name])
            if problem:
                failed += 1
                print(f"FAIL {name}: {problem}")
    print(f"hostile programs ({how}): {total - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
