// Texts of the pfad module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::pfad::msg {

inline constexpr auto Doc = brumo::base::FixedText(
    "Portable Pfad-Manipulation — Verbinden, Zerlegen, Normalisieren, Prüfen. OS-aware "
    "(Windows/Unix-Trennzeichen automatisch). Keine Filesystem-Zugriffe. Siehe docs/pfad.md.");

// Shared by the functions with one path argument, so the member's name is filled in first, then
// the count.
inline constexpr auto PathArity =
    brumo::base::FixedText("pfad.%s erwartet 1 Argument (pfad), bekam %d");
inline constexpr auto PathNotText =
    brumo::base::FixedText("pfad.%s: Pfad muss text sein, bekam %s");
inline constexpr auto JoinNoArgs =
    brumo::base::FixedText("pfad.verbunden erwartet mindestens 1 Argument, bekam 0");
// The position counts from 1: a wrong first argument is reported as argument 1.
inline constexpr auto JoinArgNotText =
    brumo::base::FixedText("pfad.verbunden: Argument %d muss text sein, bekam %s");
// Names its function in the text, as the other messages for `verbunden`, `relativ` and `absolut`
// do, and so takes no member name.
inline constexpr auto RelArity =
    brumo::base::FixedText("pfad.relativ erwartet 2 Argumente (basis, ziel), bekam %d");
inline constexpr auto RelBaseNotText =
    brumo::base::FixedText("pfad.relativ: basis muss text sein, bekam %s");
inline constexpr auto RelTargetNotText =
    brumo::base::FixedText("pfad.relativ: ziel muss text sein, bekam %s");
// Takes the text of the underlying error, which gives the actual reason.
inline constexpr auto RelFailed = brumo::base::FixedText("pfad.relativ: %v");
inline constexpr auto AbsFailed = brumo::base::FixedText("pfad.absolut: %v");

}  // namespace brumo::stdlib::pfad::msg
