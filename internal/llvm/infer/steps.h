// steps.h — the steps of the inference that run over the whole program
// before and after the walker: observations, signature solving, mutated
// lists. Folder-private; Infer (infer.cpp) calls them in order.
#pragma once

#include <string>
#include <vector>

#include "internal/base/result.h"
#include "internal/llvm/infer/model.h"

namespace brumo::llvm::infer {

class LocalTypes;

// One call of a user function (or of a closure held in a local, or of a
// method whose receiver class is known).
struct CallSite {
  std::string callee;
  const std::vector<parser::ExpressionPtr>* args = nullptr;
  lexer::Position pos;
  FuncInfo* inFunc = nullptr;
  bool skipFirstParam = false;
};

// A function literal passed to a higher-order `liste` function. Filled only
// once the module bindings exist.
struct HoClosureBinding {
  std::string closureKey;
  const parser::CallExpression* call = nullptr;
  size_t funcSlot = 0;
  FuncInfo* caller = nullptr;
};

inline constexpr int maxFixPointIter = 20;

// The declaration a top-level statement makes, looking through `teile`.
const parser::Statement* unexported(const parser::Statement* s);

// Constraint gathering.
void gatherBodyHints(FuncInfo& fi);
std::vector<CallSite> collectCallSites(ProgramInfo& pi);
std::vector<HoClosureBinding> collectHOClosureBindings(ProgramInfo& pi);

// Signature solving.
base::Result<BrumoType, InferenceError> unify(const ConstraintList& cl, const std::string& label,
                                              bool adaptiveBoxedParam, bool istRueckgabe);
base::Result<void, InferenceError> fixPointSolve(ProgramInfo& pi,
                                                 const std::vector<CallSite>& callSites,
                                                 const std::vector<HoClosureBinding>& hoBindings);
ConstraintList gatherReturnConstraints(const ProgramInfo& pi, const FuncInfo& fi,
                                       const LocalTypes& lt);
bool hatWertRueckgabe(const FuncInfo& fi);
// Whether the function can end without a value: it can run off its end, or
// it has a bare gib.
bool endetOhneWert(const FuncInfo& fi);
// A parameter still untyped after solving, whose argument is a list or map
// literal the build cannot type (empty, or of elements without a list
// form): refused at that literal, as the walker of the caller would, rather
// than in the callee's body, where the parameter would be taken for a ganz.
base::Result<void, InferenceError> checkOpenParamArguments(ProgramInfo& pi,
                                                           const std::vector<CallSite>& callSites);
// Gives every parameter still untyped the type ganz; true when there was one.
bool defaultParams(ProgramInfo& pi);
void defaultResolve(ProgramInfo& pi);
base::Result<void, InferenceError> inferReturnClassNames(ProgramInfo& pi);
base::Result<void, InferenceError> inferParamClassNames(ProgramInfo& pi,
                                                        const std::vector<CallSite>& callSites);

// Closures (closures.cpp), in the order Infer runs them.
using ClosureStep = base::Result<void, InferenceError>;
// "<closure#" + n + ">", the key of the n-th closure registered.
std::string closureName(int n);
ClosureStep registerClosures(ProgramInfo& pi, const parser::Program& prog);
// Records the comparisons of typ results with a class or a type constant
// and refuses a typ result used as a text (typ_values.cpp).
ClosureStep checkTypUses(ProgramInfo& pi);
void inferReturnFuncNames(ProgramInfo& pi);
// The closure of the function declared by `name` among the direct
// statements of `body`; empty when there is none.
std::string nestedClosureByName(const ProgramInfo& pi, const parser::Block* body,
                                const std::string& name);
void buildClosureBindings(ProgramInfo& pi);
// What a call by name in `caller` runs, once the closure bindings are built:
// the closure bound to that name; nothing for another variable, parameter or
// nested function of that name in the caller or a function around it, whose
// function is not known here; else the program's function of that name. A
// name the program has no function of gives null too.
const FuncInfo* calleeByName(const ProgramInfo& pi, const FuncInfo& caller,
                             const std::string& name);
// The closure a function-typed parameter was bound to; empty for none.
std::string boundParamClosure(const ProgramInfo& pi, const FuncInfo& fi, const std::string& param);
void analyzeCaptures(ProgramInfo& pi);
ClosureStep walkClosures(ProgramInfo& pi);

// Variable identity (identity.cpp): the records of Binding and of the
// declared reads in every FuncInfo, and ProgramInfo::EarlyGlobals. Runs
// last, on the final types.
void recordIdentity(ProgramInfo& pi);
// Whether a value of type `t` surely holds no function and no object:
// numbers, texts, and lists and maps of those.
bool holdsNoCode(BrumoType t);

// Mutated lists.
NameSet gatherMutatorBoundVars(const parser::Block* block);
NameSet gatherMutatorBoundVarsFromStatements(const std::vector<parser::StatementPtr>& stmts);
NameSet gatherGlobalMutatorBoundVars(const std::vector<parser::StatementPtr>& stmts);
NameSet funcFreeMutatorBoundVars(const std::vector<parser::StatementPtr>& stmts);
TypeMap computeConfinedElemTypes(const FuncInfo& fi, const ProgramInfo& pi);
// The one element type the statements give the mutated list `name`, typed
// by `lt`; TypUnbekannt when there is none or the list escapes.
BrumoType confinedElemType(const std::string& name, const std::vector<parser::StatementPtr>& stmts,
                           const ProgramInfo& pi, const LocalTypes& lt);

}  // namespace brumo::llvm::infer
