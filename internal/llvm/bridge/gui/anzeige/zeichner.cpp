// The frame's walk over the records: a window's menu bar and content, and
// the layout kinds (boxes, grids, splits, borders, frames, cards, forms,
// tabs, scrolling, tool bars, context menus). Leaf widgets are in
// zeichner_felder.cpp, the canvas in leinwand.cpp.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/cursor.h"
#include "internal/llvm/bridge/gui/anzeige/messages.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Inner padding of frames and cards, and the width of a split's divider.
constexpr float FramePadding = 8;
constexpr float SplitterWidth = 6;
// Side of the icons of tool bars, buttons and tabs.
constexpr float IconSide = 18;

// The window whose frame is drawn: places are its own.
int64_t fensterImBild = 0;

// The ID scope of a record's place: its parent's scope, the place's number
// and the record's identifier.
void betritt(int64_t id, size_t platz) {
  ImGui::PushID(static_cast<int>(platz));
  ImGui::PushID(static_cast<int>(id));
}
void verlasse() {
  ImGui::PopID();
  ImGui::PopID();
}

// The size of the record in its place in the last frame (0 × 0 before its
// first).
ImVec2 zuletzt(int64_t id, size_t platz) { return PlatzVon(id, platz).size; }

// How deep the width questions below look into nested layouts: layouts
// nest far less deeply, and a record that holds itself must not make them
// recurse forever.
constexpr int MaxNesting = 64;

// Kinds that fill the width their parent gives them: besides those drawn
// at that width, the forms, grids, centred widgets, accordions, tabs,
// Markdown (it wraps there), wrapping grids and tool bars with a
// stretching space, whose tables, headers, lines and rows reach to the
// region's right edge; and boxes, frames, cards and context menus around
// such a child. Every kind is named, so that a new one is decided here.
bool fuellt(const guiWidget& w, int depth = 0) {
  auto kind = [depth](int64_t id) {
    guiWidget* c = guiGet(id);
    return c != nullptr && depth < MaxNesting && fuellt(*c, depth + 1);
  };
  switch (w.kind) {
    case guiKindList:
    case guiKindTable:
    case guiKindTree:
    case guiKindScroll:
    case guiKindSplit:
    case guiKindBorder:
    case guiKindTabs:
    case guiKindForm:
    case guiKindCenter:
    case guiKindAccordion:
    case guiKindMarkdown:
    case guiKindGridWrap:
      return true;
    case guiKindToolbar:
      return std::any_of(w.children.begin(), w.children.end(), [](int64_t id) {
        guiWidget* c = guiGet(id);
        return c != nullptr && c->kind == guiKindToolSpacer;
      });
    case guiKindContainer:
      return w.columns > 0 || std::any_of(w.children.begin(), w.children.end(), kind);
    case guiKindFrame:
    case guiKindTitleCard:
    case guiKindContextMenu:
      return !w.children.empty() && kind(w.children[0]);
    case guiKindEntry:
      return w.multiline;
    case guiKindCanvas:
      return w.elastisch;
    case guiKindWindow:
    case guiKindButton:
    case guiKindLabel:
    case guiKindSelect:
    case guiKindStatus:
    case guiKindMenuBar:
    case guiKindMenu:
    case guiKindMenuItem:
    case guiKindMenuSep:
    case guiKindCheck:
    case guiKindRadio:
    case guiKindSlider:
    case guiKindProgress:
    case guiKindToolItem:
    case guiKindTimer:
    case guiKindFixed:
    case guiKindSpacer:
    case guiKindComboEntry:
    case guiKindDateEntry:
    case guiKindSliderF:
    case guiKindDialog:
    case guiKindHyperlink:
    case guiKindIcon:
    case guiKindSeparator:
    case guiKindToolSep:
    case guiKindToolSpacer:
      return false;
  }
  return false;
}

