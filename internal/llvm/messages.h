// Texts of native code generation and linking that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::msg {

inline constexpr brumo::base::FixedText Unsupported = "noch nicht im Phase-9.1-Subset: ";
inline constexpr brumo::base::FixedText StatementForm = "Statement-Form *parser.%s";
inline constexpr brumo::base::FixedText ExpressionForm = "Ausdruck *parser.%s";
// Forms the type inference admits that this build cannot generate yet.
inline constexpr brumo::base::FixedText NotGeneratedYet =
    "%s wird im Native-Build noch nicht erzeugt";
inline constexpr brumo::base::FixedText GanzRange =
    "Phase 9.1 unterstützt nur Ganz-Werte im i64-Bereich (|n| < 2^63)";
inline constexpr brumo::base::FixedText UnknownVariable = "unbekannte Variable: %s";
// A list kept as bytes inside one function was reached as a value.
inline constexpr brumo::base::FixedText ByteListAsValue =
    "interner Fehler: Byte-Liste '%s' als Wert";
inline constexpr brumo::base::FixedText ByteListTypes =
    "interner Fehler: Byte-Liste mit Werten anderer Typen";
inline constexpr brumo::base::FixedText UnaryCondition = "UnaryOp '%s' als Bedingung";
inline constexpr brumo::base::FixedText ConditionNotBool = "Bedingung muss Bool sein, %s gefunden";
// The operator, then the kind of comparison ("text-Vergleich", "Bedingung").
inline constexpr brumo::base::FixedText CompareOperator = "Operator '%s' als %s";
inline constexpr brumo::base::FixedText LogicalForm = "LogicalOp '%s'";
// The text form of an empty nullable.
inline constexpr brumo::base::FixedText NichtsText = "nichts";
// Closures.
inline constexpr brumo::base::FixedText LiteralNotRegistered =
    "interner Fehler: Funktions-Literal nicht registriert";
inline constexpr brumo::base::FixedText NestedNotRegistered =
    "interner Fehler: verschachtelte Funktion nicht registriert";
inline constexpr brumo::base::FixedText ClosureNotDeclared =
    "interner Fehler: Closure '%s' nicht deklariert";
inline constexpr brumo::base::FixedText CaptureWithoutType =
    "interner Fehler: Capture '%s' ohne Typ";
inline constexpr brumo::base::FixedText CaptureCellMissing =
    "interner Fehler: Capture-Zelle '%s' nicht im Scope";
inline constexpr brumo::base::FixedText ClosureSignatureMissing =
    "interner Fehler: Closure-Signatur für '%s' fehlt";
inline constexpr brumo::base::FixedText ClosureArgCount = "Funktion '%s': falsche Argumentzahl";
inline constexpr brumo::base::FixedText HOLiteralNotRegistered =
    "interner Fehler: HO-Funktions-Literal nicht registriert";
inline constexpr brumo::base::FixedText HONotInUserFuncs =
    "interner Fehler: HO-Funktion `%s` nicht in userFuncs";
inline constexpr brumo::base::FixedText HOUnexpectedArg =
    "interner Fehler: unerwarteter HO-Argument-Ausdruck";
inline constexpr brumo::base::FixedText ArgCount = "Funktion '%s': erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText ForVarNotGanz =
    "interner Fehler: für-Variable %s nicht als ganz-i64 inferiert";
inline constexpr brumo::base::FixedText LoopVarOtherType =
    "Schleifenvariable %s hat schon einen anderen Typ — bitte einen eigenen Namen wählen";

// Lists, maps and beliebig values. Refusals that type inference makes first
// begin with "interner Fehler: "; a %s names a type by its technical name.
inline constexpr brumo::base::FixedText EmptyListLiteral =
    "interner Fehler: leeres ListLiteral — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText ListLiteralElem =
    "interner Fehler: ListLiteral mit Element-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText IndexOnType =
    "interner Fehler: IndexExpression auf %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText BoxedIndexKey =
    "interner Fehler: Index-Key auf BoxedValue ist %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText ForEachNotList =
    "interner Fehler: ForEach-Collection ist keine Liste oder Karte — typeinfer hätte das "
    "ablehnen müssen";
