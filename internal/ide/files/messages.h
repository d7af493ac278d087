// Texts of the file service: errors and the file dialogs.
#pragma once

#include <string_view>

namespace brumo::ide::files::msg {

inline constexpr std::string_view NotInitialised = "Files-Service wurde nicht initialisiert";
inline constexpr std::string_view NotReadable = "Datei kann nicht gelesen werden: %w";
inline constexpr std::string_view NotWritable = "Datei kann nicht geschrieben werden: %w";
inline constexpr std::string_view PathMissing =
    "Pfad fehlt — verwende SaveFileDialog für 'Speichern unter'";

inline constexpr std::string_view OpenTitle = "Brumo-Datei öffnen";
inline constexpr std::string_view SaveTitle = "Speichern unter";
inline constexpr std::string_view DefaultName = "ohne_titel.brm";
inline constexpr std::string_view FilterBrumoBoth = "Brumo-Dateien (*.brm, *.brmd)";
inline constexpr std::string_view FilterBrumo = "Brumo-Dateien (*.brm)";
inline constexpr std::string_view FilterDesigns = "GUI-Entwürfe (*.brmd)";
inline constexpr std::string_view FilterAll = "Alle Dateien (*.*)";

}  // namespace brumo::ide::files::msg
