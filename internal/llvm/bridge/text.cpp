// The text module of built programs on the interpreter's value-free text
// core: grapheme clusters, NFC searches, case mapping, trimming, replacing
// and splitting give the same bytes on both engines.
#include "internal/llvm/bridge/text.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/base/graphemes.h"
#include "internal/base/utf8.h"
#include "internal/platform/heap.h"
#include "internal/stdlib/text/messages.h"
#include "internal/stdlib/text/text_core.h"

#include <algorithm>
#include <vector>

namespace textmsg = brumo::stdlib::text::msg;
namespace core = brumo::stdlib::text;
using namespace brumo::llvm::bridge;
using brumo::base::ClusterCount;
using brumo::base::Format;
using brumo::base::GraphemeCursor;

namespace {

// The same bound the interpreter keeps: no text beyond this many bytes is
// built, so an enormous count is a catchable error, not a crash.
constexpr uint64_t MaxTextBytes = uint64_t{1} << 32;

// Bytes from cluster `first` to cluster `last`, both included, with
// 0 <= first <= last < the count.
std::string_view clusterSlice(std::string_view s, int64_t first, int64_t last) {
  return brumo::base::ClusterSlice(s, first, last).value_or(std::string_view());
}

// A text with its cluster count, cut by cluster.
struct Clustered {
  std::string_view s;
  int64_t count = 0;
  bool oneByte = false;
  // Clusters `first` to `last`, both included, as clusterSlice takes them.
  std::string_view Slice(int64_t first, int64_t last) const {
    if (oneByte) return s.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    return clusterSlice(s, first, last);
  }
};

// Programs that index a text character by character ask about the same
// text again and again: the answer of the first look stays in its flags.
// Two threads that look at once write the same bits.
Clustered clustered(uintptr_t h) {
  Clustered c{LookupString(h)};
  if (h == 0) {
    c.oneByte = true;
    return c;
  }
  auto* t = reinterpret_cast<brumo_text*>(h);
  uint32_t flags = __atomic_load_n(&t->reserved, __ATOMIC_RELAXED);
  if ((flags & TextClustersKnown) != 0) {
    c.oneByte = (flags & TextOneByteClusters) != 0;
  } else {
    c.oneByte = brumo::base::IsAscii(c.s) && c.s.find("\r\n") == std::string_view::npos;
    __atomic_fetch_or(&t->reserved, TextClustersKnown | (c.oneByte ? TextOneByteClusters : 0),
                      __ATOMIC_RELAXED);
  }
  c.count = c.oneByte ? static_cast<int64_t>(c.s.size()) : ClusterCount(c.s);
  return c;
}

// Texts of one ASCII character, made at their first use and shared from
// then on (texts never change, and equality compares bytes); a program that
// walks a text character by character then makes no object per character.
// Static data is a root of the collector.
uintptr_t asciiTexts[128];

// A text of the bytes of `piece`: shared when it is one ASCII character.
uintptr_t pieceText(std::string_view piece) {
  if (piece.size() != 1 || static_cast<unsigned char>(piece[0]) >= 128)
    return RegisterString(piece);
  uintptr_t& shared = asciiTexts[static_cast<unsigned char>(piece[0])];
  if (shared == 0) shared = RegisterString(piece);
  return shared;
}

// A list of new texts, one per piece that `each` hands to its callback.
// Counted first, so the list is made once at its size and every piece goes
// straight into its slot, with no list of pieces in between; the new list
// stays reachable from this frame while its texts are made.
template <class Each>
uintptr_t pieceList(Each&& each) {
  int64_t n = 0;
  each([&](std::string_view) { n++; });
  if (n == 0) return brumo_list_create();
  uintptr_t list = AllocTypedList(BRUMO_ELEM_HANDLE, n);
  uint64_t* slot = reinterpret_cast<brumo_list*>(list)->dataPtr;
  each([&](std::string_view part) { *slot++ = pieceText(part); });
  return list;
}

// The NFC form of a text, as a view of the text itself where it is its own
// form; `storage` holds it otherwise.
std::string_view nfcOf(uintptr_t h, std::string& storage) {
  return core::NfcView(LookupString(h), storage);
}

// `piece` n times between prefix and suffix, or the too-large error: the
// size is known before anything is allocated, so a result the memory
// cannot hold is an error the program can catch. Written straight into the
// new text.
uintptr_t repeated(std::string_view member, std::string_view prefix, std::string_view piece,
                   uint64_t n, std::string_view suffix, int64_t line, int64_t col) {
  uint64_t rest = prefix.size() + suffix.size();
  if (!piece.empty() && n > (MaxTextBytes - rest) / piece.size()) {
    Raise(Format(textmsg::TooLarge, member), line, col);
    return 0;
  }
  const uint64_t size = rest + (piece.empty() ? 0 : n * piece.size());
  char* bytes = nullptr;
  uintptr_t out = 0;
  if (brumo::platform::FitsInMemory(size)) out = NewTagged(BRUMO_TAG_TEXT, size, bytes);
  if (out == 0) {
    Raise(Format(textmsg::TooLarge, member), line, col);
    return 0;
  }
  char* p = std::copy(prefix.begin(), prefix.end(), bytes);
  for (uint64_t i = 0; i < n && !piece.empty(); i++) p = std::copy(piece.begin(), piece.end(), p);
  std::copy(suffix.begin(), suffix.end(), p);
  return out;
}

}  // namespace

