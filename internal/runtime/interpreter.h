// The tree-walking interpreter: the run-time state that every way of running
// a program shares (globals, modules, call stack, input and output), and the
// evaluation of statements and expressions.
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
#include "internal/runtime/environment.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/value.h"

namespace brumo::parser {
struct Program;
struct Statement;
struct Expression;
struct Block;
struct CallExpression;
struct FunctionParam;
struct NumberLiteral;
struct Identifier;
struct StringLiteral;
struct ClassDecl;
struct ImportStatement;
struct ExportStatement;
struct NewExpression;
struct SuperCallExpression;
struct MembershipExpression;
struct RangeExpression;
struct InterpolatedString;
struct BinaryOp;
struct Assignment;
struct MemberExpression;
struct IndexExpression;
struct SliceExpression;
struct IfStatement;
struct ForStatement;
struct ForEachStatement;
struct SwitchStatement;
struct TryStatement;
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

// What the bytecode machine answers when a call is offered to it.
struct CallHookAnswer {
  bool Handled = false;
  EvalResult<Value> Result = Value();
};
using VMCallHook = std::function<CallHookAnswer(Value callee, std::span<const Value> args,
                                                const lexer::Position& pos)>;

// Looks a function up by name for the return-kind scan: its parameters and
// body, or null when the name is no function with a syntax-tree body.
struct ResolvedFunction {
  const std::vector<parser::FunctionParam>* Params = nullptr;
  const parser::Block* Body = nullptr;
};
using ReturnKindResolver = std::function<ResolvedFunction(std::string_view name)>;

class Interpreter {
 public:
  // A new interpreter with the built-in functions and type constants in its
  // global scope, the process's standard streams, and the working folder as
  // base folder.
  Interpreter();
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  void SetBaseDir(std::string dir) { baseDir = std::move(dir); }
  const std::string& BaseDir() const { return baseDir; }
  void SetIdeModus(bool on) { ideModus = on; }
  bool IdeModus() const { return ideModus; }
  void SetUserArgs(std::vector<std::string> args) { userArgs = std::move(args); }
  const std::vector<std::string>& UserArgs() const { return userArgs; }

  Environment* Globals() const { return globals; }
  // Where a top-level statement of the program declared each name.
  const std::unordered_map<std::string_view, lexer::Position>& OriginOfTopLevel() const {
    return originOfTopLevel;
  }

  // Runs the program's top-level statements in the global scope. A runtime
  // error that leaves the program carries its stack trace.
  base::Result<void, EvalError> Run(const parser::Program& program);

  // Calls any callable value (the entry for module functions and callbacks).
  EvalResult<Value> CallValue(Value callee, std::span<const Value> args,
                              const lexer::Position& pos);
  // A script function, with argument check, frame and return-kind lifting.
  EvalResult<Value> CallTreeFunction(Function* fn, std::span<const Value> args,
                                     const lexer::Position& pos);
  // A method bound to its receiver; binds "dies" and the super anchor.
  EvalResult<Value> CallBoundMethod(const BoundMethod& bm, std::span<const Value> args,
                                    const lexer::Position& pos);
  void SetVMCallHook(VMCallHook hook) { vmCallHook = std::move(hook); }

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

  // For a native function that met an interpreter error (a signal or a
  // runtime error of a script function it called back): keeps the error and
  // returns a stand-in plain error; the call of the native function then
  // returns the kept error unchanged.
  base::Error PassError(EvalError err);

  // A regular expression in RE2 syntax with leftmost-first matching, or the
  // compiler's error; each pattern text is compiled once, and a failed one is
  // not tried again. Any thread may call it; the entry lives as long as the
  // interpreter.
  struct CompiledRegex {
    std::shared_ptr<const re2::RE2> Regex;  // null when Error is set
    std::string Error;
  };
  const CompiledRegex& RegexCompile(std::string_view pattern);