// The width the record needs in its place beside its siblings: what it drew
// in the last frame; for one that fills, its own width, and for a box or
// frame around such children, what they need. A vertical box counts only
// its filling children: the others take the box's width, so what they drew
// last would keep the box from ever growing narrower. The caller is at the
// ID scope the parent draws it in.
float braucht(int64_t id, size_t platz, int depth = 0) {
  guiWidget* w = guiGet(id);
  if (w == nullptr) return 0;
  if (!fuellt(*w)) return zuletzt(id, platz).x;
  bool box = w->kind == guiKindContainer && w->columns <= 0;
  bool wrapper =
      w->kind == guiKindFrame || w->kind == guiKindTitleCard || w->kind == guiKindContextMenu;
  if ((!box && !wrapper) || depth >= MaxNesting) return EigeneBreite(*w);
  float need = 0;
  betritt(id, platz);
  if (wrapper) {
    need = braucht(w->children[0], 0, depth + 1);
    if (w->kind != guiKindContextMenu) need += 2 * FramePadding;
  } else {
    int shown = 0;
    for (size_t i = 0; i < w->children.size(); ++i) {
      guiWidget* child = guiGet(w->children[i]);
      if (child == nullptr) continue;
      ++shown;
      if (!w->horizontal && !fuellt(*child)) continue;
      float n = braucht(w->children[i], i, depth + 1);
      need = w->horizontal ? need + n : std::max(need, n);
    }
    if (w->horizontal && shown > 1)
      need += ImGui::GetStyle().ItemSpacing.x * static_cast<float>(shown - 1);
  }
  verlasse();
  return need;
}

// While it lives, the current region ends at the screen position `right`:
// ImGui's tables, headers and tab strips reach to the right edge of the
// region they are drawn in, which beside a sibling would lie under the
// sibling or push it out of the window, and inside a frame would cover the
// frame's padding.
class RechterRand {
 public:
  explicit RechterRand(float right)
      : win_(ImGui::GetCurrentWindow()), work_(win_->WorkRect), content_(win_->ContentRegionRect) {
    win_->WorkRect.Max.x = right;
    win_->ContentRegionRect.Max.x = right;
  }
  ~RechterRand() {
    win_->WorkRect = work_;
    win_->ContentRegionRect = content_;
  }
  RechterRand(const RechterRand&) = delete;
  RechterRand& operator=(const RechterRand&) = delete;

 private:
  ImGuiWindow* win_;
  ImRect work_, content_;
};

// Draws a child that fills `width` in a region that ends where that width
// does. The child's place is that wide even where it draws less (a tab
// strip spans more than the tab's content), so that the next sibling
// starts after it.
void zeichneInBreite(int64_t id, size_t platz, float width) {
  ImGuiWindow* win = ImGui::GetCurrentWindow();
  float right = win->DC.CursorPos.x + width;
  RechterRand rand(right);
  ImGui::BeginGroup();
  ZeichneWidget(id, ImVec2(width, 0), platz);
  win->DC.CursorMaxPos.x = std::max(win->DC.CursorMaxPos.x, right);
  ImGui::EndGroup();
}

// A vertical box gives each child its whole width and its spacers share
// what the other children leave of the height.
void zeichneVertikal(guiWidget& w, ImVec2 given) {
  int spacers = 0;
  float used = 0, gaps = 0;
  for (size_t i = 0; i < w.children.size(); ++i) {
    guiWidget* child = guiGet(w.children[i]);
    if (child == nullptr) continue;
    gaps += ImGui::GetStyle().ItemSpacing.y;
    if (child->kind == guiKindSpacer) {
      ++spacers;
    } else {
      used += zuletzt(w.children[i], i).y;
    }
  }
  float spacer = spacers > 0 && given.y > 0
                     ? std::max(0.0f, (given.y - used - gaps) / static_cast<float>(spacers))
                     : 0;
  for (size_t i = 0; i < w.children.size(); ++i) {
    guiWidget* child = guiGet(w.children[i]);
    if (child == nullptr) continue;
    ZeichneWidget(w.children[i],
                  child->kind == guiKindSpacer ? ImVec2(1, spacer) : ImVec2(given.x, 0), i);
  }
}

