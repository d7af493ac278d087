// The tree-walking engine: runs a program's syntax tree statement by
// statement on the shared run state, with the caches that make that fast
// (literal values, name places, facts about function bodies).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/platform/memory.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/lifting.h"
#include "internal/runtime/treewalk/flow.h"
#include "internal/runtime/treewalk/sites.h"
#include "internal/runtime/value.h"

namespace brumo::parser {
struct Program;
struct Statement;
struct Expression;
struct Block;
struct CallExpression;
struct FunctionParam;
struct NumberLiteral;
struct ConstListLiteral;
struct Identifier;
struct StringLiteral;
struct ClassDecl;
struct ThisExpression;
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

namespace brumo::runtime::treewalk {

// The names under which a method's scope holds its receiver and, for
// `super`, the class that wrote the method.
inline constexpr std::string_view ThisName = "dies";
inline constexpr std::string_view SuperAnchorName = "__brumo_super_anchor__";
// The method `neu` calls on a new instance.
inline constexpr std::string_view ConstructorName = "neu";

class TreeWalker final : public Engine {
 public:
  // An engine on `interp`'s run state; it makes itself the interpreter's
  // engine. Make it with operator new (traced memory): its caches hold
  // values. It must live as long as `interp` runs code.
  explicit TreeWalker(Interpreter& interp);
  ~TreeWalker() override;
  TreeWalker(const TreeWalker&) = delete;
  TreeWalker& operator=(const TreeWalker&) = delete;

  // Runs the program's top-level statements in the global scope. A runtime
  // error that leaves the program carries its stack trace.
  base::Result<void, EvalError> Run(const parser::Program& program);

  EvalResult<Value> CallFunction(Function* fn, std::span<const Value> args,
                                 const lexer::Position& pos) override;
  EvalResult<Value> CallMethod(const BoundMethod& bm, std::span<const Value> args,
                               const lexer::Position& pos) override;
  EvalResult<Value> RunModuleStatement(const parser::Statement& s, Environment* env) override;

  // Tells the site of every name node below `s` how many scopes around it
  // can never hold its name (the scope pass of resolve.cpp); run on each
  // top-level statement before it runs.
  static void resolveScopes(const parser::Statement& s, std::vector<NameSite>& names);
  // How many names a body can declare into its call's scope (at most; very
  // many when it holds a statement the scope pass does not know).
  static size_t declaredNames(const parser::Block& body);

  // Whether a block holds a `gib` with a value other than the literal nichts.
  static bool gibtWertZurück(const parser::Block& body);

 private:
  Interpreter& interp;

  // The error a Flow::Pending() stands for, kept here (traced memory) from
  // the node that failed until someone takes it: a `fange`, or the engine
  // boundary that hands back an EvalResult.
  EvalError pending;
  bool hasPending = false;
  // Keeps `err` as the pending error; a signal becomes its own flow.
  [[gnu::cold, gnu::noinline]] Flow raise(EvalError err);
  // The result of code outside the tree-walker as a flow.
  Flow from(EvalResult<Value>&& r) {
    if (r) return *r;
    return raise(std::move(r).error());
  }
  // The error or signal a flow that left early stands for; takes the
  // pending error.
  [[gnu::cold, gnu::noinline]] EvalError takeError(Flow f);
  EvalResult<Value> toResult(Flow f) {
    if (f) return *f;
    return takeError(f);
  }
  // The runtime error of the pending error, or null.
  RuntimeError* pendingRuntime() const { return hasPending ? pending.Runtime() : nullptr; }
  // Gives a pending runtime error the trace of this moment (once).
  [[gnu::cold, gnu::noinline]] void attachTrace();

  // The call paths of tree code; CallFunction and CallMethod wrap them.
  Flow callFunction(Function* fn, std::span<const Value> args, const lexer::Position& pos);
  Flow callMethod(const BoundMethod& bm, std::span<const Value> args, const lexer::Position& pos);
  // A call of a tree function with plain parameters and as many arguments:
  // no argument check, the arguments enter the new scope unsearched.
  Flow callPlain(Function* fn, uint8_t facts, std::span<const Value> args,
                 const lexer::Position& pos);
  // A method called on its receiver by name (never empty), as callMethod
  // does, with less to check when its parameters are plain.
  Flow invokeMethod(Instance* receiver, Function* fn, std::string_view name,
                    std::span<const Value> args, const lexer::Position& pos);
  // The depth-limit error of a call whose frame was refused.
  [[gnu::cold, gnu::noinline]] Flow frameRefused(const Function& fn, const lexer::Position& pos);
  [[gnu::cold, gnu::noinline]] Flow frameRefused(std::string_view name, const lexer::Position& pos,
                                                 const Class* klass);

