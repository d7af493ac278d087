// Shared argument checks of the liste module and the members that live in
// files of their own (callbacks, sorting, aggregates).
#pragma once

#include "internal/runtime/module_api.h"
#include "internal/stdlib/liste/messages.h"

#include <span>
#include <utility>

namespace brumo::stdlib::liste {

using runtime::EvalError;
using runtime::EvalResult;
using runtime::List;
using runtime::MemberCall;
using runtime::Value;
using runtime::ValueVector;
using Args = std::span<const Value>;

// A plain error with `format` filled in, as a member's error.
template <class... A>
EvalError Err(std::string_view format, const A&... args) {
  return EvalError(runtime::Fail(format, args...));
}

// Exactly `want` arguments, the first a list.
base::Result<List*> RequireList(const MemberCall& call, Args args, size_t want);
// Exactly `want` arguments, the first two lists.
base::Result<std::pair<List*, List*>> TwoLists(const MemberCall& call, Args args, size_t want);

// The elements as they are now: members that call back into the script
// walk this copy, so a callback that changes the list cannot make them
// read past its end. The copy lives in collector memory and keeps the
// elements reachable while the callbacks run.
inline ValueVector Snapshot(const List* l) {
  ValueVector out;
  out.reserve(l->Len());
  for (size_t i = 0; i < l->Len(); i++) out.push_back(l->At(i));
  return out;
}

// Members that call back into the script (liste_callbacks.cpp).
EvalResult<Value> Gefiltert(MemberCall& call, Args args);
EvalResult<Value> Filtere(MemberCall& call, Args args);
EvalResult<Value> Abgebildet(MemberCall& call, Args args);
EvalResult<Value> Gruppiert(MemberCall& call, Args args);
EvalResult<Value> Gesammelt(MemberCall& call, Args args);
EvalResult<Value> GezipptMit(MemberCall& call, Args args);
EvalResult<Value> Summe(MemberCall& call, Args args);
EvalResult<Value> Minimum(MemberCall& call, Args args);
EvalResult<Value> Maximum(MemberCall& call, Args args);
EvalResult<Value> Mittel(MemberCall& call, Args args);

// Sorting (liste_sort.cpp).
EvalResult<Value> Sortiert(MemberCall& call, Args args);
EvalResult<Value> Sortiere(MemberCall& call, Args args);

}  // namespace brumo::stdlib::liste
