// Texts of the run command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg::run {

// Holds the run command's texts: two usage errors, flag help and the closing lines after a
// failure. This first one is returned before flags are parsed, when no argument can be the source.
inline constexpr auto UsageNoSource =
    brumo::base::FixedText("Verwendung: brumo run [--emit-vars] <datei.brm> [args...]");
// Returned when parsing does not leave exactly one argument: an empty argument before x.brm is
// skipped by the source search but still counted here.
inline constexpr auto UsagePositional =
    brumo::base::FixedText("Verwendung: brumo run [--emit-vars] [--ide] <datei.brm> [args...]");
inline constexpr auto HelpEmitVars = brumo::base::FixedText(
    "Snapshot der Top-Level-Variablen am Ende auf stdout schreiben (siehe docs/vars-emit.md)");
inline constexpr auto HelpIde = brumo::base::FixedText(
    "IDE-Modus: Out-of-band-Marker für IDE-Integration emittieren (siehe docs/ide-modus.md)");
inline constexpr auto HelpVm =
    brumo::base::FixedText("Phase-7 Bytecode-VM statt Tree-Walker verwenden (opt-in)");
// In "--base-dir d x.brm" the search would take d as the source, hence the "=" form.
inline constexpr auto HelpBaseDir = brumo::base::FixedText(
    "Verzeichnis für `nutze`-Auflösung (Default: Ordner der Quelldatei); als --base-dir=<dir> "
    "angeben");
// Follows the evaluation error itself, which runRun has already printed.
inline constexpr auto RuntimeFailed = brumo::base::FixedText("Laufzeit-Fehler");
inline constexpr auto CompileFailed = brumo::base::FixedText("compilation fehlgeschlagen");

}  // namespace brumo::cmd::msg::run
