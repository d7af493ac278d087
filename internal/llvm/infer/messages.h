// Texts of the native type inference that users see. The continuation lines
// of some messages begin with eight blanks; hint blocks with an empty line
// and "Was du tun kannst:".
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::infer::msg {

// Forms outside the native subset: this prefix, then a detail.
inline constexpr brumo::base::FixedText Unsupported = "noch nicht im Phase-9.1-Subset: ";
inline constexpr brumo::base::FixedText StatementForm = "Statement-Form *parser.%s";
inline constexpr brumo::base::FixedText ExpressionForm = "Ausdruck *parser.%s";
inline constexpr brumo::base::FixedText NestedFunction =
    "verschachtelte Funktion (nicht registriert)";
inline constexpr brumo::base::FixedText DestructuringPrefix = "Destructuring-";
inline constexpr brumo::base::FixedText UnknownFunctionDetail =
    "Builtin '%s' oder unbekannte Funktion";
inline constexpr brumo::base::FixedText IndirectCallsDetail = "indirekte Calls";
inline constexpr brumo::base::FixedText PatternParam = "Pattern-Parameter";
inline constexpr brumo::base::FixedText RestParam = "Rest-Parameter ('...name')";
inline constexpr brumo::base::FixedText DefaultParam = "Default-Parameter";
// Module functions and constants have no native bindings in this build.
inline constexpr brumo::base::FixedText ModuleFunctionDetail = "Modul-Funktion %s.%s";
inline constexpr brumo::base::FixedText ModuleConstantDetail = "Modul-Konstante %s.%s";
inline constexpr brumo::base::FixedText SafeAccessDetail = "Safe Member Access `?.%s`";

// Module calls and constants.
inline constexpr brumo::base::FixedText StdlibUnknownFunc =
    "Funktion `%s` existiert nicht im Modul `%s`";
inline constexpr brumo::base::FixedText StdlibSuggestFunc = " — meinten Sie `%s.%s`?";
inline constexpr brumo::base::FixedText StdlibArityVariadic =
    "Funktion `%s.%s` erwartet mindestens %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText StdlibArityRange =
    "Funktion `%s.%s` erwartet %d bis %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText StdlibArity =
    "Funktion `%s.%s` erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText StdlibArgType =
    "Funktion `%s.%s` Argument %d: erwartet %s, bekam %s";
inline constexpr brumo::base::FixedText GefuelltStartwert =
    "liste.gefüllt: startwert muss ganz, komma, wahrheit oder text sein, bekam %s — bei "
    "Referenztypen läge n-mal derselbe Verweis in der Liste; baue verschachtelte Strukturen mit "
    "einer Schleife";
inline constexpr brumo::base::FixedText ClassListElement =
    "Funktion `liste.%s`: die Liste enthält Objekte der Klasse %s, das Element ist %s — eine "
    "Liste von Objekten bleibt homogen (nur dieselbe Klasse)";
inline constexpr brumo::base::FixedText HOFuncParamCount =
    "Funktion `%s` hat %d Parameter — `%s.%s` braucht eine %d-Parameter-Funktion.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Signatur auf `funktion %s(%s) { ... }` ändern\n"
    "  - Oder eine andere Funktion übergeben";
inline constexpr brumo::base::FixedText HOFuncParamType =
    "Funktion `%s` Parameter-Typ ist %s, aber `%s.%s` braucht Funktion mit Parameter-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Parameter auf %s typisieren";
inline constexpr brumo::base::FixedText HOFuncParam2Type =
    "Funktion `%s` zweiter Parameter-Typ ist %s, aber `%s.%s` braucht Funktion mit zweitem "
    "Parameter-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Parameter auf (%s, %s) typisieren";
inline constexpr brumo::base::FixedText HOFuncReturnType =
    "Funktion `%s` Rückgabe-Typ ist %s, aber `%s.%s` braucht Funktion mit Rückgabe-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - `gib`-Anweisung anpassen damit %s zurückkommt";
inline constexpr brumo::base::FixedText HONotTopLevel =
    "`%s` ist keine bekannte Top-Level-Funktion — `%s.%s` braucht einen Funktions-Namen als "
    "Argument.\n\n"
    "Was du tun kannst:\n"
    "  - Funktion deklarieren: `funktion %s(x) { ... }`\n"
    "  - Sicherstellen dass die Deklaration auf Top-Level ist (nicht in einem Block)";
inline constexpr brumo::base::FixedText HONotFunction =
    "%s.%s erwartet eine Funktion als Argument — einen Top-Level-Funktions-Namen (`funktion "
    "verdoppelt(x) { ... }`) oder ein Funktions-Literal (`funktion(x) { ... }`), bekam einen "
    "anderen Ausdruck.\n\n"
    "Was du tun kannst:\n"
    "  - Funktion als Top-Level mit `funktion <name>(x) { ... }` deklarieren und den Namen "
    "übergeben: `%s.%s(l, %s)`\n"
    "  - Oder ein Funktions-Literal inline übergeben: `%s.%s(l, funktion(x) { ... })`";
inline constexpr brumo::base::FixedText HONamePlaceholder = "<name>";
inline constexpr brumo::base::FixedText HOTwoParams = "a, b";
inline constexpr brumo::base::FixedText HOOneParam = "x";
inline constexpr brumo::base::FixedText HOClosureUnregistered =
    "interner Fehler: Closure '%s' nicht registriert";
inline constexpr brumo::base::FixedText HOClosureParamCount =
    "Die übergebene Funktion hat %d Parameter — `%s.%s` braucht eine %d-Parameter-Funktion "
    "`funktion(%s) { ... }`.";
inline constexpr brumo::base::FixedText HOClosureParamType =
    "Die übergebene Funktion hat Parameter-Typ %s, aber `%s.%s` braucht eine Funktion mit "
    "Parameter-Typ %s.";
inline constexpr brumo::base::FixedText HOClosureParam2Type =
    "Die übergebene Funktion hat zweiten Parameter-Typ %s, aber `%s.%s` braucht (%s, %s).";
inline constexpr brumo::base::FixedText HOClosureReturnType =
    "Die übergebene Funktion gibt %s zurück, aber `%s.%s` braucht eine Funktion mit Rückgabe-Typ "
    "%s.";
inline constexpr brumo::base::FixedText ListeHigherOrder =
    "liste.%s braucht eine %s — Closure-Support wird mit Phase 9.5.3.b nach dem GC-Lift (9.6) "
    "freigeschaltet.\n\n"
    "Was du tun kannst:\n"
    "  - Eigene `für`-Schleife schreiben (z.B. mit `liste.hänge_an(raus, x)` für "
    "gefiltert/abgebildet)\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal";
inline constexpr brumo::base::FixedText ListeHigherOrderDefault = "Callback-Funktion";
inline constexpr brumo::base::FixedText GruppiertHint =
    "Schlüssel-Funktion (element) → Gruppen-Schlüssel";
inline constexpr brumo::base::FixedText StdlibNoConst = "Modul %q hat keine Konstante %q";
inline constexpr brumo::base::FixedText StdlibSuggestConst = " (meintest du %q?)";
inline constexpr brumo::base::FixedText StdlibConstList =
    "\n        Verfügbare Konstanten in %s: %s";

// Declarations.
inline constexpr brumo::base::FixedText BindingNoName = "interner Fehler: %s ohne Name";
inline constexpr brumo::base::FixedText NichtsFromCall =
    "Variable %q kann nicht auf einen Aufruf gesetzt werden, der `nichts` zurückgibt — eine "
    "Funktion ohne `gib` (oder mit nur `gib nichts`) ist eine Prozedur und wird als eigene Zeile "
    "aufgerufen, nicht als Wert";
inline constexpr brumo::base::FixedText NichtsBare =
    "Variable %q: Typ aus bare `nichts` nicht ableitbar — bitte aus Map-Lookup (`m[\"k\"]`) oder "
    "mit konkretem Anfangswert initialisieren";
inline constexpr brumo::base::FixedText FestRedeclared =
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.";
inline constexpr brumo::base::FixedText FestOverNimm =
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
inline constexpr brumo::base::FixedText RedeclaredType =
    "'%s' wurde in Zeile %d als %s deklariert, kann nicht mit %s re-deklariert werden.\n"
    "        nimm-Re-Deklaration im gleichen Scope muss den gleichen Typ behalten.";

// Statements.
inline constexpr brumo::base::FixedText ReturnTopLevel =
    "'gib' nur innerhalb von Funktionen erlaubt";
inline constexpr brumo::base::FixedText ReturnInTry =
    "'gib' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: `nimm ergebnis = <wert>` im versuche; nach dem versuche-Block `gib ergebnis`.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.";
inline constexpr brumo::base::FixedText ReturnType =
    "Funktion '%s' Rückgabewert: gib liefert %s, Funktion ist als %s inferiert";
inline constexpr brumo::base::FixedText BreakInTry =
    "'springe' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: nutze einen Bool-Flag (`nimm fertig = falsch`), setze ihn im versuche, prüfe nach "
    "dem versuche-Block.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.";
inline constexpr brumo::base::FixedText ContinueInTry =
    "'weiter' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: nutze einen Bool-Flag (`nimm überspringen = falsch`), setze ihn im versuche, "
    "prüfe nach dem versuche-Block für `weiter`.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.";
inline constexpr brumo::base::FixedText CatchShadows =
    "fange-Variable `%s` überlagert bestehende Variable (eingeführt bei Zeile %d). Wähle einen "
    "anderen Namen.";
inline constexpr brumo::base::FixedText BareThrow =
    "Bare `wirf` (ohne Argument) wird im LLVM-Pfad nicht unterstützt (E.2-Subset).\n"
    "Workaround: nutze `wirf e` im fange-Block für Re-Throw, oder `wirf neu MeinFehler(\"...\")` "
    "für neue Throws.\n"
    "Implicit Re-Throw kann in einer eigenen Sub-Phase nachgereicht werden falls Bedarf.";
inline constexpr brumo::base::FixedText ThrowNonInstance =
    "`wirf` braucht eine Klassen-Instanz, bekam %s.\n"
    "Workaround: definiere eine Klasse (z.B. `klasse MeinFehler { funktion neu(msg) { dies.msg = "
    "msg } }`) und wirf eine Instanz davon (`wirf neu MeinFehler(\"...\")`).\n"
    "Drift zu Tree-Walker (dort sind beliebige Werte werfbar) bewusst — der LLVM-Pfad hält die "
    "TLS-Slot-ABI auf single i64-Handle uniform.";
inline constexpr brumo::base::FixedText BoxedCondition =
    "BoxedValue (beliebig) kann nicht direkt als Bool-Bedingung verwendet werden — Brumo hat "
    "keinen Truthy-Cast.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Predicate (häufigster Use-Case): `wenn nicht wert.ist_nichts(bv) {...}`\n"
    "  - Cast zum Bool: `wenn wert.als_bool(bv) {...}` (wirft wenn bv nicht IVBool ist)";
inline constexpr brumo::base::FixedText IfCondition =
    "Bedingung im 'wenn' liefert %s, erwartet Bool — Brumo hat keinen Truthy-Cast";
inline constexpr brumo::base::FixedText WhileCondition =
    "Bedingung im 'solange' liefert %s, erwartet Bool";
// A loop variable reusing the name of a variable of another type.
inline constexpr brumo::base::FixedText LoopVarRetyped =
    "Schleifenvariable %s ist schon als %s deklariert (Zeile %d) — bitte einen eigenen Namen "
    "wählen";
inline constexpr brumo::base::FixedText ForStart = "'für'-Startwert liefert %s, erwartet Ganz";
inline constexpr brumo::base::FixedText ForEnd = "'für'-Endwert liefert %s, erwartet Ganz";
inline constexpr brumo::base::FixedText ForStep = "'für'-Schritt liefert %s, erwartet Ganz";
inline constexpr brumo::base::FixedText MapIterTwoVars =
    "Karten-Iteration braucht zwei Variablen: `wiederhole <schlüssel>, <wert> in karte`";
inline constexpr brumo::base::FixedText ListIterOneVar =
    "`wiederhole k, v in …` ist die Karten-Form — für Listen bitte `wiederhole <item> in <liste>` "
    "(Einzel-Variable)";
inline constexpr brumo::base::FixedText ForEachNotList =
    "`wiederhole`-Collection erwartet eine Liste, hat aber %s";

// Names.
inline constexpr brumo::base::FixedText EmptyMapGlobal =
    "Karte %s ist leer angelegt (`{}`) — der Value-Typ ist daraus nicht ableitbar, deshalb ist "
    "sie in Funktionen nicht sichtbar. Bitte mindestens ein Paar angeben, z.B. `nimm %s = "
    "{\"start\": 0}`";
inline constexpr brumo::base::FixedText UntypedGlobal =
    "Global %s hat keinen ableitbaren Typ und ist deshalb in Funktionen nicht sichtbar — bitte "
    "mit einem konkreten Anfangswert anlegen";
inline constexpr brumo::base::FixedText UnknownVariable = "unbekannte Variable: %s";
inline constexpr brumo::base::FixedText CatchVarField =
    "Fehler hat kein Feld %q (verfügbar: nachricht, zeile, spalte).\n"
    "Für Felder einer selbst geworfenen Klasse: Type-Narrowing `wenn typ(%s) == <Klasse> { "
    "%s.feld }` (eigene Sub-Phase).";

// Literals and collections.
inline constexpr brumo::base::FixedText BadGanzLiteral = "ungültiger Ganz-Literal: ";
inline constexpr brumo::base::FixedText BadKommaLiteral = "ungültiger Komma-Literal: ";
inline constexpr brumo::base::FixedText BadDezimalLiteral = "ungültiger Dezimal-Literal: ";
inline constexpr brumo::base::FixedText EmptyList =
    "Element-Typ aus leerer Liste nicht ableitbar — gib mindestens ein Element an, oder befülle "
    "eine Variable damit über `liste.hänge_an(...)` (dann ist sie `liste<beliebig>`)";
inline constexpr brumo::base::FixedText MixedList =
    "Liste hat gemischte Element-Typen — Element %d ist %s, vorherige sind %s. Phase 9.2.B "
    "erlaubt nur homogene Listen.";
inline constexpr brumo::base::FixedText ListElemClassUnknown =
    "Element-Klasse einer Objekt-Liste nicht bestimmbar — Listen-Elemente müssen Instanzen einer "
    "bekannten Klasse sein (z.B. `neu Produkt(...)`)";
inline constexpr brumo::base::FixedText MixedClasses =
    "Liste hat gemischte Klassen — Element %d ist %s, vorherige sind %s. Eine Objekt-Liste muss "
    "homogen sein (eine Klasse).";
inline constexpr brumo::base::FixedText UnknownClassWords = "eine unbekannte Klasse";
inline constexpr brumo::base::FixedText ListTooDeep =
    "Liste zu tief verschachtelt (mehr als %d Ebenen) — im Build nicht unterstützt";
inline constexpr brumo::base::FixedText ListElemUnsupported =
    "Listen-Element-Typ %s wird im Build nicht unterstützt (unterstützt: "
    "ganz/wahrheit/komma/text und Listen davon in beliebiger Tiefe)";
inline constexpr brumo::base::FixedText EmptyMap =
    "Value-Typ aus leerer Karte nicht ableitbar — bitte mindestens ein Paar angeben";
inline constexpr brumo::base::FixedText MapKeyText = "Karten-Schlüssel muss text sein, bekam %s";
inline constexpr brumo::base::FixedText MapValueUnsupported =
    "Karten-Value-Typ %s noch nicht im Subset (homogen oder heterogen-boxable)";
inline constexpr brumo::base::FixedText MapEntryUnsupported =
    "Eintrag %d hat Value-Typ %s — nested-Container/Klasse als Karten-Value noch nicht im Subset. "
    "Workaround: json.geparst-Roundtrip oder explizit als beliebig boxen.";
inline constexpr brumo::base::FixedText IndexGanz = "Index muss Ganz sein, bekam %s";
inline constexpr brumo::base::FixedText IndexNotList =
    "Indexing nicht erlaubt auf %s — Phase 9.2.B unterstützt nur Listen";
inline constexpr brumo::base::FixedText MethodReference =
    "Method-Reference `<...>.%s` ist im Phase-9.2.D.1-Subset nicht unterstützt — Method-Calls "
    "brauchen Klammern (`%s(...)`).";

// Calls.
inline constexpr brumo::base::FixedText BuiltinAtLeastOne =
    "Funktion '%s' erwartet mindestens 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText BuiltinUpTo =
    "Funktion '%s' erwartet 0 bis %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText BuiltinExact =
    "Funktion '%s' erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText CallArity =
    "Funktion '%s': erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText CallArgument =
    "Funktion '%s' Argument %d: erwartet %s, bekam %s";
inline constexpr brumo::base::FixedText ThisOutsideMethod =
    "`dies` ist nur in Klassen-Methoden gültig (Phase 9.2.D.1)";
inline constexpr brumo::base::FixedText LiteralNotRegistered =
    "interner Fehler: Funktions-Literal nicht registriert";
inline constexpr brumo::base::FixedText ClosurePatternParam = "Pattern-Parameter in Closure";
inline constexpr brumo::base::FixedText ClosureRestParam = "Rest-Parameter in Closure";
inline constexpr brumo::base::FixedText ClosureDefaultParam = "Default-Parameter in Closure";
inline constexpr brumo::base::FixedText ClosureParamNoName =
    "interner Fehler: Closure-Parameter ohne Namen";
inline constexpr brumo::base::FixedText ClosureInNeu =
    "Funktion im Konstruktor `%s.neu` (Methode oder Funktion außerhalb von `neu` deklarieren)";
inline constexpr brumo::base::FixedText FunctionValueOtherSignature =
    "Variable '%s' hält eine Funktion mit anderer oder unbekannter Signatur — nur Funktionen mit "
    "denselben Parametern und demselben Rückgabetyp zuweisen.";
inline constexpr brumo::base::FixedText IndirectNoSignature =
    "Variable '%s' hält eine Funktion, aber ihre Signatur ist nicht bekannt — eine Funktion direkt "
    "zuweisen (`nimm %s = funktion(...) { ... }`) und so aufrufen.";

// Classes, as far as a program without class declarations meets them.
inline constexpr brumo::base::FixedText UnknownClass =
    "Unbekannte Klasse %q (siehe Zeile %d) — keine `klasse %s {...}`-Deklaration gefunden";
inline constexpr brumo::base::FixedText QualifiedNew =
    "qualifizierte Konstruktion `neu %s.%s(...)` wurde nicht aufgelöst — Modul %q nicht "
    "importiert?";
inline constexpr brumo::base::FixedText MemberUnknownVariable = "Unbekannte Variable %q";
inline constexpr brumo::base::FixedText MemberOnCatchVar =
    "Member-Zugriff `%s.%s` auf fange-Variable: der konkrete Klassen-Typ ist im "
    "Phase-9.2.E.1-Subset unbekannt.\n"
    "Workaround: verwende `sag(%s)` (dispatcht via Magic-Method `als_text` ohne Klassen-Annahme), "
    "oder `typ(%s)` für den Klassen-Namen.\n"
    "Type-Narrowing (`wenn typ(%s) == <Klasse> { ... }`) kommt in eigener Sub-Phase.";
inline constexpr brumo::base::FixedText MemberNotInstance =
    "Member-Zugriff `%s.%s` — Variable %q hat Typ %s, kein Klassen-Instance";
inline constexpr brumo::base::FixedText MemberNonIdentifier =
    "Member-Zugriff auf einen non-Identifier-Ausdruck ist im Phase-9.2.D.0-Subset nicht "
    "unterstützt — `p.feld` muss eine direkte Variable als Receiver haben";
inline constexpr brumo::base::FixedText AntwortNoField = "Antwort hat kein Feld %q (verfügbar: %s)";
inline constexpr brumo::base::FixedText AntwortFields =
    "status, inhalt, bytes, header, dauer_ms, url, erfolgreich";
inline constexpr brumo::base::FixedText SuperOutsideMethod =
    "super darf nur in Klassen-Methoden-Bodies verwendet werden";

// The class model.
inline constexpr brumo::base::FixedText ClassDuplicate =
    "Klasse %q ist bereits deklariert (siehe vorherige Deklaration)";
inline constexpr brumo::base::FixedText MethodDuplicate =
    "Methode `%s` in Klasse %s ist doppelt deklariert (frühere Deklaration: %d:%d)";
inline constexpr brumo::base::FixedText ClassNoNeu =
    "Klasse %s hat keinen `neu`-Konstruktor. Phase 9.2.D.0 verlangt einen expliziten Konstruktor "
    "— schreibe `funktion neu() {}` für eine Klasse ohne Initial-Werte.";
inline constexpr brumo::base::FixedText SelfInherit =
    "Klasse %s erbt von sich selbst — Self-Inheritance ist nicht erlaubt";
inline constexpr brumo::base::FixedText UnknownParent =
    "Klasse %s erbt von unbekannte Eltern-Klasse %q — keine `klasse %s {...}`-Deklaration "
    "gefunden";
inline constexpr brumo::base::FixedText InheritCycle =
    "Klasse %s ist Teil eines Inheritance-Cycles — Single-Inheritance erlaubt nur azyklische "
    "Eltern-Ketten";
inline constexpr brumo::base::FixedText MethodFuncInfoTwice =
    "interner Fehler: doppelte FuncInfo-Registrierung für Methode %s";
inline constexpr brumo::base::FixedText MethodPatternParam = "Pattern-Parameter in Methode";
inline constexpr brumo::base::FixedText MethodRestParam = "Rest-Parameter in Methode";
inline constexpr brumo::base::FixedText MethodDefaultParam = "Default-Parameter in Methode";
inline constexpr brumo::base::FixedText MethodParamNoName =
    "interner Fehler: Methoden-Parameter ohne Namen";

// The constructor analysis.
inline constexpr brumo::base::FixedText NeuMissingInternal =
    "Klasse %s hat keinen `neu`-Konstruktor (intern)";
inline constexpr brumo::base::FixedText NeuParamUntyped =
    "Konstruktor `%s.neu`-Parameter %q konnte nicht typisiert werden — Phase 9.2.D.0 leitet "
    "Konstruktor-Param-Typen entweder aus Body-Verwendung (`p + 1`, `wenn p`) oder aus dem "
    "Argument-Typ einer `neu %s(...)`-Aufrufstelle ab.";
inline constexpr brumo::base::FixedText NeuArity =
    "Konstruktor `%s.neu` erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText SafeDiesInNeu =
    "Klasse %s: `dies?.%s` ist im Konstruktor nicht sinnvoll — der Receiver ist nie nichts";
inline constexpr brumo::base::FixedText FieldUntypable =
    "Klasse %s: Feld %q kann nicht typisiert werden (rhs ist nicht im Phase-9.2.D.0-Subset)";
inline constexpr brumo::base::FixedText FieldTypeConflict =
    "Klasse %s: Feld %q hat Typ %s, kann nicht %s annehmen";
inline constexpr brumo::base::FixedText FieldConditional =
    "Klasse %s: Feld %q wird nur conditional gesetzt — Phase 9.2.D.0 verlangt unconditional "
    "Initialisierung im `neu`-Body. Verschiebe das Assignment außerhalb des Block-Konstrukts.";

// Class checks of the walker.
inline constexpr brumo::base::FixedText NeuParamType =
    "Konstruktor `%s.neu`-Parameter %q erwartet %s, bekam %s";
inline constexpr brumo::base::FixedText FieldWriteType =
    "Feld `%s` in Klasse %s hat Typ %s, kann nicht %s annehmen";
inline constexpr brumo::base::FixedText MethodArity =
    "Methode `%s.%s` erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText MethodParamType =
    "Methode `%s.%s`-Parameter %q erwartet %s, bekam %s";
inline constexpr brumo::base::FixedText UnknownMethodSuggest =
    "Klasse %s hat keine Methode `%s`. Meintest du `%s`? Vorhandene Methoden: %s.";
inline constexpr brumo::base::FixedText UnknownMethod =
    "Klasse %s hat keine Methode `%s`. Vorhandene Methoden: %s.";
inline constexpr brumo::base::FixedText UnknownFieldSuggest =
    "Klasse %s hat kein Feld `%s`. Meintest du `%s`? Vorhandene Felder: %s.";
inline constexpr brumo::base::FixedText UnknownField =
    "Klasse %s hat kein Feld `%s`. Vorhandene Felder: %s.";
inline constexpr brumo::base::FixedText NoNames = "(keine)";
inline constexpr brumo::base::FixedText ClassOfVarMissing =
    "interner Fehler: Klasse %q für Variable %q nicht gefunden";
inline constexpr brumo::base::FixedText ElemClassMissing =
    "interner Fehler: Element-Klasse %q der Liste %q nicht gefunden";

// Magic methods and the method finalisation.
inline constexpr brumo::base::FixedText MethodNoFuncInfo =
    "interner Fehler: keine FuncInfo für Methode %s";
inline constexpr brumo::base::FixedText MagicLaengeArity =
    "Magic-Method `%s.länge` muss die Signatur `länge() -> ganz` haben (bekam %d Parameter)";
inline constexpr brumo::base::FixedText MagicLaengeReturn =
    "Magic-Method `%s.länge` muss `ganz` zurückgeben, gibt aber %s zurück";
inline constexpr brumo::base::FixedText MagicGleichtArity =
    "Magic-Method `%s.gleicht` muss die Signatur `gleicht(andere) -> bool` haben (bekam %d "
    "Parameter)";
inline constexpr brumo::base::FixedText MagicGleichtReturn =
    "Magic-Method `%s.gleicht` muss `bool` zurückgeben, gibt aber %s zurück";
inline constexpr brumo::base::FixedText MagicAlsTextArity =
    "Magic-Method `%s.als_text` muss die Signatur `als_text() -> text` haben (bekam %d "
    "Parameter)";
inline constexpr brumo::base::FixedText MagicAlsTextReturn =
    "Magic-Method `%s.als_text` muss `text` zurückgeben, gibt aber %s zurück";
inline constexpr brumo::base::FixedText MagicVergleichtArity =
    "Magic-Method `%s.vergleicht_mit` muss die Signatur `vergleicht_mit(andere) -> ganz` haben "
    "(bekam %d Parameter)";
inline constexpr brumo::base::FixedText MagicVergleichtReturn =
    "Magic-Method `%s.vergleicht_mit` muss `ganz` zurückgeben, gibt aber %s zurück";

// Safe member access.
inline constexpr brumo::base::FixedText SafeNeedsVariable =
    "`?.%s` braucht eine direkte Variable als Receiver — Phase 9.2.D.4 unterstützt keine "
    "zusammengesetzten Safe-Member-Receivers";
inline constexpr brumo::base::FixedText SafePrimitive =
    "`%s` ist ein %s — primitive Nullable-Werte haben keine Felder oder Methoden. ?.%s ist nur "
    "auf ?Klasse-Werten erlaubt.";
inline constexpr brumo::base::FixedText SafeNoClassName =
    "interner Fehler: Variable %q hat Typ ?Klasse aber keinen ClassName — typeinfer-Pipeline-Bug";
inline constexpr brumo::base::FixedText SafeNotNullable =
    "?.feld auf nicht-nullable Receiver %s (Typ: klasse).\n"
    "  Wenn %s garantiert nicht nichts ist, nutze %s.%s direkt.\n"
    "  Wenn %s nullable sein soll, deklariere es als ?Klasse (z.B. funktion finde() { ... gib "
    "nichts }).";
inline constexpr brumo::base::FixedText SafeOtherType =
    "`%s` hat Typ %s — ?.%s ist nur auf ?Klasse-Werten erlaubt.";
inline constexpr brumo::base::FixedText SafeFieldNoNullable =
    "?.%s: Feld-Typ %s hat keine nullable-Variante im Phase-9.2.D.4-Subset";
inline constexpr brumo::base::FixedText SafeMethodNoNullable =
    "?.%s(): Methoden-Return-Typ %s hat keine nullable-Variante im Phase-9.2.D.4-Subset";

// super.
inline constexpr brumo::base::FixedText SuperNoParent =
    "super: Klasse %s hat keine Eltern-Klasse — `erbt` fehlt in der Deklaration";
inline constexpr brumo::base::FixedText SuperNeuInMethod =
    "super.neu darf nur im Konstruktor-Body (`funktion neu`) verwendet werden, nicht in regulären "
    "Methoden — gefunden in Klasse %s";
inline constexpr brumo::base::FixedText SuperNeuArity =
    "super.neu erwartet %d Argumente (Parent-Konstruktor `%s.neu`), bekam %d";
inline constexpr brumo::base::FixedText SuperArity =
    "super.%s erwartet %d Argumente (`%s.%s`), bekam %d";
inline constexpr brumo::base::FixedText SuperParamType =
    "super.%s-Parameter %q erwartet %s, bekam %s";
inline constexpr brumo::base::FixedText SuperUnknownSuggest =
    "super: Eltern-Klasse von %s hat keine Methode `%s`. Meintest du `%s`? Vorhandene Methoden: "
    "%s.";
inline constexpr brumo::base::FixedText SuperUnknown =
    "super: Eltern-Klasse von %s hat keine Methode `%s`. Vorhandene Methoden: %s.";

// Operators.
inline constexpr brumo::base::FixedText UnaryMinus = "Unäres '-' nicht auf %s definiert";
inline constexpr brumo::base::FixedText NichtNeedsBool = "'nicht' braucht Bool, bekam %s";
inline constexpr brumo::base::FixedText LogicalNeedsBool =
    "Operator '%s' braucht zwei Bool-Werte, bekam %s und %s";
inline constexpr brumo::base::FixedText NichtsCompare =
    "Vergleich mit `nichts` braucht Nullable-Variable oder BoxedValue, hat aber %s";
inline constexpr brumo::base::FixedText ArithUndefined =
    "Operator '%s' nicht zwischen %s und %s definiert (Phase 9.2.A)";
inline constexpr brumo::base::FixedText DivUndefined =
    "Operator '/' nicht zwischen %s und %s definiert (9.1.D: nur Komma/Komma)";
inline constexpr brumo::base::FixedText ModUndefined =
    "Operator '%%' nur zwischen gleichen Zahl-Typen definiert (Ganz/Ganz, Komma/Komma oder "
    "Dezimal/Dezimal), bekam %s und %s";
inline constexpr brumo::base::FixedText IntDivUndefined =
    "Operator 'div' nur zwischen Ganz und Ganz definiert, bekam %s und %s";
inline constexpr brumo::base::FixedText OrderUndefined =
    "Vergleich '%s' nicht zwischen %s und %s definiert (nur Ganz/Ganz, Komma/Komma oder "
    "text/text)";
inline constexpr brumo::base::FixedText GeldOpUndefined =
    "Operator '%s' nicht zwischen %s und %s definiert";
inline constexpr brumo::base::FixedText EqualityUndefined =
    "Vergleich '%s' nicht zwischen %s und %s definiert";
// Joined by hand: the detail holds a literal percent sign.
inline constexpr brumo::base::FixedText OperatorDetailHead = "Operator '";
inline constexpr brumo::base::FixedText OperatorDetailTail =
    "' (Subset kennt +, -, *, /, div, %, Vergleichs-Ops)";
inline constexpr brumo::base::FixedText KommaDezimalMix =
    "Operator '%s' zwischen `dezimal` (exakt) und `komma` (IEEE-754) ist nicht erlaubt — die zwei "
    "Type-Domänen mischen sich nicht.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn du Genauigkeit brauchst: `als_dezimal(komma_wert) %s dezimal_wert`\n"
    "  - Wenn IEEE-754 reicht: `dezimal_wert %s als_komma(...)` (Vorsicht: 0.1+0.2 != 0.3 bei "
    "Komma)";
inline constexpr brumo::base::FixedText GeldTimesGeld =
    "Operator '*' zwischen zwei `Geld`-Werten ergibt keine sinnvolle Einheit (CHF² gibt's "
    "nicht).\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn du ein Verhältnis willst: `geld_a / geld_b` (gleiche Währung → Dezimal)\n"
    "  - Wenn du einen Geld-Betrag skalieren willst: `geld * faktor` mit Ganz oder Dezimal als "
    "Faktor";
inline constexpr brumo::base::FixedText GeldKomma =
    "Operator '%s' zwischen `Geld` und `komma` ist nicht erlaubt — Geldbeträge nutzen exakte "
    "Dezimalrechnung.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Komma vorher casten: `geld_betrag %s als_dezimal(komma_wert)`";
inline constexpr brumo::base::FixedText GeldNumberOp =
    "Operator '%s' zwischen `Geld` und %s ist nicht definiert — Geldbeträge brauchen eine "
    "Währung.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn beide Werte gleichbedeutend sein sollen: `geld.neu(zahl, \"<währung>\") %s "
    "geld_betrag`\n"
    "  - Wenn du den Geld-Betrag skalieren willst: `geld_betrag * faktor` (Ganz oder Dezimal, "
    "nicht "
    "Komma)\n"
    "  - Wenn du den Geld-Betrag in eine andere Währung umrechnen willst: `geld.in_währung(g, "
    "\"<ziel>\", kurs)`";
inline constexpr brumo::base::FixedText BoxedDirectOp =
    "BoxedValue (beliebig) kann nicht direkt mit `%s` verwendet werden.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Cast zuerst: %s\n"
    "  - Direct-Compare gegen nichts: `bv == nichts` / `bv != nichts` ist erlaubt (Predicate-Pfad "
    "ohne Cast)";
inline constexpr brumo::base::FixedText BoxedHintGanz = "`wert.als_ganz(bv) %s 5`";
inline constexpr brumo::base::FixedText BoxedHintKomma = "`wert.als_komma(bv) %s 3.5f`";
inline constexpr brumo::base::FixedText BoxedHintBool = "`wert.als_bool(bv) %s wahr`";
inline constexpr brumo::base::FixedText BoxedHintText = "`wert.als_text(bv) %s \"x\"`";
inline constexpr brumo::base::FixedText BoxedHintOther =
    "`wert.als_<typ>(bv) %s ...` (typ je nach erwartetem Wert)";
inline constexpr brumo::base::FixedText BoxedHintArith = "`nimm n = %s` dann `n %s ...`";
inline constexpr brumo::base::FixedText BoxedCoalesce =
    "`??` zwischen BoxedValue (beliebig) und Default-Typ %s wird nicht unterstützt — kein "
    "passender `wert.als_<typ>`-Cast.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Primitive Default-Werte sind erlaubt: `bv ?? 0` / `bv ?? \"\"` / `bv ?? wahr` / `bv ?? "
    "0.0f`\n"
    "  - Für Container/Klassen-Defaults explizit branchen: `wenn wert.ist_nichts(bv) { d } sonst { "
    "... }`";
inline constexpr brumo::base::FixedText BoxedIndexKey =
    "Index-Key auf BoxedValue (beliebig) muss text oder Ganz sein, bekam %s.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Karten-Pfad explicit: `wert.als_karte(bv)[\"<key>\"]`\n"
    "  - Listen-Pfad explicit: `wert.als_liste(bv)[<i>]`";
inline constexpr brumo::base::FixedText InterpolationType =
    "String-Interpolation `{...}` mit Typ %s ist im Native-Pfad (brumo build) noch nicht "
    "unterstützt — heute gehen text, Ganz, Komma, Bool, bytes, Zeit, Dezimal, Geld, beliebig "
    "(BoxedValue) und ?Ganz/?Bool/?Komma/?text (Nullable).\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wert vorher in text wandeln: `nimm s = wert.als_text(<wert>)` und dann `\"{s}\"`\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal — dort "
    "funktioniert die Original-Form unverändert";
inline constexpr brumo::base::FixedText SagMultiArg =
    "sag mit mehreren Argumenten: Typ %s ist im Native-Pfad (brumo build) nicht als Teil-Argument "
    "unterstützt — der Mehrfach-Join geht über die Text-Konvertierung (wie Interpolation); heute "
    "gehen text, Ganz, Komma, Bool, bytes, Zeit, Dezimal, Geld, beliebig (BoxedValue) und "
    "?Ganz/?Bool/?Komma/?text.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Den Wert einzeln sagen: `sag <wert>` (volle sag-Unterstützung inkl. Listen/Karten)\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal";

// ?? and assignments.
inline constexpr brumo::base::FixedText MapDefaultMismatch =
    "Karten-Value-Typ stimmt nicht: Karte ist %s, Default liefert %s";
inline constexpr brumo::base::FixedText NullableDefaultMismatch =
    "Nullable-Element-Typ stimmt nicht: Variable ist %s, Default liefert %s";
inline constexpr brumo::base::FixedText CoalesceNeedsNullable =
    "`??` braucht einen Nullable-Wert links (z.B. eine Variable die `m[\"k\"]` hält), bekam aber "
    "%s";
inline constexpr brumo::base::FixedText AssignUnknown = "Zuweisung an unbekannte Variable: %s";
inline constexpr brumo::base::FixedText CoalesceAssignBoxed =
    "`?\?=` auf BoxedValue-Variable %q ist noch nicht im Native-Subset.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Direct-Coalesce + Re-Assign: `%s = %s ?? <default>`\n"
    "  - Oder explizit branchen: `wenn wert.ist_nichts(%s) { %s = <default> }`";
inline constexpr brumo::base::FixedText CoalesceAssignNeedsNullable =
    "`?\?=` auf Variable braucht Nullable-Typ, Variable %q ist aber %s";
inline constexpr brumo::base::FixedText CoalesceAssignMapsOnly =
    "`?\?=` ist im 9.2.C.1-Subset nur auf Karten — Ziel hat Typ %s.";
inline constexpr brumo::base::FixedText CoalesceAssignSimple =
    "`?\?=`-Default mit Funktions-Call oder zusammengesetztem Ausdruck ist nicht im 9.2.C.1-Subset "
    "(Short-Circuit-Garantie). Bitte erst in eine Variable speichern.";
inline constexpr brumo::base::FixedText CoalesceAssignMember =
    "`?\?=` ist nur auf Karten-Indizes (`m[\"k\"] ?\?= 0`) oder Nullable-Variablen erlaubt.";
inline constexpr brumo::base::FixedText CompoundMapIndexDetail =
    "Compound-Assignment auf Karten-Index ist nicht im 9.2.C-Subset";
inline constexpr brumo::base::FixedText MapAssignBoxed =
    "Karten-Value-Typ stimmt nicht: Karte ist beliebig, Zuweisung liefert %s — dieser Typ lässt "
    "sich nicht in ein `beliebig` packen";
inline constexpr brumo::base::FixedText MapAssignMismatch =
    "Karten-Value-Typ stimmt nicht: Karte ist %s, Zuweisung liefert %s";
inline constexpr brumo::base::FixedText IndexAssignTarget =
    "Index-Zuweisung ist nur auf Listen und Karten erlaubt — Ziel hat Typ %s.";
inline constexpr brumo::base::FixedText ListIndexGanz = "Listen-Index muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText ListAnyWrite =
    "Wert vom Typ %s kann nicht in eine liste<beliebig> geschrieben werden";
inline constexpr brumo::base::FixedText ListElemMismatch =
    "Listen-Element-Typ stimmt nicht: Liste ist %s, Zuweisung liefert %s. Gemischte Inhalte "
    "brauchen liste<beliebig> (z.B. per liste.hänge_an aufgebaut).";
inline constexpr brumo::base::FixedText CompoundDivGanzDetail =
    "Compound '/=' nicht für Ganz definiert (9.1: nur +=, -=, *=)";
inline constexpr brumo::base::FixedText CompoundListGanz =
    "Compound-Zuweisung auf liste<ganz>-Element braucht ganz, bekam %s";
inline constexpr brumo::base::FixedText CompoundListKomma =
    "Compound-Zuweisung auf liste<komma>-Element braucht komma (oder ganz), bekam %s";
inline constexpr brumo::base::FixedText CompoundListOther =
    "Compound-Zuweisung auf Listen-Elementen gibt es nur für ganz/komma — Element-Typ ist %s";
inline constexpr brumo::base::FixedText SafeMemberAssign =
    "`?.` (Safe Member Access) ist im Phase-9.2.D.0-Subset nicht unterstützt — `?.feld` kommt in "
    "Phase 9.2.D.4.";
inline constexpr brumo::base::FixedText CompoundFieldDetail =
    "Compound-Assignment auf Klassen-Felder ist nicht im 9.2.D.0-Subset";
inline constexpr brumo::base::FixedText ConstAssign =
    "Konstante %q kann nicht überschrieben werden";
inline constexpr brumo::base::FixedText DivAssignGanz =
    "Operator '/=' nicht im Ganz-Subset (Phase 9.1: nur Komma/Komma)";
inline constexpr brumo::base::FixedText TextCompound =
    "Operator '%s' nicht für text definiert — nur '+=' (Verkettung)";
inline constexpr brumo::base::FixedText CompoundUndefined =
    "Operator '%s' nicht zwischen %s und %s definiert (Phase 9.1)";
inline constexpr brumo::base::FixedText ReassignGanz =
    "Variable %q ist ganz; ein %s-Wert würde Genauigkeit verlieren. Schreibe den Slot als %s (bei "
    "der ersten Zuweisung) oder wandle bewusst um";
inline constexpr brumo::base::FixedText ReassignFamilies =
    "Variable %q ist %s; %s und %s sind verschiedene Zahlenfamilien (exakt gegen "
    "IEEE-Gleitkomma) und vermischen sich nicht";
inline constexpr brumo::base::FixedText ReassignConflict =
    "Variable %q: Typ-Konflikt zwischen %s und %s — kann nicht specialisiert werden";

// Built-in functions.
inline constexpr brumo::base::FixedText SagSingle =
    "sag() im 9.5.4.b-Subset akzeptiert "
    "Ganz/Bool/Komma/text/bytes/Zeit/Antwort/Dezimal/Geld/beliebig/liste<X>/karte<X>/?X/Klasse, "
    "bekam %s";
inline constexpr brumo::base::FixedText TypArgument =
    "typ() akzeptiert Klassen-Instanzen oder beliebig (BoxedValue), bekam %s";
inline constexpr brumo::base::FixedText Conversion =
    "%s() akzeptiert text/Ganz/Komma/Dezimal/Bool, bekam %s — für beliebig (BoxedValue) nutze "
    "wert.%s(...)";
inline constexpr brumo::base::FixedText AlsText =
    "als_text() akzeptiert interpolierbare Werte "
    "(Ganz/Bool/Komma/text/bytes/Zeit/Dezimal/Geld/beliebig/?X), bekam %s — nutze `\"{x}\"` für "
    "die gleiche Konvertierung";
inline constexpr brumo::base::FixedText FragePrompt =
    "frage(prompt): erwartet text als Prompt, bekam %s";
inline constexpr brumo::base::FixedText LaengeBoxed =
    "länge(<beliebig>) nicht definiert — beliebig ist kein Container. Cast zuerst: "
    "\"länge(wert.als_liste(v))\" oder \"länge(wert.als_karte(v))\" oder "
    "\"länge(wert.als_text(v))\"";
inline constexpr brumo::base::FixedText LaengeArgument =
    "Funktion 'länge' Argument 1: erwartet text oder bytes oder liste oder karte oder Klasse, "
    "bekam %s";

// Signature solving.
inline constexpr brumo::base::FixedText ParamLabel = "Funktion '%s' Parameter %q";
inline constexpr brumo::base::FixedText ReturnLabel = "Funktion '%s' Rückgabewert";
inline constexpr brumo::base::FixedText BareNichtsOnly =
    ": bare `nichts` als alleiniger Beitrag — Element-Typ nicht ableitbar. Bitte mindestens "
    "einen konkreten Wert übergeben.";
inline constexpr brumo::base::FixedText KommaDezimalReturn =
    ": komma (IEEE-754) und dezimal (exakt) mischen sich nicht "
    "— vereinheitliche die Rückgabetypen der Funktion (überall dasselbe: "
    "entweder alle `komma` oder alle `dezimal`, z.B. via als_komma(...)/als_dezimal(...))";
inline constexpr brumo::base::FixedText ConflictHead = ": widersprüchliche Typen — ";
inline constexpr brumo::base::FixedText ConflictItem = "%s (%d:%d, %s)";
inline constexpr brumo::base::FixedText NoConvergence =
    "Type-Inferenz konvergiert nicht nach 20 Iterationen — meist widersprüchliche rekursive "
    "Funktions-Signaturen";
inline constexpr brumo::base::FixedText ReturnClasses =
    "Funktion '%s' Rückgabewert: widersprüchliche Klassen — %s. Cross-Klassen-Returns sind im "
    "LLVM-Pfad nicht erlaubt.";
inline constexpr brumo::base::FixedText ParamClasses =
    "Funktion '%s' Parameter %d: widersprüchliche Klassen an den Aufrufstellen — %s. Ein "
    "Klassen-Parameter muss über alle Aufrufe dieselbe Klasse sein (LLVM-Pfad, kein silent "
    "dispatch).";

// The driver.
inline constexpr brumo::base::FixedText DuplicateFunction = "Funktion '%s' doppelt deklariert";
inline constexpr brumo::base::FixedText ParamNoName = "interner Fehler: Parameter ohne Namen";

}  // namespace brumo::llvm::infer::msg