// A horizontal box lays its children side by side. Each takes its own
// width (a table the width of its columns, a list that of its longest
// entry); the width left over goes to the spacers or, without spacers,
// is shared by the children that fill what they are given (lists, tables,
// multi-line entries, trees, scrolling and split views, forms, grids,
// centred widgets, accordions, tabs, Markdown, wrapping grids, tool bars
// with a stretching space). Every other child is drawn in a region that
// ends where the children after it begin: whatever a kind reaches for, it
// never pushes its neighbours out of the window or lies under them. Where
// the children need more than the box has, they reach past its edge, and
// the window scrolls sideways.
void zeichneHorizontal(guiWidget& w, ImVec2 given) {
  struct Kind {
    int64_t id;
    size_t platz;
    bool spacer, fill;
    float width;  // its own
    float share;  // what it gets
  };
  std::vector<Kind> kinder;
  float used = 0;
  int spacers = 0, fills = 0;
  for (size_t i = 0; i < w.children.size(); ++i) {
    int64_t c = w.children[i];
    guiWidget* child = guiGet(c);
    if (child == nullptr) continue;
    Kind k{c, i, child->kind == guiKindSpacer, fuellt(*child), 0, 0};
    if (k.spacer) {
      ++spacers;
    } else {
      // What a non-filling child drew last frame is its width (0 before
      // its first frame, which the next corrects).
      if (k.fill) ++fills;
      k.width = braucht(c, i);
      used += k.width;
    }
    kinder.push_back(k);
  }
  float spacing = ImGui::GetStyle().ItemSpacing.x;
  float gaps = kinder.empty() ? 0 : spacing * static_cast<float>(kinder.size() - 1);
  float rest = given.x > 0 ? std::max(0.0f, given.x - used - gaps) : 0;
  for (Kind& k : kinder) {
    if (k.spacer) {
      k.share = spacers > 0 ? rest / static_cast<float>(spacers) : 0;
    } else if (k.fill) {
      float extra = spacers == 0 && fills > 0 ? rest / static_cast<float>(fills) : 0;
      k.share = std::floor(k.width + extra);
    } else {
      k.share = k.width;
    }
  }
  // Where the region of each child ends: before what the ones after it get.
  float right = ImGui::GetCursorScreenPos().x + given.x;
  std::vector<float> ends(kinder.size(), right);
  for (size_t i = kinder.size(); i-- > 1;) ends[i - 1] = ends[i] - kinder[i].share - spacing;
  for (size_t i = 0; i < kinder.size(); ++i) {
    const Kind& k = kinder[i];
    if (i > 0) ImGui::SameLine();
    if (k.spacer) {
      ZeichneWidget(k.id, ImVec2(k.share, 1), k.platz);
    } else if (k.fill && k.share > 0) {
      zeichneInBreite(k.id, k.platz, k.share);
    } else if (given.x > 0) {
      RechterRand rand(std::max(ends[i], ImGui::GetCursorScreenPos().x + 1));
      ZeichneWidget(k.id, ImVec2(0, 0), k.platz);
    } else {
      ZeichneWidget(k.id, ImVec2(0, 0), k.platz);
    }
  }
}

void zeichneBox(guiWidget& w, ImVec2 given) {
  if (w.columns > 0) {
    int cols = static_cast<int>(std::min<int64_t>(w.columns, 64));
    if (ImGui::BeginTable("##raster", cols, ImGuiTableFlags_SizingStretchSame)) {
      for (size_t i = 0; i < w.children.size(); ++i) {
        if (guiGet(w.children[i]) == nullptr) continue;
        ImGui::TableNextColumn();
        ZeichneWidget(w.children[i], ImVec2(ImGui::GetContentRegionAvail().x, 0), i);
      }
      ImGui::EndTable();
    }
    return;
  }
  if (w.horizontal) return zeichneHorizontal(w, given);
  zeichneVertikal(w, given);
}

// The region a split or scroll fills: what its parent gives, else what the
// window has left.
ImVec2 region(ImVec2 given) {
  ImVec2 avail = ImGui::GetContentRegionAvail();
  return ImVec2(given.x > 0 ? given.x : avail.x, given.y > 0 ? given.y : std::max(avail.y, 100.0f));
}

