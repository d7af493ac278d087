// Leaf widgets of the frame's walk: buttons, labels, entries, choices,
// sliders, progress, Markdown, links and icons, and the lists, tables and
// trees. Each writes what the user changed into its record at once and
// collects the handler that the change calls.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/messages.h"

#include <imgui_stdlib.h>
#include <re2/re2.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Row height of lists and tables, and the sort buttons' height.
constexpr float RowHeight = 46;
constexpr float SortButtonHeight = 34;
// Visible rows of lists (3 … 8) and tables (2 … 8, plus the header).
constexpr int64_t ListMinRows = 3, ListMaxRows = 8, TableMinRows = 2, TableMaxRows = 8;
// A multi-line entry: rows × 26 + 16 pixels, 2 … 40 rows, 8 by default.
constexpr int64_t EntryRowPixels = 26, EntryExtraPixels = 16, EntryMinRows = 2, EntryMaxRows = 40,
                  EntryDefaultRows = 8;
// Table columns without a set width: bytes × 9 + 28, clamped to 80 … 320.
constexpr float ColumnPerByte = 9, ColumnExtra = 28, ColumnMin = 80, ColumnMax = 320;
constexpr float IconSide = 20;
// Widths of fields given no width: one-line fields and multi-line entries,
// trees, and the least a list takes (its longest entry decides beyond).
constexpr float FieldWidth = 200, ListMinWidth = 120, ListTextInset = 8;

// Grants a pending focus request once. ImGui applies the call to the next widget submitted, so
// callers put this directly before their input or button. Setting the request back to 0 keeps the
// widget from pulling the focus back in each following frame.
void fokus(const guiWidget& w) {
  if (FokusWunsch != w.id) return;
  ImGui::SetKeyboardFocusHere();
  FokusWunsch = 0;
}

// The width of a field that fills what it is given: what the parent gives,
// else its own (a list, a table or a multi-line entry beside another
// widget must leave it room).
float breite(const guiWidget& w, ImVec2 given) { return given.x > 0 ? given.x : EigeneBreite(w); }

// The validation pattern of an entry, compiled once; null when there is
// none or the engine rejects it (the entry then has no validator).
const RE2* muster(const std::string& pattern) {
  // The map keeps a null entry for a rejected pattern too, so a bad pattern is compiled once and
  // not again in each frame. Entries are not removed, so the pointers handed out stay valid.
  static auto* cache = new std::map<std::string, std::unique_ptr<RE2>>();
  if (pattern.empty()) return nullptr;
  auto it = cache->find(pattern);
  if (it == cache->end()) {
    RE2::Options o;
    // Without this RE2 would write its own log line for a pattern it cannot compile.
    o.set_log_errors(false);
    auto re = std::make_unique<RE2>(pattern, o);
    if (!re->ok()) re.reset();
    it = cache->emplace(pattern, std::move(re)).first;
  }
  return it->second.get();
}

const char* hinweis(const guiWidget& w) { return w.placeholder.c_str(); }

// Draws a one-line or multi-line entry and checks its text. The check runs on the text as it stood
// before this frame's input, so the error look follows a change one frame later. It shows only
// once the user has edited the field, which spares an untouched empty entry the error.
void eingabe(guiWidget& w, ImVec2 given) {
  Merkzettel& z = Zettel(w.id);
  const RE2* re = muster(w.validRegex);
  // PartialMatch accepts a match anywhere in the text; a pattern that is to cover the whole text
  // must carry its own anchors.
  bool invalid = re != nullptr && !RE2::PartialMatch(w.text, *re);
  const Palette& p = AktuellePalette();
  // The pops further down test this same condition, so z.edited must not change between the two
  // places, or ImGui's style stacks become unbalanced.
  if (invalid && z.edited) {
    ImGui::PushStyleColor(ImGuiCol_Border, p.error);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.5f);
  }
  fokus(w);
  bool changed = false;
  if (w.multiline) {
    int64_t rows =
        w.entryRows <= 0 ? EntryDefaultRows : std::clamp(w.entryRows, EntryMinRows, EntryMaxRows);
    // With no row count set this gives 8 × 26 + 16 = 224 pixels; a count of 1 is raised to 2 and
    // gives 68.
    float height = static_cast<float>(rows * EntryRowPixels + EntryExtraPixels);
    float width = breite(w, given);
    changed = ImGui::InputTextMultiline("##text", &w.text, ImVec2(width, height));
    // ImGui's multi-line field has no hint of its own: the placeholder is
    // drawn where the text would start, while the field is empty and idle.
    if (w.text.empty() && !w.placeholder.empty() && !ImGui::IsItemActive()) {
      ImVec2 min = ImGui::GetItemRectMin(), pad = ImGui::GetStyle().FramePadding;
      ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + pad.x, min.y + pad.y),
                                          ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                          w.placeholder.c_str());
    }
  } else {
    ImGui::SetNextItemWidth(given.x > 0 ? given.x : 200);
    ImGuiInputTextFlags flags = w.password ? ImGuiInputTextFlags_Password : 0;
    changed = ImGui::InputTextWithHint("##text", hinweis(w), &w.text, flags);
  }
  if (invalid && z.edited) {
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::PushStyleColor(ImGuiCol_Text, p.error);
    ImGui::TextUnformatted(w.validReason.empty() ? std::string(msg::UngueltigeEingabe).c_str()
                                                 : w.validReason.c_str());
    ImGui::PopStyleColor();
  }
  // Setting the flag comes after the style pops on purpose: set earlier, the first edit of an
  // invalid text would pop styles that were not pushed.
  if (changed) {
    z.edited = true;
    Vormerken(w.changeHandler, w.id);
  }
}

