// The interpreter's creation, calls of any callable value, the call stack
// with its traces, the text form with als_text, and the standard streams.
#include "internal/runtime/interpreter.h"

#include "internal/base/format.h"
#include "internal/platform/platform.h"
#include "internal/runtime/builtins.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/module_api.h"
#include "internal/runtime/module_loader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brumo::runtime {

namespace imsg = msg::interp;

// The size of the read-ahead buffer of `frage`.
static constexpr size_t StdinBufferSize = 4096;

// The global environment exists before the body runs, and RegisterBuiltins fills it here, so the
// built-ins are in place before a program starts. When the working directory cannot be determined,
// baseDir keeps its initial value and creation still succeeds.
Interpreter::Interpreter() : globals(NewEnvironment()) {
  auto cwd = platform::AbsolutePath(".");
  if (cwd) baseDir = *cwd;
  RegisterBuiltins(globals, *this);
}

// Defined here because destroying the unique_ptr to ModuleLoader needs the complete type, which
// this file includes.
Interpreter::~Interpreter() = default;

// The loader is made at the first request and then kept, so all later loads go through the same
// object. It receives baseDir as it stands at that first request.
ModuleLoader& Interpreter::Loader() {
  if (!loader) loader = std::make_unique<ModuleLoader>(*this, baseDir);
  return *loader;
}

EvalResult<Module*> Interpreter::LoadModule(std::string_view name, const lexer::Position& pos) {
  return Loader().Load(name, pos);
}

void Interpreter::WriteOut(std::string_view bytes) { platform::WriteProgramOutput(bytes); }

