// Texts of the toolchain command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

// The distribution, its release, the LLVM version, then the bundle folder.
inline constexpr auto ToolchainInstalled =
    brumo::base::FixedText("installiert: %s %s (LLVM %s)\n  %s\n");
// Without a bundle: build links inside brumo against the system's C
// runtime, in this folder.
inline constexpr auto ToolchainSystem = brumo::base::FixedText(
    "installiert: System-Toolchain (LLVM und lld in brumo, C-Laufzeit des Systems)\n  %s\n");
inline constexpr auto ToolchainMissing =
    brumo::base::FixedText("nicht installiert — `brumo toolchain install`\n  Ziel: %s\n");
inline constexpr auto ToolchainPathMissing = brumo::base::FixedText(
    "keine Toolchain installiert (erwartet unter %s) — `brumo toolchain install`");
inline constexpr auto ToolchainUnknownAction = brumo::base::FixedText(
    "unbekanntes toolchain-Unterkommando %q (install|verify|path|update|status)");

}  // namespace brumo::cmd::msg
