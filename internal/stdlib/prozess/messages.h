// Texts of the prozess module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::prozess::msg {

// Lists the four forms and the option names for the user. The option names appear again in
// UnknownOption, so a new option has to be added in both texts.
inline constexpr auto Doc = brumo::base::FixedText(
    "Andere Programme synchron starten. args ist IMMER eine liste (kein Shell-Aufruf, keine "
    "Injection-Möglichkeit). Vier Formen: ausgeführt (volle Karte), ausgabe (nur stdout, "
    "exit≠0 → Fehler), exit_code (nur Code), erfolgreich (wahrheit). Optionen-Karte: "
    "arbeitsverzeichnis, umgebung, eingabe, zeitlimit_ms, stderr_zu_stdout. Siehe "
    "docs/prozess.md.");

// The leading %s in this and nearly all the messages below is for the member's name, since the
// forms share them. Arguments must be passed in the order of the placeholders.
inline constexpr auto Arity =
    brumo::base::FixedText("prozess.%s erwartet 1 oder 2 Argumente (args, [optionen]), bekam %d");
inline constexpr auto ArgsNotList =
    brumo::base::FixedText("prozess.%s: args muss liste sein, bekam %s");
inline constexpr auto ArgsEmpty =
    brumo::base::FixedText("prozess.%s: args braucht mindestens 1 Argument (Programm-Name)");
// Takes three values: member name, index within args, and the type that was found.
inline constexpr auto ArgNotText =
    brumo::base::FixedText("prozess.%s: args[%d] muss text sein, bekam %s");
inline constexpr auto OptionsNotMap =
    brumo::base::FixedText("prozess.%s: optionen-Argument muss karte sein, bekam %s");
// %q puts the name in quotes, which makes blanks or an empty name visible. The allowed names are
// written out here and must match the options really accepted.
inline constexpr auto UnknownOption = brumo::base::FixedText(
    "prozess.%s: unbekannte Option %q — erlaubt: arbeitsverzeichnis, umgebung, eingabe, "
    "zeitlimit_ms, stderr_zu_stdout");
inline constexpr auto DirNotText =
    brumo::base::FixedText("prozess.%s: arbeitsverzeichnis muss text sein, bekam %s");
inline constexpr auto EnvNotMap =
    brumo::base::FixedText("prozess.%s: umgebung muss karte sein, bekam %s");
// Names the variable whose value has the wrong type, so that it can be found in a larger map.
inline constexpr auto EnvValueNotText =
    brumo::base::FixedText("prozess.%s: umgebung-Wert für %q muss text sein, bekam %s");
// A name with "=" would make the entry "A=B=x", which sets another variable.
inline constexpr auto EnvNameHasEquals =
    brumo::base::FixedText("prozess.%s: umgebung-Name %q darf kein \"=\" enthalten");
inline constexpr auto InputNotText =
    brumo::base::FixedText("prozess.%s: eingabe muss text sein, bekam %s");
// The time limit has three separate messages: not a whole number, a whole number beyond int64, and
// one that fits but is zero or negative. Only the last shows the number itself.
inline constexpr auto TimeoutNotGanz =
    brumo::base::FixedText("prozess.%s: zeitlimit_ms muss ganz sein, bekam %s");
inline constexpr auto TimeoutTooLarge =
    brumo::base::FixedText("prozess.%s: zeitlimit_ms ist zu groß für int64");
inline constexpr auto TimeoutNotPositive =
    brumo::base::FixedText("prozess.%s: zeitlimit_ms muss positiv sein, bekam %d");
inline constexpr auto MergeNotBool =
    brumo::base::FixedText("prozess.%s: stderr_zu_stdout muss wahrheit sein, bekam %s");

// The number is followed directly by "ms", so it must be given in milliseconds, the unit of
// zeitlimit_ms.
inline constexpr auto TimedOut =
    brumo::base::FixedText("prozess.%s: Zeitlimit von %dms überschritten — Prozess wurde beendet");
inline constexpr auto NotFound = brumo::base::FixedText("prozess.%s: Programm nicht gefunden: %q");
// For failures to start other than a missing program, which NotFound covers; %v takes the cause.
inline constexpr auto StartFailed =
    brumo::base::FixedText("prozess.%s: Prozess konnte nicht gestartet werden: %v");
inline constexpr auto OutputTooLarge = brumo::base::FixedText(
    "prozess.%s: Ausgabe zu groß: passt nicht in den Speicher — Prozess wurde beendet");
// stdout and stderr have separate messages so that the user learns which stream held the invalid
// bytes.
inline constexpr auto StdoutNotUtf8 = brumo::base::FixedText(
    "prozess.%s: stdout ist kein gültiges UTF-8 — für rohe Bytes warte auf bytes-Modul");
inline constexpr auto StderrNotUtf8 = brumo::base::FixedText(
    "prozess.%s: stderr ist kein gültiges UTF-8 — für rohe Bytes warte auf bytes-Modul");
// The function name is fixed because, of the four forms, `ausgabe` is the one documented to turn a
// non-zero exit code into an error. The order is command, exit code, text.
inline constexpr auto CommandFailed =
    brumo::base::FixedText("prozess.ausgabe: Befehl %v mit exit-code %d fehlgeschlagen: %s");

}  // namespace brumo::stdlib::prozess::msg