int64_t brumo_text_länge(uintptr_t h) { return clustered(h).count; }
// länge(t) of a text: the same count as text.länge.
int64_t brumo_string_länge(uintptr_t h) { return clustered(h).count; }
int64_t brumo_text_bytes_länge(uintptr_t h) { return static_cast<int64_t>(LookupString(h).size()); }
int64_t brumo_text_zeichen_länge(uintptr_t h) { return core::CodePointCount(LookupString(h)); }
int8_t brumo_text_leer(uintptr_t h) { return LookupString(h).empty() ? 1 : 0; }

int8_t brumo_text_enthält(uintptr_t s, uintptr_t sub) {
  if (LookupString(sub).empty()) return 1;
  std::string a, b;
  return nfcOf(s, a).find(nfcOf(sub, b)) != std::string_view::npos ? 1 : 0;
}
int8_t brumo_text_beginnt_mit(uintptr_t s, uintptr_t sub) {
  std::string a, b;
  return nfcOf(s, a).starts_with(nfcOf(sub, b)) ? 1 : 0;
}
int8_t brumo_text_endet_mit(uintptr_t s, uintptr_t sub) {
  std::string a, b;
  return nfcOf(s, a).ends_with(nfcOf(sub, b)) ? 1 : 0;
}

int64_t brumo_text_zähle(uintptr_t s, uintptr_t sub, int64_t line, int64_t col) {
  if (LookupString(sub).empty()) {
    Raise(Format(textmsg::EmptySearch, "zähle"), line, col);
    return 0;
  }
  std::string a, b;
  return core::CountOccurrences(nfcOf(s, a), nfcOf(sub, b));
}

int64_t brumo_text_finde_index(uintptr_t s, uintptr_t sub, int8_t* outHas) {
  *outHas = 1;
  if (LookupString(sub).empty()) return 0;
  std::string a, b;
  std::string_view t = nfcOf(s, a);
  size_t at = t.find(nfcOf(sub, b));
  if (at == std::string_view::npos) {
    *outHas = 0;
    return 0;
  }
  return core::ClusterIndexOfByte(t, at);
}

// Case mapping writes ASCII text straight into the new text object; other
// text goes through the code-point mapping.
template <bool (*Ascii)(std::string_view, char*), std::string (*Full)(std::string_view)>
static uintptr_t mappedCase(uintptr_t h) {
  std::string_view s = LookupString(h);
  char* out = nullptr;
  uintptr_t t = NewTagged(BRUMO_TAG_TEXT, s.size(), out);
  if (t == 0 || Ascii(s, out)) return t;
  return RegisterString(Full(s));
}

uintptr_t brumo_text_großgeschrieben(uintptr_t h) {
  return mappedCase<core::AsciiToUpper, core::ToUpper>(h);
}
uintptr_t brumo_text_kleingeschrieben(uintptr_t h) {
  return mappedCase<core::AsciiToLower, core::ToLower>(h);
}