  // Writes to the program's standard output (no buffer of our own).
  void WriteOut(std::string_view bytes);
  // One input line for `frage`, without its line break; an error at the end
  // of the input when nothing was read.
  base::Result<std::string> ReadLine();

  // Evaluation. The environment is the scope the node runs in.
  EvalResult<Value> evalStatement(const parser::Statement& s, Environment* env);
  EvalResult<Value> evalBlock(const parser::Block& b, Environment* env);
  EvalResult<Value> evalExpression(const parser::Expression& e, Environment* env);

  // Whether a block holds a `gib` with a value other than the literal nichts.
  static bool gibtWertZurück(const parser::Block& body);

 private:
  friend class ModuleLoader;

  // Statements.
  EvalResult<Value> evalIf(const parser::IfStatement& s, Environment* env);
  EvalResult<Value> evalFor(const parser::ForStatement& s, Environment* env);
  EvalResult<Value> evalForEach(const parser::ForEachStatement& s, Environment* env);
  EvalResult<Value> evalSwitch(const parser::SwitchStatement& s, Environment* env);
  EvalResult<Value> evalTry(const parser::TryStatement& s, Environment* env);
  EvalResult<Value> evalClassDecl(const parser::ClassDecl& s, Environment* env);
  EvalResult<Value> evalImport(const parser::ImportStatement& s, Environment* env);
  EvalResult<Value> evalExport(const parser::ExportStatement& s, Environment* env);
  void recordOrigin(const parser::Statement& s);
  // Define for the names of funktion, klasse, nutze and loop variables:
  // refuses to replace a constant of the same scope.
  EvalResult<void> defineChecked(Environment* env, std::string_view name, Value v,
                                 const lexer::Position& pos);

  // Expressions.
  EvalResult<Value> evalNumber(const parser::NumberLiteral& e);
  EvalResult<Value> evalBinary(const parser::BinaryOp& e, Environment* env);
  EvalResult<Value> evalAssignment(const parser::Assignment& e, Environment* env);
  EvalResult<Value> writeToTarget(const parser::Expression& target, Value v, Environment* env);
  EvalResult<Value> evalMember(const parser::MemberExpression& e, Environment* env);
  EvalResult<Value> memberOf(Value obj, const parser::MemberExpression& e);
  EvalResult<Value> evalIndex(const parser::IndexExpression& e, Environment* env);
  EvalResult<Value> evalSlice(const parser::SliceExpression& e, Environment* env);
  EvalResult<Value> evalCall(const parser::CallExpression& e, Environment* env);
  EvalResult<void> evalArgs(std::span<const std::unique_ptr<parser::Expression>> args,
                            Environment* env, ValueVector& out);
  EvalResult<Value> evalNew(const parser::NewExpression& e, Environment* env);
  EvalResult<Value> evalSuperCall(const parser::SuperCallExpression& e, Environment* env);
  EvalResult<Value> evalMembership(const parser::MembershipExpression& e, Environment* env);
  EvalResult<Value> evalRange(const parser::RangeExpression& e, Environment* env);
  EvalResult<Value> evalInterpolated(const parser::InterpolatedString& e, Environment* env);

  // Operators with the magic methods of classes.
  EvalResult<bool> valuesEqualWithMagic(const Value& l, const Value& r, const lexer::Position& pos);
  EvalResult<Value> applyComparisonWithMagic(NumOp op, const Value& l, const Value& r,
                                             const lexer::Position& pos);
  EvalResult<int> callCompareMagic(const BoundMethod& bm, const Value& other,
                                   const lexer::Position& pos);

