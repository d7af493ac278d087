// The theme: a dark variant, and a light one for exactly "hell"; the accent
// colour; the colours a program overrides per role; and the named icons,
// drawn as vector shapes in the text colour.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"

#include <cmath>
#include <string_view>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Turns channels of 0 to 255 into ImGui's floats of 0 to 1; alpha is opaque unless given.
ImVec4 rgb(int r, int g, int b, int a = 255) {
  return ImVec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

ImVec4 von(const guiColor& c) { return rgb(c.r, c.g, c.b, c.a); }

// The accent colour #d97757 of the "primary" colour name.
ImVec4 akzent() { return rgb(217, 119, 87); }

// The palette of the current theme (written under guiMu(), read in frames).
Palette& aktuell() {
  // Created on first use and never freed, so references to it stay valid until the program ends.
  static auto* p = new Palette();
  return *p;
}
// Counts the applied themes. StilFuerKontext compares it with the number stored in each ImGui
// context to see whether that context's style is out of date.
int paletteVersion = 0;

// Builds the default palette before any override. The accent and the status colours are the same
// in both variants; only surfaces, text and veils differ.
Palette grund(bool light) {
  Palette p;
  p.primary = akzent();
  p.error = rgb(244, 67, 54);
  p.warning = rgb(255, 152, 0);
  p.success = rgb(67, 160, 71);
  if (light) {
    p.background = rgb(255, 255, 255);
    p.foreground = rgb(56, 56, 56);
    p.separator = rgb(227, 227, 227);
    p.button = rgb(240, 240, 240);
    p.input = rgb(243, 243, 243);
    p.menu = rgb(245, 245, 245);
    p.overlay = rgb(255, 255, 255);
    p.disabled = rgb(150, 150, 150);
    // A veil of 20/255 opacity rather than a colour of its own: black darkens the light surfaces,
    // and its white counterpart below brightens the dark ones.
    p.hover = rgb(0, 0, 0, 20);
    p.shadow = rgb(0, 0, 0, 60);
  } else {
    p.background = rgb(23, 23, 24);
    p.foreground = rgb(243, 243, 243);
    p.separator = rgb(0, 0, 0);
    p.button = rgb(40, 41, 46);
    p.input = rgb(32, 33, 36);
    p.menu = rgb(40, 41, 46);
    p.overlay = rgb(24, 29, 34);
    p.disabled = rgb(120, 120, 122);
    p.hover = rgb(255, 255, 255, 20);
    p.shadow = rgb(0, 0, 0, 100);
  }
  // The accent at 45 % opacity, so that text under a selection stays readable.
  p.selection = ImVec4(p.primary.x, p.primary.y, p.primary.z, 0.45f);
  return p;
}

// Adds f to each colour channel, stops at 1 and keeps alpha. The dark input's red, 32/255 or about
// 0.125, becomes 0.175 with f = 0.05; the light one's, about 0.953, is capped at 1.
ImVec4 heller(ImVec4 c, float f) {
  return ImVec4(std::min(1.0f, c.x + f), std::min(1.0f, c.y + f), std::min(1.0f, c.z + f), c.w);
}

}  // namespace

ImU32 Farbe(const guiColor& c) { return IM_COL32(c.r, c.g, c.b, c.a); }

// Returns the live palette, not a copy: WendeThemaAn overwrites the same object, so a kept
// reference shows the new colours.
const Palette& AktuellePalette() { return aktuell(); }

// The caller must hold guiMu(), since this reads the theme name and the overrides and writes the
// shared palette. No ImGui context is touched here; each one takes over the colours at its next
// StilFuerKontext.
void WendeThemaAn() {
  const guiGlobals& g = guiState();
  Palette p = grund(g.guiTheme == "hell");
  // A role without an override leaves the slot at its default.
  auto role = [&](std::string_view name, ImVec4& slot) {
    auto it = g.guiColorOverrides.find(std::string(name));
    if (it != g.guiColorOverrides.end()) slot = von(it->second);
  };
  role("akzent", p.primary);
  role("hintergrund", p.background);
  role("text", p.foreground);
  role("gefahr", p.error);
  role("rahmen", p.separator);
  // One role fills four slots, so buttons, inputs, menus and overlays share a single colour once a
  // program overrides it.
  role("flaeche", p.button);
  role("flaeche", p.input);
  role("flaeche", p.menu);
  role("flaeche", p.overlay);
  // Derived again because "akzent" may have replaced the primary colour after grund computed the
  // selection.
  p.selection = ImVec4(p.primary.x, p.primary.y, p.primary.z, 0.45f);
  aktuell() = p;
  // Without this step, contexts that are already styled would keep their old colours.
  ++paletteVersion;
}

