// The text module: its builder and its thirty members. Positions, counts
// and widths are graphemes; the search members compare NFC forms.
#include "internal/stdlib/text/text.h"

#include "internal/stdlib/text/clusters.h"
#include "internal/stdlib/text/messages.h"
#include "internal/stdlib/text/text_core.h"

#include <algorithm>

namespace brumo::stdlib::text {

using runtime::Fail;
using runtime::MemberCall;
using runtime::String;
using runtime::TypeName;
using runtime::Value;
using runtime::ValueVector;
using Args = std::span<const Value>;
// Carries either a value or an error through the whole module. A member first runs the argument
// checks below, passing on the first error it meets, then works on byte views of its texts and
// wraps the outcome as a runtime value. Build registers the members and gives them one shared
// ClusterCache, which the cutting members reach through cache().
template <class T>
using Result = base::Result<T>;

// ---- argument checks ----

// Exactly `want` arguments, the first a text.
static Result<const String*> requireText(const MemberCall& call, Args args, size_t want) {
  // The count comes first, because reading args[0] is only valid once an argument is known to be
  // there. With `want` at 2 or 3, the types of the later arguments are left to the caller.
  auto n = runtime::CheckArgCount(args, want, msg::ArgCount, call.Member());
  if (!n) return n.error();
  if (!args[0].IsString()) return Fail(msg::FirstNotText, call.Member(), TypeName(args[0]));
  return args[0].AsString();
}

// Exactly two texts.
static Result<std::pair<const String*, const String*>> requireTwoTexts(const MemberCall& call,
                                                                       Args args) {
  // After this check both arguments exist, so args[1] can be read.
  auto t = requireText(call, args, 2);
  if (!t) return t.error();
  if (!args[1].IsString()) return Fail(msg::SecondNotText, call.Member(), TypeName(args[1]));
  return std::make_pair(*t, args[1].AsString());
}

// A ganz within 64 bits, named `label` in the messages.
static Result<int64_t> ganzInt(const MemberCall& call, const Value& v, std::string_view label) {
  // The type is tested before the conversion, so a failed conversion can only be reported as a
  // number that is too large.
  if (!v.IsGanz()) return Fail(msg::CountNotGanz, call.Member(), label, TypeName(v));
  auto n = runtime::GanzInt64(v);
  if (!n) return Fail(msg::CountTooLarge, call.Member(), label);
  return *n;
}

// A count n >= 0.
static Result<int64_t> countArg(const MemberCall& call, const Value& v) {
  auto n = ganzInt(call, v, msg::LabelN);
  if (!n) return n;
  // Rejecting negatives here is what lets wiederholt cast the count to an unsigned number.
  if (*n < 0) return Fail(msg::NNegative, call.Member(), *n);
  return n;
}

// A position: a ganz within 64 bits, negative counted from the end once.
static Result<int64_t> position(const MemberCall& call, const Value& v, int64_t total) {
  auto p = runtime::Int64Arg(v, msg::IndexNotGanz, msg::IndexTooLarge, call.Member());
  if (!p) return p;
  // With a total of 5, -1 becomes 4 and -7 becomes -2. The result may still be negative or past
  // the end, so each caller clamps or checks it. The sum cannot overflow, since a negative number
  // is added to a total that is not negative.
  return *p < 0 ? *p + total : *p;
}

// Relies on Build having registered the member with the cache as its state; the pointer is
// dereferenced without a check.
static ClusterCache& cache(const MemberCall& call) { return *call.State<ClusterCache>(); }

// A text of `bytes` bytes must fit in memory before it is built.
static bool fits(uint64_t bytes) { return runtime::FitsInMemory(bytes); }

// `s` in NFC, using `storage` only when the text is not its own NFC form.
static std::string_view nfc(const String& s, std::string& storage) {
  // A text flagged Latin is used as it stands, and any other is normalised into `storage`. The
  // view may then point into `storage`, which must outlive it and must not be reused for a second
  // text while the first view is needed.
  if (s.Latin) return s.View();
  storage = Nfc(s.View());
  return storage;
}

// The pieces that `forEach` hands out, as a list of texts. The walk runs
// twice, first to count them: the list's storage is made once at its size,
// with no vector of the pieces' views beside it, which doubled the memory a
// split of a large text needed on its way.
template <class ForEach>
static Value textList(ForEach&& forEach) {
  // `forEach` must hand out the same pieces on both runs, as the first only counts them and the
  // second makes the texts. It therefore has to start afresh on each call and keep no position
  // between them.
  size_t n = 0;
  forEach([&](std::string_view) { ++n; });
  ValueVector items;
  items.reserve(n);
  forEach([&](std::string_view p) { items.push_back(runtime::NewString(p)); });
  return runtime::NewList(std::move(items));
}

// ---- measuring ----

static Result<Value> laenge(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  return runtime::NewGanzInt64(runtime::GraphemeCount(**t));
}

// Size counts the bytes as stored, so "ä" in its two-byte form gives 2.
static Result<Value> bytesLaenge(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  return runtime::NewGanzInt64(static_cast<int64_t>((*t)->Size));
}

static Result<Value> zeichenLaenge(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  const String& s = **t;
  // In ASCII text each code point is one byte, so the stored size is the answer without decoding
  // anything.
  return runtime::NewGanzInt64(s.Ascii ? static_cast<int64_t>(s.Size) : CodePointCount(s.View()));
}

static Result<Value> leer(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  return runtime::BoolValue((*t)->Size == 0);
}

// ---- searching (NFC forms) ----

static Result<Value> enthaelt(MemberCall& call, Args args) {
  auto ts = requireTwoTexts(call, args);
  if (!ts) return ts.error();
  // An empty text is contained in every text, so this answers without normalising either one.
  if (ts->second->Size == 0) return runtime::True;
  std::string a, b;
  return runtime::BoolValue(nfc(*ts->first, a).find(nfc(*ts->second, b)) != std::string::npos);
}

static Result<Value> beginntMit(MemberCall& call, Args args) {
  auto ts = requireTwoTexts(call, args);
  if (!ts) return ts.error();
  // Both views are alive at once, so each text needs a storage of its own. An empty second text
  // gives true.
  std::string a, b;
  return runtime::BoolValue(nfc(*ts->first, a).starts_with(nfc(*ts->second, b)));
}

static Result<Value> endetMit(MemberCall& call, Args args) {
  auto ts = requireTwoTexts(call, args);
  if (!ts) return ts.error();
  std::string a, b;
  return runtime::BoolValue(nfc(*ts->first, a).ends_with(nfc(*ts->second, b)));
}

// The result counts the graphemes of the first text's NFC form. In "äb" with a two-byte "ä", "b"
// is found at byte 2; the first cluster ends there, so the index is 1. An empty search text is
// found at 0, even in an empty text.
static Result<Value> findeIndex(MemberCall& call, Args args) {
  auto ts = requireTwoTexts(call, args);
  if (!ts) return ts.error();
  if (ts->second->Size == 0) return runtime::NewGanzInt64(0);
  std::string a, b;
  std::string_view t = nfc(*ts->first, a);
  size_t at = t.find(nfc(*ts->second, b));
  // This must come before the conversion: given npos, ClusterIndexOfByte would walk the whole text
  // and return its length as if it were a match.
  if (at == std::string_view::npos) return runtime::Nichts;
  return runtime::NewGanzInt64(ClusterIndexOfByte(t, at));
}

static Result<Value> zaehle(MemberCall& call, Args args) {
  auto ts = requireTwoTexts(call, args);
  if (!ts) return ts.error();
  // CountOccurrences moves on by the length of the search text, so an empty one would be found at
  // the same place forever. Matches do not overlap: "aa" occurs once in "aaa".
  if (ts->second->Size == 0) return Fail(msg::EmptySearch, call.Member());
  std::string a, b;
  return runtime::NewGanzInt64(CountOccurrences(nfc(*ts->first, a), nfc(*ts->second, b)));
}

// ---- case ----

static Result<Value> grossgeschrieben(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  // The mapping goes code point by code point, so "Straße" becomes "STRAßE".
  return runtime::NewString(ToUpper((*t)->View()));
}

static Result<Value> kleingeschrieben(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  return runtime::NewString(ToLower((*t)->View()));
}

// Only the first grapheme is mapped and the rest is copied unchanged, so "hALLO" becomes "HALLO"
// and not "Hallo".
static Result<Value> kapitalisiert(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  const std::string_view s = (*t)->View();
  runtime::GraphemeCursor cur(s);
  size_t end = 0;
  // No first cluster means the text is empty, and it is returned as it is.
  if (!cur.Next(end)) return args[0];
  std::string out = ToUpper(s.substr(0, end));
  out.append(s.substr(end));
  return runtime::NewString(out);
}

// ---- trimming ----

static Result<Value> trim(const MemberCall& call, Args args, bool left, bool right) {
  // Does the work of the three trimming members, which differ only in the sides they ask for. One
  // argument strips white space; a second one gives a set of graphemes to strip instead.
  // requireText does not fit here, as it demands one exact count.
  if (args.size() != 1 && args.size() != 2) {
    return Fail(msg::TrimArgCount, call.Member(), args.size());
  }
  if (!args[0].IsString()) return Fail(msg::FirstNotText, call.Member(), TypeName(args[0]));
  const std::string_view t = args[0].Text();
  std::string_view out;
  if (args.size() == 1) {
    out = TrimWhiteSpace(t, left, right);
  } else {
    if (!args[1].IsString()) return Fail(msg::SetNotText, call.Member(), TypeName(args[1]));
    out = TrimSet(t, args[1].Text(), left, right);
  }
  // `out` is always a part of `t`, so equal sizes mean nothing was removed and the original value
  // can be returned without a new text.
  if (out.size() == t.size()) return args[0];
  return runtime::NewString(out);
}

static Result<Value> beschnitten(MemberCall& call, Args args) {
  return trim(call, args, true, true);
}
static Result<Value> linksBeschnitten(MemberCall& call, Args args) {
  return trim(call, args, true, false);
}
static Result<Value> rechtsBeschnitten(MemberCall& call, Args args) {
  return trim(call, args, false, true);
}

// ---- replacing, repeating, filling ----

static Result<Value> replace(const MemberCall& call, Args args, bool all) {
  // Matches the bytes as they are stored, without the NFC step of the searching members, so a
  // composed "ä" does not match one written with a combining mark.
  auto checked = requireText(call, args, 3);
  if (!checked) return checked.error();
  if (!args[1].IsString()) return Fail(msg::SecondNotText, call.Member(), TypeName(args[1]));
  if (!args[2].IsString()) return Fail(msg::ThirdNotText, call.Member(), TypeName(args[2]));
  const std::string_view t = args[0].Text();
  const std::string_view from = args[1].Text();
  const std::string_view to = args[2].Text();
  // Must stand before ReplacedSize, whose scan would never advance past an empty match when all
  // are replaced.
  if (from.empty()) return Fail(msg::EmptySearch, call.Member());
  // The size is worked out before anything is built. Replacing "a" by "bbb" in "banana" keeps 3
  // bytes and adds 3 times 3, so 12. No value means the size itself overflowed 64 bits.
  auto size = ReplacedSize(t, from, to, all);
  if (!size || !fits(*size)) return Fail(msg::TooLarge, call.Member());
  return runtime::NewString(Replace(t, from, to, all));
}

static Result<Value> ersetzt(MemberCall& call, Args args) { return replace(call, args, true); }
static Result<Value> ersetztErstes(MemberCall& call, Args args) {
  return replace(call, args, false);
}

static Result<Value> umgekehrt(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  const String& s = **t;
  std::string out;
  out.reserve(s.Size);
  // When each cluster is a single byte, reversing the bytes reverses the graphemes.
  if (s.OneByteClusters) {
    out.assign(s.View().rbegin(), s.View().rend());
    return runtime::NewString(out);
  }
  // Whole clusters are appended from last to first with their inner bytes in order, so a combining
  // mark stays behind its letter and multi-byte characters stay intact. The parts are views into
  // `s`.
  const std::vector<std::string_view> parts = Clusters(s.View());
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out.append(*it);
  return runtime::NewString(out);
}

// `piece` n times after `prefix` and before `suffix`; the size is checked
// first.
static Result<Value> repeated(const MemberCall& call, std::string_view prefix,
                              std::string_view piece, uint64_t n, std::string_view suffix) {
  const uint64_t rest = prefix.size() + suffix.size();
  // Dividing instead of multiplying keeps the check itself from overflowing. The test for an empty
  // piece comes first because it would be the divisor. Past this line, rest + n * piece.size() is
  // known to fit in 64 bits.
  if (!piece.empty() && n > (UINT64_MAX - rest) / piece.size()) {
    return Fail(msg::TooLarge, call.Member());
  }
  const uint64_t size = rest + n * piece.size();
  if (!fits(size)) return Fail(msg::TooLarge, call.Member());
  std::string out;
  out.reserve(size);
  out.append(prefix);
  // Without the test for an empty piece, a huge count would keep the loop running to append
  // nothing.
  for (uint64_t i = 0; i < n && !piece.empty(); i++) out.append(piece);
  out.append(suffix);
  return runtime::NewString(out);
}

static Result<Value> wiederholt(MemberCall& call, Args args) {
  auto t = requireText(call, args, 2);
  if (!t) return t.error();
  auto n = countArg(call, args[1]);
  if (!n) return n.error();
  // A count of 0 gives the empty text.
  return repeated(call, "", (*t)->View(), static_cast<uint64_t>(*n), "");
}

// The width is counted in graphemes, and the shortfall becomes the number of fillers. "ab" filled
// to 5 with "*" needs 3, giving "***ab" on the left or "ab***" on the right.
static Result<Value> pad(const MemberCall& call, Args args, bool left) {
  auto t = requireText(call, args, 3);
  if (!t) return t.error();
  auto width = ganzInt(call, args[1], msg::LabelWidth);
  if (!width) return width.error();
  if (*width < 0) return Fail(msg::WidthNegative, call.Member(), *width);
  if (!args[2].IsString()) return Fail(msg::FillerNotText, call.Member(), TypeName(args[2]));
  const int64_t fillerWidth = runtime::GraphemeCount(*args[2].AsString());
  // Because the filler is exactly one grapheme, the number of copies equals the number of missing
  // graphemes, however many bytes it takes.
  if (fillerWidth != 1) return Fail(msg::FillerWidth, call.Member(), fillerWidth);
  const int64_t current = runtime::GraphemeCount(**t);
  // A text that is already wide enough is returned whole, never cut. This also keeps the
  // difference below positive, so the cast to unsigned holds.
  if (current >= *width) return args[0];
  const auto n = static_cast<uint64_t>(*width - current);
  const std::string_view s = (*t)->View();
  if (left) return repeated(call, "", args[2].Text(), n, s);
  return repeated(call, s, args[2].Text(), n, "");
}

static Result<Value> gefuelltLinks(MemberCall& call, Args args) { return pad(call, args, true); }
static Result<Value> gefuelltRechts(MemberCall& call, Args args) { return pad(call, args, false); }

// ---- cutting ----

static Result<Value> scheibe(MemberCall& call, Args args) {
  auto t = requireText(call, args, 3);
  if (!t) return t.error();
  const int64_t total = runtime::GraphemeCount(**t);
  auto von = position(call, args[1], total);
  if (!von) return von.error();
  auto bis = position(call, args[2], total);
  if (!bis) return bis.error();
  const int64_t first = std::max<int64_t>(*von, 0);
  const int64_t last = std::min<int64_t>(*bis, total - 1);
  // Covers crossed bounds, ranges wholly outside the text and the empty text, where `last` is at
  // most -1.
  if (last < first) return runtime::NewString("");
  auto s = cache(call).Slice(**t, first, last);
  if (!s) return runtime::NewString("");
  // A slice as long as the text is the text, so the existing value is returned.
  if (s->size() == (*t)->Size) return args[0];
  return runtime::NewString(*s);
}

static Result<Value> zeichenBei(MemberCall& call, Args args) {
  auto t = requireText(call, args, 2);
  if (!t) return t.error();
  const int64_t total = runtime::GraphemeCount(**t);
  auto p = position(call, args[1], total);
  if (!p) return p.error();
  // Unlike scheibe, a position outside the text is an error here. The range is tested before the
  // cache is asked, so only positions from 0 to total - 1 reach Slice.
  auto s = *p < 0 || *p >= total ? std::nullopt : cache(call).Slice(**t, *p, *p);
  if (!s) return Fail(msg::IndexOutOfRange, *p, total);
  return runtime::NewString(*s);
}

static Result<Value> firstOrLast(const MemberCall& call, Args args, bool first) {
  auto t = requireText(call, args, 2);
  if (!t) return t.error();
  auto n = countArg(call, args[1]);
  if (!n) return n.error();
  const int64_t total = runtime::GraphemeCount(**t);
  // Asking for more graphemes than there are gives the whole text.
  const int64_t m = std::min(*n, total);
  // Handled apart because the slice would otherwise end before it starts, at -1 for the first
  // graphemes.
  if (m == 0) return runtime::NewString("");
  if (m == total) return args[0];
  // Slice takes inclusive positions, hence the - 1. The last 2 of 5 graphemes are positions 3 to
  // 4.
  auto s = first ? cache(call).Slice(**t, 0, m - 1) : cache(call).Slice(**t, total - m, total - 1);
  return runtime::NewString(s.value_or(""));
}

static Result<Value> ersteN(MemberCall& call, Args args) { return firstOrLast(call, args, true); }
static Result<Value> letzteN(MemberCall& call, Args args) { return firstOrLast(call, args, false); }

// ---- splitting and joining ----

static Result<Value> zerlegt(MemberCall& call, Args args) {
  auto t = requireText(call, args, 2);
  if (!t) return t.error();
  if (!args[1].IsString()) return Fail(msg::SplitSepNotText, TypeName(args[1]));
  // With an empty separator the split position would never move, and the walk would not end.
  if (args[1].AsString()->Size == 0) return Fail(msg::SplitSepEmpty);
  const std::string_view text = (*t)->View();
  const std::string_view sep = args[1].Text();
  // Empty pieces are kept: "a,,b" split at "," gives "a", "" and "b", and an empty text gives a
  // list with one empty text.
  return textList([&](auto&& f) { ForEachSplitPart(text, sep, f); });
}

static Result<Value> zeilen(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  const std::string_view text = (*t)->View();
  // "a\nb\n" gives two lines, since one final break is dropped, while an empty text gives an empty
  // list.
  return textList([&](auto&& f) { ForEachLine(text, f); });
}

static Result<Value> woerter(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  const std::string_view text = (*t)->View();
  // Runs of white space count as one gap and yield no empty words, so a text of nothing but white
  // space gives an empty list.
  return textList([&](auto&& f) { ForEachWord(text, f); });
}

static Result<Value> zeichen(MemberCall& call, Args args) {
  auto t = requireText(call, args, 1);
  if (!t) return t.error();
  return runtime::Graphemes((*t)->View());
}

static Result<Value> verkettet(MemberCall& call, Args args) {
  // The count is checked directly because requireText would insist that the first argument is a
  // text.
  auto n = runtime::CheckArgCount(args, 2, msg::ArgCount, call.Member());
  if (!n) return n.error();
  if (!args[0].IsList()) return Fail(msg::JoinNotList, TypeName(args[0]));
  if (!args[1].IsString()) return Fail(msg::JoinSepNotText, TypeName(args[1]));
  const ValueVector& items = args[0].AsList()->Values();
  // All elements are checked before joining starts, so a wrong one is reported with its position
  // and type and no result is begun.
  for (size_t i = 0; i < items.size(); i++) {
    if (!items[i].IsString()) return Fail(msg::JoinItemNotText, i, TypeName(items[i]));
  }
  // Straight into the result: a copy built first held the text twice.
  auto joined = runtime::NewStringConcat(items, args[1].AsString());
  if (!joined) return Fail(msg::TooLarge, call.Member());
  return *joined;
}

// Creates the module and registers its members under their German names, with umlauts where the
// C++ names spell them out.
runtime::Module* Build(runtime::Interpreter&) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("text", msg::Doc);
  // One cache serves the whole module, so scheibe, zeichen_bei, erste_n and letzte_n share its
  // entries.
  auto* clusterCache = runtime::GcNew<ClusterCache>();
  auto def = [&](std::string_view name, runtime::MemberFn fn) {
    // Each member gets the cache as its state, including those that do not use it. A new member
    // defined through `def` can therefore call cache() without further setup.
    runtime::DefineFunction(m, name, fn, clusterCache);
  };
  def("länge", PlainMember<laenge>);
  def("bytes_länge", PlainMember<bytesLaenge>);
  def("zeichen_länge", PlainMember<zeichenLaenge>);
  def("leer", PlainMember<leer>);
  def("enthält", PlainMember<enthaelt>);
  def("beginnt_mit", PlainMember<beginntMit>);
  def("endet_mit", PlainMember<endetMit>);
  def("finde_index", PlainMember<findeIndex>);
  def("zähle", PlainMember<zaehle>);
  def("großgeschrieben", PlainMember<grossgeschrieben>);
  def("kleingeschrieben", PlainMember<kleingeschrieben>);
  def("kapitalisiert", PlainMember<kapitalisiert>);
  def("beschnitten", PlainMember<beschnitten>);
  def("links_beschnitten", PlainMember<linksBeschnitten>);
  def("rechts_beschnitten", PlainMember<rechtsBeschnitten>);
  def("ersetzt", PlainMember<ersetzt>);
  def("ersetzt_erstes", PlainMember<ersetztErstes>);
  def("umgekehrt", PlainMember<umgekehrt>);
  def("wiederholt", PlainMember<wiederholt>);
  def("gefüllt_links", PlainMember<gefuelltLinks>);
  def("gefüllt_rechts", PlainMember<gefuelltRechts>);
  def("scheibe", PlainMember<scheibe>);
  def("zeichen_bei", PlainMember<zeichenBei>);
  def("erste_n", PlainMember<ersteN>);
  def("letzte_n", PlainMember<letzteN>);
  def("zerlegt", PlainMember<zerlegt>);
  def("zeilen", PlainMember<zeilen>);
  def("wörter", PlainMember<woerter>);
  def("zeichen", PlainMember<zeichen>);
  def("verkettet", PlainMember<verkettet>);
  return m;
}

}  // namespace brumo::stdlib::text
