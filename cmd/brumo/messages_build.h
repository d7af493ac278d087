// Texts of the build command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

inline constexpr brumo::base::FixedText BuildUsage =
    "Verwendung: brumo build [-o <ausgabe.exe>] <datei.brm>";
inline constexpr brumo::base::FixedText BuildOutputHelp =
    "Pfad der erzeugten .exe (Default: <basename>.exe neben der Quelldatei)";
inline constexpr brumo::base::FixedText BuildReleaseHelp =
    "optimierter Build: -O2 + Dead-Code-Elimination (-Wl,--gc-sections), kein .ll-Artefakt neben "
    "dem Binary";
inline constexpr brumo::base::FixedText BuildBaseDirHelp =
    "Verzeichnis, gegen das `nutze`-Importe + GUI-Assets aufgelöst werden (Default: Ordner der "
    "Quelldatei). Für IDE-Builds ungespeicherter Buffer aus einer Temp-Datei "
    "(docs/llvm-multi-file.md §1.3).";
inline constexpr brumo::base::FixedText BuildIconHelp =
    "Pfad zu einer .ico-Datei als Programm-Icon der .exe (Default: neutrales Brumo-Icon)";
inline constexpr brumo::base::FixedText BuildEmitLLHelp =
    "die LLVM-IR-Zwischendatei (.ll) zur Inspektion neben der .exe behalten (Default: aufgeräumt)";
inline constexpr brumo::base::FixedText BuildCompileFailed = "LLVM-IR-Generierung fehlgeschlagen";
inline constexpr brumo::base::FixedText BuildOutputIsSource =
    "Ausgabepfad %s ist die Quelldatei — sie würde überschrieben; bitte mit -o einen anderen "
    "Pfad angeben";
inline constexpr brumo::base::FixedText BuildDone = "Erzeugt: %s\n";
inline constexpr brumo::base::FixedText BuildNativeMissing =
    "der native Compiler lässt sich nicht laden (%s): %s";
inline constexpr brumo::base::FixedText BuildNativeMismatch =
    "der native Compiler %s passt nicht zu diesem brumo (andere Version)";

}  // namespace brumo::cmd::msg
