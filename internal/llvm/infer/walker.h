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
  CheckResult walkReturn(const parser::ReturnStatement& s);
  CheckResult walkTry(const parser::TryStatement& s);
  CheckResult walkThrow(const parser::ThrowStatement& s);
  CheckResult walkIf(const parser::IfStatement& s);
  CheckResult walkWhile(const parser::WhileStatement& s);
  CheckResult walkFor(const parser::ForStatement& s);
  CheckResult walkForEach(const parser::ForEachStatement& s);
  std::optional<std::string> loopVarProblem(const std::string& name, BrumoType t);
  CheckResult walkBlock(const parser::Block* b);

  // Names (walker_stmt.cpp).
  VarInfo* resolveVar(const std::string& name);
  std::string unbekannteVariableText(const std::string& name) const;
  std::string instanceClassNameOf(const parser::Expression* value);
  std::string listExprElemClassName(const parser::Expression* e);
  bool isAnyClassCatchVarExpr(const parser::Expression* e);
  ExprResult walkCatchVarFehlerField(const parser::MemberExpression& m);

  // Expressions (walker_expr.cpp).
  ExprResult walkNumber(const parser::NumberLiteral& n);
  ExprResult walkInterpolation(const parser::InterpolatedString& s);
  ExprResult walkListLiteral(const parser::ListLiteral& l);
  ExprResult walkMapLiteral(const parser::MapLiteral& m);
  ExprResult walkIndex(const parser::IndexExpression& ix);
  ExprResult walkMemberRead(const parser::MemberExpression& m);
  ExprResult walkCall(const parser::CallExpression& c);
  ExprResult walkBuiltinCall(const parser::CallExpression& c, const BuiltinSpec& b);
  ExprResult walkUserCall(const parser::CallExpression& c, const FuncInfo& callee);

  // Operators and assignments (walker_ops.cpp).
  ExprResult walkUnary(const parser::UnaryOp& u);
  ExprResult walkLogical(const parser::LogicalOp& l);
  ExprResult walkBinary(const parser::BinaryOp& b);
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
  base::Result<const ClassSchema*, InferenceError> resolveTargetClass(
      const parser::MemberExpression& m);
  ExprResult walkClassFieldRead(const parser::MemberExpression& m);
  ExprResult walkClassFieldWrite(const parser::MemberExpression& m, BrumoType value,
                                 const lexer::Position& pos);
  ExprResult walkClassMethodCall(const parser::CallExpression& c,
                                 const parser::MemberExpression& m);
  ExprResult walkSafeMemberRead(const parser::MemberExpression& m);
  ExprResult walkSafeMethodCall(const parser::CallExpression& c, const parser::MemberExpression& m);
  ExprResult walkStdlibCall(const parser::CallExpression& c, const parser::MemberExpression& m,
                            const std::string& module);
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
  // Classes (walker_classes.cpp).
  struct ElemClass {
    const ClassSchema* cls = nullptr;
    std::optional<InferenceError> err;
  };
  ElemClass resolveIndexElemClass(const parser::IndexExpression& ix, const lexer::Position& pos);
  base::Result<const ClassSchema*, InferenceError> resolveSafeReceiverClass(
      const parser::MemberExpression& m);
  // Types the arguments and checks them against `params` (empty: not yet
  // known, so the check waits for the final model).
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