// A text field with an arrow button attached that opens the suggestions. Any text may be typed;
// the options only offer values to copy into it. Typing and picking both report through the change
// handler, and picking does so even when the text stays the same.
void comboEingabe(guiWidget& w, ImVec2 given) {
  float arrow = ImGui::GetFrameHeight();
  // The arrow button is as wide as a frame is high, so its width is taken off the field. The field
  // keeps at least 40 pixels: given 50 and an arrow of 23, it takes 40 rather than 27, and the
  // pair becomes wider than what was given.
  ImGui::SetNextItemWidth(std::max((given.x > 0 ? given.x : 200) - arrow, 40.0f));
  fokus(w);
  if (ImGui::InputText("##text", &w.text)) Vormerken(w.changeHandler, w.id);
  ImGui::SameLine(0, 0);
  if (ImGui::ArrowButton("##auf", ImGuiDir_Down)) ImGui::OpenPopup("##vorschlaege");
  if (ImGui::BeginPopup("##vorschlaege")) {
    for (size_t i = 0; i < w.options.size(); ++i) {
      // The index as ID keeps options with equal texts apart for ImGui.
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(w.options[i].c_str(), w.text == w.options[i])) {
        w.text = w.options[i];
        Vormerken(w.changeHandler, w.id);
      }
      ImGui::PopID();
    }
    ImGui::EndPopup();
  }
}

// Reads "d.m.yyyy" (one or two digits for day and month) as a real date.
bool liesDatum(const std::string& s, int& d, int& m, int& y) {
  if (std::sscanf(s.c_str(), "%d.%d.%d", &d, &m, &y) != 3 || y < 1 || y > 9999) return false;
  static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table. February passes with up to 29 days here; the
  // leap year decides below.
  if (m < 1 || m > 12 || d < 1 || d > days[m - 1]) return false;
  // So 29.2.2000 and 29.2.2024 are dates, while 29.2.1900 and 29.2.2023 are not.
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return !(m == 2 && d == 29 && !leap);
}

// Edits a date through a separate text buffer, z.dateText, so that half-typed input does not reach
// the record. w.text changes only when the buffer is emptied or reads as a real date, and it then
// holds the padded form: typing 1.2.2024 stores 01.02.2024.
void datumsEingabe(guiWidget& w, ImVec2 given) {
  Merkzettel& z = Zettel(w.id);
  // The first frame takes the record's date into the buffer; the flag is needed because an empty
  // buffer is also a valid state.
  if (!z.dateTextSet) {
    z.dateText = w.text;
    z.dateTextSet = true;
  }
  ImGui::SetNextItemWidth(given.x > 0 ? given.x : 140);
  fokus(w);
  if (!ImGui::InputTextWithHint("##datum", std::string(msg::DatumHinweis).c_str(), &z.dateText)) {
    // Once the field is no longer active the buffer falls back to the record. This also replaces
    // an unfinished date by the last accepted one, and 1.2.2024 by its padded form.
    if (!ImGui::IsItemActive() && z.dateText != w.text) z.dateText = w.text;  // set by the program
    return;
  }
  int d = 0, m = 0, y = 0;
  if (z.dateText.empty()) {
    if (w.text.empty()) return;
    w.text.clear();
  } else if (liesDatum(z.dateText, d, m, y)) {
    char buf[32];
    // liesDatum has already bounded the three numbers, so the remainders leave them as they are
    // and the result is ten characters long.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d % 100, m % 100, y % 10000);
    // Another spelling of the same date, such as 1.2.2024 after 01.02.2024, is not a change and
    // calls no handler.
    if (w.text == buf) return;
    w.text = buf;
  } else {
    return;
  }
  Vormerken(w.changeHandler, w.id);
}

