// infer.cpp — the inference driver: the steps in their fixed order.
#include "internal/llvm/infer/infer.h"

#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/localtypes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/steps.h"
#include "internal/llvm/infer/walker.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

std::vector<FuncInfo*> allFuncs(ProgramInfo& pi) {
  std::vector<FuncInfo*> out{&pi.Top};
  for (auto& [name, fi] : pi.Funcs) out.push_back(&fi);
  return out;
}

// The declaration a top-level statement makes, looking through `teile`.
static const parser::Statement* unexported(const parser::Statement* s) {
  if (auto* e = As<parser::ExportStatement>(s)) return e->Inner.get();
  return s;
}

// The first function literal in source order, depth first; null when none.
static const parser::Node* firstFunctionLiteral(const parser::Node* n);

static const parser::Node* firstInBlock(const parser::Block* b) {
  if (b == nullptr) return nullptr;
  for (const parser::StatementPtr& s : b->Statements) {
    if (const parser::Node* f = firstFunctionLiteral(s.get())) return f;
  }
  return nullptr;
}

static const parser::Node* firstInList(const std::vector<parser::ExpressionPtr>& list) {
  for (const parser::ExpressionPtr& e : list) {
    if (const parser::Node* f = firstFunctionLiteral(e.get())) return f;
  }
  return nullptr;
}

template <class... Nodes>
static const parser::Node* firstOf(const Nodes*... nodes) {
  const parser::Node* found = nullptr;
  ((found = found != nullptr ? found : firstFunctionLiteral(nodes)), ...);
  return found;
}

