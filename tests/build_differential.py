#!/usr/bin/env python3
"""Differential test of the native build against the interpreter.

Random programs of the part of the language that `brumo build` generates are
built with `brumo build`, run, and compared with `brumo run` of the same
program. A refusal of a program of the core constructs is a failure: those
programs are valid, and they keep to what code generation covers. Where the
built program differs on purpose, the generator predicts the difference when
it writes the statement, and the comparison expects exactly that:
  - a ganz result outside 64 bits: the interpreter prints it, the built
    program stops with "Überlauf in Ganz-Arithmetik bei <op> (Zeile, Spalte)"
    and exit 1 (overflow_ending);
  - a caught division by zero: the built program's message of ganz div and
    komma / names the operator, "Division durch Null bei /"
    (s_caught_division);
  - mathe.absolut and mathe.maximum of ganz values: the built program's
    mathe gives a komma, 3.0 where the interpreter prints 3 (s_module);
  - a field that holds no value yet, printed: the interpreter prints
    nichts, the built program stops with "Feld ... wird gelesen, bevor ihm
    ein Wert zugewiesen wurde (Zeile, Spalte)" and exit 1 (field_ending).

Programs that use a FEATURE (classes, closures, maps, nullables, module
calls, versuche/wirf, instances of a subclass compared and kept where the
base class is expected, functions that end without gib, lists handed back
by functions and kept in fields, lists inside beliebig values, a user
module written beside the program and loaded with nutze, helpers whose gib
makes a new list with a module call, lists and maps inside lists, maps and
fields written through every road to them, fields read around their first
store) or one of its
CONSTRUCTS may meet a refusal of the build: a refusal with a message of
its own counts as "refused", not as a failure. Whatever the build admits
must then run exactly as the interpreter runs it. Every program is
also checked for what is never right: a signal or crash, "interner Fehler",
and a heap address (a long number in the built program's output that the
interpreter never printed). Constructs and features that still meet a
known fault of the build are off unless named with --with (see
KNOWN_FAULTS).

The generator is a list of constructs (STATEMENTS for what a program does,
EXPRESSIONS for the values of each type). Each is a small function with a
weight; a construct that code generation learns later is one more entry.

  build_differential.py --brumo build/cmd/brumo/brumo [--count N] [--seed S]
                        [--with FEATURE ...] [--without FEATURE ...] [--only FEATURE ...]

A failing program is kept in --keep (default: build/differential-failures)
with its input, so it can be run again by hand.
"""
import argparse
import concurrent.futures
import os
import random
import re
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

    def __init__(self, variables, funcs, params=()):
        self.variables, self.funcs = variables, funcs
        self.params = {v.name for v in params}  # names of the function's parameters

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
        # output line -> (prompts before it, interpreter's line, built program's
        # line); or, where the value is not known when the line is written, a
        # pattern of the interpreter's line and a function that gives the
        # built program's line from it.
        self.predicted = {}
        self.ending = None  # (built program's stderr, exit code): the last line is not printed
        # (object, its class, field): a field without a value that the program
        # prints last (field_ending)
        self.field_ending = None
        self.counter = 0
        self.funcs = []
        self.globals = []
        self.objects = []  # instances that method calls in expressions may use
        self.fehler_class = None
        self.files = {}  # module files beside the program: name -> text
        self.enabled = set()  # features and known faults the program may use
        self.used = set()  # features it uses

    def uses(self, feature):
        self.used.add(feature)

    def wants(self, fault):
        """Whether to write a construct that meets a known fault."""
        if fault in self.enabled and self.rng.random() < 0.5:
            self.used.add(fault)
            return True
        return False

    def name(self, prefix):
        self.counter += 1
        return "%s%d" % (prefix, self.counter)

    def line_number(self):
        return len(self.funcs_text) + len(self.top) + 1

    def emit(self, line):
        self.top.append(line)

    def output_line(self, tree=None, native=None):
        """Counts one printed line; with texts (or a pattern and a function),
        predicts it under each engine."""
        if tree is not None:
            self.predicted[self.out_lines] = (self.prefix, tree, native)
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
    elif rtyp != typ and right[0] in scope.params:
        # A ganz parameter alone beside a komma and elsewhere beside a
        # dezimal gets two body hints, which the build refuses as a conflict.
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


def e_method(p, scope, typ, bound, depth):
    """A method call on an instance made before: wert(n) stays below
    9 * PARAM_BOUND + n + 100, name() below the length of its text."""
    if not p.objects or scope.variables is not p.globals:
        return None
    o = p.rng.choice(p.objects)
    if typ == "ganz" and bound >= 20 * PARAM_BOUND:
        return "%s.wert(%s)" % (o.name, expr(p, scope, "ganz", PARAM_BOUND, depth)[0]), 20 * PARAM_BOUND
    if typ == "text" and bound >= MAX_TEXT / 4 + 3:
        return "%s.name()" % o.name, MAX_TEXT / 4 + 3
    return None