// Sets the text and the index together, so the two agree when the handler runs. Among options with
// equal texts the index is that of the first; a text not among the options would give -1.
void waehleOption(guiWidget& w, const std::string& option) {
  w.text = option;
  auto it = std::find(w.options.begin(), w.options.end(), option);
  w.selectedIndex = it == w.options.end() ? -1 : it - w.options.begin();
  Vormerken(w.selectHandler, w.id);
}

// A drop-down whose current choice is w.text. The prompt for an empty choice is only the preview
// and does not enter the record.
void auswahl(guiWidget& w, ImVec2 given) {
  ImGui::SetNextItemWidth(given.x > 0 ? given.x : 200);
  std::string preview = w.text.empty() ? std::string(msg::AuswahlLeer) : w.text;
  // EndCombo may be called only when BeginCombo returned true, hence the early return while the
  // list is closed.
  if (!ImGui::BeginCombo("##auswahl", preview.c_str())) return;
  for (size_t i = 0; i < w.options.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    // Picking the current option again closes the list without calling the select handler.
    if (ImGui::Selectable(w.options[i].c_str(), w.text == w.options[i]) && w.text != w.options[i]) {
      waehleOption(w, w.options[i]);
    }
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

void radio(guiWidget& w) {
  for (size_t i = 0; i < w.options.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::RadioButton(w.options[i].c_str(), w.text == w.options[i]) &&
        w.text != w.options[i]) {
      waehleOption(w, w.options[i]);
    }
    ImGui::PopID();
  }
}

// Buttons: the importance words colour them; a background colour makes a
// flat button on a rectangle of that colour with rounded corners.
void knopf(guiWidget& w, ImVec2 given) {
  const Palette& p = AktuellePalette();
  int colours = 0;
  // Pushes the three colours of a button's states, 10 % brighter when hovered and 10 % darker when
  // pressed, and notes the number for the pop at the end. It runs at most once per button, as the
  // branches below exclude each other.
  auto colour = [&](const ImVec4& c) {
    ImGui::PushStyleColor(ImGuiCol_Button, c);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(c.x * 1.1f, c.y * 1.1f, c.z * 1.1f, c.w));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(c.x * 0.9f, c.y * 0.9f, c.z * 0.9f, c.w));
    colours = 3;
  };
  bool rounded = false;
  // A readable background colour takes precedence over the importance word; when none can be
  // parsed, the word decides, and without a known word the theme's own colours stay.
  if (auto bg = parseHexColor(w.buttonColor)) {
    colour(ImGui::ColorConvertU32ToFloat4(Farbe(*bg)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6);
    rounded = true;
  } else if (w.wichtigkeit == "primär") {
    colour(p.primary);
  } else if (w.wichtigkeit == "gefahr") {
    colour(p.error);
  } else if (w.wichtigkeit == "warnung") {
    colour(p.warning);
  } else if (w.wichtigkeit == "erfolg") {
    colour(p.success);
  }
  Textur bild = w.iconPath.empty() ? Textur{} : LadeBild(w.iconPath);
  bool icon = bild.id != 0 || SymbolBekannt(w.icon);
  // The six spaces hold the room into which the icon is painted afterwards. The suffix is not
  // shown, but gives a button without text a usable ID.
  std::string label = (icon ? "      " : "") + w.text + "##knopf";
  ImVec2 size(given.x > 0 ? given.x : 0, given.y > 0 ? given.y : 0);
  fokus(w);
  if (ImGui::Button(label.c_str(), size)) Vormerken(w.handler, w.id);
  if (icon) {
    // The rectangle is that of the last item, so it must be read before anything else is
    // submitted.
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // Measures the same text with six spaces that the button centred, to find where it begins. In
    // a button 200 wide with a content of 120, the icon starts 40 pixels from the left edge; a
    // content too wide for the button starts at the frame padding.
    float text = ImGui::CalcTextSize(w.text.c_str()).x + 6 * ImGui::CalcTextSize(" ").x;
    float x = min.x + std::max(ImGui::GetStyle().FramePadding.x, (max.x - min.x - text) / 2);
    ImVec2 at(x, min.y + (max.y - min.y - IconSide) / 2);
    if (bild.id != 0) {
      ImGui::GetWindowDrawList()->AddImage(
          reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(bild.id)), at,
          ImVec2(at.x + IconSide, at.y + IconSide));
    } else {
      ZeichneSymbol(ImGui::GetWindowDrawList(), w.icon, at, IconSide,
                    ImGui::GetColorU32(ImGuiCol_Text));
    }
  }
  if (rounded) ImGui::PopStyleVar();
  ImGui::PopStyleColor(colours);
}

