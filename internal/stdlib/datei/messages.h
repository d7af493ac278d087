// Texts of the datei module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::datei::msg {

inline constexpr std::string_view Doc =
    "Datei- und Verzeichnis-Operationen — Lesen, Schreiben, Prüfen, Manipulieren, Auflisten. "
    "Pfade als text. Siehe docs/datei.md.";

inline constexpr std::string_view PathArity = "datei.%s erwartet 1 Argument (pfad), bekam %d";
inline constexpr std::string_view PathNotText = "datei.%s: Pfad muss text sein, bekam %s";
inline constexpr std::string_view PathContentArity =
    "datei.%s erwartet 2 Argumente (pfad, inhalt), bekam %d";
inline constexpr std::string_view ContentNotText = "datei.%s: Inhalt muss text sein, bekam %s";
inline constexpr std::string_view TwoPathsArity =
    "datei.%s erwartet 2 Argumente (quelle, ziel), bekam %d";
inline constexpr std::string_view SourceNotText = "datei.%s: Quelle muss text sein, bekam %s";
inline constexpr std::string_view TargetNotText = "datei.%s: Ziel muss text sein, bekam %s";
inline constexpr std::string_view WriteBytesArity =
    "datei.schreibe_bytes erwartet 2 Argumente (pfad, bytes), bekam %d";
inline constexpr std::string_view WriteBytesPath =
    "datei.schreibe_bytes: pfad-Argument muss text sein, bekam %s";
inline constexpr std::string_view WriteBytesBytes =
    "datei.schreibe_bytes: bytes-Argument muss Bytes sein, bekam %s";

// inhalt and zeilen: the member name fills the first %s.
inline constexpr std::string_view IsFolder = "datei.%s: Pfad ist ein Verzeichnis, keine Datei: %s";
inline constexpr std::string_view NotReadable = "datei.%s: kann nicht gelesen werden: %v";
inline constexpr std::string_view NotUtf8 = "datei.%s: Datei ist nicht gültiges UTF-8: %s";

// A file larger than the memory the process can get.
inline constexpr std::string_view TooLarge =
    "datei.%s: Datei zu groß: der Inhalt passt nicht in den Speicher: %s";

// The plain "datei.<member>: %v" of most operations.
inline constexpr std::string_view OpFailed = "datei.%s: %v";
inline constexpr std::string_view BytesIsFolder =
    "datei.bytes_inhalt: %q ist ein Ordner, keine Datei";
inline constexpr std::string_view CopySource = "datei.kopiere: Quelle: %v";
inline constexpr std::string_view CopyTarget = "datei.kopiere: Ziel: %v";
inline constexpr std::string_view CopyFailed = "datei.kopiere: %v";
inline constexpr std::string_view CopySameFile =
    "datei.kopiere: Quelle und Ziel sind dieselbe Datei: %s";

}  // namespace brumo::stdlib::datei::msg
