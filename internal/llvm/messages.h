// Texts of native code generation and linking that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::msg {

// Holds the German wording of refusals, internal errors and link failures as compile-time
// constants, so the code that detects a problem supplies only the values. Placeholders are filled
// by position: changing their number, order or kind means changing the callers too. Three shapes
// occur: whole messages, noun phrases meant to be set into another text, and lead-ins ending in a
// space, like this one, which have no placeholder and need the detail appended. Texts starting
// with "interner Fehler: " report a state that an earlier stage or the generator's own bookkeeping
// should have excluded; the others can be answered by changing the program or the installation.
inline constexpr auto Unsupported = brumo::base::FixedText("noch nicht im Phase-9.1-Subset: ");
// A liste<beliebig> made from a typed list another name still holds would be
// a copy in a built program; the interpreters share one list.
inline constexpr auto SharedListCopy = brumo::base::FixedText(
    "'%s' wird eine liste<beliebig>, ihr Wert ist aber die %s eines anderen Namens: im gebauten "
    "Programm wäre das eine Kopie, und was über den einen Namen angehängt wird, fehlte dem "
    "anderen — ändere die Liste über ihren ersten Namen");
// wert.als_liste of such a list: the same copy, where the result is more
// than read (kept, changed, handed on or compared).
inline constexpr auto SharedListAsList = brumo::base::FixedText(
    "`wert.als_liste` einer %s, die es schon gibt, und das Ergebnis wird nicht nur gelesen: im "
    "gebauten Programm wäre es eine Kopie, und was darüber geändert wird, fehlte der Liste — nimm "
    "die Liste selbst, oder lies das Ergebnis nur, wo es entsteht");
// A nested typed list: its inner lists are copied by the next view too.
inline constexpr auto SharedNestedListAsList = brumo::base::FixedText(
    "`wert.als_liste` einer %s, die es schon gibt, und das Ergebnis oder eine seiner inneren "
    "Listen wird nicht nur gelesen: im gebauten Programm wären sie Kopien, und was darüber "
    "geändert wird, fehlte der Liste — nimm die Liste selbst, oder lies Ergebnis und innere "
    "Listen nur, wo sie entstehen");
// The list refusals above are about a copy losing changes. Here the danger is the reverse: a write
// through the untyped result would reach the typed map and could put a value of another kind into
// it, say a text into a map of whole numbers. That is why the mere possibility of a write is
// enough to refuse.
inline constexpr auto TypedMapAsMap = brumo::base::FixedText(
    "`wert.als_karte` einer %s, in die darüber geschrieben werden kann: im gebauten Programm hält "
    "die Karte nur Werte ihrer Art, und was über das Ergebnis gesetzt wird, verdürbe sie — setze "
    "die Werte über die Karte selbst");
// A noun phrase, not a sentence, so it needs a lead-in such as Unsupported. The placeholder takes
// the bare node type name, since "*parser." is already part of the text.
inline constexpr auto StatementForm = brumo::base::FixedText("Statement-Form *parser.%s");
// The counterpart of StatementForm for a node in expression position; the same rule about the bare
// type name applies.
inline constexpr auto ExpressionForm = brumo::base::FixedText("Ausdruck *parser.%s");
// Forms the type inference admits that this build cannot generate yet.
inline constexpr auto NotGeneratedYet =
    brumo::base::FixedText("%s wird im Native-Build noch nicht erzeugt");
