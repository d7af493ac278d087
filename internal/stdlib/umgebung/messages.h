// Texts of the umgebung module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::umgebung::msg {

inline constexpr std::string_view Doc =
    "Prozess-Umgebung — Umgebungsvariablen, Kommandozeilen-Argumente, Working Directory, "
    "System-Info, Process-Beendigung. Siehe docs/umgebung.md.";

inline constexpr std::string_view Arity = "umgebung.%s erwartet %d Argument(e), bekam %d";
inline constexpr std::string_view FirstNotText =
    "umgebung.%s: erstes Argument muss text sein, bekam %s";
inline constexpr std::string_view WertOderArity =
    "umgebung.wert_oder erwartet 2 Argumente (name, default), bekam %d";
inline constexpr std::string_view WertOderName =
    "umgebung.wert_oder: name muss text sein, bekam %s";
inline constexpr std::string_view WertOderDefault =
    "umgebung.wert_oder: default muss text sein, bekam %s";
inline constexpr std::string_view SetzeArity =
    "umgebung.setze erwartet 2 Argumente (name, wert), bekam %d";
inline constexpr std::string_view SetzeName = "umgebung.setze: name muss text sein, bekam %s";
inline constexpr std::string_view SetzeWert = "umgebung.setze: wert muss text sein, bekam %s";
inline constexpr std::string_view SetzeEmptyName =
    "umgebung.setze: leerer Variablenname nicht erlaubt";
// "umgebung.<member>: %v" for a refusal of the system.
inline constexpr std::string_view OpFailed = "umgebung.%s: %v";
// benutzer, benutzer_ordner, programm_ordner.
inline constexpr std::string_view NotDetermined = "umgebung.%s: kann nicht ermittelt werden: %v";
inline constexpr std::string_view ExitNotGanz =
    "umgebung.beende: Exit-Code muss ganz sein, bekam %s";
inline constexpr std::string_view ExitTooLarge = "umgebung.beende: Exit-Code zu groß";

}  // namespace brumo::stdlib::umgebung::msg