static const parser::Node* firstFunctionLiteral(const parser::Node* n) {
  if (n == nullptr) return nullptr;
  switch (n->Kind) {
    case NodeKind::FunctionLiteral:
      return n;
    case NodeKind::VarDecl:
      return firstFunctionLiteral(As<parser::VarDecl>(*n)->Value.get());
    case NodeKind::ConstDecl:
      return firstFunctionLiteral(As<parser::ConstDecl>(*n)->Value.get());
    case NodeKind::ExpressionStatement:
      return firstFunctionLiteral(As<parser::ExpressionStatement>(*n)->Expression.get());
    case NodeKind::Block:
      return firstInBlock(As<parser::Block>(*n));
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*n);
      if (auto* f = firstFunctionLiteral(i->Condition.get())) return f;
      if (auto* f = firstInBlock(i->Then.get())) return f;
      return firstFunctionLiteral(i->Else.get());
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*n);
      if (auto* f = firstFunctionLiteral(w->Condition.get())) return f;
      return firstInBlock(w->Body.get());
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*n);
      if (auto* x = firstOf(f->Start.get(), f->End.get(), f->Step.get())) return x;
      return firstInBlock(f->Body.get());
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*n);
      if (auto* x = firstFunctionLiteral(f->Collection.get())) return x;
      return firstInBlock(f->Body.get());
    }
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*n);
      if (auto* f = firstFunctionLiteral(sw->Subject.get())) return f;
      for (const parser::SwitchCase& c : sw->Cases) {
        if (auto* f = firstInList(c.Values)) return f;
        if (auto* f = firstInBlock(c.Body.get())) return f;
      }
      return firstInBlock(sw->Default.get());
    }
    case NodeKind::FunctionDecl:
      return firstInBlock(As<parser::FunctionDecl>(*n)->Body.get());
    case NodeKind::ReturnStatement:
      return firstFunctionLiteral(As<parser::ReturnStatement>(*n)->Value.get());
    case NodeKind::ExportStatement:
      return firstFunctionLiteral(As<parser::ExportStatement>(*n)->Inner.get());
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*n);
      if (auto* f = firstInBlock(t->Body.get())) return f;
      return firstInBlock(t->CatchBlock.get());
    }
    case NodeKind::ThrowStatement:
      return firstFunctionLiteral(As<parser::ThrowStatement>(*n)->Value.get());
    case NodeKind::ClassDecl:
      for (const auto& m : As<parser::ClassDecl>(*n)->Methods) {
        if (auto* f = firstFunctionLiteral(m.get())) return f;
      }
      return nullptr;
    case NodeKind::InterpolatedString:
      for (const parser::InterpolationPart& p : As<parser::InterpolatedString>(*n)->Parts) {
        if (auto* f = firstFunctionLiteral(p.Expr)) return f;
      }
      return nullptr;
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      return firstInList(parser::AsListLiteral(n)->Elements);
    case NodeKind::MapLiteral:
      for (const parser::MapPair& p : As<parser::MapLiteral>(*n)->Pairs) {
        if (auto* f = firstOf(p.Key.get(), p.Value.get())) return f;
      }
      return nullptr;
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*n);
      return firstOf(b->Left.get(), b->Right.get());
    }
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*n);
      return firstOf(l->Left.get(), l->Right.get());
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*n);
      return firstOf(c->Left.get(), c->Right.get());
    }
    case NodeKind::UnaryOp:
      return firstFunctionLiteral(As<parser::UnaryOp>(*n)->Operand.get());
    case NodeKind::Assignment: {
      auto* a = As<parser::Assignment>(*n);
      return firstOf(a->Target.get(), a->Value.get());
    }
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*n);
      return firstOf(ix->Target.get(), ix->Index.get());
    }
    case NodeKind::MemberExpression:
      return firstFunctionLiteral(As<parser::MemberExpression>(*n)->Target.get());
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*n);
      if (auto* f = firstFunctionLiteral(c->Target.get())) return f;
      return firstInList(c->Args);
    }
    case NodeKind::MembershipExpression: {
      auto* m = As<parser::MembershipExpression>(*n);
      return firstOf(m->Value.get(), m->Collection.get());
    }
    case NodeKind::NewExpression:
      return firstInList(As<parser::NewExpression>(*n)->Args);
    case NodeKind::SuperCallExpression:
      return firstInList(As<parser::SuperCallExpression>(*n)->Args);
    case NodeKind::RangeExpression: {
      auto* r = As<parser::RangeExpression>(*n);
      return firstOf(r->Start.get(), r->End.get());
    }
    case NodeKind::SliceExpression: {
      auto* s = As<parser::SliceExpression>(*n);
      return firstOf<parser::Expression>(s->Target.get(), s->Range.get());
    }
    case NodeKind::SpreadExpression:
      return firstFunctionLiteral(As<parser::SpreadExpression>(*n)->Value.get());
    default:
      return nullptr;
  }
}

// Closures need the closure analysis, which this build does not have: a
// function literal is refused here, before any body is walked; a function
// declared inside a body stays unregistered and the walker refuses it.
static Step registerClosures(const parser::Program& prog) {
  for (const parser::StatementPtr& s : prog.Statements) {
    if (const parser::Node* lit = firstFunctionLiteral(s.get())) {
      return unsupportedAst(lit->Pos(), base::Format(msg::ExpressionForm, lit->TypeName()));
    }
  }
  return {};
}

