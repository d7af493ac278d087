// Texts that programs made by `brumo build` print through the runtime.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::msg {

// Values and errors.
inline constexpr brumo::base::FixedText IndexOutOfList =
    "Index %d außerhalb der Liste der Länge %d";
// The kind asked for (twice), then the type word of what was found.
inline constexpr brumo::base::FixedText BoxedCast = "wert.als_%s: erwartet %s, gefunden %s";
inline constexpr brumo::base::FixedText Overflow = "Überlauf in Ganz-Arithmetik bei ";
inline constexpr brumo::base::FixedText DivisionByZeroAt = "Division durch Null bei /";
inline constexpr brumo::base::FixedText DivisionByZero = "Division durch Null";
inline constexpr brumo::base::FixedText ModuloByZero = "Modulo durch Null";
inline constexpr brumo::base::FixedText StepZero = "Schrittweite darf nicht 0 sein";
inline constexpr brumo::base::FixedText NoFehler = "<Fehler>";
inline constexpr brumo::base::FixedText UnknownNoHandle = "Unbekannter Fehler (kein Handle)\n";
inline constexpr brumo::base::FixedText UnknownBadHandle =
    "Unbekannter Fehler (ungültiger Handle)\n";
inline constexpr brumo::base::FixedText Uncaught = "%s (Zeile %d, Spalte %d)\n";
inline constexpr brumo::base::FixedText UncaughtInstance =
    "Unbehandelte Klassen-Instance geworfen\n";
inline constexpr brumo::base::FixedText MemberOnNichts =
    "Member-Zugriff (.%s) auf nichts nicht möglich";
inline constexpr brumo::base::FixedText CompareClasses = "Vergleich nicht möglich für %s %s %s";

inline constexpr brumo::base::FixedText TestBoxCounts =
    "_test_box.karte_aus_paaren: schlüssel-anzahl %d != werte-anzahl %d";
inline constexpr brumo::base::FixedText TestBoxKeyNotText =
    "_test_box.karte_aus_paaren: schlüssel ist nicht text";

// Modules; the texts the interpreter's modules share live there.
inline constexpr brumo::base::FixedText ListeDetail = "liste.%s: %s";
inline constexpr brumo::base::FixedText ListeIndex =
    "liste.%s: Index %d außerhalb des Bereichs (Länge %d)";
inline constexpr brumo::base::FixedText ListeSortEmptyBoxed =
    "interner Fehler: leerer BoxedValue im Sortier-Vergleich";
inline constexpr brumo::base::FixedText ListeSortUndefined =
    "Sortier-Vergleich zwischen %s und %s nicht definiert — gib eine eigene Vergleichs-Funktion "
    "mit";
inline constexpr brumo::base::FixedText ListeNotNumbers = "erwartet Zahlen, Element %d ist %s";
inline constexpr brumo::base::FixedText ListeNotNumber = "Element %d ist %s, erwartet Zahl";
inline constexpr brumo::base::FixedText ListeExtremumEmpty =
    "%s einer leeren Liste nicht definiert";
inline constexpr brumo::base::FixedText ListeMeanEmpty =
    "Mittel einer leeren Liste nicht definiert";
inline constexpr brumo::base::FixedText ListeNegativeN = "n muss ≥ 0 sein, bekam %d";
inline constexpr brumo::base::FixedText ListeOutOfMemory = "Speicher erschöpft";
inline constexpr brumo::base::FixedText GeldCurrencies =
    "Geldbeträge in verschiedenen Währungen können nicht direkt %s werden — bekam %s und %s. "
    "Nutze geld.in_währung(geld_betrag, \"%s\", wechselkurs) für eine explizite Konvertierung.";
inline constexpr brumo::base::FixedText GeldStepNotPositive =
    "geld.gerundet_auf: Schritt muss > 0 sein, bekam %s";
inline constexpr brumo::base::FixedText GeldOptionInvalid =
    "geld.formatiert: Option %q hat ungültigen Wert";
inline constexpr brumo::base::FixedText GeldOptionPrefix = "geld.formatiert: Option %q";
inline constexpr brumo::base::FixedText GeldOptionNotText = "%s muss text sein";
inline constexpr brumo::base::FixedText GeldPlacesNotGanz =
    "geld.formatiert: Option \"nachkommastellen\" muss ganz sein";
inline constexpr brumo::base::FixedText GeldPlacesNegative =
    "geld.formatiert: \"nachkommastellen\" muss ≥ 0 sein, bekam %d";
inline constexpr brumo::base::FixedText GeldPositionInvalid =
    "geld.formatiert: \"währung_position\" muss \"vorne\" oder \"hinten\" sein, bekam %q";
inline constexpr brumo::base::FixedText GeldPlacesNoMemory =
    "geld.formatiert: %d Nachkommastellen passen nicht in den Speicher";
