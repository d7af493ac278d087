// Texts of the toolchain command that users see.
#pragma once

#include <string_view>

namespace brumo::cmd::msg {

// The distribution, its release, the LLVM version, then the bundle folder.
inline constexpr std::string_view ToolchainInstalled = "installiert: %s %s (LLVM %s)\n  %s\n";
inline constexpr std::string_view ToolchainMissing =
    "nicht installiert — `brumo toolchain install`\n  Ziel: %s\n";
inline constexpr std::string_view ToolchainPathMissing =
    "keine Toolchain installiert (erwartet unter %s) — `brumo toolchain install`";
inline constexpr std::string_view ToolchainUnknownAction =
    "unbekanntes toolchain-Unterkommando %q (install|verify|path|update|status)";

}  // namespace brumo::cmd::msg
