#!/usr/bin/env python3
"""Compares what two brumo binaries make of every program, for refactors that
must not change behaviour.

Usage: scripts/compare_outputs.py OLD_BRUMO NEW_BRUMO [--modes parse,compile,ll,run,vm]
                                  [-j 3] [--timeout 20] [PATH ...]

PATH defaults to tests/programs and examples; every *.brm below them is
taken, except those below a folder whose name starts with "_" (module files
that cases load). For each program and mode both binaries run with the same
arguments in the program's folder, and their exit code, standard output and
standard error (and, for ll, the IR file) are compared byte for byte:

  parse    brumo parse NAME.brm                     the tree printer
  compile  brumo compile NAME.brm                   the bytecode listing
  ll       brumo build --emit-ll -o TMP/prog NAME.brm   the IR text
  run      the case's arguments (NAME.args, default: run NAME.brm) with its
           NAME.stdin and NAME.env
  vm       the same with --vm, for cases whose command is run

gui, grafik and klang programs are left out of run and vm (they need a
display or a sound device). Temporary folders and the binary's own folder
are replaced by fixed words in outputs before the comparison. An output that differs is run once more
under OLD: when OLD disagrees with itself the program is counted as unstable
(clocks, random numbers, addresses), not as different.

Exit code 0 when nothing differs, 1 otherwise.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parent.parent
MODES = ("parse", "compile", "ll", "run", "vm")
# Programs that open a window or a sound device: their runs are left out.
NO_RUN_FOLDERS = ("gui", "grafik", "klang")
# How many differing lines are shown per difference.
SHOWN_LINES = 3


def programs(paths):
    found = []
    for p in paths:
        p = Path(p).resolve()
        if p.is_file():
            found.append(p)
            continue
        for brm in sorted(p.rglob("*.brm")):
            rel = brm.relative_to(p)
            if any(part.startswith("_") for part in rel.parts[:-1]):
                continue
            found.append(brm)
    return found


def case_args(brm):
    args_file = brm.with_suffix(".args")
    if not args_file.exists():
        return ["run", brm.name]
    lines = args_file.read_text(encoding="utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [a.replace("%f", brm.name) for a in lines]


def case_env(brumo, brm):
    env = dict(os.environ)
    env.pop("BRUMO_IDE", None)
    env["BRUMO_NETZ_TESTSERVER"] = os.path.join(os.path.dirname(os.path.abspath(brumo)),
                                                "brumo-netz-testserver")
    env_file = brm.with_suffix(".env")
    if env_file.exists():
        for line in env_file.read_text(encoding="utf-8").splitlines():
            name, eq, value = line.partition("=")
            if eq:
                env[name] = value
            elif name:
                env.pop(name, None)
    return env


def no_run(brm):
    return any(part in NO_RUN_FOLDERS for part in brm.parts)


def command_of(mode, brm):
    """The arguments of brumo for one mode, or None when the mode does not
    apply to the program."""
    if mode == "parse":
        return ["parse", brm.name]
    if mode == "compile":
        return ["compile", brm.name]
    args = case_args(brm)
    if mode == "ll":
        # A run case's base folder of user modules goes to the build too.
        flags = [a for a in args[1:] if a.startswith("--base-dir=")] if args[:1] == ["run"] else []
        return ["build", "--emit-ll", "-o", "{tmp}/prog"] + flags + [brm.name]
    if no_run(brm):
        return None
    if mode == "run":
        # Build cases write beside the source; ll covers what they compile.
        return None if args[:1] == ["build"] else args
    if not args or args[0] != "run" or "--vm" in args:
        return None
    return args[:1] + ["--vm"] + args[1:]


def run_once(brumo, mode, brm, args, timeout):
    """(exit code, stdout, stderr, IR) of one run; temporary folders are
    replaced by a fixed word."""
    tmp = tempfile.mkdtemp(prefix="brumo-cmp-")
    cwd = brm.parent
    try:
        if brm.with_suffix(".scratch").exists():
            cwd = Path(tmp) / "case"
            cwd.mkdir()
            shutil.copy(brm, cwd / brm.name)
            fixture = brm.parent / ("_" + brm.stem)
            if fixture.is_dir():
                shutil.copytree(fixture, cwd / fixture.name, symlinks=True)
        stdin = brm.with_suffix(".stdin").read_bytes() if brm.with_suffix(".stdin").exists() else b""
        command = [brumo] + [a.replace("{tmp}", tmp) for a in args]
        try:
            proc = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True,
                                  timeout=timeout, env=case_env(brumo, brm))
            result = [proc.returncode, proc.stdout, proc.stderr, b""]
        except subprocess.TimeoutExpired:
            result = ["timeout", b"", b"", b""]
        ll = Path(tmp) / "prog.ll"
        if mode == "ll" and ll.exists():
            result[3] = ll.read_bytes()
        # The binary's own folder shows where a case prints its environment.
        words = ((tmp.encode(), b"TMP"), (os.path.dirname(brumo).encode(), b"BRUMO_DIR"))
        for i, r in enumerate(result):
            if isinstance(r, bytes):
                for word, fixed in words:
                    r = r.replace(word, fixed)
                result[i] = r
        return tuple(result)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def first_difference(old, new):
    names = ("exit code", "stdout", "stderr", "IR")
    for name, a, b in zip(names, old, new):
        if a == b:
            continue
        if not isinstance(a, bytes) or not isinstance(b, bytes):
            return "%s: %r vs %r" % (name, a, b)
        la, lb = a.split(b"\n"), b.split(b"\n")
        for i in range(max(len(la), len(lb))):
            x = la[i] if i < len(la) else b"<end>"
            y = lb[i] if i < len(lb) else b"<end>"
            if x != y:
                lines = ["%s line %d:" % (name, i + 1)]
                for j in range(i, min(i + SHOWN_LINES, max(len(la), len(lb)))):
                    x = la[j] if j < len(la) else b"<end>"
                    y = lb[j] if j < len(lb) else b"<end>"
                    lines.append("  - " + x.decode("utf-8", "replace")[:200])
                    lines.append("  + " + y.decode("utf-8", "replace")[:200])
                return "\n".join(lines)
    return "no difference"


def compare(old, new, mode, brm, timeout):
    """("same" | "different" | "unstable" | None, detail, whether OLD wrote IR)."""
    args = command_of(mode, brm)
    if args is None:
        return None, "", False
    a = run_once(old, mode, brm, args, timeout)
    b = run_once(new, mode, brm, args, timeout)
    wrote_ir = bool(a[3])
    if a == b:
        return "same", "", wrote_ir
    again = run_once(old, mode, brm, args, timeout)
    if again != a:
        return "unstable", first_difference(a, again), wrote_ir
    return "different", first_difference(a, b), wrote_ir


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("paths", nargs="*")
    parser.add_argument("--modes", default=",".join(MODES))
    parser.add_argument("-j", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=20)
    opts = parser.parse_intermixed_args()
    modes = [m for m in opts.modes.split(",") if m]
    for m in modes:
        if m not in MODES:
            sys.exit("unknown mode %r (modes: %s)" % (m, ", ".join(MODES)))
    old, new = os.path.abspath(opts.old), os.path.abspath(opts.new)
    paths = opts.paths or [REPOSITORY / "tests" / "programs", REPOSITORY / "examples"]
    progs = programs(paths)
    counts = {m: {"same": 0, "different": 0, "unstable": 0} for m in modes}
    # Builds that wrote IR; the others were refused, and their messages compared.
    with_ir = 0
    reports = []
    with concurrent.futures.ThreadPoolExecutor(opts.j) as pool:
        jobs = {pool.submit(compare, old, new, m, brm, opts.timeout): (m, brm)
                for brm in progs for m in modes}
        for job in concurrent.futures.as_completed(jobs):
            m, brm = jobs[job]
            verdict, detail, wrote_ir = job.result()
            if verdict is None:
                continue
            counts[m][verdict] += 1
            with_ir += wrote_ir
            if verdict != "same":
                reports.append((verdict, m, brm, detail))
    for verdict, m, brm, detail in sorted(reports, key=lambda r: (r[0], r[1], str(r[2]))):
        print("%s %s %s\n%s" % (verdict.upper(), m, os.path.relpath(brm, REPOSITORY), detail))
    print("%d programs" % len(progs))
    total = {"same": 0, "different": 0, "unstable": 0}
    for m in modes:
        c = counts[m]
        for k in total:
            total[k] += c[k]
        print("%-8s %5d compared: %5d identical, %d different, %d unstable%s" %
              (m, sum(c.values()), c["same"], c["different"], c["unstable"],
               " (%d wrote IR; the others stopped before it)" % with_ir if m == "ll" else ""))
    print("%-8s %5d compared: %5d identical, %d different, %d unstable" %
          ("all", sum(total.values()), total["same"], total["different"], total["unstable"]))
    return 1 if total["different"] else 0


if __name__ == "__main__":
    sys.exit(main())
