// Texts of the lexer that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::lexer::msg {

// Holds the German error texts as compile-time constants, some complete and some with a single
// placeholder for the offending character, number or phrase. The lexer tests spell out the
// finished messages, so a change of wording here needs the same change there.
inline constexpr auto BlockCommentOpen =
    brumo::base::FixedText("Block-Kommentar wurde nicht geschlossen (*/ erwartet)");
// Takes one of the three digit phrases below. They follow "mindestens eine", so a new phrase must
// be a feminine singular noun to fit the sentence.
inline constexpr auto PrefixNeedsDigit =
    brumo::base::FixedText("Zahl benötigt mindestens eine %s nach dem Präfix");
inline constexpr auto BinaryDigit = brumo::base::FixedText("Binär-Ziffer (0 oder 1)");
inline constexpr auto OctalDigit = brumo::base::FixedText("Oktal-Ziffer (0-7)");
inline constexpr auto HexDigit = brumo::base::FixedText("Hexadezimal-Ziffer (0-9, a-f)");
inline constexpr auto ExponentNeedsDigit =
    brumo::base::FixedText("Exponent muss mindestens eine Ziffer enthalten");
// For a text still open at the end of the source; one cut off by a line feed gets the next message
// instead.
inline constexpr auto TextOpen = brumo::base::FixedText("Text wurde nicht geschlossen (\" fehlt)");
inline constexpr auto TextOpenAtLineEnd =
    brumo::base::FixedText("Text wurde nicht geschlossen, bevor die Zeile endete (\" fehlt)");
// Serves both endings: an interpolation left open at a line feed and one left open at the end of
// the source.
inline constexpr auto InterpolationOpen =
    brumo::base::FixedText("Interpolation in Text wurde nicht geschlossen (} fehlt)");
inline constexpr auto MultilineTextOpen =
    brumo::base::FixedText("mehrzeiliger Text wurde nicht geschlossen (\"\"\" fehlt)");
inline constexpr auto BackslashAtEnd =
    brumo::base::FixedText("Backslash am Ende des Texts ohne Escape-Zeichen");
// The doubled backslash prints as one, so an unknown escape q reads as \q.
inline constexpr auto UnknownEscape = brumo::base::FixedText("unbekannte Escape-Sequenz: \\%c");
inline constexpr auto UnicodeEscapeExpected =
    brumo::base::FixedText("Unicode-Escape erwartet \\u{XXXX}");
inline constexpr auto UnicodeEscapeOpen =
    brumo::base::FixedText("Unicode-Escape \\u{...} wurde nicht geschlossen");
inline constexpr auto UnicodeEscapeBadHex =
    brumo::base::FixedText("ungültiges Hex-Zeichen in \\u{...}: %c");
inline constexpr auto UnicodeEscapeEmpty = brumo::base::FixedText("leerer Unicode-Escape \\u{}");
// Upper-case hex without leading zeros: the escape 0110000 is shown as U+110000.
inline constexpr auto BadCodePoint = brumo::base::FixedText("ungültiger Unicode-Codepoint: U+%X");
inline constexpr auto LoneBang = brumo::base::FixedText("unerwartetes ! — meintest du !=?");
// The last question mark ends the sentence; the suggested operator is the two before it.
inline constexpr auto LoneQuestion =
    brumo::base::FixedText("unerwartetes ? — meintest du ?. oder ???");
// The character appears in single quotes, escaped when it is not printable: '&' as it is, but a
// form feed as '\f'.
inline constexpr auto UnknownChar = brumo::base::FixedText("unbekanntes Zeichen: %q");

}  // namespace brumo::lexer::msg
