// The liste module: its builder and the members that take no callback
// (measuring, searching, adding and removing, cutting, reversing,
// duplicates, flattening, joining and pairing).
#include "internal/stdlib/liste/liste.h"

#include "internal/stdlib/liste/liste_internal.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace brumo::stdlib::liste {

using runtime::Fail;
using runtime::TypeName;

// On the hot path of every member: the member's name is looked up only
// for a message.
base::Result<List*> RequireList(const MemberCall& call, Args args, size_t want) {
  // The count is checked first, since args[0] may not exist before that. Callers rely on it too
  // and read up to args[want - 1] unchecked.
  if (args.size() != want) return Fail(msg::ArgCount, call.Member(), want, args.size());
  if (!args[0].IsList()) return Fail(msg::FirstNotList, call.Member(), TypeName(args[0]));
  return args[0].AsList();
}

// A position for inserting (0 <= p <= length) or removing (0 <= p < length);
// a negative one counts from the end once.
static base::Result<size_t> position(const MemberCall& call, const Value& v, size_t length,
                                     bool inserting) {
  auto p = runtime::Int64Arg(v, msg::IndexNotGanz, msg::IndexTooLarge, call.Member());
  if (!p) return p.error();
  const int64_t len = static_cast<int64_t>(length);
  // With length 3, -1 becomes 2 and -4 becomes -1, which is refused. Position 3 is valid only for
  // inserting, where it means the end.
  int64_t eff = *p < 0 ? *p + len : *p;
  if (eff < 0 || eff > len || (!inserting && eff == len)) {
    // Reports the position after counting from the end, so for length 3 an argument of -4 shows as
    // -1.
    return Fail(msg::IndexOutOfRange, call.Member(), eff, len);
  }
  return static_cast<size_t>(eff);
}

// A position of `scheibe`: a ganz within 64 bits, negative from the end,
// not yet clamped.
static base::Result<int64_t> slicePosition(const MemberCall& call, const Value& v, size_t length) {
  auto p = runtime::Int64Arg(v, msg::IndexNotGanz, msg::IndexTooLarge, call.Member());
  if (!p) return p.error();
  // No range check here: with length 5, -7 gives -2, and `scheibe` clamps that to the start.
  return *p < 0 ? *p + static_cast<int64_t>(length) : *p;
}

// A count n >= 0.
static base::Result<int64_t> count(const MemberCall& call, const Value& v) {
  auto n = runtime::Int64Arg(v, msg::NNotGanz, msg::NTooLarge, call.Member());
  if (!n) return n.error();
  // Callers cast the result to an unsigned type, so a negative count must not get past this point.
  if (*n < 0) return Fail(msg::NNegative, call.Member(), *n);
  return *n;
}

// Lists of `n` values must fit in memory before they are asked for.
static bool fitsValues(uint64_t n) {
  // The division comes first because n * sizeof(Value) could wrap around and make a huge request
  // look small.
  return n <= UINT64_MAX / sizeof(Value) && runtime::FitsInMemory(n * sizeof(Value));
}

static Value newList(ValueVector items) { return runtime::NewList(std::move(items)); }

static Value copyRange(const ValueVector& items, size_t from, size_t to) {
  // Half-open: `to` is one past the last element. Needs from <= to <= items.size().
  return runtime::NewList(std::span<const Value>(items.data() + from, to - from));
}

// ---- measuring and searching ----

static EvalResult<Value> laenge(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  return runtime::NewGanzInt64(static_cast<int64_t>((*l)->Len()));
}

static EvalResult<Value> leer(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  return runtime::BoolValue((*l)->Empty());
}

// The position of the first element equal to `v`, or -1. Values nested
// too deep to compare (a list that holds itself) fail as they do with
// `==`, rather than count as unequal.
static base::Result<int64_t> find(const List* l, const Value& v) {
  for (size_t i = 0; i < l->Len(); i++) {
    // An error ends the search at once, but only if it is reached: a match earlier in the list is
    // returned before the uncomparable element is looked at.
    auto eq = runtime::ValuesEqualChecked(l->At(i), v);
    if (!eq) return eq.error();
    if (*eq) return static_cast<int64_t>(i);
  }
  return -1;
}

static EvalResult<Value> enthaelt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  // Stops at the first match, unlike `zaehle`, which has to compare the whole list.
  auto i = find(*l, args[1]);
  if (!i) return EvalError(i.error());
  return runtime::BoolValue(*i >= 0);
}

