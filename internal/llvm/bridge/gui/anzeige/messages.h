// Texts that the on-screen toolkit of the gui module shows.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::gui::anzeige::msg {

inline constexpr brumo::base::FixedText KeinDisplay = "keine Anzeige erreichbar";
inline constexpr brumo::base::FixedText AuswahlLeer = "(Select one)";
inline constexpr brumo::base::FixedText UngueltigeEingabe = "Ungültige Eingabe";
inline constexpr brumo::base::FixedText Absenden = "Absenden";
inline constexpr brumo::base::FixedText Abbrechen = "Abbrechen";
inline constexpr brumo::base::FixedText Ok = "OK";
inline constexpr brumo::base::FixedText Ja = "Ja";
inline constexpr brumo::base::FixedText Nein = "Nein";
inline constexpr brumo::base::FixedText Schliessen = "Schließen";
inline constexpr brumo::base::FixedText DateiOeffnen = "Datei öffnen";
inline constexpr brumo::base::FixedText SpeichernUnter = "Speichern unter";
inline constexpr brumo::base::FixedText OrdnerWaehlen = "Ordner wählen";
inline constexpr brumo::base::FixedText FarbeWaehlen = "Farbe wählen";
inline constexpr brumo::base::FixedText AlleDateien = "Alle Dateien (*.*)";
inline constexpr brumo::base::FixedText UnterstuetzteDateien = "Unterstützte Dateien (%s)";
inline constexpr brumo::base::FixedText DateiName = "Name";
inline constexpr brumo::base::FixedText DatumHinweis = "TT.MM.JJJJ";
inline constexpr brumo::base::FixedText BildNichtLadbar = "brumo: bild_an: %q nicht ladbar (%v)\n";
inline constexpr brumo::base::FixedText CursorNichtLadbar =
    "brumo: setze_cursor_bild: %q nicht ladbar (%v)\n";
inline constexpr brumo::base::FixedText CursorSvgFehlerhaft =
    "brumo: setze_cursor_bild: SVG %q fehlerhaft (%v)\n";
inline constexpr brumo::base::FixedText CursorBildFehlerhaft =
    "brumo: setze_cursor_bild: Bild %q fehlerhaft (%v)\n";

}  // namespace brumo::llvm::bridge::gui::anzeige::msg