// Needs a current ImGui context and styles only that one. The context's io.UserData holds the
// palette version it was last styled with, so that field is not free for other uses. When the
// version is unchanged, the call returns at once and is cheap to repeat.
void StilFuerKontext() {
  ImGuiIO& io = ImGui::GetIO();
  if (reinterpret_cast<intptr_t>(io.UserData) == paletteVersion) return;
  io.UserData = reinterpret_cast<void*>(static_cast<intptr_t>(paletteVersion));
  const Palette& p = aktuell();
  ImGuiStyle& s = ImGui::GetStyle();
  // Starts from ImGui's defaults, so nothing from the previous theme survives in fields that are
  // not set below.
  s = ImGuiStyle();
  s.WindowPadding = ImVec2(8, 8);
  s.FramePadding = ImVec2(8, 7);
  s.ItemSpacing = ImVec2(6, 6);
  s.CellPadding = ImVec2(4, 2);
  s.FrameRounding = 4;
  s.PopupRounding = 4;
  s.GrabRounding = 4;
  s.TabRounding = 4;
  s.WindowBorderSize = 0;
  s.ChildBorderSize = 1;
  s.PopupBorderSize = 1;
  ImVec4* c = s.Colors;
  c[ImGuiCol_Text] = p.foreground;
  c[ImGuiCol_TextDisabled] = p.disabled;
  c[ImGuiCol_WindowBg] = p.background;
  // Fully transparent, so that child areas show the window's background.
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = p.overlay;
  c[ImGuiCol_Border] = p.separator;
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_FrameBg] = p.input;
  c[ImGuiCol_FrameBgHovered] = heller(p.input, 0.05f);
  c[ImGuiCol_FrameBgActive] = heller(p.input, 0.08f);
  c[ImGuiCol_TitleBg] = p.menu;
  c[ImGuiCol_TitleBgActive] = p.menu;
  c[ImGuiCol_MenuBarBg] = p.menu;
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_CheckMark] = p.primary;
  c[ImGuiCol_SliderGrab] = p.primary;
  c[ImGuiCol_SliderGrabActive] = heller(p.primary, 0.1f);
  c[ImGuiCol_Button] = p.button;
  c[ImGuiCol_ButtonHovered] = heller(p.button, 0.06f);
  c[ImGuiCol_ButtonActive] = heller(p.button, 0.12f);
  c[ImGuiCol_Header] = p.selection;
  // The veil colour works here because it is blended over whatever the row already shows.
  c[ImGuiCol_HeaderHovered] = p.hover;
  c[ImGuiCol_HeaderActive] = p.selection;
  c[ImGuiCol_Separator] = p.separator;
  c[ImGuiCol_SeparatorHovered] = p.primary;
  c[ImGuiCol_SeparatorActive] = p.primary;
  c[ImGuiCol_Tab] = p.button;
  c[ImGuiCol_TabHovered] = heller(p.button, 0.06f);
  c[ImGuiCol_TabActive] = p.primary;
  c[ImGuiCol_TabUnfocused] = p.button;
  c[ImGuiCol_TabUnfocusedActive] = p.primary;
  c[ImGuiCol_PlotHistogram] = p.primary;
  c[ImGuiCol_TableHeaderBg] = p.menu;
  c[ImGuiCol_TableRowBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_TableRowBgAlt] = p.hover;
  c[ImGuiCol_TableBorderLight] = p.separator;
  c[ImGuiCol_TableBorderStrong] = p.separator;
  c[ImGuiCol_TextSelectedBg] = p.selection;
  c[ImGuiCol_NavHighlight] = p.primary;
  // The shadow's alpha sets how strongly a modal dialog dims what lies behind it: 60/255 in the
  // light variant, 100/255 in the dark one.
  c[ImGuiCol_ModalWindowDimBg] = p.shadow;
}

namespace {

// ZeichneSymbol accepts only names in this list, so a new icon needs an entry here and a branch
// there. With the entry alone, it would report success and draw nothing.
constexpr std::string_view SymbolNamen[] = {
    "speichern",  "öffnen",        "neu",     "löschen", "hinzufügen", "entfernen", "kopieren",
    "einfügen",   "einstellungen", "suchen",  "start",   "stopp",      "menü",      "bestätigen",
    "pause",      "info",          "warnung", "fehler",  "frage",      "zurück",    "vor",
    "rückgängig", "wiederholen",   "hoch",    "runter",  "home",       "schließen", "aktualisieren",
};

}  // namespace

// Compares the UTF-8 bytes exactly, so case and umlauts must match the list.
bool SymbolBekannt(const std::string& name) {
  for (std::string_view n : SymbolNamen) {
    if (n == name) return true;
  }
  return false;
}

