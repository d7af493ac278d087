// Every text of the hash module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::hash::msg {

inline constexpr brumo::base::FixedText Doc =
    "Hash-Funktionen (MD5, SHA-1, SHA-256, SHA-512), HMAC, Base64- und Hex-Encoding. NICHT für "
    "Passwort-Hashing oder Verschlüsselung — siehe docs/hash.md §1.1.";

inline constexpr brumo::base::FixedText Arity1 = "hash.%s erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText NotText = "hash.%s: Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText NotBytes = "hash.%s: Argument muss Bytes sein, bekam %s";
inline constexpr brumo::base::FixedText ArityTextKey =
    "hash.%s erwartet 2 Argumente (text, schlüssel), bekam %d";
inline constexpr brumo::base::FixedText TextArgNotText =
    "hash.%s: text-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText ArityBytesKey =
    "hash.%s erwartet 2 Argumente (bytes, schlüssel), bekam %d";
inline constexpr brumo::base::FixedText BytesArgNotBytes =
    "hash.%s: bytes-Argument muss Bytes sein, bekam %s";
inline constexpr brumo::base::FixedText KeyNotText =
    "hash.%s: schlüssel-Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText Base64Invalid =
    "hash.base64_dekodiert: ungültiges Base64: %v";
inline constexpr brumo::base::FixedText Base64NotUTF8 =
    "hash.base64_dekodiert: dekodierte Bytes sind kein gültiges UTF-8 — für rohe Bytes warte auf "
    "bytes-Modul";
inline constexpr brumo::base::FixedText HexOdd =
    "hash.hex_dekodiert: Hex-Eingabe muss gerade Länge haben, bekam %d Zeichen";
inline constexpr brumo::base::FixedText HexInvalid = "hash.hex_dekodiert: ungültiges Hex: %v";
inline constexpr brumo::base::FixedText HexNotUTF8 =
    "hash.hex_dekodiert: dekodierte Bytes sind kein gültiges UTF-8 — für rohe Bytes warte auf "
    "bytes-Modul";
// A result that could never be allocated.
inline constexpr brumo::base::FixedText TooLarge = "hash.%s: Ergebnis passt nicht in den Speicher";

}  // namespace brumo::stdlib::hash::msg
