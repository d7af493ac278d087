// Runtime errors, signals, the catchable set and the Fehler value.
#include "internal/runtime/errors.h"

#include "internal/base/format.h"
#include "internal/runtime/messages.h"

namespace brumo::runtime {

// Builds the errors and signals that leave evaluation and turns them into text. An EvalError is
// plain text without a position, a runtime error record, a thrown value, or a break, continue or
// return signal. Plain errors can gather prefixes through Wrap, which are joined only when the
// text is read. WrapBuiltinError gives plain errors of certain builtins a position and makes them
// catchable, which IsCatchable then reports.
std::string RuntimeError::Error() const {
  std::string out = base::Format(msg::RuntimeErrorLine, Pos.String(), Message);
  if (Stacktrace.empty()) return out;
  out += msg::StacktraceHead;
  for (const StackFrame& f : Stacktrace) {
    out += base::Format(msg::StacktraceFrame, f.FunctionName, f.CallSite.File, f.CallSite.Line);
  }
  return out;
}

EvalError::EvalError(const base::Error& plainError) : kind(Kind::Plain) {
  plain = NewStringRecord(plainError.Text());
}

EvalError EvalError::Throw(Value v, const lexer::Position& pos) {
  EvalError e(Kind::Throw);
  e.value = v;
  // The position is copied to collector memory, so it outlives the caller's; Text reads it for
  // throws that do not come from the VM.
  e.where = GcNew<lexer::Position>(pos);
  return e;
}

// The prefix and the error it wraps; the whole text once it was read.
// Lives in collector memory: the inner error stays reachable through it.
struct EvalError::Wrapped {
  const String* prefix;
  EvalError inner;
  const String* text = nullptr;
};

// Joins no text yet, so an error passing through many layers does not copy its message at each
// one. The result is Plain whatever it wraps: a wrapped throw is no longer catchable.
EvalError EvalError::Wrap(std::string_view prefix, const EvalError& inner) {
  EvalError e(Kind::Plain);
  e.wrapped = true;
  e.wrap = GcNew<Wrapped>(Wrapped{NewStringRecord(prefix), inner});
  return e;
}

std::string_view EvalError::PlainText() const {
  if (kind != Kind::Plain) return {};
  if (!wrapped) return plain != nullptr ? plain->View() : std::string_view();
  // Stored so that the returned view has a record to point into and later calls need no joining.
  // Text does not call back here for a wrapped error, so the two do not recurse endlessly.
  if (wrap->text == nullptr) wrap->text = NewStringRecord(Text());
  return wrap->text->View();
}

std::string EvalError::Text() const {
  switch (kind) {
    case Kind::Runtime:
      return runtime->Error();
    case Kind::Plain: {
      if (!wrapped) return std::string(PlainText());
      // Walks the chain of wrappers once, appending each prefix.
      std::string out;
      const EvalError* e = this;
      for (; e->wrapped; e = &e->wrap->inner) {
        // A stored text already covers this wrapper and all inside it, so the walk can end.
        // Without one, "a: " around "b: " around "c" gives "a: b: c".
        if (e->wrap->text != nullptr) {
          out += e->wrap->text->View();
          return out;
        }
        out += e->wrap->prefix->View();
      }
      out += e->Text();
      return out;
    }
    case Kind::Break:
      return std::string(msg::BreakOutside);
    case Kind::Continue:
      return std::string(msg::ContinueOutside);
    case Kind::Return:
      return std::string(msg::ReturnOutside);
    case Kind::Throw:
      if (fromVM) return base::Format(msg::UnhandledVM, Display(value));
      return base::Format(msg::Unhandled, where->String(), Display(value));
  }
  return {};
}

bool EvalError::IsCatchable() const {
  return kind == Kind::Throw || (kind == Kind::Runtime && runtime->Catchable);
}

static EvalError newRuntimeError(const lexer::Position& pos, std::string_view message,
                                 bool catchable) {
  auto* err = GcNew<RuntimeError>();
  err->Pos = pos;
  // Callers may pass a temporary, as FehlerMember does with a formatted text, so the bytes are
  // copied before it goes away.
  err->Message = CopyToHeap(message);
  err->Catchable = catchable;
  return EvalError::Runtime(err);
}

EvalError Errorf(const lexer::Position& pos, std::string_view message) {
  return newRuntimeError(pos, message, false);
}

EvalError CatchableErrorf(const lexer::Position& pos, std::string_view message) {
  return newRuntimeError(pos, message, true);
}

// Carries over message, line and column; the stack trace stays behind.
Value NewFehlerWert(const RuntimeError& err) {
  return NewFehler(err.Message, err.Pos.Line, err.Pos.Column);
}

EvalResult<Value> FehlerMember(const Fehler& f, std::string_view name, const lexer::Position& pos) {
  if (name == "nachricht") return Value::Object(ValueKind::String, f.Nachricht);
  if (name == "zeile") return Value::SmallGanz(f.Zeile);
  if (name == "spalte") return Value::SmallGanz(f.Spalte);
  return Errorf(pos, base::Format(msg::FehlerNoField, name));
}

bool IsThrowingBuiltin(std::string_view name) {
  // Any dotted name counts, whatever stands around the dot; of the undotted ones only the four
  // below do.
  if (name.find('.') != std::string_view::npos) return true;
  return name == "frage" || name == "als_ganz" || name == "als_komma" || name == "als_dezimal";
}

EvalError WrapBuiltinError(std::string_view name, const lexer::Position& pos, EvalError err) {
  if (!IsThrowingBuiltin(name)) return err;
  // Must come before the plain test, which would return a throw unchanged. The thrown value
  // survives only as its text.
  if (err.IsThrowFromVM()) return CatchableErrorf(pos, err.Text());
  // Runtime errors keep their own position and catchability.
  if (!err.IsPlain()) return err;
  return CatchableErrorf(pos, err.PlainText());
}

}  // namespace brumo::runtime
