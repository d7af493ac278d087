// Texts of the interpreter, the built-in functions and the module loader that
// users see. The value layer keeps its own texts in messages.h.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::runtime::msg::interp {

// Subject words of the checks.
inline constexpr brumo::base::FixedText SubjectCondition = "Bedingung";
inline constexpr brumo::base::FixedText SubjectNot = "nicht";
inline constexpr brumo::base::FixedText SubjectNegation = "Negation";
inline constexpr brumo::base::FixedText SubjectLoopStart = "Schleifen-Startwert";
inline constexpr brumo::base::FixedText SubjectLoopEnd = "Schleifen-Endwert";
inline constexpr brumo::base::FixedText SubjectLoopStep = "Schritt-Wert";
inline constexpr brumo::base::FixedText SubjectRangeStart = "Bereichs-Start";
inline constexpr brumo::base::FixedText SubjectRangeEnd = "Bereichs-Ende";

// Fixed names.
inline constexpr brumo::base::FixedText TopLevel = "<top-level>";
inline constexpr brumo::base::FixedText Lambda = "<lambda>";
inline constexpr brumo::base::FixedText MethodWithoutName = "<methode>";
inline constexpr brumo::base::FixedText InstanceWord = "Instanz";

// Statements.
inline constexpr brumo::base::FixedText UnknownStatement =
    "interner Fehler: unbekannter Statement-Typ %T";
inline constexpr brumo::base::FixedText StepZero = "Schrittweite darf nicht 0 sein";
inline constexpr brumo::base::FixedText ForEachOpenRange =
    "wiederhole über offenen Bereich nicht möglich";
inline constexpr brumo::base::FixedText ForEachBadCollection =
    "wiederhole erwartet liste, karte, bereich oder text — bekam %s";
inline constexpr brumo::base::FixedText ProcedureAsValue =
    "Aufruf von %q gibt nichts zurück und kann nicht als Wert benutzt werden — eine Funktion "
    "ohne `gib` (oder mit nur `gib nichts`) ist eine Prozedur und wird als eigene Zeile aufgerufen";

// Expressions.
inline constexpr brumo::base::FixedText ThisOutsideMethod =
    "dies ist nur innerhalb einer Methode definiert";
inline constexpr brumo::base::FixedText UnknownVariable = "unbekannte Variable %q";
inline constexpr brumo::base::FixedText SpreadMisplaced =
    "Spread (...) ist nur in Listen oder Aufrufen erlaubt";
inline constexpr brumo::base::FixedText UnknownExpression =
    "interner Fehler: unbekannter Ausdrucks-Typ %T";
inline constexpr brumo::base::FixedText MapKeyKind =
    "Karten-Schlüssel muss text oder Zahl sein, ist %s";
inline constexpr brumo::base::FixedText UnknownOperator = "unbekannter Operator %q";
inline constexpr brumo::base::FixedText MagicEqualsResult =
    "Magic-Method gleicht() von %s: Rückgabe muss wahrheit sein, war %s";
inline constexpr brumo::base::FixedText MagicCompareResult =
    "Magic-Method vergleicht_mit() von %s: Rückgabe muss ganz/komma/dezimal sein, war %s";
inline constexpr brumo::base::FixedText UnknownUnary = "unbekannter Unär-Operator %q";
inline constexpr brumo::base::FixedText AssignUnknown =
    "unbekannte Variable %q — verwende `nimm` zum Definieren";
inline constexpr brumo::base::FixedText MemberAssignKind =
    "Member-Zuweisung erwartet karte oder instanz, bekam %s";
inline constexpr brumo::base::FixedText BadAssignTarget = "ungültiges Zuweisungs-Ziel";
inline constexpr brumo::base::FixedText ModuleNoExport =
    "Modul %q hat kein exportiertes Symbol %q (privat oder nicht definiert)";
inline constexpr brumo::base::FixedText AntwortNotUtf8 =
    "Antwort.inhalt: Body ist kein gültiges UTF-8 (länge=%d bytes) — verwende .bytes";
inline constexpr brumo::base::FixedText AntwortNoField =
    "Antwort hat kein Feld %q (verfügbar: status, inhalt, bytes, header, dauer_ms, url, "
    "erfolgreich)";
inline constexpr brumo::base::FixedText MemberAccessKind =
    "Member-Zugriff (.%s) auf %s nicht möglich";
inline constexpr brumo::base::FixedText NotCallable = "%s ist nicht aufrufbar";

// Calls, classes and instances.
inline constexpr brumo::base::FixedText FunctionNeedsVM =
    "Funktion %q ist VM-kompiliert und braucht aktive VM (--vm)";
inline constexpr brumo::base::FixedText MethodNeedsVM =
    "Methode %q ist VM-kompiliert und braucht aktive VM (--vm)";