  // Evaluation. The environment is the scope the node runs in.
  Flow evalStatement(const parser::Statement& s, Environment* env);
  Flow evalBlock(const parser::Block& b, Environment* env);
  Flow evalExpression(const parser::Expression& e, Environment* env);
  // An operand or argument: read in place when quickValue can (node_values.h),
  // else evaluated.
  Flow operand(const parser::Expression& e, Environment* env);
  // operand for the side through which a chain nests (the left side of
  // `a und b und c` or `a ?? b ?? c`, the target of `l[0][0]`, `k.a.a` or
  // `f()()`): a chain nests as deep as it is long, which only the size of
  // the program bounds, so it checks the stack before each level it goes
  // down. The arithmetic and comparison operators do without (the check
  // cost 2 % of an arithmetic loop): their chains nest 60 bytes a level,
  // and the scope pass, which checks the stack, takes as much on the same
  // chain before it runs.
  Flow chained(const parser::Expression& e, Environment* env);
  // The command's stack floor (platform::StackFloor), read once, and the
  // error when a chain reaches it.
  const uintptr_t stackFloor = platform::StackFloor();
  [[gnu::cold, gnu::noinline]] Flow stackExhausted(const lexer::Position& pos);
  // The kinds evalExpression does not take itself; kept apart (and out of
  // line) so that the frequent kinds run in a small frame.
  [[gnu::noinline]] Flow evalOtherExpression(const parser::Expression& e, Environment* env);
  [[gnu::noinline]] Flow unknownName(const parser::Identifier& id);
  [[gnu::noinline]] Flow evalOtherStatement(const parser::Statement& s, Environment* env);

  // Statements.
  Flow evalIf(const parser::IfStatement& s, Environment* env);
  // branches.h: evalIf's work, and the statements of a taken branch.
  Flow ifStep(const parser::IfStatement& s, Environment* env);
  Flow branch(const parser::Block& b, Environment* env);
  [[gnu::noinline]] Flow nonBoolCondition(Value cv, const lexer::Position& pos);
  Flow evalFor(const parser::ForStatement& s, Environment* env);
  Flow evalForEach(const parser::ForEachStatement& s, Environment* env);
  Flow evalSwitch(const parser::SwitchStatement& s, Environment* env);
  Flow evalTry(const parser::TryStatement& s, Environment* env);
  Flow evalClassDecl(const parser::ClassDecl& s, Environment* env);
  Flow evalImport(const parser::ImportStatement& s, Environment* env);
  Flow evalExport(const parser::ExportStatement& s, Environment* env);
  void recordOrigin(const parser::Statement& s);
  // Define for the names of funktion, klasse, nutze and loop variables:
  // refuses to replace a constant of the same scope.
  Flow defineChecked(Environment* env, std::string_view name, Value v, const lexer::Position& pos);

  // Expressions.
  Flow evalNumber(const parser::NumberLiteral& e);
  Flow evalConstList(const parser::ConstListLiteral& e);
  Flow evalBinary(const parser::BinaryOp& e, Environment* env);
  // node_values.h: evalBinary's result read without an evaluation.
  bool quickBinary(const parser::BinaryOp& e, Environment* env, Value& out);
  // evalBinary where the operands' shape did not give the result: both
  // evaluated, the shape learned again.
  [[gnu::noinline]] Flow evalOperands(const parser::BinaryOp& e, Environment* env);
  // Records in `site` where the operands of `e` were found, for the next
  // evaluation in a scope of the same layout; `right` is the right operand.
  [[gnu::noinline]] void learnShape(const parser::BinaryOp& e, Environment* env, OpSite& site,
                                    int64_t right);
  // The operands that no inline path took.
  [[gnu::noinline]] Flow binaryGeneral(const parser::BinaryOp& e, DecodedOp op, Value l, Value r);
  Flow evalAssignment(const parser::Assignment& e, Environment* env);
  Flow unknownOperator(const parser::Assignment& e);
  Flow assignedValue(const parser::Assignment& e, Environment* env);
  Flow writeToTarget(const parser::Expression& target, Value v, Environment* env);
  Flow evalMember(const parser::MemberExpression& e, Environment* env);
  Flow memberOf(Value obj, const parser::MemberExpression& e);
  Flow evalIndex(const parser::IndexExpression& e, Environment* env);
  Flow evalSlice(const parser::SliceExpression& e, Environment* env);
  Flow evalCall(const parser::CallExpression& e, Environment* env);
  Flow evalNamedCall(const parser::CallExpression& e, Environment* env);
  // Whether `fn` called at `e` may take evalNamedCall's direct path; if so,
  // the site remembers it.
  [[gnu::noinline]] bool readyForDirectCall(const parser::CallExpression& e, Function* fn);
  Flow evalMethodCall(const parser::CallExpression& e, Environment* env);
  using ArgNodes = std::span<const std::unique_ptr<parser::Expression>>;
  Flow argsIntoScope(ArgNodes args, Environment* env, const Function& fn, Environment* callEnv);
  Environment* methodScope(const Function& fn, uint8_t facts, Environment& local,
                           Instance* receiver);
  Flow runMethod(const Function& fn, Environment* callEnv, std::string_view name,
                 const lexer::Position& pos, const Class* klass);
  // `neu`: the constructor called on the new instance with the arguments
  // the nodes give.
  Flow construct(Instance* inst, Function* ctor, ArgNodes argNodes, Environment* env,
                 const lexer::Position& pos);
  // Interpreter::CallValue, with tree functions called directly.
  Flow callValue(Value callee, std::span<const Value> args, const lexer::Position& pos);
  Flow evalArgs(std::span<const std::unique_ptr<parser::Expression>> args, Environment* env,
                ValueVector& out);
  Flow evalNew(const parser::NewExpression& e, Environment* env);
  Flow evalSuperCall(const parser::SuperCallExpression& e, Environment* env);
  Flow evalMembership(const parser::MembershipExpression& e, Environment* env);
  Flow evalRange(const parser::RangeExpression& e, Environment* env);
  Flow evalInterpolated(const parser::InterpolatedString& e, Environment* env);

