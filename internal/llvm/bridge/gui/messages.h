// Texts that the gui module of built programs shows.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::gui::msg {

inline constexpr auto KeinDoppelklick = brumo::base::FixedText(
    "gui.bei_doppelklick: dieses Widget unterstützt keinen Doppelklick — möglich bei: Liste, "
    "Tabelle (tabelle_wählbar), Leinwand");
// starte without a display to show windows on.
inline constexpr auto KeinBildschirm =
    brumo::base::FixedText("brumo: gui: Fenster können nicht angezeigt werden (%s)\n");

}  // namespace brumo::llvm::bridge::gui::msg
