// The gui module's constructors: windows, menus, context menus, simple
// widgets and layout containers. Each makes one record and returns its
// identifier; child identifiers are kept as given (the toolkit skips those
// that name no record).
#include "internal/llvm/bridge/gui/gui.h"
#include "internal/llvm/bridge/gui/gui_internal.h"
#include "internal/llvm/bridge/gui/toolkit.h"

namespace brumo::llvm::bridge::gui {

namespace {

// Sizes of fixed-size wrappers and wrapping-grid cells, in pixels.
constexpr int64_t MinSize = 1;
// Both bounds apply through clampTo to wrapping-grid cells and fixed-size wrappers: a width of 0
// becomes 1 and 10000 becomes 8192. Window and canvas sizes are stored as given.
constexpr int64_t MaxSize = 8192;
// Visible rows of a multi-line entry made without a row count.
constexpr int64_t DefaultEntryRows = 8;
// The step of a decimal slider made with none.
constexpr double DefaultSliderStep = 0.1;
// A Border record holds the centre and at most four edges.
constexpr size_t BorderEdges = 4;

// A new record, then its fields filled under the lock.
template <class F>
int64_t make(guiKind kind, std::string text, F&& fill) {
  // guiNew runs before the lock is taken here, so the record is already registered with its
  // default fields for a moment before they are filled.
  int64_t id = guiNew(kind, std::move(text));
  std::lock_guard lock(guiMu());
  // The dereference needs no null check because guiNew has just returned this identifier. fill
  // runs with guiMu() held, so it should do no more than set up the record.
  fill(*guiGet(id));
  return id;
}

// For kinds whose default fields suffice, such as trees, separators and spacers.
int64_t make(guiKind kind, std::string text = {}) { return guiNew(kind, std::move(text)); }

// The lambda runs only for an identifier that names a record. The lock is not held once this
// returns, so callers that go on to use the record rely on its identifier staying valid.
bool exists(int64_t id) {
  return withWidget(id, [](guiWidget&) { return true; });
}

// A record made as a child of an existing parent, appended to its
// children; 0 and nothing made when the parent names no record.
int64_t makeChild(int64_t parent, guiKind kind, std::string text, uintptr_t fn = 0) {
  // Checked before the child is made, so an unknown parent uses up no identifier: if the next one
  // would be 5, it is still 5 afterwards.
  if (!exists(parent)) return 0;
  // The handler is pinned as it is stored in the record. Menus and separators pass no handler, so
  // fn is 0 for them.
  int64_t id = make(kind, std::move(text), [fn](guiWidget& w) { w.handler = guiPin(fn); });
  std::lock_guard lock(guiMu());
  // make has released its lock by now, so it is taken again for the parent. Children stand in the
  // order in which the calls were made.
  guiGet(parent)->children.push_back(id);
  return id;
}

// Shared by the four kinds that offer a list of texts. The list is read out first, and the fill
// step only moves it into the record.
int64_t withOptions(guiKind kind, uint64_t listH) {
  std::vector<std::string> options = guiTextList(listH);
  return make(kind, {}, [&](guiWidget& w) { w.options = std::move(options); });
}

int64_t wrapper(guiKind kind, int64_t child) {
  return make(kind, {}, [child](guiWidget& w) { w.children = {child}; });
}

// One kind serves three layouts: columns is 0 for a vertical or horizontal box and at least 1 for
// a grid, where horizontal is false.
int64_t container(uint64_t listH, bool horizontal, int64_t columns) {
  std::vector<int64_t> children = guiIdList(listH);
  return make(guiKindContainer, {}, [&](guiWidget& w) {
    w.children = std::move(children);
    w.horizontal = horizontal;
    w.columns = columns;
  });
}

// The position is stored unchecked. The toolkit puts the divider at 50 percent when it lies
// outside 1 … 99, so 30 stays 30 while 0 or 120 ends up in the middle.
int64_t split(int64_t a, int64_t b, int64_t pos, bool horizontal) {
  return make(guiKindSplit, {}, [=](guiWidget& w) {
    w.children = {a, b};
    w.horizontal = horizontal;
    w.splitPos = pos;
  });
}

// The direction is 0 for the plain scroll container, 1 for the vertical one and 2 for the
// horizontal one.
int64_t scroll(int64_t child, int64_t dir) {
  return make(guiKindScroll, {}, [=](guiWidget& w) {
    w.children = {child};
    w.scrollDir = dir;
  });
}

int64_t table(uint64_t colsH, bool readonly) {
  std::vector<std::string> cols = guiTextList(colsH);
  return make(guiKindTable, {}, [&](guiWidget& w) {
    w.cols = std::move(cols);
    w.tableReadonly = readonly;
  });
}

// Single-line, password and multi-line fields share one kind and differ only in these flags.
// Single-line fields pass 0 rows.
int64_t entry(uint64_t placeholderH, bool password, bool multiline, int64_t rows) {
  return make(guiKindEntry, {}, [&](guiWidget& w) {
    w.placeholder = Text(placeholderH);
    w.password = password;
    w.multiline = multiline;
    w.entryRows = rows;
  });
}

// A form's submit or cancel button: its text and handler.
void formButton(int64_t formID, uint64_t textH, int64_t fnPtr, std::string guiWidget::*text,
                uintptr_t guiWidget::*fn) {
  // The two member pointers choose the pair to set, submitText with submitFn or cancelText with
  // cancelFn, so both buttons follow the same path.
  std::string label = Text(textH);
  withWidget(formID, [&](guiWidget& w) {
    // Any other kind is left untouched, and the handler is then not pinned either, since pinning
    // happens only where the value is stored.
    if (w.kind != guiKindForm) return;
    w.*text = std::move(label);
    w.*fn = guiPin(static_cast<uintptr_t>(fnPtr));
  });
}

}  // namespace

}  // namespace brumo::llvm::bridge::gui

