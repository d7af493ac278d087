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

import fenster_treiber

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
        "grafik/": "the module grafik exists only in programs made by build",
        "klang/": "the module klang exists only in programs made by build",
        "gui/": "the module gui exists only in programs made by build",
        "native/eigen/": "built programs' own rules: 64-bit ganz, the runtime's error reports, BRUMO_GC_STATS and BRUMO_IDE",
        "regression/vm_wirf_im_rueckruf_gibt_fehler.brm": "the machine's own rule: a value thrown in a module's callback reaches fange as a Fehler",
        "regression/closure_zelle_je_runde.brm": "loops open no scope here: a nimm in a loop body is one variable for all rounds, and the für variable keeps the last round's value",
    },
    "vm": {
        "grafik/": "the module grafik exists only in programs made by build",
        "gui/": "the module gui exists only in programs made by build",
        "regression/closure_ruft_sich_selbst.brm": "a function declared inside a body does not find its own name on the machine (unbekannte Variable)",
        "regression/closure_zelle_aus_zweig_und_schleife.brm": "the machine's block scopes: a nimm inside a branch or loop body is gone after it",
        "klang/": "the module klang exists only in programs made by build",
        "gui/": "the module gui exists only in programs made by build",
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
        "regression/fuer_variable_ist_globale.brm": "loop variables are locals of the loop's scope",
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
        "native/karten_fragezuweisung.brm": "??= takes identifier targets only on the machine",
    },
    # Every case that `brumo build` refuses ("noch nicht im Phase-9.1-Subset: …"
    # names the construct) or that runs by the built programs' own rules.
    "native": {
        "vm/": "cases of the bytecode machine's own rules: they run under vm only",
        "run/": "cases of the run command's own arguments and flags",
        "vars/": "--emit-vars snapshots belong to the interpreters",
        "builtins/frage_ide.brm": "--ide belongs to the interpreters; built programs read BRUMO_IDE",
        # Cases with function literals that a built program stops at for
        # another reason first.
        "stdlib/datei/lesen_schreiben.brm": "built programs report an uncaught run-time error as \"Meldung (Zeile L, Spalte C)\", without the stack trace",
        "stdlib/prozess/nullbyte_in_optionen.brm": "the built runtime's prozess.ausgabe start failure lacks the \"Prozess konnte nicht gestartet werden: \" prefix",
        "classes/dies_ueberall.brm": "comparing a class field with nichts needs a nullable variable on the native path",
        "functions/namen_orte_wechseln.brm": "wirf of texts is refused on the native path: it throws class instances only",
        "functions/rueckgabe_heben_neue_closures.brm": "a closure's parameter holds one type in a built program: the case calls it with ganz, komma and dezimal",
        "functions/rueckgabeart_neuer_closures.brm": "a closure's parameter holds one type in a built program: the case calls it with ganz, komma and dezimal",
        "regression/endlose_ausgabe_speichergrenze.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "regression/liste_suche_tiefe_listen_fehler_statt_falsch.brm": "an empty list literal without elements is refused by the native inference",
        "regression/vm_wirf_im_rueckruf_gibt_fehler.brm": "wirf of texts is refused on the native path: it throws class instances only",
        "stdlib/bytes/bytes.brm": "typ() takes class instances and beliebig values only on the native path",
        "stdlib/csv/schreiben.brm": "wrongly typed arguments are refused at build time by the native inference (Funktion `regex.ersetzt` Argument 2: erwartet text, bekam Ganz)",
        "stdlib/datei/argumente.brm": "wrongly typed arguments are refused at build time by the native inference (Funktion `datei.kopiere` Argument 2: erwartet text, bekam liste<Ganz>)",
        "stdlib/datei/nullbyte_und_lange_pfade.brm": "sag with several arguments takes no list on the native path",
        "stdlib/datei/ordner_und_status.brm": "a beliebig value compared with == is refused by the native inference",
        "stdlib/pack/zip_dateien.brm": "a beliebig value compared with == is refused by the native inference",
        "stdlib/bild/dateien.brm": "comparing two lists with == is not generated natively (noch nicht im Phase-9.1-Subset)",
        "stdlib/bild/fehler.brm": "module values belong to the interpreters: refused at build time as unbekannte Variable: bild",
        "stdlib/bild/pixel.brm": "sag with several arguments takes no list on the native path",
        "regression/zip_name_mit_null_byte.brm": "the built-in schluessel is not built natively (noch nicht im Phase-9.1-Subset)",
        "stdlib/geld/fehler.brm": "the case passes functions of different signatures to one helper; a built program's function variable holds one signature",
        "stdlib/geld/operatoren.brm": "typ() takes class instances and beliebig values only on the native path",
        "stdlib/hash/hash.brm": "an empty list literal without elements is refused by the native inference",
        "stdlib/json/fehler.brm": "doku belongs to the interpreters",
        "stdlib/liste/aggregate.brm": "refused at build time by the native inference: Liste hat gemischte Element-Typen; typ() takes class instances and beliebig values only on the native path",
        "stdlib/liste/fehler_argumente.brm": "module values belong to the interpreters: refused at build time as Modul \"liste\" hat keine Konstante \"länge\"",
        "stdlib/liste/rueckruf_fehler.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/liste/rueckruf_springe.brm": "a function without result passed to liste.abgebildet is refused at build time",
        "stdlib/liste/rueckrufe.brm": "default and rest parameters of function literals are not built natively yet",
        "stdlib/liste/sortieren.brm": "default and rest parameters of function literals are not built natively yet",
        "stdlib/liste/sortieren_vergleich_ohne_parameter.brm": "a comparison function without the two parameters is refused at build time",
        "stdlib/liste/vergleich_wirf_bleibt_wert.brm": "a comparison function that only throws has no result and is refused at build time",
        "stdlib/mathe/fehler.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/netz/endlose_antwort.brm": "a helper called with a text and a ganz port is refused by the native inference (one type per parameter)",
        "stdlib/netz/hole.brm": "a helper called with a text and a ganz port is refused by the native inference (one type per parameter)",
        "stdlib/db/fehler.brm": "a variable holds function literals of different signatures, which a built program refuses",
        "stdlib/db/grundlagen.brm": "a list literal of text and komma parameters is refused natively: lists must be homogeneous",
        "stdlib/db/transaktionen.brm": "sag of a call without result (nichts) is refused natively",
        "regression/parameter_viele_binden_linear.brm": "the case writes the module it imports while it runs; a built program's modules are expanded when it is built",
        "stdlib/netz/optionen.brm": "a variable holds function literals of different signatures, which a built program refuses",
        "stdlib/netz/tls.brm": "a field read on a call's result (netz.hole(…).status) is refused natively: the receiver must be a variable",
        "stdlib/netz/sende.brm": "a helper called with a text and a ganz port is refused by the native inference (one type per parameter)",
        "stdlib/pack/zip_fehler.brm": "module values belong to the interpreters: refused at build time as unbekannte Variable: pack",
        "stdlib/pfad/fehler.brm": "wrongly typed arguments are refused at build time by the native inference (Funktion `pfad.ist_absolut` Argument 1: erwartet text, bekam Bool)",
        "stdlib/prozess/ausfuehren.brm": "länge of a beliebig value is refused by the native inference",
        "stdlib/prozess/fehler.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/prozess/zeitlimit.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/regex/regex.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/text/fehler.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/text/zerlegt_schleife_springe.brm": "springe and weiter are refused on the native path",
        "stdlib/umgebung/beende.brm": "wrongly typed arguments are refused at build time by the native inference (Funktion `umgebung.beende` Argument 1: erwartet Ganz, bekam text)",
        "stdlib/umgebung/prozess_und_ordner.brm": "sag of a call without result is refused by the native inference",
        "stdlib/umgebung/variablen.brm": "sag of a call without result is refused by the native inference",
        "stdlib/wert/fehler.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        "stdlib/zufall/fehler.brm": "the case passes function literals of different signatures to one helper; a built program's function parameter holds one signature",
        # examples/
        "einkauf.brm": "refused at build time by the native inference: Karten-Value-Typ Dezimal noch nicht im Subset",
        "fehler.brm": "wirf of texts is refused on the native path: it throws class instances only",
        "formen.brm": "the module constructs none of its classes, so their constructor parameters have no types",
        "raten.brm": "springe and weiter are refused on the native path",
        "tiere.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        # tests/programs/
        "builtins/laenge_magie_negativ.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/als_text_kein_text.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/eltern_fehlt.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/eltern_keine_klasse.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/feld_verdeckt_methode.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/felder_viele.brm": "a class parameter holds one class at every call site on the native path",
        "classes/gleicht_keine_wahrheit.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/klasse_fehlt.brm": "refused at build time by the native inference: Unbekannte Klasse \"Fehlt\"",
        "classes/klassen.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/konstruktor_fehlt.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/konstruktor_parameter.brm": "a construction passes every constructor parameter on the native path: Konstruktor `Plain.neu` erwartet 2 Argumente, bekam 1",
        "classes/merkstellen.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/methode_kurzer_aufruf.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/methode_rekursion_zu_tief.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/methode_stacktrace.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/super_ausserhalb.brm": "refused at build time by the native inference: super darf nur in Klassen-Methoden-Bodies verwendet werden",
        "classes/super_methode_fehlt.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "classes/super_ohne_eltern.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "errors/dies_ausserhalb.brm": "refused at build time by the native inference: `dies` ist nur in Klassen-Methoden gültig",
        "errors/wirf_ungefangen_in_funktion.brm": "wirf of texts is refused on the native path: it throws class instances only",
        "functions/rueckgabe_heben.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "modules/privat_klasse.brm": "user modules are not built natively yet",
        "regression/klasse_ersetzt_keine_typkonstante.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "stdlib/json/schreiben.brm": "a class without a neu of its own is refused on the native path: a built class declares its constructor",
        "values/interpolation_teile.brm": "refused at build time by the native inference: String-Interpolation `{...}` mit Typ nichts",
        "builtins/als_dezimal_exakt_ganz.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "builtins/als_wahrheit_zahl.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "builtins/eingebaut.brm": "refused at build time by the native inference: Funktion 'sag' erwartet mindestens 1 Argument, bekam 0",
        "builtins/entferne_leer_nicht_fangbar.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "builtins/frage_zu_viele.brm": "refused at build time by the native inference: Funktion 'frage' erwartet 0 bis 1 Argument(e), bekam 2",
        "builtins/laenge_offener_bereich.brm": "ranges, spread, slices and in are not built natively yet",
        "builtins/laenge_zahl.brm": "refused at build time by the native inference: Funktion 'länge' Argument 1: erwartet text oder bytes oder liste oder karte oder Klasse...",
        "builtins/runden_stellen_ausserhalb.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "builtins/runden_stellen_kein_ganz.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "errors/bedingung_keine_wahrheit.brm": "refused at build time by the native inference: Bedingung im 'wenn' liefert Ganz, erwartet Bool",
        "errors/destructuring_karte_liste.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "errors/fehler_kein_feld.brm": "refused at build time by the native inference: Fehler hat kein Feld 'code' (verfügbar: nachricht, zeile, spalte).",
        "errors/fest_ueber_eingebaut.brm": "refused at build time by the native inference: 'länge' wurde bereits in Zeile 0 als nimm-Variable deklariert.",
        "errors/fuer_startwert_dezimal.brm": "refused at build time by the native inference: 'für'-Startwert liefert Dezimal, erwartet Ganz",
        "errors/gib_ausserhalb.brm": "refused at build time by the native inference: 'gib' nur innerhalb von Funktionen erlaubt",
        "errors/in_auf_zahl.brm": "ranges, spread, slices and in are not built natively yet",
        "errors/index_ausserhalb_ungefangen.brm": "built programs report run-time errors as \"Meldung (Zeile L, Spalte C)\", without stack trace, and the list read's own message",
        "errors/karten_schluessel_liste.brm": "refused at build time by the native inference: Karten-Schlüssel muss text sein, bekam liste<Ganz>",
        "errors/komma_dezimal_mischen.brm": "refused at build time by the native inference: Operator '+' zwischen `dezimal` (exakt) und `komma` (IEEE-754) ist nicht erlaubt",
        "errors/konstante_neu_deklarieren.brm": "refused at build time by the native inference: 'k' ist fest (deklariert in Zeile 1) und kann nicht erneut deklariert werden.",
        "errors/konstante_zuweisen.brm": "refused at build time by the native inference: Konstante 'k' kann nicht überschrieben werden",
        "errors/lange_literal_liste_komma_ausserhalb.brm": "refused at build time by the native inference: Liste hat gemischte Element-Typen",
        "errors/member_auf_liste.brm": "refused at build time by the native inference: Member-Zugriff auf einen non-Identifier-Ausdruck",
        "errors/member_zuweisung_modul.brm": "the import expansion makes an exported variable a plain global, which a built program may assign",
        "errors/negation_text.brm": "refused at build time by the native inference: Unäres '-' nicht auf text definiert",
        "errors/nicht_aufrufbar.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "errors/nicht_nichts.brm": "refused at build time by the native inference: 'nicht' braucht Bool, bekam nichts",
        "errors/nimm_zu_fest.brm": "refused at build time by the native inference: 'a' wurde bereits in Zeile 1 als nimm-Variable deklariert.",
        "errors/plus_liste.brm": "refused at build time by the native inference: Operator '+' nicht zwischen liste<Ganz> und liste<Ganz> definiert (Phase 9.2.A)",
        "errors/prozedur_als_wert.brm": "refused at build time by the native inference: sag() im 9.5.4.b-Subset akzeptiert Ganz/Bool/Komma/text/bytes/Zeit/Antwort/Dezimal/Geld...",
        "errors/schritt_null.brm": "built programs report run-time errors as \"Meldung (Zeile L, Spalte C)\", without stack trace",
        "errors/stacktrace_drei_ebenen.brm": "built programs report run-time errors as \"Meldung (Zeile L, Spalte C)\", without stack trace",
        "errors/typkonstante_deklarieren.brm": "refused at build time by the native inference: 'Ganz' ist fest (deklariert in Zeile 0) und kann nicht erneut deklariert werden.",
        "errors/typkonstante_zuweisen.brm": "refused at build time by the native inference: Zuweisung an unbekannte Variable: Ganz",
        "errors/unbekannte_variable.brm": "refused at build time by the native inference: unbekannte Variable: unbekannt",
        "errors/und_keine_wahrheit.brm": "refused at build time by the native inference: Operator 'und' braucht zwei Bool-Werte, bekam Bool und Ganz",
        "errors/ungueltiges_ziel_nicht_fangbar.brm": "refused at build time by the native inference: unbekannte Variable: unbekannt",
        "errors/verengung_ganz_dezimal.brm": "refused at build time by the native inference: Variable 'x' ist ganz; ein Dezimal-Wert würde Genauigkeit verlieren",
        "errors/vergleich_text_zahl.brm": "refused at build time by the native inference: Vergleich '<' nicht zwischen text und Ganz definiert (nur Ganz/Ganz, Komma/Komma oder t...",
        "errors/wiederhole_offener_bereich.brm": "ranges, spread, slices and in are not built natively yet",
        "errors/wiederhole_zahl.brm": "refused at build time by the native inference: `wiederhole`-Collection erwartet eine Liste, hat aber Ganz",
        "errors/zuweisung_unbekannt.brm": "refused at build time by the native inference: Zuweisung an unbekannte Variable: y",
        "expressions/ganz_grenzen_schnellwege.brm": "refused at build time by the native inference: Funktion 'vergleiche' Parameter 'a': widersprüchliche Typen",
        "expressions/lange_literal_liste.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "expressions/interpolation_lokale_teile.brm": "refused at build time by the native inference: Funktion 'stuecke' Parameter \"a\": widersprüchliche Typen",
        "expressions/operatoren.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "functions/argumente.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "functions/default_sieht_parameter_nicht.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "functions/funktionen.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "functions/kurzer_aufruf.brm": "built programs have no call-depth limit: recursion runs on the machine stack",
        "functions/namen_ueber_scopes.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "functions/rekursion_zu_tief.brm": "built programs have no call-depth limit: recursion runs on the machine stack",
        "functions/rueckgabe_mischt_familien.brm": "refused at build time by the native inference: Funktion 'gemischt' Rückgabewert: komma (IEEE-754) und dezimal (exakt) mischen sich nicht",
        "functions/schatten.brm": "refused at build time by the native inference: Liste hat gemischte Element-Typen",
        "functions/zu_wenige_argumente.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "modules/fehler_im_modul.brm": "built programs report a module's run-time error as \"Meldung (Zeile L, Spalte C)\", without the \"Fehler in Modul\" chain",
        "modules/nicht_gefunden.brm": "built programs report run-time errors as \"Meldung (Zeile L, Spalte C)\", without stack trace",
        "modules/nutzen.brm": "module values (typ, doku, nutze inside a function) belong to the interpreters, and a built program finds an export by its exact name only",
        "modules/privat.brm": "refused at build time: Modul \"helfer\" hat kein exportiertes Symbol \"verborgen\" (privat oder nicht definiert)",
        "modules/syntaxfehler_im_modul.brm": "built programs report run-time errors as \"Meldung (Zeile L, Spalte C)\", without stack trace",
        "modules/zyklus.brm": "refused at build time: zirkulärer Import erkannt: …/a.brm",
        "numbers/division_und_rest.brm": "refused at build time by the native inference: Liste hat gemischte Element-Typen",
        "numbers/familie_bleibt.brm": "refused at build time by the native inference: Operator '+=' nicht zwischen Dezimal und Ganz definiert (Phase 9.1)",
        "numbers/ganz_beliebig_gross.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "numbers/komma_dezimal_mischen.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "numbers/komma_text.brm": "refused at build time by the native inference: ungültiger Komma-Literal: 1e-400",
        "numbers/potenzen.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "numbers/ungueltige_komma_zahl.brm": "refused at build time by the native inference: ungültiger Komma-Literal: 1e-400",
        "numbers/vergleiche.brm": "refused at build time by the native inference: Vergleich '<' nicht zwischen Ganz und text definiert (nur Ganz/Ganz, Komma/Komma oder t...",
        "regression/als_ganz_riesige_dezimal_speicher.brm": "ganz is 64-bit in built programs",
        "regression/als_text_mit_leerem_spread.brm": "ranges, spread, slices and in are not built natively yet",
        "regression/als_text_mit_spread.brm": "ranges, spread, slices and in are not built natively yet",
        "regression/bereich_spread_speichergrenze.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "regression/dezimal_potenz_ohne_wert_ist_fehler.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "regression/dezimal_potenz_zu_gross_vorher_abgelehnt.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "regression/dezimal_text_riesig_speichergrenze.brm": "built programs check no result size before a dezimal text grows: the work runs long before the memory limit ends it",
        "regression/eigene_liste_anzeigen.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "regression/funktion_ersetzt_keine_konstante.brm": "refused at build time by the native inference: 'f' ist fest (deklariert in Zeile 1) und kann nicht erneut deklariert werden.",
        "regression/grosse_zahl_unter_sammler.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "regression/in_tiefe_listen_fehler_statt_falsch.brm": "ranges, spread, slices and in are not built natively yet",
        "regression/interpolation_riesig_speichergrenze.brm": "ranges, spread, slices and in are not built natively yet",
        "regression/liste_enthaelt_sich_selbst_anzeige.brm": "refused at build time by the native inference: Listen-Element-Typ stimmt nicht",
        "regression/liste_verdoppeln_speichergrenze.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "regression/modul_kette_fehler_linear.brm": "built programs report a module's run-time error as \"Meldung (Zeile L, Spalte C)\", without the \"Fehler in Modul\" chain",
        "regression/modul_viele_exporte_laedt_linear.brm": "a built program finds an export by its exact name only",
        "regression/nutze_ersetzt_keine_konstante.brm": "a built program has no module values: the import expansion leaves a constant of the module's name alone",
        "regression/pruefe_tiefe_listen_fehler_statt_kein_fall.brm": "refused at build time by the native inference: Listen-Element-Typ stimmt nicht",
        "regression/rest_muster_ohne_uebrige_elemente.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "regression/riesige_potenz_ist_fangbarer_fehler.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "regression/riesiger_spread_fangbar.brm": "ranges, spread, slices and in are not built natively yet",
        "regression/rueckgabe_kette_bleibt_linear.brm": "the inference does not converge on this long return chain",
        "regression/runden_dezimal_auf_null_bei_riesiger_einheit.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "regression/runden_komma_weit_hinter_dem_komma_kein_nan.brm": "built-ins beyond sag, länge, frage and the conversions are not built natively yet",
        "regression/schleifenvariable_ersetzt_keine_konstante.brm": "refused at build time by the native inference: 'i' ist fest (deklariert in Zeile 1) und kann nicht erneut deklariert werden.",
        "regression/speicher_erschoepft_meldung.brm": "refused at build time by the native inference: Value-Typ aus leerer Karte nicht ableitbar",
        "regression/spread_speichergrenze_auch_in_der_maschine.brm": "default, rest and pattern parameters and destructuring are not built natively yet",
        "regression/text_gleichheit_lange_zeichenfolge_linear.brm": "module functions are not built natively yet",
        "regression/text_verdoppeln_speichergrenze.brm": "built programs check no result size before a text grows: they end at the memory limit with the out-of-memory message",
        "regression/text_wiederholt_groesste_anzahl.brm": "module functions are not built natively yet",
        "regression/tiefe_daten_kein_absturz.brm": "refused at build time by the native inference: Element-Typ aus leerer Liste nicht ableitbar",
        "regression/tiefe_interpolation_scheitert_sofort.brm": "refused at build time by the native inference: tiefe_interpolation_scheitert_sofort.brm:2:5: Verschachtelung zu tief: mehr als 1000 Eb...",
        "regression/tiefe_listen_vergleich.brm": "refused at build time by the native inference: Element-Typ aus leerer Liste nicht ableitbar",
        "regression/wiederhole_ersetzt_keine_konstante.brm": "refused at build time by the native inference: 'x' ist fest (deklariert in Zeile 1) und kann nicht erneut deklariert werden.",
        "regression/zahl_quadrieren_speichergrenze.brm": "ganz is 64-bit in built programs",
        "statements/anweisungen.brm": "springe and weiter are refused on the native path",
        "statements/fuer_grenzen.brm": "ranges, spread, slices and in are not built natively yet",
        "statements/schleifen_signale.brm": "springe and weiter are refused on the native path",
        "statements/springe_ausserhalb.brm": "springe and weiter are refused on the native path",
        "stdlib/bytes/snapshot.brm": "lists of bytes are not built natively yet",
        "stdlib/datei/loesche_rekursiv_endet_auf_verweis.brm": "sag with several arguments takes no list on the native path",
        "stdlib/datei/schreiben_durch_verweis_ins_leere.brm": "sag with several arguments takes no list on the native path",
        "stdlib/geld/formatiert.brm": "refused at build time by the native inference: Value-Typ aus leerer Karte nicht ableitbar",
        "stdlib/geld/operator_geld_div.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_geld_groesser_text.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_geld_mal_geld.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_geld_plus_zahl.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_komma_faktor.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_potenz.brm": "operators beyond arithmetic and comparison (^, bit operators) are not built natively yet",
        "stdlib/geld/operator_prozent.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_text_faktor.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_text_minus_geld.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_vergleich_waehrungen.brm": "intended difference: mixing currencies is a catchable error with the built runtime's message and report (native/eigen/geld_eigene_regeln.brm)",
        "stdlib/geld/operator_waehrungen_teilen_vor_null.brm": "intended difference: mixing currencies is a catchable error with the built runtime's message and report (native/eigen/geld_eigene_regeln.brm)",
        "stdlib/geld/operator_zahl_durch_geld.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/operator_zahl_kleiner_geld.brm": "wrong operands of money operators are refused at build time by the native inference",
        "stdlib/geld/snapshot.brm": "geld.neu takes an exact dezimal amount in built programs, no komma; --emit-vars belongs to the interpreters",
        "stdlib/geld/werte.brm": "geld.neu takes an exact dezimal amount in built programs, no komma",
        "stdlib/liste/aendern.brm": "sag with several arguments takes no list on the native path (stdlib/liste/gemeinsam.brm runs the same calls one by one)",
        "stdlib/liste/fehler_ungefangen.brm": "refused at build time by the native inference: Funktion 'zaehle' Parameter 'x': widersprüchliche Typen",
        "stdlib/liste/modul_rahmen.brm": "module values belong to the interpreters: refused at build time as unbekannte Variable: liste",
        "stdlib/liste/zugriff_und_suche.brm": "refused at build time by the native inference: Element-Typ aus leerer Liste nicht ableitbar; built programs also compare texts without normalisation and lists by identity",
        "stdlib/mathe/funktionen.brm": "mixed argument types (text, huge ganz, dezimal) and doku(mathe) belong to the interpreters; built programs take Komma arguments (stdlib/mathe/gemeinsam.brm)",
        "stdlib/netz/methode_unicode_grossschreibung.brm": "a built program's netz.sende takes a text body, not nichts",
        "stdlib/pfad/zerlegen_und_verbinden.brm": "pfad.verbunden takes at least two parts in built programs",
        "stdlib/text/emit_vars_beide_module.brm": "a module function passed as a value (text.länge) is refused at build time: liste takes a function literal or a top-level function",
        "stdlib/text/positionen.brm": "a list filled by liste.hänge_an from an empty literal is liste<beliebig>, which text.verkettet does not take at build time",
        "stdlib/text/schatten/eingebaut_gewinnt.brm": "module values belong to the interpreters: refused at build time as unbekannte Variable: text",
        "stdlib/text/zerlegen_verketten.brm": "sag with several arguments takes no list on the native path",
        "stdlib/wert/casts.brm": "sag with several arguments takes no list on the native path, and the casts of typed values belong to the interpreters",
        "stdlib/csv/lesen.brm": "a map literal with a nichts value is refused by the native inference (Karten-Value-Typ nichts)",
        "stdlib/json/lesen.brm": "arithmetic on a beliebig value is refused on the native path: it is cast first (wert.als_ganz)",
        "stdlib/zeit/fehler.brm": "a function parameter called with closures of different signatures is refused by the native inference",
        "stdlib/zeit/komponenten.brm": "typ() of a Zeit and doku(zeit) belong to the interpreters: the native typ() takes class instances and beliebig values",
        "stdlib/zeit/lokal.brm": "intended difference: zeit.von_unix_ms gives the instant in the local zone in built programs, in UTC in the interpreters",
        "stdlib/zeit/snapshot.brm": "--emit-vars snapshots belong to the interpreters",
        "stdlib/zeit/uhr.brm": "sag with several arguments takes no nichts part (zeit.schlafe_ms has no result) on the native path",
        "stdlib/zufall/modul_geteilt.brm": "a module from --base-dir that itself uses zufall is not expanded natively yet",
        "stdlib/zufall/saat.brm": "mixed lists (komma, ganz, dezimal, text) are refused by the native inference",
        "values/anzeige_verschachtelt.brm": "refused at build time by the native inference: Liste hat gemischte Element-Typen",
        "values/liste_in_karte_geteilt.brm": "intended difference: a typed list put into a beliebig place (a mixed map, a liste<beliebig>) is a boxed copy in built programs, not the list itself (native/eigen/typisierte_liste_in_karte_ist_kopie.brm)",
        "values/listen_index_slice_spread.brm": "ranges, spread, slices and in are not built natively yet",
        "values/texte_gleichheit_nfc.brm": "comparisons of lists are not built natively yet",
        "values/texte_grapheme.brm": "refused at build time by the native inference: Indexing nicht erlaubt auf text",
        "values/texte_wachsen_geteilt.brm": "refused at build time by the native inference: Indexing nicht erlaubt auf text",
    },
}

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
    build_flags = []
    while source < len(args) and args[source].startswith("-"):
        # The base folder of user modules goes to the build; every other flag
        # of `run` stays behind: a built program has none.
        if args[source].startswith("--base-dir="):
            build_flags.append(args[source])
        source += 1
    exe = os.path.join(folder, "prog")
    proc = subprocess.run([brumo, "build", "-o", exe] + build_flags + [args[source]], cwd=cwd,
                          capture_output=True, timeout=TIMEOUT_SECONDS, env=env)
    if proc.returncode != 0:
        problems = ["build failed (%d): %s" % (proc.returncode, proc.stderr.decode("utf-8", "replace"))]
        if b"noch nicht im Phase-9.1-Subset" in proc.stderr:
            problems.append("a construct the native build does not cover yet: give the case an "
                            "entry in SKIP[\"native\"] that names it")
        return None, problems
    return [exe] + args[source + 1:], []


