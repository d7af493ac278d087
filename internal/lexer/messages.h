// Texts of the lexer that users see.
#pragma once

#include <string_view>

namespace brumo::lexer::msg {

inline constexpr std::string_view BlockCommentOpen =
    "Block-Kommentar wurde nicht geschlossen (*/ erwartet)";
inline constexpr std::string_view PrefixNeedsDigit =
    "Zahl benötigt mindestens eine %s nach dem Präfix";
inline constexpr std::string_view BinaryDigit = "Binär-Ziffer (0 oder 1)";
inline constexpr std::string_view OctalDigit = "Oktal-Ziffer (0-7)";
inline constexpr std::string_view HexDigit = "Hexadezimal-Ziffer (0-9, a-f)";
inline constexpr std::string_view ExponentNeedsDigit =
    "Exponent muss mindestens eine Ziffer enthalten";
inline constexpr std::string_view TextOpen = "Text wurde nicht geschlossen (\" fehlt)";
inline constexpr std::string_view TextOpenAtLineEnd =
    "Text wurde nicht geschlossen, bevor die Zeile endete (\" fehlt)";
inline constexpr std::string_view InterpolationOpen =
    "Interpolation in Text wurde nicht geschlossen (} fehlt)";
inline constexpr std::string_view MultilineTextOpen =
    "mehrzeiliger Text wurde nicht geschlossen (\"\"\" fehlt)";
inline constexpr std::string_view BackslashAtEnd =
    "Backslash am Ende des Texts ohne Escape-Zeichen";
inline constexpr std::string_view UnknownEscape = "unbekannte Escape-Sequenz: \\%c";
inline constexpr std::string_view UnicodeEscapeExpected = "Unicode-Escape erwartet \\u{XXXX}";
inline constexpr std::string_view UnicodeEscapeOpen =
    "Unicode-Escape \\u{...} wurde nicht geschlossen";
inline constexpr std::string_view UnicodeEscapeBadHex = "ungültiges Hex-Zeichen in \\u{...}: %c";
inline constexpr std::string_view UnicodeEscapeEmpty = "leerer Unicode-Escape \\u{}";
inline constexpr std::string_view BadCodePoint = "ungültiger Unicode-Codepoint: U+%X";
inline constexpr std::string_view LoneBang = "unerwartetes ! — meintest du !=?";
inline constexpr std::string_view LoneQuestion = "unerwartetes ? — meintest du ?. oder ???";
inline constexpr std::string_view UnknownChar = "unbekanntes Zeichen: %q";

}  // namespace brumo::lexer::msg
