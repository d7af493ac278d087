#!/usr/bin/env python3
"""Differential test of the native build against the interpreter.

Random programs of the part of the language that `brumo build` generates are
built with `brumo build`, run, and compared with `brumo run` of the same
program. Every refusal of a program the generator made is a failure: the
programs are valid, and they keep to the constructs that code generation
covers. Where the built program differs on purpose (64-bit ganz, the native
messages of caught errors), the generator predicts the difference when it
writes the statement, and the comparison expects exactly that.

The generator is a list of constructs (STATEMENTS for what a program does,
EXPRESSIONS for the values of each type). Each is a small function with a
weight; a construct that code generation learns later is one more entry.

  build_differential.py --brumo build/cmd/brumo/brumo [--count N] [--seed S]

A failing program is kept in --keep (default: build/differential-failures)
with its input, so it can be run again by hand.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TIMEOUT_SECONDS = 120

# Values the generator keeps below, so that no ganz operation leaves 64 bits
# where it does not mean to, and komma values stay exact enough to compare.
MAX_GANZ = 2**62
MAX_NUMBER = 1e12
# Bounds of the parameters of generated functions; arguments keep to them.
PARAM_BOUND = 10**6
MAX_TEXT = 60

NUMERIC = ("ganz", "komma", "dezimal")
TYPES = NUMERIC + ("text", "wahrheit")


class Var:
    def __init__(self, name, typ, bound, const=False):
        self.name, self.typ, self.bound, self.const = name, typ, bound, const


class Func:
    def __init__(self, name, params, ret, ret_bound):
        self.name, self.params, self.ret, self.ret_bound = name, params, ret, ret_bound


class Scope:
    """The names an expression may use: variables and callable functions."""

    def __init__(self, variables, funcs):
        self.variables, self.funcs = variables, funcs

    def of(self, typ, bound):
        return [v for v in self.variables if v.typ == typ and v.bound <= bound]


class Program:
    """One program being written: its lines, the output lines it will print,
    its input, and the differences the native build shows on purpose."""

    def __init__(self, rng):
        self.rng = rng
        self.funcs_text = []
        self.top = []
        self.stdin = []
        self.out_lines = 0
        self.prefix = ""  # a prompt of frage that the next output line starts with
        self.predicted = {}  # output line -> (interpreter's line, built program's line)
        self.ending = None  # (built program's stderr, exit code): the last line is not printed
        self.counter = 0
        self.funcs = []
        self.globals = []

    def name(self, prefix):
        self.counter += 1
        return "%s%d" % (prefix, self.counter)

    def line_number(self):
        return len(self.funcs_text) + len(self.top) + 1

    def emit(self, line):
        self.top.append(line)

    def output_line(self, tree=None, native=None):
        """Counts one printed line; with texts, predicts it under each engine."""
        if tree is not None:
            self.predicted[self.out_lines] = (self.prefix + tree, self.prefix + native)
        self.prefix = ""
        self.out_lines += 1

    def source(self):
        return "\n".join(self.funcs_text + self.top) + "\n"


# ---- expressions -------------------------------------------------------------
# expr(p, scope, typ, bound, depth) gives (code, bound of its magnitude or
# length). Each entry of EXPRESSIONS[typ] is (weight, builder); a builder
# returns None when it cannot make a value within the bound.


def expr(p, scope, typ, bound, depth):
    choices = EXPRESSIONS[typ] if depth > 0 else [c for c in EXPRESSIONS[typ] if c[2]]
    for _ in range(8):
        builder = weighted(p.rng, choices)
        made = builder(p, scope, typ, bound, depth - 1)
        if made is not None:
            return made
    return LITERALS[typ](p, bound)


def weighted(rng, choices):
    total = sum(c[0] for c in choices)
    x = rng.uniform(0, total)
    for c in choices:
        x -= c[0]
        if x <= 0:
            return c[1]
    return choices[-1][1]


def lit_ganz(p, bound):
    top = min(bound, p.rng.choice([9, 100, 5000, 10**9]))
    v = p.rng.randint(0, int(top))
    return (str(v), v) if p.rng.random() < 0.8 else ("(-%d)" % v, v)


def lit_komma(p, bound):
    v = round(p.rng.uniform(0, min(bound, 1000)), p.rng.choice([0, 1, 2, 3]))
    text = repr(v)
    if "e" in text:
        text = "0.5"
        v = 0.5
    return text + "f", v


def lit_dezimal(p, bound):
    whole = p.rng.randint(0, int(min(bound, 999)))
    digits = p.rng.randint(1, 3)
    text = "%d.%0*d" % (whole, digits, p.rng.randint(0, 10**digits - 1))
    return text, whole + 1


WORDS = ["a", "Haus", "Straße", "grün", "x y", "zwölf", "", "Brumo", "ß", "Ä"]


def lit_text(p, bound):
    w = p.rng.choice([w for w in WORDS if len(w) <= bound] or [""])
    return '"%s"' % w, len(w)


def lit_wahrheit(p, bound):
    return p.rng.choice(["wahr", "falsch"]), 0


LITERALS = {"ganz": lit_ganz, "komma": lit_komma, "dezimal": lit_dezimal, "text": lit_text,
            "wahrheit": lit_wahrheit}


def e_literal(p, scope, typ, bound, depth):
    return LITERALS[typ](p, bound)


def e_variable(p, scope, typ, bound, depth):
    found = scope.of(typ, bound)
    if not found:
        return None
    v = p.rng.choice(found)
    return v.name, v.bound


def e_arith(p, scope, typ, bound, depth):
    """+, - and * on one number type; a ganz operand may join komma or dezimal."""
    op = p.rng.choice(["+", "-", "*"])
    half = bound ** 0.5 if op == "*" else bound / 2
    left = expr(p, scope, typ, half, depth)
    rtyp = typ if typ == "ganz" or p.rng.random() < 0.6 else "ganz"
    right = expr(p, scope, rtyp, half, depth)
    if rtyp != typ and right[0].isdigit():
        # A parameter beside a ganz literal would be taken for a ganz (a
        # body hint), so a komma or dezimal parameter there is a conflict.
        right = expr(p, scope, typ, half, depth)
    b = left[1] * right[1] if op == "*" else left[1] + right[1]
    if b > bound:
        return None
    return "(%s %s %s)" % (left[0], op, right[0]), b


def nonzero(p, typ):
    v = p.rng.choice([1, 2, 3, 4, 7, 10, 16]) * p.rng.choice([1, -1])
    if typ == "komma":
        return "%d.5f" % v if v > 0 else "(-%d.5f)" % -v
    return str(v) if v > 0 else "(%d)" % v


def e_ganz_div(p, scope, typ, bound, depth):
    op = p.rng.choice(["div", "%"])
    left = expr(p, scope, "ganz", bound, depth)
    divisor = nonzero(p, "ganz")
    b = left[1] if op == "div" else abs(int(divisor.strip("()")))
    return "(%s %s %s)" % (left[0], op, divisor), b


def e_komma_div(p, scope, typ, bound, depth):
    op = p.rng.choice(["/", "%"])
    left = expr(p, scope, "komma", bound / 2, depth)
    return "(%s %s %s)" % (left[0], op, nonzero(p, "komma")), left[1] * 2


def e_dezimal_div(p, scope, typ, bound, depth):
    """ganz / ganz is a dezimal; so is a dezimal divided by a ganz."""
    left = expr(p, scope, p.rng.choice(["ganz", "dezimal"]), bound, depth)
    return "(%s / %s)" % (left[0], nonzero(p, "ganz")), left[1]


def e_negate(p, scope, typ, bound, depth):
    inner = expr(p, scope, typ, bound, depth)
    return "-%s" % inner[0] if inner[0].startswith("(") else "-(%s)" % inner[0], inner[1]


def e_index(p, scope, typ, bound, depth):
    """An element of a list variable, by a literal index inside the list."""
    lists = [v for v in scope.variables if v.typ == "liste:" + typ and v.bound <= bound]
    if not lists:
        return None
    v = p.rng.choice(lists)
    return "%s[%d]" % (v.name, p.rng.randrange(v.length)), v.bound


def e_laenge_liste(p, scope, typ, bound, depth):
    lists = [v for v in scope.variables if v.typ.startswith("liste:")]
    if not lists:
        return None
    v = p.rng.choice(lists)
    return "länge(%s)" % v.name, v.length


def e_call(p, scope, typ, bound, depth):
    fs = [f for f in scope.funcs if f.ret == typ and f.ret_bound <= bound]
    if not fs:
        return None
    f = p.rng.choice(fs)
    return call_code(p, scope, f, depth), f.ret_bound


def call_code(p, scope, f, depth):
    args = [expr(p, scope, t, b, depth)[0] for t, b in f.params]
    return "%s(%s)" % (f.name, ", ".join(args))


def e_concat(p, scope, typ, bound, depth):
    left = expr(p, scope, "text", bound / 2, depth)
    right = expr(p, scope, "text", bound / 2, depth)
    return "(%s + %s)" % (left[0], right[0]), left[1] + right[1]


def e_als_text(p, scope, typ, bound, depth):
    if bound < 40:
        return None
    inner = expr(p, scope, p.rng.choice(["ganz", "komma", "wahrheit", "dezimal"]), MAX_NUMBER, depth)
    return "als_text(%s)" % inner[0], 40


def e_laenge(p, scope, typ, bound, depth):
    inner = expr(p, scope, "text", MAX_TEXT, depth)
    return "länge(%s)" % inner[0], inner[1]


def e_als_ganz(p, scope, typ, bound, depth):
    inner = expr(p, scope, "komma", min(bound, MAX_NUMBER), depth)
    return "als_ganz(%s)" % inner[0], inner[1]


def e_als_komma(p, scope, typ, bound, depth):
    inner = expr(p, scope, "ganz", min(bound, MAX_NUMBER), depth)
    return "als_komma(%s)" % inner[0], inner[1]


def e_als_dezimal(p, scope, typ, bound, depth):
    inner = expr(p, scope, "ganz", bound, depth)
    return "als_dezimal(%s)" % inner[0], inner[1]


# type -> [(weight, builder, usable at depth 0)]
EXPRESSIONS = {
    "ganz": [(3, e_literal, True), (4, e_variable, True), (4, e_arith, False),
             (1, e_ganz_div, False), (1, e_negate, False), (2, e_call, False),
             (1, e_laenge, False), (1, e_als_ganz, False), (1, e_index, True),
             (1, e_laenge_liste, True)],
    "komma": [(3, e_literal, True), (4, e_variable, True), (4, e_arith, False),
              (1, e_komma_div, False), (1, e_negate, False), (2, e_call, False),
              (1, e_als_komma, False), (1, e_index, True)],
    "dezimal": [(3, e_literal, True), (4, e_variable, True), (3, e_arith, False),
                (2, e_dezimal_div, False), (1, e_negate, False), (2, e_call, False),
                (1, e_als_dezimal, False)],
    "text": [(3, e_literal, True), (4, e_variable, True), (3, e_concat, False),
             (2, e_als_text, False), (2, e_call, False), (1, e_index, True)],
    "wahrheit": [(2, e_literal, True), (3, e_variable, True), (1, e_call, False),
                 (1, e_index, True)],
}


def bound_of(typ):
    return {"ganz": MAX_GANZ, "text": MAX_TEXT}.get(typ, MAX_NUMBER)


# ---- statements --------------------------------------------------------------
# Each entry of STATEMENTS is (weight, builder); a builder appends top-level
# lines to the program and counts what they print.


def top_scope(p):
    return Scope(p.globals, p.funcs)


def s_nimm(p, keyword="nimm"):
    typ = p.rng.choice(TYPES)
    code, b = expr(p, top_scope(p), typ, bound_of(typ) / 4, 3)
    v = Var(p.name("g"), typ, b, keyword == "fest")
    p.emit("%s %s = %s" % (keyword, v.name, code))
    p.globals.append(v)


def s_fest(p):
    s_nimm(p, "fest")


def s_assign(p):
    vs = [v for v in p.globals if not v.const and v.typ in TYPES]
    if not vs:
        return s_nimm(p)
    v = p.rng.choice(vs)
    limit = bound_of(v.typ) / 4
    op = "="
    # Compound assignment is built for ganz and komma only.
    if v.typ in ("ganz", "komma") and p.rng.random() < 0.5:
        op = p.rng.choice(["+=", "-=", "*="])
    if v.typ == "text" and p.rng.random() < 0.3:
        op = "+="
    if op == "*=":
        code, b = expr(p, top_scope(p), v.typ, max(1, (limit / max(v.bound, 1))), 2)
        new = v.bound * b
    else:
        code, b = expr(p, top_scope(p), v.typ, max(1, limit - v.bound), 2)
        new = b if op == "=" else v.bound + b
    if new > limit:
        return
    p.emit("%s %s %s" % (v.name, op, code))
    v.bound = new


def s_sag(p):
    n = p.rng.choice([1, 1, 1, 2, 3])
    args = []
    for _ in range(n):
        typ = p.rng.choice(TYPES)
        args.append(expr(p, top_scope(p), typ, bound_of(typ), 3)[0])
    p.emit("sag(%s)" % ", ".join(args))
    p.output_line()


# The element types of the lists that code generation builds.
LIST_ELEMENTS = ("ganz", "komma", "text", "wahrheit")


def s_liste(p):
    typ = p.rng.choice(LIST_ELEMENTS)
    items = [expr(p, top_scope(p), typ, bound_of(typ) / 4, 2) for _ in range(p.rng.randint(1, 4))]
    v = Var(p.name("g"), "liste:" + typ, max(b for _, b in items))
    v.length = len(items)
    p.emit("nimm %s = [%s]" % (v.name, ", ".join(c for c, _ in items)))
    p.globals.append(v)


def s_sag_liste(p):
    lists = [v for v in p.globals if v.typ.startswith("liste:")]
    if not lists:
        return s_liste(p)
    p.emit("sag(%s)" % p.rng.choice(lists).name)
    p.output_line()


def s_wiederhole(p):
    lists = [v for v in p.globals if v.typ.startswith("liste:")]
    if not lists:
        return s_liste(p)
    v = p.rng.choice(lists)
    item = Var(p.name("w"), v.typ[len("liste:"):], v.bound)
    p.emit("wiederhole %s in %s {" % (item.name, v.name))
    scope = Scope(p.globals + [item], p.funcs)
    p.emit("  sag(%s)" % expr(p, scope, item.typ, bound_of(item.typ), 2)[0])
    p.emit("}")
    for _ in range(v.length):
        p.output_line()


def s_call(p):
    if not p.funcs:
        return s_sag(p)
    f = p.rng.choice(p.funcs)
    p.emit("sag(%s)" % call_code(p, top_scope(p), f, 2))
    p.output_line()
    f.called = True


def s_frage(p):
    v = Var(p.name("g"), "text", MAX_TEXT / 4)
    word = p.rng.choice([w for w in WORDS if w])
    p.stdin.append(word)
    if p.rng.random() < 0.5:
        p.emit("nimm %s = frage()" % v.name)
    else:
        p.emit('nimm %s = frage("> ")' % v.name)
        p.prefix += "> "
    v.bound = len(word)
    p.globals.append(v)


def s_caught_division(p):
    """A division by zero inside versuche: the interpreter says "Division
    durch Null" (or "Modulo durch Null" for %); the built program names the
    operator of ganz div and of komma /."""
    kind = p.rng.choice(["div", "%", "/ganz", "/komma"])
    typ = "komma" if kind == "/komma" else "ganz"
    zero_of = expr(p, top_scope(p), typ, MAX_NUMBER, 1)[0]
    left = expr(p, top_scope(p), typ, MAX_NUMBER, 1)[0]
    op = kind.split("/")[0] or "/"
    native = {"div": "Division durch Null bei /", "%": "Modulo durch Null",
              "/ganz": "Division durch Null", "/komma": "Division durch Null bei /"}[kind]
    tree = "Modulo durch Null" if kind == "%" else "Division durch Null"
    p.emit("versuche {")
    p.emit('  sag("vorher")')
    p.output_line()
    p.emit("  sag(%s %s (%s - %s))" % (left, op, zero_of, zero_of))
    p.emit('  sag("nie")')
    p.emit("} fange fehler {")
    p.emit("  sag(fehler)")
    p.output_line(tree, native)
    p.emit("}")


def s_caught_nothing(p):
    p.emit("versuche {")
    s_sag(p)
    p.top[-1] = "  " + p.top[-1]
    p.emit("} fange fehler {")
    p.emit("  sag(fehler)")
    p.emit("}")


# (weight, builder): what a program's top level does, in random order.
STATEMENTS = [
    (4, s_nimm),
    (1, s_fest),
    (3, s_assign),
    (4, s_sag),
    (3, s_call),
    (1, s_frage),
    (1, s_caught_division),
    (1, s_caught_nothing),
    (2, s_liste),
    (1, s_sag_liste),
    (1, s_wiederhole),
]


def make_function(p):
    """A function of 0 to 3 parameters with a few locals, returning a value;
    it may call functions made before it, so call chains form."""
    params = []
    variables = []
    for _ in range(p.rng.randint(0, 3)):
        typ = p.rng.choice(TYPES)
        bound = PARAM_BOUND if typ in NUMERIC else MAX_TEXT / 4
        v = Var(p.name("p"), typ, bound)
        params.append(v)
        variables.append(v)
    scope = Scope(variables, list(p.funcs))
    body = []
    for _ in range(p.rng.randint(0, 2)):
        typ = p.rng.choice(TYPES)
        code, b = expr(p, scope, typ, bound_of(typ) / 1000, 2)
        v = Var(p.name("l"), typ, b)
        body.append("  nimm %s = %s" % (v.name, code))
        variables.append(v)
    ret = p.rng.choice(TYPES)
    code, b = expr(p, scope, ret, bound_of(ret) / 1000, 3)
    body.append("  gib %s" % code)
    f = Func(p.name("f"), [(v.typ, v.bound) for v in params], ret, b)
    f.called = False
    f.text = ["funktion %s(%s) {" % (f.name, ", ".join(v.name for v in params))] + body + ["}"]
    return f


def overflow_ending(p):
    """The last statement leaves 64 bits: the interpreter prints the large
    result, the built program stops with its overflow message."""
    v = p.name("g")
    op = p.rng.choice(["+", "-", "*"])
    if op == "-":
        p.emit("nimm %s = -9223372036854775807" % v)
        other = "%d" % p.rng.randint(2, 10**6)
    else:
        p.emit("nimm %s = 9223372036854775807 - %d" % (v, p.rng.randint(0, 10)))
        other = "%d" % p.rng.randint(20, 10**6)
    line = "sag(%s %s %s)" % (v, op, other)
    p.emit(line)
    column = line.index(" " + op + " ") + 2
    # The prompts of frage before the line are printed all the same.
    p.ending = ("Überlauf in Ganz-Arithmetik bei %s (Zeile %d, Spalte %d)\n"
                % (op, p.line_number() - 1, column), 1, p.prefix)
    p.output_line()


def generate(seed):
    p = Program(random.Random(seed))
    count = p.rng.randint(0, 6)
    for _ in range(count):
        p.funcs.append(make_function(p))
    # Declared in any order: inference must not depend on it.
    order = list(p.funcs)
    p.rng.shuffle(order)
    for f in order:
        p.funcs_text.extend(f.text)
    for _ in range(p.rng.randint(3, 14)):
        weighted(p.rng, [(w, b) for w, b in STATEMENTS])(p)
    for f in p.funcs:
        if not f.called:
            p.emit("sag(%s)" % call_code(p, top_scope(p), f, 2))
            p.output_line()
    if p.rng.random() < 0.25:
        overflow_ending(p)
    return p


# ---- running -----------------------------------------------------------------


def run(command, stdin, cwd):
    proc = subprocess.run(command, input=stdin, capture_output=True, cwd=cwd, timeout=TIMEOUT_SECONDS)
    return proc.stdout.decode("utf-8", "replace"), proc.stderr.decode("utf-8", "replace"), proc.returncode


def expected_native(p, tree_out):
    """The built program's output as the interpreter's output predicts it;
    None with a reason when the interpreter's output is not what the
    generator wrote the program to print."""
    # Prompts of frage after the last line stand at the end without a break.
    tail = p.prefix if p.ending is None else ""
    if not tree_out.endswith(tail):
        return None, "the interpreter's output does not end with the prompts %r" % tail
    lines = tree_out[:len(tree_out) - len(tail)].split("\n")
    if lines[-1] != "":
        return None, "the interpreter's output does not end with a line break"
    lines.pop()
    if len(lines) != p.out_lines:
        return None, "the interpreter printed %d lines, the program has %d" % (len(lines), p.out_lines)
    for i, (tree_line, native_line) in p.predicted.items():
        if lines[i] != tree_line:
            return None, "line %d of the interpreter is %r, predicted %r" % (i + 1, lines[i], tree_line)
        lines[i] = native_line
    if p.ending is not None:
        lines.pop()
        return ("".join(l + "\n" for l in lines) + p.ending[2], p.ending[0], p.ending[1]), None
    return ("".join(l + "\n" for l in lines) + tail, "", 0), None


def check(brumo, seed, keep):
    p = generate(seed)
    work = tempfile.mkdtemp(prefix="brumo-diff-")
    try:
        src = os.path.join(work, "prog.brm")
        Path(src).write_text(p.source(), encoding="utf-8")
        stdin = "".join(w + "\n" for w in p.stdin).encode()
        problems = []
        tree = run([brumo, "run", "prog.brm"], stdin, work)
        # Every generated program runs to its end under the interpreter.
        if tree[2] != 0 or tree[1]:
            problems.append("the interpreter failed (%d): %s" % (tree[2], tree[1]))
        else:
            want, why = expected_native(p, tree[0])
            if why:
                problems.append("generator and interpreter disagree: " + why)
            else:
                built = run([brumo, "build", "-o", "prog", "prog.brm"], b"", work)
                if built[2] != 0:
                    problems.append("build refused a valid program:\n" + built[1])
                else:
                    got = run([os.path.join(work, "prog")], stdin, work)
                    for what, w, g in (("stdout", want[0], got[0]), ("stderr", want[1], got[1]),
                                       ("exit code", want[2], got[2])):
                        if w != g:
                            problems.append("%s differs:\n  want %r\n  got  %r" % (what, w, g))
        if problems and keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(src, os.path.join(keep, "seed%d.brm" % seed))
            if p.stdin:
                Path(keep, "seed%d.stdin" % seed).write_bytes(stdin)
        return problems
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    ap.add_argument("--count", type=int, default=30, help="programs to generate")
    ap.add_argument("--seed", type=int, default=1, help="seed of the first program; 0 picks one")
    ap.add_argument("--keep", default=None, help="folder for failing programs")
    ap.add_argument("--print", action="store_true", help="print the program of --seed and stop")
    ap.add_argument("-j", type=int, default=min(4, os.cpu_count() or 2))
    opts = ap.parse_args()
    seed = opts.seed or random.SystemRandom().randint(1, 2**31)
    if opts.print:
        p = generate(seed)
        sys.stdout.write(p.source())
        return 0
    brumo = str(Path(opts.brumo).resolve())
    keep = str(Path(opts.keep).resolve()) if opts.keep else None
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.j) as pool:
        futures = {pool.submit(check, brumo, s, keep): s for s in range(seed, seed + opts.count)}
        for fut in concurrent.futures.as_completed(futures):
            problems = fut.result()
            if problems:
                failed += 1
                print("FAIL seed %d (--print --seed %d shows the program)" % (futures[fut], futures[fut]))
                for pr in problems:
                    print("  " + pr.replace("\n", "\n  "))
    print("build differential: %d programs from seed %d, %d failed" % (opts.count, seed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
