// The liste members that call a script function for each element
// (gefiltert, filtere, abgebildet, gruppiert, gesammelt, gezippt_mit) and
// the numeric aggregates (summe, minimum, maximum, mittel).
#include "internal/stdlib/liste/liste_internal.h"

#include <algorithm>

namespace brumo::stdlib::liste {

using runtime::Fail;
using runtime::TypeName;

// Exactly two arguments: a list and a callable.
static base::Result<std::pair<List*, Value>> listAndFn(const MemberCall& call, Args args) {
  auto l = RequireList(call, args, 2);
  if (!l) return l.error();
  if (!runtime::IsCallable(args[1]))
    return Fail(msg::SecondNotFn, call.Member(), TypeName(args[1]));
  return std::make_pair(*l, args[1]);
}

// Whether the callback receives the position beside the element: a script
// function says so with a second plain parameter; a built-in gets the
// element only.
static base::Result<bool> wantsIndex(const MemberCall& call, const Value& fn) {
  auto p = runtime::ParamsOf(fn);
  if (!p) return false;
  if (!p->AllPlain) return Fail(msg::CallbackParamKind, call.Member());
  if (p->Count == 1) return false;
  if (p->Count == 2) return true;
  return Fail(msg::CallbackParamCount, call.Member(), p->Count);
}

// Calls `fn` with `args`; a failure becomes the member's error, with the
// callback's error after the member's name: a runtime error as position and
// message (the member's own error gets the stack trace), a thrown value or
// a loop signal in its printed form.
static EvalResult<Value> callBack(const MemberCall& call, const Value& fn, Args args) {
  auto r = call.Call(fn, args);
  if (r) return r;
  const runtime::RuntimeError* re = r.error().Runtime();
  if (re == nullptr) return Err(msg::Wrapped, call.Member(), r.error().Text());
  return Err(msg::Wrapped, call.Member(), base::Format("%s: %s", re->Pos.String(), re->Message));
}

// Walks a snapshot of the list, calling `fn` on each element (and its
// position when the callback wants it) and handing the result to `use`,
// which may stop the walk with an error.
template <class Use>
static EvalResult<void> forEachResult(const MemberCall& call, const ValueVector& items,
                                      const Value& fn, Use use) {
  if (items.empty()) return {};
  auto withIndex = wantsIndex(call, fn);
  if (!withIndex) return EvalError(withIndex.error());
  for (size_t i = 0; i < items.size(); i++) {
    const Value argv[2] = {items[i], runtime::NewGanzInt64(static_cast<int64_t>(i))};
    auto r = callBack(call, fn, Args(argv, *withIndex ? 2 : 1));
    if (!r) return std::move(r).error();
    auto u = use(items[i], *r);
    if (!u) return u;
  }
  return {};
}

// The elements the filter keeps, decided over a snapshot; nothing is
// changed until every callback has answered.
static EvalResult<ValueVector> kept(const MemberCall& call, Args args) {
  auto lf = listAndFn(call, args);
  if (!lf) return EvalError(lf.error());
  const ValueVector items = Snapshot(lf->first);
  ValueVector out;
  auto r = forEachResult(call, items, lf->second,
                         [&](const Value& e, const Value& res) -> EvalResult<void> {
                           if (!res.IsBool()) {
                             return Err(msg::FilterNotBool, call.Member(), TypeName(res));
                           }
                           if (res.AsBool()) out.push_back(e);
                           return {};
                         });
  if (!r) return std::move(r).error();
  return out;
}

EvalResult<Value> Gefiltert(MemberCall& call, Args args) {
  auto out = kept(call, args);
  if (!out) return std::move(out).error();
  return runtime::NewList(std::move(*out));
}

EvalResult<Value> Filtere(MemberCall& call, Args args) {
  auto out = kept(call, args);
  if (!out) return std::move(out).error();
  args[0].AsList()->Values() = std::move(*out);
  return runtime::Nichts;
}

EvalResult<Value> Abgebildet(MemberCall& call, Args args) {
  auto lf = listAndFn(call, args);
  if (!lf) return EvalError(lf.error());
  const ValueVector items = Snapshot(lf->first);
  ValueVector out;
  out.reserve(items.size());
  auto r = forEachResult(call, items, lf->second,
                         [&](const Value&, const Value& res) -> EvalResult<void> {
                           out.push_back(res);
                           return {};
                         });
  if (!r) return std::move(r).error();
  return runtime::NewList(std::move(out));
}

EvalResult<Value> Gruppiert(MemberCall& call, Args args) {
  auto lf = listAndFn(call, args);
  if (!lf) return EvalError(lf.error());
  const ValueVector items = Snapshot(lf->first);
  Value groups = runtime::NewMap();
  runtime::Map* m = groups.AsMap();
  auto r = forEachResult(call, items, lf->second,
                         [&](const Value& e, const Value& res) -> EvalResult<void> {
                           const std::string key = runtime::Display(res);
                           if (Value* g = m->Find(key)) {
                             g->AsList()->Append(e);
                           } else {
                             m->Set(key, runtime::NewList(Args(&e, 1)));
                           }
                           return {};
                         });
  if (!r) return std::move(r).error();
  return groups;
}

EvalResult<Value> Gesammelt(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 3);
  if (!l) return EvalError(l.error());
  if (!runtime::IsCallable(args[2])) return Err(msg::ThirdNotFn, call.Member(), TypeName(args[2]));
  const ValueVector items = Snapshot(*l);
  Value acc = args[1];
  for (const Value& e : items) {
    const Value argv[2] = {acc, e};
    auto r = callBack(call, args[2], Args(argv, 2));
    if (!r) return r;
    acc = *r;
  }
  return acc;
}

