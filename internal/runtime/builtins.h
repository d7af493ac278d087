// The 22 built-in functions and the 17 type constants of the global scope.
#pragma once

#include <span>

#include "internal/base/result.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

class Environment;
class Interpreter;

// Defines the built-in functions (plain variables) and the type constants
// (constants without a declaration line) in `globals`.
void RegisterBuiltins(Environment* globals, Interpreter& interp);

// The conversion built-ins, shared with the number-facing functions.
base::Result<Value> AlsGanz(Interpreter& interp, std::span<const Value> args);
base::Result<Value> AlsKomma(Interpreter& interp, std::span<const Value> args);
base::Result<Value> AlsDezimal(Interpreter& interp, std::span<const Value> args);
base::Result<Value> AlsDezimalExakt(Interpreter& interp, std::span<const Value> args);
base::Result<Value> AlsWahrheit(Interpreter& interp, std::span<const Value> args);
base::Result<Value> Runden(Interpreter& interp, std::span<const Value> args);
base::Result<Value> Aufrunden(Interpreter& interp, std::span<const Value> args);
base::Result<Value> Abrunden(Interpreter& interp, std::span<const Value> args);
base::Result<Value> Abschneiden(Interpreter& interp, std::span<const Value> args);
base::Result<Value> FastGleich(Interpreter& interp, std::span<const Value> args);

}  // namespace brumo::runtime
