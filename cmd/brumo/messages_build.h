// Texts of the build command that users see.
#pragma once

#include <string_view>

namespace brumo::cmd::msg {

inline constexpr std::string_view BuildUsage =
    "Verwendung: brumo build [-o <ausgabe.exe>] <datei.brm>";
inline constexpr std::string_view BuildOutputHelp =
    "Pfad der erzeugten .exe (Default: <basename>.exe neben der Quelldatei)";
inline constexpr std::string_view BuildReleaseHelp =
    "optimierter Build: -O2 + Dead-Code-Elimination (-Wl,--gc-sections), kein .ll-Artefakt neben "
    "dem Binary";
inline constexpr std::string_view BuildBaseDirHelp =
    "Verzeichnis, gegen das `nutze`-Importe + GUI-Assets aufgelöst werden (Default: Ordner der "
    "Quelldatei). Für IDE-Builds ungespeicherter Buffer aus einer Temp-Datei "
    "(docs/llvm-multi-file.md §1.3).";
inline constexpr std::string_view BuildIconHelp =
    "Pfad zu einer .ico-Datei als Programm-Icon der .exe (Default: neutrales Brumo-Icon)";
inline constexpr std::string_view BuildEmitLLHelp =
    "die LLVM-IR-Zwischendatei (.ll) zur Inspektion neben der .exe behalten (Default: aufgeräumt)";
inline constexpr std::string_view BuildCompileFailed = "LLVM-IR-Generierung fehlgeschlagen";
inline constexpr std::string_view BuildOutputIsSource =
    "Ausgabepfad %s ist die Quelldatei — sie würde überschrieben; bitte mit -o einen anderen "
    "Pfad angeben";
inline constexpr std::string_view BuildDone = "Erzeugt: %s\n";
inline constexpr std::string_view BuildNativeMissing =
    "der native Compiler lässt sich nicht laden (%s): %s";
inline constexpr std::string_view BuildNativeMismatch =
    "der native Compiler %s passt nicht zu diesem brumo (andere Version)";

}  // namespace brumo::cmd::msg
