// Texts of the datei module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::datei::msg {

inline constexpr brumo::base::FixedText Doc =
    "Datei- und Verzeichnis-Operationen — Lesen, Schreiben, Prüfen, Manipulieren, Auflisten. "
    "Pfade als text. Siehe docs/datei.md.";

inline constexpr brumo::base::FixedText PathArity = "datei.%s erwartet 1 Argument (pfad), bekam %d";
inline constexpr brumo::base::FixedText PathNotText = "datei.%s: Pfad muss text sein, bekam %s";
inline constexpr brumo::base::FixedText PathContentArity =
    "datei.%s erwartet 2 Argumente (pfad, inhalt), bekam %d";
inline constexpr brumo::base::FixedText ContentNotText =
    "datei.%s: Inhalt muss text sein, bekam %s";
inline constexpr brumo::base::FixedText TwoPathsArity =
    "datei.%s erwartet 2 Argumente (quelle, ziel), bekam %d";
inline constexpr brumo::base::FixedText SourceNotText = "datei.%s: Quelle muss text sein, bekam %s";
inline constexpr brumo::base::FixedText TargetNotText = "datei.%s: Ziel muss text sein, bekam %s";
inline constexpr brumo::base::FixedText WriteBytesArity =
    "datei.schreibe_bytes erwartet 2 Argumente (pfad, bytes), bekam %d";
inline constexpr brumo::base::FixedText WriteBytesPath =
    "datei.schreibe_bytes: pfad-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText WriteBytesBytes =
    "datei.schreibe_bytes: bytes-Argument muss Bytes sein, bekam %s";

// inhalt and zeilen: the member name fills the first %s.
inline constexpr brumo::base::FixedText IsFolder =
    "datei.%s: Pfad ist ein Verzeichnis, keine Datei: %s";
inline constexpr brumo::base::FixedText NotReadable = "datei.%s: kann nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText NotUtf8 = "datei.%s: Datei ist nicht gültiges UTF-8: %s";

// A file larger than the memory the process can get.
inline constexpr brumo::base::FixedText TooLarge =
    "datei.%s: Datei zu groß: der Inhalt passt nicht in den Speicher: %s";

// The plain "datei.<member>: %v" of most operations.
inline constexpr brumo::base::FixedText OpFailed = "datei.%s: %v";
inline constexpr brumo::base::FixedText BytesIsFolder =
    "datei.bytes_inhalt: %q ist ein Ordner, keine Datei";
inline constexpr brumo::base::FixedText CopySource = "datei.kopiere: Quelle: %v";
inline constexpr brumo::base::FixedText CopyTarget = "datei.kopiere: Ziel: %v";
inline constexpr brumo::base::FixedText CopyFailed = "datei.kopiere: %v";
inline constexpr brumo::base::FixedText CopySameFile =
    "datei.kopiere: Quelle und Ziel sind dieselbe Datei: %s";

}  // namespace brumo::stdlib::datei::msg
