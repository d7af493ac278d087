// Texts of the file service: errors and the file dialogs.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::files::msg {

// Holds the German wording that the file service returns as errors or hands to the shell's
// dialogs. Texts with a placeholder go through base::Format with one value: %w takes the text of
// an underlying error, %s a path or file name. Tests compare these texts literally, so a changed
// word has to be changed there too.
inline constexpr auto NotInitialised =
    brumo::base::FixedText("Files-Service wurde nicht initialisiert");
inline constexpr auto NotReadable = brumo::base::FixedText("Datei kann nicht gelesen werden: %w");
inline constexpr auto NotWritable =
    brumo::base::FixedText("Datei kann nicht geschrieben werden: %w");
inline constexpr auto NameNotUtf8 = brumo::base::FixedText(
    "Datei kann nicht geöffnet werden: ihr Pfad ist nicht in UTF-8 kodiert (%s)");
// Filled with the part after the last slash, so /x/alt.brm shows as alt.brm.
inline constexpr auto KeptNotUtf8 = brumo::base::FixedText(
    "»%s« ist nicht in UTF-8 gespeichert und wird nicht überschrieben, damit keine Zeichen "
    "verloren gehen");
inline constexpr auto PathMissing =
    brumo::base::FixedText("Pfad fehlt — verwende SaveFileDialog für 'Speichern unter'");

inline constexpr auto OpenTitle = brumo::base::FixedText("Brumo-Datei öffnen");
inline constexpr auto SaveTitle = brumo::base::FixedText("Speichern unter");
// Stands in for an empty proposed name; its .brm ending puts the *.brm filter first.
inline constexpr auto DefaultName = brumo::base::FixedText("ohne_titel.brm");
inline constexpr auto FilterBrumoBoth = brumo::base::FixedText("Brumo-Dateien (*.brm, *.brmd)");
inline constexpr auto FilterBrumo = brumo::base::FixedText("Brumo-Dateien (*.brm)");
inline constexpr auto FilterDesigns = brumo::base::FixedText("GUI-Entwürfe (*.brmd)");
inline constexpr auto FilterAll = brumo::base::FixedText("Alle Dateien (*.*)");

}  // namespace brumo::ide::files::msg