// Draws a link as coloured text with an underline while hovered. A target that VerweisZielGueltig
// rejects still looks like a link, but a click on it does nothing.
void verweis(const guiWidget& w) {
  const Palette& p = AktuellePalette();
  ImGui::PushStyleColor(ImGuiCol_Text, p.primary);
  ImGui::TextUnformatted(w.text.c_str());
  ImGui::PopStyleColor();
  ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  if (ImGui::IsItemHovered()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, ImGui::GetColorU32(p.primary));
  }
  if (ImGui::IsItemClicked() && VerweisZielGueltig(w.linkURL)) {
    // The work gets its own copy of the address, so it does not depend on the widget's record
    // still being there when it runs.
    std::string url = w.linkURL;
    VormerkenArbeit([url] { OeffneExtern(url); });
  }
}

// Draws an icon in a fixed square: the image if it loads, else the named symbol, else the question
// mark. The position is taken before Dummy, because Dummy reserves the square and moves the cursor
// on.
void symbol(const guiWidget& w) {
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(IconSide, IconSide));
  Textur bild = w.iconPath.empty() ? Textur{} : LadeBild(w.iconPath);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (bild.id != 0) {
    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(bild.id)), at,
                 ImVec2(at.x + IconSide, at.y + IconSide));
    return;
  }
  ImU32 col = ImGui::GetColorU32(ImGuiCol_Text);
  if (!ZeichneSymbol(dl, w.icon, at, IconSide, col)) ZeichneSymbol(dl, "frage", at, IconSide, col);
}

// A separator line across the width its parent gives; given none (beside
// its siblings in a horizontal box), a line down the height of a row. It
// stays in its place: ImGui's own runs across the whole window.
void trennlinie(ImVec2 given) {
  ImU32 col = ImGui::GetColorU32(ImGuiCol_Separator);
  ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (given.x > 0) {
    ImGui::Dummy(ImVec2(given.x, 1));
    dl->AddLine(p, ImVec2(p.x + given.x, p.y), col);
    return;
  }
  float height = given.y > 0 ? given.y : ImGui::GetFrameHeight();
  ImGui::Dummy(ImVec2(1, height));
  dl->AddLine(p, ImVec2(p.x, p.y + height), col);
}

// A scrolling list with one selected row. Only the rows in view are submitted, which relies on
// each row being exactly RowHeight high. A handler is called for a new selection and another for a
// double click; clicking the selected row once calls neither.
void liste(guiWidget& w, ImVec2 given) {
  Merkzettel& z = Zettel(w.id);
  int64_t n = static_cast<int64_t>(w.options.size());
  // An empty list is still 3 × 46 = 138 pixels high, five entries take 230, and from eight on it
  // stays at 368 and scrolls.
  float height = static_cast<float>(std::clamp(n, ListMinRows, ListMaxRows)) * RowHeight;
  // ImGui reads the window padding when the child begins, so this push comes before BeginChild.
  // The item spacing belongs to the rows inside; it is popped before EndChild and the padding
  // after it.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::BeginChild("##liste", ImVec2(breite(w, given), height), true);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(n), RowHeight);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      ImGui::PushID(i);
      // listUnselected hides the selection although selectedIndex still holds a row, so a click on
      // that very row counts as a new selection.
      bool selected = !z.listUnselected && w.selectedIndex == i;
      ImVec2 row(0, RowHeight);
      ImVec2 top = ImGui::GetCursorPos();
      // The selectable has no visible label and fills the row; the text is painted over it, which
      // allows the inset and the vertical centring. Allowing double clicks makes it report the
      // second press as well.
      if (ImGui::Selectable("##zeile", selected, ImGuiSelectableFlags_AllowDoubleClick, row)) {
        if (!selected) {
          z.listUnselected = false;
          w.selectedIndex = i;
          Vormerken(w.selectHandler, w.id);
        }
        if (w.doubleClickHandler != 0 && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          w.selectedIndex = i;
          Vormerken(w.doubleClickHandler, w.id);
        }
      }
      ImVec2 after = ImGui::GetCursorPos();
      ImGui::SetCursorPos(
          ImVec2(top.x + ListTextInset, top.y + (row.y - ImGui::GetTextLineHeight()) / 2));
      ImGui::TextUnformatted(w.options[i].c_str());
      // Puts the cursor back below the selectable; otherwise the next row would start after the
      // text instead of at the next multiple of RowHeight.
      ImGui::SetCursorPos(after);
      ImGui::PopID();
    }
  }
  ImGui::PopStyleVar();
  ImGui::EndChild();
  ImGui::PopStyleVar();
}