EvalResult<Value> GezipptMit(MemberCall& call, Args args) {
  auto ab = TwoLists(call, args, 3);
  if (!ab) return EvalError(ab.error());
  if (!runtime::IsCallable(args[2])) return Err(msg::ThirdNotFn, call.Member(), TypeName(args[2]));
  // Both snapshots are taken before the first call: a callback that
  // shortens either list cannot make this read past its end.
  const ValueVector a = Snapshot(ab->first);
  const ValueVector b = Snapshot(ab->second);
  const size_t n = std::min(a.size(), b.size());
  ValueVector out;
  out.reserve(n);
  for (size_t i = 0; i < n; i++) {
    const Value argv[2] = {a[i], b[i]};
    auto r = callBack(call, args[2], Args(argv, 2));
    if (!r) return r;
    out.push_back(*r);
  }
  return runtime::NewList(std::move(out));
}

// ---- aggregates ----

// The sum from the ganz 0: the kind of the first non-ganz element wins,
// and komma never meets dezimal.
static EvalResult<Value> sum(const MemberCall& call, const ValueVector& items) {
  Value acc = Value::SmallGanz(0);
  for (const Value& e : items) {
    if (!runtime::IsNumber(e)) return Err(msg::NotNumbers, call.Member(), TypeName(e));
    const bool kommaDezimal = (acc.IsKomma() && e.Kind() == runtime::ValueKind::Dezimal) ||
                              (acc.Kind() == runtime::ValueKind::Dezimal && e.IsKomma());
    if (kommaDezimal) return Err(msg::Wrapped, call.Member(), msg::KommaDezimal);
    auto r = runtime::ApplyBinaryInline(runtime::NumOp::Add, acc, e);
    if (!r) return Err(msg::Wrapped, call.Member(), r.error().Message);
    acc = *r;
  }
  return acc;
}

EvalResult<Value> Summe(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  return sum(call, Snapshot(*l));
}

EvalResult<Value> Mittel(MemberCall& call, Args args) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  const ValueVector items = Snapshot(*l);
  if (items.empty()) return Err(msg::MittelEmpty);
  auto s = sum(call, items);
  if (!s) return s;
  Value total = *s;
  if (total.IsKomma()) {
    auto d = runtime::KommaToDezimal(total.AsKomma());
    if (!d) return Err(msg::MittelNoDezimal, runtime::Display(total));
    total = *d;
  }
  // ganz or dezimal divided by a ganz: a dezimal to 16 places, halves away
  // from zero.
  auto q = runtime::ApplyBinary(runtime::NumOp::Div, total,
                                runtime::NewGanzInt64(static_cast<int64_t>(items.size())));
  if (!q) return Err(msg::Wrapped, call.Member(), q.error().Message);
  return *q;
}

// The first smallest (pickGreater false) or largest element, itself.
static EvalResult<Value> extremum(const MemberCall& call, Args args, bool pickGreater) {
  auto l = RequireList(call, args, 1);
  if (!l) return EvalError(l.error());
  const ValueVector items = Snapshot(*l);
  if (items.empty()) return Err(msg::ExtremumEmpty, call.Member(), call.Member());
  for (size_t i = 0; i < items.size(); i++) {
    if (!runtime::IsNumber(items[i])) {
      return Err(msg::ElementNotNumber, call.Member(), i, TypeName(items[i]));
    }
    if (runtime::IsNaN(items[i])) return items[i];
  }
  Value best = items[0];
  for (size_t i = 1; i < items.size(); i++) {
    auto c = runtime::CompareValues(items[i], best);
    if (!c) return Err(msg::Wrapped, call.Member(), c.error().Text());
    if (pickGreater ? *c > 0 : *c < 0) best = items[i];
  }
  return best;
}

EvalResult<Value> Minimum(MemberCall& call, Args args) { return extremum(call, args, false); }
EvalResult<Value> Maximum(MemberCall& call, Args args) { return extremum(call, args, true); }

}  // namespace brumo::stdlib::liste