static EvalResult<Value> findeIndex(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  auto i = find(*l, args[1]);
  if (!i) return EvalError(i.error());
  // Not found is Nichts, not -1, since -1 is itself a usable position in other members, where it
  // means the last element.
  if (*i < 0) return runtime::Nichts;
  return runtime::NewGanzInt64(*i);
}

static EvalResult<Value> zaehle(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  int64_t n = 0;
  for (size_t i = 0; i < (*l)->Len(); i++) {
    // Compares against every element, so one that can't be compared fails the count even after
    // matches were found.
    auto eq = runtime::ValuesEqualChecked((*l)->At(i), args[1]);
    if (!eq) return EvalError(eq.error());
    n += *eq ? 1 : 0;
  }
  return runtime::NewGanzInt64(n);
}

// ---- adding ----

static EvalResult<Value> angehaengt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  ValueVector items;
  // Room for the extra element is reserved first, so the push_back doesn't have to move everything
  // again.
  items.reserve((*l)->Values().size() + 1);
  items.assign((*l)->Values().begin(), (*l)->Values().end());
  items.push_back(args[1]);
  return newList(std::move(items));
}

static EvalResult<Value> haengeAn(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  (*l)->Append(args[1]);
  return runtime::Nichts;
}

static EvalResult<Value> gefuellt(MemberCall& call, Args args) {
  auto argc = runtime::CheckArgCount(args, 2, msg::ArgCount, call.Member());
  if (!argc) return EvalError(argc.error());
  // Argument errors come in order: the count is judged before the start value's kind, and the
  // memory check runs last.
  auto n = count(call, args[0]);
  if (!n) return EvalError(n.error());
  // Only values that cannot be changed in place: n references to one list
  // would be one list seen n times.
  switch (args[1].Kind()) {
    case runtime::ValueKind::Ganz:
    case runtime::ValueKind::Komma:
    case runtime::ValueKind::Boolean:
    case runtime::ValueKind::String:
      break;
    case runtime::ValueKind::Nil:
    case runtime::ValueKind::Dezimal:
    case runtime::ValueKind::Geld:
    case runtime::ValueKind::List:
    case runtime::ValueKind::Map:
    case runtime::ValueKind::Range:
    case runtime::ValueKind::Bytes:
    case runtime::ValueKind::Zeit:
    case runtime::ValueKind::Antwort:
    case runtime::ValueKind::Fehler:
    case runtime::ValueKind::Type:
    case runtime::ValueKind::Function:
    case runtime::ValueKind::Builtin:
    case runtime::ValueKind::Class:
    case runtime::ValueKind::Instance:
    case runtime::ValueKind::BoundMethod:
    case runtime::ValueKind::Module:
      // Each refused kind is listed and there is no default, so a compiler can warn here when a
      // new kind is added and force a decision.
      return Err(msg::StartwertKind, TypeName(args[1]));
  }
  // Checked before the list is created, so a huge n gives a script error instead of a failed
  // allocation.
  if (!fitsValues(static_cast<uint64_t>(*n))) return Err(msg::TooLarge, call.Member());
  return Value::Object(runtime::ValueKind::List, List::NewFilled(static_cast<size_t>(*n), args[1]));
}

static EvalResult<Value> vorangestellt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  ValueVector items;
  items.reserve((*l)->Values().size() + 1);
  // Goes in first, so the old elements can follow in one block instead of being shifted.
  items.push_back(args[1]);
  items.insert(items.end(), (*l)->Values().begin(), (*l)->Values().end());
  return newList(std::move(items));
}

static EvalResult<Value> stelleVoran(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  (*l)->Values().insert((*l)->Values().begin(), args[1]);
  return runtime::Nichts;
}

static EvalResult<Value> eingefuegt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 3);
  if (!l) return EvalError(l.error());
  const ValueVector& src = (*l)->Values();
  // Inserting allows a position equal to the length, which appends. The new element ends up at
  // this position and the old one there moves back: 9 at 1 in [1, 2] gives [1, 9, 2].
  auto p = position(call, args[1], src.size(), true);
  if (!p) return EvalError(p.error());
  ValueVector items;
  items.reserve(src.size() + 1);
  items.assign(src.begin(), src.begin() + static_cast<ptrdiff_t>(*p));
  items.push_back(args[2]);
  items.insert(items.end(), src.begin() + static_cast<ptrdiff_t>(*p), src.end());
  return newList(std::move(items));
}