// A width set for the column is used as it is, without clamping. Otherwise the longest text
// counts, header included: 10 bytes give 10 × 9 + 28 = 118, 3 bytes give 55 and are raised to 80,
// 40 bytes give 388 and are cut to 320. Rows too short for the column are passed over.
float spaltenBreite(const guiWidget& w, size_t col) {
  auto it = w.colWidths.find(static_cast<int64_t>(col));
  if (it != w.colWidths.end()) return it->second;
  size_t longest = col < w.cols.size() ? w.cols[col].size() : 0;
  for (const auto& row : w.rows) {
    if (col < row.size()) longest = std::max(longest, row[col].size());
  }
  return std::clamp(static_cast<float>(longest) * ColumnPerByte + ColumnExtra, ColumnMin,
                    ColumnMax);
}

// Sorts the rows themselves, not a view of them. The same column again turns the direction round,
// another one starts ascending. Texts are compared byte by byte, so "10" comes before "9".
void sortiere(guiWidget& w, int64_t col) {
  if (w.sortCol == col) {
    w.sortAsc = !w.sortAsc;
  } else {
    w.sortCol = col;
    w.sortAsc = true;
  }
  size_t c = static_cast<size_t>(col);
  bool asc = w.sortAsc;
  // Stable, so rows with equal cells keep their previous order and sorting by one column after
  // another combines. A missing cell counts as empty. Descending swaps the operands instead of
  // negating the result, since equal cells must compare as not less in both directions.
  std::stable_sort(w.rows.begin(), w.rows.end(), [c, asc](const auto& a, const auto& b) {
    const std::string& x = c < a.size() ? a[c] : std::string();
    const std::string& y = c < b.size() ? b[c] : std::string();
    return asc ? x < y : y < x;
  });
}

// Moves the selection and calls the handler only if the cell is another one, so repeated clicks on
// a cell stay quiet.
void waehleZelle(guiWidget& w, int64_t r, int64_t c) {
  if (w.selRow == r && w.selCol == c) return;
  w.selRow = r;
  w.selCol = c;
  Vormerken(w.selectHandler, w.id);
}

