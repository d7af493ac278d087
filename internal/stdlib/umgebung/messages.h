// Texts of the umgebung module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::umgebung::msg {

// Handed to NewStdlibModule when Build creates the module.
inline constexpr auto Doc = brumo::base::FixedText(
    "Prozess-Umgebung — Umgebungsvariablen, Kommandozeilen-Argumente, Working Directory, "
    "System-Info, Process-Beendigung. Siehe docs/umgebung.md.");

// Takes the member name, the wanted count and the given count, in that order: alle called with two
// arguments yields "umgebung.alle erwartet 0 Argument(e), bekam 2".
inline constexpr auto Arity =
    brumo::base::FixedText("umgebung.%s erwartet %d Argument(e), bekam %d");
// Filled in by requireText, so wert, entferne and wechsle_in share it; the second placeholder is
// the type name of the argument.
inline constexpr auto FirstNotText =
    brumo::base::FixedText("umgebung.%s: erstes Argument muss text sein, bekam %s");
// The member name is part of the text here, so renaming wert_oder in Build means changing this and
// the next two texts too.
inline constexpr auto WertOderArity =
    brumo::base::FixedText("umgebung.wert_oder erwartet 2 Argumente (name, default), bekam %d");
inline constexpr auto WertOderName =
    brumo::base::FixedText("umgebung.wert_oder: name muss text sein, bekam %s");
inline constexpr auto WertOderDefault =
    brumo::base::FixedText("umgebung.wert_oder: default muss text sein, bekam %s");
// As with wert_oder, setze names its two parameters and carries its own name in the text.
inline constexpr auto SetzeArity =
    brumo::base::FixedText("umgebung.setze erwartet 2 Argumente (name, wert), bekam %d");
inline constexpr auto SetzeName =
    brumo::base::FixedText("umgebung.setze: name muss text sein, bekam %s");
inline constexpr auto SetzeWert =
    brumo::base::FixedText("umgebung.setze: wert muss text sein, bekam %s");
inline constexpr auto SetzeEmptyName =
    brumo::base::FixedText("umgebung.setze: leerer Variablenname nicht erlaubt");
// "umgebung.<member>: %v" for a refusal of the system.
inline constexpr auto OpFailed = brumo::base::FixedText("umgebung.%s: %v");
// benutzer, benutzer_ordner, programm_ordner.
inline constexpr auto NotDetermined =
    brumo::base::FixedText("umgebung.%s: kann nicht ermittelt werden: %v");
// Used for an argument of another type; a ganz that is out of range gets ExitTooLarge instead.
inline constexpr auto ExitNotGanz =
    brumo::base::FixedText("umgebung.beende: Exit-Code muss ganz sein, bekam %s");
inline constexpr auto ExitTooLarge = brumo::base::FixedText("umgebung.beende: Exit-Code zu groß");

}  // namespace brumo::stdlib::umgebung::msg
