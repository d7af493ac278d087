// The gui module's setters and getters of records: window state, widget
// properties, tables, trees and the recorded input state. Setters store
// in the record, which the toolkit draws from; only actions that a record
// cannot hold (closing, full screen, focus, tab choice) go to the toolkit.
#include "internal/llvm/bridge/gui/gui.h"
#include "internal/llvm/bridge/gui/gui_internal.h"
#include "internal/llvm/bridge/gui/toolkit.h"

namespace brumo::llvm::bridge::gui {

namespace {

// Percent bounds of progress bars and of split dividers.
constexpr int64_t MaxPercent = 100;
// The setter clamps into 1 to 99, while the getter reads a stored value outside that range as a
// divider still at its default place. Widening the bounds to 0 or 100 would blur the two.
constexpr int64_t MinSplitPercent = 1;
constexpr int64_t MaxSplitPercent = 99;

// The window record's action when it is shown.
void windowAction(int64_t winID, WindowAction action) {
  // The test runs under the record lock and the toolkit call follows after it, so the toolkit is
  // not entered with the lock held. An action for a window that is not shown is dropped, not
  // queued.
  bool shown =
      withWidget(winID, [](guiWidget& w) { return w.kind == guiKindWindow && w.win != nullptr; });
  if (shown) ToolkitWindowAction(winID, action);
}

// The member pointer picks the field, and the record's kind is not tested, so callers that need a
// certain kind do their own check instead of using this helper.
void setText(int64_t id, uint64_t textH, std::string guiWidget::*field) {
  std::string text = Text(textH);
  withWidget(id, [&](guiWidget& w) { w.*field = std::move(text); });
}

// The lambda returns a copy of the string, so the new text is made from that copy and not from the
// record's own field.
uint64_t getText(int64_t id, std::string guiWidget::*field) {
  return NewText(withWidget(id, [field](guiWidget& w) { return w.*field; }));
}

int64_t getInt(int64_t id, int64_t guiWidget::*field) {
  return withWidget(id, [field](guiWidget& w) { return w.*field; });
}

// A negative index is rejected before the conversion to unsigned. With n = 3 the indexes 0 to 2
// pass and 3 fails; with n = 0 nothing passes, so callers need no separate test for an empty
// container.
bool inRange(int64_t i, size_t n) { return i >= 0 && static_cast<uint64_t>(i) < n; }

}  // namespace

}  // namespace brumo::llvm::bridge::gui

using namespace brumo::llvm::bridge::gui;
using brumo::llvm::bridge::LookupString;

