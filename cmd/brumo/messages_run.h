// Texts of the run command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg::run {

inline constexpr brumo::base::FixedText UsageNoSource =
    "Verwendung: brumo run [--emit-vars] <datei.brm> [args...]";
inline constexpr brumo::base::FixedText UsagePositional =
    "Verwendung: brumo run [--emit-vars] [--ide] <datei.brm> [args...]";
inline constexpr brumo::base::FixedText HelpEmitVars =
    "Snapshot der Top-Level-Variablen am Ende auf stdout schreiben (siehe docs/vars-emit.md)";
inline constexpr brumo::base::FixedText HelpIde =
    "IDE-Modus: Out-of-band-Marker für IDE-Integration emittieren (siehe docs/ide-modus.md)";
inline constexpr brumo::base::FixedText HelpVm =
    "Phase-7 Bytecode-VM statt Tree-Walker verwenden (opt-in)";
inline constexpr brumo::base::FixedText HelpBaseDir =
    "Verzeichnis für `nutze`-Auflösung (Default: Ordner der Quelldatei); als --base-dir=<dir> "
    "angeben";
inline constexpr brumo::base::FixedText RuntimeFailed = "Laufzeit-Fehler";
inline constexpr brumo::base::FixedText CompileFailed = "compilation fehlgeschlagen";

}  // namespace brumo::cmd::msg::run