void zeichneTeiler(guiWidget& w, ImVec2 given) {
  ImVec2 r = region(given);
  int64_t percent = w.splitPos >= 1 && w.splitPos <= 99 ? w.splitPos : ToolkitDefaultSplitPercent;
  float frac = static_cast<float>(percent) / 100.0f;
  float total = (w.horizontal ? r.x : r.y) - SplitterWidth;
  float first = std::floor(total * frac);
  int64_t a = w.children.size() > 0 ? w.children[0] : 0;
  int64_t b = w.children.size() > 1 ? w.children[1] : 0;
  ImVec2 sizeA = w.horizontal ? ImVec2(first, r.y) : ImVec2(r.x, first);
  ImVec2 sizeB = w.horizontal ? ImVec2(total - first, r.y) : ImVec2(r.x, total - first);
  ImGuiStyle& st = ImGui::GetStyle();
  ImVec2 keep = st.ItemSpacing;
  st.ItemSpacing = ImVec2(0, 0);
  ImGui::BeginChild("##a", sizeA, false);
  if (a != 0) ZeichneWidget(a, ImGui::GetContentRegionAvail(), 0);
  ImGui::EndChild();
  if (w.horizontal) ImGui::SameLine();
  ImGui::InvisibleButton("##teiler",
                         w.horizontal ? ImVec2(SplitterWidth, r.y) : ImVec2(r.x, SplitterWidth));
  ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  bool active = ImGui::IsItemActive();
  if (ImGui::IsItemHovered() || active) {
    ImGui::SetMouseCursor(w.horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
  }
  ImGui::GetWindowDrawList()->AddRectFilled(
      min, max, ImGui::GetColorU32(active ? ImGuiCol_SeparatorActive : ImGuiCol_Separator));
  if (active && total > 0) {
    float delta = w.horizontal ? ImGui::GetIO().MouseDelta.x : ImGui::GetIO().MouseDelta.y;
    float pos = std::clamp((first + delta) / total, 0.01f, 0.99f);
    w.splitPos = std::clamp<int64_t>(static_cast<int64_t>(std::lround(pos * 100)), 1, 99);
  }
  if (w.horizontal) ImGui::SameLine();
  ImGui::BeginChild("##b", sizeB, false);
  if (b != 0) ZeichneWidget(b, ImGui::GetContentRegionAvail(), 1);
  ImGui::EndChild();
  st.ItemSpacing = keep;
}

// Centre plus up to four edge widgets: children 1 … 4 are top, bottom,
// left and right.
void zeichneRand(guiWidget& w, ImVec2 given) {
  auto slot = [&](size_t i) -> int64_t {
    return i < w.children.size() && guiGet(w.children[i]) != nullptr ? w.children[i] : 0;
  };
  int64_t centre = slot(0), top = slot(1), bottom = slot(2), left = slot(3), right = slot(4);
  ImVec2 r = region(given);
  float spacingY = ImGui::GetStyle().ItemSpacing.y;
  float topHeight = 0;
  if (top != 0) {
    ZeichneWidget(top, ImVec2(r.x, 0), 1);
    topHeight = ImGui::GetItemRectSize().y + spacingY;
  }
  // The middle row takes what the edges leave, exactly: its cells have no
  // padding above and below, so that the layout never outgrows the space
  // it is given (a window would scroll by those few pixels).
  float middle = r.y - topHeight - (bottom != 0 ? zuletzt(bottom, 2).y + spacingY : 0);
  middle = std::max(middle, 1.0f);
  if (left != 0 || right != 0 || centre != 0) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(ImGui::GetStyle().CellPadding.x, 0));
    if (ImGui::BeginTable("##rand", 3, ImGuiTableFlags_SizingFixedFit, ImVec2(r.x, middle))) {
      ImGui::TableSetupColumn("l", ImGuiTableColumnFlags_WidthFixed);
      ImGui::TableSetupColumn("m", ImGuiTableColumnFlags_WidthStretch);
      ImGui::TableSetupColumn("r", ImGuiTableColumnFlags_WidthFixed);
      ImGui::TableNextRow(ImGuiTableRowFlags_None, middle);
      ImGui::TableNextColumn();
      if (left != 0) ZeichneWidget(left, ImVec2(0, middle), 3);
      ImGui::TableNextColumn();
      if (centre != 0) ZeichneWidget(centre, ImVec2(ImGui::GetContentRegionAvail().x, middle), 0);
      ImGui::TableNextColumn();
      if (right != 0) ZeichneWidget(right, ImVec2(0, middle), 4);
      ImGui::EndTable();
    }
    ImGui::PopStyleVar();
  }
  if (bottom != 0) ZeichneWidget(bottom, ImVec2(r.x, 0), 2);
}

// A background drawn behind the child at the size `s` the record had in
// its place in the last frame (a frame's first frame has none; the loop
// draws several).
void hintergrund(ImVec2 s, ImU32 fill, float radius, ImU32 stroke, float strokeW) {
  ImVec2 p = ImGui::GetCursorScreenPos();
  if (s.x <= 0 || s.y <= 0) return;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(p, ImVec2(p.x + s.x, p.y + s.y), fill, radius);
  if (strokeW > 0) dl->AddRect(p, ImVec2(p.x + s.x, p.y + s.y), stroke, radius, 0, strokeW);
}

// The content inset by FramePadding on every side, the right included: the
// frame reaches past the content's right edge, and is at least as wide as
// its parent gives it.
template <class Inhalt>
void gepolstert(ImVec2 given, Inhalt inhalt) {
  float left = ImGui::GetCursorScreenPos().x;
  ImGui::Dummy(ImVec2(1, FramePadding));
  ImGui::Indent(FramePadding);
  ImGui::BeginGroup();
  if (given.x > 0) {
    float inner = std::max(given.x - 2 * FramePadding, 1.0f);
    RechterRand rand(left + FramePadding + inner);
    inhalt(ImVec2(inner, 0));
  } else {
    inhalt(ImVec2(0, 0));
  }
  ImGui::EndGroup();
  float right = ImGui::GetItemRectMax().x + FramePadding;
  ImGui::Unindent(FramePadding);
  ImGui::Dummy(ImVec2(std::max(given.x, right - left), FramePadding));
}