using namespace brumo::llvm::bridge::gui;

extern "C" {

// ---- Windows ----

int64_t brumo_gui_fenster_öffne(uint64_t titleH, int64_t breite, int64_t höhe) {
  // Only the record is made here. Nothing appears until brumo_gui_zeige is called for it while the
  // event loop runs, or until starte builds the first window.
  return make(guiKindWindow, Text(titleH), [=](guiWidget& w) {
    w.width = breite;
    w.height = höhe;
  });
}

int64_t brumo_gui_zeige(int64_t winID, int64_t widgetID) {
  // The decision is made under the lock and carried out after it. Before starte guiApp is null, so
  // the call only stores the content; a window already shown has its win set and is not shown
  // twice. A record that is no window gives false.
  bool show = withWidget(winID, [widgetID](guiWidget& w) {
    if (w.kind != guiKindWindow) return false;
    w.rootChild = widgetID;
    return w.win == nullptr && guiState().guiApp != nullptr;
  });
  // Called outside the lock because toolkit functions take guiMu() themselves.
  if (show) ToolkitShowWindow(winID);
  return 0;
}

// ---- Menus and context menus ----

int64_t brumo_gui_menü_leiste(int64_t winID) {
  // Without this check a menu bar record would be made that no window names.
  if (!exists(winID)) return 0;
  int64_t bar = make(guiKindMenuBar);
  // A further call for the same window puts its new bar in place of the earlier one.
  withWidget(winID, [bar](guiWidget& w) { w.menuBar = bar; });
  return bar;
}

// Menus hang below the bar and entries below their menu, each as a child record. The result is 0
// when the parent names no record, and passing that 0 on as a parent again makes nothing.
int64_t brumo_gui_menü_hinzufügen(int64_t barID, uint64_t titleH) {
  return makeChild(barID, guiKindMenu, Text(titleH));
}

int64_t brumo_gui_menü_eintrag(int64_t menuID, uint64_t titleH, int64_t fnPtr) {
  return makeChild(menuID, guiKindMenuItem, Text(titleH), static_cast<uintptr_t>(fnPtr));
}

int64_t brumo_gui_menü_trenner(int64_t menuID) {
  // The separator's identifier is dropped, so the program cannot address it later.
  makeChild(menuID, guiKindMenuSep, {});
  return 0;
}

// The wrapped widget is the only child. Entries are kept in the ctx lists of this record and not
// as child records, unlike those of a menu bar.
int64_t brumo_gui_kontext_menü(int64_t widgetID) { return wrapper(guiKindContextMenu, widgetID); }

int64_t brumo_gui_kontext_eintrag(int64_t menuID, uint64_t titleH, int64_t fnPtr) {
  std::string title = Text(titleH);
  withWidget(menuID, [&](guiWidget& w) {
    if (w.kind != guiKindContextMenu) return;
    // ctxTitles, ctxFns and ctxSep are parallel lists and must grow together. Entry "A", a
    // separator and entry "B" give the titles "A", "", "B" and the flags false, true, false.
    w.ctxTitles.push_back(std::move(title));
    w.ctxFns.push_back(guiPin(static_cast<uintptr_t>(fnPtr)));
    w.ctxSep.push_back(false);
  });
  return 0;
}

int64_t brumo_gui_kontext_trenner(int64_t menuID) {
  withWidget(menuID, [](guiWidget& w) {
    if (w.kind != guiKindContextMenu) return;
    w.ctxTitles.emplace_back();
    // The empty title and the 0 handler only hold the place, so that one index fits all three
    // lists.
    w.ctxFns.push_back(0);
    w.ctxSep.push_back(true);
  });
  return 0;
}

// ---- Simple widgets ----

int64_t brumo_gui_knopf_neu(uint64_t textH) { return make(guiKindButton, Text(textH)); }

int64_t brumo_gui_knopf_icon(uint64_t textH, uint64_t iconH) {
  return make(guiKindButton, Text(textH), [&](guiWidget& w) { w.icon = Text(iconH); });
}

int64_t brumo_gui_knopf_bild(uint64_t textH, uint64_t pfadH) {
  return make(guiKindButton, Text(textH), [&](guiWidget& w) { w.iconPath = Text(pfadH); });
}

int64_t brumo_gui_etikett_neu(uint64_t textH) { return make(guiKindLabel, Text(textH)); }
int64_t brumo_gui_status_leiste(uint64_t textH) { return make(guiKindStatus, Text(textH)); }

int64_t brumo_gui_eingabefeld(uint64_t placeholderH) {
  return entry(placeholderH, false, false, 0);
}

int64_t brumo_gui_passwortfeld(uint64_t placeholderH) {
  return entry(placeholderH, true, false, 0);
}

int64_t brumo_gui_textbereich(uint64_t placeholderH, int64_t zeilen, int8_t argCount) {
  // zeilen counts only when the program passed both arguments and it is positive: 5 gives 5 rows,
  // while 0, a negative number or a missing argument gives 8.
  return entry(placeholderH, false, true, argCount == 2 && zeilen > 0 ? zeilen : DefaultEntryRows);
}

int64_t brumo_gui_combofeld(uint64_t optionenH) {
  return withOptions(guiKindComboEntry, optionenH);
}
int64_t brumo_gui_datumsfeld(void) { return make(guiKindDateEntry); }
int64_t brumo_gui_auswahl_box(uint64_t listH) { return withOptions(guiKindSelect, listH); }
int64_t brumo_gui_liste_anzeige(uint64_t listH) { return withOptions(guiKindList, listH); }
int64_t brumo_gui_radio_knöpfe(uint64_t listH) { return withOptions(guiKindRadio, listH); }
int64_t brumo_gui_kontrollkästchen(uint64_t textH) { return make(guiKindCheck, Text(textH)); }

int64_t brumo_gui_schieberegler(int64_t min, int64_t max) {
  // Swapped bounds are put in order, so 10 and 0 give a slider from 0 to 10. It starts at the
  // lower end.
  return make(guiKindSlider, {}, [=](guiWidget& w) {
    w.intMin = std::min(min, max);
    w.intMax = std::max(min, max);
    w.intValue = w.intMin;
  });
}

int64_t brumo_gui_schieberegler_komma(double min, double max, double schritt) {
  return make(guiKindSliderF, {}, [=](guiWidget& w) {
    w.fMin = std::min(min, max);
    w.fMax = std::max(min, max);
    // The comparison also fails for NaN, so that step becomes 0.1 just as zero and negative ones
    // do.
    w.fStep = schritt > 0 ? schritt : DefaultSliderStep;
    w.fVal = w.fMin;
  });
}

int64_t brumo_gui_fortschritt_neu(void) { return make(guiKindProgress); }
int64_t brumo_gui_tabelle(uint64_t colsH) { return table(colsH, false); }
// The selectable table is the one with tableReadonly set; the plain table leaves it false.
int64_t brumo_gui_tabelle_wählbar(uint64_t colsH) { return table(colsH, true); }
int64_t brumo_gui_baum(void) { return make(guiKindTree); }
int64_t brumo_gui_markdown(uint64_t textH) { return make(guiKindMarkdown, Text(textH)); }

int64_t brumo_gui_verweis(uint64_t textH, uint64_t urlH) {
  return make(guiKindHyperlink, Text(textH), [&](guiWidget& w) { w.linkURL = Text(urlH); });
}

int64_t brumo_gui_symbol(uint64_t aliasH) {
  return make(guiKindIcon, {}, [&](guiWidget& w) { w.icon = Text(aliasH); });
}

int64_t brumo_gui_symbol_bild(uint64_t pfadH) {
  return make(guiKindIcon, {}, [&](guiWidget& w) { w.iconPath = Text(pfadH); });
}

int64_t brumo_gui_trennlinie(void) { return make(guiKindSeparator); }
int64_t brumo_gui_dehnbar(void) { return make(guiKindSpacer); }

int64_t brumo_gui_leinwand(int64_t breite, int64_t höhe) {
  return make(guiKindCanvas, {}, [=](guiWidget& w) {
    w.width = breite;
    w.height = höhe;
  });
}

int64_t brumo_gui_leinwand_elastisch(void) {
  // Width and height keep their defaults here; the flag alone marks the canvas as elastic.
  return make(guiKindCanvas, {}, [](guiWidget& w) { w.elastisch = true; });
}

// ---- Layout containers ----

int64_t brumo_gui_vertikal(uint64_t listH) { return container(listH, false, 0); }
int64_t brumo_gui_horizontal(uint64_t listH) { return container(listH, true, 0); }

int64_t brumo_gui_raster(int64_t spalten, uint64_t listH) {
  // At least one column, because 0 is the value that the plain boxes pass.
  return container(listH, false, spalten <= 0 ? 1 : spalten);
}

int64_t brumo_gui_kachel_raster(int64_t zellbreite, int64_t zellhöhe, uint64_t kinderH) {
  std::vector<int64_t> children = guiIdList(kinderH);
  return make(guiKindGridWrap, {}, [&](guiWidget& w) {
    w.children = std::move(children);
    w.cellW = clampTo(zellbreite, MinSize, MaxSize);
    w.cellH = clampTo(zellhöhe, MinSize, MaxSize);
  });
}

int64_t brumo_gui_rand_layout(int64_t mitteH, uint64_t slotsH) {
  std::vector<int64_t> edges = guiIdList(slotsH);
  // Surplus edges are cut from the end, so of six identifiers the first four remain.
  if (edges.size() > BorderEdges) edges.resize(BorderEdges);
  return make(guiKindBorder, {}, [&](guiWidget& w) {
    // The centre is always at index 0 and the edges follow in the order given. Two edges make
    // three children, so readers must check the length before taking an edge.
    w.children = {mitteH};
    w.children.insert(w.children.end(), edges.begin(), edges.end());
  });
}

int64_t brumo_gui_teiler_h(int64_t aH, int64_t bH, int64_t pos) { return split(aH, bH, pos, true); }
int64_t brumo_gui_teiler_v(int64_t aH, int64_t bH, int64_t pos) {
  return split(aH, bH, pos, false);
}
int64_t brumo_gui_scroll(int64_t widgetID) { return scroll(widgetID, 0); }
int64_t brumo_gui_scroll_vertikal(int64_t widgetID) { return scroll(widgetID, 1); }
int64_t brumo_gui_scroll_horizontal(int64_t widgetID) { return scroll(widgetID, 2); }
int64_t brumo_gui_zentriert(int64_t widgetID) { return wrapper(guiKindCenter, widgetID); }

int64_t brumo_gui_feste_größe(int64_t widgetID, int64_t breite, int64_t höhe) {
  return make(guiKindFixed, {}, [=](guiWidget& w) {
    w.children = {widgetID};
    w.width = clampTo(breite, MinSize, MaxSize);
    w.height = clampTo(höhe, MinSize, MaxSize);
  });
}

int64_t brumo_gui_farb_rahmen(int64_t widgetID, uint64_t hexH) {
  // A plain coloured frame and a card share this kind. The record's text holds the fill colour as
  // written; it is not parsed here.
  return make(guiKindFrame, Text(hexH), [=](guiWidget& w) { w.children = {widgetID}; });
}

int64_t brumo_gui_karte(int64_t widgetID, uint64_t füllH, uint64_t randH, int64_t radius,
                        int64_t dicke) {
  return make(guiKindFrame, Text(füllH), [&](guiWidget& w) {
    w.children = {widgetID};
    w.cardStrokeHex = Text(randH);
    w.cardRadius = radius;
    w.cardStrokeW = dicke;
  });
}

int64_t brumo_gui_titelkarte(uint64_t titelH, uint64_t untertitelH, int64_t inhaltID) {
  return make(guiKindTitleCard, Text(titelH), [&](guiWidget& w) {
    w.subtitle = Text(untertitelH);
    w.children = {inhaltID};
  });
}

int64_t brumo_gui_akkordeon(void) { return make(guiKindAccordion); }

int64_t brumo_gui_akkordeon_abschnitt(int64_t akkID, uint64_t titelH, int64_t inhaltID) {
  std::string title = Text(titelH);
  withWidget(akkID, [&](guiWidget& w) {
    if (w.kind != guiKindAccordion) return;
    // Title and content are added in one step under the lock, so accTitles and children keep the
    // same length and index.
    w.accTitles.push_back(std::move(title));
    w.children.push_back(inhaltID);
  });
  return 0;
}

int64_t brumo_gui_reiter_neu(void) { return make(guiKindTabs); }

int64_t brumo_gui_reiter_hinzufügen_icon(int64_t tabsID, uint64_t titleH, uint64_t iconH,
                                         int64_t inhaltID) {
  std::string title = Text(titleH), icon = Text(iconH);
  withWidget(tabsID, [&](guiWidget& w) {
    // Tabs keep their content in tabChildren, not in children. It runs parallel to tabTitles and
    // tabIcons, so all three must be extended together.
    if (w.kind != guiKindTabs) return;
    w.tabTitles.push_back(std::move(title));
    w.tabIcons.push_back(std::move(icon));
    w.tabChildren.push_back(inhaltID);
  });
  return 0;
}

int64_t brumo_gui_reiter_hinzufügen(int64_t tabsID, uint64_t titleH, int64_t inhaltID) {
  // Going through the icon variant gives a tab without an icon its own place in tabIcons, which
  // keeps the lists aligned.
  return brumo_gui_reiter_hinzufügen_icon(tabsID, titleH, 0, inhaltID);
}

int64_t brumo_gui_formular(void) {
  // The submit button has a text from the start, which brumo_gui_formular_absenden replaces. No
  // cancel text is set here.
  return make(guiKindForm, {}, [](guiWidget& w) { w.submitText = "Absenden"; });
}

int64_t brumo_gui_formular_zeile(int64_t formID, uint64_t labelH, int64_t widgetID) {
  std::string label = Text(labelH);
  withWidget(formID, [&](guiWidget& w) {
    if (w.kind != guiKindForm) return;
    // The label at an index belongs to the child at the same index, so a row adds to both lists
    // or, for a record that is no form, to neither.
    w.formLabels.push_back(std::move(label));
    w.children.push_back(widgetID);
  });
  return 0;
}

int64_t brumo_gui_formular_absenden(int64_t formID, uint64_t textH, int64_t fnPtr) {
  formButton(formID, textH, fnPtr, &guiWidget::submitText, &guiWidget::submitFn);
  return 0;
}

int64_t brumo_gui_formular_abbrechen(int64_t formID, uint64_t textH, int64_t fnPtr) {
  formButton(formID, textH, fnPtr, &guiWidget::cancelText, &guiWidget::cancelFn);
  return 0;
}

int64_t brumo_gui_werkzeug_leiste(uint64_t listH) {
  std::vector<int64_t> children = guiIdList(listH);
  return make(guiKindToolbar, {}, [&](guiWidget& w) { w.children = std::move(children); });
}

int64_t brumo_gui_werkzeug_knopf(uint64_t iconH, int64_t fnPtr) {
  return make(guiKindToolItem, {}, [&](guiWidget& w) {
    w.icon = Text(iconH);
    w.handler = guiPin(static_cast<uintptr_t>(fnPtr));
  });
}

int64_t brumo_gui_werkzeug_trenner(void) { return make(guiKindToolSep); }
int64_t brumo_gui_werkzeug_abstand(void) { return make(guiKindToolSpacer); }

}  // extern "C"