static EvalResult<Value> fuegeEin(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 3);
  if (!l) return EvalError(l.error());
  ValueVector& items = (*l)->Values();
  auto p = position(call, args[1], items.size(), true);
  if (!p) return EvalError(p.error());
  // Changes the caller's list itself, and only after the position was accepted. Elements behind it
  // move back by one.
  items.insert(items.begin() + static_cast<ptrdiff_t>(*p), args[2]);
  return runtime::Nichts;
}

// ---- removing ----

static EvalResult<Value> entfernt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  const ValueVector& src = (*l)->Values();
  auto p = position(call, args[1], src.size(), false);
  if (!p) return EvalError(p.error());
  ValueVector items;
  // Can't wrap below zero: for an empty list each position has already been refused.
  items.reserve(src.size() - 1);
  items.assign(src.begin(), src.begin() + static_cast<ptrdiff_t>(*p));
  // The + 1 skips the removed element. If it was the last, this range is empty.
  items.insert(items.end(), src.begin() + static_cast<ptrdiff_t>(*p) + 1, src.end());
  return newList(std::move(items));
}

static EvalResult<Value> entferne(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  ValueVector& items = (*l)->Values();
  auto p = position(call, args[1], items.size(), false);
  if (!p) return EvalError(p.error());
  // The position is strictly below the length here, as erase needs an existing element.
  items.erase(items.begin() + static_cast<ptrdiff_t>(*p));
  return runtime::Nichts;
}

static EvalResult<Value> entferntWert(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  auto i = find(*l, args[1]);
  if (!i) return EvalError(i.error());
  // Works on a copy, so the argument stays as it is. With no match the result is still a new list
  // with the same elements.
  ValueVector items = (*l)->Values();
  if (*i >= 0) items.erase(items.begin() + *i);
  return newList(std::move(items));
}

static EvalResult<Value> entferneWert(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  auto i = find(*l, args[1]);
  if (!i) return EvalError(i.error());
  // Removes the first match only: 1 from [1, 2, 1] leaves [2, 1]. Without a match nothing changes
  // and no error is raised.
  if (*i >= 0) (*l)->Values().erase((*l)->Values().begin() + *i);
  return runtime::Nichts;
}

// ---- reversing, duplicates, flattening ----

static EvalResult<Value> umgekehrt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  // Built from the reverse iterators, so the argument keeps its order.
  return newList(ValueVector((*l)->Values().rbegin(), (*l)->Values().rend()));
}

static EvalResult<Value> kehreUm(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  // Reverses in the caller's list, so other references to that list see the new order.
  std::reverse((*l)->Values().begin(), (*l)->Values().end());
  return runtime::Nichts;
}

