// Texts that programs made by `brumo build` print through the runtime.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::msg {

// Values and errors.
inline constexpr auto IndexOutOfList =
    brumo::base::FixedText("Index %d außerhalb der Liste der Länge %d");
// The kind asked for (twice), then the type word of what was found.
inline constexpr auto BoxedCast = brumo::base::FixedText("wert.als_%s: erwartet %s, gefunden %s");
// A write into a list or map whose slots hold another kind: the kind held,
// then the type word of the value.
inline constexpr auto ListStoreKind =
    brumo::base::FixedText("Liste mit Elementen der Art %s kann keinen Wert der Art %s aufnehmen");
// The same error on a writer that cannot raise: the compiler sent it a value
// it should have checked.
inline constexpr auto InternalStoreKind = brumo::base::FixedText("interner Fehler: %s\n");
// Takes its values in the same order as ListStoreKind: first the kind held, then the type of the
// value.
inline constexpr auto MapStoreKind =
    brumo::base::FixedText("Karte mit Werten der Art %s kann keinen Wert der Art %s aufnehmen");
// Ends in a space and has no placeholder: what overflowed is to be appended, and without the space
// the two would run together.
inline constexpr auto Overflow = brumo::base::FixedText("Überlauf in Ganz-Arithmetik bei ");
// Names the operator in the text itself, while DivisionByZero leaves it out; a change of wording
// concerns both.
inline constexpr auto DivisionByZeroAt = brumo::base::FixedText("Division durch Null bei /");
inline constexpr auto DivisionByZero = brumo::base::FixedText("Division durch Null");
inline constexpr auto ModuloByZero = brumo::base::FixedText("Modulo durch Null");
inline constexpr auto StepZero = brumo::base::FixedText("Schrittweite darf nicht 0 sein");
// A function value read before its first store is nichts.
inline constexpr auto UnknownVariable = brumo::base::FixedText("unbekannte Variable %q");
// Differs from UnknownVariable by the hint at the keyword that defines a variable. The backquotes
// are part of the printed text.
inline constexpr auto UnknownVariableAssigned =
    brumo::base::FixedText("unbekannte Variable %q — verwende `nimm` zum Definieren");
// The field comes first and is quoted, then its owner without quotes; swapped arguments would
// still format and would read wrongly.
inline constexpr auto FieldUnset =
    brumo::base::FixedText("Feld %q von %s wird gelesen, bevor ihm ein Wert zugewiesen wurde");
inline constexpr auto NichtsNotCallable = brumo::base::FixedText("nichts ist nicht aufrufbar");
inline constexpr auto NoFehler = brumo::base::FixedText("<Fehler>");
// Ends in a line break, as a text printed on its own does.
inline constexpr auto StackOverflow =
    brumo::base::FixedText("Aufruf-Stack zu tief — möglicherweise unendliche Rekursion\n");
// No memory for a try frame: the program ends at once, without a frame to
// raise into.
inline constexpr auto NoFrameMemory =
    brumo::base::FixedText("interner Fehler: kein Speicher mehr\n");
// The wording of StackOverflow without the line break, so that a position can follow it as in
// Uncaught. Both texts need the same change.
inline constexpr auto StackOverflowAt =
    brumo::base::FixedText("Aufruf-Stack zu tief — möglicherweise unendliche Rekursion");
// Keeps a missing handle apart from an invalid one, which UnknownBadHandle reports.
inline constexpr auto UnknownNoHandle =
    brumo::base::FixedText("Unbekannter Fehler (kein Handle)\n");
inline constexpr auto UnknownBadHandle =
    brumo::base::FixedText("Unbekannter Fehler (ungültiger Handle)\n");
// The message comes first, then line and column: "Division durch Null (Zeile 3, Spalte 7)".
inline constexpr auto Uncaught = brumo::base::FixedText("%s (Zeile %d, Spalte %d)\n");
// The file goes between the message and the line, so its arguments are not those of Uncaught with
// one added at the end.
inline constexpr auto UncaughtInFile = brumo::base::FixedText("%s (%s, Zeile %d, Spalte %d)\n");
// Has no placeholder: nothing of the thrown instance itself is printed.
inline constexpr auto UncaughtInstance =
    brumo::base::FixedText("Unbehandelte Klassen-Instance geworfen\n");
