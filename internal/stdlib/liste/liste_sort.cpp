// sortiert and sortiere: a stable merge sort on a copy of the elements,
// with the default order of numbers and texts or a script comparison.
//
// The sort never trusts its comparison to be consistent: a comparison
// function may answer anything, so the merge sort below only ever reads
// inside its bounds, whatever the answers. The first failure is kept and
// every later comparison answers "not before" without running anything.
#include "internal/stdlib/liste/liste_internal.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brumo::stdlib::liste {

using runtime::Fail;
using runtime::TypeName;

// Runs up to this length are sorted by insertion, which beats merging on
// short runs.
static constexpr size_t InsertionRun = 24;

template <class Less>
static void insertionSort(Value* a, size_t n, Less& less) {
  for (size_t i = 1; i < n; i++) {
    const Value x = a[i];
    size_t j = i;
    while (j > 0 && less(x, a[j - 1])) {
      a[j] = a[j - 1];
      j--;
    }
    a[j] = x;
  }
}

// Sorts a[0, n) stably; `buf` holds at least n / 2 values. An element moves
// ahead of an earlier one only when it is strictly less, which keeps equal
// elements in order.
template <class Less>
static void mergeSort(Value* a, size_t n, Value* buf, Less& less) {
  if (n <= InsertionRun) {
    insertionSort(a, n, less);
    return;
  }
  const size_t h = n / 2;
  mergeSort(a, h, buf, less);
  mergeSort(a + h, n - h, buf, less);
  if (!less(a[h], a[h - 1])) return;  // the halves are already in order
  std::copy(a, a + h, buf);
  size_t i = 0, j = h, k = 0;
  // k never passes j, so the right half is read before it is overwritten.
  while (i < h && j < n) a[k++] = less(a[j], buf[i]) ? a[j++] : buf[i++];
  while (i < h) a[k++] = buf[i++];
}

template <class Less>
static void stableSort(ValueVector& items, Less& less) {
  if (items.size() < 2) return;
  ValueVector buf(items.size() / 2 + 1);
  mergeSort(items.data(), items.size(), buf.data(), less);
}

// The default order: numbers by value, texts by their bytes, nothing else.
struct DefaultOrder {
  std::optional<EvalError> failed;

  bool operator()(const Value& a, const Value& b) {
    if (failed) return false;
    if (a.IsSmallGanz() && b.IsSmallGanz()) return a.AsSmallGanz() < b.AsSmallGanz();
    if (a.IsString() && b.IsString()) return a.Text() < b.Text();
    if (runtime::IsNumber(a) && runtime::IsNumber(b)) {
      auto c = runtime::CompareValues(a, b);
      if (c) return *c < 0;
      failed = EvalError(c.error());
      return false;
    }
    failed = EvalError(Fail(msg::SortPair, TypeName(a), TypeName(b)));
    return false;
  }
};

// Texts only: a byte comparison cannot fail.
struct TextOrder {
  bool operator()(const Value& a, const Value& b) const { return a.Text() < b.Text(); }
};

// A script comparison: a negative ganz means a goes before b.
struct ScriptOrder {
  const MemberCall& call;
  Value fn;
  std::optional<EvalError> failed;

  bool operator()(const Value& a, const Value& b) {
    if (failed) return false;
    const Value argv[2] = {a, b};
    auto r = call.Call(fn, Args(argv, 2));
    if (!r) {
      failed = std::move(r).error();
      return false;
    }
    if (r->IsSmallGanz()) return r->AsSmallGanz() < 0;
    if (r->IsBigGanz()) return r->AsBigGanz()->Mpz.Size < 0;
    failed = Err(msg::CompareResult, call.Member(), TypeName(*r));
    return false;
  }
};

// Whether the default order of `items` can fail: it cannot for small ganz
// values only and for texts only.
static bool mayFail(const ValueVector& items, bool& ints, bool& texts) {
  ints = true;
  texts = true;
  for (const Value& v : items) {
    ints = ints && v.IsSmallGanz();
    texts = texts && v.IsString();
  }
  return !ints && !texts;
}

