// Every text of the pack module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::pack::msg {

inline constexpr std::string_view Doc =
    "ZIP-Archive und gzip-Ströme: Dateien/Bytes bündeln und entpacken. Reines C++. "
    "Siehe docs/pack.md.";

inline constexpr std::string_view ArgCount = "pack.%s: erwartet %d Argumente, bekam %d";
inline constexpr std::string_view ArgCountRange = "pack.%s: erwartet %d bis %d Argumente, bekam %d";
inline constexpr std::string_view ArgType = "pack.%s: Argument %d muss %s sein, bekam %s";
inline constexpr std::string_view ElementType = "pack.%s: Element %d muss text sein, bekam %s";
inline constexpr std::string_view EntryType = "pack.%s: Eintrag %q muss Bytes sein, bekam %s";
inline constexpr std::string_view StufeRange = "pack.%s: stufe muss zwischen 0 und 9 liegen, bekam %d";
inline constexpr std::string_view StufeRangeBig =
    "pack.%s: stufe muss zwischen 0 und 9 liegen, bekam %s";
inline constexpr std::string_view Duplicate =
    "pack.%s: zwei Dateien mit gleichem Namen %q — Einträge im ZIP müssen eindeutig sein";
inline constexpr std::string_view NotAFolder = "pack.%s: %q ist kein Ordner";
inline constexpr std::string_view ZipSlip =
    "pack.zip_entpacke: Eintrag %q zeigt aus dem Zielordner heraus (Zip-Slip) — Archiv nicht "
    "vertrauenswürdig";
inline constexpr std::string_view Failed = "pack.%s: %v";

// The cause after "pack.%s: " when a result could never fit in memory.
inline constexpr std::string_view TooLargeCause = "Ergebnis passt nicht in den Speicher";

}  // namespace brumo::stdlib::pack::msg