  // Calls.
  EvalResult<void> checkArgs(const Function& fn, size_t argc, const lexer::Position& pos);
  EvalResult<Value> runFunctionBody(const Function& fn, std::span<const Value> args,
                                    Environment* callEnv, const lexer::Position& pos);
  // A running call: the function's name, and for a method the receiver's
  // class, whose name goes in front of it in a stack trace.
  struct CallFrame {
    std::string_view Name;
    const Class* Klass;
    lexer::Position CallSite;
  };
  EvalResult<void> pushFrame(std::string_view name, const lexer::Position& pos,
                             const Class* klass = nullptr);
  std::string_view frameName(const CallFrame& f);
  void popFrame() {
    if (!callStack.empty()) callStack.pop_back();
  }
  void attachAtError(EvalError& err, const lexer::Position& pos);
  EvalResult<Value> liftReturn(Function* fn, Value result, std::span<const Value> args,
                               const lexer::Position& pos);
  bool returnsValueCached(const parser::Block& body);
  // Whether the body can make a function or class that keeps the call's
  // scope alive after the call (cached per body).
  bool bodyCaptures(const parser::Block& body);
  // Whether `super` appears anywhere in the body, nested functions included.
  bool bodyUsesSuper(const parser::Block& body);
  // The binding a name node reaches from `env`, or null: the scope chain
  // decides as always, but the scope and place where this node last found
  // its name are remembered, so the global scope need not hash the name.
  Binding* lookupName(const parser::Identifier& id, Environment* env);
  // "Class.method" for stack frames, made once per class and method name.
  std::string_view methodFrameName(const Class* klass, std::string_view method);

  Environment* globals;
  bool aufrufAlsAnweisung = false;
  std::string baseDir;
  std::unique_ptr<ModuleLoader> loader;
  std::vector<Module*> loadingStack;  // modules are also held by the loader's cache
  std::unordered_map<std::string_view, lexer::Position> originOfTopLevel;
  std::vector<std::string> userArgs;
  bool ideModus = false;
  VMCallHook vmCallHook;
  std::optional<EvalError> pendingError;
  std::mutex regexCacheMu;  // guards regexCache
  std::unordered_map<std::string, CompiledRegex> regexCache;
  std::vector<CallFrame> callStack;  // outermost first

  // Input for frage: a buffer of 4096 bytes over standard input, kept for the
  // whole run so that nothing read ahead is lost between two reads.
  std::string stdinBuffer;
  size_t stdinPos = 0;
  bool stdinEof = false;

  // Literal values made once per node: numbers, texts and their values are
  // immutable, so sharing one value per literal cannot be observed. The
  // interpreter is made with operator new (traced memory), so the values
  // in these tables stay reachable.
  std::unordered_map<const parser::Expression*, Value> literalCache;
  // What the syntactic scans found out about a function body.
  struct BodyInfo {
    bool returnsValue;  // gibtWertZurück
    bool captures;      // bodyCaptures
    bool usesSuper;     // bodyUsesSuper
  };
  const BodyInfo& bodyInfo(const parser::Block& body);
  std::unordered_map<const parser::Block*, BodyInfo> bodies;
  // A small direct-mapped cache in front of `bodies` for the hot bodies.
  static constexpr size_t BodyCacheSize = 64;
  struct BodyCacheEntry {
    const parser::Block* body = nullptr;
    const BodyInfo* info = nullptr;
  };
  BodyCacheEntry bodyCache[BodyCacheSize];
  // Open-addressing table of lookupName's places, keyed by node address.
  // A binding's place in its scope never changes (names are only appended),
  // so a remembered place stays right.
  struct NameSlot {
    const parser::Identifier* node = nullptr;
    Environment* env = nullptr;
    size_t index = 0;
    // The bytes of the binding's name: a binding never changes its name, so
    // the same pointer at that place means the same binding.
    const char* name = nullptr;
  };
  std::vector<NameSlot> nameSlots = std::vector<NameSlot>(1024);
  size_t nameSlotsUsed = 0;
  void rememberName(const parser::Identifier& id, Environment* env, size_t index, const char* name);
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

  // The key record a field assignment enters into an instance, made once
  // per assignment site: every instance a constructor fills shares it
  // (texts never change).
  const String* fieldKey(const parser::MemberExpression& m);
  std::unordered_map<const parser::MemberExpression*, const String*> fieldKeys;
};

}  // namespace brumo::runtime