def run_case(brumo, brm, engine, args, gc_stress, update):
    env = dict(os.environ)
    env.pop("BRUMO_IDE", None)
    # The loopback test server of the netz cases sits beside brumo; a built
    # program's own folder is elsewhere, so the cases find it through this.
    env["BRUMO_NETZ_TESTSERVER"] = os.path.join(os.path.dirname(os.path.abspath(brumo)),
                                                "brumo-netz-testserver")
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
    # A build case that unexpectedly succeeds writes its executable beside the
    # source; it must neither stay among the cases nor get committed.
    left_behind = [p for p in (brm.with_suffix(""), brm.with_suffix(".exe")) if not p.exists()]
    try:
        command = [brumo] + args
        if engine == "native":
            build_dir = tempfile.mkdtemp(prefix="brumo-native-")
            command, problems = native_command(brumo, args, build_dir, cwd, env)
            if problems:
                return problems
        drive = brm.with_suffix(".drive")
        if drive.exists():
            out, err, code, problems = fenster_treiber.drive(
                command, cwd, env, stdin, drive.read_text(encoding="utf-8").splitlines(), TIMEOUT_SECONDS)
            proc = subprocess.CompletedProcess(command, code, out, err)
            if problems:
                return problems + [diff("stdout", read(brm.with_suffix(".stdout"), b""), out),
                                   "stderr: " + err.decode("utf-8", "replace")]
        else:
            proc = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True,
                                  timeout=TIMEOUT_SECONDS, env=env)
    except subprocess.TimeoutExpired:
        return ["timed out after %d s" % TIMEOUT_SECONDS]
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
        if build_dir:
            shutil.rmtree(build_dir, ignore_errors=True)
    problems = []
    for path in left_behind:
        if path.exists():
            path.unlink()
            problems.append("left %s among the cases" % path.name)
    if update:
        write_expected(brm, proc)
        return problems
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
    if opts.gc_stress:
        global TIMEOUT_SECONDS
        TIMEOUT_SECONDS = GC_STRESS_TIMEOUT_SECONDS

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
            if not reason and brm.with_suffix(".drive").exists() and os.environ.get("BRUMO_EIGENES_XVFB") != "1":
                reason = "window cases click and type: they run on an X server of their own (mit_bildschirm.py without DISPLAY)"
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
