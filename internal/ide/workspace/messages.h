// Texts of the workspace service.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::workspace::msg {

inline constexpr brumo::base::FixedText NotInitialised = "workspace nicht initialisiert";
inline constexpr brumo::base::FixedText DialogTitle = "Ordner als Workspace öffnen";
inline constexpr brumo::base::FixedText NoWorkspace = "kein Workspace geöffnet";
inline constexpr brumo::base::FixedText Outside = "Pfad liegt außerhalb des Workspace";
inline constexpr brumo::base::FixedText NameEmpty = "Name darf nicht leer sein";
inline constexpr brumo::base::FixedText NameSeparator = "Name darf keine Pfad-Trenner enthalten";
inline constexpr brumo::base::FixedText NameInvalid = "ungültiger Name";
inline constexpr brumo::base::FixedText NotADir = "nicht ein Verzeichnis: %s";
inline constexpr brumo::base::FixedText Exists = "»%s« existiert bereits";
inline constexpr brumo::base::FixedText FileCreate = "Datei kann nicht erstellt werden: %w";
inline constexpr brumo::base::FixedText DirCreate = "Ordner kann nicht erstellt werden: %w";
inline constexpr brumo::base::FixedText RenameRoot =
    "der Workspace-Ordner selbst kann nicht umbenannt werden";
inline constexpr brumo::base::FixedText RenameFailed = "Umbenennen fehlgeschlagen: %w";
inline constexpr brumo::base::FixedText DeleteRoot =
    "der Workspace-Ordner selbst kann nicht gelöscht werden";
inline constexpr brumo::base::FixedText NotFound = "Pfad nicht gefunden: %w";
inline constexpr brumo::base::FixedText DirDelete = "Ordner kann nicht gelöscht werden: %w";
inline constexpr brumo::base::FixedText FileDelete = "Datei kann nicht gelöscht werden: %w";
inline constexpr brumo::base::FixedText NotSearchable = "kein durchsuchbarer Ordner: %s";
inline constexpr brumo::base::FixedText QueryTooShort = "Suchbegriff braucht mindestens 2 Zeichen";
inline constexpr brumo::base::FixedText Ellipsis = "…";

}  // namespace brumo::ide::workspace::msg
