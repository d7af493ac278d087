// Texts that the on-screen toolkit of the gui module shows.
#pragma once

#include <string_view>

namespace brumo::llvm::bridge::gui::anzeige::msg {

inline constexpr std::string_view KeinDisplay = "keine Anzeige erreichbar";
inline constexpr std::string_view AuswahlLeer = "(Select one)";
inline constexpr std::string_view UngueltigeEingabe = "Ungültige Eingabe";
inline constexpr std::string_view Absenden = "Absenden";
inline constexpr std::string_view Abbrechen = "Abbrechen";
inline constexpr std::string_view Ok = "OK";
inline constexpr std::string_view Ja = "Ja";
inline constexpr std::string_view Nein = "Nein";
inline constexpr std::string_view Schliessen = "Schließen";
inline constexpr std::string_view DateiOeffnen = "Datei öffnen";
inline constexpr std::string_view SpeichernUnter = "Speichern unter";
inline constexpr std::string_view OrdnerWaehlen = "Ordner wählen";
inline constexpr std::string_view FarbeWaehlen = "Farbe wählen";
inline constexpr std::string_view AlleDateien = "Alle Dateien (*.*)";
inline constexpr std::string_view UnterstuetzteDateien = "Unterstützte Dateien (%s)";
inline constexpr std::string_view DateiName = "Name";
inline constexpr std::string_view DatumHinweis = "TT.MM.JJJJ";
inline constexpr std::string_view BildNichtLadbar = "brumo: bild_an: %q nicht ladbar (%v)\n";
inline constexpr std::string_view CursorNichtLadbar = "brumo: setze_cursor_bild: %q nicht ladbar (%v)\n";
inline constexpr std::string_view CursorSvgFehlerhaft = "brumo: setze_cursor_bild: SVG %q fehlerhaft (%v)\n";
inline constexpr std::string_view CursorBildFehlerhaft = "brumo: setze_cursor_bild: Bild %q fehlerhaft (%v)\n";

}  // namespace brumo::llvm::bridge::gui::anzeige::msg