void zeichneRahmen(guiWidget& w, ImVec2 given, const Platz& p) {
  auto fill = parseHexColor(w.text);
  auto stroke = parseHexColor(w.cardStrokeHex);
  hintergrund(p.size, fill ? Farbe(*fill) : ImGui::GetColorU32(ImGuiCol_FrameBg),
              static_cast<float>(w.cardRadius), stroke ? Farbe(*stroke) : 0,
              stroke ? static_cast<float>(w.cardStrokeW) : 0);
  int64_t child = w.children.empty() ? 0 : w.children[0];
  gepolstert(given, [child](ImVec2 inner) {
    if (guiGet(child) != nullptr) ZeichneWidget(child, inner, 0);
  });
}

void zeichneTitelkarte(guiWidget& w, ImVec2 given, const Platz& platz) {
  const Palette& p = AktuellePalette();
  hintergrund(platz.size, ImGui::GetColorU32(p.button), 4, 0, 0);
  gepolstert(given, [&w, &p](ImVec2 inner) {
    if (ImFont* large = Schrift(true)) {
      ImGui::PushFont(large);
      ImGui::TextUnformatted(w.text.c_str());
      ImGui::PopFont();
    } else {
      ImGui::TextUnformatted(w.text.c_str());
    }
    if (!w.subtitle.empty()) {
      ImGui::PushStyleColor(ImGuiCol_Text, p.disabled);
      ImGui::TextUnformatted(w.subtitle.c_str());
      ImGui::PopStyleColor();
    }
    if (!w.children.empty() && guiGet(w.children[0]) != nullptr)
      ZeichneWidget(w.children[0], inner, 0);
  });
}

void zeichneAkkordeon(guiWidget& w, ImVec2 given) {
  for (size_t i = 0; i < w.accTitles.size() && i < w.children.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::CollapsingHeader(w.accTitles[i].c_str()) && guiGet(w.children[i]) != nullptr) {
      ZeichneWidget(w.children[i], ImVec2(given.x, 0), i);
    }
    ImGui::PopID();
  }
}

