// Texts of the build command that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

// Holds the build command's texts for its usage, flag help, results and failures. The two about
// the native compiler are used by brumo itself while it opens the library, before any build code
// runs. Errors end without a newline, which dispatch adds.
inline constexpr auto BuildUsage =
    brumo::base::FixedText("Verwendung: brumo build [-o <ausgabe.exe>] <datei.brm>");
inline constexpr auto BuildOutputHelp = brumo::base::FixedText(
    "Pfad der erzeugten .exe (Default: <basename>.exe neben der Quelldatei)");
inline constexpr auto BuildReleaseHelp = brumo::base::FixedText(
    "optimierter Build: -O2 + Dead-Code-Elimination (-Wl,--gc-sections), kein .ll-Artefakt neben "
    "dem Binary");
// Without this flag, a buffer saved to a temporary file would have its imports looked up in the
// temporary folder.
inline constexpr auto BuildBaseDirHelp = brumo::base::FixedText(
    "Verzeichnis, gegen das `nutze`-Importe + GUI-Assets aufgelöst werden (Default: Ordner der "
    "Quelldatei). Für IDE-Builds ungespeicherter Buffer aus einer Temp-Datei "
    "(docs/llvm-multi-file.md §1.3).");
inline constexpr auto BuildIconHelp = brumo::base::FixedText(
    "Pfad zu einer .ico-Datei als Programm-Icon der .exe (Default: neutrales Brumo-Icon)");
inline constexpr auto BuildEmitLLHelp = brumo::base::FixedText(
    "die LLVM-IR-Zwischendatei (.ll) zur Inspektion neben der .exe behalten (Default: aufgeräumt)");
inline constexpr auto BuildCompileFailed =
    brumo::base::FixedText("LLVM-IR-Generierung fehlgeschlagen");
inline constexpr auto BuildOutputIsSource = brumo::base::FixedText(
    "Ausgabepfad %s ist die Quelldatei — sie würde überschrieben; bitte mit -o einen anderen "
    "Pfad angeben");
// Unlike the clash above, this one is with an imported file, which need not appear on the command
// line.
inline constexpr auto BuildOutputIsModule = brumo::base::FixedText(
    "Ausgabepfad %s ist die Quelldatei eines Moduls des Programms — sie würde überschrieben; bitte "
    "mit -o einen anderen Pfad angeben");
inline constexpr auto BuildDone = brumo::base::FixedText("Erzeugt: %s\n");
// Takes the library path that was tried, then the loader's reason, or "?" if dlerror gives none.
inline constexpr auto BuildNativeMissing =
    brumo::base::FixedText("der native Compiler lässt sich nicht laden (%s): %s");
// Used when the library opens but lacks the versioned entry symbol, so a differing interface is
// refused before it is called.
inline constexpr auto BuildNativeMismatch =
    brumo::base::FixedText("der native Compiler %s passt nicht zu diesem brumo (andere Version)");

}  // namespace brumo::cmd::msg