// The dot belongs to the text, so the member's name is passed without it.
inline constexpr auto MemberOnNichts =
    brumo::base::FixedText("Member-Zugriff (.%s) auf nichts nicht möglich");
// Three texts stand side by side with no words between them, so their order alone makes the
// message readable.
inline constexpr auto CompareClasses =
    brumo::base::FixedText("Vergleich nicht möglich für %s %s %s");

// The number of keys comes first, then the number of values.
inline constexpr auto TestBoxCounts =
    brumo::base::FixedText("_test_box.karte_aus_paaren: schlüssel-anzahl %d != werte-anzahl %d");
inline constexpr auto TestBoxKeyNotText =
    brumo::base::FixedText("_test_box.karte_aus_paaren: schlüssel ist nicht text");

// Modules; the texts the interpreter's modules share live there.
inline constexpr auto ListeDetail = brumo::base::FixedText("liste.%s: %s");
// Carries the module prefix itself, so it must not be put into ListeDetail, which would print the
// prefix twice.
inline constexpr auto ListeIndex =
    brumo::base::FixedText("liste.%s: Index %d außerhalb des Bereichs (Länge %d)");
inline constexpr auto ListeSortEmptyBoxed =
    brumo::base::FixedText("interner Fehler: leerer BoxedValue im Sortier-Vergleich");
// Two adjacent literals form one text; the space at the end of the first keeps the last two words
// apart.
inline constexpr auto ListeSortUndefined = brumo::base::FixedText(
    "Sortier-Vergleich zwischen %s und %s nicht definiert — gib eine eigene Vergleichs-Funktion "
    "mit");
// Like the liste texts below, it has no module prefix and fits the second placeholder of
// ListeDetail, which supplies the function name.
inline constexpr auto ListeNotNumbers = brumo::base::FixedText("erwartet Zahlen, bekam %s");
inline constexpr auto ListeNotNumber = brumo::base::FixedText("Element %d ist %s, erwartet Zahl");
// The placeholder opens the sentence, so it takes a noun with a capital letter.
inline constexpr auto ListeExtremumEmpty =
    brumo::base::FixedText("%s einer leeren Liste nicht definiert");
inline constexpr auto ListeMeanEmpty =
    brumo::base::FixedText("Mittel einer leeren Liste nicht definiert");
// 0 is allowed; −1 is the first value refused.
inline constexpr auto ListeNegativeN = brumo::base::FixedText("n muss ≥ 0 sein, bekam %d");
inline constexpr auto ListeOutOfMemory = brumo::base::FixedText("Speicher erschöpft");
// Takes four texts: what was to be done with the amounts, the two currencies, and the currency for
// the suggested call. That last one stands between written quotes with a plain %s, so it is passed
// without quotes. The first literal ends in a space that separates the sentences.
inline constexpr auto GeldCurrencies = brumo::base::FixedText(
    "Geldbeträge in verschiedenen Währungen können nicht direkt %s werden — bekam %s und %s. "
    "Nutze geld.in_währung(geld_betrag, \"%s\", wechselkurs) für eine explizite Konvertierung.");
inline constexpr auto GeldStepNotPositive =
    brumo::base::FixedText("geld.gerundet_auf: Schritt muss > 0 sein, bekam %s");
// A complete message, while GeldOptionPrefix stops after the option's name so that a more exact
// cause can follow.
inline constexpr auto GeldOptionInvalid =
    brumo::base::FixedText("geld.formatiert: Option %q hat ungültigen Wert");
inline constexpr auto GeldOptionPrefix = brumo::base::FixedText("geld.formatiert: Option %q");
// Opens with a placeholder that the text of GeldOptionPrefix fits, giving "geld.formatiert: Option
// ... muss text sein".
inline constexpr auto GeldOptionNotText = brumo::base::FixedText("%s muss text sein");
inline constexpr auto GeldPlacesNotGanz =
    brumo::base::FixedText("geld.formatiert: Option \"nachkommastellen\" muss ganz sein");
// Reports a number that is too small; a value of the wrong type belongs to GeldPlacesNotGanz.
inline constexpr auto GeldPlacesNegative =
    brumo::base::FixedText("geld.formatiert: \"nachkommastellen\" muss ≥ 0 sein, bekam %d");
// The two accepted words are spelled out here, so a further accepted position must be added to
// this text too.
inline constexpr auto GeldPositionInvalid = brumo::base::FixedText(
    "geld.formatiert: \"währung_position\" muss \"vorne\" oder \"hinten\" sein, bekam %q");
