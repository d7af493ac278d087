// Tooltips after 500 ms of hovering, and the dialogs of a shown window,
// drawn by the toolkit as modal pop-ups over the window that owns them
// (this platform has no native message boxes or file dialogs of its own).
#include "internal/base/format.h"
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/messages.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <list>
#include <unordered_map>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

constexpr int64_t TooltipDelayMs = 500;
constexpr float TooltipPadding = 6, TooltipRadius = 4;
constexpr float InputDialogWidth = 400;
// Room kept between a dialog and the window's left and right, and its top
// and bottom edges (less there: the small windows are short, and a file
// list needs the height); a message is never wrapped narrower than
// MinWrapWidth.
constexpr float DialogMargin = 20, DialogMarginY = 8, MinWrapWidth = 120;
constexpr float FileDialogWidth = 520, FileDialogListHeight = 260;
// The colour picker is at most as wide as ImGui makes it by default (this
// many font sizes, hue bar included); the side preview beside it is three
// frame heights wide.
constexpr float ColorPickerFonts = 16, ColorPreviewFrames = 3;

// The widget under the pointer that has a tooltip, seen in this frame and
// the frames before.
struct Schwebe {
  int64_t id = 0;
  std::string text;
  ImVec2 min, max;
  int64_t sinceMs = 0;
  bool seenThisFrame = false;
  bool woken = false;
};
Schwebe& schwebeZustand() {
  static auto* s = new Schwebe();
  return *s;
}

struct OffenerDialog {
  DialogRequest req;
  ImVec2 contentSize{0, 0};  // a content dialog's widget as last drawn
  int slot = -1;             // which of the window's two dialog pop-ups shows it
  bool opened = false;
  std::string input;  // entry text, or the path of a file dialog
  float color[3] = {0, 0, 0};
  std::filesystem::path folder;
  int64_t percent = 0;
  bool hidden = false;
};
// The open dialogs of all windows (main thread only).
std::list<OffenerDialog>& offeneDialoge() {
  static auto* d = new std::list<OffenerDialog>();
  return *d;
}
// ImGui keeps every window it has seen until its context ends, so each
// dialog with a pop-up of its own would stay behind in memory when it
// closes. A window's dialogs take turns on two pop-ups instead: the one a
// dialog gets was hidden in the frame before, so it appears (centred and
// sized anew) as a fresh one would.
constexpr int DialogSlots = 2;
std::unordered_map<int64_t, int>& naechsterSlot() {
  static auto* m = new std::unordered_map<int64_t, int>();
  return *m;
}
void schreibe(int64_t winID, std::string guiWidget::*field, const std::string& value) {
  if (guiWidget* w = guiGet(winID)) w->*field = value;
}

std::string filterText(const std::vector<std::string>& ext) {
  if (ext.empty()) return std::string(msg::AlleDateien);
  std::string list;
  for (const std::string& e : ext) list += (list.empty() ? "*" : ";*") + e;
  return base::Format(msg::UnterstuetzteDateien, list);
}

bool passt(const std::filesystem::path& p, const std::vector<std::string>& ext) {
  if (ext.empty()) return true;
  std::string name = p.filename().string();
  return std::any_of(ext.begin(), ext.end(), [&](const std::string& e) {
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  });
}

// A dialog fits the window it belongs to, so that its buttons are on
// screen: its variable part (message, file list, picker, content) gets at
// most this room, which is the window less the margins, the dialog's frame
// and title bar, and the height of the kind's fixed rows (`rows`).
ImVec2 raum(float rows) {
  const ImGuiStyle& st = ImGui::GetStyle();
  ImVec2 d = ImGui::GetIO().DisplaySize;
  float title = ImGui::GetFontSize() + 2 * st.FramePadding.y;
  float least = ImGui::GetTextLineHeight();
  return ImVec2(std::max(d.x - 2 * (DialogMargin + st.WindowPadding.x), least),
                std::max(d.y - 2 * (DialogMarginY + st.WindowPadding.y) - title - rows, least));
}

