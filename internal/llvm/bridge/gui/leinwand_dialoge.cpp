// The gui module's canvas drawing calls and dialogs. Drawing appends a
// primitive to the canvas record; a dialog opens through the toolkit when
// its window is shown, and otherwise answers at once so that a program
// without a display goes on.
#include "internal/llvm/bridge/bild_raster.h"
#include "internal/llvm/bridge/gui/gui.h"
#include "internal/llvm/bridge/gui/gui_internal.h"
#include "internal/llvm/bridge/gui/toolkit.h"

// Defined only when the program uses bild: without it, no bild image exists.
#pragma weak brumo_bild_raster

namespace brumo::llvm::bridge::gui {

namespace {

constexpr guiColor Black{0, 0, 0, 255};
// What a colour dialog without a window leaves as the chosen colour.
constexpr std::string_view NoColor = "#000000";
constexpr int64_t MaxPercent = 100;

// Appends the primitive and asks the toolkit to redraw a drawn canvas.
void addPrim(int64_t canvasID, canvasPrim prim) {
  bool redraw = withWidget(canvasID, [&](guiWidget& w) {
    w.prims.push_back(std::move(prim));
    return w.obj != nullptr && guiState().guiApp != nullptr;
  });
  if (redraw) ToolkitCanvasChanged(canvasID);
}

guiColor colorOrBlack(uint64_t h) { return parseHexColor(LookupString(h)).value_or(Black); }

// The window record's state for a dialog: none (no record: the call does
// nothing), not shown, or shown.
enum class Owner { None, Hidden, Shown };

Owner owner(int64_t winID) {
  std::lock_guard lock(guiMu());
  guiWidget* w = guiGet(winID);
  if (w == nullptr) return Owner::None;
  return w->win != nullptr ? Owner::Shown : Owner::Hidden;
}

// A dialog with a handler: opened by the toolkit on a shown window; without
// one, `field` of the window record becomes `none` and the handler runs at
// once with the window's identifier.
void answeringDialog(DialogRequest req, std::string guiWidget::*field, std::string_view none) {
  Owner o = owner(req.winID);
  if (o == Owner::None) return;
  req.handler = guiPin(req.handler);
  if (o == Owner::Shown) return ToolkitDialog(req);
  withWidget(req.winID, [&](guiWidget& w) { w.*field = std::string(none); });
  guiCallHandler(req.handler, req.winID);
}

DialogRequest request(DialogKind kind, int64_t winID, uint64_t titleH = 0, uint64_t msgH = 0,
                      int64_t fnPtr = 0) {
  DialogRequest r;
  r.kind = kind;
  r.winID = winID;
  r.title = Text(titleH);
  r.message = Text(msgH);
  r.handler = static_cast<uintptr_t>(fnPtr);
  return r;
}

// An open or save dialog with the extensions of its filter (none: all).
void fileDialog(DialogKind kind, int64_t winID, uint64_t extensionsH, int64_t fnPtr) {
  DialogRequest r = request(kind, winID, 0, 0, fnPtr);
  r.extensions = guiTextList(extensionsH);
  answeringDialog(std::move(r), &guiWidget::lastPath, "");
}

// A waiting or progress dialog: a Dialog record when the window has one,
// shown by the toolkit when the window is.
int64_t progressDialog(DialogKind kind, int64_t winID, uint64_t titleH, uint64_t msgH) {
  Owner o = owner(winID);
  if (o == Owner::None) return 0;
  int64_t id = guiNew(guiKindDialog, {});
  if (o == Owner::Shown) {
    DialogRequest r = request(kind, winID, titleH, msgH);
    r.dialogID = id;
    ToolkitDialog(r);
  }
  return id;
}

}  // namespace

}  // namespace brumo::llvm::bridge::gui

using namespace brumo::llvm::bridge::gui;
using brumo::llvm::bridge::LookupString;

