// The rich-text view of a Markdown record: headings, list items, block
// quotes and code blocks, and within lines bold, italic, code spans and
// links that open their target with the desktop's opener.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/markdown.h"

#include <algorithm>
#include <cfloat>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// Italic text is the upright glyphs slanted by about 12 degrees (the
// horizontal shift per pixel of height), as the font's oblique cut is.
constexpr float ItalicSlant = 0.21f;
// A block quote is indented this far per level, with a bar of this width
// at the start of each level.
constexpr float QuoteIndent = 16, QuoteBar = 3;
// Room around the text of a code span and of a code block, and their
// corners.
constexpr float CodeSpanPad = 2, CodeBlockPad = 6, CodeRadius = 3;

struct Farben {
  ImU32 text, link, codeBg, bar;
};

Farben farben() {
  const Palette& p = AktuellePalette();
  return {ImGui::GetColorU32(ImGuiCol_Text), ImGui::GetColorU32(p.primary),
          ImGui::GetColorU32(p.button), ImGui::GetColorU32(p.disabled)};
}

// A link's piece: underlined, the hand over it, and a click opens the
// target after the frame.
void verweisStueck(ImDrawList* dl, const std::string& target, ImVec2 at, float width, float size,
                   ImU32 col) {
  ImVec2 end(at.x + width, at.y + size);
  dl->AddLine(ImVec2(at.x, end.y), end, col);
  if (!ImGui::IsMouseHoveringRect(at, end) || !ImGui::IsWindowHovered()) return;
  ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && VerweisZielGueltig(target)) {
    VormerkenArbeit([target] { OeffneExtern(target); });
  }
}

// Draws the runs of one Markdown line from the cursor on, word by word,
// wrapped at `wrap` pixels from where the line starts; bold in the bold
// cut (or drawn twice, a pixel apart, where the size has none), italic
// slanted, code on a shaded ground, links in the accent colour. Leaves
// the cursor below the line.
void zeichneLaeufe(const std::vector<MarkdownLauf>& runs, ImFont* font, ImFont* bold, float wrap,
                   const Farben& c) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  float size = font->FontSize, lineHeight = size;
  ImVec2 origin = ImGui::GetCursorScreenPos();
  float x = 0, y = 0, widest = 0;
  for (const MarkdownLauf& run : runs) {
    ImFont* f = run.Fett && bold != nullptr ? bold : font;
    bool fauxBold = run.Fett && bold == nullptr;
    ImU32 col = run.Link.empty() ? c.text : c.link;
    std::string_view t = run.Text;
    for (size_t i = 0; i < t.size();) {
      size_t end = i;
      bool space = t[i] == ' ';
      while (end < t.size() && (t[end] == ' ') == space) ++end;
      std::string_view piece = t.substr(i, end - i);
      i = end;
      float width = f->CalcTextSizeA(size, FLT_MAX, 0, piece.data(), piece.data() + piece.size()).x;
      if (space) {
        // Blanks at the start of a wrapped line vanish; inside a code span
        // they keep its ground.
        if (x > 0 && run.Code) {
          ImVec2 at(origin.x + x, origin.y + y);
          dl->AddRectFilled(at, ImVec2(at.x + width, at.y + size), c.codeBg);
        }
        if (x > 0) x += width;
        continue;
      }
      if (x > 0 && x + width > wrap) {
        x = 0;
        y += lineHeight;
      }
      ImVec2 at(origin.x + x, origin.y + y);
      if (run.Code) {
        dl->AddRectFilled(ImVec2(at.x - CodeSpanPad, at.y),
                          ImVec2(at.x + width + CodeSpanPad, at.y + size), c.codeBg, CodeRadius);
      }
      int first = dl->VtxBuffer.Size;
      dl->AddText(f, size, at, col, piece.data(), piece.data() + piece.size());
      if (fauxBold)
        dl->AddText(f, size, ImVec2(at.x + 1, at.y), col, piece.data(),
                    piece.data() + piece.size());
      if (run.Kursiv) {
        float base = at.y + size;
        for (int v = first; v < dl->VtxBuffer.Size; ++v)
          dl->VtxBuffer[v].pos.x += (base - dl->VtxBuffer[v].pos.y) * ItalicSlant;
      }
      if (!run.Link.empty()) verweisStueck(dl, run.Link, at, width, size, col);
      x += width;
      widest = std::max(widest, x);
    }
  }
  ImGui::Dummy(ImVec2(std::max(widest, 1.0f), y + lineHeight));
}