inline constexpr auto GeldPlacesNoMemory =
    brumo::base::FixedText("geld.formatiert: %d Nachkommastellen passen nicht in den Speicher");
inline constexpr auto BytesElementNotGanz =
    brumo::base::FixedText("bytes.von_ganzen: Element %d ist nicht ganz");

// The exponent is passed twice, around the base: for base 2 and exponent −3 the values are −3, 2,
// −3 and the suggestion reads mathe.hoch(2.0f, -3). The .0f after the second %d is literal text,
// not part of the placeholder.
inline constexpr auto MatheNegativeExponent = brumo::base::FixedText(
    "mathe.hoch: negativer Exponent (%d) bei ganz-Basis — komma-Basis nutzen, z.B. "
    "mathe.hoch(%d.0f, %d)");
// Takes a text because the number by definition does not fit int64_t: either its exact digits or,
// for a very large exponent, the power as written.
inline constexpr auto MathePowerTooLarge = brumo::base::FixedText(
    "mathe.hoch: Ergebnis %s zu groß für ganz (int64-Bereich überschritten)");
inline constexpr auto MatheRootBelowOne =
    brumo::base::FixedText("mathe.n_te_wurzel: n muss ≥ 1 sein, bekam %d");
// The member (maximum or minimum) comes first.
inline constexpr auto MatheExtremumArity =
    brumo::base::FixedText("mathe.%s erwartet mindestens 2 Argumente");
// The number 1 is fixed: the kind is tested once for the whole list, not for each element.
inline constexpr auto MatheExtremumFirst =
    brumo::base::FixedText("mathe.%s: Argument 1 ist nicht Komma");
inline constexpr auto MatheExtremumLater = brumo::base::FixedText("mathe.%s: Argument nicht Komma");
// Prints the bounds as given, not swapped: "min (6) > max (1)".
inline constexpr auto ZufallGanzRange = brumo::base::FixedText("zufall.ganz: min (%d) > max (%d)");
// Raised when the distance reaches 2^63 − 1: 0 to 9223372036854775807 is too wide, 1 to
// 9223372036854775807 still passes.
inline constexpr auto ZufallGanzTooWide =
    brumo::base::FixedText("zufall.ganz: Bereich von min (%d) bis max (%d) zu groß");
// Covers a null list handle as well as a list of length 0.
inline constexpr auto ZufallElementEmpty = brumo::base::FixedText("zufall.element: Liste ist leer");
// Without the values, unlike ZufallGanzRange, so it is raised as it stands and needs no
// formatting.
inline constexpr auto ZufallDezimalRange = brumo::base::FixedText("zufall.dezimal: min > max");

// Option maps of module calls: module, function, option name (and key).
inline constexpr auto OptionMapInvalid =
    brumo::base::FixedText("%s.%s: %s ist keine gültige Karte");
// Five values: module, function, option, the key in brackets and the type found. The key is
// quoted, which makes an empty one visible.
inline constexpr auto OptionMapValueNotText =
    brumo::base::FixedText("%s.%s: %s[%q] muss text sein, bekam %s");

// prozess: the function name, then the cause.
inline constexpr auto ProzessFailed = brumo::base::FixedText("prozess.%s: %v");
inline constexpr auto ProzessOptionsInvalid =
    brumo::base::FixedText("prozess.%s: optionen-Karte-Handle ungültig");
// Names the option but not the expected type; the texts below do that, each for one option.
inline constexpr auto ProzessOptionValue =
    brumo::base::FixedText("prozess.%s: Option %q hat ungültigen Wert");
inline constexpr auto ProzessInputKind =
    brumo::base::FixedText("prozess.%s: eingabe muss text oder bytes sein, bekam %s");
// Concerns the option as a whole, while ProzessEnvValueKind concerns one entry and names its key.
inline constexpr auto ProzessEnvKind =
    brumo::base::FixedText("prozess.%s: umgebung muss karte sein, bekam %s");
inline constexpr auto ProzessEnvValueKind =
    brumo::base::FixedText("prozess.%s: umgebung-Wert für %q muss text sein, bekam %s");
inline constexpr auto ProzessTimeoutKind =
    brumo::base::FixedText("prozess.%s: zeitlimit_ms muss ganz sein, bekam %s");