// The elements that equal no earlier kept element, first occurrences in
// their order. Small ganz values, and texts that are their own NFC form,
// are equal exactly when their bits or bytes are, so a hash set finds the
// earlier ones; any other list compares each element with every kept one,
// failing on values nested too deep to compare.
static base::Result<ValueVector> unique(const ValueVector& src) {
  // Both flags start true and a single foreign element clears them. An empty list keeps `ints` and
  // returns an empty result from the first branch.
  bool ints = true;
  bool plainTexts = true;
  for (const Value& v : src) {
    ints = ints && v.IsSmallGanz();
    plainTexts = plainTexts && v.IsString() && v.AsString()->Latin;
  }
  ValueVector kept;
  if (ints) {
    std::unordered_set<int64_t> seen(src.size());
    for (const Value& v : src) {
      // insert reports whether the value was new, so one lookup both tests and records it.
      if (seen.insert(v.AsSmallGanz()).second) kept.push_back(v);
    }
    return kept;
  }
  if (plainTexts) {
    // The set holds views into the texts of `src`, not copies, so `src` must not change while it
    // is in use.
    std::unordered_set<std::string_view> seen(src.size());
    for (const Value& v : src) {
      if (seen.insert(v.Text()).second) kept.push_back(v);
    }
    return kept;
  }
  for (const Value& e : src) {
    bool seen = false;
    // Compares with kept elements only, so the work grows with the number of distinct values:
    // quadratic when all of them differ.
    for (const Value& k : kept) {
      auto eq = runtime::ValuesEqualChecked(k, e);
      if (!eq) return eq.error();
      if (*eq) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(e);
  }
  return kept;
}

static EvalResult<Value> einzigartig(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  auto kept = unique((*l)->Values());
  if (!kept) return EvalError(kept.error());
  return newList(std::move(*kept));
}

static EvalResult<Value> entferneDuplikate(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  // The result is complete before the list is touched, so a failed comparison leaves the list as
  // it was.
  auto kept = unique((*l)->Values());
  if (!kept) return EvalError(kept.error());
  (*l)->Values() = std::move(*kept);
  return runtime::Nichts;
}

// One level of nesting taken away; nullopt when the result cannot fit.
static std::optional<ValueVector> flat(const ValueVector& src) {
  uint64_t total = 0;
  // Adds up the exact result size first: [1, [2, 3], [[4]]] counts 1 + 2 + 1 = 4 and becomes [1,
  // 2, 3, [4]]. An empty inner list adds nothing and disappears.
  for (const Value& e : src) total += e.IsList() ? e.AsList()->Len() : 1;
  if (!fitsValues(total)) return std::nullopt;
  ValueVector out;
  out.reserve(total);
  for (const Value& e : src) {
    if (!e.IsList()) {
      out.push_back(e);
      continue;
    }
    // A list inside itself is read before anything is written.
    const List& inner = *e.AsList();
    const size_t n = inner.Len();
    for (size_t i = 0; i < n; i++) out.push_back(inner.At(i));
  }
  return out;
}

static EvalResult<Value> geflacht(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  auto items = flat((*l)->Values());
  if (!items) return Err(msg::TooLarge, call.Member());
  return newList(std::move(*items));
}

static EvalResult<Value> flache(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  // Flattened into a separate vector that replaces the old one only on success, so a result that
  // is too large leaves the list unchanged.
  auto items = flat((*l)->Values());
  if (!items) return Err(msg::TooLarge, call.Member());
  (*l)->Values() = std::move(*items);
  return runtime::Nichts;
}

// ---- cutting ----

static EvalResult<Value> scheibe(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 3);
  if (!l) return EvalError(l.error());
  const ValueVector& items = (*l)->Values();
  auto von = slicePosition(call, args[1], items.size());
  if (!von) return EvalError(von.error());
  // Unlike an end position in many languages, `bis` names the last element included.
  auto bis = slicePosition(call, args[2], items.size());
  if (!bis) return EvalError(bis.error());
  const int64_t len = static_cast<int64_t>(items.size());
  // Clamps instead of failing. For five elements with 1 and -2, `bis` becomes 3, and the elements
  // at 1, 2 and 3 are copied.
  const int64_t start = std::max<int64_t>(*von, 0);
  const int64_t end = std::min<int64_t>(*bis, len - 1);
  if (end < start) return runtime::NewList(ValueVector());
  return copyRange(items, static_cast<size_t>(start), static_cast<size_t>(end) + 1);
}

static EvalResult<Value> erste(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  // An empty list gives Nichts, not an error. The test comes first because At(0) needs an element.
  return (*l)->Empty() ? runtime::Nichts : (*l)->At(0);
}

static EvalResult<Value> letzte(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  // Len() - 1 would wrap around for an empty list, so that case is decided first.
  return (*l)->Empty() ? runtime::Nichts : (*l)->At((*l)->Len() - 1);
}

static EvalResult<Value> ersteN(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  auto n = count(call, args[1]);
  if (!n) return EvalError(n.error());
  const ValueVector& items = (*l)->Values();
  // A count above the length gives the whole list. It can't be negative, so the cast keeps its
  // value.
  return copyRange(items, 0, std::min<uint64_t>(static_cast<uint64_t>(*n), items.size()));
}

static EvalResult<Value> letzteN(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return EvalError(l.error());
  auto n = count(call, args[1]);
  if (!n) return EvalError(n.error());
  const ValueVector& items = (*l)->Values();
  // Limited to the length so that the start below can't wrap under zero. A count of 0 gives an
  // empty range at the end.
  const size_t m = std::min<uint64_t>(static_cast<uint64_t>(*n), items.size());
  return copyRange(items, items.size() - m, items.size());
}

// ---- two lists ----

base::Result<std::pair<List*, List*>> TwoLists(const MemberCall& call, Args args, size_t want) {
  // `want` must be at least 2, because args[1] is read as soon as the count has been confirmed.
  auto a = RequireList(call, args, want);
  if (!a) return a.error();
  auto b = runtime::ListArg(args[1], msg::SecondNotList, call.Member());
  if (!b) return b.error();
  return std::make_pair(*a, *b);
}

