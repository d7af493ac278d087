// classes.h — the steps of the inference that build and check the class
// model: discovery, parent links and method tables (classes.cpp), the
// constructor analysis (constructors.cpp) and the method finalisation
// (methods.cpp). Folder-private; Infer calls them at fixed points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/base/result.h"
#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/services.h"

namespace brumo::llvm::infer {

using Step = base::Result<void, InferenceError>;

Step discoverClasses(ProgramInfo& pi, const parser::Program& prog);
Step linkClassParents(ProgramInfo& pi);
Step registerClassMethodFuncInfos(ProgramInfo& pi);

// Constructor analysis: the soft pass of every fix-point round (true when
// a class's fields changed) and the final pass.
bool softResolveClassFields(ProgramInfo& pi, const TypeMap& globals);
Step resolveClassSchemas(ProgramInfo& pi);

// Copies the solved method types into the model, checks the magic
// signatures, rebuilds the tables and walks every method body.
Step finalizeClassMethods(ProgramInfo& pi);
// Walks every neu body, so that it may declare locals and use top-level
// variables like a method.
Step walkConstructorBodies(ProgramInfo& pi);
// The argument checks of constructions and method calls in plain function
// bodies, which the walker meets before the types are final.
Step checkDeferredClassArguments(ProgramInfo& pi);

// Which field reads may run before the field's first store, and the
// header bit each such field's stores set (stored_fields.cpp).
Step recordStoredFields(ProgramInfo& pi);

// The class of a method call's receiver from the declarations alone.
const ClassSchema* methodReceiverClass(const parser::MemberExpression& m, const FuncInfo& fn,
                                       const ProgramInfo& pi);
std::string scanForVarClass(const std::vector<parser::StatementPtr>& list, const std::string& n);
std::string scanForVarClassViaCall(const std::vector<parser::StatementPtr>& list,
                                   const std::string& n, const ProgramInfo& pi);
std::string scanReturnsForUniqueClass(const parser::FunctionDecl& f);

// Whether an argument of type `arg` may be passed for a constructor or
// method parameter of type `param`: equal, unknown, or a beliebig that
// code generation unboxes.
bool classArgumentFits(BrumoType param, BrumoType arg);

// Whether an instance of class `got` may be held where instances of `want`
// are: the same class or one derived from it.
bool classAdmits(const ProgramInfo& pi, std::string_view want, std::string_view got);
// The class that holds instances of both `a` and `b` when one of them is
// derived from the other (or they are the same); empty otherwise.
std::string commonInstanceClass(const ProgramInfo& pi, const std::string& a, const std::string& b);

}  // namespace brumo::llvm::infer