inline constexpr brumo::base::FixedText BytesElementNotGanz =
    "bytes.von_ganzen: Element %d ist nicht ganz";

inline constexpr brumo::base::FixedText MatheNegativeExponent =
    "mathe.hoch: negativer Exponent (%d) bei ganz-Basis — komma-Basis nutzen, z.B. "
    "mathe.hoch(%d.0f, %d)";
inline constexpr brumo::base::FixedText MathePowerTooLarge =
    "mathe.hoch: Ergebnis %s zu groß für ganz (int64-Bereich überschritten)";
inline constexpr brumo::base::FixedText MatheRootBelowOne =
    "mathe.n_te_wurzel: n muss ≥ 1 sein, bekam %d";
// The member (maximum or minimum) comes first.
inline constexpr brumo::base::FixedText MatheExtremumArity =
    "mathe.%s erwartet mindestens 2 Argumente";
inline constexpr brumo::base::FixedText MatheExtremumFirst = "mathe.%s: Argument 1 ist nicht Komma";
inline constexpr brumo::base::FixedText MatheExtremumLater = "mathe.%s: Argument nicht Komma";
inline constexpr brumo::base::FixedText ZufallGanzRange = "zufall.ganz: min (%d) > max (%d)";
inline constexpr brumo::base::FixedText ZufallGanzTooWide =
    "zufall.ganz: Bereich von min (%d) bis max (%d) zu groß";
inline constexpr brumo::base::FixedText ZufallElementEmpty = "zufall.element: Liste ist leer";
inline constexpr brumo::base::FixedText ZufallDezimalRange = "zufall.dezimal: min > max";

// Option maps of module calls: module, function, option name (and key).
inline constexpr brumo::base::FixedText OptionMapInvalid = "%s.%s: %s ist keine gültige Karte";
inline constexpr brumo::base::FixedText OptionMapValueInvalid = "%s.%s: %s[%q] hat ungültigen Wert";
inline constexpr brumo::base::FixedText OptionMapValueNotText =
    "%s.%s: %s[%q] muss text sein, bekam %s";

// prozess: the function name, then the cause.
inline constexpr brumo::base::FixedText ProzessFailed = "prozess.%s: %v";
inline constexpr brumo::base::FixedText ProzessOptionsInvalid =
    "prozess.%s: optionen-Karte-Handle ungültig";
inline constexpr brumo::base::FixedText ProzessOptionValue =
    "prozess.%s: Option %q hat ungültigen Wert";
inline constexpr brumo::base::FixedText ProzessInputKind =
    "prozess.%s: eingabe muss text oder bytes sein, bekam %s";
inline constexpr brumo::base::FixedText ProzessEnvKind =
    "prozess.%s: umgebung muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText ProzessTimeoutKind =
    "prozess.%s: zeitlimit_ms muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText ProzessMergeKind =
    "prozess.%s: stderr_zu_stdout muss wahrheit sein, bekam %s";
inline constexpr brumo::base::FixedText ProzessDirKind =
    "prozess.%s: arbeitsverzeichnis muss text sein, bekam %s";
inline constexpr brumo::base::FixedText ProzessTimedOut = "Zeitlimit %dms überschritten";
inline constexpr brumo::base::FixedText ProzessOutputTooLarge =
    "Ausgabe zu groß: passt nicht in den Speicher — Prozess wurde beendet";

// db: a handle that is neither a text, bytes nor a boxed value.
inline constexpr brumo::base::FixedText DbNotStorable =
    "Wert kann nicht in SQLite gespeichert werden";

// bild: the texts of built programs that the interpreter words otherwise.
inline constexpr brumo::base::FixedText BildPufferEntry =
    "bild.setze_puffer: Eintrag %d ist keine Ganz-Zahl";
inline constexpr brumo::base::FixedText BildFrameNotHandle = "bild.%s: Bild %d ist kein Handle";
inline constexpr brumo::base::FixedText BildDurationNotGanz =
    "bild.schreibe_gif_animiert_dauern: Dauer %d ist keine Ganz-Zahl";
// The cause of "bild.lade: kann nicht geöffnet werden: %v" for a file
// larger than the memory left.
inline constexpr brumo::base::FixedText BildFileTooLarge = "Datei passt nicht in den Speicher";

// netz and the response object: the function name, then the detail.
inline constexpr brumo::base::FixedText NetzOptionsInvalid =
    "netz.%s: optionen-Karte-Handle ungültig";
inline constexpr brumo::base::FixedText NetzOptionValue = "netz.%s: Option %q hat ungültigen Wert";
inline constexpr brumo::base::FixedText NetzBadUrl = "netz.%s: ungültige URL %q";
inline constexpr brumo::base::FixedText NetzFailed = "netz.%s: %v";
inline constexpr brumo::base::FixedText NetzBodyRead = "netz.%s: Body-Read-Fehler: %v";
// The JSON writer's own message follows.
inline constexpr brumo::base::FixedText NetzJsonFailed = "netz.sende_json: %s";
inline constexpr brumo::base::FixedText AntwortNotUtf8 =
    "antwort.inhalt: Body ist kein gültiges UTF-8 (länge=%d bytes)";