inline constexpr auto ProzessMergeKind =
    brumo::base::FixedText("prozess.%s: stderr_zu_stdout muss wahrheit sein, bekam %s");
inline constexpr auto ProzessDirKind =
    brumo::base::FixedText("prozess.%s: arbeitsverzeichnis muss text sein, bekam %s");
// Has no prozess prefix and fits the cause in ProzessFailed. The unit is attached to the number:
// "Zeitlimit 500ms überschritten".
inline constexpr auto ProzessTimedOut = brumo::base::FixedText("Zeitlimit %dms überschritten");
inline constexpr auto ProzessOutputTooLarge =
    brumo::base::FixedText("Ausgabe zu groß: passt nicht in den Speicher — Prozess wurde beendet");

// db: a handle that is neither a text, bytes nor a boxed value.
inline constexpr auto DbNotStorable =
    brumo::base::FixedText("Wert kann nicht in SQLite gespeichert werden");

// bild: the texts of built programs that the interpreter words otherwise.
inline constexpr auto BildPufferEntry =
    brumo::base::FixedText("bild.setze_puffer: Eintrag %d ist keine Ganz-Zahl");
// The function name is a placeholder here and fixed in BildDurationNotGanz, so the two take
// different numbers of values.
inline constexpr auto BildFrameNotHandle =
    brumo::base::FixedText("bild.%s: Bild %d ist kein Handle");
inline constexpr auto BildDurationNotGanz =
    brumo::base::FixedText("bild.schreibe_gif_animiert_dauern: Dauer %d ist keine Ganz-Zahl");
// The cause of "bild.lade: kann nicht geöffnet werden: %v" for a file
// larger than the memory left.
inline constexpr auto BildFileTooLarge =
    brumo::base::FixedText("Datei passt nicht in den Speicher");

// netz and the response object: the function name, then the detail.
inline constexpr auto NetzOptionsInvalid =
    brumo::base::FixedText("netz.%s: optionen-Karte-Handle ungültig");
inline constexpr auto NetzOptionValue =
    brumo::base::FixedText("netz.%s: Option %q hat ungültigen Wert");
// The address is quoted, so spaces at its ends and an empty text can be seen.
inline constexpr auto NetzBadUrl = brumo::base::FixedText("netz.%s: ungültige URL %q");
inline constexpr auto NetzFailed = brumo::base::FixedText("netz.%s: %v");
// Sets a failure while reading the body apart from the general form of NetzFailed.
inline constexpr auto NetzBodyRead = brumo::base::FixedText("netz.%s: Body-Read-Fehler: %v");
// The JSON writer's own message follows.
inline constexpr auto NetzJsonFailed = brumo::base::FixedText("netz.sende_json: %s");
// Gives the length in bytes, since a body that is not valid UTF-8 has no dependable count of
// characters.
inline constexpr auto AntwortNotUtf8 =
    brumo::base::FixedText("antwort.inhalt: Body ist kein gültiges UTF-8 (länge=%d bytes)");

inline constexpr auto KommaOutOfRange = brumo::base::FixedText("Wert außerhalb des komma-Bereichs");
// The number is passed as text, because it lies outside what %d could take as int64_t.
inline constexpr auto JsonGanzRange = brumo::base::FixedText(
    "json.geparst: ganz-Zahl %s außerhalb int64-Bereich (Big-Int-Spill noch nicht im LLVM-Pfad)");
inline constexpr auto JsonUnknownInner =
    brumo::base::FixedText("json.erzeugt: unbekannter BoxedValue-InnerTag %d");
inline constexpr auto JsonBadHandle =
    brumo::base::FixedText("json.erzeugt: ungültiges Handle im Container");
// The number is the container's element kind, which no writer knows.
inline constexpr auto JsonUnknownSlot =
    brumo::base::FixedText("json.erzeugt: unbekannter Container-Slot (%d)");

// Function, then option, then the text found; the quotes keep an empty text visible, which is as
// wrong as one of two characters.
inline constexpr auto CsvOneChar =
    brumo::base::FixedText("csv.%s: %s muss genau ein Zeichen sein, bekam %q");
inline constexpr auto CsvOptionsHandle =
    brumo::base::FixedText("csv.%s: optionen-Karte-Handle ungültig");