// Collects pieces from the read-ahead buffer until a line break or the end of input. What lies
// behind the break stays in stdinBuffer for the next call: after reading "ab\ncd" the first call
// returns "ab" and leaves stdinPos at 3, and the next one starts at "cd".
base::Result<std::string> Interpreter::ReadLine() {
  std::string line;
  bool readAny = false;
  while (true) {
    if (stdinPos == stdinBuffer.size()) {
      // The end is remembered, so later calls do not read from the stream again.
      if (stdinEof) break;
      stdinBuffer.resize(StdinBufferSize);
      ssize_t n;
      // A signal can interrupt read before any byte arrives; that is no input error, so the read
      // is repeated.
      do {
        n = ::read(0, stdinBuffer.data(), StdinBufferSize);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        // Size and position are both set to 0, so the next call finds the buffer used up and
        // reaches the stdinEof test.
        stdinBuffer.clear();
        stdinPos = 0;
        stdinEof = true;
        // A failing read is reported only if this call has no bytes yet. Otherwise the part
        // already collected is returned as the line.
        if (n < 0 && !readAny) {
          return base::Error(base::Format(imsg::InputError, std::string(strerror(errno))));
        }
        break;
      }
      // read may deliver fewer bytes than asked for. Without the cut, the search below would run
      // over leftover filler and add it to the line.
      stdinBuffer.resize(static_cast<size_t>(n));
      stdinPos = 0;
    }
    const size_t start = stdinPos;
    const size_t nl = stdinBuffer.find('\n', start);
    // Set for an empty line as well, so a lone line break returns an empty text and not the
    // end-of-input error.
    readAny = true;
    if (nl != std::string::npos) {
      // The line break is included and removed after the loop. That way a "\r" at the end of one
      // buffer and the "\n" at the start of the next are stripped together.
      line.append(stdinBuffer, start, nl + 1 - start);
      stdinPos = nl + 1;
      break;
    }
    line.append(stdinBuffer, start, std::string::npos);
    stdinPos = stdinBuffer.size();
  }
  // A last line without a line break still counts; only an input that ended
  // before anything was read is an error.
  if (!readAny) return base::Error(base::Format(imsg::InputError, imsg::Eof));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

FunctionRunner::~FunctionRunner() = default;

// By default a runner adds no frames; one that keeps its own call frames overrides this for
// AttachTrace.
void FunctionRunner::TraceFromTree(StackFrames&, const lexer::Position&) {}
Engine::~Engine() = default;

// A built-in comes in one of two forms: Member gets a MemberCall that carries the position, while
// Fn gets only the interpreter and finds its place through the Enter/Leave pair. Errors of both
// pass through WrapBuiltinError with the name and the call position.
EvalResult<Value> Interpreter::CallBuiltin(const Builtin& b, std::span<const Value> args,
                                           const lexer::Position& pos) {
  if (b.Member != nullptr) {
    MemberCall call(*this, b, pos);
    auto m = b.Member(call, args);
    if (m) return std::move(*m);
    return WrapBuiltinError(b.Name, pos, std::move(m).error());
  }
  const lexer::Position* before = EnterBuiltinCall(&pos);
  auto r = b.Fn(*this, args);
  // Runs before the result is examined, so the earlier position is put back on failure too.
  // Built-ins can nest, for instance when one calls a method that calls another.
  LeaveBuiltinCall(before);
  if (r) return std::move(*r);
  return WrapBuiltinError(b.Name, pos, std::move(r).error());
}

EvalResult<Value> Interpreter::CallValue(Value callee, std::span<const Value> args,
                                         const lexer::Position& pos) {
  switch (callee.Kind()) {
    case ValueKind::Function: {
      Function* fn = callee.AsFunction();
      // A function without a Body has no tree to walk and must run as bytecode; the others go to
      // the engine.
      if (fn->Body == nullptr) return CallCompiled(fn, args, pos);
      return engine->CallFunction(fn, args, pos);
    }
    case ValueKind::BoundMethod:
      return CallBoundMethod(*callee.AsBoundMethod(), args, pos);
    case ValueKind::Builtin:
      return CallBuiltin(*callee.AsBuiltin(), args, pos);
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::Module:
      break;
  }
  return Fail(pos, imsg::NotCallable, TypeName(callee));
}

EvalResult<Value> Interpreter::CallBoundMethod(const BoundMethod& bm, std::span<const Value> args,
                                               const lexer::Position& pos) {
  // Method is tested for null before its Body is read; a bound method without a Function goes to
  // the engine.
  if (bm.Method != nullptr && bm.Method->Body == nullptr) return CallCompiledMethod(bm, args, pos);
  return engine->CallMethod(bm, args, pos);
}

EvalResult<Value> Interpreter::CallCompiled(Function* fn, std::span<const Value> args,
                                            const lexer::Position& pos) {
  // Both a bytecode runner and the function's own bytecode are needed. If either is missing, the
  // call fails with an error that names the function.
  if (bytecodeRunner == nullptr || fn->Bytecode == nullptr) {
    return Fail(pos, imsg::FunctionNeedsVM, fn->Name);
  }
  return bytecodeRunner->CallFunction(fn, args, pos);
}

// Reads bm.Method without a null test, so callers must have checked it, as CallBoundMethod does.
EvalResult<Value> Interpreter::CallCompiledMethod(const BoundMethod& bm,
                                                  std::span<const Value> args,
                                                  const lexer::Position& pos) {
  if (bytecodeRunner == nullptr || bm.Method->Bytecode == nullptr) {
    return Fail(pos, imsg::MethodNeedsVM, bm.Name);
  }
  return bytecodeRunner->CallMethod(bm, args, pos);
}

// Both limits are tested before anything is stored, so a refused call leaves callDepth unchanged
// and has no frame to remove.
EvalResult<void> Interpreter::PushFrame(std::string_view name, const lexer::Position& pos,
                                        const Class* klass) {
  if (callDepth >= static_cast<size_t>(MaxCallStackDepth)) {
    return Fail(pos, imsg::StackTooDeep, MaxCallStackDepth);
  }
  // The depth count alone is not enough: calls with deeply nested expressions use more native
  // stack each and can exhaust it long before the count is reached.
  if (platform::StackBelow(stackFloor)) return Fail(pos, imsg::StackExhausted);
  // The frame keeps the address of pos, not a copy, so the position must stay alive until the
  // frame is removed; AttachTrace reads it through CallSite.
  callStack[callDepth++] = CallFrame{name, klass, &pos};
  return {};
}

void Interpreter::AttachTrace(EvalError& err, const lexer::Position& pos) {
  RuntimeError* re = err.Runtime();
  // An error that already has a trace keeps it. The first call, made nearest to the failure,
  // decides, and outer callers cannot overwrite it with a shorter stack.
  if (re == nullptr || !re->Stacktrace.empty()) return;
  // The bytecode machine runs the program: its frames and these interleave.
  if (bytecodeRunner != nullptr) {
    bytecodeRunner->TraceFromTree(re->Stacktrace, pos);
    return;
  }
  const size_t k = callDepth;
  re->Stacktrace.reserve(k + 1);
  if (k == 0) {
    re->Stacktrace.push_back(StackFrame{imsg::TopLevel, pos});
    return;
  }
  // Each line pairs a function with the place reached inside it, which is the call site stored in
  // the frame above. If the top level calls f at A, f calls g at B and g fails at C, the trace
  // reads g at C, f at B, top level at A.
  re->Stacktrace.push_back(StackFrame{frameName(callStack[k - 1]), pos});
  // The test lowers j before the body runs, so j goes from k - 2 down to 0 and the unsigned
  // counter never indexes below 0. With a single frame the body does not run.
  for (size_t j = k - 1; j-- > 0;) {
    re->Stacktrace.push_back(StackFrame{frameName(callStack[j]), *callStack[j + 1].CallSite});
  }
  re->Stacktrace.push_back(StackFrame{imsg::TopLevel, *callStack[0].CallSite});
}

std::string_view Interpreter::frameName(const CallFrame& f) {
  return f.Klass == nullptr ? f.Name : methodFrameName(f.Klass, f.Name);
}

// Joins class and method with a dot once and reuses the result for later traces. The key holds the
// address of the method name, not a copy, so those characters must stay in place as long as the
// entry exists.
std::string_view Interpreter::methodFrameName(const Class* klass, std::string_view method) {
  const FrameNameKey key{klass, method.data(), method.size()};
  auto it = frameNames.find(key);
  if (it != frameNames.end()) return it->second;
  // The joined string is a temporary that ends with this statement, while the cache and the trace
  // keep only views. The text therefore has to move to the heap first.
  std::string_view name = CopyToHeap(std::string(klass->Name) + "." + std::string(method));
  frameNames.emplace(key, name);
  return name;
}

// A container that cannot be shown (self-containing or too deep): positioned
// when the caller has a position, else (sag, als_text) a plain error that
// shows its message alone.
static EvalError displayFailure(const lexer::Position& pos, std::string text) {
  if (pos.Line == 0) return EvalError(base::Error(std::move(text)));
  return Errorf(pos, text);
}

// An instance is shown by its als_text method if its class has one, else by Display. Other values
// go through DisplayText, whose failure becomes an error here.
base::Result<std::string, EvalError> Interpreter::DisplayWithMagic(const Value& v,
                                                                   const lexer::Position& pos) {
  if (v.Kind() == ValueKind::Instance) {
    Instance* inst = v.AsInstance();
    // The method runs program code, so showing a value can fail with whatever error that code
    // raises.
    if (Function* f = LookupMethod(inst->Class, "als_text")) {
      const BoundMethod bm{inst, f, "als_text"};
      // Called by a built-in without a place, the method is called from
      // the built-in's own call.
      auto r = CallBoundMethod(bm, {}, pos.Line != 0 ? pos : BuiltinCallPos());
      if (!r) return std::move(r).error();
      // The text is copied into a string of its own, so the result does not depend on the returned
      // value staying alive.
      if (r->IsString()) return std::string(r->Text());
      // An instance may have no class; the message then uses a general word in place of the class
      // name.
      std::string_view cls = inst->Class ? inst->Class->Name : imsg::InstanceWord;
      return Fail(pos, imsg::MagicTextResult, cls, TypeName(*r));
    }
    return Display(v);
  }
  if (v.IsString()) return std::string(v.Text());
  bool tooBig = false;
  auto t = DisplayText(v, &tooBig);
  // A text too big for memory is refused like a text join that is.
  if (!t && tooBig && pos.Line != 0) return CatchableErrorf(pos, t.error().Text());
  if (!t) return displayFailure(pos, t.error().Text());
  return std::move(*t);
}

}  // namespace brumo::runtime