# type -> [(weight, builder, usable at depth 0)]
EXPRESSIONS = {
    "ganz": [(3, e_literal, True), (4, e_variable, True), (4, e_arith, False),
             (1, e_ganz_div, False), (1, e_negate, False), (2, e_call, False),
             (1, e_laenge, False), (1, e_als_ganz, False), (1, e_index, True),
             (1, e_laenge_liste, True), (1, e_method, False)],
    "komma": [(3, e_literal, True), (4, e_variable, True), (4, e_arith, False),
              (1, e_komma_div, False), (1, e_negate, False), (2, e_call, False),
              (1, e_als_komma, False), (1, e_index, True)],
    "dezimal": [(3, e_literal, True), (4, e_variable, True), (3, e_arith, False),
                (2, e_dezimal_div, False), (1, e_negate, False), (2, e_call, False),
                (1, e_als_dezimal, False)],
    "text": [(3, e_literal, True), (4, e_variable, True), (3, e_concat, False),
             (2, e_als_text, False), (2, e_call, False), (1, e_index, True),
             (1, e_method, False)],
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


# A ganz as the interpreter prints it.
WHOLE = re.compile(r"-?[0-9]+")


# ---- features beyond the core: classes, closures, maps, nullables, module
# calls, versuche/wirf. Each builder prints a known number of lines and marks
# the program with its feature, so that a refusal of the build is counted as
# "refused" instead of failing the run.


def ganz_arg(p, bound=PARAM_BOUND):
    return expr(p, top_scope(p), "ganz", bound, 2)[0]


def text_arg(p, bound=MAX_TEXT / 4):
    return expr(p, top_scope(p), "text", bound, 2)[0]


def simple_arg(p, typ):
    """A literal or a variable, as the default of ??= takes it."""
    found = top_scope(p).of(typ, PARAM_BOUND if typ == "ganz" else MAX_TEXT / 4)
    if found and p.rng.random() < 0.5:
        return p.rng.choice(found).name
    return LITERALS[typ](p, PARAM_BOUND if typ == "ganz" else MAX_TEXT / 4)[0]


def s_klassen(p):
    """A class and a subclass that overrides a method and calls super; an
    instance of each, a field written, a list of instances walked, and a
    variable given a new instance of its own class."""
    base, sub = p.name("Basis"), p.name("Abgeleitet")
    mul, add = p.rng.randint(1, 9), p.rng.randint(0, 100)
    word = p.rng.choice(["!", "?", "-x"])
    p.funcs_text += [
        "klasse %s {" % base,
        "  funktion neu(a, t) {", "    dies.a = a", "    dies.t = t", "  }",
        "  funktion wert(n) {", "    gib dies.a * %d + n" % mul, "  }",
        "  funktion name() {", '    gib dies.t + "%s"' % word, "  }",
        "}",
        "klasse %s erbt %s {" % (sub, base)]
    # The build asks every class for its own constructor.
    p.funcs_text += ["  funktion neu(a, t) {", "    super.neu(a, t)", "  }"]
    p.funcs_text += [
        "  funktion wert(n) {",
        "    gib super.wert(n) + %d" % add if p.rng.random() < 0.5 else "    gib n - dies.a",
        "  }", "}"]
    objects = []
    for cls in (base, sub):
        o = Var(p.name("o"), "obj:" + cls, 0)
        p.emit("nimm %s = neu %s(%s, %s)" % (o.name, cls, ganz_arg(p), text_arg(p)))
        objects.append(o)
    for o in objects:
        p.emit("sag(%s.wert(%s))" % (o.name, ganz_arg(p)))
        p.emit("sag(%s.name(), %s.t)" % (o.name, o.name))
        p.output_line()
        p.output_line()
    o = p.rng.choice(objects)
    cls = o.typ[len("obj:"):]
    if p.rng.random() < 0.5:
        p.emit("%s.a = %s" % (o.name, ganz_arg(p)))
    else:
        p.emit("%s = neu %s(%s, %s)" % (o.name, cls, ganz_arg(p), text_arg(p)))
    p.emit("sag(%s.wert(0), %s.a)" % (o.name, o.name))
    p.output_line()
    count = p.rng.randint(1, 3)
    items = ", ".join("neu %s(%s, %s)" % (cls, ganz_arg(p), text_arg(p)) for _ in range(count))
    lst, item = p.name("ol"), p.name("w")
    p.emit("nimm %s = [%s]" % (lst, items))
    if cls == base and p.rng.random() < 0.5:
        # A subclass instance goes into a list of the base class, through
        # the module's functions; calls on the elements reach the override.
        p.uses("module")
        row = p.rng.choice(["liste.angehängt(%s, %s)", "liste.vorangestellt(%s, %s)",
                            "liste.eingefügt(%s, 0, %s)"])
        p.emit("%s = %s" % (lst, row % (lst, "neu %s(%s, %s)" % (sub, ganz_arg(p), text_arg(p)))))
        count += 1
    p.emit("wiederhole %s in %s {" % (item, lst))
    p.emit("  sag(%s.wert(%s), %s.name())" % (item, ganz_arg(p), item))
    p.emit("}")
    for _ in range(count):
        p.output_line()
    if p.wants("objekt_prüfe"):
        # Instances of classes without gleicht and vergleicht_mit: each
        # engine finds the case that is the same instance.
        names = [v.name for v in objects] + ["%s[0]" % lst]
        p.emit("prüfe %s {" % p.rng.choice(names))
        for i, c in enumerate(p.rng.sample(names, p.rng.randint(1, len(names)))):
            p.emit('  fall %s { sag("fall %d") }' % (c, i))
        p.emit('  standard { sag("keiner") }')
        p.emit("}")
        p.output_line()
    p.objects.extend(objects)


def s_felder(p):
    """A class whose neu stores its fields in a random order and calls
    methods on dies between the stores, each reading a field already
    stored; a subclass whose neu may leave out super.neu, with a method that
    stores the parent's field later; the fields read through both classes
    and a list of the base class. Where the subclass leaves a field without
    a value, the program may end by printing it: the interpreter prints
    nichts, the built program stops at the read (field_ending)."""
    base, sub = p.name("Bau"), p.name("Teil")
    fields = ["a", "t", "n"]
    order = p.rng.sample(fields, len(fields))
    value = {"a": "a", "t": 't + "!"', "n": "n * 2"}
    shown = {"a": "als_text(dies.a)", "t": "dies.t", "n": "als_text(dies.n + 1)"}
    body, stored = [], []
    for f in order:
        body.append("    dies.%s = %s" % (f, value[f]))
        stored.append(f)
        if p.rng.random() < 0.6:
            body.append("    dies.zeig_%s()" % p.rng.choice(stored))
    p.funcs_text += ["klasse %s {" % base, "  funktion neu(a, t, n) {"] + body + ["  }"]
    for f in fields:
        p.funcs_text += ["  funktion zeig_%s() {" % f, '    sag("%s=" + %s)' % (f, shown[f]), "  }"]
    p.funcs_text += ["  funktion setze_a(v) {", "    dies.a = v", "  }", "}"]
    with_super = p.rng.random() < 0.5
    p.funcs_text += ["klasse %s erbt %s {" % (sub, base), "  funktion neu(b) {", "    dies.b = b"]
    if with_super:
        p.funcs_text += ["    super.neu(b, \"s\", b + 1)"]
    p.funcs_text += ["  }", "}"]
    printed_in_neu = sum(1 for line in body if "zeig_" in line)
    o1, o2 = p.name("h"), p.name("t")
    p.emit('nimm %s = neu %s(%s, %s, %s)' % (o1, base, ganz_arg(p), text_arg(p, 20), ganz_arg(p)))
    for _ in range(printed_in_neu):
        p.output_line()
    p.emit("nimm %s = neu %s(%s)" % (o2, sub, ganz_arg(p)))
    if with_super:
        for _ in range(printed_in_neu):
            p.output_line()
    for f in p.rng.sample(fields, p.rng.randint(1, 3)):
        p.emit("%s.zeig_%s()" % (o1, f))
        p.output_line()
    p.emit("%s.setze_a(%s)" % (o2, ganz_arg(p)))
    readable = fields if with_super else ["a"]
    lst, item = p.name("hl"), p.name("x")
    # The subclass instance joins a list of the base class through the
    # module's functions, as a literal of both is refused.
    p.uses("module")
    p.emit("nimm %s = liste.angehängt([%s], %s)" % (lst, o1, o2))
    f = p.rng.choice(readable)
    p.emit("wiederhole %s in %s {" % (item, lst))
    p.emit("  %s.zeig_%s()" % (item, f))
    p.emit("}")
    p.output_line()
    p.output_line()
    p.emit("sag(%s.b + %s.a)" % (o2, o2))
    p.output_line()
    unset = [f for f in fields if f not in readable]
    if unset and p.rng.random() < 0.5:
        p.field_ending = (o2, sub, p.rng.choice(unset))


def closure_maker(p):
    """A function that returns a closure over its parameter."""
    typ = p.rng.choice(["ganz", "text"])
    name = p.name("mach")
    op = p.rng.choice(["+", "-"]) if typ == "ganz" else "+"
    p.funcs_text += ["funktion %s(k) {" % name, "  gib funktion(x) {",
                     "    gib x %s k" % op, "  }", "}"]
    return name, typ


def s_closures(p):
    """Closures returned by a call, two of them keeping their own captures,
    made in the rounds of a loop, and handed to a module function."""
    maker, typ = closure_maker(p)
    arg = ganz_arg if typ == "ganz" else text_arg
    c1, c2 = p.name("c"), p.name("c")
    p.emit("nimm %s = %s(%s)" % (c1, maker, arg(p)))
    p.emit("nimm %s = %s(%s)" % (c2, maker, arg(p)))
    p.emit("sag(%s(%s))" % (c1, arg(p)))
    p.emit("sag(%s(%s), %s(%s))" % (c2, arg(p), c1, arg(p)))
    p.output_line()
    p.output_line()
    rounds = p.rng.randint(1, 3)
    i, f = p.name("i"), p.name("f")
    p.emit("für %s = 1 bis %d {" % (i, rounds))
    p.emit("  nimm %s = funktion(x) {" % f)
    p.emit("    gib x * %s + %d" % (i, p.rng.randint(0, 50)))
    p.emit("  }")
    p.emit("  sag(%s(%s))" % (f, ganz_arg(p)))
    p.emit("}")
    for _ in range(rounds):
        p.output_line()
    if typ == "ganz":
        p.uses("module")
        lst = p.name("zl")
        p.emit("nimm %s = [%s]" % (lst, ", ".join(ganz_arg(p) for _ in range(p.rng.randint(1, 4)))))
        p.emit("sag(liste.abgebildet(%s, %s))" % (lst, c1))
        p.emit("sag(liste.gefiltert(%s, funktion(x) { gib x > %s }))" % (lst, ganz_arg(p)))
        p.output_line()
        p.output_line()
        if p.wants("ho_aufruf"):
            p.emit("sag(liste.abgebildet(%s, %s(%s)))" % (lst, maker, ganz_arg(p)))
            p.output_line()
    if p.wants("closure_feld"):
        holder = p.name("Halter")
        p.funcs_text += ["klasse %s {" % holder, "  funktion neu(f, n) {", "    dies.f = f",
                         "    dies.n = n", "  }", "  funktion rufe(x) {", "    gib dies.f(x) + dies.n",
                         "  }", "}"]
        h = p.name("h")
        p.emit("nimm %s = neu %s(%s, %s)" % (h, holder, c2, arg(p)))
        p.emit("sag(%s.rufe(%s))" % (h, arg(p)))
        p.output_line()
    if p.wants("closure_liste"):
        fs, g = p.name("fs"), p.name("g")
        p.emit("nimm %s = [%s, %s]" % (fs, c1, c2))
        p.emit("wiederhole %s in %s {" % (g, fs))
        p.emit("  sag(%s(%s))" % (g, arg(p)))
        p.emit("}")
        p.output_line()
        p.output_line()
    if p.wants("zaehler"):
        mk, inc, n = p.name("zähler"), p.name("inc"), p.name("n")
        p.funcs_text += ["funktion %s() {" % mk, "  nimm %s = 0" % n, "  funktion %s() {" % inc,
                         "    %s = %s + 1" % (n, n), "    gib %s" % n, "  }", "  gib %s" % inc, "}"]
        z1, z2 = p.name("z"), p.name("z")
        p.emit("nimm %s = %s()" % (z1, mk))
        p.emit("nimm %s = %s()" % (z2, mk))
        p.emit("sag(%s(), %s(), %s())" % (z1, z1, z2))
        p.output_line()


def s_closures_vor_schleife(p):
    """A function, closure or method whose closures, made before a loop,
    read or write a variable that the loop body declares again with nimm
    (one reader hands it on to a closure of its own). The
    variable is bound before the loop or first in its body; the loop is a
    für, solange or wiederhole; the nimm may stand in a wenn; the closures
    are called in the rounds and after the loop. Either way the variable is
    one for the whole function, as the interpreter has it. Sometimes a
    closure made in the first round keeps the round's variable instead: a
    name first declared in a loop body, with no closure made before, is a
    new variable each round in a built program (predicted)."""
    typ = p.rng.choice(["ganz", "text"])
    x, lies, setze, erste, i = (p.name(n) for n in ("x", "lies", "setze", "erste", "i"))
    kind = p.rng.choice(["für", "solange", "wiederhole"])
    n = p.rng.randint(1, 4)
    if kind == "für":
        rounds = list(range(1, n + 1))
    elif kind == "solange":
        rounds = list(range(n))
    else:
        rounds = [p.rng.randint(-20, 20) for _ in range(n)]
    a, c = p.rng.randint(1, 9), p.rng.randint(0, 50)

    def shown(v):
        return str(v) if typ == "ganz" else "w%d" % v

    def code_of(expr):
        return expr if typ == "ganz" else '"w" + als_text(%s)' % expr

    zero = "0" if typ == "ganz" else '""'
    # Per round: the value the nimm gives, whether it runs.
    per_round = p.rng.random() < 0.2
    before = not per_round and p.rng.random() < 0.5
    guard = None
    if len(rounds) > 1 and p.rng.random() < 0.5:
        guard = p.rng.choice(rounds[1:])
        if guard == rounds[0]:
            guard = None
    reader = p.rng.choice(["literal", "nested", "deep"])
    writer = not per_round and p.rng.random() < 0.5
    reads_in_loop = not per_round and p.rng.random() < 0.6
    keeps_first = per_round or p.rng.random() < 0.4
    body = []
    lines = []  # (interpreter's line, built program's line)
    cur = None
    if before:
        cur = c
        body.append("  nimm %s = %s" % (x, code_of(str(c))))
    if keeps_first:
        body += ["  nimm %s = funktion() {" % erste, "    gib %s" % zero, "  }"]
    if not per_round:
        if reader == "literal":
            body += ["  nimm %s = funktion() {" % lies, "    gib %s" % x, "  }"]
        elif reader == "deep":
            # The outer closure only hands the variable on to the inner one.
            t = p.name("t")
            body += ["  nimm %s = funktion() {" % lies, "    nimm %s = funktion() {" % t,
                     "      gib %s" % x, "    }", "    gib %s()" % t, "  }"]
        else:
            body += ["  funktion %s() {" % lies, "    gib %s" % x, "  }"]
        if writer:
            body += ["  nimm %s = funktion(v) {" % setze, "    %s = v" % x, "  }"]
    if kind == "für":
        body.append("  für %s = 1 bis %d {" % (i, n))
    elif kind == "solange":
        body += ["  nimm %s = 0" % i, "  solange %s < %d {" % (i, n)]
    else:
        body.append("  wiederhole %s in [%s] {" % (i, ", ".join(str(r) for r in rounds)))
    first_kept = None
    for k, r in enumerate(rounds):
        v = r * a + c
        if guard is None or r != guard:
            cur = v
        if writer:
            cur = r + 1000
            lines.append((shown(cur), shown(cur)))
        if reads_in_loop:
            lines.append((shown(cur), shown(cur)))
        if r == rounds[0]:
            first_kept = cur  # the closure is made again in each such round
    decl = "nimm %s = %s" % (x, code_of("%s * %d + %d" % (i, a, c)))
    if guard is None:
        body.append("    " + decl)
    else:
        body += ["    wenn %s != %d {" % (i, guard), "      " + decl, "    }"]
    if writer:
        body += ["    %s(%s)" % (setze, code_of("%s + 1000" % i)), "    sag(%s)" % x]
    if reads_in_loop:
        body.append("    sag(%s())" % lies)
    if keeps_first:
        body += ["    wenn %s == %d {" % (i, rounds[0]), "      %s = funktion() {" % erste,
                 "        gib %s" % x, "      }", "    }"]
    if kind == "solange":
        body.append("    %s = %s + 1" % (i, i))
    body.append("  }")
    if not per_round:
        body.append("  sag(%s())" % lies)
        lines.append((shown(cur), shown(cur)))
    body.append("  sag(%s)" % x)
    lines.append((shown(cur), shown(cur)))
    if keeps_first:
        body.append("  sag(%s())" % erste)
        lines.append((shown(cur), shown(first_kept if per_round else cur)))
    where = p.rng.random()
    if where < 0.4:
        f = p.name("runden")
        p.funcs_text += ["funktion %s() {" % f] + body + ["}"]
        p.emit("%s()" % f)
    elif where < 0.6:
        f = p.name("runden")
        p.emit("nimm %s = funktion() {" % f)
        for l in body:
            p.emit(l)
        p.emit("}")
        p.emit("%s()" % f)
    else:
        cls, obj = p.name("Runden"), p.name("r")
        p.funcs_text += ["klasse %s {" % cls, "  funktion neu() {", "  }", "  funktion lauf() {"]
        p.funcs_text += ["  " + l for l in body] + ["  }", "}"]
        p.emit("nimm %s = neu %s()" % (obj, cls))
        p.emit("%s.lauf()" % obj)
    for tree, native in lines:
        if tree == native:
            p.output_line()
        else:
            p.output_line(tree, native)


def s_closures_nimm_in_wenn(p):
    """A function, closure or method whose loop body declares a variable
    first with a nimm inside a wenn that runs in some rounds only; closures
    made in earlier and later rounds than the nimm's read it, and other
    rounds change it. The interpreter has one variable.
    A built program fills the variable's first cell at the nimm's first run
    and makes a new cell at each later run; a round that does not run the
    nimm keeps the cell the closures hold (predicted)."""
    typ = p.rng.choice(["ganz", "text"])
    x, i = p.name("x"), p.name("i")
    kind = p.rng.choice(["für", "solange", "wiederhole"])
    n = p.rng.randint(2, 5)
    rounds = list(range(1, n + 1))
    a = p.rng.randint(1, 9)

    def value(r):
        return str(r * a) if typ == "ganz" else "w%d" % (r * a)

    def added(v):
        return str(int(v) + 1) if typ == "ganz" else v + "!"

    def cond(rs):
        return " oder ".join("%s == %d" % (i, r) for r in rs)

    # The rounds that run the nimm (one or two), that make each closure,
    # and that change the variable once it is declared.
    declares = sorted(p.rng.sample(rounds, p.rng.randint(1, 2)))
    readers = [(p.name("f"), p.rng.choice(rounds)) for _ in range(p.rng.randint(1, 3))]
    # The nimm stands first in the body: the build refuses a read or an
    # assignment written ahead of a name's first declaration.
    order = list(range(len(readers)))
    if p.rng.random() < 0.7:
        order.append("add")
    p.rng.shuffle(order)
    order.insert(0, "nimm")
    adds = [r for r in rounds if r >= declares[0] and p.rng.random() < 0.6]
    # What each engine sees. The interpreter: one variable. The build: the
    # cells made so far, cells[0] at the function's entry.
    tree = None
    cells = [None]
    cur, ran = 0, False
    held = {}
    for r in rounds:
        for st in order:
            if st == "nimm" and r in declares:
                tree = value(r)
                if ran:
                    cells.append(None)
                    cur = len(cells) - 1
                cells[cur] = value(r)
                ran = True
            elif st == "add" and r in adds:
                tree = added(tree)
                cells[cur] = added(cells[cur])
            elif isinstance(st, int) and r == readers[st][1]:
                held[st] = cur
    body = []
    for f, _ in readers:
        body += ["  nimm %s = funktion() {" % f, "    gib %s" % ("0" if typ == "ganz" else '""'), "  }"]
    if kind == "für":
        body.append("  für %s = 1 bis %d {" % (i, n))
    elif kind == "solange":
        body += ["  nimm %s = 1" % i, "  solange %s <= %d {" % (i, n)]
    else:
        body.append("  wiederhole %s in [%s] {" % (i, ", ".join(str(r) for r in rounds)))
    for st in order:
        if st == "nimm":
            v = "%s * %d" % (i, a) if typ == "ganz" else '"w" + als_text(%s * %d)' % (i, a)
            body += ["    wenn %s {" % cond(declares), "      nimm %s = %s" % (x, v), "    }"]
        elif st == "add":
            if adds:
                inc = "%s += 1" % x if typ == "ganz" else '%s = %s + "!"' % (x, x)
                body += ["    wenn %s {" % cond(adds), "      " + inc, "    }"]
        else:
            f, made = readers[st]
            body += ["    wenn %s == %d {" % (i, made), "      %s = funktion() {" % f,
                     "        gib %s" % x, "      }", "    }"]
    if kind == "solange":
        body.append("    %s = %s + 1" % (i, i))
    body.append("  }")
    for f, _ in readers:
        body.append("  sag(%s())" % f)
    where = p.rng.random()
    if where < 0.4:
        f = p.name("runden")
        p.funcs_text += ["funktion %s() {" % f] + body + ["}"]
        p.emit("%s()" % f)
    elif where < 0.7:
        f = p.name("runden")
        p.emit("nimm %s = funktion() {" % f)
        for l in body:
            p.emit(l)
        p.emit("}")
        p.emit("%s()" % f)
    else:
        cls, obj = p.name("Runden"), p.name("r")
        p.funcs_text += ["klasse %s {" % cls, "  funktion neu() {", "  }", "  funktion lauf() {"]
        p.funcs_text += ["  " + l for l in body] + ["  }", "}"]
        p.emit("nimm %s = neu %s()" % (obj, cls))
        p.emit("%s.lauf()" % obj)
    for k in range(len(readers)):
        if tree == cells[held[k]]:
            p.output_line()
        else:
            p.output_line(tree, cells[held[k]])


MAP_KEYS = ["a", "b", "c", "Haus", "ß", "x y"]


def s_karten(p):
    """A map built, written, filled with ??=, read with ??, walked, and given
    another value in a branch that may not run."""
    typ = p.rng.choice(["ganz", "text"])
    arg = ganz_arg if typ == "ganz" else text_arg
    m = p.name("m")
    keys = p.rng.sample(MAP_KEYS, p.rng.randint(1, 3))
    p.emit("nimm %s = {%s}" % (m, ", ".join('"%s": %s' % (k, arg(p)) for k in keys)))
    for _ in range(p.rng.randint(0, 3)):
        k = p.rng.choice(MAP_KEYS)
        if p.rng.random() < 0.5:
            p.emit('%s["%s"] = %s' % (m, k, arg(p)))
        else:
            # The build takes a literal or a name as the default of ??=.
            p.emit('%s["%s"] ??= %s' % (m, k, simple_arg(p, typ)))
        if k not in keys:
            keys.append(k)
    p.emit('sag(%s["%s"] ?? %s)' % (m, p.rng.choice(MAP_KEYS + ["fehlt"]), arg(p)))
    p.emit("sag(%s)" % m)
    p.output_line()
    p.output_line()
    k, v = p.name("k"), p.name("v")
    p.emit("wiederhole %s, %s in %s {" % (k, v, m))
    p.emit("  sag(%s, %s)" % (k, v))
    p.emit("}")
    for _ in keys:
        p.output_line()
    cond = expr(p, top_scope(p), "wahrheit", 0, 2)[0]
    p.emit("wenn %s {" % cond)
    p.emit('  %s = {"%s": %s}' % (m, p.rng.choice(MAP_KEYS), arg(p)))
    p.emit("}")
    p.emit('sag(%s["%s"] ?? %s)' % (m, p.rng.choice(MAP_KEYS), arg(p)))
    p.emit("sag(%s)" % m)
    p.output_line()
    p.output_line()


def s_nullables(p):
    """Values that may be nichts: a missing key of a map, a function that
    returns nichts on one road; read with ??, filled with ??=, compared."""
    typ = p.rng.choice(["ganz", "text"])
    arg = ganz_arg if typ == "ganz" else text_arg
    m, n = p.name("qm"), p.name("n")
    key = p.rng.choice(MAP_KEYS)
    p.emit('nimm %s = {"%s": %s}' % (m, key, arg(p)))
    p.emit('nimm %s = %s["%s"]' % (n, m, p.rng.choice(MAP_KEYS)))
    p.emit("sag(%s ?? %s)" % (n, arg(p)))
    p.emit("%s ??= %s" % (n, simple_arg(p, typ)))
    p.emit("sag(%s)" % n)
    p.output_line()
    p.output_line()
    # Bound again in branches that may not run.
    p.emit("wenn %s {" % expr(p, top_scope(p), "wahrheit", 0, 2)[0])
    p.emit('  %s = %s["%s"]' % (n, m, p.rng.choice(MAP_KEYS)))
    p.emit("}")
    p.emit("wenn %s {" % expr(p, top_scope(p), "wahrheit", 0, 2)[0])
    p.emit("  %s ??= %s" % (n, simple_arg(p, typ)))
    p.emit("}")
    p.emit("sag(%s ?? %s)" % (n, simple_arg(p, typ)))
    p.output_line()
    f = p.name("vielleicht")
    p.funcs_text += ["funktion %s(x) {" % f, "  wenn x > %d {" % p.rng.randint(0, 1000),
                     "    gib x", "  }", "  gib nichts", "}"]
    p.emit("sag(%s(%s) ?? %s)" % (f, ganz_arg(p), ganz_arg(p)))
    p.emit("sag(%s(%s) == nichts)" % (f, ganz_arg(p)))
    p.output_line()
    p.output_line()


def list_of(p, typ):
    lists = [v for v in p.globals if v.typ == "liste:" + typ]
    if lists and p.rng.random() < 0.6:
        return p.rng.choice(lists).name
    return "[%s]" % ", ".join(expr(p, top_scope(p), typ, bound_of(typ) / 4, 1)[0]
                              for _ in range(p.rng.randint(1, 3)))


def s_module(p):
    """A call of a liste, text or mathe function; each argument a literal,
    a variable, a call or an expression, as expr() picks."""
    typ = p.rng.choice(["ganz", "text", "komma", "wahrheit"])
    other = p.rng.choice([t for t in ("ganz", "text", "komma", "wahrheit") if t != typ])
    val = lambda t=typ: expr(p, top_scope(p), t, bound_of(t) / 4, 2)[0]
    rows = [
        lambda: "liste.umgekehrt(%s)" % list_of(p, typ),
        lambda: "liste.enthält(%s, %s)" % (list_of(p, typ), val()),
        lambda: "liste.angehängt(%s, %s)" % (list_of(p, typ), val()),
        lambda: "liste.vorangestellt(%s, %s)" % (list_of(p, typ), val()),
        lambda: "liste.eingefügt(%s, 0, %s)" % (list_of(p, typ), val()),
        lambda: "liste.finde_index(%s, %s)" % (list_of(p, typ), val()),
        lambda: "text.großgeschrieben(%s)" % text_arg(p),
        lambda: "text.kleingeschrieben(%s)" % text_arg(p),
        lambda: "text.enthält(%s, %s)" % (text_arg(p), text_arg(p)),
        lambda: "text.beginnt_mit(%s, %s)" % (text_arg(p), text_arg(p)),
        lambda: 'text.ersetzt(%s, "%s", %s)' % (text_arg(p), p.rng.choice(["a", "ß", "x y"]), text_arg(p)),
        lambda: "text.umgekehrt(%s)" % text_arg(p),
        lambda: "text.wiederholt(%s, %d)" % (text_arg(p), p.rng.randint(0, 3)),
        lambda: "mathe.maximum(%s, %s)" % (expr(p, top_scope(p), "komma", MAX_NUMBER, 2)[0],
                                           expr(p, top_scope(p), "komma", MAX_NUMBER, 2)[0]),
        lambda: "mathe.wurzel(%s)" % lit_komma(p, 1000)[0],
    ]
    if typ in ("ganz", "text"):
        rows.append(lambda: "liste.sortiert(%s)" % list_of(p, typ))
    if typ == "ganz":
        rows.append(lambda: "liste.summe(%s)" % list_of(p, typ))
    if p.wants("liste_gemischt"):
        # A value of another kind makes the list a list of mixed values.
        rows += [lambda: "liste.angehängt(%s, %s)" % (list_of(p, typ), val(other)),
                 lambda: "liste.vorangestellt(%s, %s)" % (list_of(p, typ), val(other)),
                 lambda: "liste.eingefügt(%s, 0, %s)" % (list_of(p, typ), val(other)),
                 lambda: "liste.enthält(%s, %s)" % (list_of(p, typ), val(other)),
                 lambda: "liste.finde_index(%s, %s)" % (list_of(p, typ), val(other))]
    of_ganz = []
    if p.wants("mathe_ganz"):
        of_ganz = [lambda: "mathe.absolut(%s)" % ganz_arg(p),
                   lambda: "mathe.maximum(%s, %s)" % (ganz_arg(p), ganz_arg(p))]
        rows += of_ganz
    row = p.rng.choice(rows)
    p.emit("sag(%s)" % row())
    if row in of_ganz:
        # The built program's mathe gives a komma: 3.0 for 3.
        p.output_line(WHOLE, lambda line: line + ".0")
    else:
        p.output_line()


def s_wirf(p):
    """An instance thrown by a function, caught around its call, and thrown
    again from a fange block to an outer versuche."""
    if not p.fehler_class:
        p.fehler_class = p.name("Fehl")
        p.funcs_text += ["klasse %s {" % p.fehler_class, "  funktion neu(nachricht) {",
                         "    dies.nachricht = nachricht", "  }", "}"]
    cls = p.fehler_class
    f = p.name("prüfe")
    p.funcs_text += ["funktion %s(x) {" % f, "  wenn x > %d {" % p.rng.randint(0, PARAM_BOUND),
                     '    wirf neu %s("zu groß")' % cls, "  }", "  gib x * 2", "}"]
    e1 = p.name("e")
    p.emit("versuche {")
    p.emit("  sag(%s(%s))" % (f, ganz_arg(p)))
    p.emit("} fange %s {" % e1)
    p.emit('  sag("gefangen", typ(%s), %s.nachricht)' % (e1, e1))
    p.emit("}")
    p.output_line()
    if p.rng.random() < 0.5:
        e2, e3 = p.name("e"), p.name("e")
        p.emit("versuche {")
        p.emit("  versuche {")
        p.emit("    sag(%s(%s))" % (f, ganz_arg(p)))
        p.emit("  } fange %s {" % e2)
        p.emit('    wirf neu %s("weiter " + %s.nachricht)' % (cls, e2))
        p.emit("  }")
        p.emit("} fange %s {" % e3)
        p.emit('  sag("außen", typ(%s), %s.nachricht)' % (e3, e3))
        p.emit("}")
        p.output_line()


def s_objekte(p):
    """A class and a subclass that may define gleicht and vergleicht_mit
    (either class, both, or neither); instances of both kept in variables of
    the base class and in a list of it, called, compared in either order and
    asked for typ."""
    base, sub = p.name("Basis"), p.name("Abgeleitet")
    where = ["", "basis", "ab", "beide"]
    eq, cmp = p.rng.choice(where), p.rng.choice(where)
    text = p.rng.choice(where) if p.wants("objekt_text") else ""
    mul = p.rng.randint(1, 9)
    # The subclass adds no field: its gleicht and vergleicht_mit read
    # fields of whatever instance the right side holds.
    magic = {
        base: (["  funktion gleicht(andere) {", "    gib dies.a == andere.a", "  }"],
               ["  funktion vergleicht_mit(andere) {", "    gib dies.a - andere.a", "  }"]),
        sub: (["  funktion gleicht(andere) {", "    gib dies.t == andere.t", "  }"],
              ["  funktion vergleicht_mit(andere) {",
               "    gib %s" % p.rng.choice(["andere.a - dies.a", "länge(dies.t) - länge(andere.t)"]),
               "  }"]),
    }
    shows = {base: ["  funktion als_text() {", '    gib dies.t + "!"', "  }"],
             sub: ["  funktion als_text() {", '    gib "<" + dies.t + ">"', "  }"]}
    p.funcs_text += [
        "klasse %s {" % base,
        "  funktion neu(a, t) {", "    dies.a = a", "    dies.t = t", "  }",
        "  funktion wert(n) {", "    gib dies.a * %d + n" % mul, "  }"]
    if eq in ("basis", "beide"):
        p.funcs_text += magic[base][0]
    if text in ("basis", "beide"):
        p.funcs_text += shows[base]
    if cmp in ("basis", "beide"):
        p.funcs_text += magic[base][1]
    p.funcs_text += ["}", "klasse %s erbt %s {" % (sub, base),
                     "  funktion neu(a, t) {", "    super.neu(a, t)", "  }",
                     "  funktion wert(n) {", "    gib n - dies.a", "  }"]
    if eq in ("ab", "beide"):
        p.funcs_text += magic[sub][0]
    if cmp in ("ab", "beide"):
        p.funcs_text += magic[sub][1]
    if text in ("ab", "beide"):
        p.funcs_text += shows[sub]
    p.funcs_text.append("}")

    # Instances that share a value of a, so that gleicht and
    # vergleicht_mit also find equal ones.
    shared = str(p.rng.randint(0, 99))

    def new(cls):
        a = shared if p.rng.random() < 0.4 else ganz_arg(p)
        return "neu %s(%s, %s)" % (cls, a, text_arg(p))

    # name -> (static class, class of the instance it holds)
    objs = {}
    for cls in (base, sub):
        o = p.name("o")
        p.emit("nimm %s = %s" % (o, new(cls)))
        objs[o] = (cls, cls)
    held = p.name("o")
    p.emit("nimm %s = %s" % (held, new(base)))
    if p.rng.random() < 0.5:
        p.emit("%s = %s" % (held, new(sub)))
    else:
        # The same instance under two names: == without gleicht is true.
        p.emit("%s = %s" % (held, [o for o in objs if objs[o][0] == sub][0]))
    objs[held] = (base, sub)
    p.emit("sag(%s.wert(%s), %s.t)" % (held, ganz_arg(p), held))
    p.output_line()
    if p.wants("objekt_typ"):
        p.emit("sag(typ(%s), typ(%s))" % (held, p.rng.choice(list(objs))))
        p.output_line()
    if "objekt_text" in p.used:
        # Each instance shown by its own class's als_text, or by its name.
        for o in p.rng.sample(list(objs), p.rng.randint(1, len(objs))):
            p.emit("sag(%s)" % o)
            p.output_line()

    own_eq = {base: eq in ("basis", "beide"), sub: eq in ("ab", "beide")}
    own_cmp = {base: cmp in ("basis", "beide"), sub: cmp in ("ab", "beide")}

    def declarer(own, dyn):
        """The class whose method an instance of class dyn runs, or None."""
        if dyn == sub and own[sub]:
            return sub
        return base if own[base] else None

    def comparison(left, lefts, right, rights, op=None):
        """A comparison of two operands that may hold instances of the
        classes lefts and rights; None when it would meet a construct that
        is not enabled. Ordering needs vergleicht_mit for every class on the
        left; == falls back to it without gleicht. The build judges an
        operand by its declared class as well, so each set holds that too,
        and one of the base class may hold an instance of the subclass."""
        if base in lefts:
            lefts = lefts | {sub}
        if op is None:
            ops = ["==", "!="]
            if all(declarer(own_cmp, d) for d in lefts):
                ops += ["<", ">", "<=", ">="]
            op = p.rng.choice(ops)
        found = set()
        for dl in lefts:
            d = declarer(own_eq if op in ("==", "!=") else own_cmp, dl)
            if d is None and op in ("==", "!="):
                d = declarer(own_cmp, dl)
            if d == sub and base in rights:
                found.add("objekt_quer")
        if not found <= p.enabled:
            return None
        p.used |= found
        return "%s %s %s" % (left, op, right)

    def some(make, tries=6):
        for _ in range(tries):
            made = make()
            if made is not None:
                return made
        return None

    if p.wants("objekt_prüfe"):
        # The cases of prüfe are instances too. The interpreter compares
        # them by identity; --vm and built programs as == does, through
        # gleicht or vergleicht_mit. Where a class has either, the subject
        # is the first case, which it matches both ways.
        subject = p.rng.choice(list(objs))
        cases = p.rng.sample(list(objs), p.rng.randint(1, len(objs)))
        if any(own_eq.values()) or any(own_cmp.values()):
            cases = [subject] + [c for c in cases if c != subject]
        cases = [c for c in cases if comparison(subject, set(objs[subject]), c, set(objs[c]), "==")]
        if cases and (cases[0] == subject or not (any(own_eq.values()) or any(own_cmp.values()))):
            p.emit("prüfe %s {" % subject)
            for i, c in enumerate(cases):
                p.emit('  fall %s { sag("fall %d") }' % (c, i))
            p.emit('  standard { sag("keiner") }')
            p.emit("}")
            p.output_line()
    if p.wants("objekt_vergleich"):
        names = list(objs)

        def pair():
            left, right = p.rng.choice(names), p.rng.choice(names)
            return comparison(left, set(objs[left]), right, set(objs[right]))

        for _ in range(p.rng.randint(1, 3)):
            parts = [c for c in (some(pair) for _ in range(p.rng.randint(1, 3))) if c]
            if parts:
                p.emit("sag(%s)" % ", ".join(parts))
                p.output_line()
        if p.rng.random() < 0.5:
            # Compared inside a function whose parameters hold the base class.
            f = p.name("vergleiche")
            ops = ["==", "!="] + (["<", ">"] if own_cmp[base] else [])
            op = p.rng.choice(ops)
            members = [o for o in names if objs[o][0] == base]
            # The build judges the body once, for every class a parameter
            # of the base class may hold.
            if comparison("x", {base, sub}, "y", {base, sub}, op) is not None:
                calls = ["%s(%s, %s)" % (f, p.rng.choice(members), p.rng.choice(members))
                         for _ in range(p.rng.randint(1, 3))]
                p.funcs_text += ["funktion %s(x, y) {" % f, "  gib x %s y" % op, "}"]
                p.emit("sag(%s)" % ", ".join(calls))
                p.output_line()
    # A list of the base class that holds instances of both classes.
    lst, item = p.name("ol"), p.name("w")
    members = [p.rng.choice([o for o in objs if objs[o][0] == base]) for _ in range(p.rng.randint(1, 3))]
    p.emit("nimm %s = [%s]" % (lst, ", ".join(members)))
    held_classes = [objs[o][1] for o in members]
    how = p.rng.random()
    if how < 0.4:
        p.emit("%s[0] = %s" % (lst, new(sub)))
        held_classes[0] = sub
    elif how < 0.7:
        p.uses("module")
        p.emit("%s = liste.angehängt(%s, %s)" % (lst, lst, new(sub)))
        held_classes.append(sub)
    if p.wants("objekt_vergleich"):
        # Elements compared by index.
        i, j = p.rng.randrange(len(held_classes)), p.rng.randrange(len(held_classes))
        made = some(lambda: comparison("%s[%d]" % (lst, i), {base, held_classes[i]},
                                       "%s[%d]" % (lst, j), {base, held_classes[j]}))
        if made:
            p.emit("sag(%s)" % made)
            p.output_line()
    line = ["%s.wert(%s)" % (item, ganz_arg(p))]
    if p.wants("objekt_typ"):
        line.append("typ(%s)" % item)
    if p.wants("objekt_vergleich"):
        def with_item():
            other = p.rng.choice(list(objs))
            if p.rng.random() < 0.6:
                return comparison(item, set(held_classes) | {base}, other, set(objs[other]))
            return comparison(other, set(objs[other]), item, set(held_classes) | {base})
        made = some(with_item)
        if made:
            line.append(made)
    if "objekt_text" in p.used and p.rng.random() < 0.5:
        p.emit("sag(%s)" % lst)
        p.output_line()
    p.emit("wiederhole %s in %s {" % (item, lst))
    p.emit("  sag(%s)" % ", ".join(line))
    p.emit("}")
    for _ in held_classes:
        p.output_line()
    if p.wants("objekt_sortiert"):
        # Sorted by a comparison function; equal keys keep their order.
        p.uses("module")
        x, y, w = p.name("x"), p.name("y"), p.name("w")
        key = p.rng.choice(["%s.a - %s.a" % (x, y), "%s.a - %s.a" % (y, x),
                            "länge(%s.t) - länge(%s.t)" % (x, y)])
        p.emit("wiederhole %s in liste.sortiert(%s, funktion(%s, %s) { gib %s }) {" % (w, lst, x, y, key))
        p.emit("  sag(%s.a, %s.t)" % (w, w))
        p.emit("}")
        for _ in held_classes:
            p.output_line()
    if p.wants("objekt_sortiert_fehler"):
        # Without a comparison function, instances cannot be sorted (a list
        # of one instance can).
        p.uses("module")
        e = p.name("e")
        p.emit("versuche {")
        p.emit("  sag(liste.sortiert(%s))" % lst)
        p.emit("} fange %s {" % e)
        p.emit("  sag(%s.nachricht)" % e)
        p.emit("}")
        p.output_line()


def s_enden(p):
    """A function (or a method) that ends without gib on some path: the call
    gives nichts there. Its arguments are literals, so that the generator
    knows which path prints a line."""
    kinds = TYPES + ("liste",)
    if "enden_ohne_nichts" not in p.enabled:
        kinds = tuple(k for k in kinds if k not in ("dezimal", "liste"))
    ret = p.rng.choice(kinds)
    if ret in ("dezimal", "liste"):
        p.uses("enden_ohne_nichts")
    scope_var = Var(p.name("x"), "ganz", PARAM_BOUND)
    x = scope_var.name

    def result(depth):
        if ret == "liste":
            return "[%s, %s]" % (x, expr(p, Scope([scope_var], []), "ganz", PARAM_BOUND, depth)[0])
        return expr(p, Scope([scope_var], []), ret, bound_of(ret) / 1000, depth)[0]

    value = result(2)
    k = p.rng.randint(-5, 20)
    shape = p.rng.choice(["wenn", "sonstwenn", "sonst_sag", "prüfe", "wiederhole", "solange"])
    body = []
    says = lambda arg: 0  # lines the body prints for an argument
    if shape == "wenn":
        body = ["  wenn %s > %d {" % (x, k), "    gib %s" % value, "  }"]
        gives = lambda arg: arg > k
    elif shape == "sonstwenn":
        k2 = k - p.rng.randint(1, 5)
        other = result(1)
        body = ["  wenn %s > %d {" % (x, k), "    gib %s" % value,
                "  } sonstwenn %s < %d {" % (x, k2), "    gib %s" % other, "  }"]
        gives = lambda arg: arg > k or arg < k2
    elif shape == "sonst_sag":
        body = ["  wenn %s > %d {" % (x, k), "    gib %s" % value, "  } sonst {",
                '    sag("ohne gib", %s)' % x, "  }"]
        gives = lambda arg: arg > k
        says = lambda arg: 0 if arg > k else 1
    elif shape == "prüfe":
        cases = sorted(p.rng.sample(range(-3, 8), p.rng.randint(1, 3)))
        body = ["  prüfe %s {" % x]
        for c in cases:
            body.append("    fall %d { gib %s }" % (c, value if c == cases[0] else result(1)))
        body.append("  }")
        gives = lambda arg: arg in cases
    elif shape == "wiederhole":
        body = ["  für i = 1 bis %d {" % p.rng.randint(1, 4), "    wenn %s + i > %d {" % (x, k),
                "      gib %s" % value, "    }", "  }"]
        rounds = int(body[0].split("bis ")[1].split()[0])
        gives = lambda arg: any(arg + i > k for i in range(1, rounds + 1))
    else:
        body = ["  nimm n = %s" % x, "  solange n > 0 {", "    wenn n == %d {" % k,
                "      gib %s" % value, "    }", "    n = n - 1", "  }"]
        gives = lambda arg: 0 < k <= arg
    method = p.rng.random() < 0.3
    if method:
        cls, f = p.name("Endet"), p.name("m")
        p.funcs_text += ["klasse %s {" % cls, "  funktion neu() {", "  }",
                         "  funktion %s(%s) {" % (f, x)] + ["  " + b for b in body] + ["  }", "}"]
        obj = p.name("e")
        p.emit("nimm %s = neu %s()" % (obj, cls))
        callee = "%s.%s" % (obj, f)
    else:
        f = p.name("endet")
        p.funcs_text += ["funktion %s(%s) {" % (f, x)] + body + ["}"]
        callee = f
    default = "[0]" if ret == "liste" else LITERALS[ret](p, bound_of(ret) / 1000)[0]
    for _ in range(p.rng.randint(2, 4)):
        arg = p.rng.choice([k - 3, k - 1, k, k + 1, k + 4, p.rng.randint(-5, 25)])
        call = "%s(%s)" % (callee, arg if arg >= 0 else "(%d)" % arg)
        use = p.rng.random()
        for _ in range(says(arg)):
            p.output_line()
        if use < 0.4:
            p.emit("sag(%s)" % call)
        elif use < 0.6:
            p.emit("sag(%s ?? %s)" % (call, default))
        elif use < 0.75:
            p.emit("sag(%s == nichts)" % call)
        else:
            v = p.name("r")
            p.emit("nimm %s = %s" % (v, call))
            p.emit("sag(%s)" % v if p.rng.random() < 0.5 else "sag(%s ?? %s)" % (v, default))
        p.output_line()


def elements(p, typ, n=None):
    """A list literal of small values of one type."""
    n = p.rng.randint(1, 3) if n is None else n
    return "[%s]" % ", ".join(expr(p, top_scope(p), typ, PARAM_BOUND if typ != "text" else MAX_TEXT / 8, 1)[0]
                              for _ in range(n))


def s_listen_ergebnis(p):
    """Lists handed back by functions and closures (literals and results of
    the liste module) and kept in a field, read and replaced there."""
    p.uses("module")
    typ = p.rng.choice(LIST_ELEMENTS)
    val = lambda: expr(p, top_scope(p), typ, PARAM_BOUND if typ != "text" else MAX_TEXT / 8, 1)[0]
    rows = ["liste.angehängt(l, x)", "liste.vorangestellt(l, x)", "liste.eingefügt(l, 0, x)",
            "liste.umgekehrt(l)"]
    if typ in ("ganz", "text"):
        rows.append("liste.sortiert(l)")
    if typ == "ganz":
        rows += ["liste.abgebildet(l, funktion(e) { gib e * 2 })",
                 "liste.gefiltert(l, funktion(e) { gib e > x })"]
    row = p.rng.choice(rows)
    # A filtered list may be empty, and has no first element then.
    may_empty = "gefiltert" in row
    f = p.name("mit")
    p.funcs_text += ["funktion %s(l, x) {" % f, "  gib %s" % row, "}"]
    pair = p.name("paar")
    p.funcs_text += ["funktion %s(x) {" % pair, "  gib [x, x]", "}"]
    lst = p.name("rl")
    p.emit("nimm %s = %s(%s, %s)" % (lst, f, elements(p, typ), val()))
    p.emit("sag(%s)" % lst)
    p.output_line()
    p.emit("sag(%s(%s))" % (pair, val()))
    p.output_line()
    if p.rng.random() < 0.5:
        # A closure that gives a list, made by a function.
        mk, c = p.name("mach"), p.name("c")
        p.funcs_text += ["funktion %s(k) {" % mk, "  gib funktion(l) {",
                         "    gib %s" % p.rng.choice(["liste.angehängt(l, k)", "liste.vorangestellt(l, k)"]),
                         "  }", "}"]
        p.emit("nimm %s = %s(%s)" % (c, mk, val()))
        p.emit("sag(%s(%s))" % (c, lst))
        p.output_line()
    if p.rng.random() < 0.5:
        c = p.name("c")
        p.emit("nimm %s = funktion(l) { gib liste.umgekehrt(l) }" % c)
        p.emit("sag(%s(%s))" % (c, elements(p, typ)))
        p.output_line()
    # A field that holds a list.
    cls, h = p.name("Fach"), p.name("h")
    p.funcs_text += ["klasse %s {" % cls, "  funktion neu(l) {", "    dies.l = l", "  }",
                     "  funktion mehr(x) {", "    gib liste.angehängt(dies.l, x)", "  }",
                     "  funktion erstes() {", "    gib dies.l[0]", "  }", "}"]
    p.emit("nimm %s = neu %s(%s)" % (h, cls, p.rng.choice([lst, elements(p, typ), "%s(%s)" % (pair, val())])))
    p.emit("sag(%s.l)" % h)
    p.output_line()
    steps = ["f", "mehr", "modul", "länge"] + ([] if may_empty else ["erstes"])
    # Mostly one step calls mehr: the build types a parameter by its calls.
    first = p.rng.choice(["mehr", "länge"]) if p.rng.random() < 0.8 else None
    for n in range(p.rng.randint(1, 3)):
        step = first if n == 0 and first else p.rng.choice(steps)
        if step == "erstes":
            p.emit("sag(%s.erstes())" % h)
        elif step == "länge":
            p.emit("sag(länge(%s.mehr(%s)))" % (h, val()))
        else:
            if step == "f":
                p.emit("%s.l = %s(%s.l, %s)" % (h, f, h, val()))
            elif step == "mehr":
                p.emit("%s.l = %s.mehr(%s)" % (h, h, val()))
            else:
                p.emit("%s.l = liste.%s(%s.l)" % (h, "sortiert" if typ in ("ganz", "text") else "umgekehrt", h))
            p.emit("sag(%s.l)" % h)
        p.output_line()


def s_beliebig_tief(p):
    """Lists inside lists of beliebig values (a list that liste.hänge_an
    fills with lists and other values) and in maps of mixed values, printed
    whole and walked."""
    p.uses("module")
    b = p.name("bl")
    p.emit("nimm %s = []" % b)
    n = p.rng.randint(1, 4)
    shapes = set()  # values of one shape alone make a typed list, not beliebig
    for _ in range(n):
        kind = p.rng.random()
        typ = p.rng.choice(LIST_ELEMENTS)
        if kind < 0.1:
            v = "[%s]" % ", ".join("[%s]" % elements(p, typ) for _ in range(p.rng.randint(1, 2)))
            shapes.add("3:" + typ)
        elif kind < 0.45:
            v = "[%s]" % ", ".join(elements(p, typ) for _ in range(p.rng.randint(1, 3)))
            shapes.add("2:" + typ)
        elif kind < 0.7:
            v = elements(p, typ)
            shapes.add("1:" + typ)
        elif kind < 0.8:
            lists = [g for g in p.globals if g.typ.startswith("liste:")]
            g = p.rng.choice(lists) if lists else None
            v = g.name if g else elements(p, typ)
            shapes.add("1:" + (g.typ[len("liste:"):] if g else typ))
        else:
            v = expr(p, top_scope(p), typ, PARAM_BOUND if typ != "text" else MAX_TEXT / 8, 1)[0]
            shapes.add("0:" + typ)
        p.emit("liste.hänge_an(%s, %s)" % (b, v))
    p.emit("sag(%s)" % b)
    p.output_line()
    if p.rng.random() < 0.5:
        w = p.name("w")
        p.emit("wiederhole %s in %s {" % (w, b))
        # typ takes a beliebig value or an object only.
        mixed = len(shapes) > 1
        p.emit("  sag(typ(%s))" % w if mixed and p.rng.random() < 0.5 else "  sag(%s)" % w)
        p.emit("}")
        for _ in range(n):
            p.output_line()
    if p.rng.random() < 0.5:
        m = p.name("bm")
        keys = p.rng.sample(MAP_KEYS, p.rng.randint(2, 3))
        vals = [elements(p, p.rng.choice(LIST_ELEMENTS))]
        vals += [expr(p, top_scope(p), p.rng.choice(LIST_ELEMENTS), PARAM_BOUND, 1)[0]
                 for _ in keys[1:]]
        p.rng.shuffle(vals)
        p.emit("nimm %s = {%s}" % (m, ", ".join('"%s": %s' % kv for kv in zip(keys, vals))))
        p.emit("sag(%s)" % m)
        p.emit('sag(%s["%s"])' % (m, p.rng.choice(keys)))
        p.output_line()
        p.output_line()



def new_list_rows(typ):
    """Calls of module functions that make a new list, each from a list l of
    two or three elements of TYP and a value x of TYP: (call, whether the
    list it makes can be empty)."""
    rows = [("liste.angehängt(l, x)", False), ("liste.vorangestellt(l, x)", False),
            ("liste.eingefügt(l, 1, x)", False), ("liste.entfernt(l, 0)", False),
            ("liste.entfernt_wert(l, x)", True), ("liste.umgekehrt(l)", False),
            ("liste.einzigartig(l)", False), ("liste.scheibe(l, 0, 2)", False),
            ("liste.erste_n(l, 2)", False), ("liste.letzte_n(l, 1)", False),
            ("liste.verbunden(l, [x])", False), ("liste.gefüllt(2, x)", False),
            ("liste.gefiltert(l, funktion(e) { gib e != x })", True)]
    if typ in ("ganz", "text"):
        rows.append(("liste.sortiert(l)", False))
    if typ == "ganz":
        rows += [("liste.abgebildet(l, funktion(e) { gib e * 2 })", False),
                 ("liste.sortiert(l, funktion(a, b) { gib b - a })", False)]
    if typ == "text":
        rows += [('text.zerlegt(x + ",a", ",")', False),
                 ('liste.abgebildet(l, funktion(e) { gib e + "!" })', False)]
    return rows


def s_neue_listen(p):
    """Helpers whose gib is a module call that makes a new list, and callers
    that change the list they get (with values of its kind or of another,
    in place or through a second helper): the list it was made from stays
    as it was. At the top level or in a function of its own."""
    p.uses("module")
    typ = p.rng.choice(LIST_ELEMENTS)
    other = p.rng.choice([t for t in LIST_ELEMENTS if t != typ])
    val = lambda t=typ: expr(p, top_scope(p), t, PARAM_BOUND if t != "text" else MAX_TEXT / 8, 1)[0]
    row, may_empty = p.rng.choice(new_list_rows(typ))
    h = p.name("neu")
    p.funcs_text += ["funktion %s(l, x) {" % h, "  gib %s" % row, "}"]
    a, c = p.name("al"), p.name("cl")
    n = p.rng.randint(2, 3)
    body = ["nimm %s = %s" % (a, elements(p, typ, n)), "nimm %s = %s(%s, %s)" % (c, h, a, val())]
    printed = 0
    changes = [p.rng.choice(["anders", "gleich", "voran", "element", "kehre_um", "weiter"])
               for _ in range(p.rng.randint(1, 3))]
    for change in changes:
        if change == "element" and may_empty:
            change = "gleich"
        if change == "anders":
            body.append("liste.hänge_an(%s, %s)" % (c, val(other)))
        elif change == "gleich":
            body.append("liste.hänge_an(%s, %s)" % (c, val()))
        elif change == "voran":
            body.append("liste.stelle_voran(%s, %s)" % (c, val(other)))
        elif change == "element":
            body.append("%s[0] = %s" % (c, val()))
        elif change == "kehre_um":
            body.append("liste.kehre_um(%s)" % c)
        else:
            # A result of the helper handed to it again, and that one changed:
            # with values of its kind, as the helper's one result type is the
            # type of both. A list changed in place and handed to a function
            # is a list of mixed values to the build, a second type of the
            # helper's parameter: the first result is handed on unchanged.
            d = p.name("dl")
            again = p.rng.random() < 0.5 and set(changes) == {"weiter"}
            body += ["nimm %s = %s(%s, %s)" % (d, h, c if again else a, val()),
                     "liste.hänge_an(%s, %s)" % (d, val(typ if again else other)), "sag(%s)" % d]
            printed += 1
    body += ["sag(%s)" % c, "sag(%s)" % a]
    printed += 2
    if p.rng.random() < 0.5:
        printed += als_liste_reads(p, body, a, n, lambda: LITERALS[typ](p, MAX_TEXT / 8)[0])
    if p.rng.random() < 0.5:
        for line in body:
            p.emit(line)
    else:
        f = p.name("runde")
        p.funcs_text += ["funktion %s() {" % f] + ["  " + line for line in body] + ["}"]
        p.emit("%s()" % f)
    for _ in range(printed):
        p.output_line()


def s_teilen(p):
    """Lists and maps reached through another name: writes through
    wert.als_karte of a typed map (in a helper, through a name, or as an
    element of a mixed map), a flat list in a mixed map appended to, nested
    typed lists through wert.als_liste and their inner lists (changed, or
    only read), and chains of helpers that give back new lists, changed by
    the caller with values of another kind. A form the build refuses counts
    as refused; every other one prints what the interpreter prints."""
    p.uses("teilen")
    for name in ("nutze liste", "nutze wert"):
        if name not in p.funcs_text:
            p.funcs_text.append(name)
    typ = p.rng.choice(LIST_ELEMENTS)
    other = p.rng.choice([t for t in LIST_ELEMENTS if t != typ])
    val = lambda t=typ: LITERALS[t](p, MAX_TEXT / 8)[0]
    form = p.rng.choice(["karte", "karte", "verschachtelt", "verschachtelt", "kette", "kette"])
    if form == "karte":
        m = p.name("tm")
        keys = p.rng.sample(MAP_KEYS, p.rng.randint(1, 3))
        p.emit("nimm %s = {%s}" % (m, ", ".join('"%s": %s' % (k, val()) for k in keys)))
        how = p.rng.choice(["helfer", "name", "lesen", "lesehelfer", "gemischt", "gemischt_lesen"])
        key = p.rng.choice(MAP_KEYS)
        if how.startswith("gemischt"):
            # The map placed in a mixed map and seen through wert.als_karte
            # of that element.
            g = p.name("gm")
            p.emit('nimm %s = {"x": %s, "y": "t"}' % (g, m))
            if how == "gemischt":
                k = p.name("sk")
                p.emit('nimm %s = wert.als_karte(%s["x"])' % (k, g))
                p.emit('%s["%s"] = %s' % (k, key, val(p.rng.choice([typ, other]))))
            else:
                p.emit('sag(wert.als_karte(%s["x"])["%s"])' % (g, keys[0]))
                p.output_line()
        elif how == "helfer":
            h = p.name("setze")
            p.funcs_text += ["funktion %s(k) {" % h, '  k["%s"] = %s' % (key, val(other)), "}"]
            p.emit("%s(wert.als_karte(%s))" % (h, m))
        elif how == "name":
            k = p.name("sk")
            p.emit("nimm %s = wert.als_karte(%s)" % (k, m))
            p.emit('%s["%s"] = %s' % (k, key, val(p.rng.choice([typ, other]))))
        elif how == "lesen":
            k = p.name("sk")
            p.emit("nimm %s = wert.als_karte(%s)" % (k, m))
            p.emit('sag(%s["%s"])' % (k, keys[0]))
            p.output_line()
        else:
            h, g = p.name("zeige"), p.name("weiter")
            p.funcs_text += ["funktion %s(k) {" % h, "  gib länge(k)", "}",
                             "funktion %s(k) {" % g, "  gib %s(k)" % h, "}"]
            p.emit("sag(%s(wert.als_karte(%s)))" % (g, m))
            p.output_line()
        p.emit("sag(%s)" % m)
        p.output_line()
    elif form == "verschachtelt":
        ll = p.name("ll")
        inner = [elements(p, typ) for _ in range(p.rng.randint(1, 3))]
        p.emit("nimm %s = [%s]" % (ll, ", ".join(inner)))
        how = p.rng.choice(["anhängen", "innen", "lesen", "schleife", "gemischt"])
        if how == "gemischt":
            # A flat list of the same kind placed in a mixed map and
            # appended to through wert.als_liste of that element.
            fl, g = p.name("fl"), p.name("gm")
            p.emit("nimm %s = %s" % (fl, elements(p, typ)))
            p.emit('nimm %s = {"x": %s, "y": "t"}' % (g, fl))
            p.emit('liste.hänge_an(wert.als_liste(%s["x"]), %s)' % (g, val(other)))
            p.emit("sag(%s)" % fl)
            p.output_line()
        elif how == "anhängen":
            b = p.name("bl")
            p.emit("nimm %s = wert.als_liste(%s)" % (b, ll))
            p.emit("liste.hänge_an(%s, %s)" % (b, val(other)))
        elif how == "innen":
            e = p.name("e")
            p.emit("wiederhole %s in wert.als_liste(%s) {" % (e, ll))
            p.emit("  liste.hänge_an(wert.als_liste(%s), %s)" % (e, val(other)))
            p.emit("}")
        elif how == "lesen":
            p.emit("sag(länge(wert.als_liste(%s)))" % ll)
            p.emit("sag(wert.als_liste(%s)[0])" % ll)
            p.output_line()
            p.output_line()
        else:
            e = p.name("e")
            p.emit("wiederhole %s in wert.als_liste(%s) {" % (e, ll))
            p.emit("  sag(%s)" % e)
            p.emit("}")
            for _ in inner:
                p.output_line()
        p.emit("sag(%s)" % ll)
        p.output_line()
    else:
        depth = p.rng.randint(2, 3)
        row, _ = p.rng.choice([r for r in new_list_rows(typ) if "x" not in r[0].replace("text.zerlegt", "")]
                              or [("liste.umgekehrt(l)", False)])
        names = [p.name("kette") for _ in range(depth)]
        if p.rng.random() < 0.3:
            p.funcs_text += ["funktion %s(l) {" % names[0], "  gib %s" % elements(p, typ), "}"]
        else:
            p.funcs_text += ["funktion %s(l) {" % names[0], "  gib %s" % row, "}"]
        for inner_name, outer in zip(names, names[1:]):
            if p.rng.random() < 0.5:
                p.funcs_text += ["funktion %s(l) {" % outer, "  nimm r = %s(l)" % inner_name, "  gib r", "}"]
            else:
                p.funcs_text += ["funktion %s(l) {" % outer, "  gib %s(l)" % inner_name, "}"]
        a, c = p.name("al"), p.name("cl")
        p.emit("nimm %s = %s" % (a, elements(p, typ, p.rng.randint(2, 3))))
        p.emit("nimm %s = %s(%s)" % (c, names[-1], a))
        p.emit("liste.hänge_an(%s, %s)" % (c, val(other)))
        p.emit("sag(%s)" % c)
        p.emit("sag(%s)" % a)
        p.output_line()
        p.output_line()


def s_behaelter(p):
    """Lists and maps inside lists, maps and fields, written through every
    road to them: a list of maps through an element, a loop variable, a
    name bound to an element, a helper given an element or the list, a
    field, a returned list and liste.umgekehrt; a map or list in a mixed
    map or a liste<beliebig> handed to a beliebig parameter of a function,
    method, constructor or closure, or seen through wert.als_karte and
    wert.als_liste; wert.karte and wert.liste; nested list literals. The
    maps and lists are made right there or held by a name first, and the
    values written are of their kind or of another. What the build admits
    prints what the interpreter prints; a write it cannot keep is refused."""
    p.uses("behaelter")
    for name in ("nutze liste", "nutze wert"):
        if name not in p.funcs_text:
            p.funcs_text.append(name)
    typ = p.rng.choice(LIST_ELEMENTS)
    other = p.rng.choice([t for t in LIST_ELEMENTS if t != typ])
    wtyp = p.rng.choice([typ, typ, other])
    val = lambda t=typ: LITERALS[t](p, MAX_TEXT / 8)[0]
    keys = p.rng.sample(MAP_KEYS, p.rng.randint(1, 2))
    key = p.rng.choice(MAP_KEYS)
    typed_map = lambda: "{%s}" % ", ".join('"%s": %s' % (k, val()) for k in keys)
    shown = []

    def helper(params, lines):
        h = p.name("hilf")
        p.funcs_text += ["funktion %s(%s) {" % (h, params)] + ["  " + l for l in lines] + ["}"]
        return h

    def into_beliebig(prefix, made):
        """MADE placed in a mixed map or a liste<beliebig>: that element."""
        g = p.name(prefix)
        shown.append(g)
        if p.rng.random() < 0.5:
            p.emit('nimm %s = {"x": %s, "y": "t"}' % (g, made))
            return '%s["x"]' % g
        p.emit("nimm %s = []" % g)
        p.emit('liste.hänge_an(%s, "t")' % g)
        p.emit("liste.hänge_an(%s, %s)" % (g, made))
        return "%s[1]" % g

    form = p.rng.choice(["liste_karten", "liste_karten", "gemischt", "gemischt", "listen", "wert"])
    if form == "liste_karten":
        c = p.name("lk")
        if p.rng.random() < 0.5:
            p.emit("nimm %s = [%s]" % (c, ", ".join(typed_map() for _ in range(p.rng.randint(1, 3)))))
        else:
            names = [p.name("tk") for _ in range(p.rng.randint(1, 2))]
            for t in names:
                p.emit("nimm %s = %s" % (t, typed_map()))
            p.emit("nimm %s = [%s]" % (c, ", ".join(names)))
            shown += names
        shown.append(c)
        holder = p.rng.choice(["name", "feld", "rueckgabe", "umgekehrt"])
        target = c
        if holder == "feld":
            k, o = p.name("Halter"), p.name("h")
            p.funcs_text += ["klasse %s {" % k, "  funktion neu(xs) {", "    dies.xs = xs", "  }", "}"]
            p.emit("nimm %s = neu %s(%s)" % (o, k, c))
            target = o + ".xs"
        elif holder == "rueckgabe":
            h, d = helper("l", ["gib l"]), p.name("lr")
            p.emit("nimm %s = %s(%s)" % (d, h, c))
            target = d
        elif holder == "umgekehrt":
            d = p.name("lu")
            p.emit("nimm %s = liste.umgekehrt(%s)" % (d, c))
            target = d
            shown.append(d)
        write = '["%s"] = %s' % (key, val(wtyp))
        road = p.rng.choice(["element", "schleife", "name", "helfer", "helfer_schleife"])
        if road == "element":
            p.emit("%s[0]%s" % (target, write))
        elif road == "schleife":
            e = p.name("e")
            p.emit("wiederhole %s in %s {" % (e, target))
            p.emit("  %s%s" % (e, write))
            p.emit("}")
        elif road == "name":
            x = p.name("x")
            p.emit("nimm %s = %s[0]" % (x, target))
            p.emit("%s%s" % (x, write))
        elif road == "helfer":
            p.emit("%s(%s[0])" % (helper("k", ["k" + write]), target))
        else:
            p.emit("%s(%s)" % (helper("ls", ["wiederhole e in ls {", "  e" + write, "}"]), target))
    elif form == "gemischt":
        m = p.name("tm")
        if p.rng.random() < 0.3:
            made = typed_map()
        else:
            p.emit("nimm %s = %s" % (m, typed_map()))
            made = m
            shown.append(m)
        elem = into_beliebig("gm", made)
        write = 'k["%s"] = %s' % (key, val(wtyp))
        mixed = '{"q": 1, "r": "s"}'
        callee = p.rng.choice(["funktion", "methode", "konstruktor", "closure", "als_karte", "lesen"])
        if callee == "funktion":
            h = helper("k", [write])
            p.emit("%s(%s)" % (h, mixed))
            p.emit("%s(%s)" % (h, elem))
        elif callee == "methode":
            k, o = p.name("Setzer"), p.name("s")
            p.funcs_text += ["klasse %s {" % k, "  funktion neu() {", "    dies.n = 0", "  }",
                             "  funktion setze(k) {", "    " + write, "  }", "}"]
            p.emit("nimm %s = neu %s()" % (o, k))
            p.emit("%s.setze(%s)" % (o, mixed))
            p.emit("%s.setze(%s)" % (o, elem))
        elif callee == "konstruktor":
            k = p.name("Setzer")
            p.funcs_text += ["klasse %s {" % k, "  funktion neu(k) {", "    " + write, "    dies.n = 0",
                             "  }", "}"]
            p.emit("nimm %s = neu %s(%s)" % (p.name("s"), k, mixed))
            p.emit("nimm %s = neu %s(%s)" % (p.name("s"), k, elem))
        elif callee == "closure":
            f = p.name("setze")
            p.emit("nimm %s = funktion(k) {" % f)
            p.emit("  " + write)
            p.emit("}")
            p.emit("%s(%s)" % (f, mixed))
            p.emit("%s(%s)" % (f, elem))
        elif callee == "als_karte":
            k = p.name("sk")
            p.emit("nimm %s = wert.als_karte(%s)" % (k, elem))
            p.emit(write.replace("k[", k + "[", 1))
        else:
            p.emit('sag(wert.als_karte(%s)["%s"])' % (elem, keys[0]))
            p.output_line()
    elif form == "listen":
        ll = p.rng.random() < 0.3
        made = "[%s]" % ", ".join(elements(p, typ) for _ in range(p.rng.randint(1, 2))) if ll \
            else elements(p, typ)
        if p.rng.random() < 0.5:
            l = p.name("tl")
            p.emit("nimm %s = %s" % (l, made))
            made = l
            shown.append(l)
        elem = into_beliebig("gl", made)
        view = "wert.als_liste(%s)" % elem
        if ll:
            view = "wert.als_liste(%s[0])" % view
        v = val(wtyp)
        road = p.rng.choice(["direkt", "helfer", "lesen"])
        if road == "direkt":
            p.emit("liste.hänge_an(%s, %s)" % (view, v))
        elif road == "helfer":
            p.emit("%s(%s)" % (helper("k", ["liste.hänge_an(k, %s)" % v]), view))
        else:
            p.emit("sag(länge(%s))" % view)
            p.output_line()
    else:
        # wert.karte of a text map and wert.liste of a text list: beliebig
        # values that are the map or list itself under the interpreters.
        if p.rng.random() < 0.5:
            m = p.name("tm")
            p.emit("nimm %s = {%s}" % (m, ", ".join('"%s": %s' % (k, val("text")) for k in keys)))
            b = p.name("wk")
            p.emit("nimm %s = wert.karte(%s)" % (b, m))
            p.emit('wert.als_karte(%s)["%s"] = %s' % (b, key, val(wtyp)))
        else:
            m = p.name("tl")
            p.emit("nimm %s = %s" % (m, elements(p, "text")))
            b = p.name("wl")
            p.emit("nimm %s = wert.liste(%s)" % (b, m))
            p.emit("liste.hänge_an(wert.als_liste(%s), %s)" % (b, val(wtyp)))
        shown += [m, b]
    for name in shown:
        p.emit("sag(%s)" % name)
        p.output_line()


def als_liste_reads(p, body, a, n, lit):
    """wert.als_liste of the typed list A (of N elements), its result only
    read where it is made; appends the lines to BODY, gives how many lines
    they print. A value searched for is a literal (LIT): a call beside the
    read could change the list first."""
    if not p.wants("als_liste_gelesen"):
        return 0
    if "nutze wert" not in p.funcs_text:
        p.funcs_text.append("nutze wert")
    reads = p.rng.sample(["länge", "sag", "wiederhole", "enthält", "index"], p.rng.randint(1, 3))
    printed = 0
    for r in reads:
        if r == "länge":
            body.append("sag(länge(wert.als_liste(%s)))" % a)
        elif r == "sag":
            body.append("sag(wert.als_liste(%s))" % a)
        elif r == "wiederhole":
            body += ["wiederhole e in wert.als_liste(%s) {" % a, "  sag(e)", "}"]
            printed += n - 1
        elif r == "enthält":
            body += ["wenn liste.enthält(wert.als_liste(%s), %s) {" % (a, lit()), '  sag("ja")',
                     "} sonst {", '  sag("nein")', "}"]
        else:
            body.append("sag(wert.als_liste(%s)[%d])" % (a, p.rng.randint(0, n - 1)))
        printed += 1
    return printed


def s_nutzer_module(p):
    """A module file written beside the program and loaded with nutze: a
    class and a subclass, functions (one with a private helper), a constant
    and a variable the module's own function changes, all used from the
    program; instances of the module's classes walked in a list, handed to
    a function of the module and of the program, and kept where expressions
    call their methods."""
    mod = p.name("werk")
    base, sub = p.name("Teil"), p.name("Mehr")
    mul, add, k = p.rng.randint(1, 9), p.rng.randint(0, 100), p.rng.randint(1, 9)
    limit = p.rng.randint(0, 1000)
    word = p.rng.choice(["!", "?", "-x"])
    helper, rechne, zaehle, summe, n = (p.name("hilfe"), p.name("rechne"), p.name("zähle"),
                                        p.name("summe"), p.name("stand"))
    loads = p.rng.random() < 0.5
    lines = ['sag("lade %s")' % mod] if loads else []
    # The module reads the text module through its own nutze.
    lines += ["nutze text", "teile fest GRENZE = %d" % limit, "teile nimm %s = 0" % n,
              "teile klasse %s {" % base,
              "  funktion neu(a, t) {", "    dies.a = a", "    dies.t = t", "  }",
              "  funktion wert(n) {", "    gib dies.a * %d + n" % mul, "  }",
              "  funktion name() {", '    gib text.kleingeschrieben(dies.t) + "%s"' % word, "  }",
              "}",
              "teile klasse %s erbt %s {" % (sub, base),
              "  funktion neu(a, t) {", "    super.neu(a, t)", "  }",
              "  funktion wert(n) {",
              "    gib super.wert(n) + %d" % add if p.rng.random() < 0.5 else "    gib n - dies.a",
              "  }", "}",
              "funktion %s(x) {" % helper, "  gib x * %d + GRENZE" % k, "}",
              "teile funktion %s(x) {" % rechne, "  gib %s(x) - %d" % (helper, p.rng.randint(0, 50)), "}",
              "teile funktion %s() {" % zaehle, "  %s += 1" % n, "  gib %s" % n, "}",
              "teile funktion %s(objs) {" % summe, "  nimm s = 0", "  wiederhole o in objs {",
              "    s += o.wert(1)", "  }", "  gib s", "}"]
    maker = None
    if p.wants("modul_closure"):
        maker = p.name("mach")
        lines += ["teile funktion %s(k) {" % maker, "  gib funktion(x) {", "    gib x + k", "  }", "}"]
    p.files[mod + ".brm"] = "\n".join(lines) + "\n"

    p.emit("nutze %s" % mod)
    if loads:
        p.output_line()
    objects = []
    for cls in (base, sub):
        o = Var(p.name("o"), "obj:" + cls, 0)
        p.emit("nimm %s = neu %s.%s(%s, %s)" % (o.name, mod, cls, ganz_arg(p), text_arg(p)))
        objects.append(o)
    for o in objects:
        p.emit("sag(%s.wert(%s), %s.name(), %s.t)" % (o.name, ganz_arg(p), o.name, o.name))
        p.output_line()
    p.emit("sag(%s.%s(%s), %s.GRENZE)" % (mod, rechne, ganz_arg(p), mod))
    p.output_line()
    if p.wants("modul_zustand"):
        p.emit("sag(%s.%s(), %s.%s(), %s.%s)" % (mod, zaehle, mod, zaehle, mod, n))
        p.output_line()
        if p.rng.random() < 0.5:
            # A second nutze gives the same module: it neither loads again
            # nor starts the count anew.
            p.emit("nutze %s" % mod)
            p.emit("sag(%s.%s())" % (mod, zaehle))
            p.output_line()
    o = p.rng.choice(objects)
    if p.rng.random() < 0.5:
        p.emit("%s.a = %s" % (o.name, ganz_arg(p)))
    else:
        p.emit("%s = neu %s.%s(%s, %s)" % (o.name, mod, o.typ[len("obj:"):], ganz_arg(p), text_arg(p)))
    p.emit("sag(%s.wert(0), %s.a)" % (o.name, o.name))
    p.output_line()
    lst, item = p.name("ml"), p.name("w")
    count = p.rng.randint(1, 3)
    p.emit("nimm %s = [%s]" % (lst, ", ".join("neu %s.%s(%s, %s)" % (mod, base, ganz_arg(p), text_arg(p))
                                               for _ in range(count))))
    if p.wants("modul_erbt"):
        # A subclass instance joins the list of the base class.
        p.uses("module")
        made = "neu %s.%s(%s, %s)" % (mod, sub, ganz_arg(p), text_arg(p))
        p.emit("%s = liste.angehängt(%s, %s)" % (lst, lst, made))
        count += 1
    p.emit("sag(%s.%s(%s))" % (mod, summe, lst))
    p.output_line()
    p.emit("wiederhole %s in %s {" % (item, lst))
    p.emit("  sag(%s.wert(%s), %s.name())" % (item, ganz_arg(p), item))
    p.emit("}")
    for _ in range(count):
        p.output_line()
    if p.rng.random() < 0.5:
        # A function of the program that takes an instance of the module's class.
        f = p.name("zeige")
        p.funcs_text += ["funktion %s(x) {" % f, '  gib x.name() + "/" + als_text(x.wert(%d))'
                         % p.rng.randint(0, 9), "}"]
        p.emit("sag(%s(%s))" % (f, objects[0].name))
        p.output_line()
    if maker:
        c = p.name("c")
        p.emit("nimm %s = %s.%s(%s)" % (c, mod, maker, ganz_arg(p)))
        p.emit("sag(%s(%s))" % (c, ganz_arg(p)))
        p.output_line()
        if p.rng.random() < 0.5:
            p.uses("module")
            items = ", ".join(ganz_arg(p) for _ in range(p.rng.randint(1, 3)))
            p.emit("sag(liste.abgebildet([%s], %s))" % (items, c))
            p.output_line()
    if p.wants("modul_klasse_name"):
        o = p.rng.choice(objects)
        p.emit("sag(%s)" % p.rng.choice(["typ(%s)" % o.name, o.name, lst]))
        p.output_line()
    p.objects.extend(objects)


# feature -> (weight, builder). A builder may use a second feature (a
# closure handed to liste uses "module") and marks it with p.uses().
FEATURES = {
    "klassen": (2, s_klassen),
    "closures": (2, s_closures),
    "closures_vor_schleife": (2, s_closures_vor_schleife),
    "closures_nimm_in_wenn": (2, s_closures_nimm_in_wenn),
    "karten": (2, s_karten),
    "nullables": (2, s_nullables),
    "module": (3, s_module),
    "wirf": (2, s_wirf),
    "objekte": (2, s_objekte),
    "enden": (2, s_enden),
    "listen_ergebnis": (2, s_listen_ergebnis),
    "beliebig_tief": (1, s_beliebig_tief),
    "nutzer_module": (2, s_nutzer_module),
    "neue_listen": (2, s_neue_listen),
    "teilen": (2, s_teilen),
    "behaelter": (2, s_behaelter),
    "felder": (2, s_felder),
}

# Constructs inside a feature's statements, each written in about half the
# programs that use the feature; --without leaves one out. A refusal of one
# by the build counts as "refused" like that of its feature.
CONSTRUCTS = {
    "ho_aufruf": "a call that returns a closure, as a liste function's argument",
    "closure_feld": "a closure kept in a field and called through it",
    "closure_liste": "closures stored in a list and called from it",
    "zaehler": "a nested funktion returned by name, two counters with their own cells",
    "liste_gemischt": "a liste function given a value of another kind than the list's",
    "objekt_vergleich": "instances of a class and its subclass compared in either order",
    "objekt_typ": "typ of a base-class variable or list element that holds a subclass instance",
    "objekt_sortiert": "a base-class list that holds subclass instances sorted by a comparison function",
    "objekt_text": "instances of both classes shown through als_text of their own class",
    "objekt_sortiert_fehler": "instances sorted without a comparison function: the error names the pair "
                              "compared first",
    "objekt_quer": "a subclass's gleicht or vergleicht_mit given a base-class instance: the build refuses "
                   "the comparison",
    "enden_ohne_nichts": "a function of dezimal or liste results that ends without gib: the build refuses "
                         "it, as these have no nichts",
    "modul_zustand": "a user module's variable changed by its own function, read after a second nutze",
    "modul_erbt": "an instance of a user module's subclass in a list of its base class",
    "modul_closure": "a closure made by a user module's function, called and handed to liste",
    "mathe_ganz": "mathe.absolut and mathe.maximum of ganz, which print a komma in built programs (3.0 for "
                  "3)",
    "modul_klasse_name": "typ of an instance of a user module's class, the instance and a list of them printed",
    "objekt_prüfe": "prüfe over instances, its cases instances too",
    "als_liste_gelesen": "wert.als_liste of a typed list, its result printed, measured, looped over, searched "
                         "or indexed where it is made",
}

# Constructs that still meet a fault of the build; each is off unless
# named with --with, so the test command stays green while it is mended.
KNOWN_FAULTS = {
}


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
    scope = Scope(variables, list(p.funcs), params)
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


def field_ending(p):
    """The last statement prints a field that holds no value: the
    interpreter prints nichts, the built program stops at the read."""
    obj, cls, field = p.field_ending
    line = "sag(%s.%s)" % (obj, field)
    p.emit(line)
    p.ending = ('Feld "%s" von %s wird gelesen, bevor ihm ein Wert zugewiesen wurde '
                "(Zeile %d, Spalte %d)\n" % (field, cls, p.line_number() - 1, len("sag(") + len(obj) + 1),
                1, p.prefix)
    p.output_line("nichts", "")


def generate(seed, enabled=(), boost=1):
    p = Program(random.Random(seed))
    p.enabled = set(enabled)
    statements = [(w, b) for w, b in STATEMENTS]
    for feature in sorted(p.enabled & set(FEATURES)):
        weight, builder = FEATURES[feature]
        statements.append((weight * boost, lambda p, f=feature, b=builder: (p.uses(f), b(p))))
    if len(statements) > len(STATEMENTS):
        p.funcs_text += ["nutze liste", "nutze text", "nutze mathe"]
    count = p.rng.randint(0, 6)
    for _ in range(count):
        p.funcs.append(make_function(p))
    # Declared in any order: inference must not depend on it.
    order = list(p.funcs)
    p.rng.shuffle(order)
    for f in order:
        p.funcs_text.extend(f.text)
    for _ in range(p.rng.randint(3, 14)):
        weighted(p.rng, statements)(p)
    for f in p.funcs:
        if not f.called:
            p.emit("sag(%s)" % call_code(p, top_scope(p), f, 2))
            p.output_line()
    if p.field_ending is not None:
        field_ending(p)
    elif p.rng.random() < 0.25:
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
    for i, (prefix, tree_line, native_line) in p.predicted.items():
        rest = lines[i][len(prefix):] if lines[i].startswith(prefix) else None
        if isinstance(tree_line, str):
            matches = rest == tree_line
        else:
            matches = rest is not None and tree_line.fullmatch(rest)
        if not matches:
            return None, "line %d of the interpreter is %r, predicted %r" % (
                i + 1, lines[i], prefix + getattr(tree_line, "pattern", tree_line))
        lines[i] = prefix + (native_line if isinstance(native_line, str) else native_line(rest))
    if p.ending is not None:
        lines.pop()
        return ("".join(l + "\n" for l in lines) + p.ending[2], p.ending[0], p.ending[1]), None
    return ("".join(l + "\n" for l in lines) + tail, "", 0), None


# A number of 12 or more digits, or a hex address, in the built program's
# output that the interpreter's output lacks is a handle printed as a value.
ADDRESS = re.compile(r"0x[0-9a-fA-F]{6,}|(?<![0-9.])-?[0-9]{12,}(?![0-9])")
INTERNAL = "interner Fehler"


def verdict(p, tree, built, got, want):
    """The kind of outcome (see OUTCOMES) and its problems."""
    if INTERNAL in built[1] or INTERNAL in built[0]:
        return "intern", ["the build ends in an internal error:\n" + built[1]]
    if built[2] != 0:
        if p.used:
            # The message without its position, to count the reasons.
            first = (built[1].strip().splitlines() or [""])[0]
            return "refused", [re.sub(r"\d+", "N", re.sub(r"^\S+:\d+:\d+\s+", "", first))]
        return "refused-core", ["build refused a valid program:\n" + built[1]]
    if got is None:
        return "crash", ["the built program did not end in %d s" % TIMEOUT_SECONDS]
    problems = []
    kind = "differs"
    # A signal shows as a negative code, or 128 plus its number from a shell.
    if got[2] < 0 or got[2] >= 128:
        kind = "crash"
        problems.append("the built program ended with signal or code %d:\n%s" % (got[2], got[1]))
    if INTERNAL in got[0] or INTERNAL in got[1]:
        kind = "intern"
        problems.append("the built program reports an internal error")
    seen = set(ADDRESS.findall(tree[0] + tree[1]))
    addresses = [a for a in ADDRESS.findall(got[0] + got[1]) if a not in seen]
    if addresses:
        kind = "heap"
        problems.append("the built program prints a heap address: %s" % ", ".join(addresses[:3]))
    for what, w, g in (("stdout", want[0], got[0]), ("stderr", want[1], got[1]),
                       ("exit code", want[2], got[2])):
        if w != g:
            problems.append("%s differs:\n  want %r\n  got  %r" % (what, w, g))
    if not problems:
        return ("intended" if p.predicted or p.ending else "same"), []
    return kind, problems


# Outcomes: "same" and "intended" (equal but for the predicted differences)
# and "refused" (a program with a feature the build refuses with a message)
# pass; the rest fail.
PASSING = ("same", "intended", "refused")
OUTCOMES = PASSING + ("differs", "crash", "heap", "intern", "refused-core", "generator")


def check(brumo, seed, keep, enabled, boost=1):
    p = generate(seed, enabled, boost)
    work = tempfile.mkdtemp(prefix="brumo-diff-")
    try:
        src = os.path.join(work, "prog.brm")
        Path(src).write_text(p.source(), encoding="utf-8")
        for name, text in p.files.items():
            Path(work, name).write_text(text, encoding="utf-8")
        stdin = "".join(w + "\n" for w in p.stdin).encode()
        tree = run([brumo, "run", "prog.brm"], stdin, work)
        # Every generated program runs to its end under the interpreter.
        if tree[2] != 0 or tree[1]:
            kind, problems = "generator", ["the interpreter failed (%d): %s" % (tree[2], tree[1])]
        else:
            want, why = expected_native(p, tree[0])
            if why:
                kind, problems = "generator", ["generator and interpreter disagree: " + why]
            else:
                built = run([brumo, "build", "-o", "prog", "prog.brm"], b"", work)
                got = None
                if built[2] == 0:
                    try:
                        got = run([os.path.join(work, "prog")], stdin, work)
                    except subprocess.TimeoutExpired:
                        pass
                kind, problems = verdict(p, tree, built, got, want)
        if problems and kind != "refused" and keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(src, os.path.join(keep, "seed%d.brm" % seed))
            if p.stdin:
                Path(keep, "seed%d.stdin" % seed).write_bytes(stdin)
            if p.files:
                # The modules it loads, in a folder of the seed's own: run
                # it again with --base-dir=seedN.
                os.makedirs(os.path.join(keep, "seed%d" % seed), exist_ok=True)
                for name in p.files:
                    shutil.copy(os.path.join(work, name), os.path.join(keep, "seed%d" % seed, name))
        return kind, problems, p.used
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    ap.add_argument("--count", type=int, default=30, help="programs to generate")
    ap.add_argument("--seed", type=int, default=1, help="seed of the first program; 0 picks one")
    ap.add_argument("--keep", default=None, help="folder for failing programs")
    ap.add_argument("--print", action="store_true", help="print the program of --seed and stop")
    ap.add_argument("--with", dest="with_", action="append", default=[], metavar="FEATURE",
                    help="also write a construct of KNOWN_FAULTS (repeatable; 'all' for every one)")
    ap.add_argument("--without", action="append", default=[], metavar="FEATURE",
                    help="leave a feature out (repeatable; 'all' for the core language alone)")
    ap.add_argument("--only", action="append", default=[], metavar="FEATURE",
                    help="of the features, only these, written three times as often (repeatable)")
    ap.add_argument("-j", type=int, default=min(4, os.cpu_count() or 2))
    opts = ap.parse_args()
    known = set(FEATURES) | set(CONSTRUCTS) | set(KNOWN_FAULTS)
    # A feature of KNOWN_FAULTS is off like a construct there.
    enabled = (set(FEATURES) | set(CONSTRUCTS)) - set(KNOWN_FAULTS)
    for name in opts.with_:
        enabled |= set(KNOWN_FAULTS) if name == "all" else {name}
    for name in opts.without:
        enabled -= known if name == "all" else {name}
    boost = 1
    if opts.only:
        enabled = (enabled - set(FEATURES)) | set(opts.only)
        boost = 3
    unknown = enabled - known
    if unknown:
        ap.error("unknown feature: %s (known: %s)" % (", ".join(sorted(unknown)), ", ".join(sorted(known))))
    seed = opts.seed or random.SystemRandom().randint(1, 2**31)
    if opts.print:
        p = generate(seed, enabled, boost)
        sys.stdout.write(p.source())
        for name, text in p.files.items():
            sys.stdout.write("// ---- %s\n%s" % (name, text))
        return 0
    brumo = str(Path(opts.brumo).resolve())
    keep = str(Path(opts.keep).resolve()) if opts.keep else None
    counts = dict.fromkeys(OUTCOMES, 0)
    reasons = {}
    flags = "".join(" --with " + n for n in sorted(enabled & set(KNOWN_FAULTS)))
    if opts.only:
        flags += "".join(" --only " + n for n in sorted(opts.only))
    else:
        flags += "".join(" --without " + n
                         for n in sorted((set(FEATURES) | set(CONSTRUCTS)) - set(KNOWN_FAULTS) - enabled))
    using = 0  # programs that use a feature of --only
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.j) as pool:
        futures = {pool.submit(check, brumo, s, keep, enabled, boost): s
                   for s in range(seed, seed + opts.count)}
        for fut in concurrent.futures.as_completed(futures):
            kind, problems, used = fut.result()
            counts[kind] += 1
            using += bool(used & set(opts.only))
            if kind == "refused":
                reasons[problems[0][:90]] = reasons.get(problems[0][:90], 0) + 1
            elif problems:
                print("FAIL seed %d, %s (--print --seed %d%s shows the program)"
                      % (futures[fut], kind, futures[fut], flags))
                for pr in problems:
                    print("  " + pr.replace("\n", "\n  "))
    failed = sum(n for k, n in counts.items() if k not in PASSING)
    print("build differential: %d programs from seed %d, %d failed" % (opts.count, seed, failed))
    print("  " + ", ".join("%s %d" % (k, counts[k]) for k in OUTCOMES))
    if opts.only:
        print("  %d programs use %s" % (using, ", ".join(sorted(opts.only))))
    for reason, n in sorted(reasons.items(), key=lambda r: -r[1]):
        print("  refused %d: %s" % (n, reason))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