// The forms NotGeneratedYet names.
inline constexpr auto FormCall = brumo::base::FixedText("Aufruf von '%s'");
// This and the phrases down to FormAssignment are filled first and the result then goes into
// NotGeneratedYet. FormOperator with +, ganz and text gives "Operator '+' zwischen ganz und text",
// and the final message reads "Operator '+' zwischen ganz und text wird im Native-Build noch nicht
// erzeugt". They therefore carry no closing punctuation and no verb.
inline constexpr auto FormManyArguments = brumo::base::FixedText("'%s' mit mehreren Argumenten");
// Takes the builtin's name first and the type second. Both are plain strings, so a swapped pair
// would still format and merely read wrongly.
inline constexpr auto FormBuiltinOn = brumo::base::FixedText("'%s' auf %s");
inline constexpr auto FormBuiltinOf = brumo::base::FixedText("'%s' von %s");
inline constexpr auto FormConversion = brumo::base::FixedText("Konversion von %s");
inline constexpr auto FormParameter = brumo::base::FixedText("Parameter vom Typ %s");
inline constexpr auto FormReturnValue = brumo::base::FixedText("Rückgabewert vom Typ %s");
inline constexpr auto FormGlobal = brumo::base::FixedText("Globale vom Typ %s");
inline constexpr auto FormVariable = brumo::base::FixedText("Variable vom Typ %s");
inline constexpr auto FormCompareWithNichts = brumo::base::FixedText("Vergleich von %s mit nichts");
// The two types stand in source order, left operand before right, so that the user can match them
// to the expression.
inline constexpr auto FormComparison = brumo::base::FixedText("Vergleich zwischen %s und %s");
// Operator first, then the left and the right type. The order differs from FormComparison, which
// names no operator.
inline constexpr auto FormOperator = brumo::base::FixedText("Operator '%s' zwischen %s und %s");
inline constexpr auto FormNegation = brumo::base::FixedText("Unäres '-' auf %s");
inline constexpr auto FormDezimalOperator = brumo::base::FixedText("Operator '%s' auf Dezimal");
inline constexpr auto FormTextOf = brumo::base::FixedText("Text-Form von %s");
inline constexpr auto FormElementCast = brumo::base::FixedText("Element-Cast von beliebig");
// Has no placeholder and can go into NotGeneratedYet as it stands, giving "Zahl wird im
// Native-Build noch nicht erzeugt".
inline constexpr auto FormNumber = brumo::base::FixedText("Zahl");
inline constexpr auto FormNot = brumo::base::FixedText("'nicht'");
inline constexpr auto FormAssignment = brumo::base::FixedText("Zuweisung '%s'");
inline constexpr auto GanzRange =
    brumo::base::FixedText("Phase 9.1 unterstützt nur Ganz-Werte im i64-Bereich (|n| < 2^63)");
// For reading a name; AssignUnknownVariable is the text for writing to one. The wording is kept
// apart so that the user sees which side of the assignment is meant.
inline constexpr auto UnknownVariable = brumo::base::FixedText("unbekannte Variable: %s");
// An expression code generation reached that the inference left without a
// type (builds for the tests stop there instead of guessing one).
inline constexpr auto MissingTypeRecord =
    brumo::base::FixedText("interner Fehler: Ausdruck *parser.%s ohne Typ aus der Inferenz");
// A list kept as bytes inside one function was reached as a value.
inline constexpr auto ByteListAsValue =
    brumo::base::FixedText("interner Fehler: Byte-Liste '%s' als Wert");
// A list kept as bytes has room for one kind of element only, so a value of another type has no
// representation in it. The decision to use bytes must have ruled that out beforehand.
inline constexpr auto ByteListTypes =
    brumo::base::FixedText("interner Fehler: Byte-Liste mit Werten anderer Typen");
// The inference refuses an insertion of another kind into a typed list.
inline constexpr auto InPlaceForeignValue = brumo::base::FixedText(
    "interner Fehler: liste.%s mit einem Wert anderer Art — typeinfer hätte das ablehnen müssen");
// Takes the operator. A condition has to end up as a truth value to branch on, and this reports a
// unary operator that does not yield one here.
inline constexpr auto UnaryCondition = brumo::base::FixedText("UnaryOp '%s' als Bedingung");
inline constexpr auto ConditionNotBool =
    brumo::base::FixedText("Bedingung muss Bool sein, %s gefunden");