extern "C" {

// ---- Canvas ----

int64_t brumo_gui_rechteck(int64_t canvasID, int64_t x, int64_t y, int64_t breite, int64_t höhe,
                           uint64_t farbeH) {
  canvasPrim p;
  p.kind = primRect;
  p.x = x, p.y = y, p.w = breite, p.h = höhe;
  p.col = colorOrBlack(farbeH);
  addPrim(canvasID, std::move(p));
  return 0;
}

int64_t brumo_gui_rechteck_rund(int64_t canvasID, int64_t x, int64_t y, int64_t breite,
                                int64_t höhe, int64_t radius, uint64_t füllH, uint64_t randH,
                                int64_t randDicke) {
  canvasPrim p;
  p.kind = primRoundRect;
  p.x = x, p.y = y, p.w = breite, p.h = höhe;
  p.radius = radius;
  p.col = parseHexColor(LookupString(füllH));
  p.strokeCol = parseHexColor(LookupString(randH));
  p.stroke = randDicke;
  addPrim(canvasID, std::move(p));
  return 0;
}

int64_t brumo_gui_kreis(int64_t canvasID, int64_t x, int64_t y, int64_t radius, uint64_t farbeH) {
  canvasPrim p;
  p.kind = primCircle;
  p.x = x, p.y = y, p.w = radius;
  p.col = colorOrBlack(farbeH);
  addPrim(canvasID, std::move(p));
  return 0;
}

int64_t brumo_gui_linie(int64_t canvasID, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                        uint64_t farbeH, int64_t dicke) {
  canvasPrim p;
  p.kind = primLine;
  p.x = x1, p.y = y1, p.x2 = x2, p.y2 = y2;
  p.col = colorOrBlack(farbeH);
  p.stroke = dicke;
  addPrim(canvasID, std::move(p));
  return 0;
}

int64_t brumo_gui_text_an(int64_t canvasID, int64_t x, int64_t y, uint64_t textH, uint64_t farbeH,
                          int64_t größe) {
  canvasPrim p;
  p.kind = primText;
  p.x = x, p.y = y;
  p.text = Text(textH);
  p.col = colorOrBlack(farbeH);
  p.size = größe;
  addPrim(canvasID, std::move(p));
  return 0;
}

// The picture is loaded at the call (a failure is reported once per path);
// one that cannot be loaded still adds its primitive, which draws nothing.
int64_t brumo_gui_bild_an(int64_t canvasID, uint64_t pfadH, int64_t x, int64_t y, int64_t breite,
                          int64_t höhe) {
  if (!withWidget(canvasID, [](guiWidget&) { return true; })) return 0;
  ToolkitLoadPicture(Text(pfadH));
  canvasPrim p;
  p.kind = primImage;
  p.path = Text(pfadH);
  p.x = x, p.y = y, p.w = breite, p.h = höhe;
  addPrim(canvasID, std::move(p));
  return 0;
}

// A bild image's pixels, drawn from its own pixel store: later changes of
// the image show at the canvas's next redraw. Nothing is added for an
// identifier that names no image.
int64_t brumo_gui_leinwand_bild(int64_t canvasID, int64_t bildID, int64_t x, int64_t y,
                                int64_t breite, int64_t höhe) {
  brumo::stdlib::bild::Raster r;
  if (brumo_bild_raster == nullptr || !brumo_bild_raster(bildID, &r)) return 0;
  canvasPrim p;
  p.kind = primPixels;
  p.img = r.Pix;
  p.bildID = bildID;
  p.x = x, p.y = y, p.w = breite, p.h = höhe;
  addPrim(canvasID, std::move(p));
  return 0;
}

// The canvas's one fixed picture, kept by the toolkit across redraws; `neu`
// = 0 says that the pixels did not change since it was last drawn. There
// is one such picture per canvas: each call places it anew, over what was
// drawn before the call, so the canvas keeps only the last call's entry.
int64_t brumo_gui_leinwand_bild_fest(int64_t canvasID, int64_t bildID, int64_t x, int64_t y,
                                     int64_t breite, int64_t höhe, int64_t neu) {
  brumo::stdlib::bild::Raster r;
  if (brumo_bild_raster == nullptr || !brumo_bild_raster(bildID, &r)) return 0;
  canvasPrim p;
  p.kind = primFestPixels;
  p.img = r.Pix;
  p.bildID = bildID;
  p.x = x, p.y = y, p.w = breite, p.h = höhe;
  bool redraw = withWidget(canvasID, [&](guiWidget& w) {
    w.festBildID = bildID;
    if (w.festBild == nullptr || neu != 0) w.festDirty = true;
    std::erase_if(w.prims, [](const canvasPrim& q) { return q.kind == primFestPixels; });
    w.prims.push_back(std::move(p));
    return w.obj != nullptr && guiState().guiApp != nullptr;
  });
  if (redraw) ToolkitCanvasChanged(canvasID);
  return 0;
}

int64_t brumo_gui_leeren(int64_t canvasID) {
  bool redraw = withWidget(canvasID, [](guiWidget& w) {
    w.prims.clear();
    return w.obj != nullptr && guiState().guiApp != nullptr;
  });
  if (redraw) ToolkitCanvasChanged(canvasID);
  return 0;
}

int64_t brumo_gui_text_breite(uint64_t textH, int64_t größe) {
  return ToolkitTextWidth(LookupString(textH), größe);
}

// ---- Dialogs ----

int64_t brumo_gui_dialog_info(int64_t winID, uint64_t titleH, uint64_t msgH) {
  if (owner(winID) == Owner::Shown) ToolkitDialog(request(DialogKind::Info, winID, titleH, msgH));
  return 0;
}

int64_t brumo_gui_dialog_frage(int64_t winID, uint64_t titleH, uint64_t msgH, int64_t fnPtr) {
  Owner o = owner(winID);
  if (o == Owner::None) return 0;
  uintptr_t fn = guiPin(static_cast<uintptr_t>(fnPtr));
  if (o == Owner::Shown) {
    ToolkitDialog(request(DialogKind::Question, winID, titleH, msgH, static_cast<int64_t>(fn)));
    return 0;
  }
  guiCallHandler(fn, 1);  // without a user, the answer is yes
  return 0;
}

int64_t brumo_gui_dialog_eingabe(int64_t winID, uint64_t titleH, uint64_t msgH, int64_t fnPtr) {
  answeringDialog(request(DialogKind::Input, winID, titleH, msgH, fnPtr), &guiWidget::lastEntry,
                  "");
  return 0;
}

uint64_t brumo_gui_eingabe_wert(int64_t winID) {
  return NewText(withWidget(winID, [](guiWidget& w) { return w.lastEntry; }));
}

int64_t brumo_gui_dialog_farbe(int64_t winID, uint64_t titleH, int64_t fnPtr) {
  answeringDialog(request(DialogKind::Color, winID, titleH, 0, fnPtr), &guiWidget::lastColor,
                  NoColor);
  return 0;
}

uint64_t brumo_gui_farbe_wert(int64_t winID) {
  return NewText(withWidget(winID, [](guiWidget& w) { return w.lastColor; }));
}

int64_t brumo_gui_dialog_datei_gefiltert(int64_t winID, uint64_t endungenH, int64_t fnPtr) {
  fileDialog(DialogKind::Open, winID, endungenH, fnPtr);
  return 0;
}

int64_t brumo_gui_dialog_datei(int64_t winID, int64_t fnPtr) {
  fileDialog(DialogKind::Open, winID, 0, fnPtr);
  return 0;
}

int64_t brumo_gui_dialog_speichern_gefiltert(int64_t winID, uint64_t endungenH, int64_t fnPtr) {
  fileDialog(DialogKind::Save, winID, endungenH, fnPtr);
  return 0;
}

int64_t brumo_gui_dialog_speichern(int64_t winID, int64_t fnPtr) {
  fileDialog(DialogKind::Save, winID, 0, fnPtr);
  return 0;
}

int64_t brumo_gui_dialog_ordner(int64_t winID, int64_t fnPtr) {
  answeringDialog(request(DialogKind::Folder, winID, 0, 0, fnPtr), &guiWidget::lastPath, "");
  return 0;
}

uint64_t brumo_gui_gewählter_pfad(int64_t winID) {
  return NewText(withWidget(winID, [](guiWidget& w) { return w.lastPath; }));
}

int64_t brumo_gui_dialog_inhalt(int64_t winID, uint64_t titleH, int64_t widgetID,
                                uint64_t dismissH) {
  if (owner(winID) != Owner::Shown) return 0;
  DialogRequest r = request(DialogKind::Content, winID, titleH, dismissH);
  r.widgetID = widgetID;
  ToolkitDialog(r);
  return 0;
}

int64_t brumo_gui_dialog_warten(int64_t winID, uint64_t titleH, uint64_t msgH) {
  return progressDialog(DialogKind::Wait, winID, titleH, msgH);
}

int64_t brumo_gui_dialog_fortschritt(int64_t winID, uint64_t titleH, uint64_t msgH) {
  return progressDialog(DialogKind::Progress, winID, titleH, msgH);
}

int64_t brumo_gui_setze_dialog_fortschritt(int64_t dlgID, int64_t prozent) {
  bool shown = withWidget(
      dlgID, [](guiWidget& w) { return w.kind == guiKindDialog && w.progDlg != nullptr; });
  if (!shown) return 0;
  DialogRequest r;
  r.kind = DialogKind::SetProgress;
  r.dialogID = dlgID;
  r.percent = clampTo(prozent, 0, MaxPercent);
  ToolkitDialog(r);
  return 0;
}

int64_t brumo_gui_dialog_schließe(int64_t dlgID) {
  bool shown =
      withWidget(dlgID, [](guiWidget& w) { return w.kind == guiKindDialog && w.dlg != nullptr; });
  if (!shown) return 0;
  DialogRequest r;
  r.kind = DialogKind::Close;
  r.dialogID = dlgID;
  ToolkitDialog(r);
  return 0;
}

}  // extern "C"