inline constexpr brumo::base::FixedText CompoundKommaElement =
    "Compound '%s' auf liste<komma>-Element";
inline constexpr brumo::base::FixedText CompoundGanzElement =
    "Compound '%s' nicht für Ganz definiert (9.1: nur +=, -=, *=)";
inline constexpr brumo::base::FixedText EmptyMapLiteral =
    "interner Fehler: leeres MapLiteral — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText MapLiteralValue =
    "interner Fehler: MapLiteral mit Value-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText MapGet =
    "interner Fehler: Map-Get auf %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText MapOptional = "interner Fehler: Map-Optional auf %s";
inline constexpr brumo::base::FixedText CoalesceMap =
    "interner Fehler: ?\?-Map mit Value-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText CoalesceAssignMap =
    "interner Fehler: ?\?=-Map mit Value-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText CompoundMapIndex =
    "Compound-Assignment auf Karten-Index ist nicht im 9.2.C-Subset";
inline constexpr brumo::base::FixedText IndexAssignNoMap =
    "interner Fehler: Index-Assignment-Target ist keine Karte";
inline constexpr brumo::base::FixedText CoalesceNotNullable =
    "interner Fehler: CoalesceOp-LHS ist nicht Nullable — typeinfer hätte das ablehnen müssen";
inline constexpr brumo::base::FixedText AssignUnknownVariable =
    "Zuweisung an unbekannte Variable: %s";
inline constexpr brumo::base::FixedText VarInfoMissing = "interner Fehler: VarInfo fehlt für %s";
inline constexpr brumo::base::FixedText CoalesceAssignPlain =
    "interner Fehler: ?\?= auf nicht-Nullable-Variable";
inline constexpr brumo::base::FixedText CoalesceAssignNoMap =
    "interner Fehler: ?\?=-Target ist keine Karte";
inline constexpr brumo::base::FixedText NotBoxable =
    "interner Fehler: heterogene-Karte-Value-Typ %s nicht boxbar — typeinfer hätte das ablehnen "
    "müssen";
inline constexpr brumo::base::FixedText NoCast = "interner Fehler: kein wert.als_-Cast für %s";

// Module calls: the check refuses every call that would reach these.
inline constexpr brumo::base::FixedText StdlibNotInRegistry =
    "interner Fehler: stdlib `%s.%s` nicht in Registry";
inline constexpr brumo::base::FixedText BridgeNotDeclared =
    "interner Fehler: bridge `%s` nicht deklariert";
inline constexpr brumo::base::FixedText MapPromotionMissing =
    "interner Fehler: Map-Promotion-Bridge nicht verfügbar für %s";
inline constexpr brumo::base::FixedText ListPromotionMissing =
    "interner Fehler: List-Promotion-Bridge nicht verfügbar für %s";
inline constexpr brumo::base::FixedText VariadicElemType =
    "interner Fehler: Variadic-Element-Typ %s nicht unterstützt";
inline constexpr brumo::base::FixedText ConstUnhandledType =
    "interner Fehler: Stdlib-Konstante %s.%s hat unbehandelten Typ %s";
inline constexpr brumo::base::FixedText ConstNotInRegistry =
    "interner Fehler: Stdlib-Konstante %s.%s nicht in Registry";
inline constexpr brumo::base::FixedText AntwortNoCheck =
    "interner Fehler: Antwort.%s ohne Type-Check";
// User modules.
inline constexpr brumo::base::FixedText ModuleNotFound =
    "Modul %q kann nicht gefunden werden: Datei %s.brm existiert nicht in %s";