// The operator, then the kind of comparison, one of the five below.
inline constexpr auto CompareOperator = brumo::base::FixedText("Operator '%s' als %s");
// Goes into the second placeholder of CompareOperator: with the operator < the message becomes
// "Operator '<' als Geld-Vergleich". The same holds for the four names after it.
inline constexpr auto CompareGeld = brumo::base::FixedText("Geld-Vergleich");
inline constexpr auto CompareText = brumo::base::FixedText("text-Vergleich");
inline constexpr auto CompareDezimal = brumo::base::FixedText("Dezimal-Vergleich");
inline constexpr auto CompareKomma = brumo::base::FixedText("Komma-Vergleich");
inline constexpr auto CompareCondition = brumo::base::FixedText("Bedingung");
// Names only the operator and says nothing about what is wrong, so it too needs a lead-in such as
// Unsupported.
inline constexpr auto LogicalForm = brumo::base::FixedText("LogicalOp '%s'");
// The text form of an empty nullable.
inline constexpr auto NichtsText = brumo::base::FixedText("nichts");
// Closures.
inline constexpr auto LiteralNotRegistered =
    brumo::base::FixedText("interner Fehler: Funktions-Literal nicht registriert");
// Function literals and named nested functions have separate texts, so that a report shows which
// of the two was not registered before its use.
inline constexpr auto NestedNotRegistered =
    brumo::base::FixedText("interner Fehler: verschachtelte Funktion nicht registriert");
inline constexpr auto ClosureNotDeclared =
    brumo::base::FixedText("interner Fehler: Closure '%s' nicht deklariert");
// A captured variable needs a known type before storage for it can be laid out. This is reported
// for the capture by name, before the cell in CaptureCellMissing could matter.
inline constexpr auto CaptureWithoutType =
    brumo::base::FixedText("interner Fehler: Capture '%s' ohne Typ");
inline constexpr auto CaptureCellMissing =
    brumo::base::FixedText("interner Fehler: Capture-Zelle '%s' nicht im Scope");
inline constexpr auto ClosureSignatureMissing =
    brumo::base::FixedText("interner Fehler: Closure-Signatur für '%s' fehlt");
// Gives no counts, unlike ArgCount. It has no "interner Fehler: " because a wrong call in the
// program can be the cause.
inline constexpr auto ClosureArgCount =
    brumo::base::FixedText("Funktion '%s': falsche Argumentzahl");
inline constexpr auto HOLiteralNotRegistered =
    brumo::base::FixedText("interner Fehler: HO-Funktions-Literal nicht registriert");
inline constexpr auto HONotInUserFuncs =
    brumo::base::FixedText("interner Fehler: HO-Funktion `%s` nicht in userFuncs");
inline constexpr auto HOUnexpectedArg =
    brumo::base::FixedText("interner Fehler: unerwarteter HO-Argument-Ausdruck");
// The expected count comes first, the actual one second: for z(n) called with two arguments the
// text is "Funktion 'z': erwartet 1 Argumente, bekam 2". Both are %d, so a swap would go unnoticed
// by the formatter and turn the message round.
inline constexpr auto ArgCount =
    brumo::base::FixedText("Funktion '%s': erwartet %d Argumente, bekam %d");
inline constexpr auto ForVarNotGanz =
    brumo::base::FixedText("interner Fehler: für-Variable %s nicht als ganz-i64 inferiert");
// A built function keeps one storage per name, so a loop cannot give an existing name a second
// type. The user can resolve this by renaming, hence the advice and the absence of "interner
// Fehler: ".
inline constexpr auto LoopVarOtherType = brumo::base::FixedText(
    "Schleifenvariable %s hat schon einen anderen Typ — bitte einen eigenen Namen wählen");

// Lists, maps and beliebig values. Refusals that type inference makes first
// begin with "interner Fehler: "; a %s names a type by its technical name.
inline constexpr auto EmptyListLiteral = brumo::base::FixedText(
    "interner Fehler: leeres ListLiteral — typeinfer hätte das ablehnen müssen");
// The placeholder is the element type. Here and below, long texts are built from adjacent literals
// that the compiler joins without a separator, so each piece but the last must end in its own
// space where a word ends.
inline constexpr auto ListLiteralElem = brumo::base::FixedText(
    "interner Fehler: ListLiteral mit Element-Typ %s — typeinfer hätte das ablehnen müssen");
