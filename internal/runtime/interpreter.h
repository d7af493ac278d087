// The run state every engine and module shares: globals, modules, the call
// stack with its traces, calling any callable value, input and output, and
// the regular-expression cache. How script code runs is an engine's business
// (Engine below): the tree-walker, or the bytecode machine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/parser/operators.h"
#include "internal/platform/memory.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/value.h"

namespace brumo::parser {
struct Block;
struct FunctionParam;
struct Statement;
}  // namespace brumo::parser

namespace re2 {
class RE2;
}

namespace brumo::runtime {

class ModuleLoader;

// The most nested script calls at once; the next one is refused with a
// runtime error, so runaway recursion ends cleanly long before the native
// stack (hundreds of MiB) could overflow.
inline constexpr int MaxCallStackDepth = 1000;

// Looks a function up by name for the return-kind scan: its parameters and
// body, or null when the name is no function with a syntax-tree body.
struct ResolvedFunction {
  const std::vector<parser::FunctionParam>* Params = nullptr;
  const parser::Block* Body = nullptr;
};
using ReturnKindResolver = std::function<ResolvedFunction(std::string_view name)>;

// What runs the function values of one kind of code: those with a syntax
// tree (the engine below), or those compiled to bytecode (the bytecode
// machine, while it runs). The interpreter reaches the code of a function
// value only through these, so no engine needs to know another.
class FunctionRunner {
 public:
  virtual ~FunctionRunner();
  // Calls a script function with its argument check, frame, and return-kind
  // lifting. Errors come back unchanged, runtime errors with their trace.
  virtual EvalResult<Value> CallFunction(Function* fn, std::span<const Value> args,
                                         const lexer::Position& pos) = 0;
  // A method bound to its receiver: binds "dies" and the super anchor.
  virtual EvalResult<Value> CallMethod(const BoundMethod& bm, std::span<const Value> args,
                                       const lexer::Position& pos) = 0;
  // The whole trace, innermost first, of an error in the innermost running
  // syntax-tree function at `pos`, when this runner runs the program: the
  // frames of both engines in the order they were entered.
  virtual void TraceFromTree(StackFrames& trace, const lexer::Position& pos);
};

// The engine that runs syntax trees: module statements and the functions
// they make.
class Engine : public FunctionRunner {
 public:
  ~Engine() override;
  // Runs one top-level statement of a module in the module's scope.
  virtual EvalResult<Value> RunModuleStatement(const parser::Statement& s, Environment* env) = 0;
};

class Interpreter {
 public:
  // A new interpreter with the built-in functions and type constants in its
  // global scope, the process's standard streams, and the working folder as
  // base folder. It has no engine until SetEngine.
  Interpreter();
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  void SetBaseDir(std::string dir) { baseDir = std::move(dir); }
  const std::string& BaseDir() const { return baseDir; }
  void SetIdeModus(bool on) { ideModus = on; }
  bool IdeModus() const { return ideModus; }

  // The place of the built-in call that runs now, where the methods a
  // built-in calls (als_text, länge of an instance) are called from; the
  // empty place when the caller gave none. An engine that calls a plain
  // built-in sets the place for the call and sets the one before back after
  // it; the place must outlive the call.
  const lexer::Position& BuiltinCallPos() const {
    static constexpr lexer::Position none{};
    return builtinCall != nullptr ? *builtinCall : none;
  }
  const lexer::Position* EnterBuiltinCall(const lexer::Position* pos) {
    const lexer::Position* before = builtinCall;
    builtinCall = pos;
    return before;
  }
  void LeaveBuiltinCall(const lexer::Position* before) { builtinCall = before; }
  void SetUserArgs(std::vector<std::string> args) { userArgs = std::move(args); }
  const std::vector<std::string>& UserArgs() const { return userArgs; }

  Environment* Globals() const { return globals; }
  // Where a top-level statement of the program declared each name.
  const std::unordered_map<std::string_view, lexer::Position>& OriginOfTopLevel() const {
    return originOfTopLevel;
  }
  // Records that a top-level statement at `pos` declared `name` (the last
  // declaration wins). `name` must outlive the run (the tree's names do).
  void NoteOrigin(std::string_view name, const lexer::Position& pos) {
    originOfTopLevel.insert_or_assign(name, pos);
  }

  // The engine that runs script functions; it must outlive the interpreter's
  // last call.
  void SetEngine(Engine* e) { engine = e; }
  Engine* ScriptEngine() const { return engine; }