inline constexpr brumo::base::FixedText MethodUndefined = "Methode %q ist nicht definiert";
inline constexpr brumo::base::FixedText TooManyArgs =
    "Funktion %q: zu viele Argumente (erwartet %d, bekam %d)";
inline constexpr brumo::base::FixedText TooFewArgs =
    "Funktion %q: zu wenige Argumente (erwartet %d, bekam %d)";
inline constexpr brumo::base::FixedText MissingPatternArg =
    "fehlendes Argument für Pattern-Parameter";
inline constexpr brumo::base::FixedText StackTooDeep =
    "Aufruf-Stack zu tief (>%d Frames) — möglicherweise unendliche Rekursion";
inline constexpr brumo::base::FixedText ReturnKindWall =
    "Funktion %q: die Rückgabetypen mischen komma (IEEE-754) und dezimal (exakt) — vereinheitliche "
    "sie (überall komma oder überall dezimal, z.B. via als_komma(...)/als_dezimal(...))";
inline constexpr brumo::base::FixedText ParentUndefined = "Eltern-Klasse %q ist nicht definiert";
inline constexpr brumo::base::FixedText NotAClass = "%q ist keine Klasse, sondern %s";
inline constexpr brumo::base::FixedText ClassUndefined = "Klasse %q ist nicht definiert";
inline constexpr brumo::base::FixedText ModuleUndefined = "Modul %q ist nicht definiert";
inline constexpr brumo::base::FixedText NotAModule = "%q ist kein Modul, sondern %s";
inline constexpr brumo::base::FixedText NoConstructor =
    "Klasse %q hat keinen Konstruktor (funktion neu), darf also nicht mit Argumenten aufgerufen "
    "werden";
inline constexpr brumo::base::FixedText SuperOutsideMethod =
    "super darf nur in Methoden-Bodies verwendet werden";
inline constexpr brumo::base::FixedText SuperAnchorNotClass =
    "super: interner Fehler — Anker ist keine Klasse (sondern %s)";
inline constexpr brumo::base::FixedText SuperNoParent = "super: Klasse %q hat keine Eltern-Klasse";
inline constexpr brumo::base::FixedText SuperNoMethod =
    "super: Eltern-Klasse(n) von %q haben keine Methode %q";
inline constexpr brumo::base::FixedText SuperNoThis =
    "super: kein 'dies' im Scope (sollte nicht passieren)";
inline constexpr brumo::base::FixedText SuperThisNotInstance =
    "super: 'dies' ist keine Instanz (sondern %s)";
inline constexpr brumo::base::FixedText MagicTextResult =
    "Magic-Method als_text() von %s: Rückgabe muss text sein, war %s";
inline constexpr brumo::base::FixedText MembershipKind =
    "in-Operator: rechte Seite muss liste/karte/bereich/text sein, ist %s";

// Operations of the bytecode machine.
inline constexpr brumo::base::FixedText VmMembershipKind =
    "in: Collection muss liste/karte/bereich/text sein, war %s";
inline constexpr brumo::base::FixedText VmMembershipOpenRange =
    "in bereich: offene Bereiche werden nicht unterstützt";
inline constexpr brumo::base::FixedText InterpolationPartKind =
    "interner Fehler: Interpolations-Teil %d ist %s, erwartet text";

// Module loader.
inline constexpr brumo::base::FixedText ModuleFileMissing = "Datei %s.brm existiert nicht in %s";
inline constexpr brumo::base::FixedText ModuleNotFound = "Modul %q kann nicht gefunden werden: %v";
inline constexpr brumo::base::FixedText ModuleCycle = "zirkulärer Import erkannt: %s";
inline constexpr brumo::base::FixedText ModuleUnreadable = "Modul %q kann nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText ModuleLexFailed = "Modul %q lexen fehlgeschlagen: %v";
inline constexpr brumo::base::FixedText ModuleParseFailed = "Modul %q parsen fehlgeschlagen: %v";
inline constexpr brumo::base::FixedText ModuleFailed = "Fehler in Modul %q: %w";

// Built-in functions.
inline constexpr brumo::base::FixedText InputMarker =
    "\x1e"
    "brumo-input-request\x1e\n";
inline constexpr brumo::base::FixedText FrageArgs = "frage() erwartet 0 oder 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText InputError = "Eingabe-Fehler: %w";
inline constexpr brumo::base::FixedText Eof = "EOF";
inline constexpr brumo::base::FixedText AlsTextArgs = "als_text() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText LaengeArgs = "länge() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText LaengeOpenRange =
    "länge eines offenen Bereichs nicht definiert";
inline constexpr brumo::base::FixedText LaengeMagicNegative =
    "Magic-Method länge() von %s: Rückgabe muss ≥ 0 sein, war %s";