inline constexpr auto IndexOnType = brumo::base::FixedText(
    "interner Fehler: IndexExpression auf %s — typeinfer hätte das ablehnen müssen");
// The type named is that of the key, not of the boxed value being indexed, whose own type is
// unknown at build time.
inline constexpr auto BoxedIndexKey = brumo::base::FixedText(
    "interner Fehler: Index-Key auf BoxedValue ist %s — typeinfer hätte das ablehnen müssen");
inline constexpr auto ForEachNotList = brumo::base::FixedText(
    "interner Fehler: ForEach-Collection ist keine Liste oder Karte — typeinfer hätte das "
    "ablehnen müssen");
inline constexpr auto CompoundKommaElement =
    brumo::base::FixedText("Compound '%s' auf liste<komma>-Element");
// The list in parentheses is fixed text, while the placeholder is the operator met: /= gives
// "Compound '/=' nicht für Ganz definiert (9.1: nur +=, -=, *=)". Whoever adds an operator for
// whole numbers must extend the list by hand.
inline constexpr auto CompoundGanzElement =
    brumo::base::FixedText("Compound '%s' nicht für Ganz definiert (9.1: nur +=, -=, *=)");
inline constexpr auto EmptyMapLiteral = brumo::base::FixedText(
    "interner Fehler: leeres MapLiteral — typeinfer hätte das ablehnen müssen");
inline constexpr auto MapLiteralValue = brumo::base::FixedText(
    "interner Fehler: MapLiteral mit Value-Typ %s — typeinfer hätte das ablehnen müssen");
inline constexpr auto MapGet =
    brumo::base::FixedText("interner Fehler: Map-Get auf %s — typeinfer hätte das ablehnen müssen");
inline constexpr auto MapOptional = brumo::base::FixedText("interner Fehler: Map-Optional auf %s");
// The backslash between the question marks keeps them from forming a trigraph. With trigraphs
// enabled, two question marks and a minus would become a tilde and the user would no longer see
// the operator. The escape itself is not printed.
inline constexpr auto CoalesceMap = brumo::base::FixedText(
    "interner Fehler: ?\?-Map mit Value-Typ %s — typeinfer hätte das ablehnen müssen");
// The same escape is needed here because two question marks followed by an equals sign are the
// trigraph for a number sign.
inline constexpr auto CoalesceAssignMap = brumo::base::FixedText(
    "interner Fehler: ?\?=-Map mit Value-Typ %s — typeinfer hätte das ablehnen müssen");
inline constexpr auto CompoundMapIndex =
    brumo::base::FixedText("Compound-Assignment auf Karten-Index ist nicht im 9.2.C-Subset");
inline constexpr auto IndexAssignNoMap =
    brumo::base::FixedText("interner Fehler: Index-Assignment-Target ist keine Karte");
// For the operator used as an expression. CoalesceAssignPlain covers its assigning form on a
// variable, where an empty state must exist as well for the operator to have anything to replace.
inline constexpr auto CoalesceNotNullable = brumo::base::FixedText(
    "interner Fehler: CoalesceOp-LHS ist nicht Nullable — typeinfer hätte das ablehnen müssen");
inline constexpr auto AssignUnknownVariable =
    brumo::base::FixedText("Zuweisung an unbekannte Variable: %s");
inline constexpr auto VarInfoMissing =
    brumo::base::FixedText("interner Fehler: VarInfo fehlt für %s");
inline constexpr auto CoalesceAssignPlain =
    brumo::base::FixedText("interner Fehler: ?\?= auf nicht-Nullable-Variable");
inline constexpr auto CoalesceAssignNoMap =
    brumo::base::FixedText("interner Fehler: ?\?=-Target ist keine Karte");
// A map with values of mixed kinds has to store them all in one boxed form. The placeholder is the
// value type for which no such form exists.
inline constexpr auto NotBoxable = brumo::base::FixedText(
    "interner Fehler: heterogene-Karte-Value-Typ %s nicht boxbar — typeinfer hätte das ablehnen "
    "müssen");
