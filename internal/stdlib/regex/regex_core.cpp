/*
 * Finds, replaces, splits and escapes text with RE2, and keeps compiled patterns for the whole
 * process. MatchAt is the single search step; replacing all matches and splitting run it through
 * ForEachMatch, and both replacing functions hand the groups to Expand to fill the template.
 * Matches are pieces that point into the searched text, so offsets come from pointer differences
 * and the text must stay alive while they are used. The pattern cache is the only shared state and
 * is guarded by a mutex.
 */
#include "internal/stdlib/regex/regex_core.h"

#include "internal/base/regex_syntax.h"

#include <utf8proc.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace brumo::stdlib::regex {

size_t GroupCount(const re2::RE2& re) {
  return static_cast<size_t>(re.NumberOfCapturingGroups()) + 1;
}

// `n` must be at least 1 for callers that read g[0]; on false the contents of `g` mean nothing.
bool MatchAt(const re2::RE2& re, std::string_view text, size_t pos, Groups& g, size_t n) {
  g.resize(n);
  return re.Match(Piece(text.data(), text.size()), pos, text.size(), re2::RE2::UNANCHORED, g.data(),
                  static_cast<int>(n));
}

static bool isNameRune(char32_t c) {
  if (c == '_') return true;
  // ASCII is decided here without the Unicode tables; beyond it, letters and decimal digits count.
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return cat == UTF8PROC_CATEGORY_LU || cat == UTF8PROC_CATEGORY_LL ||
         cat == UTF8PROC_CATEGORY_LT || cat == UTF8PROC_CATEGORY_LM ||
         cat == UTF8PROC_CATEGORY_LO || cat == UTF8PROC_CATEGORY_ND;
}

// The longest run of name characters at `i`.
static size_t nameEnd(std::string_view s, size_t i) {
  while (i < s.size()) {
    size_t len;
    char32_t c = base::DecodeRune(s, i, len);
    // A replacement character of length 1 marks a malformed byte; the real U+FFFD takes three
    // bytes in UTF-8.
    if (c == base::ReplacementChar && len == 1) break;
    if (!isNameRune(c)) break;
    i += len;
  }
  return i;
}

// A group number: decimal digits, at most nine, no leading zero ("0" is
// the whole match); -1 for a name.
static int64_t groupNumber(std::string_view name) {
  constexpr size_t MaxGroupDigits = 9;
  // Nine digits cannot overflow. "01" and longer numbers are looked up as names instead.
  if (name.size() > MaxGroupDigits || (name.size() > 1 && name[0] == '0')) return -1;
  int64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

static void appendGroup(std::string& out, const re2::RE2& re, const Groups& g,
                        std::string_view name) {
  int64_t n = groupNumber(name);
  if (n < 0) {
    const auto& names = re.NamedCapturingGroups();
    auto it = names.find(std::string(name));
    if (it == names.end()) return;
    n = it->second;
  }
  // A number past the last group and a group that took no part both add nothing.
  if (n < static_cast<int64_t>(g.size()) && g[n].data() != nullptr) {
    out.append(g[n].data(), g[n].size());
  }
}

// Appends the template with "$$", "$name" and "${name}" filled from `g`.
void Expand(std::string& out, std::string_view tmpl, const re2::RE2& re, const Groups& g) {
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
      // An unclosed or empty brace is plain text: "${a" and "${}" come out unchanged, as only the
      // '$' is consumed here.
      if (end > i + 1 && end < tmpl.size() && tmpl[end] == '}') {
        appendGroup(out, re, g, tmpl.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      out += '$';
      continue;
    }
    // The longest name wins: "$1x" asks for a group named "1x", so group 1 followed by x must be
    // written "${1}x".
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
std::string ReplaceAll(const re2::RE2& re, std::string_view text, std::string_view tmpl) {
  std::string out;
  size_t copied = 0;
  // `copied` is the end of the last match already handled. For "a1b2" with "[0-9]" and "<$0>" it
  // goes 0, 2, 4 and the output grows to "a<1>b<2>".
  ForEachMatch(re, text, GroupCount(re), [&](const Groups& g) {
    size_t start = OffsetOf(text, g[0]);
    out.append(text.substr(copied, start - copied));
    Expand(out, tmpl, re, g);
    copied = start + g[0].size();
  });
  out.append(text.substr(copied));
  return out;
}

std::optional<std::string> ReplaceFirst(const re2::RE2& re, std::string_view text,
                                        std::string_view tmpl) {
  Groups g;
  if (!MatchAt(re, text, 0, g, GroupCount(re))) return std::nullopt;
  size_t start = OffsetOf(text, g[0]);
  std::string out(text.substr(0, start));
  Expand(out, tmpl, re, g);
  out.append(text.substr(start + g[0].size()));
  return out;
}

std::vector<std::string_view> SplitAt(const re2::RE2& re, std::string_view text) {
  std::vector<std::string_view> parts;
  // Without this case the final test would find lastStart equal to the size, both 0, and return no
  // piece at all.
  if (text.empty()) {
    parts.emplace_back();
    return parts;
  }
  size_t begin = 0, lastStart = 0;
  ForEachMatch(re, text, 1, [&](const Groups& g) {
    size_t start = OffsetOf(text, g[0]);
    size_t end = start + g[0].size();
    lastStart = start;
    // An empty match at the very start cuts nothing off, so it adds no leading empty piece; ",a"
    // split at "," still gives "" and "a".
    if (end != 0) parts.push_back(text.substr(begin, start - begin));
    begin = end;
  });
  // An empty match at the end has already closed the last piece. After a real separator, as in
  // "a,", the empty rest is kept.
  if (lastStart != text.size()) parts.push_back(text.substr(begin));
  return parts;
}

std::string Escape(std::string_view text) {
  constexpr std::string_view Special = "\\.+*?()|[]{}^$";
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all above ASCII
  // and never equal a special one.
  for (char c : text) {
    if (Special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

const re2::RE2* CompileCached(std::string_view pattern, std::string& error) {
  static std::mutex mu;
  // Never deleted, so entries remain usable during program exit; the unique_ptr keeps each RE2 at
  // its address when the map grows.
  static auto* cache = new std::unordered_map<std::string, std::unique_ptr<re2::RE2>>();
  {
    std::lock_guard lock(mu);
    if (auto it = cache->find(std::string(pattern)); it != cache->end()) return it->second.get();
  }
  // Compiled outside the lock: two threads may both compile a missing
  // pattern. The first insertion stays, since the other thread may already
  // use it; the later compilation is dropped.
  re2::RE2::Options options;
  options.set_log_errors(false);
  // The rewritten pattern is compiled, but the key is the pattern as given, so lookups need no
  // rewriting.
  auto re = std::make_unique<re2::RE2>(base::RewriteNamedGroups(pattern), options);
  if (!re->ok()) {
    error = re->error();
    return nullptr;
  }
  std::lock_guard lock(mu);
  auto [it, inserted] = cache->try_emplace(std::string(pattern), std::move(re));
  return it->second.get();
}

}  // namespace brumo::stdlib::regex
