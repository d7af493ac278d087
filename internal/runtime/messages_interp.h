// Texts of the interpreter, the built-in functions and the module loader that
// users see. The value layer keeps its own texts in messages.h.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::runtime::msg::interp {

// Subject words of the checks.
inline constexpr auto SubjectCondition = brumo::base::FixedText("Bedingung");
// Subject words are one half of a sentence; they read correctly in front of a text such as "%s
// erwartet wahrheit, bekam %s". A replacement must therefore be a noun or operator name that can
// begin a sentence of that form.
inline constexpr auto SubjectNot = brumo::base::FixedText("nicht");
inline constexpr auto SubjectNegation = brumo::base::FixedText("Negation");
inline constexpr auto SubjectLoopStart = brumo::base::FixedText("Schleifen-Startwert");
inline constexpr auto SubjectLoopEnd = brumo::base::FixedText("Schleifen-Endwert");
inline constexpr auto SubjectLoopStep = brumo::base::FixedText("Schritt-Wert");
// Start and end of a range have their own words, apart from the loop bounds above, so a message
// can say which of the two constructs held the bad value.
inline constexpr auto SubjectRangeStart = brumo::base::FixedText("Bereichs-Start");
inline constexpr auto SubjectRangeEnd = brumo::base::FixedText("Bereichs-Ende");

// Fixed names.
inline constexpr auto TopLevel = brumo::base::FixedText("<top-level>");
inline constexpr auto Lambda = brumo::base::FixedText("<lambda>");
inline constexpr auto MethodWithoutName = brumo::base::FixedText("<methode>");
inline constexpr auto InstanceWord = brumo::base::FixedText("Instanz");

// Statements.
inline constexpr auto UnknownStatement =
    brumo::base::FixedText("interner Fehler: unbekannter Statement-Typ %T");
// A step of 0 would leave the counter where it started, so the loop could not reach its end value.
inline constexpr auto StepZero = brumo::base::FixedText("Schrittweite darf nicht 0 sein");
// An open range has its own text because `bereich` is among the accepted kinds of
// ForEachBadCollection; the kind error would tell the user to pass what they already passed.
inline constexpr auto ForEachOpenRange =
    brumo::base::FixedText("wiederhole über offenen Bereich nicht möglich");
// The accepted kinds are written out by hand here and again in MembershipKind and
// VmMembershipKind. A new kind that can be walked or searched has to be added to the texts as well
// as to the code.
inline constexpr auto ForEachBadCollection =
    brumo::base::FixedText("wiederhole erwartet liste, karte, bereich oder text — bekam %s");
// Adjacent literals join into one string without a separator, so the blank at the end of a piece
// is part of the sentence: without it, "Funktion " and "ohne" would run together as
// "Funktionohne". The same holds for the other texts split over lines.
inline constexpr auto ProcedureAsValue = brumo::base::FixedText(
    "Aufruf von %q gibt nichts zurück und kann nicht als Wert benutzt werden — eine Funktion "
    "ohne `gib` (oder mit nur `gib nichts`) ist eine Prozedur und wird als eigene Zeile "
    "aufgerufen");

// Expressions.
inline constexpr auto ThisOutsideMethod =
    brumo::base::FixedText("dies ist nur innerhalb einer Methode definiert");
// %q marks a name from the user's program and %s a type word or other plain text; keep that split
// so that names stand out in the sentence.
inline constexpr auto UnknownVariable = brumo::base::FixedText("unbekannte Variable %q");
inline constexpr auto SpreadMisplaced =
    brumo::base::FixedText("Spread (...) ist nur in Listen oder Aufrufen erlaubt");
inline constexpr auto UnknownExpression =
    brumo::base::FixedText("interner Fehler: unbekannter Ausdrucks-Typ %T");
// The slot takes the type word of the rejected key, not the key itself; a list used as a key reads
// "ist liste".
inline constexpr auto MapKeyKind =
    brumo::base::FixedText("Karten-Schlüssel muss text oder Zahl sein, ist %s");
inline constexpr auto UnknownOperator = brumo::base::FixedText("unbekannter Operator %q");
// Two slots in fixed order: first whose gleicht() ran, then the kind it returned. Both are plain
// text, so swapped arguments would still format and just give a wrong sentence.
inline constexpr auto MagicEqualsResult =
    brumo::base::FixedText("Magic-Method gleicht() von %s: Rückgabe muss wahrheit sein, war %s");
