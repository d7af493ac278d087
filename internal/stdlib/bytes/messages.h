// Every text of the bytes module that a user sees, and the descriptions of
// its hex and Base64 decoders.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::bytes::msg {

inline constexpr brumo::base::FixedText Doc =
    "Binär-Daten als eigener Wert-Typ Bytes (immutable). Konstruktion via "
    "von_text/von_ganzen/aus_hex/aus_base64. Konversion via "
    "als_text/als_text_oder/als_ganze/als_hex/als_base64. Operationen: byte_bei, scheibe, "
    "verkettet, enthält, ist_gleich. länge(b) gibt Byte-Anzahl. Siehe docs/bytes.md.";

inline constexpr brumo::base::FixedText Arity = "bytes.%s erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText NotBytes = "bytes.%s: Argument muss Bytes sein, bekam %s";
inline constexpr brumo::base::FixedText NotText = "bytes.%s: Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText NotGanz = "bytes.%s: Argument muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText TooBig = "bytes.%s: ganz-Wert ist zu groß für int64";
inline constexpr brumo::base::FixedText DefaultNotText =
    "bytes.als_text_oder: default-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText ContainsNotBytes =
    "bytes.enthält: zweites Argument muss Bytes sein, bekam %s";
inline constexpr brumo::base::FixedText EqualNotBytes =
    "bytes.ist_gleich: zweites Argument muss Bytes sein, bekam %s";
inline constexpr brumo::base::FixedText NotList =
    "bytes.von_ganzen: Argument muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText ElementNotGanz =
    "bytes.von_ganzen: Element %d muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText ElementTooBig =
    "bytes.von_ganzen: Element %d ist außerhalb des Bereichs 0-255 (zu groß)";
inline constexpr brumo::base::FixedText ElementRange =
    "bytes.von_ganzen: Wert %d ist außerhalb des Bereichs 0-255";
inline constexpr brumo::base::FixedText HexOdd =
    "bytes.aus_hex: Hex-Eingabe muss gerade Länge haben, bekam %d Zeichen";
inline constexpr brumo::base::FixedText HexInvalid = "bytes.aus_hex: ungültiges Hex: %v";
inline constexpr brumo::base::FixedText Base64Invalid = "bytes.aus_base64: ungültiges Base64: %v";
inline constexpr brumo::base::FixedText NotUTF8 =
    "bytes.als_text: dekodierte Bytes sind kein gültiges UTF-8 — nutze als_text_oder oder bleib "
    "bei Bytes";
inline constexpr brumo::base::FixedText IndexEmpty =
    "bytes.byte_bei: Index %d außerhalb leerer Bytes";
inline constexpr brumo::base::FixedText IndexRange =
    "bytes.byte_bei: Index %d außerhalb der Bytes der Länge %d";
inline constexpr brumo::base::FixedText SliceOrder = "bytes.scheibe: start %d > ende %d";
inline constexpr brumo::base::FixedText ConcatNotBytes =
    "bytes.verkettet: Argument %d muss Bytes sein, bekam %s";
// A result that could never be allocated.
inline constexpr brumo::base::FixedText TooLarge = "bytes.%s: Ergebnis passt nicht in den Speicher";

// Decoder descriptions (after "ungültiges Hex: " and "ungültiges Base64: ").
inline constexpr brumo::base::FixedText BadHexBytePrintable = "Byte %s (%q) ist keine Hex-Ziffer";
inline constexpr brumo::base::FixedText BadHexByte = "Byte %s ist keine Hex-Ziffer";
inline constexpr brumo::base::FixedText BadBase64At = "ungültige Daten bei Eingabe-Byte %d";

}  // namespace brumo::stdlib::bytes::msg
