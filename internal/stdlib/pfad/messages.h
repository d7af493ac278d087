// Texts of the pfad module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::pfad::msg {

inline constexpr std::string_view Doc =
    "Portable Pfad-Manipulation — Verbinden, Zerlegen, Normalisieren, Prüfen. OS-aware "
    "(Windows/Unix-Trennzeichen automatisch). Keine Filesystem-Zugriffe. Siehe docs/pfad.md.";

inline constexpr std::string_view PathArity = "pfad.%s erwartet 1 Argument (pfad), bekam %d";
inline constexpr std::string_view PathNotText = "pfad.%s: Pfad muss text sein, bekam %s";
inline constexpr std::string_view JoinNoArgs =
    "pfad.verbunden erwartet mindestens 1 Argument, bekam 0";
inline constexpr std::string_view JoinArgNotText =
    "pfad.verbunden: Argument %d muss text sein, bekam %s";
inline constexpr std::string_view RelArity =
    "pfad.relativ erwartet 2 Argumente (basis, ziel), bekam %d";
inline constexpr std::string_view RelBaseNotText = "pfad.relativ: basis muss text sein, bekam %s";
inline constexpr std::string_view RelTargetNotText = "pfad.relativ: ziel muss text sein, bekam %s";
inline constexpr std::string_view RelFailed = "pfad.relativ: %v";
inline constexpr std::string_view AbsFailed = "pfad.absolut: %v";

}  // namespace brumo::stdlib::pfad::msg
