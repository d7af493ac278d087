// Inline emphasis of Markdown lines: delimiter runs matched closer by
// closer with the nearest opener before them, a simplified form of the
// usual rules that keeps unmatched markers as text.
#include "internal/llvm/bridge/gui/anzeige/markdown.h"

#include <cstddef>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (static_cast<unsigned char>(c) >= 0x80);  // letters beyond ASCII
}
bool punct(char c) {
  return c > ' ' && c < 0x7F && !alnum(c);
}

// A piece of the line: text, or a run of one marker character.
struct Stueck {
  std::string text;
  char marker = 0;  // '*' or '_'; 0 for text
  int count = 0;    // marker characters not yet used as emphasis
  bool canOpen = false, canClose = false;
  int fett = 0, kursiv = 0;  // spans that reach over this piece
};

std::vector<Stueck> zerlege(std::string_view s) {
  std::vector<Stueck> out;
  auto text = [&out](char c) {
    if (out.empty() || out.back().marker != 0) out.push_back(Stueck{});
    out.back().text += c;
  };
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && punct(s[i + 1])) {
      text(s[i + 1]);
      i += 2;
      continue;
    }
    if (c != '*' && c != '_') {
      text(c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] == c) ++end;
    char before = i > 0 ? s[i - 1] : ' ', after = end < s.size() ? s[end] : ' ';
    Stueck d;
    d.marker = c;
    d.count = static_cast<int>(end - i);
    d.text = std::string(s.substr(i, end - i));
    d.canOpen = !blank(after);
    d.canClose = !blank(before);
    if (c == '_') {
      d.canOpen = d.canOpen && !alnum(before);
      d.canClose = d.canClose && !alnum(after);
    }
    out.push_back(std::move(d));
    i = end;
  }
  return out;
}

}  // namespace

std::vector<MarkdownLauf> InlineLaeufe(std::string_view zeile) {
  std::vector<Stueck> st = zerlege(zeile);
  // Each closer, from the left, takes the nearest opener of its character;
  // two markers on both sides make bold, one italic.
  for (size_t i = 0; i < st.size(); ++i) {
    while (st[i].marker != 0 && st[i].canClose && st[i].count > 0) {
      size_t j = i;
      while (j-- > 0) {
        if (st[j].marker == st[i].marker && st[j].canOpen && st[j].count > 0) break;
      }
      if (j == static_cast<size_t>(-1)) break;
      bool strong = st[i].count >= 2 && st[j].count >= 2;
      int used = strong ? 2 : 1;
      st[i].count -= used;
      st[j].count -= used;
      for (size_t k = j + 1; k < i; ++k) {
        (strong ? st[k].fett : st[k].kursiv)++;
        // Markers inside a span cannot pair across its edges any more.
        if (st[k].marker != 0) st[k].canOpen = st[k].canClose = false;
      }
    }
  }
  // Markers left over are text, in the style around them (an opener's
  // lie outside its span, on its left).
  std::vector<MarkdownLauf> runs;
  for (const Stueck& p : st) {
    std::string t = p.marker != 0 ? std::string(static_cast<size_t>(p.count), p.marker) : p.text;
    if (t.empty()) continue;
    MarkdownLauf l{std::move(t), p.fett > 0, p.kursiv > 0};
    if (!runs.empty() && runs.back().Fett == l.Fett && runs.back().Kursiv == l.Kursiv) {
      runs.back().Text += l.Text;
    } else {
      runs.push_back(std::move(l));
    }
  }
  return runs;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
