// Texts of the lexer that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::lexer::msg {

inline constexpr brumo::base::FixedText BlockCommentOpen =
    "Block-Kommentar wurde nicht geschlossen (*/ erwartet)";
inline constexpr brumo::base::FixedText PrefixNeedsDigit =
    "Zahl benötigt mindestens eine %s nach dem Präfix";
inline constexpr brumo::base::FixedText BinaryDigit = "Binär-Ziffer (0 oder 1)";
inline constexpr brumo::base::FixedText OctalDigit = "Oktal-Ziffer (0-7)";
inline constexpr brumo::base::FixedText HexDigit = "Hexadezimal-Ziffer (0-9, a-f)";
inline constexpr brumo::base::FixedText ExponentNeedsDigit =
    "Exponent muss mindestens eine Ziffer enthalten";
inline constexpr brumo::base::FixedText TextOpen = "Text wurde nicht geschlossen (\" fehlt)";
inline constexpr brumo::base::FixedText TextOpenAtLineEnd =
    "Text wurde nicht geschlossen, bevor die Zeile endete (\" fehlt)";
inline constexpr brumo::base::FixedText InterpolationOpen =
    "Interpolation in Text wurde nicht geschlossen (} fehlt)";
inline constexpr brumo::base::FixedText MultilineTextOpen =
    "mehrzeiliger Text wurde nicht geschlossen (\"\"\" fehlt)";
inline constexpr brumo::base::FixedText BackslashAtEnd =
    "Backslash am Ende des Texts ohne Escape-Zeichen";
inline constexpr brumo::base::FixedText UnknownEscape = "unbekannte Escape-Sequenz: \\%c";
inline constexpr brumo::base::FixedText UnicodeEscapeExpected = "Unicode-Escape erwartet \\u{XXXX}";
inline constexpr brumo::base::FixedText UnicodeEscapeOpen =
    "Unicode-Escape \\u{...} wurde nicht geschlossen";
inline constexpr brumo::base::FixedText UnicodeEscapeBadHex =
    "ungültiges Hex-Zeichen in \\u{...}: %c";
inline constexpr brumo::base::FixedText UnicodeEscapeEmpty = "leerer Unicode-Escape \\u{}";
inline constexpr brumo::base::FixedText BadCodePoint = "ungültiger Unicode-Codepoint: U+%X";
inline constexpr brumo::base::FixedText LoneBang = "unerwartetes ! — meintest du !=?";
inline constexpr brumo::base::FixedText LoneQuestion = "unerwartetes ? — meintest du ?. oder ???";
inline constexpr brumo::base::FixedText UnknownChar = "unbekanntes Zeichen: %q";

}  // namespace brumo::lexer::msg