inline constexpr brumo::base::FixedText ModuleCycle = "zirkulärer Import erkannt: %s";
inline constexpr brumo::base::FixedText ModuleUnreadable = "Modul %q kann nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText ModuleLexFailed = "Modul %q lexen fehlgeschlagen: %v";
inline constexpr brumo::base::FixedText ModuleParseFailed = "Modul %q parsen fehlgeschlagen: %v";
inline constexpr brumo::base::FixedText ModuleDestructuring =
    "Modul %q: Destrukturierung auf Modul-Ebene wird im Build (noch) nicht unterstützt";
inline constexpr brumo::base::FixedText ModuleUnresolved =
    "interner Fehler: Modul %q nicht aufgelöst";
inline constexpr brumo::base::FixedText ModuleNoExport =
    "Modul %q hat kein exportiertes Symbol %q (privat oder nicht definiert)";
inline constexpr brumo::base::FixedText VerifyFailed = "interner Fehler: LLVM-Modul ungültig: %s";

// Classes.
inline constexpr brumo::base::FixedText NoNeuMethod = "interner Fehler: keine `neu`-Methode für ";
inline constexpr brumo::base::FixedText ThisOutsideMethod =
    "interner Fehler: `dies` außerhalb einer Methode (typeinfer hätte das fangen sollen)";
inline constexpr brumo::base::FixedText ThisOutsideMethodOrNeu =
    "interner Fehler: `dies` außerhalb einer Methode/Konstruktor";
inline constexpr brumo::base::FixedText UnknownVariableColon = "Unbekannte Variable: ";
inline constexpr brumo::base::FixedText ClassNotFoundQ =
    "interner Fehler: Klasse %q nicht gefunden";
inline constexpr brumo::base::FixedText ClassNotFound = "interner Fehler: Klasse %s nicht gefunden";
inline constexpr brumo::base::FixedText NotInstanceTyped =
    "Variable %q ist keine Klassen-Instanz (Typ %s)";
inline constexpr brumo::base::FixedText NotInstance = "Variable %q ist keine Klassen-Instanz";
inline constexpr brumo::base::FixedText MethodCallNonIdentifier =
    "Method-Call auf einen non-Identifier-Receiver ist im Phase-9.2.D.1-Subset nicht unterstützt";
inline constexpr brumo::base::FixedText InstanceNeedsIdentifier =
    "Klassen-Instanz braucht einen direkten Identifier/`neu`-Ausdruck";
inline constexpr brumo::base::FixedText NoConstructor =
    "interner Fehler: kein Konstruktor für Klasse %q (typeinfer hätte das fangen sollen)";
inline constexpr brumo::base::FixedText NoStorageSlot = "interner Fehler: kein Speicher-Slot für ";
inline constexpr brumo::base::FixedText MemberNonIdentifier =
    "Member-Zugriff auf einen non-Identifier-Ausdruck ist im Phase-9.2.D.0-Subset nicht "
    "unterstützt";
inline constexpr brumo::base::FixedText LaengeNoMagic =
    "Klasse %s hat keine Magic-Method `länge` — `länge()` auf Klassen-Instanzen verlangt eine "
    "explizite Definition. Schreibe `funktion länge() { gib ... }` in Klasse %s.";
inline constexpr brumo::base::FixedText TypOneArgument = "typ() erwartet genau 1 Argument";
inline constexpr brumo::base::FixedText TypNotInstance =
    "typ(%s): Variable ist keine Klassen-Instanz";
inline constexpr brumo::base::FixedText TypNeedsInstance =
    "typ() braucht eine direkte Klassen-Instanz als Argument (Identifier oder `neu`-Ausdruck)";
inline constexpr brumo::base::FixedText NoClassNameText =
    "interner Fehler: kein C-string für Klassen-Name ";
inline constexpr brumo::base::FixedText InstanceOperator =
    "Operator '%s' zwischen Klassen-Instanzen nicht unterstützt";
