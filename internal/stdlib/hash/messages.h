// Every text of the hash module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::hash::msg {

// Supplies the module description and the German error texts that the hash members fill in and
// return. In the shared ones the first placeholder is the member's name and the second the
// received count or type, so one text serves many members. The decoder texts have their member's
// name written in, because only one function uses each of them.
inline constexpr auto Doc = brumo::base::FixedText(
    "Hash-Funktionen (MD5, SHA-1, SHA-256, SHA-512), HMAC, Base64- und Hex-Encoding. NICHT für "
    "Passwort-Hashing oder Verschlüsselung — siehe docs/hash.md §1.1.");

// For example, md5 called with two arguments gives "hash.md5 erwartet 1 Argument, bekam 2".
inline constexpr auto Arity1 = brumo::base::FixedText("hash.%s erwartet 1 Argument, bekam %d");
inline constexpr auto NotText =
    brumo::base::FixedText("hash.%s: Argument muss text sein, bekam %s");
inline constexpr auto NotBytes =
    brumo::base::FixedText("hash.%s: Argument muss Bytes sein, bekam %s");
inline constexpr auto ArityTextKey =
    brumo::base::FixedText("hash.%s erwartet 2 Argumente (text, schlüssel), bekam %d");
inline constexpr auto TextArgNotText =
    brumo::base::FixedText("hash.%s: text-Argument muss text sein, bekam %s");
// The counterpart of ArityTextKey for the HMAC members that take Bytes; the argument check picks
// between the two, so their placeholders must stay alike.
inline constexpr auto ArityBytesKey =
    brumo::base::FixedText("hash.%s erwartet 2 Argumente (bytes, schlüssel), bekam %d");
inline constexpr auto BytesArgNotBytes =
    brumo::base::FixedText("hash.%s: bytes-Argument muss Bytes sein, bekam %s");
inline constexpr auto KeyNotText =
    brumo::base::FixedText("hash.%s: schlüssel-Argument muss text sein, bekam %s");
// The placeholder receives the fault text that the decoder fills in when it refuses the input.
inline constexpr auto Base64Invalid =
    brumo::base::FixedText("hash.base64_dekodiert: ungültiges Base64: %v");
// Reported only after the Base64 itself was decoded without error, so the input was well formed
// but its bytes are not a text.
inline constexpr auto Base64NotUTF8 = brumo::base::FixedText(
    "hash.base64_dekodiert: dekodierte Bytes sind kein gültiges UTF-8 — für rohe Bytes warte auf "
    "bytes-Modul");
inline constexpr auto HexOdd = brumo::base::FixedText(
    "hash.hex_dekodiert: Hex-Eingabe muss gerade Länge haben, bekam %d Zeichen");
inline constexpr auto HexInvalid = brumo::base::FixedText("hash.hex_dekodiert: ungültiges Hex: %v");
inline constexpr auto HexNotUTF8 = brumo::base::FixedText(
    "hash.hex_dekodiert: dekodierte Bytes sind kein gültiges UTF-8 — für rohe Bytes warte auf "
    "bytes-Modul");
// A result that could never be allocated.
inline constexpr auto TooLarge =
    brumo::base::FixedText("hash.%s: Ergebnis passt nicht in den Speicher");

}  // namespace brumo::stdlib::hash::msg