uintptr_t brumo_text_kapitalisiert(uintptr_t h) {
  std::string_view s = LookupString(h);
  GraphemeCursor cur(s);
  size_t end = 0;
  if (!cur.Next(end)) return RegisterString("");
  std::string out = core::ToUpper(s.substr(0, end));
  out.append(s.substr(end));
  return RegisterString(out);
}

static uintptr_t trim(uintptr_t strH, uintptr_t setH, int8_t argCount, bool left, bool right) {
  std::string_view t = LookupString(strH);
  if (argCount < 2) return RegisterString(core::TrimWhiteSpace(t, left, right));
  return RegisterString(core::TrimSet(t, LookupString(setH), left, right));
}
uintptr_t brumo_text_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount) {
  return trim(strH, setH, argCount, true, true);
}
uintptr_t brumo_text_links_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount) {
  return trim(strH, setH, argCount, true, false);
}
uintptr_t brumo_text_rechts_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount) {
  return trim(strH, setH, argCount, false, true);
}

uintptr_t brumo_text_umgekehrt(uintptr_t h) {
  std::vector<std::string_view> parts = core::Clusters(LookupString(h));
  std::string out;
  out.reserve(LookupString(h).size());
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out.append(*it);
  return RegisterString(out);
}

uintptr_t brumo_text_wiederholt(uintptr_t s, int64_t n, int64_t line, int64_t col) {
  if (n < 0) {
    Raise(Format(textmsg::NNegative, "wiederholt", n), line, col);
    return 0;
  }
  return repeated("wiederholt", "", LookupString(s), static_cast<uint64_t>(n), "", line, col);
}

static uintptr_t replace(std::string_view member, uintptr_t s, uintptr_t old, uintptr_t neu,
                         bool all, int64_t line, int64_t col) {
  std::string_view t = LookupString(s), from = LookupString(old), to = LookupString(neu);
  if (from.empty()) {
    Raise(Format(textmsg::EmptySearch, member), line, col);
    return 0;
  }
  auto size = core::ReplacedSize(t, from, to, all);
  if (!size || *size > MaxTextBytes) {
    Raise(Format(textmsg::TooLarge, member), line, col);
    return 0;
  }
  return RegisterString(core::Replace(t, from, to, all));
}
uintptr_t brumo_text_ersetzt(uintptr_t s, uintptr_t old, uintptr_t neu, int64_t line, int64_t col) {
  return replace("ersetzt", s, old, neu, true, line, col);
}
uintptr_t brumo_text_ersetzt_erstes(uintptr_t s, uintptr_t old, uintptr_t neu, int64_t line,
                                    int64_t col) {
  return replace("ersetzt_erstes", s, old, neu, false, line, col);
}

uintptr_t brumo_text_scheibe(uintptr_t h, int64_t startIdx, int64_t endIdx) {
  Clustered c = clustered(h);
  int64_t total = c.count;
  int64_t first = startIdx < 0 ? startIdx + total : startIdx;
  int64_t last = endIdx < 0 ? endIdx + total : endIdx;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, total - 1);
  if (last < first) return RegisterString("");
  return pieceText(c.Slice(first, last));
}

uintptr_t brumo_text_zeichen_bei(uintptr_t h, int64_t idx, int64_t line, int64_t col) {
  Clustered c = clustered(h);
  int64_t total = c.count;
  int64_t p = idx < 0 ? idx + total : idx;
  if (p < 0 || p >= total) {
    Raise(Format(textmsg::IndexOutOfRange, p, total), line, col);
    return 0;
  }
  return pieceText(c.Slice(p, p));
}

static uintptr_t firstOrLast(std::string_view member, uintptr_t h, int64_t n, bool first,
                             int64_t line, int64_t col) {
  if (n < 0) {
    Raise(Format(textmsg::NNegative, member, n), line, col);
    return 0;
  }
  Clustered c = clustered(h);
  int64_t total = c.count;
  int64_t m = std::min(n, total);
  if (m == 0) return RegisterString("");
  return pieceText(first ? c.Slice(0, m - 1) : c.Slice(total - m, total - 1));
}
uintptr_t brumo_text_erste_n(uintptr_t h, int64_t n, int64_t line, int64_t col) {
  return firstOrLast("erste_n", h, n, true, line, col);
}
uintptr_t brumo_text_letzte_n(uintptr_t h, int64_t n, int64_t line, int64_t col) {
  return firstOrLast("letzte_n", h, n, false, line, col);
}