// Three number kinds are allowed here, whereas gleicht() must return wahrheit: a yes or no could
// not tell smaller from greater.
inline constexpr auto MagicCompareResult = brumo::base::FixedText(
    "Magic-Method vergleicht_mit() von %s: Rückgabe muss ganz/komma/dezimal sein, war %s");
inline constexpr auto UnknownUnary = brumo::base::FixedText("unbekannter Unär-Operator %q");
// Begins like UnknownVariable but adds the way out, because a failed assignment often means that
// the variable was not yet introduced with `nimm`.
inline constexpr auto AssignUnknown =
    brumo::base::FixedText("unbekannte Variable %q — verwende `nimm` zum Definieren");
inline constexpr auto MemberAssignKind =
    brumo::base::FixedText("Member-Zuweisung erwartet karte oder instanz, bekam %s");
inline constexpr auto BadAssignTarget = brumo::base::FixedText("ungültiges Zuweisungs-Ziel");
// The module comes first, the symbol second. The text names both causes, private and undefined, so
// the user learns that the name may exist without being exported.
inline constexpr auto ModuleNoExport = brumo::base::FixedText(
    "Modul %q hat kein exportiertes Symbol %q (privat oder nicht definiert)");
// The length is counted in bytes, since a body that is not valid UTF-8 has no character count. The
// hint leads to the field that works without decoding.
inline constexpr auto AntwortNotUtf8 = brumo::base::FixedText(
    "Antwort.inhalt: Body ist kein gültiges UTF-8 (länge=%d bytes) — verwende .bytes");
// The seven field names are typed into the text; adding or renaming a field of an Antwort means
// changing this list too.
inline constexpr auto AntwortNoField = brumo::base::FixedText(
    "Antwort hat kein Feld %q (verfügbar: status, inhalt, bytes, header, dauer_ms, url, "
    "erfolgreich)");
// The member name comes first, without its dot, because the text supplies the dot: "x" on a ganz
// reads "Member-Zugriff (.x) auf ganz nicht möglich".
inline constexpr auto MemberAccessKind =
    brumo::base::FixedText("Member-Zugriff (.%s) auf %s nicht möglich");
inline constexpr auto NotCallable = brumo::base::FixedText("%s ist nicht aufrufbar");

// Calls, classes and instances.
inline constexpr auto FunctionNeedsVM =
    brumo::base::FixedText("Funktion %q ist VM-kompiliert und braucht aktive VM (--vm)");
inline constexpr auto MethodNeedsVM =
    brumo::base::FixedText("Methode %q ist VM-kompiliert und braucht aktive VM (--vm)");
inline constexpr auto MethodUndefined = brumo::base::FixedText("Methode %q ist nicht definiert");
// The slots are name, expected count, given count. A function `f` with two parameters called with
// three arguments reads "erwartet 2, bekam 3". TooFewArgs keeps the same order.
inline constexpr auto TooManyArgs =
    brumo::base::FixedText("Funktion %q: zu viele Argumente (erwartet %d, bekam %d)");
inline constexpr auto TooFewArgs =
    brumo::base::FixedText("Funktion %q: zu wenige Argumente (erwartet %d, bekam %d)");
inline constexpr auto MissingPatternArg =
    brumo::base::FixedText("fehlendes Argument für Pattern-Parameter");
// The limit is a slot, not a number in the text, so the message stays right when the limit is
// changed.
inline constexpr auto StackTooDeep = brumo::base::FixedText(
    "Aufruf-Stack zu tief (>%d Frames) — möglicherweise unendliche Rekursion");
// The native stack used up before the frame limit: memory the program lacks.
inline constexpr auto StackExhausted =
    brumo::base::FixedText("Speicher erschöpft: das Programm braucht mehr Speicher als vorhanden");
// komma is binary and dezimal exact: 0.1 has no exact binary form, so a function returning now one
// and now the other would mix rounded and exact results. The text asks the user to settle on one
// kind.
inline constexpr auto ReturnKindWall = brumo::base::FixedText(
    "Funktion %q: die Rückgabetypen mischen komma (IEEE-754) und dezimal (exakt) — vereinheitliche "
    "sie (überall komma oder überall dezimal, z.B. via als_komma(...)/als_dezimal(...))");
