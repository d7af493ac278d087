// Texts of the pfad module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::pfad::msg {

inline constexpr brumo::base::FixedText Doc =
    "Portable Pfad-Manipulation — Verbinden, Zerlegen, Normalisieren, Prüfen. OS-aware "
    "(Windows/Unix-Trennzeichen automatisch). Keine Filesystem-Zugriffe. Siehe docs/pfad.md.";

inline constexpr brumo::base::FixedText PathArity = "pfad.%s erwartet 1 Argument (pfad), bekam %d";
inline constexpr brumo::base::FixedText PathNotText = "pfad.%s: Pfad muss text sein, bekam %s";
inline constexpr brumo::base::FixedText JoinNoArgs =
    "pfad.verbunden erwartet mindestens 1 Argument, bekam 0";
inline constexpr brumo::base::FixedText JoinArgNotText =
    "pfad.verbunden: Argument %d muss text sein, bekam %s";
inline constexpr brumo::base::FixedText RelArity =
    "pfad.relativ erwartet 2 Argumente (basis, ziel), bekam %d";
inline constexpr brumo::base::FixedText RelBaseNotText =
    "pfad.relativ: basis muss text sein, bekam %s";
inline constexpr brumo::base::FixedText RelTargetNotText =
    "pfad.relativ: ziel muss text sein, bekam %s";
inline constexpr brumo::base::FixedText RelFailed = "pfad.relativ: %v";
inline constexpr brumo::base::FixedText AbsFailed = "pfad.absolut: %v";

}  // namespace brumo::stdlib::pfad::msg
