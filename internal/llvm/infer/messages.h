// Texts of the native type inference that users see. The continuation lines
// of some messages begin with eight blanks; hint blocks with an empty line
// and "Was du tun kannst:".
#pragma once

#include <string_view>

namespace brumo::llvm::infer::msg {

// Forms outside the native subset: this prefix, then a detail.
inline constexpr std::string_view Unsupported = "noch nicht im Phase-9.1-Subset: ";
inline constexpr std::string_view StatementForm = "Statement-Form *parser.%s";
inline constexpr std::string_view ExpressionForm = "Ausdruck *parser.%s";
inline constexpr std::string_view NestedFunction = "verschachtelte Funktion (nicht registriert)";
inline constexpr std::string_view DestructuringPrefix = "Destructuring-";
inline constexpr std::string_view UnknownFunctionDetail = "Builtin '%s' oder unbekannte Funktion";
inline constexpr std::string_view IndirectCallsDetail = "indirekte Calls";
inline constexpr std::string_view PatternParam = "Pattern-Parameter";
inline constexpr std::string_view RestParam = "Rest-Parameter ('...name')";
inline constexpr std::string_view DefaultParam = "Default-Parameter";
// Module functions and constants have no native bindings in this build.
inline constexpr std::string_view ModuleFunctionDetail = "Modul-Funktion %s.%s";
inline constexpr std::string_view ModuleConstantDetail = "Modul-Konstante %s.%s";
inline constexpr std::string_view SafeAccessDetail = "Safe Member Access `?.%s`";

// Module calls and constants.
inline constexpr std::string_view StdlibUnknownFunc = "Funktion `%s` existiert nicht im Modul `%s`";
inline constexpr std::string_view StdlibSuggestFunc = " — meinten Sie `%s.%s`?";
inline constexpr std::string_view StdlibArityVariadic =
    "Funktion `%s.%s` erwartet mindestens %d Argument(e), bekam %d";
inline constexpr std::string_view StdlibArityRange =
    "Funktion `%s.%s` erwartet %d bis %d Argument(e), bekam %d";
inline constexpr std::string_view StdlibArity =
    "Funktion `%s.%s` erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view StdlibArgType =
    "Funktion `%s.%s` Argument %d: erwartet %s, bekam %s";
inline constexpr std::string_view GefuelltStartwert =
    "liste.gefüllt: startwert muss ganz, komma, wahrheit oder text sein, bekam %s — bei "
    "Referenztypen läge n-mal derselbe Verweis in der Liste; baue verschachtelte Strukturen mit "
    "einer Schleife";
inline constexpr std::string_view ClassListElement =
    "Funktion `liste.%s`: die Liste enthält Objekte der Klasse %s, das Element ist %s — eine "
    "Liste von Objekten bleibt homogen (nur dieselbe Klasse)";
inline constexpr std::string_view HOFuncParamCount =
    "Funktion `%s` hat %d Parameter — `%s.%s` braucht eine %d-Parameter-Funktion.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Signatur auf `funktion %s(%s) { ... }` ändern\n"
    "  - Oder eine andere Funktion übergeben";
inline constexpr std::string_view HOFuncParamType =
    "Funktion `%s` Parameter-Typ ist %s, aber `%s.%s` braucht Funktion mit Parameter-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Parameter auf %s typisieren";
inline constexpr std::string_view HOFuncParam2Type =
    "Funktion `%s` zweiter Parameter-Typ ist %s, aber `%s.%s` braucht Funktion mit zweitem "
    "Parameter-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - Funktions-Parameter auf (%s, %s) typisieren";
inline constexpr std::string_view HOFuncReturnType =
    "Funktion `%s` Rückgabe-Typ ist %s, aber `%s.%s` braucht Funktion mit Rückgabe-Typ %s.\n\n"
    "Was du tun kannst:\n"
    "  - `gib`-Anweisung anpassen damit %s zurückkommt";
inline constexpr std::string_view HONotTopLevel =
    "`%s` ist keine bekannte Top-Level-Funktion — `%s.%s` braucht einen Funktions-Namen als "
    "Argument.\n\n"
    "Was du tun kannst:\n"
    "  - Funktion deklarieren: `funktion %s(x) { ... }`\n"
    "  - Sicherstellen dass die Deklaration auf Top-Level ist (nicht in einem Block)";
inline constexpr std::string_view HONotFunction =
    "%s.%s erwartet eine Funktion als Argument — einen Top-Level-Funktions-Namen (`funktion "
    "verdoppelt(x) { ... }`) oder ein Funktions-Literal (`funktion(x) { ... }`), bekam einen "
    "anderen Ausdruck.\n\n"
    "Was du tun kannst:\n"
    "  - Funktion als Top-Level mit `funktion <name>(x) { ... }` deklarieren und den Namen "
    "übergeben: `%s.%s(l, %s)`\n"
    "  - Oder ein Funktions-Literal inline übergeben: `%s.%s(l, funktion(x) { ... })`";
inline constexpr std::string_view HONamePlaceholder = "<name>";
inline constexpr std::string_view HOTwoParams = "a, b";
inline constexpr std::string_view HOOneParam = "x";
inline constexpr std::string_view HOClosureUnregistered =
    "interner Fehler: Closure '%s' nicht registriert";
inline constexpr std::string_view HOClosureParamCount =
    "Die übergebene Funktion hat %d Parameter — `%s.%s` braucht eine %d-Parameter-Funktion "
    "`funktion(%s) { ... }`.";
inline constexpr std::string_view HOClosureParamType =
    "Die übergebene Funktion hat Parameter-Typ %s, aber `%s.%s` braucht eine Funktion mit "
    "Parameter-Typ %s.";
inline constexpr std::string_view HOClosureParam2Type =
    "Die übergebene Funktion hat zweiten Parameter-Typ %s, aber `%s.%s` braucht (%s, %s).";
inline constexpr std::string_view HOClosureReturnType =
    "Die übergebene Funktion gibt %s zurück, aber `%s.%s` braucht eine Funktion mit Rückgabe-Typ "
    "%s.";
inline constexpr std::string_view ListeHigherOrder =
    "liste.%s braucht eine %s — Closure-Support wird mit Phase 9.5.3.b nach dem GC-Lift (9.6) "
    "freigeschaltet.\n\n"
    "Was du tun kannst:\n"
    "  - Eigene `für`-Schleife schreiben (z.B. mit `liste.hänge_an(raus, x)` für "
    "gefiltert/abgebildet)\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal";
inline constexpr std::string_view ListeHigherOrderDefault = "Callback-Funktion";
inline constexpr std::string_view GruppiertHint =
    "Schlüssel-Funktion (element) → Gruppen-Schlüssel";
inline constexpr std::string_view StdlibNoConst = "Modul %q hat keine Konstante %q";
inline constexpr std::string_view StdlibSuggestConst = " (meintest du %q?)";
inline constexpr std::string_view StdlibConstList = "\n        Verfügbare Konstanten in %s: %s";

// Declarations.
inline constexpr std::string_view BindingNoName = "interner Fehler: %s ohne Name";
inline constexpr std::string_view NichtsFromCall =
    "Variable %q kann nicht auf einen Aufruf gesetzt werden, der `nichts` zurückgibt — eine "
    "Funktion ohne `gib` (oder mit nur `gib nichts`) ist eine Prozedur und wird als eigene Zeile "
    "aufgerufen, nicht als Wert";
inline constexpr std::string_view NichtsBare =
    "Variable %q: Typ aus bare `nichts` nicht ableitbar — bitte aus Map-Lookup (`m[\"k\"]`) oder "
    "mit konkretem Anfangswert initialisieren";
inline constexpr std::string_view FestRedeclared =
    "'%s' ist fest (deklariert in Zeile %d) und kann nicht erneut deklariert werden.\n"
    "        fest-Konstanten sind unveränderlich. Wenn du einen veränderlichen Wert brauchst,\n"
    "        nutze von Anfang an `nimm`.";
inline constexpr std::string_view FestOverNimm =
    "'%s' wurde bereits in Zeile %d als nimm-Variable deklariert.\n"
    "        `fest` kann eine existierende Variable nicht in eine Konstante umwandeln.\n"
    "        Wenn du eine Konstante willst, deklariere sie von Anfang an mit `fest`.";
inline constexpr std::string_view RedeclaredType =
    "'%s' wurde in Zeile %d als %s deklariert, kann nicht mit %s re-deklariert werden.\n"
    "        nimm-Re-Deklaration im gleichen Scope muss den gleichen Typ behalten.";

// Statements.
inline constexpr std::string_view ReturnTopLevel = "'gib' nur innerhalb von Funktionen erlaubt";
inline constexpr std::string_view ReturnInTry =
    "'gib' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: `nimm ergebnis = <wert>` im versuche; nach dem versuche-Block `gib ergebnis`.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.";
inline constexpr std::string_view ReturnType =
    "Funktion '%s' Rückgabewert: gib liefert %s, Funktion ist als %s inferiert";
inline constexpr std::string_view BreakInTry =
    "'springe' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: nutze einen Bool-Flag (`nimm fertig = falsch`), setze ihn im versuche, prüfe nach "
    "dem versuche-Block.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.";
inline constexpr std::string_view ContinueInTry =
    "'weiter' im versuche-Body wird im LLVM-Pfad noch nicht unterstützt (E.1-Subset).\n"
    "Workaround: nutze einen Bool-Flag (`nimm überspringen = falsch`), setze ihn im versuche, "
    "prüfe nach dem versuche-Block für `weiter`.\n"
    "Kommt in eigener Sub-Phase mit Frame-Lifetime-Tracking.";
inline constexpr std::string_view CatchShadows =
    "fange-Variable `%s` überlagert bestehende Variable (eingeführt bei Zeile %d). Wähle einen "
    "anderen Namen.";
inline constexpr std::string_view BareThrow =
    "Bare `wirf` (ohne Argument) wird im LLVM-Pfad nicht unterstützt (E.2-Subset).\n"
    "Workaround: nutze `wirf e` im fange-Block für Re-Throw, oder `wirf neu MeinFehler(\"...\")` "
    "für neue Throws.\n"
    "Implicit Re-Throw kann in einer eigenen Sub-Phase nachgereicht werden falls Bedarf.";
inline constexpr std::string_view ThrowNonInstance =
    "`wirf` braucht eine Klassen-Instanz, bekam %s.\n"
    "Workaround: definiere eine Klasse (z.B. `klasse MeinFehler { funktion neu(msg) { dies.msg = "
    "msg } }`) und wirf eine Instanz davon (`wirf neu MeinFehler(\"...\")`).\n"
    "Drift zu Tree-Walker (dort sind beliebige Werte werfbar) bewusst — der LLVM-Pfad hält die "
    "TLS-Slot-ABI auf single i64-Handle uniform.";
inline constexpr std::string_view BoxedCondition =
    "BoxedValue (beliebig) kann nicht direkt als Bool-Bedingung verwendet werden — Brumo hat "
    "keinen Truthy-Cast.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Predicate (häufigster Use-Case): `wenn nicht wert.ist_nichts(bv) {...}`\n"
    "  - Cast zum Bool: `wenn wert.als_bool(bv) {...}` (wirft wenn bv nicht IVBool ist)";
inline constexpr std::string_view IfCondition =
    "Bedingung im 'wenn' liefert %s, erwartet Bool — Brumo hat keinen Truthy-Cast";
inline constexpr std::string_view WhileCondition =
    "Bedingung im 'solange' liefert %s, erwartet Bool";
// A loop variable reusing the name of a variable of another type.
inline constexpr std::string_view LoopVarRetyped =
    "Schleifenvariable %s ist schon als %s deklariert (Zeile %d) — bitte einen eigenen Namen "
    "wählen";
inline constexpr std::string_view ForStart = "'für'-Startwert liefert %s, erwartet Ganz";
inline constexpr std::string_view ForEnd = "'für'-Endwert liefert %s, erwartet Ganz";
inline constexpr std::string_view ForStep = "'für'-Schritt liefert %s, erwartet Ganz";
inline constexpr std::string_view MapIterTwoVars =
    "Karten-Iteration braucht zwei Variablen: `wiederhole <schlüssel>, <wert> in karte`";
inline constexpr std::string_view ListIterOneVar =
    "`wiederhole k, v in …` ist die Karten-Form — für Listen bitte `wiederhole <item> in <liste>` "
    "(Einzel-Variable)";
inline constexpr std::string_view ForEachNotList =
    "`wiederhole`-Collection erwartet eine Liste, hat aber %s";

// Names.
inline constexpr std::string_view EmptyMapGlobal =
    "Karte %s ist leer angelegt (`{}`) — der Value-Typ ist daraus nicht ableitbar, deshalb ist "
    "sie in Funktionen nicht sichtbar. Bitte mindestens ein Paar angeben, z.B. `nimm %s = "
    "{\"start\": 0}`";
inline constexpr std::string_view UntypedGlobal =
    "Global %s hat keinen ableitbaren Typ und ist deshalb in Funktionen nicht sichtbar — bitte "
    "mit einem konkreten Anfangswert anlegen";
inline constexpr std::string_view UnknownVariable = "unbekannte Variable: %s";
inline constexpr std::string_view CatchVarField =
    "Fehler hat kein Feld %q (verfügbar: nachricht, zeile, spalte).\n"
    "Für Felder einer selbst geworfenen Klasse: Type-Narrowing `wenn typ(%s) == <Klasse> { "
    "%s.feld }` (eigene Sub-Phase).";

// Literals and collections.
inline constexpr std::string_view BadGanzLiteral = "ungültiger Ganz-Literal: ";
inline constexpr std::string_view BadKommaLiteral = "ungültiger Komma-Literal: ";
inline constexpr std::string_view BadDezimalLiteral = "ungültiger Dezimal-Literal: ";
inline constexpr std::string_view EmptyList =
    "Element-Typ aus leerer Liste nicht ableitbar — gib mindestens ein Element an, oder befülle "
    "eine Variable damit über `liste.hänge_an(...)` (dann ist sie `liste<beliebig>`)";
inline constexpr std::string_view MixedList =
    "Liste hat gemischte Element-Typen — Element %d ist %s, vorherige sind %s. Phase 9.2.B "
    "erlaubt nur homogene Listen.";
inline constexpr std::string_view ListElemClassUnknown =
    "Element-Klasse einer Objekt-Liste nicht bestimmbar — Listen-Elemente müssen Instanzen einer "
    "bekannten Klasse sein (z.B. `neu Produkt(...)`)";
inline constexpr std::string_view MixedClasses =
    "Liste hat gemischte Klassen — Element %d ist %s, vorherige sind %s. Eine Objekt-Liste muss "
    "homogen sein (eine Klasse).";
inline constexpr std::string_view UnknownClassWords = "eine unbekannte Klasse";
inline constexpr std::string_view ListTooDeep =
    "Liste zu tief verschachtelt (mehr als %d Ebenen) — im Build nicht unterstützt";
inline constexpr std::string_view ListElemUnsupported =
    "Listen-Element-Typ %s wird im Build nicht unterstützt (unterstützt: "
    "ganz/wahrheit/komma/text und Listen davon in beliebiger Tiefe)";
inline constexpr std::string_view EmptyMap =
    "Value-Typ aus leerer Karte nicht ableitbar — bitte mindestens ein Paar angeben";
inline constexpr std::string_view MapKeyText = "Karten-Schlüssel muss text sein, bekam %s";
inline constexpr std::string_view MapValueUnsupported =
    "Karten-Value-Typ %s noch nicht im Subset (homogen oder heterogen-boxable)";
inline constexpr std::string_view MapEntryUnsupported =
    "Eintrag %d hat Value-Typ %s — nested-Container/Klasse als Karten-Value noch nicht im Subset. "
    "Workaround: json.geparst-Roundtrip oder explizit als beliebig boxen.";
inline constexpr std::string_view IndexGanz = "Index muss Ganz sein, bekam %s";
inline constexpr std::string_view IndexNotList =
    "Indexing nicht erlaubt auf %s — Phase 9.2.B unterstützt nur Listen";
inline constexpr std::string_view MethodReference =
    "Method-Reference `<...>.%s` ist im Phase-9.2.D.1-Subset nicht unterstützt — Method-Calls "
    "brauchen Klammern (`%s(...)`).";

// Calls.
inline constexpr std::string_view BuiltinAtLeastOne =
    "Funktion '%s' erwartet mindestens 1 Argument, bekam %d";
inline constexpr std::string_view BuiltinUpTo =
    "Funktion '%s' erwartet 0 bis %d Argument(e), bekam %d";
inline constexpr std::string_view BuiltinExact = "Funktion '%s' erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view CallArity = "Funktion '%s': erwartet %d Argumente, bekam %d";
inline constexpr std::string_view CallArgument = "Funktion '%s' Argument %d: erwartet %s, bekam %s";
inline constexpr std::string_view ThisOutsideMethod =
    "`dies` ist nur in Klassen-Methoden gültig (Phase 9.2.D.1)";
inline constexpr std::string_view LiteralNotRegistered =
    "interner Fehler: Funktions-Literal nicht registriert";
inline constexpr std::string_view ClosurePatternParam = "Pattern-Parameter in Closure";
inline constexpr std::string_view ClosureRestParam = "Rest-Parameter in Closure";
inline constexpr std::string_view ClosureDefaultParam = "Default-Parameter in Closure";
inline constexpr std::string_view ClosureParamNoName = "interner Fehler: Closure-Parameter ohne Namen";
inline constexpr std::string_view ClosureInNeu = "Funktion im Konstruktor `%s.neu` (Methode oder Funktion außerhalb von `neu` deklarieren)";
inline constexpr std::string_view FunctionValueOtherSignature =
    "Variable '%s' hält eine Funktion mit anderer oder unbekannter Signatur — nur Funktionen mit "
    "denselben Parametern und demselben Rückgabetyp zuweisen.";
inline constexpr std::string_view IndirectNoSignature =
    "Variable '%s' hält eine Funktion, aber ihre Signatur ist nicht bekannt — eine Funktion direkt "
    "zuweisen (`nimm %s = funktion(...) { ... }`) und so aufrufen.";

// Classes, as far as a program without class declarations meets them.
inline constexpr std::string_view UnknownClass =
    "Unbekannte Klasse %q (siehe Zeile %d) — keine `klasse %s {...}`-Deklaration gefunden";
inline constexpr std::string_view QualifiedNew =
    "qualifizierte Konstruktion `neu %s.%s(...)` wurde nicht aufgelöst — Modul %q nicht "
    "importiert?";
inline constexpr std::string_view MemberUnknownVariable = "Unbekannte Variable %q";
inline constexpr std::string_view MemberOnCatchVar =
    "Member-Zugriff `%s.%s` auf fange-Variable: der konkrete Klassen-Typ ist im "
    "Phase-9.2.E.1-Subset unbekannt.\n"
    "Workaround: verwende `sag(%s)` (dispatcht via Magic-Method `als_text` ohne Klassen-Annahme), "
    "oder `typ(%s)` für den Klassen-Namen.\n"
    "Type-Narrowing (`wenn typ(%s) == <Klasse> { ... }`) kommt in eigener Sub-Phase.";
inline constexpr std::string_view MemberNotInstance =
    "Member-Zugriff `%s.%s` — Variable %q hat Typ %s, kein Klassen-Instance";
inline constexpr std::string_view MemberNonIdentifier =
    "Member-Zugriff auf einen non-Identifier-Ausdruck ist im Phase-9.2.D.0-Subset nicht "
    "unterstützt — `p.feld` muss eine direkte Variable als Receiver haben";
inline constexpr std::string_view AntwortNoField = "Antwort hat kein Feld %q (verfügbar: %s)";
inline constexpr std::string_view AntwortFields =
    "status, inhalt, bytes, header, dauer_ms, url, erfolgreich";
inline constexpr std::string_view SuperOutsideMethod =
    "super darf nur in Klassen-Methoden-Bodies verwendet werden";

// The class model.
inline constexpr std::string_view ClassDuplicate =
    "Klasse %q ist bereits deklariert (siehe vorherige Deklaration)";
inline constexpr std::string_view MethodDuplicate =
    "Methode `%s` in Klasse %s ist doppelt deklariert (frühere Deklaration: %d:%d)";
inline constexpr std::string_view ClassNoNeu =
    "Klasse %s hat keinen `neu`-Konstruktor. Phase 9.2.D.0 verlangt einen expliziten Konstruktor "
    "— schreibe `funktion neu() {}` für eine Klasse ohne Initial-Werte.";
inline constexpr std::string_view SelfInherit =
    "Klasse %s erbt von sich selbst — Self-Inheritance ist nicht erlaubt";
inline constexpr std::string_view UnknownParent =
    "Klasse %s erbt von unbekannte Eltern-Klasse %q — keine `klasse %s {...}`-Deklaration "
    "gefunden";
inline constexpr std::string_view InheritCycle =
    "Klasse %s ist Teil eines Inheritance-Cycles — Single-Inheritance erlaubt nur azyklische "
    "Eltern-Ketten";
inline constexpr std::string_view MethodFuncInfoTwice =
    "interner Fehler: doppelte FuncInfo-Registrierung für Methode %s";
inline constexpr std::string_view MethodPatternParam = "Pattern-Parameter in Methode";
inline constexpr std::string_view MethodRestParam = "Rest-Parameter in Methode";
inline constexpr std::string_view MethodDefaultParam = "Default-Parameter in Methode";
inline constexpr std::string_view MethodParamNoName =
    "interner Fehler: Methoden-Parameter ohne Namen";

// The constructor analysis.
inline constexpr std::string_view NeuMissingInternal =
    "Klasse %s hat keinen `neu`-Konstruktor (intern)";
inline constexpr std::string_view NeuParamUntyped =
    "Konstruktor `%s.neu`-Parameter %q konnte nicht typisiert werden — Phase 9.2.D.0 leitet "
    "Konstruktor-Param-Typen entweder aus Body-Verwendung (`p + 1`, `wenn p`) oder aus dem "
    "Argument-Typ einer `neu %s(...)`-Aufrufstelle ab.";
inline constexpr std::string_view NeuArity = "Konstruktor `%s.neu` erwartet %d Argumente, bekam %d";
inline constexpr std::string_view SafeDiesInNeu =
    "Klasse %s: `dies?.%s` ist im Konstruktor nicht sinnvoll — der Receiver ist nie nichts";
inline constexpr std::string_view FieldUntypable =
    "Klasse %s: Feld %q kann nicht typisiert werden (rhs ist nicht im Phase-9.2.D.0-Subset)";
inline constexpr std::string_view FieldTypeConflict =
    "Klasse %s: Feld %q hat Typ %s, kann nicht %s annehmen";
inline constexpr std::string_view FieldConditional =
    "Klasse %s: Feld %q wird nur conditional gesetzt — Phase 9.2.D.0 verlangt unconditional "
    "Initialisierung im `neu`-Body. Verschiebe das Assignment außerhalb des Block-Konstrukts.";

// Class checks of the walker.
inline constexpr std::string_view NeuParamType =
    "Konstruktor `%s.neu`-Parameter %q erwartet %s, bekam %s";
inline constexpr std::string_view FieldWriteType =
    "Feld `%s` in Klasse %s hat Typ %s, kann nicht %s annehmen";
inline constexpr std::string_view MethodArity = "Methode `%s.%s` erwartet %d Argumente, bekam %d";
inline constexpr std::string_view MethodParamType =
    "Methode `%s.%s`-Parameter %q erwartet %s, bekam %s";
inline constexpr std::string_view UnknownMethodSuggest =
    "Klasse %s hat keine Methode `%s`. Meintest du `%s`? Vorhandene Methoden: %s.";
inline constexpr std::string_view UnknownMethod =
    "Klasse %s hat keine Methode `%s`. Vorhandene Methoden: %s.";
inline constexpr std::string_view UnknownFieldSuggest =
    "Klasse %s hat kein Feld `%s`. Meintest du `%s`? Vorhandene Felder: %s.";
inline constexpr std::string_view UnknownField =
    "Klasse %s hat kein Feld `%s`. Vorhandene Felder: %s.";
inline constexpr std::string_view NoNames = "(keine)";
inline constexpr std::string_view ClassOfVarMissing =
    "interner Fehler: Klasse %q für Variable %q nicht gefunden";
inline constexpr std::string_view ElemClassMissing =
    "interner Fehler: Element-Klasse %q der Liste %q nicht gefunden";

// Magic methods and the method finalisation.
inline constexpr std::string_view MethodNoFuncInfo =
    "interner Fehler: keine FuncInfo für Methode %s";
inline constexpr std::string_view MagicLaengeArity =
    "Magic-Method `%s.länge` muss die Signatur `länge() -> ganz` haben (bekam %d Parameter)";
inline constexpr std::string_view MagicLaengeReturn =
    "Magic-Method `%s.länge` muss `ganz` zurückgeben, gibt aber %s zurück";
inline constexpr std::string_view MagicGleichtArity =
    "Magic-Method `%s.gleicht` muss die Signatur `gleicht(andere) -> bool` haben (bekam %d "
    "Parameter)";
inline constexpr std::string_view MagicGleichtReturn =
    "Magic-Method `%s.gleicht` muss `bool` zurückgeben, gibt aber %s zurück";
inline constexpr std::string_view MagicAlsTextArity =
    "Magic-Method `%s.als_text` muss die Signatur `als_text() -> text` haben (bekam %d "
    "Parameter)";
inline constexpr std::string_view MagicAlsTextReturn =
    "Magic-Method `%s.als_text` muss `text` zurückgeben, gibt aber %s zurück";
inline constexpr std::string_view MagicVergleichtArity =
    "Magic-Method `%s.vergleicht_mit` muss die Signatur `vergleicht_mit(andere) -> ganz` haben "
    "(bekam %d Parameter)";
inline constexpr std::string_view MagicVergleichtReturn =
    "Magic-Method `%s.vergleicht_mit` muss `ganz` zurückgeben, gibt aber %s zurück";

// Safe member access.
inline constexpr std::string_view SafeNeedsVariable =
    "`?.%s` braucht eine direkte Variable als Receiver — Phase 9.2.D.4 unterstützt keine "
    "zusammengesetzten Safe-Member-Receivers";
inline constexpr std::string_view SafePrimitive =
    "`%s` ist ein %s — primitive Nullable-Werte haben keine Felder oder Methoden. ?.%s ist nur "
    "auf ?Klasse-Werten erlaubt.";
inline constexpr std::string_view SafeNoClassName =
    "interner Fehler: Variable %q hat Typ ?Klasse aber keinen ClassName — typeinfer-Pipeline-Bug";
inline constexpr std::string_view SafeNotNullable =
    "?.feld auf nicht-nullable Receiver %s (Typ: klasse).\n"
    "  Wenn %s garantiert nicht nichts ist, nutze %s.%s direkt.\n"
    "  Wenn %s nullable sein soll, deklariere es als ?Klasse (z.B. funktion finde() { ... gib "
    "nichts }).";
inline constexpr std::string_view SafeOtherType =
    "`%s` hat Typ %s — ?.%s ist nur auf ?Klasse-Werten erlaubt.";
inline constexpr std::string_view SafeFieldNoNullable =
    "?.%s: Feld-Typ %s hat keine nullable-Variante im Phase-9.2.D.4-Subset";
inline constexpr std::string_view SafeMethodNoNullable =
    "?.%s(): Methoden-Return-Typ %s hat keine nullable-Variante im Phase-9.2.D.4-Subset";

// super.
inline constexpr std::string_view SuperNoParent =
    "super: Klasse %s hat keine Eltern-Klasse — `erbt` fehlt in der Deklaration";
inline constexpr std::string_view SuperNeuInMethod =
    "super.neu darf nur im Konstruktor-Body (`funktion neu`) verwendet werden, nicht in regulären "
    "Methoden — gefunden in Klasse %s";
inline constexpr std::string_view SuperNeuArity =
    "super.neu erwartet %d Argumente (Parent-Konstruktor `%s.neu`), bekam %d";
inline constexpr std::string_view SuperArity = "super.%s erwartet %d Argumente (`%s.%s`), bekam %d";
inline constexpr std::string_view SuperParamType = "super.%s-Parameter %q erwartet %s, bekam %s";
inline constexpr std::string_view SuperUnknownSuggest =
    "super: Eltern-Klasse von %s hat keine Methode `%s`. Meintest du `%s`? Vorhandene Methoden: "
    "%s.";
inline constexpr std::string_view SuperUnknown =
    "super: Eltern-Klasse von %s hat keine Methode `%s`. Vorhandene Methoden: %s.";

// Operators.
inline constexpr std::string_view UnaryMinus = "Unäres '-' nicht auf %s definiert";
inline constexpr std::string_view NichtNeedsBool = "'nicht' braucht Bool, bekam %s";
inline constexpr std::string_view LogicalNeedsBool =
    "Operator '%s' braucht zwei Bool-Werte, bekam %s und %s";
inline constexpr std::string_view NichtsCompare =
    "Vergleich mit `nichts` braucht Nullable-Variable oder BoxedValue, hat aber %s";
inline constexpr std::string_view ArithUndefined =
    "Operator '%s' nicht zwischen %s und %s definiert (Phase 9.2.A)";
inline constexpr std::string_view DivUndefined =
    "Operator '/' nicht zwischen %s und %s definiert (9.1.D: nur Komma/Komma)";
inline constexpr std::string_view ModUndefined =
    "Operator '%%' nur zwischen gleichen Zahl-Typen definiert (Ganz/Ganz, Komma/Komma oder "
    "Dezimal/Dezimal), bekam %s und %s";
inline constexpr std::string_view IntDivUndefined =
    "Operator 'div' nur zwischen Ganz und Ganz definiert, bekam %s und %s";
inline constexpr std::string_view OrderUndefined =
    "Vergleich '%s' nicht zwischen %s und %s definiert (nur Ganz/Ganz, Komma/Komma oder "
    "text/text)";
inline constexpr std::string_view GeldOpUndefined =
    "Operator '%s' nicht zwischen %s und %s definiert";
inline constexpr std::string_view EqualityUndefined =
    "Vergleich '%s' nicht zwischen %s und %s definiert";
// Joined by hand: the detail holds a literal percent sign.
inline constexpr std::string_view OperatorDetailHead = "Operator '";
inline constexpr std::string_view OperatorDetailTail =
    "' (Subset kennt +, -, *, /, div, %, Vergleichs-Ops)";
inline constexpr std::string_view KommaDezimalMix =
    "Operator '%s' zwischen `dezimal` (exakt) und `komma` (IEEE-754) ist nicht erlaubt — die zwei "
    "Type-Domänen mischen sich nicht.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn du Genauigkeit brauchst: `als_dezimal(komma_wert) %s dezimal_wert`\n"
    "  - Wenn IEEE-754 reicht: `dezimal_wert %s als_komma(...)` (Vorsicht: 0.1+0.2 != 0.3 bei "
    "Komma)";
inline constexpr std::string_view GeldTimesGeld =
    "Operator '*' zwischen zwei `Geld`-Werten ergibt keine sinnvolle Einheit (CHF² gibt's "
    "nicht).\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wenn du ein Verhältnis willst: `geld_a / geld_b` (gleiche Währung → Dezimal)\n"
    "  - Wenn du einen Geld-Betrag skalieren willst: `geld * faktor` mit Ganz oder Dezimal als "
    "Faktor";
inline constexpr std::string_view GeldKomma =
    "Operator '%s' zwischen `Geld` und `komma` ist nicht erlaubt — Geldbeträge nutzen exakte "
    "Dezimalrechnung.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Komma vorher casten: `geld_betrag %s als_dezimal(komma_wert)`";
inline constexpr std::string_view GeldNumberOp =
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
inline constexpr std::string_view BoxedDirectOp =
    "BoxedValue (beliebig) kann nicht direkt mit `%s` verwendet werden.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Cast zuerst: %s\n"
    "  - Direct-Compare gegen nichts: `bv == nichts` / `bv != nichts` ist erlaubt (Predicate-Pfad "
    "ohne Cast)";
inline constexpr std::string_view BoxedHintGanz = "`wert.als_ganz(bv) %s 5`";
inline constexpr std::string_view BoxedHintKomma = "`wert.als_komma(bv) %s 3.5f`";
inline constexpr std::string_view BoxedHintBool = "`wert.als_bool(bv) %s wahr`";
inline constexpr std::string_view BoxedHintText = "`wert.als_text(bv) %s \"x\"`";
inline constexpr std::string_view BoxedHintOther =
    "`wert.als_<typ>(bv) %s ...` (typ je nach erwartetem Wert)";
inline constexpr std::string_view BoxedHintArith = "`nimm n = %s` dann `n %s ...`";
inline constexpr std::string_view BoxedCoalesce =
    "`??` zwischen BoxedValue (beliebig) und Default-Typ %s wird nicht unterstützt — kein "
    "passender `wert.als_<typ>`-Cast.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Primitive Default-Werte sind erlaubt: `bv ?? 0` / `bv ?? \"\"` / `bv ?? wahr` / `bv ?? "
    "0.0f`\n"
    "  - Für Container/Klassen-Defaults explizit branchen: `wenn wert.ist_nichts(bv) { d } sonst { "
    "... }`";
inline constexpr std::string_view BoxedIndexKey =
    "Index-Key auf BoxedValue (beliebig) muss text oder Ganz sein, bekam %s.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Karten-Pfad explicit: `wert.als_karte(bv)[\"<key>\"]`\n"
    "  - Listen-Pfad explicit: `wert.als_liste(bv)[<i>]`";
inline constexpr std::string_view InterpolationType =
    "String-Interpolation `{...}` mit Typ %s ist im Native-Pfad (brumo build) noch nicht "
    "unterstützt — heute gehen text, Ganz, Komma, Bool, bytes, Zeit, Dezimal, Geld, beliebig "
    "(BoxedValue) und ?Ganz/?Bool/?Komma/?text (Nullable).\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Wert vorher in text wandeln: `nimm s = wert.als_text(<wert>)` und dann `\"{s}\"`\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal — dort "
    "funktioniert die Original-Form unverändert";
inline constexpr std::string_view SagMultiArg =
    "sag mit mehreren Argumenten: Typ %s ist im Native-Pfad (brumo build) nicht als Teil-Argument "
    "unterstützt — der Mehrfach-Join geht über die Text-Konvertierung (wie Interpolation); heute "
    "gehen text, Ganz, Komma, Bool, bytes, Zeit, Dezimal, Geld, beliebig (BoxedValue) und "
    "?Ganz/?Bool/?Komma/?text.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Den Wert einzeln sagen: `sag <wert>` (volle sag-Unterstützung inkl. Listen/Karten)\n"
    "  - Oder: Tree-Walker explizit nutzen via `brumo run <datei>.brm` im Terminal";

// ?? and assignments.
inline constexpr std::string_view MapDefaultMismatch =
    "Karten-Value-Typ stimmt nicht: Karte ist %s, Default liefert %s";
inline constexpr std::string_view NullableDefaultMismatch =
    "Nullable-Element-Typ stimmt nicht: Variable ist %s, Default liefert %s";
inline constexpr std::string_view CoalesceNeedsNullable =
    "`??` braucht einen Nullable-Wert links (z.B. eine Variable die `m[\"k\"]` hält), bekam aber "
    "%s";
inline constexpr std::string_view AssignUnknown = "Zuweisung an unbekannte Variable: %s";
inline constexpr std::string_view CoalesceAssignBoxed =
    "`?\?=` auf BoxedValue-Variable %q ist noch nicht im Native-Subset.\n"
    "\n"
    "Was du tun kannst:\n"
    "  - Direct-Coalesce + Re-Assign: `%s = %s ?? <default>`\n"
    "  - Oder explizit branchen: `wenn wert.ist_nichts(%s) { %s = <default> }`";
inline constexpr std::string_view CoalesceAssignNeedsNullable =
    "`?\?=` auf Variable braucht Nullable-Typ, Variable %q ist aber %s";
inline constexpr std::string_view CoalesceAssignMapsOnly =
    "`?\?=` ist im 9.2.C.1-Subset nur auf Karten — Ziel hat Typ %s.";
inline constexpr std::string_view CoalesceAssignSimple =
    "`?\?=`-Default mit Funktions-Call oder zusammengesetztem Ausdruck ist nicht im 9.2.C.1-Subset "
    "(Short-Circuit-Garantie). Bitte erst in eine Variable speichern.";
inline constexpr std::string_view CoalesceAssignMember =
    "`?\?=` ist nur auf Karten-Indizes (`m[\"k\"] ?\?= 0`) oder Nullable-Variablen erlaubt.";
inline constexpr std::string_view CompoundMapIndexDetail =
    "Compound-Assignment auf Karten-Index ist nicht im 9.2.C-Subset";
inline constexpr std::string_view MapAssignBoxed =
    "Karten-Value-Typ stimmt nicht: Karte ist beliebig, Zuweisung liefert %s — dieser Typ lässt "
    "sich nicht in ein `beliebig` packen";
inline constexpr std::string_view MapAssignMismatch =
    "Karten-Value-Typ stimmt nicht: Karte ist %s, Zuweisung liefert %s";
inline constexpr std::string_view IndexAssignTarget =
    "Index-Zuweisung ist nur auf Listen und Karten erlaubt — Ziel hat Typ %s.";
inline constexpr std::string_view ListIndexGanz = "Listen-Index muss ganz sein, bekam %s";
inline constexpr std::string_view ListAnyWrite =
    "Wert vom Typ %s kann nicht in eine liste<beliebig> geschrieben werden";
inline constexpr std::string_view ListElemMismatch =
    "Listen-Element-Typ stimmt nicht: Liste ist %s, Zuweisung liefert %s. Gemischte Inhalte "
    "brauchen liste<beliebig> (z.B. per liste.hänge_an aufgebaut).";
inline constexpr std::string_view CompoundDivGanzDetail =
    "Compound '/=' nicht für Ganz definiert (9.1: nur +=, -=, *=)";
inline constexpr std::string_view CompoundListGanz =
    "Compound-Zuweisung auf liste<ganz>-Element braucht ganz, bekam %s";
inline constexpr std::string_view CompoundListKomma =
    "Compound-Zuweisung auf liste<komma>-Element braucht komma (oder ganz), bekam %s";
inline constexpr std::string_view CompoundListOther =
    "Compound-Zuweisung auf Listen-Elementen gibt es nur für ganz/komma — Element-Typ ist %s";
inline constexpr std::string_view SafeMemberAssign =
    "`?.` (Safe Member Access) ist im Phase-9.2.D.0-Subset nicht unterstützt — `?.feld` kommt in "
    "Phase 9.2.D.4.";
inline constexpr std::string_view CompoundFieldDetail =
    "Compound-Assignment auf Klassen-Felder ist nicht im 9.2.D.0-Subset";
inline constexpr std::string_view ConstAssign = "Konstante %q kann nicht überschrieben werden";
inline constexpr std::string_view DivAssignGanz =
    "Operator '/=' nicht im Ganz-Subset (Phase 9.1: nur Komma/Komma)";
inline constexpr std::string_view TextCompound =
    "Operator '%s' nicht für text definiert — nur '+=' (Verkettung)";
inline constexpr std::string_view CompoundUndefined =
    "Operator '%s' nicht zwischen %s und %s definiert (Phase 9.1)";
inline constexpr std::string_view ReassignGanz =
    "Variable %q ist ganz; ein %s-Wert würde Genauigkeit verlieren. Schreibe den Slot als %s (bei "
    "der ersten Zuweisung) oder wandle bewusst um";
inline constexpr std::string_view ReassignFamilies =
    "Variable %q ist %s; %s und %s sind verschiedene Zahlenfamilien (exakt gegen "
    "IEEE-Gleitkomma) und vermischen sich nicht";
inline constexpr std::string_view ReassignConflict =
    "Variable %q: Typ-Konflikt zwischen %s und %s — kann nicht specialisiert werden";

// Built-in functions.
inline constexpr std::string_view SagSingle =
    "sag() im 9.5.4.b-Subset akzeptiert "
    "Ganz/Bool/Komma/text/bytes/Zeit/Antwort/Dezimal/Geld/beliebig/liste<X>/karte<X>/?X/Klasse, "
    "bekam %s";
inline constexpr std::string_view TypArgument =
    "typ() akzeptiert Klassen-Instanzen oder beliebig (BoxedValue), bekam %s";
inline constexpr std::string_view Conversion =
    "%s() akzeptiert text/Ganz/Komma/Dezimal/Bool, bekam %s — für beliebig (BoxedValue) nutze "
    "wert.%s(...)";
inline constexpr std::string_view AlsText =
    "als_text() akzeptiert interpolierbare Werte "
    "(Ganz/Bool/Komma/text/bytes/Zeit/Dezimal/Geld/beliebig/?X), bekam %s — nutze `\"{x}\"` für "
    "die gleiche Konvertierung";
inline constexpr std::string_view FragePrompt = "frage(prompt): erwartet text als Prompt, bekam %s";
inline constexpr std::string_view LaengeBoxed =
    "länge(<beliebig>) nicht definiert — beliebig ist kein Container. Cast zuerst: "
    "\"länge(wert.als_liste(v))\" oder \"länge(wert.als_karte(v))\" oder "
    "\"länge(wert.als_text(v))\"";
inline constexpr std::string_view LaengeArgument =
    "Funktion 'länge' Argument 1: erwartet text oder bytes oder liste oder karte oder Klasse, "
    "bekam %s";

// Signature solving.
inline constexpr std::string_view ParamLabel = "Funktion '%s' Parameter %q";
inline constexpr std::string_view ReturnLabel = "Funktion '%s' Rückgabewert";
inline constexpr std::string_view BareNichtsOnly =
    ": bare `nichts` als alleiniger Beitrag — Element-Typ nicht ableitbar. Bitte mindestens "
    "einen konkreten Wert übergeben.";
inline constexpr std::string_view KommaDezimalReturn =
    ": komma (IEEE-754) und dezimal (exakt) mischen sich nicht "
    "— vereinheitliche die Rückgabetypen der Funktion (überall dasselbe: "
    "entweder alle `komma` oder alle `dezimal`, z.B. via als_komma(...)/als_dezimal(...))";
inline constexpr std::string_view ConflictHead = ": widersprüchliche Typen — ";
inline constexpr std::string_view ConflictItem = "%s (%d:%d, %s)";
inline constexpr std::string_view NoConvergence =
    "Type-Inferenz konvergiert nicht nach 20 Iterationen — meist widersprüchliche rekursive "
    "Funktions-Signaturen";
inline constexpr std::string_view ReturnClasses =
    "Funktion '%s' Rückgabewert: widersprüchliche Klassen — %s. Cross-Klassen-Returns sind im "
    "LLVM-Pfad nicht erlaubt.";
inline constexpr std::string_view ParamClasses =
    "Funktion '%s' Parameter %d: widersprüchliche Klassen an den Aufrufstellen — %s. Ein "
    "Klassen-Parameter muss über alle Aufrufe dieselbe Klasse sein (LLVM-Pfad, kein silent "
    "dispatch).";

// The driver.
inline constexpr std::string_view DuplicateFunction = "Funktion '%s' doppelt deklariert";
inline constexpr std::string_view ParamNoName = "interner Fehler: Parameter ohne Namen";

}  // namespace brumo::llvm::infer::msg
