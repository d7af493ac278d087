// Texts of the db module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::db::msg {

inline constexpr brumo::base::FixedText Doc =
    "Eingebettete SQLite-Datenbank: öffnen, ausführen, abfragen, Transaktionen. Eine Datenbank "
    "ist ein Ganz-Handle. Abfragen liefern eine liste<karte> (Spaltenname → Wert). Siehe "
    "docs/db.md.";

inline constexpr brumo::base::FixedText ArgCount = "db.%s: erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText ArgCountRange =
    "db.%s: erwartet %d bis %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText ArgType = "db.%s: Argument %d muss %s sein, bekam %s";
// The handle is shown as the caller wrote it, which may exceed 64 bits.
inline constexpr brumo::base::FixedText NoHandle = "db.%s: keine Datenbank mit Handle %s";
inline constexpr brumo::base::FixedText ParamAt = "db.%s: Parameter %d: %v";
inline constexpr brumo::base::FixedText ParamNamed = "db.%s: Parameter %q: %v";
inline constexpr brumo::base::FixedText GanzTooLarge =
    "ganz-Wert %s passt nicht in ein SQLite-INTEGER (64 Bit)";
inline constexpr brumo::base::FixedText NotStorable = "%s kann nicht in SQLite gespeichert werden";
inline constexpr brumo::base::FixedText Failed = "db.%s: %v";

// Words of the type message.
inline constexpr brumo::base::FixedText WantGanz = "ganz";
inline constexpr brumo::base::FixedText WantText = "text";
inline constexpr brumo::base::FixedText WantParams = "liste oder karte";

}  // namespace brumo::stdlib::db::msg