inline constexpr auto ParentUndefined =
    brumo::base::FixedText("Eltern-Klasse %q ist nicht definiert");
// For a name that exists but holds something else; the second slot is the kind found. A name that
// does not exist belongs to ClassUndefined. NotAModule and ModuleUndefined divide the cases in the
// same way.
inline constexpr auto NotAClass = brumo::base::FixedText("%q ist keine Klasse, sondern %s");
inline constexpr auto ClassUndefined = brumo::base::FixedText("Klasse %q ist nicht definiert");
inline constexpr auto ModuleUndefined = brumo::base::FixedText("Modul %q ist nicht definiert");
inline constexpr auto NotAModule = brumo::base::FixedText("%q ist kein Modul, sondern %s");
// The complaint is about the arguments, not the call: by its wording, a class without `neu` may
// still be called with empty parentheses.
inline constexpr auto NoConstructor = brumo::base::FixedText(
    "Klasse %q hat keinen Konstruktor (funktion neu), darf also nicht mit Argumenten aufgerufen "
    "werden");
inline constexpr auto SuperOutsideMethod =
    brumo::base::FixedText("super darf nur in Methoden-Bodies verwendet werden");
inline constexpr auto SuperAnchorNotClass =
    brumo::base::FixedText("super: interner Fehler — Anker ist keine Klasse (sondern %s)");
inline constexpr auto SuperNoParent =
    brumo::base::FixedText("super: Klasse %q hat keine Eltern-Klasse");
// The "(n)" covers the whole chain of ancestors. The first slot is the class whose ancestors were
// searched, the second the method that none of them has.
inline constexpr auto SuperNoMethod =
    brumo::base::FixedText("super: Eltern-Klasse(n) von %q haben keine Methode %q");
inline constexpr auto SuperNoThis =
    brumo::base::FixedText("super: kein 'dies' im Scope (sollte nicht passieren)");
inline constexpr auto SuperThisNotInstance =
    brumo::base::FixedText("super: 'dies' ist keine Instanz (sondern %s)");
inline constexpr auto MagicTextResult =
    brumo::base::FixedText("Magic-Method als_text() von %s: Rückgabe muss text sein, war %s");
// Same four kinds as VmMembershipKind but worded differently, so the two texts are not
// interchangeable where output is compared word for word.
inline constexpr auto MembershipKind =
    brumo::base::FixedText("in-Operator: rechte Seite muss liste/karte/bereich/text sein, ist %s");

// Operations of the bytecode machine.
inline constexpr auto VmMembershipKind =
    brumo::base::FixedText("in: Collection muss liste/karte/bereich/text sein, war %s");
// Needed next to VmMembershipKind, which lists `bereich` as accepted and would contradict itself
// if it were used for an open range.
inline constexpr auto VmMembershipOpenRange =
    brumo::base::FixedText("in bereich: offene Bereiche werden nicht unterstützt");
// The part's position comes first, then the kind found there. It is marked as an internal error
// because the user's program cannot cause it by a wrong value alone.
inline constexpr auto InterpolationPartKind =
    brumo::base::FixedText("interner Fehler: Interpolations-Teil %d ist %s, erwartet text");

// Module loader.
inline constexpr auto ModuleFileMissing =
    brumo::base::FixedText("Datei %s.brm existiert nicht in %s");
// The reason follows the colon; ModuleFileMissing is worded so that it can stand there.
inline constexpr auto ModuleNotFound =
    brumo::base::FixedText("Modul %q kann nicht gefunden werden: %v");
// One slot for the whole cycle, so the names must already be joined into a single string before
// formatting.
inline constexpr auto ModuleCycle = brumo::base::FixedText("zirkulärer Import erkannt: %s");
inline constexpr auto ModuleUnreadable =
    brumo::base::FixedText("Modul %q kann nicht gelesen werden: %v");
inline constexpr auto ModuleLexFailed = brumo::base::FixedText("Modul %q lexen fehlgeschlagen: %v");
inline constexpr auto ModuleParseFailed =
    brumo::base::FixedText("Modul %q parsen fehlgeschlagen: %v");
// This text wraps the error from inside the module and uses %w where the read, lex and parse texts
// use %v; keep the verb when rewording.
inline constexpr auto ModuleFailed = brumo::base::FixedText("Fehler in Modul %q: %w");