void zeichneFormular(guiWidget& w, ImVec2 given) {
  if (ImGui::BeginTable("##formular", 2, ImGuiTableFlags_SizingFixedFit)) {
    ImGui::TableSetupColumn("l", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("w", ImGuiTableColumnFlags_WidthStretch);
    for (size_t i = 0; i < w.formLabels.size() && i < w.children.size(); ++i) {
      if (guiGet(w.children[i]) == nullptr) continue;
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(w.formLabels[i].c_str());
      ImGui::TableNextColumn();
      ZeichneWidget(w.children[i], ImVec2(ImGui::GetContentRegionAvail().x, 0), i);
    }
    ImGui::EndTable();
  }
  if (w.cancelFn != 0) {
    std::string text = w.cancelText.empty() ? std::string(msg::Abbrechen) : w.cancelText;
    if (ImGui::Button(text.c_str())) Vormerken(w.cancelFn, w.id);
    ImGui::SameLine();
  }
  if (w.submitFn != 0) {
    std::string text = w.submitText.empty() ? std::string(msg::Absenden) : w.submitText;
    ImGui::PushStyleColor(ImGuiCol_Button, AktuellePalette().primary);
    if (ImGui::Button(text.c_str())) Vormerken(w.submitFn, w.id);
    ImGui::PopStyleColor();
  }
}

void zeichneFest(guiWidget& w, ImVec2 given) {
  ImVec2 size(static_cast<float>(w.width), static_cast<float>(w.height));
  if (given.x > size.x)
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor((given.x - size.x) / 2));
  ImGui::BeginChild("##fest", size, false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
  int64_t child = w.children.empty() ? 0 : w.children[0];
  if (guiGet(child) != nullptr) ZeichneWidget(child, size, 0);
  ImGui::EndChild();
}

void zeichneZentriert(guiWidget& w, ImVec2 given) {
  int64_t child = w.children.empty() ? 0 : w.children[0];
  if (guiGet(child) == nullptr) return;
  ImVec2 r = region(given), s = zuletzt(child, 0);
  ImVec2 start = ImGui::GetCursorPos();
  ImGui::SetCursorPos(ImVec2(start.x + std::max(0.0f, std::floor((r.x - s.x) / 2)),
                             start.y + std::max(0.0f, std::floor((r.y - s.y) / 2))));
  ZeichneWidget(child, ImVec2(0, 0), 0);
  ImGui::SetCursorPos(start);
  ImGui::Dummy(r);
}

void zeichneScroll(guiWidget& w, ImVec2 given) {
  ImGuiWindowFlags flags = 0;
  if (w.scrollDir != 1) flags |= ImGuiWindowFlags_HorizontalScrollbar;
  ImGui::BeginChild("##scroll", region(given), false, flags);
  int64_t child = w.children.empty() ? 0 : w.children[0];
  ImVec2 inner(w.scrollDir == 1 ? ImGui::GetContentRegionAvail().x : 0, 0);
  if (guiGet(child) != nullptr) ZeichneWidget(child, inner, 0);
  ImGui::EndChild();
}

void zeichneKachelRaster(guiWidget& w, ImVec2 given) {
  ImVec2 cell(static_cast<float>(std::max<int64_t>(w.cellW, 1)),
              static_cast<float>(std::max<int64_t>(w.cellH, 1)));
  float spacing = ImGui::GetStyle().ItemSpacing.x;
  float width = given.x > 0 ? given.x : ImGui::GetContentRegionAvail().x;
  int perRow = std::max(1, static_cast<int>((width + spacing) / (cell.x + spacing)));
  ImVec2 origin = ImGui::GetCursorPos();
  int i = 0;
  for (size_t platz = 0; platz < w.children.size(); ++platz) {
    if (guiGet(w.children[platz]) == nullptr) continue;
    ImGui::SetCursorPos(ImVec2(origin.x + static_cast<float>(i % perRow) * (cell.x + spacing),
                               origin.y + static_cast<float>(i / perRow) * (cell.y + spacing)));
    ZeichneWidget(w.children[platz], cell, platz);
    ++i;
  }
  int rows = (i + perRow - 1) / perRow;
  ImGui::SetCursorPos(origin);
  ImGui::Dummy(ImVec2(std::min(width, static_cast<float>(std::min(i, perRow)) * (cell.x + spacing)),
                      std::max(1.0f, static_cast<float>(rows) * (cell.y + spacing) - spacing)));
}

// Each place of a tabs record has a tab bar of its own, and all show the
// record's selection: a bar that shows another tab than the record's is
// told to take it (the program's setze_reiter, or the user's choice in
// another place), which reaches it a frame later. Only a bar that showed
// the record's tab and now shows another was changed by the user; its
// choice becomes the record's and calls the handler once.
void zeichneReiter(guiWidget& w, ImVec2 given, Platz& p) {
  Merkzettel& z = Zettel(w.id);
  if (!ImGui::BeginTabBar("##reiter")) return;
  int64_t selected = -1;
  int64_t follow = p.tab != z.selectedTab ? z.selectedTab : -1;
  for (size_t i = 0; i < w.tabTitles.size(); ++i) {
    ImGuiTabItemFlags flags = follow == static_cast<int64_t>(i) ? ImGuiTabItemFlags_SetSelected : 0;
    std::string label = w.tabTitles[i] + "##" + std::to_string(i);
    // A tab's icon is a named one, else the picture of that image file.
    std::string icon = i < w.tabIcons.size() ? w.tabIcons[i] : std::string();
    bool named = SymbolBekannt(icon);
    Textur bild = named || icon.empty() ? Textur{} : LadeBild(icon);
    if (named || bild.id != 0) label = "     " + label;
    bool open = ImGui::BeginTabItem(label.c_str(), nullptr, flags);
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 at(min.x + 6, min.y + 3);
    if (named) {
      ZeichneSymbol(ImGui::GetWindowDrawList(), icon, at, IconSide,
                    ImGui::GetColorU32(ImGuiCol_Text));
    } else if (bild.id != 0) {
      ImGui::GetWindowDrawList()->AddImage(
          reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(bild.id)), at,
          ImVec2(at.x + IconSide, at.y + IconSide));
    }
    if (!open) continue;
    selected = static_cast<int64_t>(i);
    if (i < w.tabChildren.size() && guiGet(w.tabChildren[i]) != nullptr) {
      ImVec2 avail = ImGui::GetContentRegionAvail();
      ZeichneWidget(
          w.tabChildren[i],
          ImVec2(given.x > 0 ? given.x : avail.x, given.y > 0 ? std::max(given.y - 30, 1.0f) : 0),
          i);
    }
    ImGui::EndTabItem();
  }
  ImGui::EndTabBar();
  if (!p.drawn) {
    // The first bar's first frame shows the record's first selection.
    if (z.selectedTab == -1) z.selectedTab = selected;
  } else if (selected != p.tab && p.tab == z.selectedTab) {
    z.selectedTab = selected;
    Vormerken(w.tabChangeFn, w.id);
  }
  p.tab = selected;
}

