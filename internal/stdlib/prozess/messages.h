// Texts of the prozess module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::prozess::msg {

inline constexpr brumo::base::FixedText Doc =
    "Andere Programme synchron starten. args ist IMMER eine liste (kein Shell-Aufruf, keine "
    "Injection-Möglichkeit). Vier Formen: ausgeführt (volle Karte), ausgabe (nur stdout, "
    "exit≠0 → Fehler), exit_code (nur Code), erfolgreich (wahrheit). Optionen-Karte: "
    "arbeitsverzeichnis, umgebung, eingabe, zeitlimit_ms, stderr_zu_stdout. Siehe "
    "docs/prozess.md.";

inline constexpr brumo::base::FixedText Arity =
    "prozess.%s erwartet 1 oder 2 Argumente (args, [optionen]), bekam %d";
inline constexpr brumo::base::FixedText ArgsNotList = "prozess.%s: args muss liste sein, bekam %s";
inline constexpr brumo::base::FixedText ArgsEmpty =
    "prozess.%s: args braucht mindestens 1 Argument (Programm-Name)";
inline constexpr brumo::base::FixedText ArgNotText =
    "prozess.%s: args[%d] muss text sein, bekam %s";
inline constexpr brumo::base::FixedText OptionsNotMap =
    "prozess.%s: optionen-Argument muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText UnknownOption =
    "prozess.%s: unbekannte Option %q — erlaubt: arbeitsverzeichnis, umgebung, eingabe, "
    "zeitlimit_ms, stderr_zu_stdout";
inline constexpr brumo::base::FixedText DirNotText =
    "prozess.%s: arbeitsverzeichnis muss text sein, bekam %s";
inline constexpr brumo::base::FixedText EnvNotMap =
    "prozess.%s: umgebung muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText EnvValueNotText =
    "prozess.%s: umgebung-Wert für %q muss text sein, bekam %s";
inline constexpr brumo::base::FixedText InputNotText =
    "prozess.%s: eingabe muss text sein, bekam %s";
inline constexpr brumo::base::FixedText TimeoutNotGanz =
    "prozess.%s: zeitlimit_ms muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText TimeoutTooLarge =
    "prozess.%s: zeitlimit_ms ist zu groß für int64";
inline constexpr brumo::base::FixedText TimeoutNotPositive =
    "prozess.%s: zeitlimit_ms muss positiv sein, bekam %d";
inline constexpr brumo::base::FixedText MergeNotBool =
    "prozess.%s: stderr_zu_stdout muss wahrheit sein, bekam %s";

inline constexpr brumo::base::FixedText TimedOut =
    "prozess.%s: Zeitlimit von %dms überschritten — Prozess wurde beendet";
inline constexpr brumo::base::FixedText NotFound = "prozess.%s: Programm nicht gefunden: %q";
inline constexpr brumo::base::FixedText StartFailed =
    "prozess.%s: Prozess konnte nicht gestartet werden: %v";
inline constexpr brumo::base::FixedText OutputTooLarge =
    "prozess.%s: Ausgabe zu groß: passt nicht in den Speicher — Prozess wurde beendet";
inline constexpr brumo::base::FixedText StdoutNotUtf8 =
    "prozess.%s: stdout ist kein gültiges UTF-8 — für rohe Bytes warte auf bytes-Modul";
inline constexpr brumo::base::FixedText StderrNotUtf8 =
    "prozess.%s: stderr ist kein gültiges UTF-8 — für rohe Bytes warte auf bytes-Modul";
inline constexpr brumo::base::FixedText CommandFailed =
    "prozess.ausgabe: Befehl %v mit exit-code %d fehlgeschlagen: %s";

}  // namespace brumo::stdlib::prozess::msg
