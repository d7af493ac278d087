#!/usr/bin/env python3
"""Writes liste_wert_anderer_art.brm: every function of the liste module without a
function argument, called with lists of each element kind, as a literal and as a
variable, and with values of each kind (those of the list's elements and others).

  python3 tests/programs/regression/_liste_wert_anderer_art/erzeuge.py > \\
      tests/programs/regression/liste_wert_anderer_art.brm

The expected output is the tree-walker's."""

LISTS = {
    "ganz": "[1, 2]",
    "komma": "[1.5f, 2.0f]",
    "bool": "[wahr, falsch]",
    "text": '["a", "b"]',
    "listen": "[[1], [2]]",
}
VALUES = {"ganz": "2", "komma": "2.0f", "bool": "falsch", "text": '"b"', "liste": "[2]"}
NUMBER_LISTS = ("ganz", "komma")

functions = []


def case(label, body):
    name = f"fall_{len(functions) + 1}"
    functions.append([f"funktion {name}() {{", f'  sag("{label}")']
                     + ["  " + line for line in body] + ["}"])


def both(label, lit, call):
    """The call on the list literal and on a variable holding it."""
    case(label, [f"sag({call.format(l=lit)})", f"nimm l = {lit}", f"sag({call.format(l='l')})"])


def in_place(label, lit, stmt):
    case(label, [f"nimm l = {lit}", stmt, "sag(l)"])


for lk, lit in LISTS.items():
    for vk, val in VALUES.items():
        # Lists of lists take no other values where they would change kind.
        inserts = lk != "listen" or vk == "liste"
        # Built programs find a list in a list by identity only.
        if not (lk == "listen" and vk == "liste"):
            for f in ("enthält", "finde_index", "zähle", "entfernt_wert"):
                both(f"{f} {lk} {vk}", lit, f"liste.{f}({{l}}, {val})")
            in_place(f"entferne_wert {lk} {vk}", lit, f"liste.entferne_wert(l, {val})")
        if inserts:
            for f in ("angehängt", "vorangestellt"):
                both(f"{f} {lk} {vk}", lit, f"liste.{f}({{l}}, {val})")
            both(f"eingefügt {lk} {vk}", lit, f"liste.eingefügt({{l}}, 1, {val})")
            for f in ("hänge_an", "stelle_voran"):
                in_place(f"{f} {lk} {vk}", lit, f"liste.{f}(l, {val})")
            in_place(f"füge_ein {lk} {vk}", lit, f"liste.füge_ein(l, 0, {val})")
    if lk == "listen":
        continue  # the rows below take lists of lists as values of no boxed form
    for f in ("länge", "leer", "umgekehrt", "einzigartig", "geflacht", "erste", "letzte"):
        both(f"{f} {lk}", lit, f"liste.{f}({{l}})")
    for f, args in (("scheibe", "0, 0"), ("erste_n", "1"), ("letzte_n", "1"), ("entfernt", "0")):
        both(f"{f} {lk}", lit, f"liste.{f}({{l}}, {args})")
    for f in ("kehre_um", "entferne_duplikate", "flache"):
        in_place(f"{f} {lk}", lit, f"liste.{f}(l)")
    in_place(f"entferne {lk}", lit, "liste.entferne(l, 1)")
    if lk != "bool" and lk != "listen":
        both(f"sortiert {lk}", lit, "liste.sortiert({l})")
        in_place(f"sortiere {lk}", lit, "liste.sortiere(l)")
    if lk in NUMBER_LISTS:
        for f in ("summe", "minimum", "maximum", "mittel"):
            both(f"{f} {lk}", lit, f"liste.{f}({{l}})")
    for rk, rlit in LISTS.items():
        for f in ("verbunden", "gezippt"):
            if rk == "listen":
                continue
            case(f"{f} {lk} {rk}", [f"nimm a = {lit}", f"nimm b = {rlit}",
                                    f"sag(liste.{f}(a, b))", f"sag(liste.{f}({lit}, {rlit}))"])
for vk, val in VALUES.items():
    if vk != "liste":
        case(f"gefüllt {vk}", [f"sag(liste.gefüllt(2, {val}))"])

print("// Made by _liste_wert_anderer_art/erzeuge.py: every liste function with lists and values of each kind.")
print("nutze liste")
for f in functions:
    print("\n".join(f))
for i in range(len(functions)):
    print(f"fall_{i + 1}()")
