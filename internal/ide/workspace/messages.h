// Texts of the workspace service.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::workspace::msg {

// Holds the German texts that the workspace code shows or returns as errors. Texts without a
// placeholder are turned into a string as they are; those with %s or %w go through base::Format,
// which takes one argument for the single placeholder each of them has. A changed text must
// therefore keep its placeholder.
inline constexpr auto NotInitialised = brumo::base::FixedText("workspace nicht initialisiert");
inline constexpr auto DialogTitle = brumo::base::FixedText("Ordner als Workspace öffnen");
inline constexpr auto NoWorkspace = brumo::base::FixedText("kein Workspace geöffnet");
inline constexpr auto Outside = brumo::base::FixedText("Pfad liegt außerhalb des Workspace");
inline constexpr auto NameEmpty = brumo::base::FixedText("Name darf nicht leer sein");
inline constexpr auto NameSeparator =
    brumo::base::FixedText("Name darf keine Pfad-Trenner enthalten");
inline constexpr auto NameInvalid = brumo::base::FixedText("ungültiger Name");
// Gets the absolute path that SetRoot refused.
inline constexpr auto FolderNotUtf8 = brumo::base::FixedText(
    "Ordner kann nicht als Workspace geöffnet werden: sein Pfad ist nicht in UTF-8 kodiert (%s)");
inline constexpr auto NotADir = brumo::base::FixedText("nicht ein Verzeichnis: %s");
// Gets the bare name the user entered, not the whole path.
inline constexpr auto Exists = brumo::base::FixedText("»%s« existiert bereits");
// Here %w takes the text of the underlying error, such as "open /w/a.txt: Permission denied".
inline constexpr auto FileCreate = brumo::base::FixedText("Datei kann nicht erstellt werden: %w");
inline constexpr auto DirCreate = brumo::base::FixedText("Ordner kann nicht erstellt werden: %w");
inline constexpr auto RenameRoot =
    brumo::base::FixedText("der Workspace-Ordner selbst kann nicht umbenannt werden");
inline constexpr auto RenameFailed = brumo::base::FixedText("Umbenennen fehlgeschlagen: %w");
inline constexpr auto DeleteRoot =
    brumo::base::FixedText("der Workspace-Ordner selbst kann nicht gelöscht werden");
inline constexpr auto NotFound = brumo::base::FixedText("Pfad nicht gefunden: %w");
inline constexpr auto DirDelete = brumo::base::FixedText("Ordner kann nicht gelöscht werden: %w");
inline constexpr auto FileDelete = brumo::base::FixedText("Datei kann nicht gelöscht werden: %w");
inline constexpr auto NotSearchable = brumo::base::FixedText("kein durchsuchbarer Ordner: %s");
// The 2 repeats the limit in SearchFolder, which counts code points after trimming; change both
// together.
inline constexpr auto QueryTooShort =
    brumo::base::FixedText("Suchbegriff braucht mindestens 2 Zeichen");
// Ends a hit's line that the search has cut to its greatest length.
inline constexpr auto Ellipsis = brumo::base::FixedText("…");

}  // namespace brumo::ide::workspace::msg