static Step registerFunctions(ProgramInfo& pi, const parser::Program& prog) {
  // A function never replaces a constant declared before it.
  std::unordered_map<std::string_view, int64_t> constLines;
  for (const parser::StatementPtr& s : prog.Statements) {
    if (auto* c = As<parser::ConstDecl>(s.get())) {
      constLines.emplace(c->Name, c->Pos().Line);
      continue;
    }
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr) continue;
    if (auto c = constLines.find(fd->Name); c != constLines.end()) {
      return InferenceError{fd->Pos(), base::Format(msg::FestRedeclared, fd->Name, c->second)};
    }
    // A function is declared like a variable: only a type constant stops it.
    if (auto p = predeclaredProblem(fd->Name, false)) {
      return InferenceError{fd->Pos(), *p};
    }
    if (pi.Funcs.contains(fd->Name)) {
      return InferenceError{fd->Pos(), base::Format(msg::DuplicateFunction, fd->Name)};
    }
    FuncInfo fi;
    fi.Name = fd->Name;
    fi.Decl = fd;
    for (const parser::FunctionParam& p : fd->Params) {
      if (p.Pattern != nullptr) return unsupportedAst(p.Position, msg::PatternParam);
      if (p.IsRest) return unsupportedAst(p.Position, msg::RestParam);
      if (p.Default != nullptr) return unsupportedAst(p.Position, msg::DefaultParam);
      if (p.Name.empty()) return InferenceError{p.Position, std::string(msg::ParamNoName)};
      fi.ParamNames.push_back(p.Name);
      fi.Params.push_back(TypUnbekannt);
    }
    pi.Funcs.set(fd->Name, std::move(fi));
  }
  return {};
}

// The class of `neu K(...)`, or of the first element of a list literal of
// such; empty for anything else.
static std::string newClassOf(const parser::Expression* e) {
  auto* n = As<parser::NewExpression>(e);
  return n != nullptr ? n->ClassName : "";
}

static std::string firstElementClassOf(const parser::Expression* e) {
  auto* l = parser::AsListLiteral(e);
  if (l == nullptr || l->Elements.empty()) return {};
  return newClassOf(l->Elements[0].get());
}

static void recordGlobals(ProgramInfo& pi) {
  NameSet mutated = gatherGlobalMutatorBoundVars(pi.topStatements());
  for (const std::string& name : mutated) {
    auto it = pi.GlobalTypes.find(name);
    if (it != pi.GlobalTypes.end() && isHomogeneousBoxedList(it->second))
      it->second = TypBoxedListAny;
  }
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* d = As<parser::VarDecl>(s.get());
    if (d == nullptr || d->Pattern != nullptr || mutated.count(d->Name) == 0) continue;
    auto* l = parser::AsListLiteral(d->Value.get());
    if (l != nullptr && l->Elements.empty() && pi.GlobalTypes.count(d->Name) == 0) {
      pi.GlobalTypes[d->Name] = TypBoxedListAny;
    }
  }
  pi.GlobalMutatorBound = std::move(mutated);
  for (const parser::StatementPtr& s : pi.topStatements()) {
    if (auto* c = As<parser::ConstDecl>(s.get())) pi.GlobalConsts.insert(c->Name);
  }
  for (const parser::StatementPtr& s : pi.topStatements()) {
    auto* d = As<parser::VarDecl>(unexported(s.get()));
    if (d == nullptr || d->Name.empty()) continue;
    if (std::string cn = newClassOf(d->Value.get()); !cn.empty()) {
      pi.GlobalClassNames[d->Name] = cn;
    } else if (std::string ecn = firstElementClassOf(d->Value.get()); !ecn.empty()) {
      pi.GlobalElemClassNames[d->Name] = ecn;
    }
  }
}

static Step walkFunctions(ProgramInfo& pi) {
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.OwnerClass != nullptr || fi.IsClosure) continue;
    for (size_t i = 0; i < fi.Params.size(); i++) {
      VarInfo v;
      v.Name = fi.ParamNames[i];
      v.Pos = fi.Decl->Params[i].Position;
      v.Type = fi.Params[i];
      v.StoreCount = 1;
      if (i < fi.ParamClassNames.size()) v.ClassName = fi.ParamClassNames[i];
      if (i < fi.ParamElemClassNames.size()) v.ElemClassName = fi.ParamElemClassNames[i];
      std::string param = v.Name;
      fi.Vars.set(param, std::move(v));
    }
    fi.MutatorBoundVars = gatherMutatorBoundVars(fi.Decl->Body.get());
    fi.ConfinedElemTypes = computeConfinedElemTypes(fi, pi);
    Walker w(fi, pi);
    if (fi.Decl->Body != nullptr) {
      if (auto r = w.walkStatements(fi.Decl->Body->Statements); !r) return r;
    }
  }
  return {};
}