// A fenced code block: its lines as written, unwrapped, on a shaded
// ground as wide as the view.
void codeBlock(const std::string& text, float wrap, const Farben& c) {
  ImFont* font = ImGui::GetFont();
  float size = font->FontSize;
  size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  ImVec2 origin = ImGui::GetCursorScreenPos();
  ImVec2 end(origin.x + std::max(wrap, 1.0f),
             origin.y + static_cast<float>(lines) * size + 2 * CodeBlockPad);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(origin, end, c.codeBg, CodeRadius);
  dl->PushClipRect(origin, end, true);
  size_t start = 0;
  for (size_t k = 0; k < lines; ++k) {
    size_t stop = std::min(text.find('\n', start), text.size());
    ImVec2 at(origin.x + CodeBlockPad, origin.y + CodeBlockPad + static_cast<float>(k) * size);
    dl->AddText(font, size, at, c.text, text.data() + start, text.data() + stop);
    start = stop + 1;
  }
  dl->PopClipRect();
  ImGui::Dummy(ImVec2(end.x - origin.x, end.y - origin.y));
}

}  // namespace

void ZeichneMarkdown(const guiWidget& w, ImVec2 given) {
  float wrap = given.x > 0 ? given.x : ImGui::GetContentRegionAvail().x;
  ImFont* regular = ImGui::GetFont();
  Farben c = farben();
  for (const MarkdownBlock& b : MarkdownBloecke(w.text)) {
    switch (b.Art) {
      case MarkdownArt::Ueberschrift: {
        ImFont* large = b.Ebene <= 2 ? Schrift(true) : nullptr;
        // Large headings have no bold cut of their size; the others are bold.
        zeichneLaeufe(InlineLaeufe(b.Text), large != nullptr ? large : regular,
                      large != nullptr ? nullptr : FetteSchrift(), wrap, c);
        break;
      }
      case MarkdownArt::Punkt: {
        float left = ImGui::GetCursorPosX();
        ImGui::Bullet();
        float indent = ImGui::GetCursorPosX() - left;
        zeichneLaeufe(InlineLaeufe(b.Text), regular, FetteSchrift(), std::max(wrap - indent, 1.0f),
                      c);
        break;
      }
      case MarkdownArt::Zitat: {
        float indent = QuoteIndent * static_cast<float>(b.Ebene);
        ImVec2 top = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(indent, regular->FontSize));
        ImGui::SameLine(0, 0);
        zeichneLaeufe(InlineLaeufe(b.Text), regular, FetteSchrift(), std::max(wrap - indent, 1.0f),
                      c);
        // The bars reach over the line and the gap below it, so that the
        // lines of one quote join.
        float bottom = ImGui::GetCursorScreenPos().y;
        for (int level = 0; level < b.Ebene; ++level) {
          float x = top.x + QuoteIndent * static_cast<float>(level);
          ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(x, top.y), ImVec2(x + QuoteBar, bottom),
                                                    c.bar);
        }
        break;
      }
      case MarkdownArt::Code:
        codeBlock(b.Text, wrap, c);
        break;
      case MarkdownArt::Leer:
        ImGui::Dummy(ImVec2(1, ImGui::GetTextLineHeight() / 2));
        break;
      case MarkdownArt::Zeile:
        zeichneLaeufe(InlineLaeufe(b.Text), regular, FetteSchrift(), wrap, c);
        break;
    }
  }
}

}  // namespace brumo::llvm::bridge::gui::anzeige