// The body of the open, save and folder dialogs: the folder's entries, a
// path, and the buttons; true when the dialog ends (path chosen or "").
bool dateiDialog(OffenerDialog& d, std::string& result) {
  namespace fs = std::filesystem;
  bool folders = d.req.kind == DialogKind::Folder;
  // The list shrinks to what the path above it and the filter, name and
  // buttons below it leave.
  float text = ImGui::GetTextLineHeightWithSpacing(), frame = ImGui::GetFrameHeightWithSpacing();
  float rows = text + ImGui::GetStyle().ItemSpacing.y + (folders ? 0 : text) + frame +
               ImGui::GetFrameHeight();
  ImVec2 room = raum(rows);
  float width = std::min(FileDialogWidth, room.x);
  ImGui::TextUnformatted(d.folder.string().c_str());
  ImGui::BeginChild("##eintraege", ImVec2(width, std::min(FileDialogListHeight, room.y)), true);
  if (d.folder.has_parent_path() && d.folder != d.folder.root_path() && ImGui::Selectable("..")) {
    d.folder = d.folder.parent_path();
  }
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(d.folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    bool da = a.is_directory(), db = b.is_directory();
    return da != db ? da : a.path().filename() < b.path().filename();
  });
  for (const auto& e : entries) {
    bool dir = e.is_directory();
    if (!dir && (folders || !passt(e.path(), d.req.extensions))) continue;
    std::string label = e.path().filename().string() + (dir ? "/" : "");
    if (ImGui::Selectable(label.c_str(), d.input == e.path().string(),
                          ImGuiSelectableFlags_AllowDoubleClick)) {
      if (dir && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        d.folder = e.path();
      } else if (dir == folders || !dir) {
        d.input = e.path().string();
      }
    }
  }
  ImGui::EndChild();
  if (!folders) ImGui::TextUnformatted(filterText(d.req.extensions).c_str());
  ImGui::SetNextItemWidth(width);
  bool enter = ImGui::InputTextWithHint("##pfad", std::string(msg::DateiName).c_str(), &d.input,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
  if (ImGui::Button(std::string(msg::Abbrechen).c_str())) {
    result.clear();
    return true;
  }
  ImGui::SameLine();
  if (ImGui::Button(std::string(msg::Ok).c_str()) || enter) {
    fs::path chosen = d.input.empty() && folders ? d.folder : fs::path(d.input);
    if (chosen.is_relative()) chosen = d.folder / chosen;
    if (d.req.kind == DialogKind::Open && !fs::is_regular_file(chosen, ec)) return false;
    result = chosen.string();
    return true;
  }
  return false;
}

std::string hex(const float c[3]) {
  char buf[8];
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c[0]), ch(c[1]), ch(c[2]));
  return buf;
}

// The file dialogs are titled as the system's own would be.
std::string titel(const DialogRequest& r) {
  if (!r.title.empty()) return r.title;
  if (r.kind == DialogKind::Open) return std::string(msg::DateiOeffnen);
  if (r.kind == DialogKind::Save) return std::string(msg::SpeichernUnter);
  if (r.kind == DialogKind::Folder) return std::string(msg::OrdnerWaehlen);
  return " ";  // ImGui needs a visible title
}

// A dialog's message, wrapped where the dialog would reach past the window's
// edges (less a margin on each side), and scrolled within the room that
// the `rows` below it leave when it is taller; `widest` narrows it further
// (0: no further).
void meldung(const std::string& text, float rows, float widest = 0) {
  ImVec2 room = raum(rows);
  float wrap = std::max(room.x, MinWrapWidth);
  if (widest > 0) wrap = std::min(wrap, widest);
  float width = std::min(ImGui::CalcTextSize(text.c_str()).x, wrap);
  float height = ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y;
  if (height <= room.y) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    return;
  }
  ImGui::BeginChild("##meldung", ImVec2(width, room.y));
  ImGui::PushTextWrapPos(width - ImGui::GetStyle().ScrollbarSize);
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopTextWrapPos();
  ImGui::EndChild();
}

