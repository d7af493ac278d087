#!/usr/bin/env python3
"""Runs the end-to-end cases under tests/programs against a built brumo.

A case is NAME.brm with, beside it, only the files it needs:
  NAME.args    brumo's arguments, one per line; "%f" stands for NAME.brm.
               Without this file the arguments are: run %f
  NAME.stdin   standard input (default: empty)
  NAME.stdout  expected standard output (default: empty)
  NAME.stdout_re  instead of .stdout: a regular expression the whole of
               standard output must match (for absolute paths)
  NAME.stderr  expected standard error (default: empty)
  NAME.stderr_re  instead of .stderr: a regular expression the whole of
               standard error must match (for texts of the platform)
  NAME.exit    expected exit code (default: 0)
  NAME.env     environment changes, one a line: NAME=value sets (an empty
               value too), a bare NAME removes the variable
  NAME.drive   steps that drive the built program's window while it runs
               (tests/fenster_treiber.py): built programs only, and only on
               an X server of the test's own (tests/mit_bildschirm.py)
  NAME.closed  (empty) standard output is a pipe whose reader has already
               gone, as in `prog | head -1` once head has its line; only
               standard error and the exit code are compared
  NAME.full    (empty) standard output is /dev/full, where every write
               fails as on a full disk; only standard error and the exit
               code are compared
  NAME.ohne_glx (empty) the program's display is the tests' second X server,
               one without OpenGL (mit_bildschirm.py --auch-ohne-glx)
  NAME.scratch (empty) run in a fresh temporary folder holding a copy of
               NAME.brm and, if present, of the fixture folder _NAME, so
               the program may write files; the folder is removed after.
Every case runs in its own folder, so file names in messages are relative.
Files below a folder whose name starts with "_" are no cases: they are the
module files that cases load (for example with --base-dir=_module).
Cases that run a program ("run %f ...") run under every engine below.
Which engine does not pass which case is written in tests/programs/
skips.txt, each entry with how the case fails there and why; the runner
checks every entry on each run.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import fenster_treiber

# Engine name -> how it changes the arguments of a `run` case. "native"
# builds the program first (see run_case) and then runs what was built.
ENGINES = {
    "tree": lambda args: args,
    "vm": lambda args: args if "--vm" in args else args[:1] + ["--vm"] + args[1:],
    "native": lambda args: args,
}

# Which engine does not pass which case, and how it fails: tests/programs/
# skips.txt (its format is at its top). A skipped case still runs, as an
# expected failure: it fails the run when it passes ("stale skip") or fails
# another way than its entry says.
SKIPS_FILE = Path(__file__).resolve().parent / "programs" / "skips.txt"
REPOSITORY = Path(__file__).resolve().parent.parent
# How a case may fail under an engine, as skips.txt names it.
EXPECTS = ("refused", "differs", "not-run")
# What the address and undefined-behaviour sanitizers write when they stop
# an instrumented brumo or a program it built.
SANITIZER_REPORT = re.compile(rb"==[0-9]+==ERROR: [A-Za-z]+Sanitizer|:[0-9]+:[0-9]+: runtime error: ")


class Skip:
    def __init__(self, engine, prefix, expect, reason, line):
        self.engine, self.prefix, self.expect, self.reason, self.line = engine, prefix, expect, reason, line
        self.matched = 0


def load_skips(path):
    """The entries of a skip file, or exits with the lines it cannot read."""
    skips, seen, problems = [], set(), []
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split(None, 3)
        if len(fields) < 4:
            problems.append("%s:%d: want ENGINE CASE EXPECT REASON" % (path, n))
            continue
        engine, prefix, expect, reason = fields
        if engine not in ENGINES:
            problems.append("%s:%d: unknown engine %r" % (path, n, engine))
        elif expect not in EXPECTS:
            problems.append("%s:%d: unknown expectation %r (%s)" % (path, n, expect, ", ".join(EXPECTS)))
        elif expect == "refused" and engine != "native":
            problems.append("%s:%d: only the native build refuses a program" % (path, n))
        elif (engine, prefix) in seen:
            problems.append("%s:%d: %s %s is listed twice" % (path, n, engine, prefix))
        seen.add((engine, prefix))
        skips.append(Skip(engine, prefix, expect, reason, n))
    if problems:
        sys.exit("\n".join(problems))
    return skips


def case_key(path):
    """How skips.txt names a case or folder: its path below tests/programs,
    or below the repository for cases elsewhere (examples/raten.brm)."""
    path = path.resolve()
    for base in (SKIPS_FILE.parent, REPOSITORY):
        if path == base or base in path.parents:
            return path.relative_to(base).as_posix()
    return path.as_posix()


def skip_of(skips, engine, key):
    """The longest entry of this engine whose prefix starts the key."""
    found = [s for s in skips if s.engine == engine and key.startswith(s.prefix)]
    return max(found, key=lambda s: len(s.prefix), default=None)


# Engine name -> the only cases it runs (prefix match), with the reason.
RUN_ONLY = {}

# Engine name -> rewrites of a case's expected output before it is compared
# under that engine: (stream, pattern, replacement, reason).
EXPECT_REWRITE = {
    "vm": [
        ("stderr", re.compile(rb"(\.brm:\d+):\d+: (?=.*\nLaufzeit-Fehler\n\Z)", re.S), rb"\1:1: ",
         "the machine has no columns: its run-time errors stand at column 1"),
        ("stdout", re.compile(rb'"origin":\{"line":\d+,"column":\d+\}'), rb'"origin":null',
         "the machine records no declaration places: every snapshot origin is null"),
    ],
}


def rewrite_expected(engine, stream, data):
    for s, pattern, repl, _ in EXPECT_REWRITE.get(engine, []):
        if s == stream:
            data = pattern.sub(repl, data)
    return data


TIMEOUT_SECONDS = 60
# The stress mode collects at nearly every allocation: a case that takes
# seconds alone (300,000 parameters, a whole native build) takes minutes
# on a busy machine.
GC_STRESS_TIMEOUT_SECONDS = 240
# A path below a file: connecting there fails at once.
NO_SESSION_BUS = "unix:path=/dev/null/kein-bus"


def read(path, default=None, binary=True):
    if not path.exists():
        return default
    return path.read_bytes() if binary else path.read_text(encoding="utf-8")


def case_args(brm):
    args_file = brm.with_suffix(".args")
    if not args_file.exists():
        return ["run", brm.name]
    text = args_file.read_text(encoding="utf-8")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [brm.name if a == "%f" else a.replace("%f", brm.name) for a in lines]


def native_command(brumo, args, folder, cwd, env, timeout):
    """Builds the program of a `run` case into `folder`; the command that runs
    it, or the problems of the build."""
    source = 1
    build_flags = []
    while source < len(args) and args[source].startswith("-"):
        # The base folder of user modules goes to the build; every other flag
        # of `run` stays behind: a built program has none.
        if args[source].startswith("--base-dir="):
            build_flags.append(args[source])
        source += 1
    exe = os.path.join(folder, "prog")
    proc = subprocess.run([brumo, "build", "-o", exe] + build_flags + [args[source]], cwd=cwd,
                          capture_output=True, timeout=timeout, env=env)
    if proc.returncode != 0:
        problems = ["build failed (%d): %s" % (proc.returncode, proc.stderr.decode("utf-8", "replace"))]
        if b"noch nicht im Phase-9.1-Subset" in proc.stderr:
            problems.append("a construct the native build does not cover yet: give the case a "
                            "native entry in tests/programs/skips.txt that names it")
        return None, problems
    return [exe] + args[source + 1:], []


def run_into_closed_pipe(command, cwd, stdin, env, timeout):
    """Runs the command with standard output into a pipe nobody reads any
    more. The child gets the default SIGPIPE action back, as from a shell."""
    reader, writer = os.pipe()
    os.close(reader)
    try:
        proc = subprocess.run(command, cwd=cwd, input=stdin, stdout=writer, stderr=subprocess.PIPE,
                              timeout=timeout, env=env)
    finally:
        os.close(writer)
    proc.stdout = b""
    return proc


def run_into_full_device(command, cwd, stdin, env, timeout):
    """Runs the command with standard output on /dev/full, where every
    write fails with "No space left on device"."""
    with open("/dev/full", "wb") as full:
        proc = subprocess.run(command, cwd=cwd, input=stdin, stdout=full, stderr=subprocess.PIPE,
                              timeout=timeout, env=env)
    proc.stdout = b""
    return proc


def run_case(brumo, brm, engine, args, modes, update):
    """Runs one case once in each mode (False: plain, True: collector stress),
    the later ones only while the earlier passed; a list of (how it failed or
    None, problems), one per mode run. How it failed is "refused" when the
    native build refused it, "differs" when its output or exit code differs,
    "timeout" when it did not end. A native program is built once: build
    itself keeps no values of the collector, so a build in the stress mode
    is the plain one."""
    build_dir = tempfile.mkdtemp(prefix="brumo-native-") if engine == "native" else None
    built = []
    results = []
    try:
        for gc_stress in modes:
            results.append(run_mode(brumo, brm, engine, args, gc_stress, update, build_dir, built))
            if results[-1] != (None, []):
                break
    finally:
        if build_dir:
            shutil.rmtree(build_dir, ignore_errors=True)
    return results


def case_env(brumo, brm, gc_stress):
    env = dict(os.environ)
    env.pop("BRUMO_IDE", None)
    # SDL looks for a session bus when it starts; with a display but no bus,
    # libdbus forks dbus-launch from the thread that opens the sound output,
    # and the child can hang in the sanitizer's allocator, whose lock another
    # thread held at the fork. A bus address that fails at once spares that.
    env.setdefault("DBUS_SESSION_BUS_ADDRESS", NO_SESSION_BUS)
    # The loopback test server of the netz cases sits beside brumo; a built
    # program's own folder is elsewhere, so the cases find it through this.
    env["BRUMO_NETZ_TESTSERVER"] = os.path.join(os.path.dirname(os.path.abspath(brumo)),
                                                "brumo-netz-testserver")
    if gc_stress:
        env["BRUMO_GC_STRESS"] = "1"
    # build stops with an internal error at an expression the inference left
    # without a type, instead of going on with a stand-in type.
    env["BRUMO_STRICT_TYPES"] = "1"
    if brm.with_suffix(".ohne_glx").exists():
        env["DISPLAY"] = os.environ.get("BRUMO_XVFB_OHNE_GLX", "")
    env_file = brm.with_suffix(".env")
    if env_file.exists():
        for line in env_file.read_text(encoding="utf-8").splitlines():
            name, eq, value = line.partition("=")
            if eq:
                env[name] = value
            elif name:
                env.pop(name, None)
    return env


def run_mode(brumo, brm, engine, args, gc_stress, update, build_dir, built):
    """One run of a case; `built` holds the command of the native program
    once it is built into `build_dir`."""
    timeout = GC_STRESS_TIMEOUT_SECONDS if gc_stress else TIMEOUT_SECONDS
    env = case_env(brumo, brm, gc_stress)
    stdin = read(brm.with_suffix(".stdin"), b"")
    scratch = None
    cwd = brm.parent
    if brm.with_suffix(".scratch").exists():
        scratch = tempfile.mkdtemp(prefix="brumo-case-")
        cwd = Path(scratch)
        shutil.copy(brm, cwd / brm.name)
        fixture = brm.parent / ("_" + brm.stem)
        if fixture.is_dir():
            shutil.copytree(fixture, cwd / fixture.name, symlinks=True)
    # A build case that unexpectedly succeeds writes its executable beside the
    # source; it must neither stay among the cases nor get committed.
    left_behind = [p for p in (brm.with_suffix(""), brm.with_suffix(".exe")) if not p.exists()]
    try:
        command = [brumo] + args
        if engine == "native":
            if not built:
                command, problems = native_command(brumo, args, build_dir, cwd, env, timeout)
                if problems:
                    return ("sanitizer report" if SANITIZER_REPORT.search(problems[0].encode()) else "refused"), problems
                built.append(command)
            command = built[0]
        drive = brm.with_suffix(".drive")
        if drive.exists():
            steps = drive.read_text(encoding="utf-8").splitlines()
            out, err, code, problems = fenster_treiber.drive(command, cwd, env, stdin, steps, timeout)
            # On a machine loaded by the whole suite, an X event now and then
            # reaches a window never (seen once in a 2-core run of all cases);
            # such a case gets one more run, and fails when that fails too.
            if problems and any("waited in vain" in p for p in problems):
                out, err, code, problems = fenster_treiber.drive(command, cwd, env, stdin, steps, timeout)
            proc = subprocess.CompletedProcess(command, code, out, err)
            if problems:
                return "differs", problems + [diff("stdout", read(brm.with_suffix(".stdout"), b""), out),
                                              "stderr: " + err.decode("utf-8", "replace")]
        elif brm.with_suffix(".closed").exists():
            proc = run_into_closed_pipe(command, cwd, stdin, env, timeout)
        elif brm.with_suffix(".full").exists():
            proc = run_into_full_device(command, cwd, stdin, env, timeout)
        else:
            proc = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True,
                                  timeout=timeout, env=env)
    except subprocess.TimeoutExpired as e:
        # What the program wrote before it was stopped shows how far it got.
        shown = ["timed out after %d s" % timeout]
        for name, data in (("stdout", e.stdout), ("stderr", e.stderr)):
            if data:
                tail = data.decode("utf-8", "replace").splitlines()[-10:]
                shown.append("%s so far:\n    %s" % (name, "\n    ".join(tail)))
        return "timeout", shown
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    # A sanitizer's report is a fault of its own, which no skip entry hides.
    if SANITIZER_REPORT.search(proc.stderr):
        return "sanitizer report", [proc.stderr.decode("utf-8", "replace")]
    problems = []
    for path in left_behind:
        if path.exists():
            path.unlink()
            problems.append("left %s among the cases" % path.name)
    if update:
        write_expected(brm, proc)
        return ("differs" if problems else None), problems
    kept = len(problems)
    for stream, got in (("stdout", proc.stdout), ("stderr", proc.stderr)):
        re_file = brm.with_suffix("." + stream + "_re")
        if re_file.exists():
            pattern = re_file.read_text(encoding="utf-8")
            if pattern.endswith("\n"):
                pattern = pattern[:-1]
            text = got.decode("utf-8", "replace")
            if not re.fullmatch(pattern, text, re.S):
                problems.append("%s does not match %r:\n%s" % (stream, pattern, text))
            continue
        want = rewrite_expected(engine, stream, read(brm.with_suffix("." + stream), b""))
        if got != want:
            problems.append(diff(stream, want, got))
    want_exit = int(read(brm.with_suffix(".exit"), b"0").strip() or 0)
    if proc.returncode != want_exit:
        problems.append("exit code %d, want %d" % (proc.returncode, want_exit))
    return ("differs" if len(problems) > kept else None), problems


def write_expected(brm, proc):
    for suffix, data in ((".stdout", proc.stdout), (".stderr", proc.stderr)):
        path = brm.with_suffix(suffix)
        if brm.with_suffix(suffix + "_re").exists():
            continue
        if data:
            path.write_bytes(data)
        elif path.exists():
            path.unlink()
    exit_path = brm.with_suffix(".exit")
    if proc.returncode != 0:
        exit_path.write_text("%d\n" % proc.returncode)
    elif exit_path.exists():
        exit_path.unlink()


def diff(stream, want, got):
    w = want.decode("utf-8", "replace").splitlines()
    g = got.decode("utf-8", "replace").splitlines()
    import difflib
    lines = list(difflib.unified_diff(w, g, "want " + stream, "got " + stream, lineterm="", n=2))
    if not lines:
        return "%s differs in line endings or trailing bytes: want %r, got %r" % (stream, want[-40:], got[-40:])
    return "\n".join(lines[:60])


class Tally:
    """What one mode's runs came to."""

    def __init__(self, name):
        self.name = name
        self.passed = self.expected_failures = self.skipped = 0
        self.failed = []
        self.skip_reasons = {}

    def skip(self, engine, reason):
        self.skipped += 1
        self.skip_reasons[(engine, reason)] = self.skip_reasons.get((engine, reason), 0) + 1

    def judge(self, rel, engine, skip, kind, problems):
        """Counts one run; a skipped case must fail as its entry says."""
        where = "tests/programs/skips.txt:%d" % skip.line if skip else ""
        if skip is None or (kind is None and problems):
            if problems:
                self.failed.append((rel, engine, problems))
            else:
                self.passed += 1
        elif kind is None:
            self.failed.append((rel, engine, ["stale skip: the case passes now; remove its entry (%s)" % where]))
        elif kind != skip.expect:
            self.failed.append((rel, engine, ["the case fails as %s, but its skip entry (%s) expects %s" %
                                              (kind, where, skip.expect)] + problems))
        else:
            self.expected_failures += 1

    def report(self, summary_file):
        label = "" if self.name == "programs" else ", " + self.name[len("programs ("):-1]
        for rel, engine, problems in sorted(self.failed):
            print("FAIL %s [%s%s]" % (rel, engine, label))
            for p in problems:
                print("  " + p.replace("\n", "\n  "))
        for (engine, reason), n in sorted(self.skip_reasons.items()):
            print("skipped %d [%s%s]: %s" % (n, engine, label, reason))
        summary = "%s: %d passed, %d failed, %d expected failures, %d skipped" % (
            self.name, self.passed, len(self.failed), self.expected_failures, self.skipped)
        print(summary)
        if summary_file:
            Path(summary_file).write_text(summary + "\n")