static uintptr_t pad(std::string_view member, uintptr_t s, int64_t width, uintptr_t filler,
                     bool left, int64_t line, int64_t col) {
  if (width < 0) {
    Raise(Format(textmsg::WidthNegative, member, width), line, col);
    return 0;
  }
  std::string_view f = LookupString(filler);
  int64_t fillerWidth = clustered(filler).count;
  if (fillerWidth != 1) {
    Raise(Format(textmsg::FillerWidth, member, fillerWidth), line, col);
    return 0;
  }
  std::string_view t = LookupString(s);
  int64_t current = clustered(s).count;
  if (current >= width) return RegisterString(t);
  auto n = static_cast<uint64_t>(width - current);
  if (left) return repeated(member, "", f, n, t, line, col);
  return repeated(member, t, f, n, "", line, col);
}
uintptr_t brumo_text_gefüllt_links(uintptr_t s, int64_t width, uintptr_t filler, int64_t line,
                                   int64_t col) {
  return pad("gefüllt_links", s, width, filler, true, line, col);
}
uintptr_t brumo_text_gefüllt_rechts(uintptr_t s, int64_t width, uintptr_t filler, int64_t line,
                                    int64_t col) {
  return pad("gefüllt_rechts", s, width, filler, false, line, col);
}

uintptr_t brumo_text_zerlegt(uintptr_t s, uintptr_t sep, int64_t line, int64_t col) {
  if (LookupString(sep).empty()) {
    Raise(textmsg::SplitSepEmpty, line, col);
    return 0;
  }
  std::string_view t = LookupString(s), by = LookupString(sep);
  return pieceList([&](auto&& f) { core::ForEachSplitPart(t, by, f); });
}
// A wiederhole over text.zerlegt(s, sep) takes the pieces one at a time
// instead of a list nothing else can reach: the separator is checked where
// the list would have been made, then each round asks for the piece at its
// byte position; 0 once none is left.
void brumo_text_zerlegt_beginn(uintptr_t sep, int64_t line, int64_t col) {
  if (LookupString(sep).empty()) Raise(textmsg::SplitSepEmpty, line, col);
}
uintptr_t brumo_text_zerlegt_teil(uintptr_t s, uintptr_t sep, int64_t* pos) {
  std::string_view t = LookupString(s);
  auto at = static_cast<size_t>(*pos);
  if (at > t.size()) return 0;
  std::string_view part = core::NextSplitPart(t, LookupString(sep), at);
  *pos = static_cast<int64_t>(at);
  return RegisterString(part);
}
uintptr_t brumo_text_zeilen(uintptr_t h) {
  std::string_view t = LookupString(h);
  return pieceList([&](auto&& f) { core::ForEachLine(t, f); });
}
uintptr_t brumo_text_wörter(uintptr_t h) {
  std::string_view t = LookupString(h);
  return pieceList([&](auto&& f) { core::ForEachWord(t, f); });
}
uintptr_t brumo_text_zeichen(uintptr_t h) {
  std::string_view t = LookupString(h);
  return pieceList([&](auto&& f) { core::ForEachCluster(t, f); });
}

uintptr_t brumo_text_verkettet(uintptr_t listH, uintptr_t sep) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  int64_t n = l == nullptr ? 0 : l->len;
  std::string_view between = LookupString(sep);
  // Measured first and written once into the new text: a growing buffer
  // would copy the whole text at every doubling.
  size_t size = n > 0 ? static_cast<size_t>(n - 1) * between.size() : 0;
  for (int64_t i = 0; i < n; i++)
    size += LookupString(static_cast<uintptr_t>(l->dataPtr[i])).size();
  char* out = nullptr;
  uintptr_t text = NewTagged(BRUMO_TAG_TEXT, size, out);
  if (text == 0) return 0;
  for (int64_t i = 0; i < n; i++) {
    if (i > 0) out = std::copy(between.begin(), between.end(), out);
    std::string_view part = LookupString(static_cast<uintptr_t>(l->dataPtr[i]));
    out = std::copy(part.begin(), part.end(), out);
  }
  return text;
}
