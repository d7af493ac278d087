// The texts users see from the wert module.
#pragma once

#include <string_view>

namespace brumo::stdlib::wert::msg {

inline constexpr std::string_view Doc =
    "Casts und Konstruktoren für `beliebig`-Werte (z.B. aus json.geparst, csv.karten, "
    "db.abfrage). Im Tree-Walker sind die Casts Identität mit Typprüfung; im nativen Pfad holen "
    "sie den konkreten Typ aus der Box. Siehe docs/wert.md.";

inline constexpr std::string_view OneArg = "wert.%s: erwartet 1 Argument, bekam %d";
inline constexpr std::string_view CastFailed = "wert.als_%s: erwartet %s, gefunden %s";
inline constexpr std::string_view DezimalNotText = "wert.dezimal: erwartet text, gefunden %s";
inline constexpr std::string_view DezimalInvalid = "wert.dezimal: %q ist keine gültige Dezimalzahl";
inline constexpr std::string_view NichtsArity = "wert.nichts: erwartet 0 Argumente, bekam %d";

}  // namespace brumo::stdlib::wert::msg
