// Texts of the db module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::db::msg {

inline constexpr std::string_view Doc =
    "Eingebettete SQLite-Datenbank: öffnen, ausführen, abfragen, Transaktionen. Eine Datenbank "
    "ist ein Ganz-Handle. Abfragen liefern eine liste<karte> (Spaltenname → Wert). Siehe "
    "docs/db.md.";

inline constexpr std::string_view ArgCount = "db.%s: erwartet %d Argumente, bekam %d";
inline constexpr std::string_view ArgCountRange = "db.%s: erwartet %d bis %d Argumente, bekam %d";
inline constexpr std::string_view ArgType = "db.%s: Argument %d muss %s sein, bekam %s";
// The handle is shown as the caller wrote it, which may exceed 64 bits.
inline constexpr std::string_view NoHandle = "db.%s: keine Datenbank mit Handle %s";
inline constexpr std::string_view ParamAt = "db.%s: Parameter %d: %v";
inline constexpr std::string_view ParamNamed = "db.%s: Parameter %q: %v";
inline constexpr std::string_view GanzTooLarge =
    "ganz-Wert %s passt nicht in ein SQLite-INTEGER (64 Bit)";
inline constexpr std::string_view NotStorable = "%s kann nicht in SQLite gespeichert werden";
inline constexpr std::string_view Failed = "db.%s: %v";

// Words of the type message.
inline constexpr std::string_view WantGanz = "ganz";
inline constexpr std::string_view WantText = "text";
inline constexpr std::string_view WantParams = "liste oder karte";

}  // namespace brumo::stdlib::db::msg