// Draws one dialog; true when it has ended.
bool zeichneDialog(OffenerDialog& d) {
  const DialogRequest& r = d.req;
  if (d.slot < 0) {
    int& next = naechsterSlot()[r.winID];
    d.slot = next;
    next = (next + 1) % DialogSlots;
  }
  std::string title = titel(r) + "###dialog" + std::to_string(d.slot);
  if (!d.opened) {
    ImGui::OpenPopup(title.c_str());
    d.opened = true;
  }
  // Centred in the window, also after it was resized, and never larger.
  ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImVec2 largest(std::max(display.x - 2 * DialogMargin, 1.0f),
                 std::max(display.y - 2 * DialogMarginY, 1.0f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), largest);
  float inputWidth = std::min(InputDialogWidth, largest.x);
  if (r.kind == DialogKind::Input) ImGui::SetNextWindowSize(ImVec2(inputWidth, 0));
  if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    return false;
  bool done = false;
  auto knopf = [](std::string_view text) { return ImGui::Button(std::string(text).c_str()); };
  // The height of one row of buttons, or of an entry, below what is above.
  float row = ImGui::GetFrameHeightWithSpacing();
  switch (r.kind) {
    case DialogKind::Info:
      meldung(r.message, row);
      done = knopf(msg::Ok);
      break;
    case DialogKind::Question:
      meldung(r.message, row);
      if (knopf(msg::Nein)) {
        Vormerken(r.handler, 0);
        done = true;
      }
      ImGui::SameLine();
      if (knopf(msg::Ja)) {
        Vormerken(r.handler, 1);
        done = true;
      }
      break;
    case DialogKind::Input: {
      meldung(r.message, 2 * row, inputWidth - 2 * ImGui::GetStyle().WindowPadding.x);
      if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
      ImGui::SetNextItemWidth(-FLT_MIN);
      bool enter = ImGui::InputText("##eingabe", &d.input, ImGuiInputTextFlags_EnterReturnsTrue);
      if (knopf(msg::Abbrechen)) done = true;
      ImGui::SameLine();
      if (knopf(msg::Ok) || enter) {
        schreibe(r.winID, &guiWidget::lastEntry, d.input);
        Vormerken(r.handler, r.winID);
        done = true;
      }
      break;
    }
    case DialogKind::Color: {
      // The picker's square shrinks to the room left by the text above, the
      // hex entry under it and the buttons below, and beside it the hue bar
      // and the preview.
      const ImGuiStyle& st = ImGui::GetStyle();
      float bar = ImGui::GetFrameHeight() + st.ItemInnerSpacing.x;
      float preview = ColorPreviewFrames * ImGui::GetFrameHeight() + st.ItemInnerSpacing.x;
      ImVec2 room = raum(ImGui::GetTextLineHeightWithSpacing() + 2 * row);
      float widest = ColorPickerFonts * ImGui::GetFontSize() - bar;
      float square =
          std::max(std::min({widest, room.y, room.x - bar - preview}), ImGui::GetFrameHeight());
      ImGui::TextUnformatted(std::string(msg::FarbeWaehlen).c_str());
      ImGui::SetNextItemWidth(square + bar);
      ImGui::ColorPicker3("##farbe", d.color, ImGuiColorEditFlags_DisplayHex);
      if (knopf(msg::Abbrechen)) done = true;
      ImGui::SameLine();
      if (knopf(msg::Ok)) {
        schreibe(r.winID, &guiWidget::lastColor, hex(d.color));
        Vormerken(r.handler, r.winID);
        done = true;
      }
      break;
    }
    case DialogKind::Open:
    case DialogKind::Save:
    case DialogKind::Folder: {
      std::string path;
      if (dateiDialog(d, path)) {
        schreibe(r.winID, &guiWidget::lastPath, path);
        Vormerken(r.handler, r.winID);
        done = true;
      }
      break;
    }
    case DialogKind::Content: {
      // The widget as large as it wants to be, as far as the room goes;
      // beyond, it scrolls. Its size is known from the frame before (the
      // first frame of a dialog is not shown).
      ImVec2 room = raum(row);
      ImVec2 want = d.contentSize;
      if (want.x <= 0 || want.y <= 0) want = room;
      ImVec2 size(std::min(want.x, room.x), std::min(want.y, room.y));
      bool scrolls = want.y > room.y;
      if (scrolls) size.x = std::min(want.x + ImGui::GetStyle().ScrollbarSize, room.x);
      ImGui::BeginChild("##inhalt", size, false, ImGuiWindowFlags_HorizontalScrollbar);
      ImGui::BeginGroup();
      if (guiGet(r.widgetID) != nullptr) ZeichneWidget(r.widgetID, ImVec2(0, 0), 0);
      ImGui::EndGroup();
      d.contentSize = ImGui::GetItemRectSize();
      ImGui::EndChild();
      done = knopf(r.message.empty() ? msg::Schliessen : std::string_view(r.message));
      break;
    }
    case DialogKind::Wait:
    case DialogKind::Progress: {
      meldung(r.message, row);
      float frac = r.kind == DialogKind::Progress ? static_cast<float>(d.percent) / 100.0f
                                                  : static_cast<float>(JetztMs() % 1000) / 1000.0f;
      ImGui::ProgressBar(frac, ImVec2(std::min(InputDialogWidth - 40, raum(0).x), 0),
                         r.kind == DialogKind::Wait ? "" : nullptr);
      // The endless bar moves: ask for the next frame.
      if (r.kind == DialogKind::Wait) Nach(50, [] {});
      done = d.hidden;
      break;
    }
    case DialogKind::SetProgress:
    case DialogKind::Close:
      done = true;
      break;
  }
  if (done) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return done;
}

}  // namespace