inline constexpr auto NoCast =
    brumo::base::FixedText("interner Fehler: kein wert.als_-Cast für %s");

// Module calls: the check refuses every call that would reach these.
inline constexpr auto StdlibNotInRegistry =
    brumo::base::FixedText("interner Fehler: stdlib `%s.%s` nicht in Registry");
// Module name first, function name second, matching the dotted way the call is written in the
// source.
inline constexpr auto CallNotChecked =
    brumo::base::FixedText("interner Fehler: Aufruf von %s.%s — typeinfer hätte ihn prüfen müssen");
inline constexpr auto BridgeNotDeclared =
    brumo::base::FixedText("interner Fehler: bridge `%s` nicht deklariert");
inline constexpr auto MapPromotionMissing =
    brumo::base::FixedText("interner Fehler: Map-Promotion-Bridge nicht verfügbar für %s");
inline constexpr auto ListPromotionMissing =
    brumo::base::FixedText("interner Fehler: List-Promotion-Bridge nicht verfügbar für %s");
inline constexpr auto VariadicElemType =
    brumo::base::FixedText("interner Fehler: Variadic-Element-Typ %s nicht unterstützt");
// Three values: module, constant, then the constant's type. This is the case where the registry
// knows the constant but no code exists for its type; ConstNotInRegistry is the case where the
// lookup itself finds nothing.
inline constexpr auto ConstUnhandledType =
    brumo::base::FixedText("interner Fehler: Stdlib-Konstante %s.%s hat unbehandelten Typ %s");
inline constexpr auto ConstNotInRegistry =
    brumo::base::FixedText("interner Fehler: Stdlib-Konstante %s.%s nicht in Registry");
inline constexpr auto AntwortNoCheck =
    brumo::base::FixedText("interner Fehler: Antwort.%s ohne Type-Check");
// User modules.
inline constexpr auto ModuleNotFound = brumo::base::FixedText(
    "Modul %q kann nicht gefunden werden: Datei %s.brm existiert nicht in %s");
// There is a single placeholder, so the modules that form the cycle must already be joined into
// one string. The cycle must be refused because modules are expanded into the program, and such an
// expansion would have no end.
inline constexpr auto ModuleCycle = brumo::base::FixedText("zirkulärer Import erkannt: %s");
// Differs from ModuleNotFound in that a file is there but reading it fails. The second value is
// the reason, and the lexing and parsing texts below keep the same order of module, then reason.
inline constexpr auto ModuleUnreadable =
    brumo::base::FixedText("Modul %q kann nicht gelesen werden: %v");
inline constexpr auto ModuleLexFailed = brumo::base::FixedText("Modul %q lexen fehlgeschlagen: %v");
inline constexpr auto ModuleParseFailed =
    brumo::base::FixedText("Modul %q parsen fehlgeschlagen: %v");
inline constexpr auto ModuleDestructuring = brumo::base::FixedText(
    "Modul %q: Destrukturierung auf Modul-Ebene wird im Build (noch) nicht unterstützt");
// User modules are expanded before inference and code generation, so an import still unresolved at
// a later stage is a fault of the compiler and not of the program.
inline constexpr auto ModuleUnresolved =
    brumo::base::FixedText("interner Fehler: Modul %q nicht aufgelöst");
// Expansion places a module's statements once in the program. Inside a function or a block they
// might run several times or not at all, which the built program could not reproduce, so only the
// top level is accepted.
inline constexpr auto ModuleNested = brumo::base::FixedText(
    "`nutze %s` steht in einer Funktion oder einem Block — ein gebautes Programm lädt eigene "
    "Module nur mit `nutze` auf oberster Ebene einer Datei, wo ihre Anweisungen einmal an dieser "
    "Stelle laufen");
// Module first, symbol second. Private and undefined names share one text, so the message does not
// tell the user which of the two applies.
inline constexpr auto ModuleNoExport = brumo::base::FixedText(
    "Modul %q hat kein exportiertes Symbol %q (privat oder nicht definiert)");
