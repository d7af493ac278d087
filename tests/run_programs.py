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
  NAME.scratch (empty) run in a fresh temporary folder holding a copy of
               NAME.brm and, if present, of the fixture folder _NAME, so
               the program may write files; the folder is removed after.
Every case runs in its own folder, so file names in messages are relative.
Files below a folder whose name starts with "_" are no cases: they are the
module files that cases load (for example with --base-dir=_module).
Cases that run a program ("run %f ...") run under every engine below.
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

# Engine name -> how it changes the arguments of a `run` case. "native"
# builds the program first (see run_case) and then runs what was built.
ENGINES = {
    "tree": lambda args: args,
    "vm": lambda args: args if "--vm" in args else args[:1] + ["--vm"] + args[1:],
    "native": lambda args: args,
}

# Engine name -> {case path relative to tests/programs (prefix match): reason}.
# An empty prefix skips every case of that engine.
SKIP = {
    "tree": {
        "vm/": "cases of the bytecode machine's own rules: they run under vm only",
        "regression/build_aufrufkette_1000_": "the return-kind scan of a call chain 1000 deep takes about a minute (cubic in its depth)",
        "native/eigen/": "built programs' own rules: 64-bit ganz, the runtime's error reports, BRUMO_GC_STATS and BRUMO_IDE",
        "regression/vm_wirf_im_rueckruf_gibt_fehler.brm": "the machine's own rule: a value thrown in a module's callback reaches fange as a Fehler",
    },
    "vm": {
        "regression/build_aufrufkette_1000_": "the return-kind scan of a call chain 1000 deep takes about a minute (cubic in its depth)",
        "native/eigen/": "built programs' own rules: 64-bit ganz, the runtime's error reports, BRUMO_GC_STATS and BRUMO_IDE",
        "expressions/operatoren.brm": "calls on nichts and index reads evaluate their arguments first; map literal keys must be texts",
        "builtins/eingebaut.brm": "a caught error's spalte is 1 on the machine",
        "errors/dies_ausserhalb.brm": "the machine's LOAD_THIS message",
        "errors/fuer_startwert_dezimal.brm": "für bounds are compared with the operators, any number drives the loop",
        "errors/gib_ausserhalb.brm": "gib at the top level ends the program",
        "errors/in_auf_zahl.brm": "the machine's in message",
        "errors/karten_schluessel_liste.brm": "map literal keys must be texts, with the machine's message",
        "errors/konstante_zuweisen.brm": "assigning a fest global is refused by the redeclaration message",
        "errors/prozedur_als_wert.brm": "the machine's calls have no procedure check",
        "errors/typkonstante_zuweisen.brm": "assigning a fest global is refused by the redeclaration message",
        "errors/und_keine_wahrheit.brm": "und and oder leave the right operand's value untested",
        "errors/wiederhole_offener_bereich.brm": "the machine's iterator message",
        "errors/wiederhole_zahl.brm": "the machine's iterator message",
        "errors/wirf_ungefangen_in_funktion.brm": "an uncaught wirf prints as unbehandelter wirf without position",
        "errors/zuweisung_unbekannt.brm": "assigning an undeclared name creates a global",
        "functions/default_sieht_parameter_nicht.brm": "a default value sees the parameters before it",
        "functions/namen_ueber_scopes.brm": "blocks open scopes, loop variables live in the loop, and a default value sees the parameters before it",
        "functions/kurzer_aufruf.brm": "the machine reports the depth error of this recursion at column 1",
        "functions/namen_orte_wechseln.brm": "blocks open scopes, a method call prefers the class's method to a field, and a function literal does not see the local its own declaration makes",
        "functions/rueckgabe_heben.brm": "the return-kind rule applies to methods too",
        "functions/rueckgabe_heben_neue_closures.brm": "the return-kind error stands at the call, outside the callee's frame, and names a function literal \"\" (not <lambda>)",
        "functions/rueckgabe_mischt_familien.brm": "the return-kind error stands at the call, outside the callee's frame",
        "classes/als_text_kein_text.brm": "interpolation errors stand at the instruction's line",
        "classes/eltern_fehlt.brm": "the machine's BUILD_CLASS message",
        "classes/klasse_fehlt.brm": "the machine's NEW message",
        "classes/klassen.brm": "a method call prefers the class's method to a field of the same name",
        "classes/feld_verdeckt_methode.brm": "a method call prefers the class's method to a field of the same name",
        "classes/methode_kurzer_aufruf.brm": "the machine's calls have no procedure check",
        "classes/methode_rekursion_zu_tief.brm": "the machine reports the depth error of this recursion at column 1",
        "classes/konstruktor_parameter.brm": "the machine names the constructor with its class and reports column 1",
        "classes/methode_stacktrace.brm": "stack frames name the compiled function (the defining class)",
        "classes/super_ausserhalb.brm": "super outside a method is a compile error",
        "classes/super_methode_fehlt.brm": "the machine's CALL_SUPER message",
        "classes/super_ohne_eltern.brm": "super in a class without parent is a compile error",
        "modules/nutzen.brm": "a second nutze of a module in one scope is a compile error",
        "regression/klasse_ersetzt_keine_typkonstante.brm": "a top-level class is defined without a constant check",
        "regression/liste_enthaelt_sich_selbst_anzeige.brm": "a built-in's plain error has no position",
        "regression/pruefe_tiefe_listen_fehler_statt_kein_fall.brm": "a case's comparison stands at the case's line",
        "regression/riesige_potenz_ist_fangbarer_fehler.brm": "a caught error's spalte is 1 on the machine",
        "regression/riesiger_spread_fangbar.brm": "spread takes lists only",
        "regression/schleifenvariable_ersetzt_keine_konstante.brm": "loop variables are locals of the loop's scope",
        "regression/wiederhole_ersetzt_keine_konstante.brm": "loop variables are locals of the loop's scope",
        "statements/anweisungen.brm": "blocks at the top level have their own scope",
        "statements/schleifen_signale.brm": "springe and weiter outside a loop of their own function are compile errors",
        "statements/springe_ausserhalb.brm": "springe outside a loop is a compile error",
        "vars/snapshot_grenzen.brm": "spread takes lists only",
        "values/listen_index_slice_spread.brm": "spread takes lists only",
        "numbers/ungueltige_komma_zahl.brm": "an invalid number literal fails the compilation",
        "errors/lange_literal_liste_komma_ausserhalb.brm": "an invalid number literal fails the compilation",
        "regression/modul_viele_exporte_laedt_linear.brm": "a module's export is found by its exact name only",
        "regression/bereich_spread_speichergrenze.brm": "spread takes lists only",
        "stdlib/liste/rueckruf_springe.brm": "springe outside a loop of its own function is a compile error",
        "stdlib/liste/rueckruf_fehler.brm": "errors in a callback stand at column 1 and a thrown value prints as unbehandelter wirf",
        "stdlib/liste/vergleich_wirf_bleibt_wert.brm": "a value thrown in a module's callback reaches fange as a Fehler",
    },
    "native": {},
}

