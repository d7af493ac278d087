// Return-kind lifting: the operations the interpreter and the bytecode
// machine apply after a call of a script function.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "internal/runtime/errors.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/value.h"
#include "internal/zahltyp/zahltyp.h"

namespace brumo::runtime {

struct ReturnKindScan {
  zahltyp::Kind Joined = zahltyp::Unbekannt;
  bool Wall = false;  // the returns mix komma and dezimal
};

// The joined kind of a body's numeric returns for these argument kinds;
// `besucht` holds the names on the scan path (recursion gives Unbekannt).
ReturnKindScan ScanReturnKinds(const std::vector<parser::FunctionParam>* params,
                               const parser::Block* body, std::span<const zahltyp::Kind> argKinds,
                               const ReturnKindResolver& resolve,
                               const std::set<std::string, std::less<>>& besucht);

// The kind of an argument as the scan sees it: ganz, komma, dezimal,
// wahrheit or anything else.
zahltyp::Kind KindOfValue(const Value& v);

// A ganz result as komma or dezimal for those targets; anything else as is.
Value CoerceReturn(const Value& v, zahltyp::Kind target);

// Lifts one call result of `fn`, filling the function's cache on the first
// call; with mixed komma and dezimal returns, the error `wall` makes.
EvalResult<Value> HebeRückgabe(Function& fn, Value result, std::span<const Value> args,
                               const ReturnKindResolver& resolve,
                               const std::function<EvalError()>& wall);

}  // namespace brumo::runtime