void zeichneKontextMenue(guiWidget& w, ImVec2 given) {
  int64_t child = w.children.empty() ? 0 : w.children[0];
  ImGui::BeginGroup();
  if (guiGet(child) != nullptr) ZeichneWidget(child, given, 0);
  ImGui::EndGroup();
  if (ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
      ImGui::IsMouseReleased(ImGuiMouseButton_Right) && !w.ctxTitles.empty()) {
    ImGui::OpenPopup("##kontext");
  }
  if (ImGui::BeginPopup("##kontext")) {
    for (size_t i = 0; i < w.ctxTitles.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (i < w.ctxSep.size() && w.ctxSep[i]) {
        ImGui::Separator();
      } else if (ImGui::MenuItem(w.ctxTitles[i].c_str())) {
        Vormerken(i < w.ctxFns.size() ? w.ctxFns[i] : 0, w.id);
      }
      ImGui::PopID();
    }
    ImGui::EndPopup();
  }
}

// A flat square button with an icon; true when pressed.
bool symbolKnopf(const std::string& icon, const std::string& iconPath, const char* id) {
  float side = ImGui::GetFrameHeight();
  bool pressed = ImGui::Button(id, ImVec2(side, side));
  ImVec2 min = ImGui::GetItemRectMin();
  float pad = (side - IconSide) / 2;
  if (!iconPath.empty()) {
    Textur t = LadeBild(iconPath);
    if (t.id != 0) {
      ImGui::GetWindowDrawList()->AddImage(
          reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(t.id)),
          ImVec2(min.x + pad, min.y + pad), ImVec2(min.x + pad + IconSide, min.y + pad + IconSide));
      return pressed;
    }
  }
  ImU32 col = ImGui::GetColorU32(ImGuiCol_Text);
  if (!ZeichneSymbol(ImGui::GetWindowDrawList(), icon, ImVec2(min.x + pad, min.y + pad), IconSide,
                     col)) {
    ZeichneSymbol(ImGui::GetWindowDrawList(), "frage", ImVec2(min.x + pad, min.y + pad), IconSide,
                  col);
  }
  return pressed;
}

void zeichneWerkzeugleiste(guiWidget& w, ImVec2 given) {
  float width = given.x > 0 ? given.x : ImGui::GetContentRegionAvail().x;
  float used = 0;
  int spacers = 0;
  float spacingX = ImGui::GetStyle().ItemSpacing.x;
  for (int64_t c : w.children) {
    guiWidget* item = guiGet(c);
    if (item == nullptr) continue;
    if (item->kind == guiKindToolSpacer) {
      ++spacers;
    } else {
      used += (item->kind == guiKindToolSep ? 1 : ImGui::GetFrameHeight()) + spacingX;
    }
  }
  float spacer = spacers > 0 ? std::max(0.0f, (width - used) / static_cast<float>(spacers)) : 0;
  bool first = true;
  for (size_t i = 0; i < w.children.size(); ++i) {
    guiWidget* item = guiGet(w.children[i]);
    if (item == nullptr) continue;
    if (!first) ImGui::SameLine();
    first = false;
    // By place: a bar may hold one tool item twice.
    ImGui::PushID(static_cast<int>(i));
    switch (item->kind) {
      case guiKindToolItem:
        if (symbolKnopf(item->icon, item->iconPath, "##werkzeug"))
          Vormerken(item->handler, item->id);
        if (!item->tooltip.empty() && ImGui::IsItemHovered()) MerkeTooltip(*item);
        break;
      case guiKindToolSep: {
        ImVec2 p = ImGui::GetCursorScreenPos();
        float h = ImGui::GetFrameHeight();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(p.x, p.y + 4), ImVec2(p.x, p.y + h - 4),
                                            ImGui::GetColorU32(ImGuiCol_Separator));
        ImGui::Dummy(ImVec2(1, h));
        break;
      }
      case guiKindToolSpacer:
        ImGui::Dummy(ImVec2(spacer, 1));
        break;
      default:
        ImGui::Dummy(ImVec2(1, 1));
        break;
    }
    ImGui::PopID();
  }
}

void zeichneMenueleiste(guiWidget& bar) {
  if (!ImGui::BeginMenuBar()) return;
  for (int64_t menuID : bar.children) {
    guiWidget* menu = guiGet(menuID);
    if (menu == nullptr || menu->kind != guiKindMenu) continue;
    ImGui::PushID(static_cast<int>(menuID));
    if (ImGui::BeginMenu(menu->text.c_str())) {
      for (int64_t itemID : menu->children) {
        guiWidget* item = guiGet(itemID);
        if (item == nullptr) continue;
        if (item->kind == guiKindMenuSep) {
          ImGui::Separator();
          continue;
        }
        ImGui::PushID(static_cast<int>(itemID));
        if (ImGui::MenuItem(item->text.c_str())) Vormerken(item->handler, item->id);
        ImGui::PopID();
      }
      ImGui::EndMenu();
    }
    ImGui::PopID();
  }
  ImGui::EndMenuBar();
}

