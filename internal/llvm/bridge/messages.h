// Texts that programs made by `brumo build` print through the runtime.
#pragma once

#include <string_view>

namespace brumo::llvm::bridge::msg {

// Values and errors.
inline constexpr std::string_view IndexOutOfList = "Index %d außerhalb der Liste der Länge %d";
// The kind asked for (twice), then the type word of what was found.
inline constexpr std::string_view BoxedCast = "wert.als_%s: erwartet %s, gefunden %s";
inline constexpr std::string_view Overflow = "Überlauf in Ganz-Arithmetik bei ";
inline constexpr std::string_view DivisionByZeroAt = "Division durch Null bei /";
inline constexpr std::string_view DivisionByZero = "Division durch Null";
inline constexpr std::string_view ModuloByZero = "Modulo durch Null";
inline constexpr std::string_view StepZero = "Schrittweite darf nicht 0 sein";
inline constexpr std::string_view NoFehler = "<Fehler>";
inline constexpr std::string_view UnknownNoHandle = "Unbekannter Fehler (kein Handle)\n";
inline constexpr std::string_view UnknownBadHandle = "Unbekannter Fehler (ungültiger Handle)\n";
inline constexpr std::string_view Uncaught = "%s (Zeile %d, Spalte %d)\n";
inline constexpr std::string_view UncaughtInstance = "Unbehandelte Klassen-Instance geworfen\n";
inline constexpr std::string_view MemberOnNichts = "Member-Zugriff (.%s) auf nichts nicht möglich";
inline constexpr std::string_view CompareClasses = "Vergleich nicht möglich für %s %s %s";

inline constexpr std::string_view TestBoxCounts =
    "_test_box.karte_aus_paaren: schlüssel-anzahl %d != werte-anzahl %d";
inline constexpr std::string_view TestBoxKeyNotText =
    "_test_box.karte_aus_paaren: schlüssel ist nicht text";

// Modules; the texts the interpreter's modules share live there.
inline constexpr std::string_view ListeDetail = "liste.%s: %s";
inline constexpr std::string_view ListeIndex = "liste.%s: Index %d außerhalb des Bereichs (Länge %d)";
inline constexpr std::string_view ListeSortEmptyBoxed =
    "interner Fehler: leerer BoxedValue im Sortier-Vergleich";
inline constexpr std::string_view ListeSortUndefined =
    "Sortier-Vergleich zwischen %s und %s nicht definiert — gib eine eigene Vergleichs-Funktion mit";
inline constexpr std::string_view ListeNotNumbers = "erwartet Zahlen, Element %d ist %s";
inline constexpr std::string_view ListeNotNumber = "Element %d ist %s, erwartet Zahl";
inline constexpr std::string_view ListeExtremumEmpty = "%s einer leeren Liste nicht definiert";
inline constexpr std::string_view ListeMeanEmpty = "Mittel einer leeren Liste nicht definiert";
inline constexpr std::string_view ListeNegativeN = "n muss ≥ 0 sein, bekam %d";
inline constexpr std::string_view ListeOutOfMemory = "Speicher erschöpft";
inline constexpr std::string_view GeldCurrencies =
    "Geldbeträge in verschiedenen Währungen können nicht direkt %s werden — bekam %s und %s. "
    "Nutze geld.in_währung(geld_betrag, \"%s\", wechselkurs) für eine explizite Konvertierung.";
inline constexpr std::string_view GeldStepNotPositive =
    "geld.gerundet_auf: Schritt muss > 0 sein, bekam %s";
inline constexpr std::string_view GeldOptionInvalid = "geld.formatiert: Option %q hat ungültigen Wert";
inline constexpr std::string_view GeldOptionPrefix = "geld.formatiert: Option %q";
inline constexpr std::string_view GeldOptionNotText = "%s muss text sein";
inline constexpr std::string_view GeldPlacesNotGanz =
    "geld.formatiert: Option \"nachkommastellen\" muss ganz sein";
inline constexpr std::string_view GeldPlacesNegative =
    "geld.formatiert: \"nachkommastellen\" muss ≥ 0 sein, bekam %d";
inline constexpr std::string_view GeldPositionInvalid =
    "geld.formatiert: \"währung_position\" muss \"vorne\" oder \"hinten\" sein, bekam %q";
inline constexpr std::string_view GeldPlacesNoMemory =
    "geld.formatiert: %d Nachkommastellen passen nicht in den Speicher";
inline constexpr std::string_view BytesElementNotGanz =
    "bytes.von_ganzen: Element %d ist nicht ganz";

inline constexpr std::string_view MatheNegativeExponent =
    "mathe.hoch: negativer Exponent (%d) bei ganz-Basis — komma-Basis nutzen, z.B. "
    "mathe.hoch(%d.0f, %d)";
inline constexpr std::string_view MathePowerTooLarge =
    "mathe.hoch: Ergebnis %s zu groß für ganz (int64-Bereich überschritten)";
inline constexpr std::string_view MatheRootBelowOne =
    "mathe.n_te_wurzel: n muss ≥ 1 sein, bekam %d";
// The member (maximum or minimum) comes first.
inline constexpr std::string_view MatheExtremumArity = "mathe.%s erwartet mindestens 2 Argumente";
inline constexpr std::string_view MatheExtremumFirst = "mathe.%s: Argument 1 ist nicht Komma";
inline constexpr std::string_view MatheExtremumLater = "mathe.%s: Argument nicht Komma";
inline constexpr std::string_view ZufallGanzRange = "zufall.ganz: min (%d) > max (%d)";
inline constexpr std::string_view ZufallGanzTooWide =
    "zufall.ganz: Bereich von min (%d) bis max (%d) zu groß";
inline constexpr std::string_view ZufallElementEmpty = "zufall.element: Liste ist leer";
inline constexpr std::string_view ZufallDezimalRange = "zufall.dezimal: min > max";

// Option maps of module calls: module, function, option name (and key).
inline constexpr std::string_view OptionMapInvalid = "%s.%s: %s ist keine gültige Karte";
inline constexpr std::string_view OptionMapValueInvalid = "%s.%s: %s[%q] hat ungültigen Wert";
inline constexpr std::string_view OptionMapValueNotText = "%s.%s: %s[%q] muss text sein, bekam %s";

// prozess: the function name, then the cause.
inline constexpr std::string_view ProzessFailed = "prozess.%s: %v";
inline constexpr std::string_view ProzessOptionsInvalid = "prozess.%s: optionen-Karte-Handle ungültig";
inline constexpr std::string_view ProzessOptionValue = "prozess.%s: Option %q hat ungültigen Wert";
inline constexpr std::string_view ProzessInputKind =
    "prozess.%s: eingabe muss text oder bytes sein, bekam %s";
inline constexpr std::string_view ProzessEnvKind = "prozess.%s: umgebung muss karte sein, bekam %s";
inline constexpr std::string_view ProzessTimeoutKind =
    "prozess.%s: zeitlimit_ms muss ganz sein, bekam %s";
inline constexpr std::string_view ProzessMergeKind =
    "prozess.%s: stderr_zu_stdout muss wahrheit sein, bekam %s";
inline constexpr std::string_view ProzessDirKind =
    "prozess.%s: arbeitsverzeichnis muss text sein, bekam %s";
inline constexpr std::string_view ProzessTimedOut = "Zeitlimit %dms überschritten";
inline constexpr std::string_view ProzessOutputTooLarge =
    "Ausgabe zu groß: passt nicht in den Speicher — Prozess wurde beendet";

// db: a handle that is neither a text, bytes nor a boxed value.
inline constexpr std::string_view DbNotStorable = "Wert kann nicht in SQLite gespeichert werden";

// bild: the texts of built programs that the interpreter words otherwise.
inline constexpr std::string_view BildPufferEntry = "bild.setze_puffer: Eintrag %d ist keine Ganz-Zahl";
inline constexpr std::string_view BildFrameNotHandle = "bild.%s: Bild %d ist kein Handle";
inline constexpr std::string_view BildDurationNotGanz =
    "bild.schreibe_gif_animiert_dauern: Dauer %d ist keine Ganz-Zahl";
// The cause of "bild.lade: kann nicht geöffnet werden: %v" for a file
// larger than the memory left.
inline constexpr std::string_view BildFileTooLarge = "Datei passt nicht in den Speicher";

// netz and the response object: the function name, then the detail.
inline constexpr std::string_view NetzOptionsInvalid = "netz.%s: optionen-Karte-Handle ungültig";
inline constexpr std::string_view NetzOptionValue = "netz.%s: Option %q hat ungültigen Wert";
inline constexpr std::string_view NetzBadUrl = "netz.%s: ungültige URL %q";
inline constexpr std::string_view NetzFailed = "netz.%s: %v";
inline constexpr std::string_view NetzBodyRead = "netz.%s: Body-Read-Fehler: %v";
// The JSON writer's own message follows.
inline constexpr std::string_view NetzJsonFailed = "netz.sende_json: %s";
inline constexpr std::string_view AntwortNotUtf8 =
    "antwort.inhalt: Body ist kein gültiges UTF-8 (länge=%d bytes)";

inline constexpr std::string_view KommaOutOfRange = "Wert außerhalb des komma-Bereichs";
inline constexpr std::string_view JsonGanzRange =
    "json.geparst: ganz-Zahl %s außerhalb int64-Bereich (Big-Int-Spill noch nicht im LLVM-Pfad)";
inline constexpr std::string_view JsonUnknownInner = "json.erzeugt: unbekannter BoxedValue-InnerTag %d";
inline constexpr std::string_view JsonBadHandle = "json.erzeugt: ungültiges Handle im Container";
// The number is the container's element kind, which no writer knows.
inline constexpr std::string_view JsonUnknownSlot = "json.erzeugt: unbekannter Container-Slot (%d)";

inline constexpr std::string_view CsvOneChar = "csv.%s: %s muss genau ein Zeichen sein, bekam %q";
inline constexpr std::string_view CsvOptionsHandle = "csv.%s: optionen-Karte-Handle ungültig";
inline constexpr std::string_view CsvOptionInvalid = "csv.%s: Option %q hat ungültigen Wert";
// Cell and row faults, raised after "csv.<function>: ".
inline constexpr std::string_view CsvCellInvalid = "Zelle ist ungültig (kein BoxedValue)";
inline constexpr std::string_view CsvCellKind = "%s kann nicht in CSV-Zelle konvertiert werden";
inline constexpr std::string_view CsvArgNotListBoxed =
    "Argument muss liste sein (BoxedValue IVListe), bekam %s";
inline constexpr std::string_view CsvArgNotList = "Argument muss liste sein, bekam %s";
inline constexpr std::string_view CsvRowNonHandle = "Zeile %d muss liste sein, bekam Non-Handle %s";
inline constexpr std::string_view CsvRowNotList = "Zeile %d muss liste sein, bekam %s";
inline constexpr std::string_view CsvRowCell = "Zeile %d, Spalte %d: %v";
inline constexpr std::string_view CsvFirstNotMap = "erstes Element muss karte sein, bekam %s";
inline constexpr std::string_view CsvEntryNotMap = "Eintrag %d muss karte sein, bekam %s";
inline constexpr std::string_view CsvEntryKeyCount =
    "Eintrag %d hat %d Schlüssel, erwartet %d (Header: %v)";
inline constexpr std::string_view CsvEntryExtraKey =
    "Eintrag %d hat zusätzlichen Schlüssel %q (Header hat: %v)";
inline constexpr std::string_view CsvEntryMissingKey = "Eintrag %d fehlt der Schlüssel %q";
inline constexpr std::string_view CsvEntryCell = "Eintrag %d, Spalte %q: %v";

// Display forms.
inline constexpr std::string_view LongBytes = "bytes(%s… %d bytes)";
inline constexpr std::string_view Antwort = "antwort(%d, %d bytes, %dms)\n";
inline constexpr std::string_view NoAntwort = "antwort(?, ? bytes, ?ms)\n";

// Program frame.
inline constexpr std::string_view InputError = "Eingabe-Fehler: %v";
inline constexpr std::string_view InputEOF = "EOF";
inline constexpr std::string_view GcStats =
    "BRUMO_GC heap=%d total=%d gctime=%d count=%d since=%d incremental=%d\n";

// Decimals and number conversions.
inline constexpr std::string_view DezimalNaN = "als_dezimal: NaN nicht erlaubt";
inline constexpr std::string_view DezimalInf = "als_dezimal: Inf nicht erlaubt";
inline constexpr std::string_view DezimalInternalParse =
    "als_dezimal: interner Parse-Fehler bei %v";
inline constexpr std::string_view DezimalFromText =
    "als_dezimal: kann %q nicht als Dezimalzahl parsen";
inline constexpr std::string_view DezimalBeyondGanz =
    "als_ganz: Dezimal-Wert %s überschreitet ganz-Bereich (±9.2e18)";
inline constexpr std::string_view NotGanz = "kann %q nicht in ganz umwandeln";
inline constexpr std::string_view GanzBeyondInt64 = "ganz-Zahl %s außerhalb int64-Bereich";
inline constexpr std::string_view NotKomma = "kann %q nicht in komma umwandeln";
inline constexpr std::string_view KommaNotGanz =
    "als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln";

}  // namespace brumo::llvm::bridge::msg
