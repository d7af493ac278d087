// anzeige_internal.h — what the files of the on-screen toolkit share: the
// frame's walk over the records, the handlers a frame collects, and the
// toolkit's own state that is not part of a record.
//
// Each frame of a window is drawn under guiMu(): the walk reads the
// records, and what the user changed is written back to them at once, so
// the state is updated before the handler runs. The handlers themselves
// (read from their slots at event time) are collected and called after the
// frame, without the lock, through guiCallHandler.
#pragma once

#include "internal/llvm/bridge/gui/anzeige/schleife.h"
#include "internal/llvm/bridge/gui/registry.h"
#include "internal/llvm/bridge/gui/toolkit.h"

#include <imgui.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {

// A handler call that a frame's event asked for.
struct Aufruf {
  uintptr_t handler = 0;
  int64_t arg = 0;
};

// Runs after the frame (without the lock): handler calls and toolkit work
// that must not happen inside a frame.
void Vormerken(uintptr_t handler, int64_t arg);
void VormerkenArbeit(std::function<void()> work);

// What the toolkit keeps per record beyond the record's fields.
struct Merkzettel {
  int64_t selectedTab = -1;  // the tabs' selection, which all their places show
  std::string dateText;      // what the user typed into a date entry
  bool dateTextSet = false;
  bool edited = false;  // the user changed an entry (its validation shows)
  // A drawn list shows no selection (an entry was removed) until the user
  // selects a row, whatever the record's selection.
  bool listUnselected = false;
};
Merkzettel& Zettel(int64_t id);

// What the toolkit keeps per place of a record in a window's layout. A
// layout may hold one record in several places: each place is drawn, laid
// out, pointed at and typed into on its own (ImGui tells them apart by the
// place's ID scope), while what the user changes goes to the one record,
// and its handlers run with the record's identifier.
struct Platz {
  bool drawn = false;  // drawn in an earlier frame
  ImVec2 size{0, 0};   // the size drawn in the last frame
  int64_t tab = -1;    // the tab this place's tab bar showed last
  // The canvas's pointer state.
  bool rightDown = false, rightDragged = false, leftDragging = false;
  float rightX = 0, rightY = 0;
  int64_t lastTapMs = 0, lastTapX = 0, lastTapY = 0;
  bool leftDown = false;  // a primary press began on the canvas
};
// The place of the record that its parent draws as its child number
// `platz` (0 for the first or only one), in the current window; the caller
// holds guiMu() and is inside the parent's frame walk, at the ID scope it
// draws that child in.
Platz& PlatzVon(int64_t id, size_t platz);
// The places of a window, reached by the ImGui ID of their scope; those of
// a closed window are forgotten, so that it is laid out anew when shown
// again.
Platz& PlatzZettel(int64_t winID, ImGuiID scope);
void VergissPlaetze(int64_t winID);

// Draws the record as the content of the current ImGui window region, as
// its parent's child number `platz`; `given` is the space its parent gives
// it (0 where the parent gives none). The caller holds guiMu().
void ZeichneWidget(int64_t id, ImVec2 given, size_t platz);

// The leaf widgets and lists, tables and trees (zeichner_felder.cpp); the
// canvas (leinwand.cpp). The caller holds guiMu().
bool ZeichneFeld(guiWidget& w, ImVec2 given);
// The width a list, table, tree, multi-line entry, form, grid, accordion,
// tab strip, centred widget, Markdown text, wrapping grid or tool bar takes
// when its parent gives none (those fill what they are given); 0 for other
// kinds.
float EigeneBreite(const guiWidget& w);
void ZeichneLeinwand(guiWidget& w, ImVec2 given, Platz& p);
// Rich text from the record's Markdown, word-wrapped to what it is given
// (markdown_ansicht.cpp). The caller holds guiMu().
void ZeichneMarkdown(const guiWidget& w, ImVec2 given);
// Whether a link's target is a URL the desktop's opener gets: a scheme,
// "://" and more.
bool VerweisZielGueltig(const std::string& url);

// The window record's whole frame: menu bar, content, tooltips, dialogs.
void ZeichneFensterInhalt(Fenster& f);

// The identifier that should get keyboard focus when it is drawn next.
extern int64_t FokusWunsch;

// Theme (thema.cpp): colours of the current theme and the overrides, read
// under guiMu().
struct Palette {
  ImVec4 primary, background, foreground, error, separator, button, input, menu, overlay;
  ImVec4 warning, success, disabled, hover, selection, shadow;
};
const Palette& AktuellePalette();
void WendeThemaAn();     // recomputes the palette (caller holds guiMu())
void StilFuerKontext();  // sets the current ImGui context's style
ImU32 Farbe(const guiColor& c);
// Draws a named icon into the square at `pos` of side `s`; false for an
// unknown name (nothing drawn).
bool ZeichneSymbol(ImDrawList* dl, const std::string& name, ImVec2 pos, float s, ImU32 col);
bool SymbolBekannt(const std::string& name);

// Tooltips (dialoge.cpp): the hovered record with a tooltip, drawn over
// the main window after 500 ms.
void MerkeTooltip(const guiWidget& w);
void ZeichneTooltip(Fenster& f);
// Dialogs of a window (dialoge.cpp). ZeichneDialoge's caller holds guiMu()
// and no pointer to a Dialog record: a closed one gives its record back.
void ZeichneDialoge(Fenster& f);
void OeffneDialog(const DialogRequest& r);

// Pictures (bilder.cpp): the GL texture of an image file (loaded and
// reported once per path, see LadeBildDaten), 0 when it cannot be loaded.
struct Textur {
  unsigned id = 0;
  int width = 0, height = 0;
};
Textur LadeBild(const std::string& path);
// The texture of a bild image's pixels, read again when `refresh` (or on
// first use); 0 for an identifier that names no image.
Textur LadeBildPixel(int64_t bildID, bool refresh);

// The regular and large fonts, and the bold one at the regular size; null
// outside a window's frame.
ImFont* Schrift(bool large);
ImFont* FetteSchrift();

// Opens a URL or file with the desktop's opener, through an argument
// vector (never a shell), without waiting.
void OeffneExtern(const std::string& target);

}  // namespace brumo::llvm::bridge::gui::anzeige
