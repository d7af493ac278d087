// predeclared.h — the names the interpreters define in the global scope
// before a program runs: the built-in functions, as variables, and the type
// constants, as constants. The native inference refuses a top-level
// declaration that the interpreters refuse against them.
#pragma once

#include <string_view>

namespace brumo::parser {

// In the order of the bytecode's built-in indices.
inline constexpr std::string_view PredeclaredFunctions[] = {
    "sag",         "frage",        "länge",     "bytes_länge", "zeichen_länge",
    "typ",         "als_ganz",     "als_komma", "als_dezimal", "als_dezimal_exakt",
    "als_text",    "als_wahrheit", "runden",    "aufrunden",   "abrunden",
    "abschneiden", "fast_gleich",  "kopiere",   "füge_hinzu",  "entferne_letztes",
    "schluessel",  "doku",
};

inline constexpr std::string_view TypeConstantNames[] = {
    "Ganz",     "Komma",  "Dezimal", "Text", "Wahrheit", "Nichts", "Liste", "Karte",   "Bereich",
    "Funktion", "Klasse", "Modul",   "Typ",  "Geld",     "Zeit",   "Bytes", "Antwort",
};

}  // namespace brumo::parser
