// Texts of the run control: errors the front end shows and the banner
// lines of the output panel.
#pragma once

#include <string_view>

namespace brumo::ide::runner::msg {

inline constexpr std::string_view NotFound =
    "brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen";
inline constexpr std::string_view TempCreate = "temporäre Datei kann nicht erstellt werden: %w";
inline constexpr std::string_view TempWrite = "temporäre Datei kann nicht geschrieben werden: %w";
inline constexpr std::string_view TempBuildDir = "temporäres Build-Verzeichnis: %w";
inline constexpr std::string_view AlreadyRunning =
    "ein Programm läuft bereits — bitte zuerst abbrechen";
inline constexpr std::string_view DistCreate = "dist-Ordner kann nicht erstellt werden: %w";
inline constexpr std::string_view BuildFailed = "Build fehlgeschlagen";
inline constexpr std::string_view StdoutPipe = "stdout-Pipe: %w";
inline constexpr std::string_view StderrPipe = "stderr-Pipe: %w";
inline constexpr std::string_view StdinPipe = "stdin-Pipe: %w";
inline constexpr std::string_view StartFailed = "Prozess konnte nicht gestartet werden: %w";
inline constexpr std::string_view NoProcess = "kein laufender Prozess — SendInput verworfen";
inline constexpr std::string_view StdinWrite = "stdin-Schreibfehler: %w";
inline constexpr std::string_view KillFailed = "Prozess kann nicht beendet werden: %w";
inline constexpr std::string_view FileManager = "Datei-Manager konnte nicht geöffnet werden: %w";

inline constexpr std::string_view BannerTreeWalker = "=== Tree-Walker (Variablen-Modus) ===";
inline constexpr std::string_view BannerNativeBuild = "=== Native Build (brumo build) ===";
inline constexpr std::string_view BannerBuildFailedNoRun =
    "=== Build fehlgeschlagen (%dms) — keine Ausführung ===";
inline constexpr std::string_view BannerBuildOkRun = "=== Build OK (%dms) — Läuft native ===";
inline constexpr std::string_view BannerBuildFailed = "=== Build fehlgeschlagen (%dms) ===";
inline constexpr std::string_view BannerBuildOk = "=== Build OK (%dms) — %s ===";

}  // namespace brumo::ide::runner::msg
