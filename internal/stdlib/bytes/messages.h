// Every text of the bytes module that a user sees, and the descriptions of
// its hex and Base64 decoders.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::bytes::msg {

// Holds the texts the bytes module shows, from its description to its errors, with placeholders
// filled by position. Texts with bytes.%s are shared and take the member name first; the others
// name their member and take only the details. The decoder descriptions at the end are not shown
// alone: the codec formats them into its fault string, which then becomes the %v of HexInvalid or
// Base64Invalid.
inline constexpr auto Doc = brumo::base::FixedText(
    "Binär-Daten als eigener Wert-Typ Bytes (immutable). Konstruktion via "
    "von_text/von_ganzen/aus_hex/aus_base64. Konversion via "
    "als_text/als_text_oder/als_ganze/als_hex/als_base64. Operationen: byte_bei, scheibe, "
    "verkettet, enthält, ist_gleich. länge(b) gibt Byte-Anzahl. Siehe docs/bytes.md.");

inline constexpr auto Arity = brumo::base::FixedText("bytes.%s erwartet %d Argumente, bekam %d");
inline constexpr auto NotBytes =
    brumo::base::FixedText("bytes.%s: Argument muss Bytes sein, bekam %s");
inline constexpr auto NotText =
    brumo::base::FixedText("bytes.%s: Argument muss text sein, bekam %s");
// Passed together with TooBig when an integer argument is read: this one is for a value of another
// type, TooBig for an integer beyond 64 bits.
inline constexpr auto NotGanz =
    brumo::base::FixedText("bytes.%s: Argument muss ganz sein, bekam %s");
inline constexpr auto TooBig = brumo::base::FixedText("bytes.%s: ganz-Wert ist zu groß für int64");
inline constexpr auto DefaultNotText =
    brumo::base::FixedText("bytes.als_text_oder: default-Argument muss text sein, bekam %s");
inline constexpr auto ContainsNotBytes =
    brumo::base::FixedText("bytes.enthält: zweites Argument muss Bytes sein, bekam %s");
inline constexpr auto EqualNotBytes =
    brumo::base::FixedText("bytes.ist_gleich: zweites Argument muss Bytes sein, bekam %s");
inline constexpr auto NotList =
    brumo::base::FixedText("bytes.von_ganzen: Argument muss liste sein, bekam %s");
inline constexpr auto ElementNotGanz =
    brumo::base::FixedText("bytes.von_ganzen: Element %d muss ganz sein, bekam %s");
// Names the element's position, counted from 0, whereas ElementRange names the offending value.
inline constexpr auto ElementTooBig = brumo::base::FixedText(
    "bytes.von_ganzen: Element %d ist außerhalb des Bereichs 0-255 (zu groß)");
inline constexpr auto ElementRange =
    brumo::base::FixedText("bytes.von_ganzen: Wert %d ist außerhalb des Bereichs 0-255");
inline constexpr auto HexOdd =
    brumo::base::FixedText("bytes.aus_hex: Hex-Eingabe muss gerade Länge haben, bekam %d Zeichen");
// For the input "0g" the decoder supplies the rest, so the user reads "ungültiges Hex: Byte 0x67
// ('g') ist keine Hex-Ziffer".
inline constexpr auto HexInvalid = brumo::base::FixedText("bytes.aus_hex: ungültiges Hex: %v");
inline constexpr auto Base64Invalid =
    brumo::base::FixedText("bytes.aus_base64: ungültiges Base64: %v");
inline constexpr auto NotUTF8 = brumo::base::FixedText(
    "bytes.als_text: dekodierte Bytes sind kein gültiges UTF-8 — nutze als_text_oder oder bleib "
    "bei Bytes");
inline constexpr auto IndexEmpty =
    brumo::base::FixedText("bytes.byte_bei: Index %d außerhalb leerer Bytes");
inline constexpr auto IndexRange =
    brumo::base::FixedText("bytes.byte_bei: Index %d außerhalb der Bytes der Länge %d");
// Filled with the bounds as the caller wrote them, not the resolved ones. On 5 bytes, start 4 and
// end -3 resolve to 4 and 2, and the text shows 4 and -3.
inline constexpr auto SliceOrder = brumo::base::FixedText("bytes.scheibe: start %d > ende %d");
// Takes the argument's position, counted from 0, and then its type name.
inline constexpr auto ConcatNotBytes =
    brumo::base::FixedText("bytes.verkettet: Argument %d muss Bytes sein, bekam %s");
// A result that could never be allocated.
inline constexpr auto TooLarge =
    brumo::base::FixedText("bytes.%s: Ergebnis passt nicht in den Speicher");

// Decoder descriptions (after "ungültiges Hex: " and "ungültiges Base64: ").
inline constexpr auto BadHexBytePrintable =
    brumo::base::FixedText("Byte %s (%q) ist keine Hex-Ziffer");
inline constexpr auto BadHexByte = brumo::base::FixedText("Byte %s ist keine Hex-Ziffer");
// The offset counts input bytes from 0 and includes skipped line breaks.
inline constexpr auto BadBase64At = brumo::base::FixedText("ungültige Daten bei Eingabe-Byte %d");

}  // namespace brumo::stdlib::bytes::msg