inline constexpr brumo::base::FixedText LaengeMagicKind =
    "Magic-Method länge() von %s: Rückgabe muss ganz sein, war %s";
inline constexpr brumo::base::FixedText LaengeUndefined = "länge nicht definiert für %s";
inline constexpr brumo::base::FixedText BytesLaengeKind = "bytes_länge erwartet text, bekam %s";
inline constexpr brumo::base::FixedText BytesLaengeArgs =
    "bytes_länge() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText ZeichenLaengeKind = "zeichen_länge erwartet text, bekam %s";
inline constexpr brumo::base::FixedText ZeichenLaengeArgs =
    "zeichen_länge() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText TypArgs = "typ() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText DokuArgs = "doku() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AlsGanzArgs = "als_ganz() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AlsGanzNaN =
    "als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln";
inline constexpr brumo::base::FixedText AlsGanzText = "kann %q nicht in ganz umwandeln";
inline constexpr brumo::base::FixedText AlsGanzKind = "als_ganz: kann %s nicht in ganz umwandeln";
inline constexpr brumo::base::FixedText AlsKommaArgs = "als_komma() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AlsKommaText = "kann %q nicht in komma umwandeln";
inline constexpr brumo::base::FixedText AlsKommaKind =
    "als_komma: kann %s nicht in komma umwandeln";
inline constexpr brumo::base::FixedText AlsDezimalArgs =
    "als_dezimal() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AlsDezimalNaN =
    "als_dezimal: NaN/Inf lässt sich nicht in dezimal umwandeln";
inline constexpr brumo::base::FixedText AlsDezimalRead = "als_dezimal: %v";
inline constexpr brumo::base::FixedText AlsDezimalText = "kann %q nicht in dezimal umwandeln";
inline constexpr brumo::base::FixedText AlsDezimalKind =
    "als_dezimal: kann %s nicht in dezimal umwandeln";
inline constexpr brumo::base::FixedText ExaktNaN = "als_dezimal_exakt: NaN/Inf nicht erlaubt";
inline constexpr brumo::base::FixedText ExaktKind = "als_dezimal_exakt erwartet komma, bekam %s";
inline constexpr brumo::base::FixedText ExaktArgs =
    "als_dezimal_exakt() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AlsWahrheit =
    "als_wahrheit: %s lässt sich nicht ableiten — verwende explizit '== 0' / '== \"\"' o.ä.";
inline constexpr brumo::base::FixedText AlsWahrheitArgs =
    "als_wahrheit() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText RundenArgs =
    "runden() erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr brumo::base::FixedText RundenPlaces =
    "runden: Stellen-Argument muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText RundenPlacesRange =
    "runden: Stellen-Argument %s liegt außerhalb des erlaubten Bereichs (-2147483648 bis "
    "2147483647)";
inline constexpr brumo::base::FixedText RundenKind = "runden nicht definiert für %s";
inline constexpr brumo::base::FixedText AufrundenKind = "aufrunden nicht definiert für %s";
inline constexpr brumo::base::FixedText AufrundenArgs = "aufrunden() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AbrundenKind = "abrunden nicht definiert für %s";
inline constexpr brumo::base::FixedText AbrundenArgs = "abrunden() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText AbschneidenKind = "abschneiden nicht definiert für %s";
inline constexpr brumo::base::FixedText AbschneidenArgs =
    "abschneiden() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText FastGleichFirst =
    "fast_gleich: erstes Argument muss eine Zahl sein, ist %s";
inline constexpr brumo::base::FixedText FastGleichSecond =
    "fast_gleich: zweites Argument muss eine Zahl sein, ist %s";
inline constexpr brumo::base::FixedText FastGleichTolerance =
    "fast_gleich: Toleranz muss eine Zahl sein, ist %s";
inline constexpr brumo::base::FixedText FastGleichArgs =
    "fast_gleich() erwartet 3 Argumente, bekam %d";
inline constexpr brumo::base::FixedText KopiereArgs = "kopiere() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText FuegeHinzuKind =
    "füge_hinzu: erstes Argument muss liste sein, ist %s";
inline constexpr brumo::base::FixedText FuegeHinzuArgs =
    "füge_hinzu() erwartet 2 Argumente, bekam %d";
inline constexpr brumo::base::FixedText EntferneLeer = "entferne_letztes: Liste ist leer";
inline constexpr brumo::base::FixedText EntferneKind = "entferne_letztes: erwartet liste, bekam %s";
inline constexpr brumo::base::FixedText EntferneArgs =
    "entferne_letztes() erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText SchluesselKind = "schluessel: erwartet karte, bekam %s";
inline constexpr brumo::base::FixedText SchluesselArgs =
    "schluessel() erwartet 1 Argument, bekam %d";

}  // namespace brumo::runtime::msg::interp
