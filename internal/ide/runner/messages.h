// Texts of the run control: errors the front end shows and the banner
// lines of the output panel.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::runner::msg {

inline constexpr brumo::base::FixedText NotFound =
    "brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen";
inline constexpr brumo::base::FixedText TempCreate =
    "temporäre Datei kann nicht erstellt werden: %w";
inline constexpr brumo::base::FixedText TempWrite =
    "temporäre Datei kann nicht geschrieben werden: %w";
inline constexpr brumo::base::FixedText TempBuildDir = "temporäres Build-Verzeichnis: %w";
inline constexpr brumo::base::FixedText AlreadyRunning =
    "ein Programm läuft bereits — bitte zuerst abbrechen";
inline constexpr brumo::base::FixedText DistCreate = "dist-Ordner kann nicht erstellt werden: %w";
inline constexpr brumo::base::FixedText BuildFailed = "Build fehlgeschlagen";
inline constexpr brumo::base::FixedText StdoutPipe = "stdout-Pipe: %w";
inline constexpr brumo::base::FixedText StderrPipe = "stderr-Pipe: %w";
inline constexpr brumo::base::FixedText StdinPipe = "stdin-Pipe: %w";
inline constexpr brumo::base::FixedText StartFailed = "Prozess konnte nicht gestartet werden: %w";
inline constexpr brumo::base::FixedText NoProcess = "kein laufender Prozess — SendInput verworfen";
inline constexpr brumo::base::FixedText StdinWrite = "stdin-Schreibfehler: %w";
inline constexpr brumo::base::FixedText KillFailed = "Prozess kann nicht beendet werden: %w";
inline constexpr brumo::base::FixedText FileManager =
    "Datei-Manager konnte nicht geöffnet werden: %w";

inline constexpr brumo::base::FixedText BannerTreeWalker = "=== Tree-Walker (Variablen-Modus) ===";
inline constexpr brumo::base::FixedText BannerNativeBuild = "=== Native Build (brumo build) ===";
inline constexpr brumo::base::FixedText BannerBuildFailedNoRun =
    "=== Build fehlgeschlagen (%dms) — keine Ausführung ===";
inline constexpr brumo::base::FixedText BannerBuildOkRun = "=== Build OK (%dms) — Läuft native ===";
inline constexpr brumo::base::FixedText BannerBuildFailed = "=== Build fehlgeschlagen (%dms) ===";
inline constexpr brumo::base::FixedText BannerBuildOk = "=== Build OK (%dms) — %s ===";

}  // namespace brumo::ide::runner::msg
