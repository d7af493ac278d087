// Markdown for the rich-text view: blocks line by line, and inline
// emphasis with delimiter runs matched closer by closer with the nearest
// opener before them (a simplified form of the usual rules that keeps
// unmatched markers as text); code spans and links are whole pieces that
// emphasis reaches over but never into.
#include "internal/llvm/bridge/gui/anzeige/markdown.h"

#include <cstddef>
#include <utility>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (static_cast<unsigned char>(c) >= 0x80);  // letters beyond ASCII
}
bool punct(char c) { return c > ' ' && c < 0x7F && !alnum(c); }

// A piece of the line: text, a run of one marker character, a code span
// or a link.
struct Stueck {
  std::string text;
  char marker = 0;  // '*' or '_'; 0 for the other kinds
  int count = 0;    // marker characters not yet used as emphasis
  bool canOpen = false, canClose = false;
  int fett = 0, kursiv = 0;  // spans that reach over this piece
  bool code = false;
  bool link = false;
  std::string target;               // a link's target
  std::vector<MarkdownLauf> inner;  // a link's text
};

// The end of the backtick run of exactly `n` that closes a code span whose
// opening run ends at `from`; npos when none does.
size_t codeEnde(std::string_view s, size_t from, size_t n) {
  for (size_t i = from; i < s.size();) {
    if (s[i] != '`') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] == '`') ++end;
    if (end - i == n) return i;
    i = end;
  }
  return std::string_view::npos;
}

// The link that begins with the "[" at `i`: text and target, and where it
// ends; false when the bracket opens none ("[" then text, "](", a target
// without blanks and ")").
bool linkBei(std::string_view s, size_t i, std::string_view& text, std::string_view& target,
             size_t& end) {
  int depth = 0;
  size_t close = std::string_view::npos;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] == '\\') {
      ++k;
      continue;
    }
    if (s[k] == '[') ++depth;
    if (s[k] == ']' && --depth == 0) {
      close = k;
      break;
    }
  }
  if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != '(') return false;
  size_t paren = s.find(')', close + 2);
  if (paren == std::string_view::npos) return false;
  target = s.substr(close + 2, paren - close - 2);
  if (target.find_first_of(" \t") != std::string_view::npos) return false;
  text = s.substr(i + 1, close - i - 1);
  end = paren + 1;
  return true;
}

std::vector<Stueck> zerlege(std::string_view s) {
  std::vector<Stueck> out;
  auto text = [&out](char c) {
    if (out.empty() || out.back().marker != 0 || out.back().code || out.back().link)
      out.push_back(Stueck{});
    out.back().text += c;
  };
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && punct(s[i + 1])) {
      text(s[i + 1]);
      i += 2;
      continue;
    }
    if (c == '`') {
      size_t open = i;
      while (i < s.size() && s[i] == '`') ++i;
      size_t n = i - open;
      size_t close = codeEnde(s, i, n);
      if (close == std::string_view::npos) {
        for (size_t k = 0; k < n; ++k) text('`');
        continue;
      }
      std::string_view inside = s.substr(i, close - i);
      if (inside.size() >= 2 && inside.front() == ' ' && inside.back() == ' ' &&
          inside.find_first_not_of(' ') != std::string_view::npos) {
        inside = inside.substr(1, inside.size() - 2);
      }
      Stueck d;
      d.code = true;
      d.text = std::string(inside);
      out.push_back(std::move(d));
      i = close + n;
      continue;
    }
    std::string_view linkText, target;
    size_t linkEnd = 0;
    if (c == '[' && linkBei(s, i, linkText, target, linkEnd)) {
      Stueck d;
      d.link = true;
      d.target = std::string(target);
      d.inner = InlineLaeufe(linkText);
      out.push_back(std::move(d));
      i = linkEnd;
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
  auto add = [&runs](MarkdownLauf l) {
    if (l.Text.empty()) return;
    MarkdownLauf* last = runs.empty() ? nullptr : &runs.back();
    if (last != nullptr && last->Fett == l.Fett && last->Kursiv == l.Kursiv &&
        last->Code == l.Code && last->Link == l.Link) {
      last->Text += l.Text;
    } else {
      runs.push_back(std::move(l));
    }
  };
  for (const Stueck& p : st) {
    if (p.link) {
      for (const MarkdownLauf& r : p.inner) {
        add(MarkdownLauf{r.Text, r.Fett || p.fett > 0, r.Kursiv || p.kursiv > 0, r.Code, p.target});
      }
      continue;
    }
    std::string t = p.marker != 0 ? std::string(static_cast<size_t>(p.count), p.marker) : p.text;
    add(MarkdownLauf{std::move(t), p.fett > 0, p.kursiv > 0, p.code, {}});
  }
  return runs;
}

namespace {

// Up to three blanks may stand before a block's marker.
constexpr size_t MaxIndent = 3;
// A code fence is at least three backticks or tildes.
constexpr size_t MinFence = 3;

// The fence a line opens or closes: its character and length, or 0.
std::pair<char, size_t> zaun(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && i < MaxIndent && line[i] == ' ') ++i;
  if (i >= line.size() || (line[i] != '`' && line[i] != '~')) return {0, 0};
  size_t end = i;
  while (end < line.size() && line[end] == line[i]) ++end;
  if (end - i < MinFence) return {0, 0};
  return {line[i], end - i};
}

bool nurBlanks(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// A block quote line: its depth of ">" marks and the rest, or depth 0.
int zitat(std::string_view line, std::string_view& rest) {
  size_t i = 0;
  while (i < line.size() && i < MaxIndent && line[i] == ' ') ++i;
  int depth = 0;
  while (i < line.size() && line[i] == '>') {
    ++depth;
    ++i;
    if (i < line.size() && line[i] == ' ') ++i;
  }
  rest = line.substr(i);
  return depth;
}

}  // namespace

std::vector<MarkdownBlock> MarkdownBloecke(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::vector<MarkdownBlock> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    auto [fence, length] = zaun(line);
    if (fence != 0 &&
        !(fence == '`' && line.find('`', line.find(fence) + length) != std::string_view::npos)) {
      MarkdownBlock b{MarkdownArt::Code, 0, {}};
      bool first = true;
      for (++i; i < lines.size(); ++i) {
        auto [c, n] = zaun(lines[i]);
        if (c == fence && n >= length && nurBlanks(lines[i].substr(lines[i].find(c) + n))) break;
        if (!first) b.Text += '\n';
        b.Text += lines[i];
        first = false;
      }
      out.push_back(std::move(b));
      continue;
    }
    std::string_view rest;
    if (int depth = zitat(line, rest); depth > 0) {
      out.push_back({MarkdownArt::Zitat, depth, std::string(rest)});
      continue;
    }
    size_t level = 0;
    while (level < line.size() && line[level] == '#') ++level;
    if (level > 0 && level < line.size() && line[level] == ' ') {
      out.push_back({MarkdownArt::Ueberschrift, static_cast<int>(level),
                     std::string(line.substr(level + 1))});
    } else if (line.size() > 1 && (line[0] == '-' || line[0] == '*') && line[1] == ' ') {
      out.push_back({MarkdownArt::Punkt, 0, std::string(line.substr(2))});
    } else if (line.empty()) {
      out.push_back({MarkdownArt::Leer, 0, {}});
    } else {
      out.push_back({MarkdownArt::Zeile, 0, std::string(line)});
    }
  }
  return out;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
