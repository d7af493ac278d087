// The texts users see from the wert module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::wert::msg {

inline constexpr auto Doc = brumo::base::FixedText(
    "Casts und Konstruktoren für `beliebig`-Werte (z.B. aus json.geparst, csv.karten, "
    "db.abfrage). Im Tree-Walker sind die Casts Identität mit Typprüfung; im nativen Pfad holen "
    "sie den konkreten Typ aus der Box. Siehe docs/wert.md.");

// The first placeholder is the full member name, such as als_ganz or ist_nichts.
inline constexpr auto OneArg = brumo::base::FixedText("wert.%s: erwartet 1 Argument, bekam %d");
// Takes the type word twice, then the word for the kind found: a komma given to als_ganz yields
// "wert.als_ganz: erwartet ganz, gefunden komma".
inline constexpr auto CastFailed = brumo::base::FixedText("wert.als_%s: erwartet %s, gefunden %s");
inline constexpr auto DezimalNotText =
    brumo::base::FixedText("wert.dezimal: erwartet text, gefunden %s");
// Covers both a malformed text and one that the later parse rejects.
inline constexpr auto DezimalInvalid =
    brumo::base::FixedText("wert.dezimal: %q ist keine gültige Dezimalzahl");
// Separate from OneArg because nichts is the one member that takes no argument.
inline constexpr auto NichtsArity =
    brumo::base::FixedText("wert.nichts: erwartet 0 Argumente, bekam %d");

}  // namespace brumo::stdlib::wert::msg