// Draws a table of text cells with a fixed header, sortable on request. Read-only cells are
// selectables with text painted over them; the others are input fields that write straight into
// w.rows. Without columns nothing is drawn.
void tabelle(guiWidget& w, ImVec2 given) {
  size_t ncols = w.cols.size();
  if (ncols == 0) return;
  int64_t nrows = static_cast<int64_t>(w.rows.size());
  // The extra row is for the header: no rows give (2 + 1) × 46 = 138 pixels, five give 276, and
  // from eight on it stays at 414.
  float height = static_cast<float>(std::clamp(nrows, TableMinRows, TableMaxRows) + 1) * RowHeight;
  ImGuiTableFlags flags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_ScrollX |
                          ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_RowBg |
                          ImGuiTableFlags_SizingFixedFit;
  // EndTable may follow only a BeginTable that returned true; a table clipped out of view leaves
  // here.
  if (!ImGui::BeginTable("##tabelle", static_cast<int>(std::min<size_t>(ncols, 64)), flags,
                         ImVec2(breite(w, given), height))) {
    return;
  }
  size_t shown = std::min<size_t>(ncols, 64);
  for (size_t c = 0; c < shown; ++c) {
    ImGui::TableSetupColumn(w.cols[c].c_str(), ImGuiTableColumnFlags_WidthFixed,
                            spaltenBreite(w, c));
  }
  // Keeps the header row in view while the rows scroll. ImGui wants this and the column setup
  // before the first row.
  ImGui::TableSetupScrollFreeze(0, 1);
  if (w.sortable) {
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, SortButtonHeight);
    for (size_t c = 0; c < shown; ++c) {
      ImGui::TableSetColumnIndex(static_cast<int>(c));
      std::string title = w.cols[c];
      if (w.sortCol == static_cast<int64_t>(c)) title += w.sortAsc ? " ▲" : " ▼";
      // The hidden column number keeps the buttons apart when two columns have the same title.
      title += "##kopf" + std::to_string(c);
      ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
      if (ImGui::Button(title.c_str(), ImVec2(-FLT_MIN, SortButtonHeight))) {
        int64_t col = static_cast<int64_t>(c);
        // The sort is handed over as work and not done here, because the rows below are still
        // being walked in this frame. It carries the ID rather than a pointer and looks the widget
        // up again under the lock, so a widget that is gone by then is simply skipped.
        VormerkenArbeit([id = w.id, col] {
          std::lock_guard lock(guiMu());
          if (guiWidget* t = guiGet(id)) sortiere(*t, col);
        });
      }
      ImGui::PopStyleColor();
    }
  } else {
    ImGui::TableHeadersRow();
  }
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(nrows), RowHeight);
  while (clipper.Step()) {
    for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
      ImGui::TableNextRow(ImGuiTableRowFlags_None, RowHeight);
      auto& row = w.rows[static_cast<size_t>(r)];
      for (size_t c = 0; c < shown; ++c) {
        ImGui::TableSetColumnIndex(static_cast<int>(c));
        // At most 64 columns are shown, so the step of 64 gives each cell its own number: row 2,
        // column 3 is 131, and row 3 starts at 192.
        ImGui::PushID(r * 64 + static_cast<int>(c));
        bool selected = w.selRow == r && w.selCol == static_cast<int64_t>(c);
        // A row may have fewer cells than the table has columns. Such a gap is drawn as an empty
        // cell that can be selected but not edited, as there is no string behind it to write into.
        if (w.tableReadonly || c >= row.size()) {
          const char* text = c < row.size() ? row[c].c_str() : "";
          ImVec2 top = ImGui::GetCursorPos();
          if (ImGui::Selectable("##zelle", selected, ImGuiSelectableFlags_AllowDoubleClick,
                                ImVec2(0, RowHeight - ImGui::GetStyle().CellPadding.y * 2))) {
            waehleZelle(w, r, static_cast<int64_t>(c));
            if (w.doubleClickHandler != 0 && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
              Vormerken(w.doubleClickHandler, w.id);
            }
          }
          ImVec2 after = ImGui::GetCursorPos();
          ImGui::SetCursorPos(
              ImVec2(top.x + 4, top.y + (RowHeight - ImGui::GetTextLineHeight()) / 2 - 2));
          ImGui::TextUnformatted(text);
          ImGui::SetCursorPos(after);
        } else {
          ImGui::SetNextItemWidth(-FLT_MIN);
          ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (RowHeight - ImGui::GetFrameHeight()) / 2 -
                               2);
          // An edit moves the selection to its cell without the select handler, so the change
          // handler finds the edited cell in selRow and selCol. Merely entering the field goes
          // through waehleZelle and reports a selection.
          if (ImGui::InputText("##zelle", &row[c])) {
            w.selRow = r;
            w.selCol = static_cast<int64_t>(c);
            Vormerken(w.changeHandler, w.id);
          } else if (ImGui::IsItemActivated()) {
            waehleZelle(w, r, static_cast<int64_t>(c));
          }
          // An input field does not report double clicks itself, so hovering and the mouse state
          // are asked. Both refer to the last item and must follow the field directly.
          if (w.doubleClickHandler != 0 && ImGui::IsItemHovered() &&
              ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            w.selRow = r;
            w.selCol = static_cast<int64_t>(c);
            Vormerken(w.doubleClickHandler, w.id);
          }
        }
        ImGui::PopID();
      }
    }
  }
  ImGui::EndTable();
}

// Draws the children of one key and goes down into those that are open. The top level is stored
// under the empty key; a key without an entry in treeChildren ends the descent.
void baumKnoten(guiWidget& w, const std::string& key, int depth) {
  constexpr int MaxDepth = 256;  // a cycle of parents must not recurse forever
  auto kids = w.treeChildren.find(key);
  if (kids == w.treeChildren.end() || depth > MaxDepth) return;
  // The walk may change the selection but never the structure.
  for (const std::string& child : kids->second) {
    auto sub = w.treeChildren.find(child);
    bool branch = sub != w.treeChildren.end() && !sub->second.empty();
    auto title = w.treeTitles.find(child);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto ImGui's tree stack, which is why TreePop below is tied to
    // branches that are open.
    if (!branch) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (w.treeSelected == child) flags |= ImGuiTreeNodeFlags_Selected;
    // The child's key after the marks is not shown; it keeps siblings with equal titles apart. A
    // node without a title shows its key.
    std::string label = (title != w.treeTitles.end() ? title->second : child) + "##" + child;
    bool open = ImGui::TreeNodeEx(label.c_str(), flags);
    // A click that opens or closes a node through its arrow does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen() && w.treeSelected != child) {
      w.treeSelected = child;
      Vormerken(w.selectHandler, w.id);
    }
    if (open && branch) {
      baumKnoten(w, child, depth + 1);
      ImGui::TreePop();
    }
  }
}