inline constexpr auto CsvOptionInvalid =
    brumo::base::FixedText("csv.%s: Option %q hat ungültigen Wert");
// Cell and row faults, raised after "csv.<function>: ".
inline constexpr auto CsvArgNotList =
    brumo::base::FixedText("erstes Argument muss liste sein, bekam %s");
inline constexpr auto CsvRowNotList = brumo::base::FixedText("Zeile %d muss liste sein, bekam %s");
// Row and column are numbers here, while CsvEntryCell names the column by its quoted key. The
// cause comes last.
inline constexpr auto CsvRowCell = brumo::base::FixedText("Zeile %d, Spalte %d: %v");
inline constexpr auto CsvFirstNotMap =
    brumo::base::FixedText("erstes Element muss karte sein, bekam %s");
inline constexpr auto CsvEntryNotMap =
    brumo::base::FixedText("Eintrag %d muss karte sein, bekam %s");
// After the entry's number comes the count found, then the count expected, then the header the
// expectation rests on.
inline constexpr auto CsvEntryKeyCount =
    brumo::base::FixedText("Eintrag %d hat %d Schlüssel, erwartet %d (Header: %v)");
inline constexpr auto CsvEntryExtraKey =
    brumo::base::FixedText("Eintrag %d hat zusätzlichen Schlüssel %q (Header hat: %v)");
// An entry can have the right number of keys and still lack one, when another key has taken its
// place.
inline constexpr auto CsvEntryMissingKey =
    brumo::base::FixedText("Eintrag %d fehlt der Schlüssel %q");
inline constexpr auto CsvEntryCell = brumo::base::FixedText("Eintrag %d, Spalte %q: %v");

// Display forms.
inline constexpr auto LongBytes = brumo::base::FixedText("bytes(%s… %d bytes)");
// Ends in a line break, which LongBytes does not, so it is a whole line and not a part of one.
inline constexpr auto Antwort = brumo::base::FixedText("antwort(%d, %d bytes, %dms)\n");
// Has the shape of Antwort with question marks for the three numbers; a change to one form belongs
// in the other.
inline constexpr auto NoAntwort = brumo::base::FixedText("antwort(?, ? bytes, ?ms)\n");

// Program frame.
inline constexpr auto InputError = brumo::base::FixedText("Eingabe-Fehler: %v");
inline constexpr auto InputEOF = brumo::base::FixedText("EOF");
// Six numbers on one line, each after its name; the arguments must follow the order of the names.
inline constexpr auto GcStats = brumo::base::FixedText(
    "BRUMO_GC heap=%d total=%d gctime=%d count=%d since=%d incremental=%d\n");

// Decimals and number conversions.
inline constexpr auto DezimalNaN = brumo::base::FixedText("als_dezimal: NaN nicht erlaubt");
// Infinity and NaN have separate texts for decimals, while KommaNotGanz covers both in one.
inline constexpr auto DezimalInf = brumo::base::FixedText("als_dezimal: Inf nicht erlaubt");
inline constexpr auto DezimalInternalParse =
    brumo::base::FixedText("als_dezimal: interner Parse-Fehler bei %v");
inline constexpr auto DezimalFromText =
    brumo::base::FixedText("als_dezimal: kann %q nicht als Dezimalzahl parsen");
// The value is passed as text because it is too large for ganz. The bound shown is 2^63,
// 9223372036854775808, shortened to two digits.
inline constexpr auto DezimalBeyondGanz =
    brumo::base::FixedText("als_ganz: Dezimal-Wert %s überschreitet ganz-Bereich (±9.2e18)");
// The same range error for a komma, named as what it is.
inline constexpr auto KommaBeyondGanz =
    brumo::base::FixedText("als_ganz: Komma-Wert %s überschreitet ganz-Bereich (±9.2e18)");
inline constexpr auto NotGanz = brumo::base::FixedText("kann %q nicht in ganz umwandeln");
// Takes the digits as text, for a number that is well formed but too large; text that is no number
// at all belongs to NotGanz.
inline constexpr auto GanzBeyondInt64 =
    brumo::base::FixedText("ganz-Zahl %s außerhalb int64-Bereich");
inline constexpr auto NotKomma = brumo::base::FixedText("kann %q nicht in komma umwandeln");
inline constexpr auto KommaNotGanz =
    brumo::base::FixedText("als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln");

}  // namespace brumo::llvm::bridge::msg
