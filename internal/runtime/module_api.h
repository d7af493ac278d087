// The one header a standard-library module includes: the values with their
// constructors and shared operations, the registration of a module's
// members, the argument readers behind the shared message forms, and the
// call back into script functions. Nothing here depends on which engine
// runs the program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/format.h"
#include "internal/base/result.h"
#include "internal/platform/heap.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/module_registry.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/text.h"
#include "internal/runtime/value.h"

namespace re2 {
class RE2;
}

namespace brumo::runtime {

// One pattern of the interpreter's regular-expression cache: the compiled
// expression (RE2 syntax, leftmost-first), or null and the compiler's error.
// Both live as long as the interpreter.
struct CachedRegex {
  const re2::RE2* Regex = nullptr;
  std::string_view Error;
};

// One call of a module member: the interpreter the module was built for and
// the member's own record (its full name and its module's private state).
class MemberCall {
 public:
  MemberCall(Interpreter& interp, const Builtin& self) : interp(interp), self(self) {}
  // A call made at `pos`, which outlives the MemberCall: script functions
  // that the member calls back get it as their call site, so their frames
  // and argument-count errors point at the member's call.
  MemberCall(Interpreter& interp, const Builtin& self, const lexer::Position& pos)
      : interp(interp), self(self), pos(&pos) {}

  // "liste.länge"
  std::string_view Name() const;
  // "länge": the part after the module name.
  std::string_view Member() const;
  // The private state the builder gave DefineFunction, as its own type.
  template <class T>
  T* State() const;

  // Calls a script function, bound method or built-in with `args`, at the
  // member's call position when the engine gave one. Its error comes back unchanged: return it as
  // it is so that a runtime error keeps its trace and a thrown value stays thrown.
  EvalResult<Value> Call(Value callee, std::span<const Value> args) const;
  // The program's own command-line arguments.
  const std::vector<std::string>& UserArgs() const;
  // `pattern` from the interpreter's cache, compiled at its first use; a
  // pattern that failed once fails again without compiling.
  CachedRegex RegexCompile(std::string_view pattern) const;

 private:
  Interpreter& interp;
  const Builtin& self;
  const lexer::Position* pos = nullptr;
};

// A member function (MemberFn, value.h): its evaluated arguments (spreads
// already expanded) to a value or an error. A plain error (base::Error)
// becomes a catchable runtime error at the call; any other EvalError passes
// on unchanged.

// A new module record for a builder: an environment without parent, Path
// "<stdlib:" + name + ">", no exports yet, and its doc text. `name` and
// `doc` must outlive the run (string literals do).
Module* NewStdlibModule(std::string_view name, std::string_view doc);
// Defines `name` in the module's environment (first place kept, last value
// wins) and exports it. For constants.
void DefineMember(Module* m, std::string_view name, Value v);
// A Builtin named "<module>.<name>" calling `fn`, defined with DefineMember.
// `state` is handed to every call through MemberCall::State; it must be
// collector memory (GcNew) or static, so that it lives as long as the module.
void DefineFunction(Module* m, std::string_view name, MemberFn fn, void* state = nullptr);

// Adapts a member that fails only with plain errors (a base::Result<Value>
// function, which can `return Fail(...)` and pass on an argument reader's
// error directly) to MemberFn: DefineFunction(m, "x", PlainMember<x>).
template <base::Result<Value> (*Fn)(MemberCall&, std::span<const Value>)>
EvalResult<Value> PlainMember(MemberCall& call, std::span<const Value> args) {
  base::Result<Value> r = Fn(call, args);
  if (!r) return EvalError(std::move(r).error());
  return *r;
}

// A plain error with `format` filled in; the usual way to complain.
template <class... Args>
base::Error Fail(std::string_view format, const Args&... args) {
  return base::Error(base::Format(format, args...));
}

// Argument readers. Each produces the module's own complaint: `typeFormat`
// is filled with (member, type word of the value), `rangeFormat` with
// (member). Use them after the argument count is checked, left to right.
base::Result<std::string_view> TextArg(const Value& v, std::string_view typeFormat,
                                       std::string_view member);
base::Result<List*> ListArg(const Value& v, std::string_view typeFormat, std::string_view member);
// A ganz used as a machine number: within the signed 64-bit range, else
// `rangeFormat`; a value of another kind gives `typeFormat`.
base::Result<int64_t> Int64Arg(const Value& v, std::string_view typeFormat,
                               std::string_view rangeFormat, std::string_view member);
// A ganz, komma or dezimal as the nearest double, else `typeFormat`.
base::Result<double> NumberArg(const Value& v, std::string_view typeFormat,
                               std::string_view member);

// A ganz of the full unsigned value (sizes, counts, hashes).
Value NewGanzUint64(uint64_t n);

// The 64-bit value of a ganz, or nullopt for a ganz outside that range and
// for every other value.
std::optional<int64_t> GanzInt64(const Value& v);

// Number readers for numbers in outside text (JSON, CSV). A base-10
// integer with an optional leading "-", of any size; nullopt for anything
// else (no blanks, no "+").
std::optional<Value> ParseGanzText(std::string_view text);
// Decimal notation with an optional exponent as the nearest double. Beyond
// the largest finite double it fails with the reader's German description;
// below the smallest subnormal it is zero.
base::Result<double, std::string> ParseKommaText(std::string_view text);
// An exact dezimal keeping the places written ("4.20" has two), or the
// reader's German description.
base::Result<Value, std::string> ParseDezimalText(std::string_view text);

// Exactly `want` arguments, else `format` filled with (member, want, given
// count): the usual "<modul>.%s erwartet %d Argument(e), bekam %d".
base::Result<void> CheckArgCount(std::span<const Value> args, size_t want, std::string_view format,
                                 std::string_view member);

// A user function, a bound method or a built-in function (module members
// included); classes are not callables here.
bool IsCallable(const Value& v);

// The parameters a script function or bound method declares (a bound
// method's own, without the instance).
struct CallableParams {
  size_t Count = 0;
  // No parameter is a rest parameter, a pattern or has a default value.
  bool AllPlain = true;
};
// nullopt for a built-in function and for any other value.
std::optional<CallableParams> ParamsOf(const Value& callee);

// A komma as the shortest dezimal that reads back as the same double
// (0.1 gives 0.1, not its binary expansion); nullopt for NaN and the
// infinities, which have no decimal form.
std::optional<Value> KommaToDezimal(double d);

// ---- inline definitions ----

template <class T>
T* MemberCall::State() const {
  return static_cast<T*>(self.State);
}

}  // namespace brumo::runtime
