// Texts of native code generation and linking that users see.
#pragma once

#include <string_view>

namespace brumo::llvm::msg {

inline constexpr std::string_view Unsupported = "noch nicht im Phase-9.1-Subset: ";
inline constexpr std::string_view StatementForm = "Statement-Form *parser.%s";
inline constexpr std::string_view ExpressionForm = "Ausdruck *parser.%s";
// Forms the type inference admits that this build cannot generate yet.
inline constexpr std::string_view NotGeneratedYet = "%s wird im Native-Build noch nicht erzeugt";
inline constexpr std::string_view GanzRange =
    "Phase 9.1 unterstützt nur Ganz-Werte im i64-Bereich (|n| < 2^63)";
inline constexpr std::string_view UnknownVariable = "unbekannte Variable: %s";
// A list kept as bytes inside one function was reached as a value.
inline constexpr std::string_view ByteListAsValue = "interner Fehler: Byte-Liste '%s' als Wert";
inline constexpr std::string_view ByteListTypes =
    "interner Fehler: Byte-Liste mit Werten anderer Typen";
inline constexpr std::string_view UnaryCondition = "UnaryOp '%s' als Bedingung";
inline constexpr std::string_view ConditionNotBool = "Bedingung muss Bool sein, %s gefunden";
// The operator, then the kind of comparison ("text-Vergleich", "Bedingung").
inline constexpr std::string_view CompareOperator = "Operator '%s' als %s";
inline constexpr std::string_view LogicalForm = "LogicalOp '%s'";
// The text form of an empty nullable.
inline constexpr std::string_view NichtsText = "nichts";
// Closures.
inline constexpr std::string_view LiteralNotRegistered =
    "interner Fehler: Funktions-Literal nicht registriert";
inline constexpr std::string_view NestedNotRegistered =
    "interner Fehler: verschachtelte Funktion nicht registriert";
inline constexpr std::string_view ClosureNotDeclared = "interner Fehler: Closure '%s' nicht deklariert";
inline constexpr std::string_view CaptureWithoutType = "interner Fehler: Capture '%s' ohne Typ";
inline constexpr std::string_view CaptureCellMissing =
    "interner Fehler: Capture-Zelle '%s' nicht im Scope";
inline constexpr std::string_view ClosureSignatureMissing =
    "interner Fehler: Closure-Signatur für '%s' fehlt";
inline constexpr std::string_view ClosureArgCount = "Funktion '%s': falsche Argumentzahl";
inline constexpr std::string_view HOLiteralNotRegistered =
    "interner Fehler: HO-Funktions-Literal nicht registriert";
inline constexpr std::string_view HONotInUserFuncs =
    "interner Fehler: HO-Funktion `%s` nicht in userFuncs";
inline constexpr std::string_view HOUnexpectedArg =
    "interner Fehler: unerwarteter HO-Argument-Ausdruck";
inline constexpr std::string_view ArgCount = "Funktion '%s': erwartet %d Argumente, bekam %d";
inline constexpr std::string_view ForVarNotGanz =
    "interner Fehler: für-Variable %s nicht als ganz-i64 inferiert";
inline constexpr std::string_view LoopVarOtherType =
    "Schleifenvariable %s hat schon einen anderen Typ — bitte einen eigenen Namen wählen";

// Lists, maps and beliebig values. Refusals that type inference makes first
// begin with "interner Fehler: "; a %s names a type by its technical name.
inline constexpr std::string_view EmptyListLiteral =
    "interner Fehler: leeres ListLiteral — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view ListLiteralElem =
    "interner Fehler: ListLiteral mit Element-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view IndexOnType =
    "interner Fehler: IndexExpression auf %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view BoxedIndexKey =
    "interner Fehler: Index-Key auf BoxedValue ist %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view ForEachNotList =
    "interner Fehler: ForEach-Collection ist keine Liste oder Karte — typeinfer hätte das "
    "ablehnen müssen";
inline constexpr std::string_view CompoundKommaElement = "Compound '%s' auf liste<komma>-Element";
inline constexpr std::string_view CompoundGanzElement =
    "Compound '%s' nicht für Ganz definiert (9.1: nur +=, -=, *=)";
inline constexpr std::string_view EmptyMapLiteral =
    "interner Fehler: leeres MapLiteral — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view MapLiteralValue =
    "interner Fehler: MapLiteral mit Value-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view MapGet =
    "interner Fehler: Map-Get auf %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view MapOptional = "interner Fehler: Map-Optional auf %s";
inline constexpr std::string_view CoalesceMap =
    "interner Fehler: ?\?-Map mit Value-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view CoalesceAssignMap =
    "interner Fehler: ?\?=-Map mit Value-Typ %s — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view CompoundMapIndex =
    "Compound-Assignment auf Karten-Index ist nicht im 9.2.C-Subset";
inline constexpr std::string_view IndexAssignNoMap =
    "interner Fehler: Index-Assignment-Target ist keine Karte";
inline constexpr std::string_view CoalesceNotNullable =
    "interner Fehler: CoalesceOp-LHS ist nicht Nullable — typeinfer hätte das ablehnen müssen";
inline constexpr std::string_view AssignUnknownVariable = "Zuweisung an unbekannte Variable: %s";
inline constexpr std::string_view VarInfoMissing = "interner Fehler: VarInfo fehlt für %s";
inline constexpr std::string_view CoalesceAssignPlain =
    "interner Fehler: ?\?= auf nicht-Nullable-Variable";
inline constexpr std::string_view CoalesceAssignNoMap =
    "interner Fehler: ?\?=-Target ist keine Karte";
inline constexpr std::string_view NotBoxable =
    "interner Fehler: heterogene-Karte-Value-Typ %s nicht boxbar — typeinfer hätte das ablehnen "
    "müssen";
inline constexpr std::string_view NoCast = "interner Fehler: kein wert.als_-Cast für %s";

// Module calls: the check refuses every call that would reach these.
inline constexpr std::string_view StdlibNotInRegistry =
    "interner Fehler: stdlib `%s.%s` nicht in Registry";
inline constexpr std::string_view BridgeNotDeclared =
    "interner Fehler: bridge `%s` nicht deklariert";
inline constexpr std::string_view MapPromotionMissing =
    "interner Fehler: Map-Promotion-Bridge nicht verfügbar für %s";
inline constexpr std::string_view ListPromotionMissing =
    "interner Fehler: List-Promotion-Bridge nicht verfügbar für %s";
inline constexpr std::string_view VariadicElemType =
    "interner Fehler: Variadic-Element-Typ %s nicht unterstützt";
inline constexpr std::string_view ConstUnhandledType =
    "interner Fehler: Stdlib-Konstante %s.%s hat unbehandelten Typ %s";
inline constexpr std::string_view ConstNotInRegistry =
    "interner Fehler: Stdlib-Konstante %s.%s nicht in Registry";
inline constexpr std::string_view AntwortNoCheck = "interner Fehler: Antwort.%s ohne Type-Check";
// User modules.
inline constexpr std::string_view ModuleNotFound =
    "Modul %q kann nicht gefunden werden: Datei %s.brm existiert nicht in %s";
inline constexpr std::string_view ModuleCycle = "zirkulärer Import erkannt: %s";
inline constexpr std::string_view ModuleUnreadable = "Modul %q kann nicht gelesen werden: %v";
inline constexpr std::string_view ModuleLexFailed = "Modul %q lexen fehlgeschlagen: %v";
inline constexpr std::string_view ModuleParseFailed = "Modul %q parsen fehlgeschlagen: %v";
inline constexpr std::string_view ModuleDestructuring =
    "Modul %q: Destrukturierung auf Modul-Ebene wird im Build (noch) nicht unterstützt";
inline constexpr std::string_view ModuleUnresolved = "interner Fehler: Modul %q nicht aufgelöst";
inline constexpr std::string_view ModuleNoExport =
    "Modul %q hat kein exportiertes Symbol %q (privat oder nicht definiert)";
inline constexpr std::string_view VerifyFailed = "interner Fehler: LLVM-Modul ungültig: %s";

// Classes.
inline constexpr std::string_view NoNeuMethod = "interner Fehler: keine `neu`-Methode für ";
inline constexpr std::string_view ThisOutsideMethod =
    "interner Fehler: `dies` außerhalb einer Methode (typeinfer hätte das fangen sollen)";
inline constexpr std::string_view ThisOutsideMethodOrNeu =
    "interner Fehler: `dies` außerhalb einer Methode/Konstruktor";
inline constexpr std::string_view UnknownVariableColon = "Unbekannte Variable: ";
inline constexpr std::string_view ClassNotFoundQ = "interner Fehler: Klasse %q nicht gefunden";
inline constexpr std::string_view ClassNotFound = "interner Fehler: Klasse %s nicht gefunden";
inline constexpr std::string_view NotInstanceTyped =
    "Variable %q ist keine Klassen-Instanz (Typ %s)";
inline constexpr std::string_view NotInstance = "Variable %q ist keine Klassen-Instanz";
inline constexpr std::string_view MethodCallNonIdentifier =
    "Method-Call auf einen non-Identifier-Receiver ist im Phase-9.2.D.1-Subset nicht unterstützt";
inline constexpr std::string_view InstanceNeedsIdentifier =
    "Klassen-Instanz braucht einen direkten Identifier/`neu`-Ausdruck";
inline constexpr std::string_view NoConstructor =
    "interner Fehler: kein Konstruktor für Klasse %q (typeinfer hätte das fangen sollen)";
inline constexpr std::string_view NoStorageSlot = "interner Fehler: kein Speicher-Slot für ";
inline constexpr std::string_view MemberNonIdentifier =
    "Member-Zugriff auf einen non-Identifier-Ausdruck ist im Phase-9.2.D.0-Subset nicht "
    "unterstützt";
inline constexpr std::string_view LaengeNoMagic =
    "Klasse %s hat keine Magic-Method `länge` — `länge()` auf Klassen-Instanzen verlangt eine "
    "explizite Definition. Schreibe `funktion länge() { gib ... }` in Klasse %s.";
inline constexpr std::string_view TypOneArgument = "typ() erwartet genau 1 Argument";
inline constexpr std::string_view TypNotInstance = "typ(%s): Variable ist keine Klassen-Instanz";
inline constexpr std::string_view TypNeedsInstance =
    "typ() braucht eine direkte Klassen-Instanz als Argument (Identifier oder `neu`-Ausdruck)";
inline constexpr std::string_view NoClassNameText =
    "interner Fehler: kein C-string für Klassen-Name ";
inline constexpr std::string_view InstanceOperator =
    "Operator '%s' zwischen Klassen-Instanzen nicht unterstützt";
inline constexpr std::string_view NoVergleichtMit =
    "Klasse %s hat keine Magic-Method `vergleicht_mit` — Vergleichs-Operator `%s` zwischen "
    "Klassen-Instanzen ist im Phase-9.2.D.2-Subset nicht erlaubt. Definiere `funktion "
    "vergleicht_mit(andere) { gib ... }` in Klasse %s.";
inline constexpr std::string_view SuperOutside =
    "super darf nur in Methoden- oder Konstruktor-Bodies verwendet werden";
inline constexpr std::string_view SuperNoDies = "interner Fehler: kein dies-Slot bei super-Call";
inline constexpr std::string_view SuperNoInit = "interner Fehler: keine _init-Funktion für %s";
inline constexpr std::string_view SuperNoFunction =
    "interner Fehler: keine IR-Funktion für super.%s (%s.%s)";
inline constexpr std::string_view SafeReceiverIdentifier =
    "interner Fehler: Safe-Member-Receiver muss Identifier sein (typeinfer hätte das fangen "
    "sollen)";
inline constexpr std::string_view SafeReceiverType =
    "interner Fehler: ?.feld auf Variable ohne ?Klasse-Typ + ClassName";
inline constexpr std::string_view SafeNoSlot = "interner Fehler: kein Slot für Variable ";
// The type word typ() gives for a caught error of the runtime.
inline constexpr std::string_view FehlerTypeWord = "Fehler";

// Linking.
inline constexpr std::string_view ClangNotAt = "clang nicht gefunden unter %q";
inline constexpr std::string_view ClangMissing =
    "clang ist weder als Brumo-Toolchain installiert noch im PATH/Standard-LLVM-Pfad zu finden — "
    "`brumo toolchain install` ausführen (lädt die Build-Toolchain selbst) oder LLVM manuell "
    "installieren (winget install LLVM.LLVM)";
inline constexpr std::string_view GccMissing =
    "gcc (mingw-w64) ist weder im PATH noch unter C:\\msys64\\ucrt64\\bin zu finden — bitte MSYS2 "
    "installieren (winget install MSYS2.MSYS2 + pacman -S mingw-w64-ucrt-x86_64-gcc)";
inline constexpr std::string_view TempDir = "temp-Verzeichnis: %w";
inline constexpr std::string_view BridgeWrite = "bridge.a konnte nicht geschrieben werden: %w";
inline constexpr std::string_view HeaderWrite = "bridge.h konnte nicht geschrieben werden: %w";
inline constexpr std::string_view JmpWrite = "bridge_jmp.c konnte nicht geschrieben werden: %w";
inline constexpr std::string_view InvokeWrite =
    "bridge_invoke.c konnte nicht geschrieben werden: %w";
inline constexpr std::string_view LibgcWrite = "libgc.a konnte nicht geschrieben werden: %w";
inline constexpr std::string_view IrWrite = "LLVM-IR konnte nicht geschrieben werden: %w";
inline constexpr std::string_view CompileFailed = "clang (compile) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view JmpCompileFailed = "clang (bridge_jmp.c) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view InvokeCompileFailed =
    "clang (bridge_invoke.c) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view LinkFailed = "linker (%s) fehlgeschlagen: %w\n%s";
inline constexpr std::string_view MoveFailed = "Binary an Zielpfad verschieben: %w";
inline constexpr std::string_view GuiUndGrafik =
    "`nutze gui` und `nutze grafik` gehen nicht im selben Programm: gui ist für Werkzeuge mit "
    "Knöpfen und Menüs, grafik für Spiele mit 60 Bildern pro Sekunde. Beide bringen ein eigenes "
    "Fenstersystem mit, und die beiden vertragen sich in einem Programm nicht. Teile das Programm "
    "in zwei, oder entscheide dich für eines.";

}  // namespace brumo::llvm::msg