inline constexpr brumo::base::FixedText NoVergleichtMit =
    "Klasse %s hat keine Magic-Method `vergleicht_mit` — Vergleichs-Operator `%s` zwischen "
    "Klassen-Instanzen ist im Phase-9.2.D.2-Subset nicht erlaubt. Definiere `funktion "
    "vergleicht_mit(andere) { gib ... }` in Klasse %s.";
inline constexpr brumo::base::FixedText SuperOutside =
    "super darf nur in Methoden- oder Konstruktor-Bodies verwendet werden";
inline constexpr brumo::base::FixedText SuperNoDies =
    "interner Fehler: kein dies-Slot bei super-Call";
inline constexpr brumo::base::FixedText SuperNoInit =
    "interner Fehler: keine _init-Funktion für %s";
inline constexpr brumo::base::FixedText SuperNoFunction =
    "interner Fehler: keine IR-Funktion für super.%s (%s.%s)";
inline constexpr brumo::base::FixedText SafeReceiverIdentifier =
    "interner Fehler: Safe-Member-Receiver muss Identifier sein (typeinfer hätte das fangen "
    "sollen)";
inline constexpr brumo::base::FixedText SafeReceiverType =
    "interner Fehler: ?.feld auf Variable ohne ?Klasse-Typ + ClassName";
inline constexpr brumo::base::FixedText SafeNoSlot = "interner Fehler: kein Slot für Variable ";
// The type word typ() gives for a caught error of the runtime.
inline constexpr brumo::base::FixedText FehlerTypeWord = "Fehler";

// Linking.
inline constexpr brumo::base::FixedText ClangNotAt = "clang nicht gefunden unter %q";
inline constexpr brumo::base::FixedText ClangMissing =
    "clang ist weder als Brumo-Toolchain installiert noch im PATH/Standard-LLVM-Pfad zu finden — "
    "`brumo toolchain install` ausführen (lädt die Build-Toolchain selbst) oder LLVM manuell "
    "installieren (winget install LLVM.LLVM)";
inline constexpr brumo::base::FixedText GccMissing =
    "gcc (mingw-w64) ist weder im PATH noch unter C:\\msys64\\ucrt64\\bin zu finden — bitte MSYS2 "
    "installieren (winget install MSYS2.MSYS2 + pacman -S mingw-w64-ucrt-x86_64-gcc)";
inline constexpr brumo::base::FixedText TempDir = "temp-Verzeichnis: %w";
inline constexpr brumo::base::FixedText BridgeWrite =
    "bridge.a konnte nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText HeaderWrite =
    "bridge.h konnte nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText JmpWrite =
    "bridge_jmp.c konnte nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText InvokeWrite =
    "bridge_invoke.c konnte nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText LibgcWrite = "libgc.a konnte nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText IrWrite = "LLVM-IR konnte nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText CompileFailed = "clang (compile) fehlgeschlagen: %w\n%s";
inline constexpr brumo::base::FixedText JmpCompileFailed =
    "clang (bridge_jmp.c) fehlgeschlagen: %w\n%s";
inline constexpr brumo::base::FixedText InvokeCompileFailed =
    "clang (bridge_invoke.c) fehlgeschlagen: %w\n%s";
inline constexpr brumo::base::FixedText LinkFailed = "linker (%s) fehlgeschlagen: %w\n%s";
inline constexpr brumo::base::FixedText MoveFailed = "Binary an Zielpfad verschieben: %w";
inline constexpr brumo::base::FixedText GuiUndGrafik =
    "`nutze gui` und `nutze grafik` gehen nicht im selben Programm: gui ist für Werkzeuge mit "
    "Knöpfen und Menüs, grafik für Spiele mit 60 Bildern pro Sekunde. Beide bringen ein eigenes "
    "Fenstersystem mit, und die beiden vertragen sich in einem Programm nicht. Teile das Programm "
    "in zwei, oder entscheide dich für eines.";

}  // namespace brumo::llvm::msg
