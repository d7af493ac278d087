// The regex module's members on RE2. Matching always sees the whole text,
// so assertions such as \b and ^ judge a later search position in context.
#include "internal/stdlib/regex/regex.h"

#include "internal/base/utf8.h"
#include "internal/stdlib/regex/messages.h"

#include <re2/re2.h>
#include <utf8proc.h>

#include <vector>

namespace brumo::stdlib::regex {

using runtime::Fail;
using runtime::Value;

namespace {

using Args = std::span<const Value>;
using Piece = re2::StringPiece;

// A match: the whole match first, then every capturing group; a group that
// took no part has a null data pointer.
using Groups = std::vector<Piece>;

struct PatternAndText {
  std::string_view Pattern, Text;
};

base::Result<PatternAndText> requirePatternAndText(runtime::MemberCall& call, Args args) {
  if (args.size() != 2) return Fail(msg::ArityPatternText, call.Member(), args.size());
  auto p = runtime::TextArg(args[0], msg::PatternNotText, call.Member());
  if (!p) return p.error();
  auto t = runtime::TextArg(args[1], msg::TextNotText, call.Member());
  if (!t) return t.error();
  return PatternAndText{*p, *t};
}

base::Result<const re2::RE2*> compileWith(runtime::MemberCall& call, std::string_view pattern) {
  runtime::CachedRegex c = call.RegexCompile(pattern);
  if (c.Regex == nullptr) return Fail(msg::BadPattern, call.Member(), c.Error);
  return c.Regex;
}

size_t groupCount(const re2::RE2& re) {
  return static_cast<size_t>(re.NumberOfCapturingGroups()) + 1;
}

// The leftmost match that begins at or after `pos`, with `n` pieces.
bool matchAt(const re2::RE2& re, std::string_view text, size_t pos, Groups& g, size_t n) {
  g.resize(n);
  return re.Match(Piece(text.data(), text.size()), pos, text.size(), re2::RE2::UNANCHORED, g.data(),
                  static_cast<int>(n));
}

size_t offsetOf(std::string_view text, const Piece& p) {
  return static_cast<size_t>(p.data() - text.data());
}

// Calls `report` with every match from the left: an empty match right
// where the previous one ended is skipped, and after an empty match the
// search moves on one code point.
template <class F>
void forEachMatch(const re2::RE2& re, std::string_view text, size_t n, F report) {
  Groups g;
  size_t pos = 0;
  int64_t prevEnd = -1;
  while (pos <= text.size()) {
    if (!matchAt(re, text, pos, g, n)) break;
    size_t start = offsetOf(text, g[0]);
    size_t end = start + g[0].size();
    bool accept = true;
    if (end == pos) {
      if (static_cast<int64_t>(start) == prevEnd) accept = false;
      if (pos < text.size()) {
        size_t len;
        base::DecodeRune(text, pos, len);
        pos += len;
      } else {
        pos = text.size() + 1;
      }
    } else {
      pos = end;
    }
    prevEnd = static_cast<int64_t>(end);
    if (accept) report(g);
  }
}

Value pieceText(const Piece& p) { return runtime::NewString(std::string_view(p.data(), p.size())); }

Value groupList(const Groups& g) {
  runtime::ValueVector items;
  items.reserve(g.size());
  for (const Piece& p : g) items.push_back(pieceText(p));
  return runtime::NewList(std::move(items));
}

bool isNameRune(char32_t c) {
  if (c == '_') return true;
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return cat == UTF8PROC_CATEGORY_LU || cat == UTF8PROC_CATEGORY_LL || cat == UTF8PROC_CATEGORY_LT ||
         cat == UTF8PROC_CATEGORY_LM || cat == UTF8PROC_CATEGORY_LO || cat == UTF8PROC_CATEGORY_ND;
}

// The longest run of name characters at `i`.
size_t nameEnd(std::string_view s, size_t i) {
  while (i < s.size()) {
    size_t len;
    char32_t c = base::DecodeRune(s, i, len);
    if (c == base::ReplacementChar && len == 1) break;
    if (!isNameRune(c)) break;
    i += len;
  }
  return i;
}

// A group number: decimal digits, at most nine, no leading zero ("0" is
// the whole match); -1 for a name.
int64_t groupNumber(std::string_view name) {
  constexpr size_t MaxGroupDigits = 9;
  if (name.size() > MaxGroupDigits || (name.size() > 1 && name[0] == '0')) return -1;
  int64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

void appendGroup(std::string& out, const re2::RE2& re, const Groups& g, std::string_view name) {
  int64_t n = groupNumber(name);
  if (n < 0) {
    const auto& names = re.NamedCapturingGroups();
    auto it = names.find(std::string(name));
    if (it == names.end()) return;
    n = it->second;
  }
  if (n < static_cast<int64_t>(g.size()) && g[n].data() != nullptr) {
    out.append(g[n].data(), g[n].size());
  }
}

// Appends the template with "$$", "$name" and "${name}" filled from `g`.
void expand(std::string& out, std::string_view tmpl, const re2::RE2& re, const Groups& g) {
  size_t i = 0;
  while (i < tmpl.size()) {
    size_t dollar = tmpl.find('$', i);
    if (dollar == std::string_view::npos) {
      out.append(tmpl.substr(i));
      return;
    }
    out.append(tmpl.substr(i, dollar - i));
    i = dollar + 1;
    if (i < tmpl.size() && tmpl[i] == '$') {
      out += '$';
      i++;
      continue;
    }
    if (i < tmpl.size() && tmpl[i] == '{') {
      size_t end = nameEnd(tmpl, i + 1);
      if (end > i + 1 && end < tmpl.size() && tmpl[end] == '}') {
        appendGroup(out, re, g, tmpl.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      out += '$';
      continue;
    }
    size_t end = nameEnd(tmpl, i);
    if (end == i) {
      out += '$';
      continue;
    }
    appendGroup(out, re, g, tmpl.substr(i, end - i));
    i = end;
  }
}

// Every match of `re` in `text` replaced by the expanded template.
std::string replaceAll(const re2::RE2& re, std::string_view text, std::string_view tmpl) {
  std::string out;
  size_t copied = 0;
  forEachMatch(re, text, groupCount(re), [&](const Groups& g) {
    size_t start = offsetOf(text, g[0]);
    out.append(text.substr(copied, start - copied));
    expand(out, tmpl, re, g);
    copied = start + g[0].size();
  });
  out.append(text.substr(copied));
  return out;
}

base::Result<Value> passt(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  return runtime::BoolValue(re2::RE2::PartialMatch(Piece(a->Text.data(), a->Text.size()), **re));
}

base::Result<Value> gueltig(runtime::MemberCall& call, Args args) {
  if (args.size() != 1) return Fail(msg::ArityPattern, call.Member(), args.size());
  auto p = runtime::TextArg(args[0], msg::PatternNotText, call.Member());
  if (!p) return p.error();
  return runtime::BoolValue(call.RegexCompile(*p).Regex != nullptr);
}

base::Result<Value> treffer(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  Groups g;
  if (!matchAt(**re, a->Text, 0, g, 1)) return runtime::Nichts;
  return pieceText(g[0]);
}

base::Result<Value> trefferAlle(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  runtime::ValueVector items;
  forEachMatch(**re, a->Text, 1, [&](const Groups& g) { items.push_back(pieceText(g[0])); });
  return runtime::NewList(std::move(items));
}

base::Result<Value> gruppen(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  Groups g;
  if (!matchAt(**re, a->Text, 0, g, groupCount(**re))) return runtime::Nichts;
  return groupList(g);
}

base::Result<Value> trefferAlleGruppen(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  runtime::ValueVector items;
  forEachMatch(**re, a->Text, groupCount(**re),
               [&](const Groups& g) { items.push_back(groupList(g)); });
  return runtime::NewList(std::move(items));
}

struct PatternTextNeu {
  std::string_view Pattern, Text, Neu;
};

base::Result<PatternTextNeu> requirePatternTextNeu(runtime::MemberCall& call, Args args) {
  if (args.size() != 3) return Fail(msg::ArityPatternTextNeu, call.Member(), args.size());
  auto p = runtime::TextArg(args[0], msg::PatternNotText, call.Member());
  if (!p) return p.error();
  auto t = runtime::TextArg(args[1], msg::TextNotText, call.Member());
  if (!t) return t.error();
  auto n = runtime::TextArg(args[2], msg::NeuNotText, call.Member());
  if (!n) return n.error();
  return PatternTextNeu{*p, *t, *n};
}

base::Result<Value> ersetzt(runtime::MemberCall& call, Args args) {
  auto a = requirePatternTextNeu(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  return runtime::NewString(replaceAll(**re, a->Text, a->Neu));
}

base::Result<Value> ersetztErstes(runtime::MemberCall& call, Args args) {
  auto a = requirePatternTextNeu(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  Groups g;
  if (!matchAt(**re, a->Text, 0, g, 1)) return args[1];
  size_t start = offsetOf(a->Text, g[0]);
  size_t end = start + g[0].size();
  // The matched piece is replaced on its own, out of its surroundings.
  std::string out(a->Text.substr(0, start));
  out += replaceAll(**re, a->Text.substr(start, end - start), a->Neu);
  out.append(a->Text.substr(end));
  return runtime::NewString(out);
}

base::Result<Value> zerlegt(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  if (a->Pattern.empty()) return Fail(msg::EmptySplit);
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  std::string_view text = a->Text;
  runtime::ValueVector items;
  if (text.empty()) {
    items.push_back(runtime::NewString(""));
    return runtime::NewList(std::move(items));
  }
  size_t begin = 0, lastStart = 0;
  forEachMatch(**re, text, 1, [&](const Groups& g) {
    size_t start = offsetOf(text, g[0]);
    size_t end = start + g[0].size();
    lastStart = start;
    if (end != 0) items.push_back(runtime::NewString(text.substr(begin, start - begin)));
    begin = end;
  });
  if (lastStart != text.size()) items.push_back(runtime::NewString(text.substr(begin)));
  return runtime::NewList(std::move(items));
}

base::Result<Value> maskiert(runtime::MemberCall& call, Args args) {
  if (args.size() != 1) return Fail(msg::ArityText, call.Member(), args.size());
  auto t = runtime::TextArg(args[0], msg::ArgNotText, call.Member());
  if (!t) return t.error();
  constexpr std::string_view Special = "\\.+*?()|[]{}^$";
  std::string out;
  out.reserve(t->size());
  for (char c : *t) {
    if (Special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return runtime::NewString(out);
}

}  // namespace

runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::DefineFunction;
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("regex", msg::Doc);
  DefineFunction(m, "passt", PlainMember<passt>);
  DefineFunction(m, "gültig", PlainMember<gueltig>);
  DefineFunction(m, "treffer", PlainMember<treffer>);
  DefineFunction(m, "treffer_alle", PlainMember<trefferAlle>);
  DefineFunction(m, "gruppen", PlainMember<gruppen>);
  DefineFunction(m, "treffer_alle_gruppen", PlainMember<trefferAlleGruppen>);
  DefineFunction(m, "ersetzt", PlainMember<ersetzt>);
  DefineFunction(m, "ersetzt_erstes", PlainMember<ersetztErstes>);
  DefineFunction(m, "zerlegt", PlainMember<zerlegt>);
  DefineFunction(m, "maskiert", PlainMember<maskiert>);
  return m;
}

}  // namespace brumo::stdlib::regex