# Engine name -> the only cases it runs (prefix match), with the reason. The
# native compiler generates a subset of the language so far.
RUN_ONLY = {
    "native": {
        "native/": "code generation covers the constructs of these cases so far",
        "regression/build_": "faults of the native build, in constructs it generates",
    },
}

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


def native_command(brumo, args, folder, cwd, env):
    """Builds the program of a `run` case into `folder`; the command that runs
    it, or the problems of the build."""
    source = 1
    while source < len(args) and args[source].startswith("-"):
        source += 1  # flags of `run` stay behind: a built program has none
    exe = os.path.join(folder, "prog")
    proc = subprocess.run([brumo, "build", "-o", exe, args[source]], cwd=cwd, capture_output=True,
                          timeout=TIMEOUT_SECONDS, env=env)
    if proc.returncode != 0:
        return None, ["build failed (%d): %s" % (proc.returncode, proc.stderr.decode("utf-8", "replace"))]
    return [exe] + args[source + 1:], []


def run_case(brumo, brm, engine, args, gc_stress, update):
    env = dict(os.environ)
    env.pop("BRUMO_IDE", None)
    if gc_stress:
        env["BRUMO_GC_STRESS"] = "1"
    env_file = brm.with_suffix(".env")
    if env_file.exists():
        for line in env_file.read_text(encoding="utf-8").splitlines():
            name, eq, value = line.partition("=")
            if eq:
                env[name] = value
            elif name:
                env.pop(name, None)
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
    build_dir = None
    try:
        command = [brumo] + args
        if engine == "native":
            build_dir = tempfile.mkdtemp(prefix="brumo-native-")
            command, problems = native_command(brumo, args, build_dir, cwd, env)
            if problems:
                return problems
        proc = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True,
                              timeout=TIMEOUT_SECONDS, env=env)
    except subprocess.TimeoutExpired:
        return ["timed out after %d s" % TIMEOUT_SECONDS]
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
        if build_dir:
            shutil.rmtree(build_dir, ignore_errors=True)
    if update:
        write_expected(brm, proc)
        return []
    problems = []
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
    return problems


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    ap.add_argument("--gc-stress", action="store_true", help="run with the collector stress mode on")
    ap.add_argument("--engine", action="append", help="only these engines")
    ap.add_argument("--update", action="store_true", help="write the actual outputs as expected (review them!)")
    ap.add_argument("--summary-file", help="also write the summary line to this file")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    ap.add_argument("root")
    ap.add_argument("filter", nargs="*", help="only cases whose path contains one of these")
    opts = ap.parse_args()

    root = Path(opts.root).resolve()
    brumo = str(Path(opts.brumo).resolve())
    jobs = []
    skipped = 0
    skip_reasons = {}
    for brm in sorted(root.rglob("*.brm")):
        rel = str(brm.relative_to(root))
        if any(part.startswith("_") for part in brm.relative_to(root).parts[:-1]):
            continue
        if opts.filter and not any(f in rel for f in opts.filter):
            continue
        args = case_args(brm)
        engines = list(ENGINES) if args[:1] == ["run"] else ["tree"]
        for engine in engines:
            if opts.engine and engine not in opts.engine:
                continue
            reason = next((r for p, r in SKIP.get(engine, {}).items() if rel.startswith(p)), None)
            if engine in RUN_ONLY and not any(rel.startswith(p) for p in RUN_ONLY[engine]):
                reason = "outside " + ", ".join(RUN_ONLY[engine])
            if reason:
                skipped += 1
                skip_reasons[(engine, reason)] = skip_reasons.get((engine, reason), 0) + 1
                continue
            run_args = ENGINES[engine](list(args)) if args[:1] == ["run"] else args
            jobs.append((rel, engine, brm, run_args))

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.j) as pool:
        futures = {pool.submit(run_case, brumo, brm, engine, a, opts.gc_stress, opts.update and (engine == "tree" or rel.startswith("vm/"))):
                   (rel, engine) for rel, engine, brm, a in jobs}
        for fut in concurrent.futures.as_completed(futures):
            rel, engine = futures[fut]
            problems = fut.result()
            if problems:
                failed.append((rel, engine, problems))
    for rel, engine, problems in sorted(failed):
        print("FAIL %s [%s]" % (rel, engine))
        for p in problems:
            print("  " + p.replace("\n", "\n  "))
    for (engine, reason), n in sorted(skip_reasons.items()):
        print("skipped %d [%s]: %s" % (n, engine, reason))
    mode = " (gc stress)" if opts.gc_stress else ""
    summary = "programs%s: %d passed, %d failed, %d skipped" % (mode, len(jobs) - len(failed), len(failed), skipped)
    print(summary)
    if opts.summary_file:
        Path(opts.summary_file).write_text(summary + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