// Built-in functions.
inline constexpr auto InputMarker = brumo::base::FixedText(
    "\x1e"
    "brumo-input-request\x1e\n");
// Zero arguments are valid here, so the text fits calls with two or more.
inline constexpr auto FrageArgs =
    brumo::base::FixedText("frage() erwartet 0 oder 1 Argument, bekam %d");
inline constexpr auto InputError = brumo::base::FixedText("Eingabe-Fehler: %w");
// A bare word without a slot, short enough to follow the colon of InputError.
inline constexpr auto Eof = brumo::base::FixedText("EOF");
// The expected count is part of the sentence and the one slot is the given count. CheckArgCount
// passes member, expected and given count, so these built-in texts do not fit it.
inline constexpr auto AlsTextArgs =
    brumo::base::FixedText("als_text() erwartet 1 Argument, bekam %d");
inline constexpr auto LaengeArgs = brumo::base::FixedText("länge() erwartet 1 Argument, bekam %d");
// A range without an end has no finite number of elements, so there is no length to report.
inline constexpr auto LaengeOpenRange =
    brumo::base::FixedText("länge eines offenen Bereichs nicht definiert");
// The second slot is the returned number, for example -1, while in LaengeMagicKind it is the
// returned kind. Zero is a valid length, hence "≥ 0".
inline constexpr auto LaengeMagicNegative =
    brumo::base::FixedText("Magic-Method länge() von %s: Rückgabe muss ≥ 0 sein, war %s");
inline constexpr auto LaengeMagicKind =
    brumo::base::FixedText("Magic-Method länge() von %s: Rückgabe muss ganz sein, war %s");
inline constexpr auto LaengeUndefined = brumo::base::FixedText("länge nicht definiert für %s");
inline constexpr auto BytesLaengeKind =
    brumo::base::FixedText("bytes_länge erwartet text, bekam %s");
inline constexpr auto BytesLaengeArgs =
    brumo::base::FixedText("bytes_länge() erwartet 1 Argument, bekam %d");
inline constexpr auto ZeichenLaengeKind =
    brumo::base::FixedText("zeichen_länge erwartet text, bekam %s");
inline constexpr auto ZeichenLaengeArgs =
    brumo::base::FixedText("zeichen_länge() erwartet 1 Argument, bekam %d");
inline constexpr auto TypArgs = brumo::base::FixedText("typ() erwartet 1 Argument, bekam %d");
inline constexpr auto DokuArgs = brumo::base::FixedText("doku() erwartet 1 Argument, bekam %d");
inline constexpr auto AlsGanzArgs =
    brumo::base::FixedText("als_ganz() erwartet 1 Argument, bekam %d");
// NaN and the infinities are komma values without an integer counterpart, so they need a text of
// their own: the kind komma is not what is wrong.
inline constexpr auto AlsGanzNaN =
    brumo::base::FixedText("als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln");
// Shows the text itself in quotes, so blanks or stray characters in it become visible; AlsGanzKind
// shows just the type word.
inline constexpr auto AlsGanzText = brumo::base::FixedText("kann %q nicht in ganz umwandeln");
inline constexpr auto AlsGanzKind =
    brumo::base::FixedText("als_ganz: kann %s nicht in ganz umwandeln");
inline constexpr auto AlsKommaArgs =
    brumo::base::FixedText("als_komma() erwartet 1 Argument, bekam %d");
inline constexpr auto AlsKommaText = brumo::base::FixedText("kann %q nicht in komma umwandeln");
inline constexpr auto AlsKommaKind =
    brumo::base::FixedText("als_komma: kann %s nicht in komma umwandeln");
inline constexpr auto AlsDezimalArgs =
    brumo::base::FixedText("als_dezimal() erwartet 1 Argument, bekam %d");
inline constexpr auto AlsDezimalNaN =
    brumo::base::FixedText("als_dezimal: NaN/Inf lässt sich nicht in dezimal umwandeln");
// The reader's own description fills the slot, so this text adds nothing but the function name in
// front.
inline constexpr auto AlsDezimalRead = brumo::base::FixedText("als_dezimal: %v");
inline constexpr auto AlsDezimalText = brumo::base::FixedText("kann %q nicht in dezimal umwandeln");
inline constexpr auto AlsDezimalKind =
    brumo::base::FixedText("als_dezimal: kann %s nicht in dezimal umwandeln");
