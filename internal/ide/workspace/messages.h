// Texts of the workspace service.
#pragma once

#include <string_view>

namespace brumo::ide::workspace::msg {

inline constexpr std::string_view NotInitialised = "workspace nicht initialisiert";
inline constexpr std::string_view DialogTitle = "Ordner als Workspace öffnen";
inline constexpr std::string_view NoWorkspace = "kein Workspace geöffnet";
inline constexpr std::string_view Outside = "Pfad liegt außerhalb des Workspace";
inline constexpr std::string_view NameEmpty = "Name darf nicht leer sein";
inline constexpr std::string_view NameSeparator = "Name darf keine Pfad-Trenner enthalten";
inline constexpr std::string_view NameInvalid = "ungültiger Name";
inline constexpr std::string_view NotADir = "nicht ein Verzeichnis: %s";
inline constexpr std::string_view Exists = "»%s« existiert bereits";
inline constexpr std::string_view FileCreate = "Datei kann nicht erstellt werden: %w";
inline constexpr std::string_view DirCreate = "Ordner kann nicht erstellt werden: %w";
inline constexpr std::string_view RenameRoot =
    "der Workspace-Ordner selbst kann nicht umbenannt werden";
inline constexpr std::string_view RenameFailed = "Umbenennen fehlgeschlagen: %w";
inline constexpr std::string_view DeleteRoot =
    "der Workspace-Ordner selbst kann nicht gelöscht werden";
inline constexpr std::string_view NotFound = "Pfad nicht gefunden: %w";
inline constexpr std::string_view DirDelete = "Ordner kann nicht gelöscht werden: %w";
inline constexpr std::string_view FileDelete = "Datei kann nicht gelöscht werden: %w";
inline constexpr std::string_view NotSearchable = "kein durchsuchbarer Ordner: %s";
inline constexpr std::string_view QueryTooShort = "Suchbegriff braucht mindestens 2 Zeichen";
inline constexpr std::string_view Ellipsis = "…";

}  // namespace brumo::ide::workspace::msg
