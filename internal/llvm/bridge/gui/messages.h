// Texts that the gui module of built programs shows.
#pragma once

#include <string_view>

namespace brumo::llvm::bridge::gui::msg {

inline constexpr std::string_view KeinDoppelklick =
    "gui.bei_doppelklick: dieses Widget unterstützt keinen Doppelklick — möglich bei: Liste, "
    "Tabelle (tabelle_wählbar), Leinwand";
// starte without a display to show windows on.
inline constexpr std::string_view KeinBildschirm =
    "brumo: gui: Fenster können nicht angezeigt werden (%s)\n";

}  // namespace brumo::llvm::bridge::gui::msg
