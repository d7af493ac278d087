// Texts of the umgebung module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::umgebung::msg {

inline constexpr brumo::base::FixedText Doc =
    "Prozess-Umgebung — Umgebungsvariablen, Kommandozeilen-Argumente, Working Directory, "
    "System-Info, Process-Beendigung. Siehe docs/umgebung.md.";

inline constexpr brumo::base::FixedText Arity = "umgebung.%s erwartet %d Argument(e), bekam %d";
inline constexpr brumo::base::FixedText FirstNotText =
    "umgebung.%s: erstes Argument muss text sein, bekam %s";
inline constexpr brumo::base::FixedText WertOderArity =
    "umgebung.wert_oder erwartet 2 Argumente (name, default), bekam %d";
inline constexpr brumo::base::FixedText WertOderName =
    "umgebung.wert_oder: name muss text sein, bekam %s";
inline constexpr brumo::base::FixedText WertOderDefault =
    "umgebung.wert_oder: default muss text sein, bekam %s";
inline constexpr brumo::base::FixedText SetzeArity =
    "umgebung.setze erwartet 2 Argumente (name, wert), bekam %d";
inline constexpr brumo::base::FixedText SetzeName = "umgebung.setze: name muss text sein, bekam %s";
inline constexpr brumo::base::FixedText SetzeWert = "umgebung.setze: wert muss text sein, bekam %s";
inline constexpr brumo::base::FixedText SetzeEmptyName =
    "umgebung.setze: leerer Variablenname nicht erlaubt";
// "umgebung.<member>: %v" for a refusal of the system.
inline constexpr brumo::base::FixedText OpFailed = "umgebung.%s: %v";
// benutzer, benutzer_ordner, programm_ordner.
inline constexpr brumo::base::FixedText NotDetermined =
    "umgebung.%s: kann nicht ermittelt werden: %v";
inline constexpr brumo::base::FixedText ExitNotGanz =
    "umgebung.beende: Exit-Code muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText ExitTooLarge = "umgebung.beende: Exit-Code zu groß";

}  // namespace brumo::stdlib::umgebung::msg