  // Calls any callable value (the entry for module functions and callbacks).
  EvalResult<Value> CallValue(Value callee, std::span<const Value> args,
                              const lexer::Position& pos);
  // A built-in or module member, its plain errors made catchable where the
  // built-in throws (WrapBuiltinError).
  EvalResult<Value> CallBuiltin(const Builtin& b, std::span<const Value> args,
                                const lexer::Position& pos);
  // A script function with a syntax tree, through the engine (for the
  // bytecode machine and modules that hold a function value and its
  // arguments already).
  EvalResult<Value> CallTreeFunction(Function* fn, std::span<const Value> args,
                                     const lexer::Position& pos) {
    return engine->CallFunction(fn, args, pos);
  }
  // A method bound to its receiver, through whatever runs its code.
  EvalResult<Value> CallBoundMethod(const BoundMethod& bm, std::span<const Value> args,
                                    const lexer::Position& pos);
  // The runner of functions compiled to bytecode: the bytecode machine sets
  // itself while it runs, and null when it ends.
  void SetBytecodeRunner(FunctionRunner* r) { bytecodeRunner = r; }
  // A function or method without a syntax tree, through the bytecode
  // machine; an error when none runs it.
  EvalResult<Value> CallCompiled(Function* fn, std::span<const Value> args,
                                 const lexer::Position& pos);
  EvalResult<Value> CallCompiledMethod(const BoundMethod& bm, std::span<const Value> args,
                                       const lexer::Position& pos);

  // ---- Operations for the bytecode machine ----
  // Each takes values already evaluated and the instruction's position and
  // does what the evaluator does for the same construct (vm_ops.cpp).

  // The arithmetic and ordering operators by code, with the magic methods.
  EvalResult<Value> BinaryNumOp(NumOp op, const Value& l, const Value& r,
                                const lexer::Position& pos);
  // Equality with the magic methods gleicht and vergleicht_mit.
  EvalResult<bool> EqualValues(const Value& l, const Value& r, const lexer::Position& pos);
  // Neg and Not.
  EvalResult<Value> UnaryOpValues(parser::Operator op, const Value& v, const lexer::Position& pos);
  // `t.name`: nichts for a nichts target; a module's export only by its exact name.
  EvalResult<Value> MemberGet(const Value& target, std::string_view name, bool safe,
                              const lexer::Position& pos);
  // `t.name = v` on a map or an instance; `key` is the name's text record.
  EvalResult<Value> MemberSet(const Value& target, const String* key, Value v,
                              const lexer::Position& pos);
  EvalResult<Value> IndexGet(const Value& target, const Value& index, const lexer::Position& pos);
  EvalResult<Value> IndexSet(const Value& target, const Value& index, Value v,
                             const lexer::Position& pos);
  // The slice from start to end, both included.
  EvalResult<Value> SliceGet(const Value& target, const Value& start, const Value& end,
                             bool hasStart, bool hasEnd, const lexer::Position& pos);
  // `value in collection`.
  EvalResult<Value> MembershipTest(const Value& value, const Value& collection,
                                   const lexer::Position& pos);
  EvalResult<bool> RequireBool(const Value& v, const lexer::Position& pos, std::string_view what);
  // Joins parts that are all texts into one new text.
  static EvalResult<Value> FormatInterpolated(std::span<const Value> parts,
                                              const lexer::Position& pos);

  // The text form of a value, asking an instance's als_text method first.
  base::Result<std::string, EvalError> DisplayWithMagic(const Value& v, const lexer::Position& pos);

  // The module loader, made with the base folder of this moment on first use.
  ModuleLoader& Loader();
  // Loads a module through the loader (nutze without binding).
  EvalResult<Module*> LoadModule(std::string_view name, const lexer::Position& pos);

  void PushLoadingModule(Module* m) { loadingStack.push_back(m); }
  void PopLoadingModule() {
    if (!loadingStack.empty()) loadingStack.pop_back();
  }
  Module* CurrentLoadingModule() const {
    return loadingStack.empty() ? nullptr : loadingStack.back();
  }

  // A regular expression in RE2 syntax with leftmost-first matching, or the
  // compiler's error; each pattern text is compiled once, and a failed one is
  // not tried again. Any thread may call it; the entry lives as long as the
  // interpreter.
  struct CompiledRegex {
    std::shared_ptr<const re2::RE2> Regex;  // null when Error is set
    std::string Error;
  };
  const CompiledRegex& RegexCompile(std::string_view pattern);