static EvalResult<Value> verbunden(MemberCall& call, Args args) {
  auto ab = TwoLists(call, args, 2);
  if (!ab) return EvalError(ab.error());
  // Both names may refer to the same list. The result is a vector of its own, so joining a list
  // with itself simply doubles it.
  const ValueVector& a = ab->first->Values();
  const ValueVector& b = ab->second->Values();
  ValueVector items;
  items.reserve(a.size() + b.size());
  items.assign(a.begin(), a.end());
  items.insert(items.end(), b.begin(), b.end());
  return newList(std::move(items));
}

static EvalResult<Value> gezippt(MemberCall& call, Args args) {
  auto ab = TwoLists(call, args, 2);
  if (!ab) return EvalError(ab.error());
  const ValueVector& a = ab->first->Values();
  const ValueVector& b = ab->second->Values();
  // Stops with the shorter list and drops the rest of the longer: [1, 2, 3] with [4, 5] gives [[1,
  // 4], [2, 5]].
  const size_t n = std::min(a.size(), b.size());
  ValueVector items;
  items.reserve(n);
  for (size_t i = 0; i < n; i++) {
    const Value pair[2] = {a[i], b[i]};
    // Each pair is a list of its own, so changing one in a script doesn't touch the others.
    items.push_back(runtime::NewList(std::span<const Value>(pair, 2)));
  }
  return newList(std::move(items));
}

runtime::Module* Build(runtime::Interpreter&) {
  using runtime::DefineFunction;
  // The names given below are what scripts call, umlauts included, while the C++ names stay ASCII.
  // In pairs such as "angehängt" and "hänge_an" the first returns a new list, and the second
  // changes its argument and returns Nichts.
  runtime::Module* m = runtime::NewStdlibModule("liste", msg::Doc);
  DefineFunction(m, "länge", laenge);
  DefineFunction(m, "leer", leer);
  DefineFunction(m, "enthält", enthaelt);
  DefineFunction(m, "finde_index", findeIndex);
  DefineFunction(m, "zähle", zaehle);
  DefineFunction(m, "angehängt", angehaengt);
  DefineFunction(m, "hänge_an", haengeAn);
  DefineFunction(m, "gefüllt", gefuellt);
  DefineFunction(m, "vorangestellt", vorangestellt);
  DefineFunction(m, "stelle_voran", stelleVoran);
  DefineFunction(m, "eingefügt", eingefuegt);
  DefineFunction(m, "füge_ein", fuegeEin);
  DefineFunction(m, "entfernt", entfernt);
  DefineFunction(m, "entferne", entferne);
  DefineFunction(m, "entfernt_wert", entferntWert);
  DefineFunction(m, "entferne_wert", entferneWert);
  DefineFunction(m, "sortiert", Sortiert);
  DefineFunction(m, "sortiere", Sortiere);
  DefineFunction(m, "umgekehrt", umgekehrt);
  DefineFunction(m, "kehre_um", kehreUm);
  DefineFunction(m, "gefiltert", Gefiltert);
  DefineFunction(m, "filtere", Filtere);
  DefineFunction(m, "abgebildet", Abgebildet);
  DefineFunction(m, "einzigartig", einzigartig);
  DefineFunction(m, "entferne_duplikate", entferneDuplikate);
  DefineFunction(m, "geflacht", geflacht);
  DefineFunction(m, "flache", flache);
  DefineFunction(m, "gruppiert", Gruppiert);
  DefineFunction(m, "gesammelt", Gesammelt);
  DefineFunction(m, "scheibe", scheibe);
  DefineFunction(m, "erste", erste);
  DefineFunction(m, "letzte", letzte);
  DefineFunction(m, "erste_n", ersteN);
  DefineFunction(m, "letzte_n", letzteN);
  DefineFunction(m, "summe", Summe);
  DefineFunction(m, "minimum", Minimum);
  DefineFunction(m, "maximum", Maximum);
  DefineFunction(m, "mittel", Mittel);
  DefineFunction(m, "verbunden", verbunden);
  DefineFunction(m, "gezippt", gezippt);
  DefineFunction(m, "gezippt_mit", GezipptMit);
  return m;
}

}  // namespace brumo::stdlib::liste
