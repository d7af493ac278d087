// Texts of the datei module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::datei::msg {

// Build hands this to the module as its description.
inline constexpr auto Doc = brumo::base::FixedText(
    "Datei- und Verzeichnis-Operationen — Lesen, Schreiben, Prüfen, Manipulieren, Auflisten. "
    "Pfade als text. Siehe docs/datei.md.");

// The first %s is the member's name without "datei.", the %d the number of arguments received.
inline constexpr auto PathArity =
    brumo::base::FixedText("datei.%s erwartet 1 Argument (pfad), bekam %d");
// Also used for the first argument of the members that take a path and a content.
inline constexpr auto PathNotText =
    brumo::base::FixedText("datei.%s: Pfad muss text sein, bekam %s");
inline constexpr auto PathContentArity =
    brumo::base::FixedText("datei.%s erwartet 2 Argumente (pfad, inhalt), bekam %d");
inline constexpr auto ContentNotText =
    brumo::base::FixedText("datei.%s: Inhalt muss text sein, bekam %s");
// Shared by kopiere and verschiebe, which is why the member stays a placeholder.
inline constexpr auto TwoPathsArity =
    brumo::base::FixedText("datei.%s erwartet 2 Argumente (quelle, ziel), bekam %d");
inline constexpr auto SourceNotText =
    brumo::base::FixedText("datei.%s: Quelle muss text sein, bekam %s");
inline constexpr auto TargetNotText =
    brumo::base::FixedText("datei.%s: Ziel muss text sein, bekam %s");
// This text and the two below spell the member out, so they take one value only; passing
// call.Member() as well would put the name where the count or type belongs.
inline constexpr auto WriteBytesArity =
    brumo::base::FixedText("datei.schreibe_bytes erwartet 2 Argumente (pfad, bytes), bekam %d");
inline constexpr auto WriteBytesPath =
    brumo::base::FixedText("datei.schreibe_bytes: pfad-Argument muss text sein, bekam %s");
inline constexpr auto WriteBytesBytes =
    brumo::base::FixedText("datei.schreibe_bytes: bytes-Argument muss Bytes sein, bekam %s");

// inhalt and zeilen: the member name fills the first %s.
inline constexpr auto IsFolder =
    brumo::base::FixedText("datei.%s: Pfad ist ein Verzeichnis, keine Datei: %s");
// The second placeholder is the platform's cause, whereas IsFolder, NotUtf8 and TooLarge end in
// the path.
inline constexpr auto NotReadable =
    brumo::base::FixedText("datei.%s: kann nicht gelesen werden: %v");
inline constexpr auto NotUtf8 =
    brumo::base::FixedText("datei.%s: Datei ist nicht gültiges UTF-8: %s");

// A file larger than the memory the process can get.
inline constexpr auto TooLarge =
    brumo::base::FixedText("datei.%s: Datei zu groß: der Inhalt passt nicht in den Speicher: %s");

// The plain "datei.<member>: %v" of most operations.
inline constexpr auto OpFailed = brumo::base::FixedText("datei.%s: %v");
// The member is fixed here too, so the path is the only value.
inline constexpr auto BytesIsFolder =
    brumo::base::FixedText("datei.bytes_inhalt: %q ist ein Ordner, keine Datei");
// kopiere picks one of the next four by the step that failed.
inline constexpr auto CopySource = brumo::base::FixedText("datei.kopiere: Quelle: %v");
inline constexpr auto CopyTarget = brumo::base::FixedText("datei.kopiere: Ziel: %v");
// Names neither side, as the failure came while copying.
inline constexpr auto CopyFailed = brumo::base::FixedText("datei.kopiere: %v");
// Filled with the target path, not with a cause.
inline constexpr auto CopySameFile =
    brumo::base::FixedText("datei.kopiere: Quelle und Ziel sind dieselbe Datei: %s");

}  // namespace brumo::stdlib::datei::msg
