// walker.h — the checking pass over one body: decides for every statement
// and expression whether the native path can compile it, records the
// variables with their static facts and refuses everything else with the
// first positioned error. Folder-private.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "internal/base/result.h"
#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/services.h"

namespace brumo::llvm::infer {

// What the interpreters say to a top-level declaration of `name` that meets
// a name of their global scope (a built-in, a variable from line 0; a type
// constant, a constant from line 0); nothing when it meets none.
std::optional<std::string> predeclaredProblem(std::string_view name, bool isConst);

// The type of an expression and, for integers, the values it can take.
struct Typed {
  infer::Range Range;
  BrumoType Type = TypUnbekannt;
};

using CheckResult = base::Result<void, InferenceError>;
using ExprResult = base::Result<Typed, InferenceError>;

class Walker {
 public:
  Walker(FuncInfo& fn, ProgramInfo& prog) : fn(fn), prog(prog) {}

  CheckResult walkStatement(const parser::Statement* s);
  CheckResult walkStatements(const std::vector<parser::StatementPtr>& stmts);
  ExprResult walkExpression(const parser::Expression* e);

 private:
  // Statements (walker_stmt.cpp).
  CheckResult walkBinding(const std::string& name, const parser::Pattern* pattern,
                          const parser::Expression* value, bool isConst, const lexer::Position& pos,
                          std::string_view what);
  // Whether a function around this closure has a variable or parameter
  // of this name.
  bool enclosingFunctionHas(const std::string& name) const;
  bool isGlobalName(const std::string& name) const;
  // The refusal of a variable declared in a catch block under a name that
  // stands for another variable outside it; nothing elsewhere.
  std::optional<std::string> catchLocalProblem(const std::string& name) const;
  CheckResult walkReturn(const parser::ReturnStatement& s);
  CheckResult walkTry(const parser::TryStatement& s);
  CheckResult walkThrow(const parser::ThrowStatement& s);
  CheckResult walkIf(const parser::IfStatement& s);
  CheckResult walkWhile(const parser::WhileStatement& s);
  CheckResult walkFor(const parser::ForStatement& s);
  CheckResult walkForEach(const parser::ForEachStatement& s);
  std::optional<std::string> loopVarProblem(const std::string& name, BrumoType t);
  // The refusal of a function's loop variable that hides a global or an
  // enclosing function's variable which the function names outside the
  // loop: the interpreters bind the variable only once a round runs.
  std::optional<std::string> loopHidesProblem(const parser::Statement& loop,
                                              const std::string& name) const;
  // Enters a loop variable; one of another type than the variable of its
  // name becomes a variable of its own (recorded for code generation).
  std::optional<InferenceError> enterLoopVar(const parser::Statement& loop, VarInfo v);
  // Where the old variable of `name` is still read after a loop that
  // replaces it by one of another type: the first mention in the rest of
  // the enclosing blocks or in an enclosing loop's body, or in a function
  // that reads the top level's variable.
  const parser::Node* readAfterLoop(const parser::Statement& loop, const std::string& name);
  CheckResult walkBlock(const parser::Block* b);
  // The statement lists being walked with the index of the statement in
  // each, outermost first; and the bodies of the enclosing loops.
  struct Frame {
    const std::vector<parser::StatementPtr>* list;
    size_t index;
  };
  std::vector<Frame> frames;
  std::vector<const parser::Block*> loopBodies;
  std::vector<const parser::Block*> catchBlocks;  // around the statement walked
 public:
  // The top level's statements, declarations of functions and classes
  // left out (they are walked on their own).
  CheckResult walkTopLevelStatements(const std::vector<parser::StatementPtr>& stmts);

 private:
  // Names (walker_stmt.cpp).
  VarInfo* resolveVar(const std::string& name);
  std::string unbekannteVariableText(const std::string& name) const;
  // A function or method that reads the name of a top-level fange variable.
  std::optional<std::string> catchOnlyProblem(const std::string& name) const;
  std::string instanceClassNameOf(const parser::Expression* value);
  std::string listExprElemClassName(const parser::Expression* e);
  bool isAnyClassCatchVarExpr(const parser::Expression* e);
  ExprResult walkCatchVarFehlerField(const parser::MemberExpression& m);

