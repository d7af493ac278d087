// The texts users see from the wert module.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::wert::msg {

inline constexpr brumo::base::FixedText Doc =
    "Casts und Konstruktoren für `beliebig`-Werte (z.B. aus json.geparst, csv.karten, "
    "db.abfrage). Im Tree-Walker sind die Casts Identität mit Typprüfung; im nativen Pfad holen "
    "sie den konkreten Typ aus der Box. Siehe docs/wert.md.";

inline constexpr brumo::base::FixedText OneArg = "wert.%s: erwartet 1 Argument, bekam %d";
inline constexpr brumo::base::FixedText CastFailed = "wert.als_%s: erwartet %s, gefunden %s";
inline constexpr brumo::base::FixedText DezimalNotText = "wert.dezimal: erwartet text, gefunden %s";
inline constexpr brumo::base::FixedText DezimalInvalid =
    "wert.dezimal: %q ist keine gültige Dezimalzahl";
inline constexpr brumo::base::FixedText NichtsArity = "wert.nichts: erwartet 0 Argumente, bekam %d";

}  // namespace brumo::stdlib::wert::msg