inline constexpr brumo::base::FixedText KommaOutOfRange = "Wert außerhalb des komma-Bereichs";
inline constexpr brumo::base::FixedText JsonGanzRange =
    "json.geparst: ganz-Zahl %s außerhalb int64-Bereich (Big-Int-Spill noch nicht im LLVM-Pfad)";
inline constexpr brumo::base::FixedText JsonUnknownInner =
    "json.erzeugt: unbekannter BoxedValue-InnerTag %d";
inline constexpr brumo::base::FixedText JsonBadHandle =
    "json.erzeugt: ungültiges Handle im Container";
// The number is the container's element kind, which no writer knows.
inline constexpr brumo::base::FixedText JsonUnknownSlot =
    "json.erzeugt: unbekannter Container-Slot (%d)";

inline constexpr brumo::base::FixedText CsvOneChar =
    "csv.%s: %s muss genau ein Zeichen sein, bekam %q";
inline constexpr brumo::base::FixedText CsvOptionsHandle = "csv.%s: optionen-Karte-Handle ungültig";
inline constexpr brumo::base::FixedText CsvOptionInvalid = "csv.%s: Option %q hat ungültigen Wert";
// Cell and row faults, raised after "csv.<function>: ".
inline constexpr brumo::base::FixedText CsvCellInvalid = "Zelle ist ungültig (kein BoxedValue)";
inline constexpr brumo::base::FixedText CsvCellKind =
    "%s kann nicht in CSV-Zelle konvertiert werden";
inline constexpr brumo::base::FixedText CsvArgNotListBoxed =
    "Argument muss liste sein (BoxedValue IVListe), bekam %s";
inline constexpr brumo::base::FixedText CsvArgNotList = "Argument muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText CsvRowNonHandle =
    "Zeile %d muss liste sein, bekam Non-Handle %s";
inline constexpr brumo::base::FixedText CsvRowNotList = "Zeile %d muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText CsvRowCell = "Zeile %d, Spalte %d: %v";
inline constexpr brumo::base::FixedText CsvFirstNotMap = "erstes Element muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText CsvEntryNotMap = "Eintrag %d muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText CsvEntryKeyCount =
    "Eintrag %d hat %d Schlüssel, erwartet %d (Header: %v)";
inline constexpr brumo::base::FixedText CsvEntryExtraKey =
    "Eintrag %d hat zusätzlichen Schlüssel %q (Header hat: %v)";
inline constexpr brumo::base::FixedText CsvEntryMissingKey = "Eintrag %d fehlt der Schlüssel %q";
inline constexpr brumo::base::FixedText CsvEntryCell = "Eintrag %d, Spalte %q: %v";

// Display forms.
inline constexpr brumo::base::FixedText LongBytes = "bytes(%s… %d bytes)";
inline constexpr brumo::base::FixedText Antwort = "antwort(%d, %d bytes, %dms)\n";
inline constexpr brumo::base::FixedText NoAntwort = "antwort(?, ? bytes, ?ms)\n";

// Program frame.
inline constexpr brumo::base::FixedText InputError = "Eingabe-Fehler: %v";
inline constexpr brumo::base::FixedText InputEOF = "EOF";
inline constexpr brumo::base::FixedText GcStats =
    "BRUMO_GC heap=%d total=%d gctime=%d count=%d since=%d incremental=%d\n";

// Decimals and number conversions.
inline constexpr brumo::base::FixedText DezimalNaN = "als_dezimal: NaN nicht erlaubt";
inline constexpr brumo::base::FixedText DezimalInf = "als_dezimal: Inf nicht erlaubt";
inline constexpr brumo::base::FixedText DezimalInternalParse =
    "als_dezimal: interner Parse-Fehler bei %v";
inline constexpr brumo::base::FixedText DezimalFromText =
    "als_dezimal: kann %q nicht als Dezimalzahl parsen";
inline constexpr brumo::base::FixedText DezimalBeyondGanz =
    "als_ganz: Dezimal-Wert %s überschreitet ganz-Bereich (±9.2e18)";
inline constexpr brumo::base::FixedText NotGanz = "kann %q nicht in ganz umwandeln";
inline constexpr brumo::base::FixedText GanzBeyondInt64 = "ganz-Zahl %s außerhalb int64-Bereich";
inline constexpr brumo::base::FixedText NotKomma = "kann %q nicht in komma umwandeln";
inline constexpr brumo::base::FixedText KommaNotGanz =
    "als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln";

}  // namespace brumo::llvm::bridge::msg