  // Expressions (walker_expr.cpp).
  // The type of `e` by its kind's rule; walkExpression records it.
  ExprResult typeExpression(const parser::Expression& e);
  ExprResult walkNumber(const parser::NumberLiteral& n);
  ExprResult walkInterpolation(const parser::InterpolatedString& s);
  ExprResult walkListLiteral(const parser::ListLiteral& l);
  ExprResult walkMapLiteral(const parser::MapLiteral& m);
  ExprResult walkIndex(const parser::IndexExpression& ix);
  ExprResult walkMemberRead(const parser::MemberExpression& m);
  ExprResult walkCall(const parser::CallExpression& c);
  // What a call of `id`(…) runs; Callee::None for a name that names nothing
  // callable.
  CallTarget callTargetOf(const parser::Identifier& id);
  ExprResult walkBuiltinCall(const parser::CallExpression& c, const BuiltinSpec& b);
  ExprResult walkUserCall(const parser::CallExpression& c, const FuncInfo& callee);

  // Operators and assignments (walker_ops.cpp).
  ExprResult walkUnary(const parser::UnaryOp& u);
  ExprResult walkLogical(const parser::LogicalOp& l);
  ExprResult walkBinary(const parser::BinaryOp& b);
  bool isDezimalBox(const parser::Expression* e) const;
  ExprResult walkCoalesce(const parser::CoalesceOp& c);
  ExprResult walkAssignment(const parser::Assignment& a);
  ExprResult walkIdentAssign(const parser::Assignment& a, const parser::Identifier& id);
  ExprResult walkIndexAssign(const parser::Assignment& a, const parser::IndexExpression& ix);
  ExprResult walkListIndexAssign(const parser::Assignment& a, const parser::IndexExpression& ix,
                                 BrumoType target);
  ExprResult walkCoalesceAssign(const parser::Assignment& a);
  bool indexExprOnMap(const parser::Expression* e, BrumoType& mapType);
  void markGlobalWrite(const std::string& name);

