// Every text of the bytes module that a user sees, and the descriptions of
// its hex and Base64 decoders.
#pragma once

#include <string_view>

namespace brumo::stdlib::bytes::msg {

inline constexpr std::string_view Doc =
    "Binär-Daten als eigener Wert-Typ Bytes (immutable). Konstruktion via "
    "von_text/von_ganzen/aus_hex/aus_base64. Konversion via "
    "als_text/als_text_oder/als_ganze/als_hex/als_base64. Operationen: byte_bei, scheibe, "
    "verkettet, enthält, ist_gleich. länge(b) gibt Byte-Anzahl. Siehe docs/bytes.md.";

inline constexpr std::string_view Arity = "bytes.%s erwartet %d Argumente, bekam %d";
inline constexpr std::string_view NotBytes = "bytes.%s: Argument muss Bytes sein, bekam %s";
inline constexpr std::string_view NotText = "bytes.%s: Argument muss text sein, bekam %s";
inline constexpr std::string_view NotGanz = "bytes.%s: Argument muss ganz sein, bekam %s";
inline constexpr std::string_view TooBig = "bytes.%s: ganz-Wert ist zu groß für int64";
inline constexpr std::string_view DefaultNotText =
    "bytes.als_text_oder: default-Argument muss text sein, bekam %s";
inline constexpr std::string_view ContainsNotBytes =
    "bytes.enthält: zweites Argument muss Bytes sein, bekam %s";
inline constexpr std::string_view EqualNotBytes =
    "bytes.ist_gleich: zweites Argument muss Bytes sein, bekam %s";
inline constexpr std::string_view NotList = "bytes.von_ganzen: Argument muss liste sein, bekam %s";
inline constexpr std::string_view ElementNotGanz =
    "bytes.von_ganzen: Element %d muss ganz sein, bekam %s";
inline constexpr std::string_view ElementTooBig =
    "bytes.von_ganzen: Element %d ist außerhalb des Bereichs 0-255 (zu groß)";
inline constexpr std::string_view ElementRange =
    "bytes.von_ganzen: Wert %d ist außerhalb des Bereichs 0-255";
inline constexpr std::string_view HexOdd =
    "bytes.aus_hex: Hex-Eingabe muss gerade Länge haben, bekam %d Zeichen";
inline constexpr std::string_view HexInvalid = "bytes.aus_hex: ungültiges Hex: %v";
inline constexpr std::string_view Base64Invalid = "bytes.aus_base64: ungültiges Base64: %v";
inline constexpr std::string_view NotUTF8 =
    "bytes.als_text: dekodierte Bytes sind kein gültiges UTF-8 — nutze als_text_oder oder bleib "
    "bei Bytes";
inline constexpr std::string_view IndexEmpty = "bytes.byte_bei: Index %d außerhalb leerer Bytes";
inline constexpr std::string_view IndexRange =
    "bytes.byte_bei: Index %d außerhalb der Bytes der Länge %d";
inline constexpr std::string_view SliceOrder = "bytes.scheibe: start %d > ende %d";
inline constexpr std::string_view ConcatNotBytes =
    "bytes.verkettet: Argument %d muss Bytes sein, bekam %s";
// A result that could never be allocated.
inline constexpr std::string_view TooLarge = "bytes.%s: Ergebnis passt nicht in den Speicher";

// Decoder descriptions (after "ungültiges Hex: " and "ungültiges Base64: ").
inline constexpr std::string_view BadHexBytePrintable = "Byte %s (%q) ist keine Hex-Ziffer";
inline constexpr std::string_view BadHexByte = "Byte %s ist keine Hex-Ziffer";
inline constexpr std::string_view BadBase64At = "ungültige Daten bei Eingabe-Byte %d";

}  // namespace brumo::stdlib::bytes::msg
