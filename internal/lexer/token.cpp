// Printed names, the keyword table, positions and the lexical error's texts.
#include "internal/lexer/token.h"

#include "internal/base/format.h"
#include "internal/base/text_table.h"
#include "internal/base/utf8.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_set>

namespace brumo::lexer {

static constexpr auto printedNames = base::MakeTextTable([] {
  return std::to_array<std::string_view>({
#define BRUMO_TOKEN(name, printed) printed,
#include "internal/lexer/token_types.def"
#undef BRUMO_TOKEN
  });
});
static_assert(printedNames.size() == TokenTypeCount);

struct KeywordEntry {
  std::string_view word;
  TokenType type;
};
static constexpr KeywordEntry keywordWords[] = {
#define BRUMO_TOKEN(name, printed)
#define BRUMO_KEYWORD(name, printed, word) {word, name},
#include "internal/lexer/token_types.def"
#undef BRUMO_TOKEN
};

static constexpr size_t keywordCount = std::size(keywordWords);
// Every keyword is at most this many bytes long ("ö" takes two).
static constexpr size_t maxKeywordBytes = 11;

// Every keyword starts with a small ASCII letter or with the first byte of
// "ö": its slot among those 27 starts, or -1 for any other byte.
static constexpr int firstByteSlot(unsigned char b) {
  if (b >= 'a' && b <= 'z') return b - 'a';
  return b == 0xC3 ? 26 : -1;
}
static constexpr size_t slotCount = 27;
// A keyword's place among those ordered by byte length and first byte.
static constexpr size_t keywordKey(std::string_view w) {
  return w.size() * slotCount +
         static_cast<size_t>(firstByteSlot(static_cast<unsigned char>(w[0])));
}

// The keywords ordered by byte length and first byte: a lookup compares a
// name only with those that share both, one or two at most.
static constexpr auto keywordsByKey = [] {
  std::array<KeywordEntry, keywordCount> sorted{};
  for (size_t i = 0; i < keywordCount; ++i) sorted[i] = keywordWords[i];
  std::sort(sorted.begin(), sorted.end(), [](const KeywordEntry& a, const KeywordEntry& b) {
    return keywordKey(a.word) < keywordKey(b.word);
  });
  return sorted;
}();
// keywordsByKey[keyStart[k] .. keyStart[k + 1]) have the key k.
static constexpr size_t keyCount = (maxKeywordBytes + 1) * slotCount;
static constexpr auto keyStart = [] {
  std::array<uint8_t, keyCount + 1> start{};
  for (size_t k = 0; k <= keyCount; ++k) {
    size_t i = 0;
    while (i < keywordCount && keywordKey(keywordsByKey[i].word) < k) ++i;
    start[k] = static_cast<uint8_t>(i);
  }
  return start;
}();
static_assert([] {
  for (const KeywordEntry& e : keywordWords) {
    if (e.word.size() < 1 || e.word.size() > maxKeywordBytes) return false;
    if (firstByteSlot(static_cast<unsigned char>(e.word[0])) < 0) return false;
  }
  return true;
}());

static constexpr auto keywordTypeSet = [] {
  std::array<bool, TokenTypeCount> set{};
  for (const KeywordEntry& e : keywordWords) set[e.type] = true;
  return set;
}();

// The tables are constant; nothing is left to fill at start-up.
void InitKeywords() {}

std::string_view PrintedName(TokenType type) {
  if (type < 0 || type >= TokenTypeCount) return {};
  return printedNames[type];
}

std::string String(TokenType type) {
  if (type < 0 || type >= TokenTypeCount) return base::Format("TokenType(%d)", int64_t{type});
  return std::string(printedNames[type]);
}

bool IsKeyword(TokenType type) {
  return type >= 0 && type < TokenTypeCount && keywordTypeSet[type];
}

TokenType LookupKeyword(std::string_view name) {
  if (name.empty() || name.size() > maxKeywordBytes) return TokenIdent;
  const int slot = firstByteSlot(static_cast<unsigned char>(name[0]));
  if (slot < 0) return TokenIdent;
  const size_t key = name.size() * slotCount + static_cast<size_t>(slot);
  for (size_t i = keyStart[key], end = keyStart[key + 1]; i < end; ++i) {
    // Words of a dozen bytes at most: compared here, not by a call.
    const char* word = keywordsByKey[i].word.data();
    size_t k = 1;
    while (k < name.size() && word[k] == name[k]) ++k;
    if (k == name.size()) return keywordsByKey[i].type;
  }
  return TokenIdent;
}

std::string_view InternFileName(std::string_view name) {
  // Each parse of an interpolation interns its file's name again: the name
  // this thread interned last is found without the lock and the set.
  static thread_local std::string_view last;
  if (!last.empty() && name == last) return last;
  // Interned names are never freed: positions refer to them for the whole run.
  static std::mutex mu;
  static auto* names = new std::unordered_set<std::string>();
  std::lock_guard<std::mutex> lock(mu);
  auto it = names->emplace(name).first;
  last = *it;
  return last;
}

std::string Position::String() const { return base::Format("%s:%d:%d", File, Line, Column); }

std::string LexError::Error() const { return Pos.String() + ": " + Message; }

std::string LexError::PrettyPrint() const {
  std::string out = Error();
  out += '\n';
  if (SourceLine.empty()) return out;
  out += "    ";
  out += SourceLine;
  out += "\n    ";
  if (Pos.Column > 1) out.append(static_cast<size_t>(Pos.Column - 1), ' ');
  out += "^\n";
  return out;
}

std::string LineOf(std::string_view source, int64_t line) {
  if (line < 1) return {};
  // Line `line` starts just after the (line-1)-th line feed. A line feed byte
  // is always the character: no byte of a longer UTF-8 sequence is below 0x80.
  size_t start = 0;
  for (int64_t n = 1; n < line; ++n) {
    size_t nl = source.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  size_t end = source.find('\n', start);
  if (end == std::string_view::npos) end = source.size();
  std::string text;
  base::AppendReplacingInvalid(text, source.substr(start, end - start));
  return text;
}

std::string NormalizeIdent(std::string_view name) {
  static constexpr std::string_view sharpS = "\xC3\x9F";
  if (name.find(sharpS) == std::string_view::npos) return std::string(name);
  std::string out;
  out.reserve(name.size() + 4);
  for (size_t i = 0; i < name.size();) {
    if (name.substr(i, 2) == sharpS) {
      out += "ss";
      i += 2;
    } else {
      out += name[i++];
    }
  }
  return out;
}

}  // namespace brumo::lexer