  // Writes to the program's standard output (no buffer of our own); output
  // that cannot be written ends the process (platform::WriteProgramOutput).
  void WriteOut(std::string_view bytes);
  // One input line for `frage`, without its line break; an error at the end
  // of the input when nothing was read.
  base::Result<std::string> ReadLine();

  // The call stack. PushFrame refuses the call past MaxCallStackDepth, and
  // where the native stack is too short for another call (calls nested in
  // deep expressions need much of it per frame); the name, class and
  // position must outlive the frame (tree names, records and the caller's
  // position do); a method's frame shows "Class.name", made only when a
  // trace is printed.
  EvalResult<void> PushFrame(std::string_view name, const lexer::Position& pos,
                             const Class* klass = nullptr);
  // PushFrame for the hot call paths: false instead of the error when the
  // call is refused (PushFrame then makes the error).
  [[gnu::always_inline]] bool PushFrameFast(std::string_view name, const lexer::Position& pos,
                                            const Class* klass = nullptr) {
    if (callDepth >= static_cast<size_t>(MaxCallStackDepth) || platform::StackBelow(stackFloor))
        [[unlikely]]
      return false;
    callStack[callDepth++] = CallFrame{name, klass, &pos};
    return true;
  }
  void PopFrame() {
    if (callDepth > 0) --callDepth;
  }
  // Gives a runtime error without a trace the frames of this moment, the
  // innermost at `pos`; other errors and traced ones stay as they are.
  void AttachTrace(EvalError& err, const lexer::Position& pos);
  // The running syntax-tree calls, outermost first, for the bytecode
  // machine's traces: how many, a frame's name ("Class.method" for a
  // method) and the place it was called from.
  size_t CallDepth() const { return callDepth; }
  std::string_view CallFrameName(size_t j) { return frameName(callStack[j]); }
  const lexer::Position& CallFrameSite(size_t j) const { return *callStack[j].CallSite; }

 private:
  // A running call: the function's name, and for a method the receiver's
  // class, whose name goes in front of it in a stack trace.
  struct CallFrame {
    std::string_view Name;
    const Class* Klass;
    const lexer::Position* CallSite;  // copied into a trace when one is made
  };
  std::string_view frameName(const CallFrame& f);
  // "Class.method" for stack frames, made once per class and method name.
  std::string_view methodFrameName(const Class* klass, std::string_view method);

  Environment* globals;
  Engine* engine = nullptr;
  std::string baseDir;
  std::unique_ptr<ModuleLoader> loader;
  std::vector<Module*> loadingStack;  // modules are also held by the loader's cache
  std::unordered_map<std::string_view, lexer::Position> originOfTopLevel;
  std::vector<std::string> userArgs;
  bool ideModus = false;
  const lexer::Position* builtinCall = nullptr;
  FunctionRunner* bytecodeRunner = nullptr;
  std::mutex regexCacheMu;  // guards regexCache
  std::unordered_map<std::string, CompiledRegex> regexCache;
  // The running calls, outermost first: room for the deepest allowed stack
  // from the start, so a push is a store.
  std::unique_ptr<CallFrame[]> callStack = std::make_unique<CallFrame[]>(MaxCallStackDepth);
  size_t callDepth = 0;
  // The command's stack floor, read once (platform::StackFloor).
  const uintptr_t stackFloor = platform::StackFloor();

  // Input for frage: a buffer of 4096 bytes over standard input, kept for the
  // whole run so that nothing read ahead is lost between two reads.
  std::string stdinBuffer;
  size_t stdinPos = 0;
  bool stdinEof = false;

  struct FrameNameKey {
    const Class* klass;
    const char* name;
    size_t size;
    bool operator==(const FrameNameKey&) const = default;
  };
  struct FrameNameHash {
    size_t operator()(const FrameNameKey& k) const {
      return std::hash<const void*>{}(k.klass) ^ (std::hash<const void*>{}(k.name) * 31) ^ k.size;
    }
  };
  // Names live in the syntax tree or in static text, so their pointers are
  // stable keys; the same name at two addresses only costs a second entry.
  std::unordered_map<FrameNameKey, std::string_view, FrameNameHash> frameNames;
};

}  // namespace brumo::runtime
