// localtypes.h — the quick typing of one body: any expression gets a type
// (TypUnbekannt when it cannot be worked out) from one cheap pre-walk over
// the declarations, without the checking walker and without ever failing.
#pragma once

#include <memory>
#include <string>

#include "internal/llvm/infer/model.h"

namespace brumo::llvm::infer {

class LocalTypes {
 public:
  // Runs the pre-walk over fn's body (the top-level statements for the top
  // level, nothing for a callable without declaration). `globals`, owned by
  // the caller, are the top-level types the pre-walk and the queries fall
  // back to: a local declared from a global gets the global's type.
  //
  // A local list that liste functions change is typed as the checking walker
  // holds it: generic unless every value put into it has its element type
  // (`Widened`). `AsDeclared` keeps the declared type, for the analysis
  // that finds that element type. `AsWalked` types the lists of the top
  // level by its MutatorBoundVars and ConfinedElemTypes, as the walker of
  // the top level does, so that names declared from them follow too.
  enum class MutatedLists { Widened, AsDeclared, AsWalked };
  LocalTypes(const FuncInfo& fn, const ProgramInfo& pi, const TypeMap* globals = nullptr,
             MutatedLists mutated = MutatedLists::Widened);

  // The top-level types the queries fall back to; owned by the caller.
  void setGlobals(const TypeMap* g) { globals = g; }
  // Repeats the pre-walk, adding only names that have no entry yet.
  void reseedWithGlobals();

  BrumoType exprType(const parser::Expression* e) const;
  std::string exprClassName(const parser::Expression* e) const;
  std::string listElemClassName(const parser::Expression* e) const;
  // Whether `m.f(…)` and `m.NAME` with this name are a module's call and
  // constant here.
  bool isModuleName(const std::string& name) const;

  TypeMap locals;
  NameMap localClasses;
  NameMap localElemClasses;

 private:
  NameSet catchVars;
  // Local lists that liste functions change, and those of them typed generic.
  NameSet mutatedLists;
  NameSet widened;
  // Those declared by an empty list literal, and the typed lists of them
  // that only ever get values of one kind.
  NameSet declaredEmpty;
  TypeMap narrowed;
  // AsWalked: the typed list of each list whose element type stays the same.
  bool keepConfinedOnly = false;
  TypeMap confined;
  void preWalk();
  void widenMutatedLists();
  void preWalkStatement(const parser::Statement* s);
  void setLocal(const std::string& name, BrumoType t);
  void setLocalClass(const std::string& name, std::string cn);
  void setLocalElemClass(const std::string& name, std::string ecn);
  int paramIndex(std::string_view name) const;
  // Whether e names a parameter whose type is not solved yet.
  bool isOpenParam(const parser::Expression* e) const;
  BrumoType callType(const parser::CallExpression& c) const;
  std::string closureKeyForArg(const parser::Expression* arg) const;
  // The record of the function or method a call names; null when unknown.
  const FuncInfo* callee(const parser::CallExpression& c) const;
  // The signature record of the ancestor method a super call runs.
  const FuncInfo* superCallee(const parser::SuperCallExpression& s) const;
  // The class of a member access's receiver; null when not known.
  const ClassSchema* receiverClass(const parser::Expression* target) const;
  // Whether the name is the variable of a fange here or, for a closure,
  // in the callable around it.
  bool isCatchVar(const std::string& name) const;

  // The typing of the callable a closure stands in, made at first use: a
  // captured name has the type it has there.
  const LocalTypes* enclosing() const;

  const FuncInfo& fn;
  const ProgramInfo& pi;
  mutable std::unique_ptr<LocalTypes> enclosingTypes;
  const TypeMap* globals = nullptr;
  bool gapsOnly = false;
};

}  // namespace brumo::llvm::infer
