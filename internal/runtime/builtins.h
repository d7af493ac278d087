// The 22 built-in functions and the 17 type constants of the global scope.
#pragma once

#include <span>

#include "internal/base/result.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

class Environment;
class Interpreter;

// Defines the built-in functions (plain variables) and the type constants
// (constants without a declaration line) in `globals`.
void RegisterBuiltins(Environment* globals, Interpreter& interp);

// The conversion built-ins, shared with the number-facing functions and
// with the machine's interpolated texts.
EvalResult<Value> AlsText(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> AlsGanz(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> AlsKomma(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> AlsDezimal(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> AlsDezimalExakt(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> AlsWahrheit(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> Runden(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> Aufrunden(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> Abrunden(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> Abschneiden(Interpreter& interp, std::span<const Value> args);
EvalResult<Value> FastGleich(Interpreter& interp, std::span<const Value> args);

}  // namespace brumo::runtime
