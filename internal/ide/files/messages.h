// Texts of the file service: errors and the file dialogs.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::files::msg {

inline constexpr brumo::base::FixedText NotInitialised = "Files-Service wurde nicht initialisiert";
inline constexpr brumo::base::FixedText NotReadable = "Datei kann nicht gelesen werden: %w";
inline constexpr brumo::base::FixedText NotWritable = "Datei kann nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText PathMissing =
    "Pfad fehlt — verwende SaveFileDialog für 'Speichern unter'";

inline constexpr brumo::base::FixedText OpenTitle = "Brumo-Datei öffnen";
inline constexpr brumo::base::FixedText SaveTitle = "Speichern unter";
inline constexpr brumo::base::FixedText DefaultName = "ohne_titel.brm";
inline constexpr brumo::base::FixedText FilterBrumoBoth = "Brumo-Dateien (*.brm, *.brmd)";
inline constexpr brumo::base::FixedText FilterBrumo = "Brumo-Dateien (*.brm)";
inline constexpr brumo::base::FixedText FilterDesigns = "GUI-Entwürfe (*.brmd)";
inline constexpr brumo::base::FixedText FilterAll = "Alle Dateien (*.*)";

}  // namespace brumo::ide::files::msg