static Step walkTopLevel(ProgramInfo& pi) {
  pi.Top.MutatorBoundVars = gatherMutatorBoundVarsFromStatements(pi.topStatements());
  pi.Top.MutatorBoundVars.insert(pi.GlobalMutatorBound.begin(), pi.GlobalMutatorBound.end());
  pi.Top.ConfinedElemTypes = computeConfinedElemTypes(pi.Top, pi);
  for (const std::string& name : funcFreeMutatorBoundVars(pi.topStatements())) {
    pi.Top.ConfinedElemTypes.erase(name);
  }
  Walker w(pi.Top, pi);
  for (const parser::StatementPtr& s : pi.topStatements()) {
    if (s->Kind == NodeKind::FunctionDecl || s->Kind == NodeKind::ClassDecl) continue;
    if (auto r = w.walkStatement(s.get()); !r) return r;
  }
  return {};
}

base::Result<std::unique_ptr<ProgramInfo>, InferenceError> Infer(const parser::Program& prog) {
  auto pi = std::make_unique<ProgramInfo>();
  pi->Top.Name = std::string(TopLevelName);
  pi->TopStatements = &prog.Statements;
  if (auto r = discoverClasses(*pi, prog); !r) return r.error();
  for (const parser::StatementPtr& s : prog.Statements) {
    auto* d = As<parser::VarDecl>(unexported(s.get()));
    if (d == nullptr || d->Name.empty()) continue;
    if (std::string ecn = firstElementClassOf(d->Value.get()); !ecn.empty()) {
      pi->GlobalElemClassNames[d->Name] = ecn;
    }
  }
  if (auto r = linkClassParents(*pi); !r) return r.error();
  if (auto r = registerClassMethodFuncInfos(*pi); !r) return r.error();
  if (auto r = registerFunctions(*pi, prog); !r) return r.error();
  if (auto r = registerClosures(prog); !r) return r.error();
  for (auto& [name, fi] : pi->Funcs) gatherBodyHints(fi);
  std::vector<CallSite> callSites = collectCallSites(*pi);
  std::vector<HoClosureBinding> hoBindings = collectHOClosureBindings(*pi);
  if (auto r = fixPointSolve(*pi, callSites, hoBindings); !r) return r.error();
  defaultResolve(*pi);
  if (auto r = inferReturnClassNames(*pi); !r) return r.error();
  pi->GlobalTypes = LocalTypes(pi->Top, *pi).locals;
  recordGlobals(*pi);
  pi->GlobalsUsedByFunc.clear();
  pi->GlobalWrites.clear();
  if (auto r = inferParamClassNames(*pi, callSites); !r) return r.error();
  if (auto r = walkFunctions(*pi); !r) return r.error();
  if (auto r = resolveClassSchemas(*pi); !r) return r.error();
  if (auto r = finalizeClassMethods(*pi); !r) return r.error();
  if (auto r = walkConstructorBodies(*pi); !r) return r.error();
  if (auto r = checkDeferredClassArguments(*pi); !r) return r.error();
  if (auto r = walkTopLevel(*pi); !r) return r.error();
  for (const std::string& name : pi->GlobalWrites) {
    if (VarInfo* v = pi->Top.Vars.find(name)) v->Range = Range();
  }
  std::vector<FuncInfo*> bodies = allFuncs(*pi);
  for (auto& [name, fi] : pi->NeuInfos) bodies.push_back(&fi);
  for (FuncInfo* fi : bodies) {
    for (auto& [name, v] : fi->Vars) {
      if (v.Type == TypUnbekannt)
        v.Type = v.Range.ProvablyOverflowsI64() ? TypUnspezialisierbar : TypGanzI64;
    }
  }
  return pi;
}

}  // namespace brumo::llvm::infer