inline constexpr auto ExaktNaN = brumo::base::FixedText("als_dezimal_exakt: NaN/Inf nicht erlaubt");
inline constexpr auto ExaktKind =
    brumo::base::FixedText("als_dezimal_exakt erwartet komma, bekam %s");
inline constexpr auto ExaktArgs =
    brumo::base::FixedText("als_dezimal_exakt() erwartet 1 Argument, bekam %d");
// The inner quotes are escaped so that the user sees == "" as it would be typed in a program.
inline constexpr auto AlsWahrheit = brumo::base::FixedText(
    "als_wahrheit: %s lässt sich nicht ableiten — verwende explizit '== 0' / '== \"\"' o.ä.");
inline constexpr auto AlsWahrheitArgs =
    brumo::base::FixedText("als_wahrheit() erwartet 1 Argument, bekam %d");
// One or two arguments are valid, so the text covers none as well as three and more.
inline constexpr auto RundenArgs =
    brumo::base::FixedText("runden() erwartet 1 oder 2 Argumente, bekam %d");
inline constexpr auto RundenPlaces =
    brumo::base::FixedText("runden: Stellen-Argument muss ganz sein, bekam %s");
// The bounds are those of a signed 32-bit integer, typed into the text, and must follow the check
// if it changes. The rejected value, for example 3000000000, goes in as text, so its size does not
// matter.
inline constexpr auto RundenPlacesRange = brumo::base::FixedText(
    "runden: Stellen-Argument %s liegt außerhalb des erlaubten Bereichs (-2147483648 bis "
    "2147483647)");
inline constexpr auto RundenKind = brumo::base::FixedText("runden nicht definiert für %s");
inline constexpr auto AufrundenKind = brumo::base::FixedText("aufrunden nicht definiert für %s");
inline constexpr auto AufrundenArgs =
    brumo::base::FixedText("aufrunden() erwartet 1 Argument, bekam %d");
inline constexpr auto AbrundenKind = brumo::base::FixedText("abrunden nicht definiert für %s");
inline constexpr auto AbrundenArgs =
    brumo::base::FixedText("abrunden() erwartet 1 Argument, bekam %d");
inline constexpr auto AbschneidenKind =
    brumo::base::FixedText("abschneiden nicht definiert für %s");
inline constexpr auto AbschneidenArgs =
    brumo::base::FixedText("abschneiden() erwartet 1 Argument, bekam %d");
// One text for each of the three positions, so the user can tell which argument to correct without
// counting.
inline constexpr auto FastGleichFirst =
    brumo::base::FixedText("fast_gleich: erstes Argument muss eine Zahl sein, ist %s");
inline constexpr auto FastGleichSecond =
    brumo::base::FixedText("fast_gleich: zweites Argument muss eine Zahl sein, ist %s");
inline constexpr auto FastGleichTolerance =
    brumo::base::FixedText("fast_gleich: Toleranz muss eine Zahl sein, ist %s");
inline constexpr auto FastGleichArgs =
    brumo::base::FixedText("fast_gleich() erwartet 3 Argumente, bekam %d");
inline constexpr auto KopiereArgs =
    brumo::base::FixedText("kopiere() erwartet 1 Argument, bekam %d");
inline constexpr auto FuegeHinzuKind =
    brumo::base::FixedText("füge_hinzu: erstes Argument muss liste sein, ist %s");
inline constexpr auto FuegeHinzuArgs =
    brumo::base::FixedText("füge_hinzu() erwartet 2 Argumente, bekam %d");
// An empty list is still a liste, so this case needs its own text beside EntferneKind.
inline constexpr auto EntferneLeer = brumo::base::FixedText("entferne_letztes: Liste ist leer");
inline constexpr auto EntferneKind =
    brumo::base::FixedText("entferne_letztes: erwartet liste, bekam %s");
inline constexpr auto EntferneArgs =
    brumo::base::FixedText("entferne_letztes() erwartet 1 Argument, bekam %d");
inline constexpr auto SchluesselKind =
    brumo::base::FixedText("schluessel: erwartet karte, bekam %s");
inline constexpr auto SchluesselArgs =
    brumo::base::FixedText("schluessel() erwartet 1 Argument, bekam %d");

}  // namespace brumo::runtime::msg::interp
