// Texts of the db module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::db::msg {

inline constexpr auto Doc = brumo::base::FixedText(
    "Eingebettete SQLite-Datenbank: öffnen, ausführen, abfragen, Transaktionen. Eine Datenbank "
    "ist ein Ganz-Handle. Abfragen liefern eine liste<karte> (Spaltenname → Wert). Siehe "
    "docs/db.md.");

// Takes the member, the expected and the received count: db.öffne without arguments gives
// "erwartet 1 Argumente, bekam 0".
inline constexpr auto ArgCount = brumo::base::FixedText("db.%s: erwartet %d Argumente, bekam %d");
inline constexpr auto ArgCountRange =
    brumo::base::FixedText("db.%s: erwartet %d bis %d Argumente, bekam %d");
// The second %s is one of the Want words below, and the position counts from 1.
inline constexpr auto ArgType = brumo::base::FixedText("db.%s: Argument %d muss %s sein, bekam %s");
// The handle is shown as the caller wrote it, which may exceed 64 bits.
inline constexpr auto NoHandle = brumo::base::FixedText("db.%s: keine Datenbank mit Handle %s");
// The %v takes the text that toDriver returned for the value.
inline constexpr auto ParamAt = brumo::base::FixedText("db.%s: Parameter %d: %v");
inline constexpr auto ParamNamed = brumo::base::FixedText("db.%s: Parameter %q: %v");
// This and the next text have no "db." in front, because they are only shown inside ParamAt or
// ParamNamed.
inline constexpr auto GanzTooLarge =
    brumo::base::FixedText("ganz-Wert %s passt nicht in ein SQLite-INTEGER (64 Bit)");
inline constexpr auto NotStorable =
    brumo::base::FixedText("%s kann nicht in SQLite gespeichert werden");
inline constexpr auto Failed = brumo::base::FixedText("db.%s: %v");

// Words of the type message.
inline constexpr auto WantGanz = brumo::base::FixedText("ganz");
// Serves both the path of öffne and the SQL argument.
inline constexpr auto WantText = brumo::base::FixedText("text");
inline constexpr auto WantParams = brumo::base::FixedText("liste oder karte");

}  // namespace brumo::stdlib::db::msg
