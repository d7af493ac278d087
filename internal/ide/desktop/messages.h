// Texts of the desktop window.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::ide::desktop::msg {

// Supplies the texts for the window's title, its file dialog buttons and the two refusals of the
// desktop code: no display at start-up, and a call that does not come from the IDE's page.
inline constexpr auto Title = brumo::base::FixedText("Brumo IDE");
inline constexpr auto NoDisplay = brumo::base::FixedText("keine grafische Anzeige verfügbar");
inline constexpr auto Cancel = brumo::base::FixedText("Abbrechen");
inline constexpr auto Open = brumo::base::FixedText("Öffnen");
inline constexpr auto Save = brumo::base::FixedText("Speichern");
inline constexpr auto Choose = brumo::base::FixedText("Auswählen");
inline constexpr auto NotFromPage =
    brumo::base::FixedText("Aufruf nur von der Seite der IDE erlaubt");

}  // namespace brumo::ide::desktop::msg