void baum(guiWidget& w, ImVec2 given) {
  ImGui::BeginChild("##baum",
                    ImVec2(breite(w, given), given.y > 0 ? given.y : ListMaxRows * RowHeight / 2),
                    true);
  baumKnoten(w, "", 0);
  ImGui::EndChild();
}

}  // namespace

// The width a widget asks for when its parent gives none; 0 means that it names none here. The
// figures must follow what the drawing functions use, such as the list's inset and the table's
// limit of 64 columns, or contents would be cut off or scroll needlessly.
float EigeneBreite(const guiWidget& w) {
  const ImGuiStyle& st = ImGui::GetStyle();
  switch (w.kind) {
    case guiKindList: {
      float widest = 0;
      for (const std::string& o : w.options)
        widest = std::max(widest, ImGui::CalcTextSize(o.c_str()).x);
      // Beyond eight entries the list scrolls, and the bar would otherwise cover part of the
      // longest entry. Five entries, the widest 150 pixels, with a border of 1 give 150 + 16 + 2 =
      // 168.
      float bar = static_cast<int64_t>(w.options.size()) > ListMaxRows ? st.ScrollbarSize : 0;
      return std::max(ListMinWidth, widest + 2 * ListTextInset + bar + 2 * st.ChildBorderSize);
    }
    case guiKindTable: {
      // Each column as wide as set or as its texts, with the cells' padding
      // and the lines between columns; the scroll bar when rows are hidden.
      size_t n = std::min<size_t>(w.cols.size(), 64);
      // Two columns of 118 and 80 with a cell padding of 4 give 126 + 88 and 1 for the line
      // between them, 215 in all.
      float sum = 0;
      for (size_t c = 0; c < n; ++c) sum += spaltenBreite(w, c) + 2 * st.CellPadding.x;
      if (n > 1) sum += static_cast<float>(n - 1);
      if (static_cast<int64_t>(w.rows.size()) > TableMaxRows) sum += st.ScrollbarSize;
      return sum;
    }
    case guiKindEntry:
      return w.multiline ? FieldWidth : 0;
    case guiKindTree:
    case guiKindAccordion:
    case guiKindCenter:
    case guiKindMarkdown:
      return FieldWidth;
    case guiKindGridWrap:
      // One column of cells.
      return static_cast<float>(std::max<int64_t>(w.cellW, 1));
    case guiKindToolbar: {
      // Its items side by side; the stretching spaces take nothing.
      float sum = 0;
      int shown = 0;
      for (int64_t id : w.children) {
        guiWidget* item = guiGet(id);
        if (item == nullptr) continue;
        // Stretching spaces count as shown although they have no width, because the gaps around
        // them remain. A button, a space and a separator with a frame height of 23 and a spacing
        // of 8 take 23 + 0 + 1 + 2 × 8 = 40.
        ++shown;
        if (item->kind == guiKindToolSep) {
          sum += 1;
        } else if (item->kind != guiKindToolSpacer) {
          sum += ImGui::GetFrameHeight();
        }
      }
      if (shown > 1) sum += st.ItemSpacing.x * static_cast<float>(shown - 1);
      return sum;
    }
    case guiKindContainer:
      // A grid: the narrowest table column for each of its columns.
      return w.columns > 0 ? static_cast<float>(std::min<int64_t>(w.columns, 64)) * ColumnMin : 0;
    case guiKindTabs: {
      // The strip of its tabs, as wide as ImGui makes them; a tab with an
      // icon leaves room for it.
      float sum = 0;
      for (size_t i = 0; i < w.tabTitles.size(); ++i) {
        bool icon = i < w.tabIcons.size() && !w.tabIcons[i].empty();
        sum += ImGui::CalcTextSize(((icon ? "     " : "") + w.tabTitles[i]).c_str()).x +
               2 * st.FramePadding.x + 1;
      }
      if (w.tabTitles.size() > 1)
        sum += st.ItemInnerSpacing.x * static_cast<float>(w.tabTitles.size() - 1);
      return sum;
    }
    case guiKindForm: {
      // The labels' column and a field beside them, each with its cells'
      // padding.
      float widest = 0;
      for (const std::string& l : w.formLabels)
        widest = std::max(widest, ImGui::CalcTextSize(l.c_str()).x);
      // Two cells with padding on both sides make four: a widest label of 90 and a padding of 4
      // give 90 + 200 + 16 = 306.
      return widest + FieldWidth + 4 * st.CellPadding.x;
    }
    default:
      return 0;
  }
}