  // Classes (walker_classes.cpp), closures and modules (walker_hooks.cpp):
  // for the latter two the least that a program without function literals
  // and module calls needs; their full checks plug in there.
  ExprResult walkNewExpression(const parser::NewExpression& n);
  // The class of a member access's receiver (findTargetClass), with the
  // receiver recorded as resolved.
  base::Result<const ClassSchema*, InferenceError> resolveTargetClass(
      const parser::MemberExpression& m);
  base::Result<const ClassSchema*, InferenceError> findTargetClass(
      const parser::MemberExpression& m);
  // Enters the type and class of a receiver whose class `cls` the lookup
  // found without walking it as an expression; for an element of a list
  // of objects also the list and the receiver of a list field.
  void recordReceiver(const parser::Expression& r, const ClassSchema* cls);
  ExprResult walkClassFieldRead(const parser::MemberExpression& m);
  ExprResult walkClassFieldWrite(const parser::MemberExpression& m, const Typed& value,
                                 const parser::Expression* valueExpr, const lexer::Position& pos);
  ExprResult walkClassMethodCall(const parser::CallExpression& c,
                                 const parser::MemberExpression& m);
  ExprResult walkSafeMemberRead(const parser::MemberExpression& m);
  ExprResult walkSafeMethodCall(const parser::CallExpression& c, const parser::MemberExpression& m);
  ExprResult walkStdlibCall(const parser::CallExpression& c, const parser::MemberExpression& m,
                            const std::string& module);
  // Refuses an instance of another class put into a list of class
  // instances; marks the arguments that need no further type check.
  CheckResult checkClassListInsert(const parser::CallExpression& c, const std::string& func,
                                   std::vector<bool>& exempt);
  ExprResult walkStdlibConstAccess(const parser::MemberExpression& m, const std::string& module);
  BrumoType hoClosureReturnTyp(const std::vector<parser::ExpressionPtr>& args,
                               const std::set<size_t>& funcSlots);
  CheckResult validateHOArg(const parser::Expression* arg, const StdlibSig& sig,
                            const std::string& funcName);
  CheckResult validateHOClosureArg(const parser::Expression* arg, const std::string& key,
                                   const StdlibSig& sig, const std::string& funcName);
  ExprResult walkAntwortFieldRead(const parser::MemberExpression& m);
  ExprResult walkIndirectCall(const parser::CallExpression& c, const parser::Identifier& id,
                              const VarInfo& var);
  ExprResult walkSuperCall(const parser::SuperCallExpression& s);
  std::string exprInstanceClass(const parser::Expression* e);
  // Enters in ExprClasses the class of `e`, just typed as an instance or
  // ?Klasse, from what the walk of `e` found; a read of a top-level
  // variable from a function waits for the end of the inference.
  void recordObjectClass(const parser::Expression& e);
  // Refuses a value of another class, or of a class not known, where
  // instances of `want` are held (a variable, a field of `owner`, or the
  // elements of a list); nothing when `want` is empty or the value is no
  // instance.
  enum class Holder { Variable, Field, List };
  // The same for a variable that holds a list of instances of `want`: a
  // list of another element class is refused (also of a subclass, whose
  // list would then take instances of `want`).
  std::optional<InferenceError> heldListClassError(const std::string& name, const std::string& want,
                                                   BrumoType valueType,
                                                   const parser::Expression* value,
                                                   const lexer::Position& pos);
  std::optional<InferenceError> heldClassError(Holder h, const std::string& name,
                                               const std::string& owner, const std::string& want,
                                               BrumoType valueType, const parser::Expression* value,
                                               const lexer::Position& pos);
  // Classes (walker_classes.cpp).
  struct ElemClass {
    const ClassSchema* cls = nullptr;
    std::optional<InferenceError> err;
  };
  ElemClass resolveIndexElemClass(const parser::IndexExpression& ix, const lexer::Position& pos);
  // The refusal of a list position that is no ganz, read from the walk of
  // the position; nothing for a ganz or a position of unknown type.
  std::optional<InferenceError> listPositionError(const parser::IndexExpression& ix);
  base::Result<const ClassSchema*, InferenceError> resolveSafeReceiverClass(
      const parser::MemberExpression& m);
  // Types the arguments and checks them against `params` (empty: not yet
  // known, so the check waits for the final model).
  static bool isMagicWithObjectParam(std::string_view name);
  // Refuses an argument of gleicht or vergleicht_mit that is no object of
  // the method's declaring class (or a subclass).
  CheckResult checkMagicArg(const MethodDecl& md, const parser::Expression& arg, BrumoType type);
  CheckResult walkClassArgs(const std::vector<parser::ExpressionPtr>& args, const ClassSchema& cls,
                            const MethodDecl* method);
  // The method a call names, with its arity and arguments checked.
  base::Result<const MethodDecl*, InferenceError> walkMethodCallArgs(
      const parser::CallExpression& c, const parser::MemberExpression& m, const ClassSchema& cls);
  // The record of the function or method a call names; null when unknown.
  const FuncInfo* calleeOf(const parser::CallExpression& c);
  std::string closureNameForValue(const parser::Expression* e);
  // closureNameForValue, or the name of a top-level function named as a
  // value: the callable a function value denotes.
  std::string functionNameForValue(const parser::Expression* e);
  // A variable that holds a function is called with the signature of the
  // closure it was declared with: a later value must have the same one.
  CheckResult checkFunctionValueFits(const VarInfo& var, const parser::Expression* value,
                                     const parser::Node& at);
  bool isModuleReceiver(const parser::Expression* target);

  FuncInfo& fn;
  ProgramInfo& prog;
  int tryDepth = 0;
  // Inside the body of a loop that is being walked twice: a loop nested in
  // it is walked once per pass of the outer one, so nesting stays linear.
  bool inRepeatedLoop = false;
  // The record resolveVar hands out for a global read from a function; it is
  // refilled on every lookup, so writes to it do not outlast one use.
  std::unordered_map<std::string, VarInfo> globalViews;
};

InferenceError errorAt(const parser::Node& n, std::string message);

}  // namespace brumo::llvm::infer