// Each icon is drawn into the unit square scaled to s × s at pos.
bool ZeichneSymbol(ImDrawList* dl, const std::string& name, ImVec2 pos, float s, ImU32 col) {
  // An unknown name returns false before anything is added to the draw list.
  if (!SymbolBekannt(name)) return false;
  // Maps unit coordinates to pixels, with y growing downwards: at pos (10, 20) and s = 20, P(0.5,
  // 0.5) is (20, 30).
  auto P = [&](float x, float y) { return ImVec2(pos.x + x * s, pos.y + y * s); };
  // The stroke is a tenth of the size but at least 1.5 pixels, so small icons stay visible: 2.4 at
  // s = 24, 1.5 at s = 10.
  float t = std::max(1.5f, s / 10);
  auto line = [&](float x1, float y1, float x2, float y2) {
    dl->AddLine(P(x1, y1), P(x2, y2), col, t);
  };
  // Expects a unit vector along an axis. For (1, 0) the shaft runs from (0.15, 0.5) to (0.85,
  // 0.5), and the two head strokes go back from its tip to (0.6, 0.3) and (0.6, 0.7).
  auto arrow = [&](float dx, float dy) {  // an arrow through the centre pointing (dx, dy)
    line(0.5f - dx * 0.35f, 0.5f - dy * 0.35f, 0.5f + dx * 0.35f, 0.5f + dy * 0.35f);
    float hx = 0.5f + dx * 0.35f, hy = 0.5f + dy * 0.35f;
    line(hx, hy, hx - dx * 0.25f - dy * 0.2f, hy - dy * 0.25f - dx * 0.2f);
    line(hx, hy, hx - dx * 0.25f + dy * 0.2f, hy - dy * 0.25f + dx * 0.2f);
  };
  auto doc = [&] { dl->AddRect(P(0.2f, 0.1f), P(0.8f, 0.9f), col, 1.5f, 0, t); };
  auto circle = [&] { dl->AddCircle(P(0.5f, 0.5f), 0.42f * s, col, 24, t); };
  if (name == "speichern") {
    dl->AddRect(P(0.12f, 0.12f), P(0.88f, 0.88f), col, 1.5f, 0, t);
    dl->AddRectFilled(P(0.3f, 0.12f), P(0.7f, 0.38f), col);
    dl->AddRect(P(0.28f, 0.55f), P(0.72f, 0.88f), col, 0, 0, t);
  } else if (name == "öffnen") {
    dl->AddRect(P(0.1f, 0.28f), P(0.9f, 0.85f), col, 1.5f, 0, t);
    line(0.1f, 0.28f, 0.18f, 0.16f);
    line(0.18f, 0.16f, 0.42f, 0.16f);
    line(0.42f, 0.16f, 0.5f, 0.28f);
  } else if (name == "neu") {
    doc();
    line(0.5f, 0.35f, 0.5f, 0.65f);
    line(0.35f, 0.5f, 0.65f, 0.5f);
  } else if (name == "löschen") {
    line(0.15f, 0.22f, 0.85f, 0.22f);
    line(0.4f, 0.22f, 0.4f, 0.12f);
    line(0.4f, 0.12f, 0.6f, 0.12f);
    line(0.6f, 0.12f, 0.6f, 0.22f);
    dl->AddRect(P(0.25f, 0.3f), P(0.75f, 0.9f), col, 1.5f, 0, t);
  } else if (name == "hinzufügen") {
    line(0.5f, 0.15f, 0.5f, 0.85f);
    line(0.15f, 0.5f, 0.85f, 0.5f);
  } else if (name == "entfernen") {
    line(0.15f, 0.5f, 0.85f, 0.5f);
  } else if (name == "kopieren") {
    dl->AddRect(P(0.12f, 0.12f), P(0.62f, 0.68f), col, 1.5f, 0, t);
    dl->AddRect(P(0.38f, 0.32f), P(0.88f, 0.88f), col, 1.5f, 0, t);
  } else if (name == "einfügen") {
    dl->AddRect(P(0.18f, 0.18f), P(0.82f, 0.9f), col, 1.5f, 0, t);
    dl->AddRectFilled(P(0.35f, 0.1f), P(0.65f, 0.26f), col);
  } else if (name == "einstellungen") {
    dl->AddCircle(P(0.5f, 0.5f), 0.18f * s, col, 16, t);
    // Eight teeth, one every 45 degrees, reach from radius 0.28 to 0.42 around the hub.
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * 3.14159265f / 4;
      line(0.5f + 0.28f * std::cos(a), 0.5f + 0.28f * std::sin(a), 0.5f + 0.42f * std::cos(a),
           0.5f + 0.42f * std::sin(a));
    }
  } else if (name == "suchen") {
    dl->AddCircle(P(0.42f, 0.42f), 0.26f * s, col, 20, t);
    line(0.6f, 0.6f, 0.88f, 0.88f);
  } else if (name == "start") {
    dl->AddTriangleFilled(P(0.25f, 0.15f), P(0.25f, 0.85f), P(0.85f, 0.5f), col);
  } else if (name == "stopp") {
    dl->AddRectFilled(P(0.2f, 0.2f), P(0.8f, 0.8f), col);
  } else if (name == "pause") {
    dl->AddRectFilled(P(0.22f, 0.18f), P(0.42f, 0.82f), col);
    dl->AddRectFilled(P(0.58f, 0.18f), P(0.78f, 0.82f), col);
  } else if (name == "menü") {
    line(0.15f, 0.25f, 0.85f, 0.25f);
    line(0.15f, 0.5f, 0.85f, 0.5f);
    line(0.15f, 0.75f, 0.85f, 0.75f);
  } else if (name == "bestätigen") {
    line(0.15f, 0.52f, 0.4f, 0.78f);
    line(0.4f, 0.78f, 0.88f, 0.22f);
  } else if (name == "info") {
    circle();
    dl->AddCircleFilled(P(0.5f, 0.3f), 0.06f * s, col);
    line(0.5f, 0.45f, 0.5f, 0.75f);
  } else if (name == "warnung") {
    dl->AddTriangle(P(0.5f, 0.1f), P(0.92f, 0.88f), P(0.08f, 0.88f), col, t);
    line(0.5f, 0.38f, 0.5f, 0.62f);
    dl->AddCircleFilled(P(0.5f, 0.74f), 0.05f * s, col);
  } else if (name == "fehler") {
    circle();
    line(0.33f, 0.33f, 0.67f, 0.67f);
    line(0.67f, 0.33f, 0.33f, 0.67f);
  } else if (name == "frage") {
    circle();
    // Angles grow clockwise because y points down: the hook starts at the left, passes over the
    // top and ends near (0.54, 0.51), just above the stem. PathArcTo only collects points;
    // PathStroke draws them and clears the path for the next shape.
    dl->PathArcTo(P(0.5f, 0.38f), 0.14f * s, 3.14159265f, 2.4f * 3.14159265f, 10);
    dl->PathStroke(col, 0, t);
    line(0.5f, 0.52f, 0.5f, 0.62f);
    dl->AddCircleFilled(P(0.5f, 0.74f), 0.05f * s, col);
  } else if (name == "zurück") {
    arrow(-1, 0);
  } else if (name == "vor") {
    arrow(1, 0);
  } else if (name == "hoch") {
    arrow(0, -1);
  } else if (name == "runter") {
    arrow(0, 1);
  } else if (name == "rückgängig" || name == "wiederholen") {
    bool back = name == "rückgängig";
    // The two arcs are near mirror images: undo runs clockwise from the left side, redo
    // counter-clockwise from the right. Both start close to the corner where the arrowhead is
    // drawn.
    dl->PathArcTo(P(0.5f, 0.55f), 0.3f * s, back ? 3.4f : -0.26f, back ? 6.9f : -3.7f, 16);
    dl->PathStroke(col, 0, t);
    // The head's corner sits at (x, 0.42), with one stroke going up and one towards the centre.
    float x = back ? 0.22f : 0.78f;
    line(x, 0.42f, x, 0.2f);
    line(x, 0.42f, back ? 0.44f : 0.56f, 0.42f);
  } else if (name == "home") {
    line(0.1f, 0.5f, 0.5f, 0.12f);
    line(0.5f, 0.12f, 0.9f, 0.5f);
    dl->AddRect(P(0.22f, 0.45f), P(0.78f, 0.88f), col, 0, 0, t);
  } else if (name == "schließen") {
    line(0.2f, 0.2f, 0.8f, 0.8f);
    line(0.8f, 0.2f, 0.2f, 0.8f);
  } else if (name == "aktualisieren") {
    // Covers 5.3 of the circle's roughly 6.28 radians, leaving a gap at the right; the arrowhead
    // sits at the arc's upper end, near (0.75, 0.3).
    dl->PathArcTo(P(0.5f, 0.5f), 0.32f * s, 0.3f, 5.6f, 18);
    dl->PathStroke(col, 0, t);
    line(0.78f, 0.3f, 0.8f, 0.1f);
    line(0.78f, 0.3f, 0.58f, 0.28f);
  }
  return true;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