extern "C" {

// ---- Windows ----

int64_t brumo_gui_fenster_schließe(int64_t winID) {
  windowAction(winID, WindowAction::Close);
  return 0;
}

// Stored for the window's building; a shown window takes it at once.
int64_t brumo_gui_fenster_fest(int64_t winID, int8_t fest) {
  withWidget(winID, [fest](guiWidget& w) {
    if (w.kind == guiKindWindow) w.fixedSize = fest != 0;
  });
  windowAction(winID, fest != 0 ? WindowAction::FixedOn : WindowAction::FixedOff);
  return 0;
}

// Unlike the fixed size, full screen is not kept in the record: a request made before the window
// is shown has no later effect.
int64_t brumo_gui_vollbild(int64_t winID, int64_t an) {
  windowAction(winID, an != 0 ? WindowAction::FullscreenOn : WindowAction::FullscreenOff);
  return 0;
}

int64_t brumo_gui_maximiere(int64_t winID) {
  windowAction(winID, WindowAction::Maximize);
  return 0;
}

int64_t brumo_gui_fokussiere(int64_t widgetID) {
  // A widget can take the focus only while the GUI runs and once it has a toolkit object;
  // otherwise the request is dropped.
  if (guiRunning() && withWidget(widgetID, [](guiWidget& w) { return w.obj != nullptr; }))
    ToolkitFocus(widgetID);
  return 0;
}

int64_t brumo_gui_fokus_lösen(int64_t winID) {
  windowAction(winID, WindowAction::Unfocus);
  return 0;
}

int64_t brumo_gui_menü_anwenden(int64_t winID) {
  windowAction(winID, WindowAction::MenuChanged);
  return 0;
}

int64_t brumo_gui_taste(int64_t winID, uint64_t comboH, int64_t fnPtr) {
  std::string combo = Text(comboH);
  withWidget(winID, [&](guiWidget& w) {
    if (w.kind != guiKindWindow) return;
    // shortKeys and shortFns are parallel: entry i of one belongs to entry i of the other, so both
    // must grow together. A combination given twice is appended twice.
    w.shortKeys.push_back(std::move(combo));
    w.shortFns.push_back(guiPin(static_cast<uintptr_t>(fnPtr)));
  });
  return 0;
}

// ---- Widget properties ----

int64_t brumo_gui_setze_text(int64_t widgetID, uint64_t textH) {
  setText(widgetID, textH, &guiWidget::text);
  return 0;
}

int64_t brumo_gui_setze_tooltip(int64_t widgetID, uint64_t textH) {
  std::string text = Text(textH);
  withWidget(widgetID, [&](guiWidget& w) {
    // The flag is raised for the whole module by the first non-empty tooltip on a known widget.
    // Emptying a tooltip later does not lower it here.
    if (!text.empty()) guiState().guiHasTooltips = true;
    w.tooltip = std::move(text);
  });
  return 0;
}

int64_t brumo_gui_setze_cursor(int64_t widgetID, uint64_t nameH) {
  std::string name = Text(nameH);
  withWidget(widgetID, [&](guiWidget& w) {
    w.cursorName = std::move(name);
    // Dropping the path ends an image cursor set earlier, so that the record describes the named
    // cursor alone.
    w.cursorPath.clear();
  });
  return 0;
}

// The image is made at the call, which reports a failure; a failed image
// leaves the cursor as it was.
int64_t brumo_gui_setze_cursor_bild(int64_t widgetID, uint64_t pathH, int64_t hotX, int64_t hotY) {
  std::string path = Text(pathH);
  // The identifier is tested first so that an unknown widget causes no image load. The record is
  // then looked up again for storing, because the load happens between the two lookups.
  if (!withWidget(widgetID, [](guiWidget&) { return true; })) return 0;
  if (!ToolkitLoadCursorImage(path, hotX, hotY)) return 0;
  withWidget(widgetID, [&](guiWidget& w) {
    w.cursorPath = std::move(path);
    w.cursorHotX = hotX;
    w.cursorHotY = hotY;
  });
  return 0;
}

int64_t brumo_gui_setze_wichtigkeit(int64_t widgetID, uint64_t stufeH) {
  setText(widgetID, stufeH, &guiWidget::wichtigkeit);
  return 0;
}

int64_t brumo_gui_setze_knopf_farbe(int64_t widgetID, uint64_t hexH) {
  setText(widgetID, hexH, &guiWidget::buttonColor);
  return 0;
}

int64_t brumo_gui_setze_rahmen_farbe(int64_t widgetID, uint64_t hexH) {
  std::string hex = Text(hexH);
  withWidget(widgetID, [&](guiWidget& w) {
    // A frame keeps its colour in the text field. Without the kind test, the colour would
    // overwrite the visible text of a label or the content of an entry.
    if (w.kind == guiKindFrame) w.text = std::move(hex);
  });
  return 0;
}

uint64_t brumo_gui_wert(int64_t widgetID) { return getText(widgetID, &guiWidget::text); }

int64_t brumo_gui_setze_wert(int64_t widgetID, uint64_t textH) {
  // This writes the same field as setze_text, so the two setters are interchangeable and the later
  // call wins.
  setText(widgetID, textH, &guiWidget::text);
  return 0;
}

int64_t brumo_gui_setze_prüfung(int64_t widgetID, uint64_t musterH, uint64_t fehlerH) {
  std::string pattern = Text(musterH), reason = Text(fehlerH);
  withWidget(widgetID, [&](guiWidget& w) {
    w.validRegex = std::move(pattern);
    w.validReason = std::move(reason);
  });
  return 0;
}

int64_t brumo_gui_setze_pflicht(int64_t widgetID, uint64_t fehlerH) {
  std::string reason = Text(fehlerH);
  withWidget(widgetID, [&](guiWidget& w) {
    // The pattern asks for at least one character. It takes the place of one stored by
    // setze_prüfung, since a record holds a single pattern and reason; the later of the two calls
    // applies.
    w.validRegex = ".+";
    w.validReason = std::move(reason);
  });
  return 0;
}

uint64_t brumo_gui_datum_wert(int64_t widgetID) { return getText(widgetID, &guiWidget::text); }
uint64_t brumo_gui_gewählt(int64_t widgetID) { return getText(widgetID, &guiWidget::text); }

int64_t brumo_gui_gewählter_index(int64_t widgetID) {
  // The record is looked up directly so that an unknown identifier can answer -1, just like a
  // missing selection; 0 would name the first entry.
  std::lock_guard lock(guiMu());
  guiWidget* w = guiGet(widgetID);
  return w != nullptr ? w->selectedIndex : -1;
}

uint64_t brumo_gui_gewählter_wert(int64_t widgetID) {
  return NewText(withWidget(widgetID, [](guiWidget& w) {
    // The range test also covers the -1 of a missing selection, which would otherwise index before
    // the first option.
    return inRange(w.selectedIndex, w.options.size()) ? w.options[w.selectedIndex] : std::string();
  }));
}

int64_t brumo_gui_setze_einträge(int64_t widgetID, uint64_t listH) {
  std::vector<std::string> options = guiTextList(listH);
  withWidget(widgetID, [&](guiWidget& w) {
    w.options = std::move(options);
    // The old index would point into the new options at an unrelated entry, so the selection is
    // dropped together with the old ones.
    w.selectedIndex = -1;
  });
  return 0;
}

int64_t brumo_gui_eintrag_anhängen(int64_t widgetID, uint64_t textH) {
  std::string text = Text(textH);
  withWidget(widgetID, [&](guiWidget& w) {
    if (w.kind == guiKindList) w.options.push_back(std::move(text));
  });
  return 0;
}

// The record's selection follows its entry; a drawn list shows none.
int64_t brumo_gui_eintrag_entfernen(int64_t widgetID, int64_t index) {
  bool drawn = withWidget(widgetID, [index](guiWidget& w) {
    if (w.kind != guiKindList || !inRange(index, w.options.size())) return false;
    w.options.erase(w.options.begin() + index);
    // With entry 3 selected, removing entry 1 moves the selection to 2, removing entry 3 clears it
    // to -1, and removing entry 5 leaves it at 3.
    if (w.selectedIndex == index)
      w.selectedIndex = -1;
    else if (w.selectedIndex > index)
      w.selectedIndex--;
    // A rejected removal has already returned false, so the drawn list loses its selection only if
    // an entry was really taken out.
    return w.obj != nullptr;
  });
  if (drawn) ToolkitUnselectList(widgetID);
  return 0;
}

int64_t brumo_gui_einträge_anzahl(int64_t widgetID) {
  return withWidget(widgetID, [](guiWidget& w) { return static_cast<int64_t>(w.options.size()); });
}

int64_t brumo_gui_angehakt(int64_t widgetID) {
  return withWidget(widgetID, [](guiWidget& w) { return w.checked ? int64_t{1} : int64_t{0}; });
}

int64_t brumo_gui_setze_angehakt(int64_t widgetID, int64_t an) {
  withWidget(widgetID, [an](guiWidget& w) { w.checked = an != 0; });
  return 0;
}

int64_t brumo_gui_schieber_wert(int64_t widgetID) { return getInt(widgetID, &guiWidget::intValue); }

int64_t brumo_gui_setze_schieber_wert(int64_t widgetID, int64_t wert) {
  withWidget(widgetID, [wert](guiWidget& w) {
    // Bounds come from the slider's own record: with 0 to 10, a value of 15 is stored as 10 and -2
    // as 0.
    if (w.kind == guiKindSlider) w.intValue = clampTo(wert, w.intMin, w.intMax);
  });
  return 0;
}

double brumo_gui_schieber_komma_wert(int64_t widgetID) {
  return withWidget(widgetID, [](guiWidget& w) { return w.fVal; });
}

int64_t brumo_gui_setze_schieber_komma_wert(int64_t widgetID, double wert) {
  withWidget(widgetID, [wert](guiWidget& w) {
    // The fractional slider has its own kind, value and bounds, so the whole-number setter above
    // leaves it untouched and this one ignores a whole-number slider.
    if (w.kind == guiKindSliderF) w.fVal = wert < w.fMin ? w.fMin : (wert > w.fMax ? w.fMax : wert);
  });
  return 0;
}

int64_t brumo_gui_setze_fortschritt(int64_t widgetID, int64_t prozent) {
  withWidget(widgetID, [prozent](guiWidget& w) {
    // Progress bars share intValue with the sliders. 120 is stored as 100 and -5 as 0.
    if (w.kind == guiKindProgress) w.intValue = clampTo(prozent, 0, MaxPercent);
  });
  return 0;
}

// A drawn split view answers where its divider stands, also at the
// toolkit's default position; one not drawn answers the stored percent.
int64_t brumo_gui_teiler_wert(int64_t widgetID) {
  return withWidget(widgetID, [](guiWidget& w) -> int64_t {
    if (w.kind != guiKindSplit) return 0;
    // A stored 30 is answered as 30, drawn or not. A stored 0 is answered as 0 while undrawn, but
    // as ToolkitDefaultSplitPercent once the view has a toolkit object.
    bool atDefault = w.splitPos < MinSplitPercent || w.splitPos > MaxSplitPercent;
    return w.obj != nullptr && atDefault ? ToolkitDefaultSplitPercent : w.splitPos;
  });
}

int64_t brumo_gui_setze_teiler_wert(int64_t widgetID, int64_t prozent) {
  withWidget(widgetID, [prozent](guiWidget& w) {
    if (w.kind == guiKindSplit) w.splitPos = clampTo(prozent, MinSplitPercent, MaxSplitPercent);
  });
  return 0;
}

int64_t brumo_gui_gewählter_reiter(int64_t tabsID) {
  bool drawn =
      withWidget(tabsID, [](guiWidget& w) { return w.kind == guiKindTabs && w.obj != nullptr; });
  // The chosen tab lives in the toolkit and not in the record, so before the tabs are drawn there
  // is nothing to read and the answer is 0.
  return drawn ? ToolkitSelectedTab(tabsID) : 0;
}

int64_t brumo_gui_setze_reiter(int64_t tabsID, int64_t index) {
  bool drawn =
      withWidget(tabsID, [](guiWidget& w) { return w.kind == guiKindTabs && w.obj != nullptr; });
  if (drawn) ToolkitSelectTab(tabsID, index);
  return 0;
}

// ---- Tables and trees ----

int64_t brumo_gui_zeile_anhängen(int64_t widgetID, uint64_t rowH) {
  std::vector<std::string> row = guiTextList(rowH);
  withWidget(widgetID, [&](guiWidget& w) {
    // The row is kept with as many cells as the list had texts, which need not match the number of
    // columns; cell access therefore checks each row's own length.
    if (w.kind == guiKindTable) w.rows.push_back(std::move(row));
  });
  return 0;
}

int64_t brumo_gui_spalten_breite(int64_t widgetID, int64_t col, int64_t breite) {
  withWidget(widgetID, [=](guiWidget& w) { w.colWidths[col] = static_cast<float>(breite); });
  return 0;
}

int64_t brumo_gui_gewählte_zeile(int64_t widgetID) { return getInt(widgetID, &guiWidget::selRow); }
int64_t brumo_gui_gewählte_spalte(int64_t widgetID) { return getInt(widgetID, &guiWidget::selCol); }

uint64_t brumo_gui_zell_wert(int64_t widgetID, int64_t zeile, int64_t spalte) {
  return NewText(withWidget(widgetID, [=](guiWidget& w) {
    // The row test must stand first: the column test reads the length of that row, which exists
    // only if the first test passed.
    if (!inRange(zeile, w.rows.size()) || !inRange(spalte, w.rows[zeile].size()))
      return std::string();
    return w.rows[zeile][spalte];
  }));
}

int64_t brumo_gui_setze_zell_wert(int64_t widgetID, int64_t zeile, int64_t spalte, uint64_t textH) {
  std::string text = Text(textH);
  withWidget(widgetID, [&](guiWidget& w) {
    // Writing does not extend the table; a position outside it leaves the rows unchanged.
    if (inRange(zeile, w.rows.size()) && inRange(spalte, w.rows[zeile].size()))
      w.rows[zeile][spalte] = std::move(text);
  });
  return 0;
}

int64_t brumo_gui_zeilen_anzahl(int64_t widgetID) {
  return withWidget(widgetID, [](guiWidget& w) { return static_cast<int64_t>(w.rows.size()); });
}

int64_t brumo_gui_zeile_entfernen(int64_t widgetID, int64_t zeile) {
  withWidget(widgetID, [zeile](guiWidget& w) {
    if (!inRange(zeile, w.rows.size())) return;
    w.rows.erase(w.rows.begin() + zeile);
    // The selection is dropped whichever row was removed, so a selected row 4 is lost even when
    // row 1 goes. The list's removal instead moves its index along.
    w.selRow = w.selCol = -1;
  });
  return 0;
}

int64_t brumo_gui_tabelle_sortierbar(int64_t tblID) {
  withWidget(tblID, [](guiWidget& w) {
    if (w.kind != guiKindTable) return;
    w.sortable = true;
    w.sortCol = -1;
  });
  return 0;
}

int64_t brumo_gui_baum_knoten(int64_t baumID, uint64_t idH, uint64_t elternH, uint64_t titelH) {
  std::string key = Text(idH), parent = Text(elternH), title = Text(titelH);
  withWidget(baumID, [&](guiWidget& w) {
    if (w.kind != guiKindTree) return;
    // The child list of a parent is created on first use, so a child may be added before its
    // parent. Children keep the order of the calls.
    w.treeChildren[parent].push_back(key);
    // A key given again replaces the title, although the line above has added it to the child list
    // once more.
    w.treeTitles[key] = std::move(title);
  });
  return 0;
}

uint64_t brumo_gui_baum_gewählt(int64_t baumID) {
  return getText(baumID, &guiWidget::treeSelected);
}

int64_t brumo_gui_baum_leeren(int64_t baumID) {
  withWidget(baumID, [](guiWidget& w) {
    if (w.kind != guiKindTree) return;
    w.treeChildren.clear();
    w.treeTitles.clear();
    // The selected key would name a node that is gone, so it is cleared with the nodes.
    w.treeSelected.clear();
  });
  return 0;
}

// ---- Recorded input state ----

uint64_t brumo_gui_letzte_taste(int64_t winID) { return getText(winID, &guiWidget::lastKeyName); }

int64_t brumo_gui_taste_gedrückt(int64_t winID, uint64_t keyH) {
  std::string_view key = LookupString(keyH);
  return withWidget(winID, [key](guiWidget& w) {
    // find is used instead of the index operator so that asking for a key does not add it. A
    // missing key and one stored as false both answer 0.
    auto it = w.heldKeys.find(std::string(key));
    return it != w.heldKeys.end() && it->second ? int64_t{1} : int64_t{0};
  });
}

int64_t brumo_gui_maus_taste(int64_t canvasID) {
  return getInt(canvasID, &guiWidget::lastMouseBtn);
}
// These getters read what the last event left. After a headless run a canvas answers 12 for both
// positions, 2 for both drag steps, and 0 and 1 for the wheel, since the scroll step comes last
// and leaves the pointer alone.
int64_t brumo_gui_maus_x(int64_t canvasID) { return getInt(canvasID, &guiWidget::lastMouseX); }
int64_t brumo_gui_maus_y(int64_t canvasID) { return getInt(canvasID, &guiWidget::lastMouseY); }
int64_t brumo_gui_zieh_dx(int64_t canvasID) { return getInt(canvasID, &guiWidget::lastDragDX); }
int64_t brumo_gui_zieh_dy(int64_t canvasID) { return getInt(canvasID, &guiWidget::lastDragDY); }
int64_t brumo_gui_rad_dx(int64_t canvasID) { return getInt(canvasID, &guiWidget::lastRadDX); }
int64_t brumo_gui_rad_dy(int64_t canvasID) { return getInt(canvasID, &guiWidget::lastRadDY); }

int64_t brumo_gui_strg_beim_klick(int64_t canvasID) {
  return withWidget(canvasID, [](guiWidget& w) { return w.ctrlHeld ? int64_t{1} : int64_t{0}; });
}

int64_t brumo_gui_umschalt_beim_klick(int64_t canvasID) {
  return withWidget(canvasID, [](guiWidget& w) { return w.shiftHeld ? int64_t{1} : int64_t{0}; });
}

// The size comes from the record's fields, not from a question to the toolkit.
int64_t brumo_gui_leinwand_breite(int64_t canvasID) { return getInt(canvasID, &guiWidget::width); }
int64_t brumo_gui_leinwand_höhe(int64_t canvasID) { return getInt(canvasID, &guiWidget::height); }

}  // extern "C"