// Sorts the elements in place without a script comparison. Lists of small
// ganz values sort by their integers, the values themselves (equal ones are
// indistinguishable, so stability holds trivially, and no key array half
// the list's size is needed beside it); texts by bytes.
static EvalResult<void> sortDefault(ValueVector& items) {
  bool ints, texts;
  mayFail(items, ints, texts);
  if (ints) {
    std::sort(items.begin(), items.end(),
              [](const Value& a, const Value& b) { return a.AsSmallGanz() < b.AsSmallGanz(); });
    return {};
  }
  if (texts) {
    TextOrder less;
    stableSort(items, less);
    return {};
  }
  DefaultOrder less;
  stableSort(items, less);
  if (less.failed) return std::move(*less.failed);
  return {};
}

// Checks the arguments and sorts a copy of the list's elements.
static EvalResult<ValueVector> sortedCopy(const MemberCall& call, Args args) {
  if (args.size() != 1 && args.size() != 2) {
    return Err(msg::SortArgCount, call.Member(), args.size());
  }
  auto l = runtime::ListArg(args[0], msg::FirstNotList, call.Member());
  if (!l) return EvalError(l.error());
  ValueVector items = Snapshot(*l);
  if (args.size() == 1) {
    auto r = sortDefault(items);
    if (!r) return std::move(r).error();
    return items;
  }
  const Value& fn = args[1];
  if (!runtime::IsCallable(fn)) return Err(msg::SecondNotFn, call.Member(), TypeName(fn));
  // Inspected before sorting, also for lists too short to compare.
  if (auto p = runtime::ParamsOf(fn); p && p->Count > 0) {
    if (!p->AllPlain) return Err(msg::CompareParamKind, call.Member());
    if (p->Count != 2) return Err(msg::CompareParamCount, call.Member(), p->Count);
  }
  ScriptOrder less{call, fn, std::nullopt};
  stableSort(items, less);
  // The comparison's own error goes back unchanged: a value thrown there
  // stays a thrown value for the caller's fange.
  if (less.failed) return std::move(*less.failed);
  return items;
}

// A compact list of ganz sorts as plain integers: equal ones are
// indistinguishable, so the order is the stable one.
static bool compactGanz(Args args) {
  return args.size() == 1 && args[0].IsList() && args[0].AsList()->Storage() == List::Store::Ganz;
}

EvalResult<Value> Sortiert(MemberCall& call, Args args) {
  if (compactGanz(args)) {
    List* copy = args[0].AsList()->Copy();
    std::span<int64_t> ints = copy->GanzItems();
    std::sort(ints.begin(), ints.end());
    return Value::Object(runtime::ValueKind::List, copy);
  }
  auto items = sortedCopy(call, args);
  if (!items) return std::move(items).error();
  return runtime::NewList(std::move(*items));
}

// After a failure the list is left exactly as it was.
EvalResult<Value> Sortiere(MemberCall& call, Args args) {
  // A default order that cannot fail sorts the list's own elements: no copy
  // of a big list lives beside it.
  if (compactGanz(args)) {
    std::span<int64_t> ints = args[0].AsList()->GanzItems();
    std::sort(ints.begin(), ints.end());
    return runtime::Nichts;
  }
  if (args.size() == 1 && args[0].IsList()) {
    ValueVector& own = args[0].AsList()->Values();
    bool ints, texts;
    if (!mayFail(own, ints, texts)) {
      auto r = sortDefault(own);
      if (!r) return std::move(r).error();
      return runtime::Nichts;
    }
  }
  auto items = sortedCopy(call, args);
  if (!items) return std::move(items).error();
  args[0].AsList()->Values() = std::move(*items);
  return runtime::Nichts;
}

}  // namespace brumo::stdlib::liste