// A built function keeps one storage per name, chosen when it is built; the
// interpreters decide by whether the local's declaration has run.
inline constexpr auto ModuleNameUnclear = brumo::base::FixedText(
    "'%s' ist hier je nach Programmlauf die lokale Variable aus Zeile %d oder '%s' des Moduls — "
    "für den Native-Build die lokale Variable anders nennen.");
// The same ambiguity as ModuleNameUnclear, with a variable of the enclosing function as the other
// candidate. Values are the local name, the line of its declaration and the outer name: x, 4, x
// gives "lokale Variable aus Zeile 4 oder 'x' der umgebenden Funktion".
inline constexpr auto ModuleNameUnclearOuter = brumo::base::FixedText(
    "'%s' ist hier je nach Programmlauf die lokale Variable aus Zeile %d oder '%s' der "
    "umgebenden Funktion — für den Native-Build die lokale Variable anders nennen.");
// The generated module is verified before it is handed on as IR text. The placeholder takes the
// verifier's own complaint, which is usually the only clue to the wrong instruction.
inline constexpr auto VerifyFailed =
    brumo::base::FixedText("interner Fehler: LLVM-Modul ungültig: %s");

// Classes.
inline constexpr auto NoNeuMethod =
    brumo::base::FixedText("interner Fehler: keine `neu`-Methode für ");
inline constexpr auto ThisOutsideMethod = brumo::base::FixedText(
    "interner Fehler: `dies` außerhalb einer Methode (typeinfer hätte das fangen sollen)");
inline constexpr auto ThisOutsideMethodOrNeu =
    brumo::base::FixedText("interner Fehler: `dies` außerhalb einer Methode/Konstruktor");
// A lead-in without a placeholder: the name has to be appended after the final space. It is
// separate from UnknownVariable, so a change of wording in one does not reach the other.
inline constexpr auto UnknownVariableColon = brumo::base::FixedText("Unbekannte Variable: ");
inline constexpr auto ClassNotFoundQ =
    brumo::base::FixedText("interner Fehler: Klasse %q nicht gefunden");
inline constexpr auto ClassNotFound =
    brumo::base::FixedText("interner Fehler: Klasse %s nicht gefunden");
// Used where the variable's actual type can be named as well; NotInstance is the shorter text
// without it.
inline constexpr auto NotInstanceTyped =
    brumo::base::FixedText("Variable %q ist keine Klassen-Instanz (Typ %s)");
inline constexpr auto NotInstance = brumo::base::FixedText("Variable %q ist keine Klassen-Instanz");
inline constexpr auto MethodCallNonIdentifier = brumo::base::FixedText(
    "Method-Call auf einen non-Identifier-Receiver ist im Phase-9.2.D.1-Subset nicht unterstützt");
inline constexpr auto InstanceNeedsIdentifier =
    brumo::base::FixedText("Klassen-Instanz braucht einen direkten Identifier/`neu`-Ausdruck");
inline constexpr auto NoConstructor = brumo::base::FixedText(
    "interner Fehler: kein Konstruktor für Klasse %q (typeinfer hätte das fangen sollen)");
// Ends in a space without a colon, so whatever is appended continues the sentence directly.
inline constexpr auto NoStorageSlot =
    brumo::base::FixedText("interner Fehler: kein Speicher-Slot für ");
inline constexpr auto MemberNonIdentifier = brumo::base::FixedText(
    "Member-Zugriff auf einen non-Identifier-Ausdruck ist im Phase-9.2.D.0-Subset nicht "
    "unterstützt");
// The class name is needed twice, once for the complaint and once for the advice, so it must be
// passed as two arguments.
inline constexpr auto LaengeNoMagic = brumo::base::FixedText(
    "Klasse %s hat keine Magic-Method `länge` — `länge()` auf Klassen-Instanzen verlangt eine "
    "explizite Definition. Schreibe `funktion länge() { gib ... }` in Klasse %s.");
