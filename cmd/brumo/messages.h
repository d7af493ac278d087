// Texts of the command-line driver that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

// Holds the German texts that the commands print or return as errors. Those with %s or %q are
// templates for base::Format, so a changed placeholder needs the same change at its call. Texts
// returned as errors carry no final newline because dispatch adds one; texts written directly
// bring their own.
inline constexpr auto Version = brumo::base::FixedText("0.10.2");
inline constexpr auto VersionLine = brumo::base::FixedText("brumo %s\n");
// Goes to standard error, while the usage text that follows goes to standard output; the second
// newline leaves a blank line between them on a terminal.
inline constexpr auto UnknownCommand = brumo::base::FixedText("Unbekannter Befehl: %s\n\n");
inline constexpr auto NotAvailable =
    brumo::base::FixedText("Befehl %q ist in diesem Build nicht verfügbar");

// The placeholder takes the platform's error text, not the path that ReadSource was given.
inline constexpr auto FileUnreadable =
    brumo::base::FixedText("Datei kann nicht gelesen werden: %s");
// Says only which stage failed, since LexFile and ParseFile have already printed the error with
// its details.
inline constexpr auto LexFailed = brumo::base::FixedText("lexing fehlgeschlagen");
inline constexpr auto ParseFailed = brumo::base::FixedText("parsing fehlgeschlagen");

// Usage errors and flag help of lex, parse and check.
inline constexpr auto LexUsage =
    brumo::base::FixedText("Verwendung: brumo lex [--json] <datei.brm>");
// Returned for any number of paths other than one, so both no path and two paths end here.
inline constexpr auto ParseUsage = brumo::base::FixedText("Verwendung: brumo parse <datei.brm>");
inline constexpr auto CheckUsage = brumo::base::FixedText("Verwendung: brumo check <datei.brm>");
// The "=" form keeps the value attached when flags are moved to the front: "x.brm --base-dir d"
// would turn into "--base-dir x.brm d".
inline constexpr auto CheckBaseDirHelp = brumo::base::FixedText(
    "Verzeichnis der Modul-Dateien (Default: Ordner der Quelldatei); als --base-dir=<dir> "
    "angeben");
inline constexpr auto LexJsonHelp = brumo::base::FixedText("Tokens als JSON ausgeben");

// The lint of check.
inline constexpr auto KommaComparison = brumo::base::FixedText(
    "Vergleich mit komma per %s ist fragil (IEEE-754) — verwende fast_gleich(a, b, toleranz)");
// Takes the local file first, then the module that hides it.
inline constexpr auto ShadowedModuleFile = brumo::base::FixedText(
    "lokale Datei %s wird vom eingebauten stdlib-Modul %s überschattet — die lokale Datei wird "
    "ignoriert");

// The flag parser's own messages and listing.
inline constexpr auto FlagUndefined = brumo::base::FixedText("Flag nicht definiert: -%s");
// The dash belongs to the text, so the name goes in without one.
inline constexpr auto FlagNeedsValue = brumo::base::FixedText("Flag braucht einen Wert: -%s");
// The rejected value comes first and the flag's name second.
inline constexpr auto FlagBadBool =
    brumo::base::FixedText("ungültiger Wahrheitswert %q für Flag -%s");
inline constexpr auto FlagBadSyntax = brumo::base::FixedText("ungültige Flag-Schreibweise: %s");
// A help request counts as an error of Parse, so "brumo lex -h" exits with 1, whereas "brumo -h"
// exits with 0 once the usage text is written.
inline constexpr auto FlagHelp = brumo::base::FixedText("Hilfe angefordert");
inline constexpr auto FlagListingHead = brumo::base::FixedText("Flags von %s:\n");
inline constexpr auto FlagDefault = brumo::base::FixedText(" (Standard: %s)");

// Written as it stands, without base::Format, so a percent sign here would appear literally. The
// command list is kept by hand beside the table in lookup; a new command needs an entry in both.
inline constexpr auto Usage = brumo::base::FixedText(
    "Brumo — Programmiersprache mit deutscher Syntax\n"
    "\n"
    "Verwendung:\n"
    "  brumo <befehl> [optionen] [datei]\n"
    "\n"
    "Befehle:\n"
    "  lex <datei>          Quellcode in Tokens zerlegen und anzeigen\n"
    "  parse <datei>        Quellcode parsen und Syntaxbaum (AST) anzeigen\n"
    "  run <datei>          Programm ausführen\n"
    "  check <datei>        Quellcode auf Lex/Parse-Fehler prüfen (JSON)\n"
    "  compile <datei>      Quellcode zu Bytecode kompilieren und Disassembly anzeigen\n"
    "  build <datei>        Quellcode via LLVM zu nativer .exe kompilieren (Phase 9.0 Spike)\n"
    "  toolchain <aktion>   Native Build-Toolchain verwalten (install|verify|path|update|status)\n"
    "\n"
    "Optionen für 'lex':\n"
    "  --json               Tokens als JSON ausgeben\n"
    "\n"
    "Optionen für 'compile':\n"
    "  --json               Disassembly als JSON ausgeben (für Tools)\n"
    "\n"
    "Optionen für 'run':\n"
    "  --emit-vars          Variable-Snapshot am Ende emittieren (für IDE)\n"
    "  --ide                IDE-Marker-Protokoll aktivieren (frage()-Eingabe-Marker)\n"
    "  --vm                 Phase-7 Bytecode-VM verwenden (opt-in, Tree-Walker bleibt Default)\n"
    "\n"
    "Globale Optionen:\n"
    "  --version, -v        Version anzeigen\n"
    "  --help, -h           Diese Hilfe anzeigen\n");

}  // namespace brumo::cmd::msg