void MerkeTooltip(const guiWidget& w) {
  Schwebe& schwebe = schwebeZustand();
  if (w.id != schwebe.id) {
    schwebe = Schwebe{w.id, w.tooltip, {}, {}, JetztMs(), true, false};
  }
  schwebe.text = w.tooltip;
  schwebe.min = ImGui::GetItemRectMin();
  schwebe.max = ImGui::GetItemRectMax();
  schwebe.seenThisFrame = true;
}

void ZeichneTooltip(Fenster&) {
  Schwebe& schwebe = schwebeZustand();
  if (!schwebe.seenThisFrame) {
    schwebe = Schwebe{};
    return;
  }
  schwebe.seenThisFrame = false;
  int64_t waited = JetztMs() - schwebe.sinceMs;
  if (waited < TooltipDelayMs) {
    if (!schwebe.woken) {
      schwebe.woken = true;
      Nach(TooltipDelayMs - waited, [] {});
    }
    return;
  }
  ImVec2 text = ImGui::CalcTextSize(schwebe.text.c_str());
  ImVec2 card(text.x + 2 * TooltipPadding, text.y + 2 * TooltipPadding);
  ImVec2 win = ImGui::GetIO().DisplaySize;
  float x = schwebe.min.x, y = schwebe.max.y + 2;
  if (win.x > 0) {
    if (x + card.x > win.x) x = win.x - card.x;
    x = std::max(x, 0.0f);
    if (y + card.y > win.y) y = win.y - card.y;
    y = std::max(y, 0.0f);
  }
  const Palette& p = AktuellePalette();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(x, y), ImVec2(x + card.x, y + card.y), ImGui::GetColorU32(p.overlay),
                    TooltipRadius);
  dl->AddRect(ImVec2(x, y), ImVec2(x + card.x, y + card.y), ImGui::GetColorU32(p.separator),
              TooltipRadius, 0, 1);
  dl->AddText(ImVec2(x + TooltipPadding, y + TooltipPadding), ImGui::GetColorU32(p.foreground),
              schwebe.text.c_str());
}

void OeffneDialog(const DialogRequest& r) {
  std::list<OffenerDialog>& dialoge = offeneDialoge();
  std::lock_guard lock(guiMu());
  if (r.kind == DialogKind::SetProgress || r.kind == DialogKind::Close) {
    for (OffenerDialog& d : dialoge) {
      if (d.req.dialogID != r.dialogID) continue;
      if (r.kind == DialogKind::SetProgress && d.req.kind == DialogKind::Progress)
        d.percent = r.percent;
      if (r.kind == DialogKind::Close) d.hidden = true;
    }
    return;
  }
  OffenerDialog d;
  d.req = r;
  std::error_code ec;
  d.folder = std::filesystem::current_path(ec);
  if (r.kind == DialogKind::Wait || r.kind == DialogKind::Progress) {
    if (guiWidget* rec = guiGet(r.dialogID)) {
      rec->dlg = guiDialogShown();
      if (r.kind == DialogKind::Progress) rec->progDlg = guiDialogShown();
    }
  }
  dialoge.push_back(std::move(d));
}

void ZeichneDialoge(Fenster& f) {
  // One dialog at a time per window: the oldest is shown, the next follows
  // when it ends.
  std::list<OffenerDialog>& dialoge = offeneDialoge();
  for (auto it = dialoge.begin(); it != dialoge.end(); ++it) {
    if (it->req.winID != f.ID) continue;
    if (zeichneDialog(*it)) {
      // A closed waiting or progress dialog keeps its identifier, not its
      // record's memory.
      int64_t dialogID = it->req.dialogID;
      bool ownRecord = it->req.kind == DialogKind::Wait || it->req.kind == DialogKind::Progress;
      it = dialoge.erase(it);
      if (ownRecord) guiRetireDialog(dialogID);
      // The window's next dialog shows without waiting for an event (one
      // that the program closed at once ends in its first frame).
      bool more = std::any_of(it, dialoge.end(),
                              [&](const OffenerDialog& d) { return d.req.winID == f.ID; });
      if (more) Neuzeichnen();
    }
    return;
  }
}

}  // namespace brumo::llvm::bridge::gui::anzeige
