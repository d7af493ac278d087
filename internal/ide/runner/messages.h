// Texts of the run control: errors the front end shows and the banner
// lines of the output panel.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::runner::msg {

// Holds the German texts that the runner returns as errors or writes as banner lines into the
// output. The placeholders are filled in runner.cpp through base::Format, so their number and
// order must match the arguments given there: %w takes the text of a cause, %d a duration in
// milliseconds, %s a path.
inline constexpr auto NotFound =
    brumo::base::FixedText("brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen");
inline constexpr auto TempCreate =
    brumo::base::FixedText("temporäre Datei kann nicht erstellt werden: %w");
inline constexpr auto TempWrite =
    brumo::base::FixedText("temporäre Datei kann nicht geschrieben werden: %w");
inline constexpr auto TempBuildDir = brumo::base::FixedText("temporäres Build-Verzeichnis: %w");
// Returned while a child is registered in cmd, by runs and by BuildFileToDist.
inline constexpr auto AlreadyRunning =
    brumo::base::FixedText("ein Programm läuft bereits — bitte zuerst abbrechen");
inline constexpr auto DistCreate =
    brumo::base::FixedText("dist-Ordner kann nicht erstellt werden: %w");
// Carries no cause, because the compiler's output has already gone out line by line.
inline constexpr auto BuildFailed = brumo::base::FixedText("Build fehlgeschlagen");
inline constexpr auto StdoutPipe = brumo::base::FixedText("stdout-Pipe: %w");
inline constexpr auto StderrPipe = brumo::base::FixedText("stderr-Pipe: %w");
inline constexpr auto StdinPipe = brumo::base::FixedText("stdin-Pipe: %w");
inline constexpr auto StartFailed =
    brumo::base::FixedText("Prozess konnte nicht gestartet werden: %w");
inline constexpr auto NoProcess =
    brumo::base::FixedText("kein laufender Prozess — SendInput verworfen");
inline constexpr auto StdinWrite = brumo::base::FixedText("stdin-Schreibfehler: %w");
inline constexpr auto KillFailed = brumo::base::FixedText("Prozess kann nicht beendet werden: %w");
// The cause here is the path plus the system's text for EINVAL, joined by ": ".
inline constexpr auto BadPath = brumo::base::FixedText("ungültiger Pfad: %w");
inline constexpr auto FileManager =
    brumo::base::FixedText("Datei-Manager konnte nicht geöffnet werden: %w");

inline constexpr auto BannerTreeWalker =
    brumo::base::FixedText("=== Tree-Walker (Variablen-Modus) ===");
inline constexpr auto BannerNativeBuild =
    brumo::base::FixedText("=== Native Build (brumo build) ===");
// Ends a native run whose build failed; BannerBuildFailed is its counterpart for a build without a
// run.
inline constexpr auto BannerBuildFailedNoRun =
    brumo::base::FixedText("=== Build fehlgeschlagen (%dms) — keine Ausführung ===");
inline constexpr auto BannerBuildOkRun =
    brumo::base::FixedText("=== Build OK (%dms) — Läuft native ===");
inline constexpr auto BannerBuildFailed =
    brumo::base::FixedText("=== Build fehlgeschlagen (%dms) ===");
// Takes two values in this order: the duration, then the path of the finished executable.
inline constexpr auto BannerBuildOk = brumo::base::FixedText("=== Build OK (%dms) — %s ===");

}  // namespace brumo::ide::runner::msg
