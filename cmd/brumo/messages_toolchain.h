// Texts of the toolchain command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

// The distribution, its release, the LLVM version, then the bundle folder.
inline constexpr brumo::base::FixedText ToolchainInstalled = "installiert: %s %s (LLVM %s)\n  %s\n";
inline constexpr brumo::base::FixedText ToolchainMissing =
    "nicht installiert — `brumo toolchain install`\n  Ziel: %s\n";
inline constexpr brumo::base::FixedText ToolchainPathMissing =
    "keine Toolchain installiert (erwartet unter %s) — `brumo toolchain install`";
inline constexpr brumo::base::FixedText ToolchainUnknownAction =
    "unbekanntes toolchain-Unterkommando %q (install|verify|path|update|status)";

}  // namespace brumo::cmd::msg
