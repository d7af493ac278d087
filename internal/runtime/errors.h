// Runtime errors with their stack trace, the four control signals, the
// interpreter's error that carries either, the catchable set and the
// Fehler value a `fange` variable receives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.h"
#include "internal/base/result.h"
#include "internal/lexer/token.h"
#include "internal/platform/heap.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

// A called function and the place it was called from.
struct StackFrame {
  std::string_view FunctionName;  // syntax-tree text, static text or collector memory
  lexer::Position CallSite;
};

// The frames of a trace, innermost first.
using StackFrames = std::vector<StackFrame, GcAllocator<StackFrame>>;

// The positioned error of a running program. Lives in collector memory and
// owns no C++-heap memory, so errors made in a loop cost nothing to drop.
struct RuntimeError {
  lexer::Position Pos;
  std::string_view Message;  // collector memory
  StackFrames Stacktrace;    // innermost first
  bool Catchable = false;

  // "file:line:column: message", then "\nStacktrace:" and one
  // "\n  in name (file:line)" per frame when there are frames.
  std::string Error() const;
};

// The interpreter's error: a runtime error, a plain error (no position), or
// one of the signals of springe, weiter, gib and wirf. Small and cheap to
// move; a break, continue or return signal allocates nothing.
class EvalError {
 public:
  enum class Kind : uint8_t { Runtime, Plain, Break, Continue, Return, Throw };

  // A plain error with no text; only there so results can hold the type.
  EvalError() : kind(Kind::Plain), plain(nullptr) {}
  // A plain error converts implicitly, so a builtin's error passes on as is.
  EvalError(const base::Error& plain);

  static EvalError Break() { return EvalError(Kind::Break); }
  static EvalError Continue() { return EvalError(Kind::Continue); }
  static EvalError Return(Value v) {
    EvalError e(Kind::Return);
    e.value = v;
    return e;
  }
  // `wirf value` at `pos`.
  static EvalError Throw(Value v, const lexer::Position& pos);
  // A plain error whose text is `prefix` followed by the text of `inner`.
  // The text is put together only when read, so a failure passed up
  // through many wrappers (a long chain of module imports) costs time and
  // memory in proportion to the final text, not to its square.
  static EvalError Wrap(std::string_view prefix, const EvalError& inner);
  // `wirf value` of the bytecode machine: caught alike, but its text when it
  // leaves the program is "unbehandelter wirf: " and the value, no position.
  static EvalError ThrowFromVM(Value v, const lexer::Position& pos) {
    EvalError e = Throw(v, pos);
    e.fromVM = true;
    return e;
  }
  static EvalError Runtime(RuntimeError* err) {
    EvalError e(Kind::Runtime);
    e.runtime = err;
    return e;
  }

  Kind GetKind() const { return kind; }
  bool IsPlain() const { return kind == Kind::Plain; }
  bool IsBreak() const { return kind == Kind::Break; }
  bool IsContinue() const { return kind == Kind::Continue; }
  bool IsReturn() const { return kind == Kind::Return; }
  bool IsThrow() const { return kind == Kind::Throw; }
  bool IsThrowFromVM() const { return kind == Kind::Throw && fromVM; }

  // The returned or thrown value; nichts for the other kinds.
  Value SignalValue() const { return value; }
  // The runtime error; null for the other kinds. Attach the stack trace
  // through this pointer, once, on the way up.
  RuntimeError* Runtime() const { return kind == Kind::Runtime ? runtime : nullptr; }
  // The text of a plain error.
  std::string_view PlainText() const;

  // The text printed when the error leaves the program: the runtime error's
  // Error(), a plain error's text, or the signal's own text.
  std::string Text() const;

  // `fange` may catch it: a thrown value or a catchable runtime error.
  bool IsCatchable() const;

 private:
  explicit EvalError(Kind k) : kind(k) {}
  struct Wrapped;

  Kind kind;
  bool wrapped = false;  // a Plain error made by Wrap
  bool fromVM = false;   // Throw
  Value value;           // Return, Throw
  union {
    RuntimeError* runtime;         // Runtime
    const String* plain;           // Plain
    Wrapped* wrap;                 // Plain made by Wrap, collector memory
    const lexer::Position* where;  // Throw, collector memory
  };
};

template <class T>
using EvalResult = base::Result<T, EvalError>;

// A runtime error at `pos` that `fange` cannot catch.
EvalError Errorf(const lexer::Position& pos, std::string_view message);
// A runtime error at `pos` that `fange` can catch.
EvalError CatchableErrorf(const lexer::Position& pos, std::string_view message);

// A Fehler value from a runtime error: its message without position, its
// line and column; the stack trace is dropped.
Value NewFehlerWert(const RuntimeError& err);

// The member read `f.name` at `pos`: nachricht, zeile, spalte; any other
// name is a runtime error that cannot be caught.
EvalResult<Value> FehlerMember(const Fehler& f, std::string_view name, const lexer::Position& pos);

// True for every module function (a name with ".") and the four built-ins
// frage, als_ganz, als_komma and als_dezimal.
bool IsThrowingBuiltin(std::string_view name);

// The error of a call of the builtin `name` at `pos`: signals and runtime
// errors pass unchanged, and so does a plain error of a builtin that is not
// throwing; a plain error of a throwing builtin becomes a catchable runtime
// error at the call, and so does a value the bytecode machine threw in a
// callback of a throwing builtin ("unbehandelter wirf: …"), so that every
// callback path of the machine gives fange the same kind of error.
EvalError WrapBuiltinError(std::string_view name, const lexer::Position& pos, EvalError err);

}  // namespace brumo::runtime
