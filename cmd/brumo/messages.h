// Texts of the command-line driver that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::cmd::msg {

inline constexpr brumo::base::FixedText Version = "0.10.2";
inline constexpr brumo::base::FixedText VersionLine = "brumo %s\n";
inline constexpr brumo::base::FixedText UnknownCommand = "Unbekannter Befehl: %s\n\n";
inline constexpr brumo::base::FixedText NotAvailable =
    "Befehl %q ist in diesem Build nicht verfügbar";

inline constexpr brumo::base::FixedText FileUnreadable = "Datei kann nicht gelesen werden: %s";
inline constexpr brumo::base::FixedText LexFailed = "lexing fehlgeschlagen";
inline constexpr brumo::base::FixedText ParseFailed = "parsing fehlgeschlagen";

// Usage errors and flag help of lex, parse and check.
inline constexpr brumo::base::FixedText LexUsage = "Verwendung: brumo lex [--json] <datei.brm>";
inline constexpr brumo::base::FixedText ParseUsage = "Verwendung: brumo parse <datei.brm>";
inline constexpr brumo::base::FixedText CheckUsage = "Verwendung: brumo check <datei.brm>";
inline constexpr brumo::base::FixedText CheckBaseDirHelp =
    "Verzeichnis der Modul-Dateien (Default: Ordner der Quelldatei); als --base-dir=<dir> "
    "angeben";
inline constexpr brumo::base::FixedText LexJsonHelp = "Tokens als JSON ausgeben";

// The lint of check.
inline constexpr brumo::base::FixedText KommaComparison =
    "Vergleich mit komma per %s ist fragil (IEEE-754) — verwende fast_gleich(a, b, toleranz)";
inline constexpr brumo::base::FixedText ShadowedModuleFile =
    "lokale Datei %s wird vom eingebauten stdlib-Modul %s überschattet — die lokale Datei wird "
    "ignoriert";

// The flag parser's own messages and listing.
inline constexpr brumo::base::FixedText FlagUndefined = "Flag nicht definiert: -%s";
inline constexpr brumo::base::FixedText FlagNeedsValue = "Flag braucht einen Wert: -%s";
inline constexpr brumo::base::FixedText FlagBadBool = "ungültiger Wahrheitswert %q für Flag -%s";
inline constexpr brumo::base::FixedText FlagBadSyntax = "ungültige Flag-Schreibweise: %s";
inline constexpr brumo::base::FixedText FlagHelp = "Hilfe angefordert";
inline constexpr brumo::base::FixedText FlagListingHead = "Flags von %s:\n";
inline constexpr brumo::base::FixedText FlagDefault = " (Standard: %s)";

inline constexpr brumo::base::FixedText Usage =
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
    "  --help, -h           Diese Hilfe anzeigen\n";

}  // namespace brumo::cmd::msg