bool hatMenues(const guiWidget& win) {
  guiWidget* bar = guiGet(win.menuBar);
  if (bar == nullptr) return false;
  return std::any_of(bar->children.begin(), bar->children.end(), [](int64_t id) {
    guiWidget* m = guiGet(id);
    return m != nullptr && m->kind == guiKindMenu;
  });
}

}  // namespace

Platz& PlatzVon(int64_t id, size_t platz) {
  betritt(id, platz);
  ImGuiID scope = ImGui::GetCurrentWindow()->IDStack.back();
  verlasse();
  return PlatzZettel(fensterImBild, scope);
}

void ZeichneWidget(int64_t id, ImVec2 given, size_t platz) {
  guiWidget* w = guiGet(id);
  if (w == nullptr) return;
  Platz& p = PlatzVon(id, platz);
  betritt(id, platz);
  ImGui::BeginGroup();
  switch (w->kind) {
    case guiKindContainer:
      zeichneBox(*w, given);
      break;
    case guiKindSplit:
      zeichneTeiler(*w, given);
      break;
    case guiKindBorder:
      zeichneRand(*w, given);
      break;
    case guiKindFrame:
      zeichneRahmen(*w, given, p);
      break;
    case guiKindTitleCard:
      zeichneTitelkarte(*w, given, p);
      break;
    case guiKindAccordion:
      zeichneAkkordeon(*w, given);
      break;
    case guiKindForm:
      zeichneFormular(*w, given);
      break;
    case guiKindFixed:
      zeichneFest(*w, given);
      break;
    case guiKindCenter:
      zeichneZentriert(*w, given);
      break;
    case guiKindScroll:
      zeichneScroll(*w, given);
      break;
    case guiKindGridWrap:
      zeichneKachelRaster(*w, given);
      break;
    case guiKindTabs:
      zeichneReiter(*w, given, p);
      break;
    case guiKindContextMenu:
      zeichneKontextMenue(*w, given);
      break;
    case guiKindToolbar:
      zeichneWerkzeugleiste(*w, given);
      break;
    case guiKindCanvas:
      ZeichneLeinwand(*w, given, p);
      break;
    case guiKindSpacer:
      ImGui::Dummy(ImVec2(std::max(given.x, 1.0f), std::max(given.y, 1.0f)));
      break;
    default:
      // Kinds without an object of their own in a layout (windows, menus,
      // timers, dialogs) show as an empty label.
      if (!ZeichneFeld(*w, given)) ImGui::Dummy(ImVec2(0, 0));
      break;
  }
  ImGui::EndGroup();
  // A place's first frame is laid out without the sizes that its
  // neighbours and it had before (none yet): more frames follow, so that
  // the layout settles before the loop sleeps.
  ImVec2 size = ImGui::GetItemRectSize();
  if (p.size.x == 0 && p.size.y == 0 && (size.x > 0 || size.y > 0)) Neuzeichnen();
  p.size = size;
  p.drawn = true;
  if (!w->tooltip.empty() &&
      ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                             ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
    MerkeTooltip(*w);
  }
  w->obj = &Zettel(id);
  verlasse();
}

void ZeichneFensterInhalt(Fenster& f) {
  std::lock_guard lock(guiMu());
  // No record is held yet: closed dialogs that the program touched since
  // the last frame give their records back again.
  guiRetireRevived();
  guiWidget* win = guiGet(f.ID);
  if (win == nullptr) return;
  fensterImBild = f.ID;
  StilFuerKontext();
  // Content taller or wider than the window scrolls: what lies beyond its
  // edges stays within reach.
  ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoTitleBar |
                           ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                           ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoBringToFrontOnFocus;
  bool menus = hatMenues(*win);
  if (menus) flags |= ImGuiWindowFlags_MenuBar;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  ImGui::Begin("##fenster", nullptr, flags);
  if (menus) zeichneMenueleiste(*guiGet(win->menuBar));
  if (guiGet(win->rootChild) != nullptr)
    ZeichneWidget(win->rootChild, ImGui::GetContentRegionAvail(), 0);
  ImGui::End();
  ZeichneTooltip(f);
  ZeichneDialoge(f);
  WendeCursorAn(f);
}

}  // namespace brumo::llvm::bridge::gui::anzeige