  // Operators with the magic methods of classes.
  EvalResult<bool> valuesEqualWithMagic(const Value& l, const Value& r, const lexer::Position& pos);
  Flow applyComparisonWithMagic(NumOp op, const Value& l, const Value& r,
                                const lexer::Position& pos);

  // Calls.
  Flow checkArgs(const Function& fn, size_t argc, const lexer::Position& pos);
  Flow runFunctionBody(const Function& fn, std::span<const Value> args, Environment* callEnv,
                       const lexer::Position& pos);
  // The body of `fn` in its prepared scope, with `gib` caught.
  Flow runBody(const Function& fn, Environment* callEnv);
  // The result of a call of `fn` lifted to its return kind, worked out on
  // the first call; the callers ask mayLift first.
  Flow liftReturn(Function* fn, Value result, std::span<const Value> args,
                  const lexer::Position& pos);
  // The facts of a function's body and parameters (the Fact… bits of
  // call.cpp), worked out on its first call and kept in the function.
  uint8_t factsOf(Function& fn) {
    if (fn.TreeFacts != 0) return fn.TreeFacts;
    return firstFacts(fn);
  }
  [[gnu::noinline]] uint8_t firstFacts(Function& fn);
  // The scope of a call of `fn` with the given facts: `local` (in the
  // caller's native frame) unless the body can keep its scope after the
  // call; then one on the heap with room for the names the body can hold.
  Environment* callScope(const Function& fn, uint8_t facts, Environment& local);
  // Whether the body can make a function or class that keeps the call's
  // scope alive after the call (cached per body).
  bool bodyCaptures(const parser::Block& body);
  // Whether `super` appears anywhere in the body, nested functions included.
  bool bodyUsesSuper(const parser::Block& body);
  // The binding a name node reaches from `env`, or null: the scope chain
  // decides as always, but the site remembers how far out and at which place
  // it found its name, so most lookups compare one pointer.
  Binding* lookupName(const parser::Identifier& id, Environment* env);
  // The same for any name, with its site `c`.
  Binding* lookupCached(NameSite& c, std::string_view name, Environment* env);

  // What the engine learned about single nodes, by node number; grown by
  // growSites wherever a tree enters the engine.
  Sites sites;
  void growSites();
  NameSite& siteOf(const parser::Identifier& id);
  NameSite& siteOf(const parser::ThisExpression& e);
  Value& keptNumber(const parser::NumberLiteral& e);
  // node_values.h: operands read without an evaluation of their own.
  bool quickValue(const parser::Expression& e, Environment* env, Value& out);
  bool quickObject(const parser::Expression& e, Environment* env, Value& out);

  // Set by an expression statement whose expression is a call, so that the
  // procedure check lets a function without a value be called there.
  bool aufrufAlsAnweisung = false;

  // What the syntactic scans found out about a function body.
  struct BodyInfo {
    bool returnsValue;  // gibtWertZurück
    bool captures;      // bodyCaptures
    bool usesSuper;     // bodyUsesSuper
    // The Fact… bits of factsOf once a function of the body was called
    // (functions of one body share their parameters), else 0.
    mutable uint8_t facts = 0;
    // The names a call scope of the body can hold: its parameters,
    // declarations and a method's receiver (set with `facts`).
    mutable size_t scopeRoom = 0;
    // The last return-kind scan of the table `liftScans` for this body:
    // the argument kinds (one byte each) and its result.
    mutable bool liftKnown = false;
    mutable uint32_t liftArgc = 0;
    mutable uint64_t liftKinds = 0;
    mutable ReturnKindScan liftScan{};
  };
  const BodyInfo& bodyInfo(const parser::Block& body);
  // By the body's node number; made on first use, and kept in place while
  // the table grows.
  std::vector<std::unique_ptr<BodyInfo>> bodies;
  // Return-kind scans that asked for no other function, by body and the
  // argument kinds (one char each): they hold for every closure of the body.
  std::map<std::pair<const parser::Block*, std::string>, ReturnKindScan> liftScans;
};

}  // namespace brumo::runtime::treewalk
