// Texts of the interpreter, the built-in functions and the module loader that
// users see. The value layer keeps its own texts in messages.h.
#pragma once

#include <string_view>

namespace brumo::runtime::msg::interp {

// Subject words of the checks.
inline constexpr std::string_view SubjectCondition = "Bedingung";
inline constexpr std::string_view SubjectNot = "nicht";
inline constexpr std::string_view SubjectNegation = "Negation";
inline constexpr std::string_view SubjectLoopStart = "Schleifen-Startwert";
inline constexpr std::string_view SubjectLoopEnd = "Schleifen-Endwert";
inline constexpr std::string_view SubjectLoopStep = "Schritt-Wert";
inline constexpr std::string_view SubjectRangeStart = "Bereichs-Start";
inline constexpr std::string_view SubjectRangeEnd = "Bereichs-Ende";

// Fixed names.
inline constexpr std::string_view TopLevel = "<top-level>";
inline constexpr std::string_view Lambda = "<lambda>";
inline constexpr std::string_view MethodWithoutName = "<methode>";
inline constexpr std::string_view InstanceWord = "Instanz";

// Statements.
inline constexpr std::string_view UnknownStatement =
    "interner Fehler: unbekannter Statement-Typ %T";
inline constexpr std::string_view StepZero = "Schrittweite darf nicht 0 sein";
inline constexpr std::string_view ForEachOpenRange =
    "wiederhole über offenen Bereich nicht möglich";
inline constexpr std::string_view ForEachBadCollection =
    "wiederhole erwartet liste, karte, bereich oder text — bekam %s";
inline constexpr std::string_view ProcedureAsValue =
    "Aufruf von %q gibt nichts zurück und kann nicht als Wert benutzt werden — eine Funktion "
    "ohne `gib` (oder mit nur `gib nichts`) ist eine Prozedur und wird als eigene Zeile aufgerufen";

// Expressions.
inline constexpr std::string_view ThisOutsideMethod =
    "dies ist nur innerhalb einer Methode definiert";
inline constexpr std::string_view UnknownVariable = "unbekannte Variable %q";
inline constexpr std::string_view SpreadMisplaced =
    "Spread (...) ist nur in Listen oder Aufrufen erlaubt";
inline constexpr std::string_view UnknownExpression =
    "interner Fehler: unbekannter Ausdrucks-Typ %T";
inline constexpr std::string_view MapKeyKind = "Karten-Schlüssel muss text oder Zahl sein, ist %s";
inline constexpr std::string_view UnknownOperator = "unbekannter Operator %q";
inline constexpr std::string_view MagicEqualsResult =
    "Magic-Method gleicht() von %s: Rückgabe muss wahrheit sein, war %s";
inline constexpr std::string_view MagicCompareResult =
    "Magic-Method vergleicht_mit() von %s: Rückgabe muss ganz/komma/dezimal sein, war %s";
inline constexpr std::string_view UnknownUnary = "unbekannter Unär-Operator %q";
inline constexpr std::string_view AssignUnknown =
    "unbekannte Variable %q — verwende `nimm` zum Definieren";
inline constexpr std::string_view MemberAssignKind =
    "Member-Zuweisung erwartet karte oder instanz, bekam %s";
inline constexpr std::string_view BadAssignTarget = "ungültiges Zuweisungs-Ziel";
inline constexpr std::string_view ModuleNoExport =
    "Modul %q hat kein exportiertes Symbol %q (privat oder nicht definiert)";
inline constexpr std::string_view AntwortNotUtf8 =
    "Antwort.inhalt: Body ist kein gültiges UTF-8 (länge=%d bytes) — verwende .bytes";
inline constexpr std::string_view AntwortNoField =
    "Antwort hat kein Feld %q (verfügbar: status, inhalt, bytes, header, dauer_ms, url, "
    "erfolgreich)";
inline constexpr std::string_view MemberAccessKind = "Member-Zugriff (.%s) auf %s nicht möglich";
inline constexpr std::string_view NotCallable = "%s ist nicht aufrufbar";

// Calls, classes and instances.
inline constexpr std::string_view FunctionNeedsVM =
    "Funktion %q ist VM-kompiliert und braucht aktive VM (--vm)";
inline constexpr std::string_view MethodNeedsVM =
    "Methode %q ist VM-kompiliert und braucht aktive VM (--vm)";
inline constexpr std::string_view MethodUndefined = "Methode %q ist nicht definiert";
inline constexpr std::string_view TooManyArgs =
    "Funktion %q: zu viele Argumente (erwartet %d, bekam %d)";
inline constexpr std::string_view TooFewArgs =
    "Funktion %q: zu wenige Argumente (erwartet %d, bekam %d)";
inline constexpr std::string_view MissingPatternArg = "fehlendes Argument für Pattern-Parameter";
inline constexpr std::string_view StackTooDeep =
    "Aufruf-Stack zu tief (>%d Frames) — möglicherweise unendliche Rekursion";
inline constexpr std::string_view ReturnKindWall =
    "Funktion %q: die Rückgabetypen mischen komma (IEEE-754) und dezimal (exakt) — vereinheitliche "
    "sie (überall komma oder überall dezimal, z.B. via als_komma(...)/als_dezimal(...))";
inline constexpr std::string_view ParentUndefined = "Eltern-Klasse %q ist nicht definiert";
inline constexpr std::string_view NotAClass = "%q ist keine Klasse, sondern %s";
inline constexpr std::string_view ClassUndefined = "Klasse %q ist nicht definiert";
inline constexpr std::string_view ModuleUndefined = "Modul %q ist nicht definiert";
inline constexpr std::string_view NotAModule = "%q ist kein Modul, sondern %s";
inline constexpr std::string_view NoConstructor =
    "Klasse %q hat keinen Konstruktor (funktion neu), darf also nicht mit Argumenten aufgerufen "
    "werden";
inline constexpr std::string_view SuperOutsideMethod =
    "super darf nur in Methoden-Bodies verwendet werden";
inline constexpr std::string_view SuperAnchorNotClass =
    "super: interner Fehler — Anker ist keine Klasse (sondern %s)";
inline constexpr std::string_view SuperNoParent = "super: Klasse %q hat keine Eltern-Klasse";
inline constexpr std::string_view SuperNoMethod =
    "super: Eltern-Klasse(n) von %q haben keine Methode %q";
inline constexpr std::string_view SuperNoThis =
    "super: kein 'dies' im Scope (sollte nicht passieren)";
inline constexpr std::string_view SuperThisNotInstance =
    "super: 'dies' ist keine Instanz (sondern %s)";
inline constexpr std::string_view MagicTextResult =
    "Magic-Method als_text() von %s: Rückgabe muss text sein, war %s";
inline constexpr std::string_view MembershipKind =
    "in-Operator: rechte Seite muss liste/karte/bereich/text sein, ist %s";

// Operations of the bytecode machine.
inline constexpr std::string_view VmMembershipKind =
    "in: Collection muss liste/karte/bereich/text sein, war %s";
inline constexpr std::string_view VmMembershipOpenRange =
    "in bereich: offene Bereiche werden nicht unterstützt";
inline constexpr std::string_view InterpolationPartKind =
    "interner Fehler: Interpolations-Teil %d ist %s, erwartet text";

// Module loader.
inline constexpr std::string_view ModuleFileMissing = "Datei %s.brm existiert nicht in %s";
inline constexpr std::string_view ModuleNotFound = "Modul %q kann nicht gefunden werden: %v";
inline constexpr std::string_view ModuleCycle = "zirkulärer Import erkannt: %s";
inline constexpr std::string_view ModuleUnreadable = "Modul %q kann nicht gelesen werden: %v";
inline constexpr std::string_view ModuleLexFailed = "Modul %q lexen fehlgeschlagen: %v";
inline constexpr std::string_view ModuleParseFailed = "Modul %q parsen fehlgeschlagen: %v";
inline constexpr std::string_view ModuleFailed = "Fehler in Modul %q: %w";

// Built-in functions.
inline constexpr std::string_view InputMarker =
    "\x1e"
    "brumo-input-request\x1e\n";
inline constexpr std::string_view FrageArgs = "frage() erwartet 0 oder 1 Argument, bekam %d";
inline constexpr std::string_view InputError = "Eingabe-Fehler: %w";
inline constexpr std::string_view Eof = "EOF";
inline constexpr std::string_view AlsTextArgs = "als_text() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view LaengeArgs = "länge() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view LaengeOpenRange = "länge eines offenen Bereichs nicht definiert";
inline constexpr std::string_view LaengeMagicNegative =
    "Magic-Method länge() von %s: Rückgabe muss ≥ 0 sein, war %s";
inline constexpr std::string_view LaengeMagicKind =
    "Magic-Method länge() von %s: Rückgabe muss ganz sein, war %s";
inline constexpr std::string_view LaengeUndefined = "länge nicht definiert für %s";
inline constexpr std::string_view BytesLaengeKind = "bytes_länge erwartet text, bekam %s";
inline constexpr std::string_view BytesLaengeArgs = "bytes_länge() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view ZeichenLaengeKind = "zeichen_länge erwartet text, bekam %s";
inline constexpr std::string_view ZeichenLaengeArgs =
    "zeichen_länge() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view TypArgs = "typ() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view DokuArgs = "doku() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AlsGanzArgs = "als_ganz() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AlsGanzNaN =
    "als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln";
inline constexpr std::string_view AlsGanzText = "kann %q nicht in ganz umwandeln";
inline constexpr std::string_view AlsGanzKind = "als_ganz: kann %s nicht in ganz umwandeln";
inline constexpr std::string_view AlsKommaArgs = "als_komma() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AlsKommaText = "kann %q nicht in komma umwandeln";
inline constexpr std::string_view AlsKommaKind = "als_komma: kann %s nicht in komma umwandeln";
inline constexpr std::string_view AlsDezimalArgs = "als_dezimal() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AlsDezimalNaN =
    "als_dezimal: NaN/Inf lässt sich nicht in dezimal umwandeln";
inline constexpr std::string_view AlsDezimalRead = "als_dezimal: %v";
inline constexpr std::string_view AlsDezimalText = "kann %q nicht in dezimal umwandeln";
inline constexpr std::string_view AlsDezimalKind =
    "als_dezimal: kann %s nicht in dezimal umwandeln";
inline constexpr std::string_view ExaktNaN = "als_dezimal_exakt: NaN/Inf nicht erlaubt";
inline constexpr std::string_view ExaktKind = "als_dezimal_exakt erwartet komma, bekam %s";
inline constexpr std::string_view ExaktArgs = "als_dezimal_exakt() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AlsWahrheit =
    "als_wahrheit: %s lässt sich nicht ableiten — verwende explizit '== 0' / '== \"\"' o.ä.";
inline constexpr std::string_view AlsWahrheitArgs = "als_wahrheit() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view RundenArgs = "runden() erwartet 1 oder 2 Argumente, bekam %d";
inline constexpr std::string_view RundenPlaces =
    "runden: Stellen-Argument muss ganz sein, bekam %s";
inline constexpr std::string_view RundenPlacesRange =
    "runden: Stellen-Argument %s liegt außerhalb des erlaubten Bereichs (-2147483648 bis "
    "2147483647)";
inline constexpr std::string_view RundenKind = "runden nicht definiert für %s";
inline constexpr std::string_view AufrundenKind = "aufrunden nicht definiert für %s";
inline constexpr std::string_view AufrundenArgs = "aufrunden() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AbrundenKind = "abrunden nicht definiert für %s";
inline constexpr std::string_view AbrundenArgs = "abrunden() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view AbschneidenKind = "abschneiden nicht definiert für %s";
inline constexpr std::string_view AbschneidenArgs = "abschneiden() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view FastGleichFirst =
    "fast_gleich: erstes Argument muss eine Zahl sein, ist %s";
inline constexpr std::string_view FastGleichSecond =
    "fast_gleich: zweites Argument muss eine Zahl sein, ist %s";
inline constexpr std::string_view FastGleichTolerance =
    "fast_gleich: Toleranz muss eine Zahl sein, ist %s";
inline constexpr std::string_view FastGleichArgs = "fast_gleich() erwartet 3 Argumente, bekam %d";
inline constexpr std::string_view KopiereArgs = "kopiere() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view FuegeHinzuKind =
    "füge_hinzu: erstes Argument muss liste sein, ist %s";
inline constexpr std::string_view FuegeHinzuArgs = "füge_hinzu() erwartet 2 Argumente, bekam %d";
inline constexpr std::string_view EntferneLeer = "entferne_letztes: Liste ist leer";
inline constexpr std::string_view EntferneKind = "entferne_letztes: erwartet liste, bekam %s";
inline constexpr std::string_view EntferneArgs = "entferne_letztes() erwartet 1 Argument, bekam %d";
inline constexpr std::string_view SchluesselKind = "schluessel: erwartet karte, bekam %s";
inline constexpr std::string_view SchluesselArgs = "schluessel() erwartet 1 Argument, bekam %d";

}  // namespace brumo::runtime::msg::interp
