// Texts of the toolchain command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

// The distribution, its release, the LLVM version, then the bundle folder.
inline constexpr auto ToolchainInstalled =
    brumo::base::FixedText("installiert: %s %s (LLVM %s)\n  %s\n");
// Without a bundle: the system's tools and their folder.
inline constexpr auto ToolchainSystem =
    brumo::base::FixedText("installiert: System-Toolchain (%s)\n  %s\n");
inline constexpr auto ToolchainMissing =
    brumo::base::FixedText("nicht installiert — `brumo toolchain install`\n  Ziel: %s\n");
inline constexpr auto ToolchainPathMissing = brumo::base::FixedText(
    "keine Toolchain installiert (erwartet unter %s) — `brumo toolchain install`");
inline constexpr auto ToolchainUnknownAction = brumo::base::FixedText(
    "unbekanntes toolchain-Unterkommando %q (install|verify|path|update|status)");

}  // namespace brumo::cmd::msg
