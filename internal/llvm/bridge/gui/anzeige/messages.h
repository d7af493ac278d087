// Texts that the on-screen toolkit of the gui module shows.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::gui::anzeige::msg {

// Names no cause itself: MitGrund takes a refusal like this before its dash and the window
// system's description after it. Grund() can be "", and then nothing would follow the dash.
inline constexpr auto KeinDisplay = brumo::base::FixedText("keine Anzeige erreichbar");
// The version repeats the context hints 3 and 2 that OeffneFenster sets before it creates a
// window; change them together.
inline constexpr auto KeinFenster =
    brumo::base::FixedText("kein Fenster mit OpenGL 3.2 auf der Anzeige möglich");
// A refusal with the window system's own description of its reason.
inline constexpr auto MitGrund = brumo::base::FixedText("%s — %s");
inline constexpr auto AuswahlLeer = brumo::base::FixedText("(Select one)");
inline constexpr auto UngueltigeEingabe = brumo::base::FixedText("Ungültige Eingabe");
inline constexpr auto Absenden = brumo::base::FixedText("Absenden");
inline constexpr auto Abbrechen = brumo::base::FixedText("Abbrechen");
inline constexpr auto Ok = brumo::base::FixedText("OK");
inline constexpr auto Ja = brumo::base::FixedText("Ja");
inline constexpr auto Nein = brumo::base::FixedText("Nein");
inline constexpr auto Schliessen = brumo::base::FixedText("Schließen");
inline constexpr auto DateiOeffnen = brumo::base::FixedText("Datei öffnen");
inline constexpr auto SpeichernUnter = brumo::base::FixedText("Speichern unter");
inline constexpr auto OrdnerWaehlen = brumo::base::FixedText("Ordner wählen");
inline constexpr auto FarbeWaehlen = brumo::base::FixedText("Farbe wählen");
// The pattern is fixed text here, whereas UnterstuetzteDateien takes its own through %s.
inline constexpr auto AlleDateien = brumo::base::FixedText("Alle Dateien (*.*)");
inline constexpr auto UnterstuetzteDateien = brumo::base::FixedText("Unterstützte Dateien (%s)");
inline constexpr auto DateiName = brumo::base::FixedText("Name");
// Day, month and year in that order, with two, two and four digits.
inline constexpr auto DatumHinweis = brumo::base::FixedText("TT.MM.JJJJ");
// Takes the image first and the reason second. The text brings its own line end, so whoever prints
// it adds none.
inline constexpr auto BildNichtLadbar =
    brumo::base::FixedText("brumo: bild_an: %q nicht ladbar (%v)\n");
inline constexpr auto CursorNichtLadbar =
    brumo::base::FixedText("brumo: setze_cursor_bild: %q nicht ladbar (%v)\n");
// For a drawing that is faulty as SVG; CursorNichtLadbar reports a failed load.
inline constexpr auto CursorSvgFehlerhaft =
    brumo::base::FixedText("brumo: setze_cursor_bild: SVG %q fehlerhaft (%v)\n");
// The reasons of an SVG drawing that librsvg refuses without saying why.
inline constexpr auto SvgUnlesbar = brumo::base::FixedText("unlesbar");
// Lower case and without a line end, as it fits inside the parentheses of CursorSvgFehlerhaft.
inline constexpr auto SvgNichtDarstellbar = brumo::base::FixedText("nicht darstellbar");
inline constexpr auto CursorBildFehlerhaft =
    brumo::base::FixedText("brumo: setze_cursor_bild: Bild %q fehlerhaft (%v)\n");

}  // namespace brumo::llvm::bridge::gui::anzeige::msg