def skip_reason(brm, rel, engine, args, skip, gc_stress, update):
    """Why a case does not run under an engine in this mode, or None."""
    # An expected failure runs in the plain mode; the stress mode looks for
    # lost values in cases that pass, and --update must not write a
    # failure's output as expected.
    if skip and (skip.expect == "not-run" or gc_stress or update):
        return skip.reason
    # The stress mode looks for values a running program loses; a case that
    # runs none (lex, parse, check, compile, build) has only the front end's,
    # which every run case passes under it too.
    if gc_stress and args[:1] != ["run"]:
        return "no program runs: the front end is stressed by every case that runs one"
    if brm.with_suffix(".drive").exists() and os.environ.get("BRUMO_EIGENES_XVFB") != "1":
        return "window cases click and type: they run on an X server of their own (mit_bildschirm.py without DISPLAY)"
    if brm.with_suffix(".ohne_glx").exists() and not os.environ.get("BRUMO_XVFB_OHNE_GLX"):
        return "needs an X server without OpenGL beside the tests' own (mit_bildschirm.py --auch-ohne-glx)"
    if engine in RUN_ONLY and not any(rel.startswith(p) for p in RUN_ONLY[engine]):
        return "outside " + ", ".join(RUN_ONLY[engine])
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    ap.add_argument("--gc-stress", action="store_true", help="run with the collector stress mode on")
    ap.add_argument("--also-gc-stress", action="store_true",
                    help="run each case that passes again with the collector stress mode on (a native "
                         "program is built once for both)")
    ap.add_argument("--engine", action="append", help="only these engines")
    ap.add_argument("--update", action="store_true", help="write the actual outputs as expected (review them!)")
    ap.add_argument("--summary-file", help="also write the summary line to this file")
    ap.add_argument("--gc-stress-summary-file", help="with --also-gc-stress: the stress mode's summary line")
    # The cores this process may use (taskset limits them), not the machine's.
    ap.add_argument("-j", type=int, default=len(os.sched_getaffinity(0)))
    ap.add_argument("root")
    ap.add_argument("filter", nargs="*", help="only cases whose path contains one of these")
    opts = ap.parse_args()
    if opts.also_gc_stress and (opts.gc_stress or opts.update):
        sys.exit("--also-gc-stress goes with neither --gc-stress nor --update")
    modes = [True] if opts.gc_stress else [False, True] if opts.also_gc_stress else [False]
    tallies = {False: Tally("programs"), True: Tally("programs (gc stress)")}

    root = Path(opts.root).resolve()
    brumo = str(Path(opts.brumo).resolve())
    skips = load_skips(SKIPS_FILE)
    jobs = []
    for brm in sorted(root.rglob("*.brm")):
        rel = str(brm.relative_to(root))
        if any(part.startswith("_") for part in brm.relative_to(root).parts[:-1]):
            continue
        if opts.filter and not any(f in rel for f in opts.filter):
            continue
        key = case_key(brm)
        args = case_args(brm)
        engines = list(ENGINES) if args[:1] == ["run"] else ["tree"]
        for engine in engines:
            skip = skip_of(skips, engine, key)
            if skip:
                skip.matched += 1
            if opts.engine and engine not in opts.engine:
                continue
            runs = []
            for gc_stress in modes:
                reason = skip_reason(brm, rel, engine, args, skip, gc_stress, opts.update)
                if reason:
                    tallies[gc_stress].skip(engine, reason)
                else:
                    runs.append(gc_stress)
            if runs:
                run_args = ENGINES[engine](list(args)) if args[:1] == ["run"] else args
                jobs.append((rel, engine, brm, run_args, skip, runs))

    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.j) as pool:
        futures = {pool.submit(run_case, brumo, brm, engine, a, runs, opts.update and (engine == "tree" or rel.startswith("vm/"))):
                   (rel, engine, skip, runs) for rel, engine, brm, a, skip, runs in jobs}
        for fut in concurrent.futures.as_completed(futures):
            rel, engine, skip, runs = futures[fut]
            results = fut.result()
            for gc_stress, (kind, problems) in zip(runs, results):
                tallies[gc_stress].judge(rel, engine, skip if not gc_stress else None, kind, problems)
            for gc_stress in runs[len(results):]:
                tallies[gc_stress].skip(engine, "failed without the stress mode")
    # An entry that no case of its engine matches names a renamed or removed
    # case; it is known only when every case and engine of the root ran.
    if not opts.filter and not opts.engine:
        for s in skips:
            if s.matched:
                continue
            first = s.prefix.split("/")[0]
            base = SKIPS_FILE.parent if (SKIPS_FILE.parent / first).exists() else REPOSITORY
            target = (base / s.prefix).resolve()
            if target == root or root in target.parents:
                tallies[modes[0]].failed.append(
                    (s.prefix, s.engine, ["stale skip: no case matches tests/programs/skips.txt:%d" % s.line]))
    failed = False
    for gc_stress in modes:
        summary_file = opts.gc_stress_summary_file if gc_stress and opts.also_gc_stress else opts.summary_file
        tallies[gc_stress].report(summary_file)
        failed = failed or bool(tallies[gc_stress].failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
