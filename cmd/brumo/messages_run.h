// Texts of the run command that users see.
#pragma once

#include <string_view>

namespace brumo::cmd::msg::run {

inline constexpr std::string_view UsageNoSource =
    "Verwendung: brumo run [--emit-vars] <datei.brm> [args...]";
inline constexpr std::string_view UsagePositional =
    "Verwendung: brumo run [--emit-vars] [--ide] <datei.brm> [args...]";
inline constexpr std::string_view HelpEmitVars =
    "Snapshot der Top-Level-Variablen am Ende auf stdout schreiben (siehe docs/vars-emit.md)";
inline constexpr std::string_view HelpIde =
    "IDE-Modus: Out-of-band-Marker für IDE-Integration emittieren (siehe docs/ide-modus.md)";
inline constexpr std::string_view HelpVm =
    "Phase-7 Bytecode-VM statt Tree-Walker verwenden (opt-in)";
inline constexpr std::string_view HelpBaseDir =
    "Verzeichnis für `nutze`-Auflösung (Default: Ordner der Quelldatei); als --base-dir=<dir> "
    "angeben";
inline constexpr std::string_view RuntimeFailed = "Laufzeit-Fehler";
inline constexpr std::string_view CompileFailed = "compilation fehlgeschlagen";

}  // namespace brumo::cmd::msg::run