// Draws one leaf widget by its kind and returns whether the kind was handled. False leaves the
// widget undrawn, so the caller can treat it as another sort. The fixed IDs such as "##text" recur
// between widgets, so the caller must have a distinct ID pushed for each.
bool ZeichneFeld(guiWidget& w, ImVec2 given) {
  switch (w.kind) {
    case guiKindButton:
      knopf(w, given);
      return true;
    case guiKindLabel:
    case guiKindStatus:
      // Lowers the text to the line of framed widgets, so that a label beside an entry or a button
      // stands level with it.
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(w.text.c_str());
      return true;
    case guiKindEntry:
      eingabe(w, given);
      return true;
    case guiKindComboEntry:
      comboEingabe(w, given);
      return true;
    case guiKindDateEntry:
      datumsEingabe(w, given);
      return true;
    case guiKindSelect:
      auswahl(w, given);
      return true;
    case guiKindRadio:
      radio(w);
      return true;
    case guiKindCheck:
      fokus(w);
      if (ImGui::Checkbox(w.text.c_str(), &w.checked)) Vormerken(w.selectHandler, w.id);
      return true;
    case guiKindSlider: {
      ImGui::SetNextItemWidth(given.x > 0 ? given.x : 200);
      // The limits may be stored in either order. The comparison with the old value keeps a drag
      // that ends on the same number from calling the handler.
      int64_t lo = std::min(w.intMin, w.intMax), hi = std::max(w.intMin, w.intMax);
      int64_t before = w.intValue;
      if (ImGui::SliderScalar("##schieber", ImGuiDataType_S64, &w.intValue, &lo, &hi) &&
          w.intValue != before) {
        Vormerken(w.selectHandler, w.id);
      }
      return true;
    }
    case guiKindSliderF: {
      ImGui::SetNextItemWidth(given.x > 0 ? given.x : 200);
      double lo = std::min(w.fMin, w.fMax), hi = std::max(w.fMin, w.fMax), before = w.fVal;
      // Steps count from the lower limit: from 0 to 1 in steps of 0.25, a drag to 0.4 gives
      // round(1.6) = 2 steps, so 0.5. The clamp holds a last step that overshoots: with 0.6, a
      // drag to 1 rounds to 1.2 and comes back to 1. The change is judged after rounding, so
      // moving within one step reports nothing.
      if (ImGui::SliderScalar("##schieber", ImGuiDataType_Double, &w.fVal, &lo, &hi, "%.2f")) {
        if (w.fStep > 0)
          w.fVal = std::clamp(lo + std::round((w.fVal - lo) / w.fStep) * w.fStep, lo, hi);
        if (w.fVal != before) Vormerken(w.selectHandler, w.id);
      }
      return true;
    }
    case guiKindProgress:
      // The value is a percentage; 250 shows as a full bar and a negative one as empty.
      ImGui::ProgressBar(static_cast<float>(std::clamp<int64_t>(w.intValue, 0, 100)) / 100.0f,
                         ImVec2(given.x > 0 ? given.x : 200, 0));
      return true;
    case guiKindList:
      liste(w, given);
      return true;
    case guiKindTable:
      tabelle(w, given);
      return true;
    case guiKindTree:
      baum(w, given);
      return true;
    case guiKindSeparator:
      trennlinie(given);
      return true;
    case guiKindMarkdown:
      ZeichneMarkdown(w, given);
      return true;
    case guiKindHyperlink:
      verweis(w);
      return true;
    case guiKindIcon:
      symbol(w);
      return true;
    default:
      return false;
  }
}

bool VerweisZielGueltig(const std::string& url) {
  size_t colon = url.find("://");
  return colon != std::string::npos && colon > 0 && colon + 3 < url.size();
}

}  // namespace brumo::llvm::bridge::gui::anzeige