inline constexpr auto TypOneArgument = brumo::base::FixedText("typ() erwartet genau 1 Argument");
inline constexpr auto TypNotInstance =
    brumo::base::FixedText("typ(%s): Variable ist keine Klassen-Instanz");
// For an argument that is neither a name nor a `neu` expression. TypNotInstance handles a plain
// name whose variable holds something else, and can therefore quote it.
inline constexpr auto TypNeedsInstance = brumo::base::FixedText(
    "typ() braucht eine direkte Klassen-Instanz als Argument (Identifier oder `neu`-Ausdruck)");
inline constexpr auto NoClassNameText =
    brumo::base::FixedText("interner Fehler: kein C-string für Klassen-Name ");
inline constexpr auto InstanceOperator =
    brumo::base::FixedText("Operator '%s' zwischen Klassen-Instanzen nicht unterstützt");
// The values are class, operator, class. The class repeats as in LaengeNoMagic, but with the
// operator between, so the two calls cannot share an argument list.
inline constexpr auto NoVergleichtMit = brumo::base::FixedText(
    "Klasse %s hat keine Magic-Method `vergleicht_mit` — Vergleichs-Operator `%s` zwischen "
    "Klassen-Instanzen ist im Phase-9.2.D.2-Subset nicht erlaubt. Definiere `funktion "
    "vergleicht_mit(andere) { gib ... }` in Klasse %s.");
// Five values: operator, class and method, the class the method accepts, and a phrase for the
// right side. That phrase is MagicCompareRight already filled in, or MagicCompareUnknown: with
// class Auto the middle reads "rechts kann hier ein Objekt der Klasse Auto stehen".
inline constexpr auto MagicCompareClass = brumo::base::FixedText(
    "Vergleichs-Operator `%s`: `%s.%s` nimmt nur Objekte der Klasse %s und ihrer Unterklassen, "
    "rechts kann hier %s stehen — vergleiche nur Objekte, deren Klasse zur Methode passt, "
    "oder vergleiche ihre Felder direkt");
inline constexpr auto MagicCompareRight = brumo::base::FixedText("ein Objekt der Klasse %s");
inline constexpr auto MagicCompareUnknown =
    brumo::base::FixedText("ein Objekt einer hier nicht bekannten Klasse");
// The only one of the four super texts that a program can provoke by itself. The three after it
// report missing pieces once super was accepted as standing in a method or constructor.
inline constexpr auto SuperOutside =
    brumo::base::FixedText("super darf nur in Methoden- oder Konstruktor-Bodies verwendet werden");
inline constexpr auto SuperNoDies =
    brumo::base::FixedText("interner Fehler: kein dies-Slot bei super-Call");
inline constexpr auto SuperNoInit =
    brumo::base::FixedText("interner Fehler: keine _init-Funktion für %s");
// The method is given twice, first as written after super, then behind the class it was looked up
// in: "super.zähle (Zähler.zähle)".
inline constexpr auto SuperNoFunction =
    brumo::base::FixedText("interner Fehler: keine IR-Funktion für super.%s (%s.%s)");
inline constexpr auto SafeReceiverIdentifier = brumo::base::FixedText(
    "interner Fehler: Safe-Member-Receiver muss Identifier sein (typeinfer hätte das fangen "
    "sollen)");
// The safe access needs two facts about the variable: that its type is a nullable class, and which
// class that is. Without the class name no field position can be found.
inline constexpr auto SafeReceiverType =
    brumo::base::FixedText("interner Fehler: ?.feld auf Variable ohne ?Klasse-Typ + ClassName");
inline constexpr auto SafeNoSlot =
    brumo::base::FixedText("interner Fehler: kein Slot für Variable ");
// The type word typ() gives for a caught error of the runtime.
inline constexpr auto FehlerTypeWord = brumo::base::FixedText("Fehler");

// Linking.
inline constexpr auto ClangNotAt = brumo::base::FixedText("clang nicht gefunden unter %q");
// The host's advice: Debian's packages. Asked for only where a clang runs:
// without a bundle, where the C runtime is not where the link inside brumo
// finds it (or for a system root).
inline constexpr auto ClangMissing = brumo::base::FixedText(
    "die C-Laufzeit zum Linken fehlt, und clang ist nicht im PATH zu finden — bitte die "
    "Debian-Pakete libc6-dev und libstdc++-12-dev installieren (apt install libc6-dev "
    "libstdc++-12-dev)");
// Belongs to the choice of gcc as the linker, so it advises installing gcc alone instead of the C
// runtime packages named in ClangMissing.
inline constexpr auto GccMissing = brumo::base::FixedText(
    "gcc ist nicht im PATH zu finden — bitte das Debian-Paket gcc installieren (apt install gcc)");
// Linking works in a fresh temporary folder, so this failure comes before anything can be written
// or compiled. The write failures that follow each name their file, because the cause alone may
// not say which one it was.
inline constexpr auto TempDir = brumo::base::FixedText("temp-Verzeichnis: %w");
inline constexpr auto BridgeWrite =
    brumo::base::FixedText("bridge.a konnte nicht geschrieben werden: %w");
inline constexpr auto HeaderWrite =
    brumo::base::FixedText("bridge.h konnte nicht geschrieben werden: %w");
inline constexpr auto JmpWrite =
    brumo::base::FixedText("bridge_jmp.c konnte nicht geschrieben werden: %w");
inline constexpr auto InvokeWrite =
    brumo::base::FixedText("bridge_invoke.c konnte nicht geschrieben werden: %w");
inline constexpr auto LibgcWrite =
    brumo::base::FixedText("libgc.a konnte nicht geschrieben werden: %w");
inline constexpr auto IrWrite =
    brumo::base::FixedText("LLVM-IR konnte nicht geschrieben werden: %w");
// First the status, then a line break and the tool's complete output. A test compares the
// beginning up to that line break, "clang (compile) fehlgeschlagen: exit status 1", so the wording
// and the break cannot be changed here alone.
inline constexpr auto CompileFailed =
    brumo::base::FixedText("clang (compile) fehlgeschlagen: %w\n%s");
// Differs from CompileFailed only in the parentheses, which tell the user that a C helper failed
// to compile and not the program's own IR.
inline constexpr auto JmpCompileFailed =
    brumo::base::FixedText("clang (bridge_jmp.c) fehlgeschlagen: %w\n%s");
inline constexpr auto InvokeCompileFailed =
    brumo::base::FixedText("clang (bridge_invoke.c) fehlgeschlagen: %w\n%s");
// Takes the linker's name before the status and the output, because more than one linker can be in
// use. LinkWithLld delivers its failure in the same two parts: "exit status 1", for example, and
// what lld printed.
inline constexpr auto LinkFailed = brumo::base::FixedText("linker (%s) fehlgeschlagen: %w\n%s");
// A notice and not an error, since an unreadable icon must not fail the build. It carries its own
// line break, unlike the error texts around it.
inline constexpr auto IconUnreadable =
    brumo::base::FixedText("Hinweis: Icon %q nicht lesbar (%v) — .exe ohne eigenes Icon\n");
// By this point the executable is already linked; what failed is putting it at the output path, so
// the cause lies with that path and not with the program.
inline constexpr auto MoveFailed = brumo::base::FixedText("Binary an Zielpfad verschieben: %w");
// Two window systems cannot share one program, so the combination is refused with an explanation
// of what each module is for, which lets the user choose without looking further.
inline constexpr auto GuiUndGrafik = brumo::base::FixedText(
    "`nutze gui` und `nutze grafik` gehen nicht im selben Programm: gui ist für Werkzeuge mit "
    "Knöpfen und Menüs, grafik für Spiele mit 60 Bildern pro Sekunde. Beide bringen ein eigenes "
    "Fenstersystem mit, und die beiden vertragen sich in einem Programm nicht. Teile das Programm "
    "in zwei, oder entscheide dich für eines.");

}  // namespace brumo::llvm::msg
