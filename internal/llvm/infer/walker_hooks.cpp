// walker_hooks.cpp — the walker's checks of classes, closures and module
// members, as far as a program without class declarations, function literals
// and module bindings reaches them. The class model, the closure analysis and
// the module bindings replace these bodies when they arrive.
#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/walker.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

ExprResult Walker::walkNewExpression(const parser::NewExpression& n) {
  if (!n.Module.empty()) {
    return errorAt(n, base::Format(msg::QualifiedNew, n.Module, n.ClassName, n.Module));
  }
  // Class declarations are refused before any body is walked, so every
  // class named here is unknown.
  return errorAt(n, base::Format(msg::UnknownClass, n.ClassName, n.Pos().Line, n.ClassName));
}

base::Result<const ClassSchema*, InferenceError> Walker::resolveTargetClass(
    const parser::MemberExpression& m) {
  const parser::Expression* r = m.Target.get();
  if (r->Kind == NodeKind::ThisExpression) {
    if (fn.OwnerClass == nullptr) return errorAt(m, std::string(msg::ThisOutsideMethod));
    return fn.OwnerClass;
  }
  auto* id = As<parser::Identifier>(r);
  if (id == nullptr) return errorAt(m, std::string(msg::MemberNonIdentifier));
  const VarInfo* v = fn.Vars.find(id->Name);
  if (v == nullptr && &fn != &prog.Top) {
    auto g = prog.GlobalTypes.find(id->Name);
    auto c = prog.GlobalClassNames.find(id->Name);
    if (g != prog.GlobalTypes.end() && g->second == TypClassInstance &&
        c != prog.GlobalClassNames.end() && !c->second.empty()) {
      prog.GlobalsUsedByFunc.insert(id->Name);
      if (const ClassSchema* cls = prog.Classes.find(c->second)) return cls;
    }
  }
  if (v == nullptr) return errorAt(*id, base::Format(msg::MemberUnknownVariable, id->Name));
  if (v->IsCatchVar) {
    return errorAt(
        m, base::Format(msg::MemberOnCatchVar, id->Name, m.Name, id->Name, id->Name, id->Name));
  }
  if (v->Type == TypClassInstance && !v->ClassName.empty()) {
    if (const ClassSchema* cls = prog.Classes.find(v->ClassName)) return cls;
  }
  return errorAt(m, base::Format(msg::MemberNotInstance, id->Name, m.Name, id->Name,
                                 brumoTypeUserName(v->Type)));
}

ExprResult Walker::walkClassFieldRead(const parser::MemberExpression& m) {
  auto cls = resolveTargetClass(m);
  if (!cls) return cls.error();
  // Unreachable while no class schema exists.
  return unsupportedAst(m.Pos(), base::Format(msg::ExpressionForm, m.TypeName()));
}

ExprResult Walker::walkClassFieldWrite(const parser::MemberExpression& m, BrumoType,
                                       const lexer::Position&) {
  return walkClassFieldRead(m);
}

ExprResult Walker::walkClassMethodCall(const parser::CallExpression& c,
                                       const parser::MemberExpression& m) {
  auto cls = resolveTargetClass(m);
  if (!cls) return cls.error();
  return unsupportedAst(c.Pos(), base::Format(msg::ExpressionForm, c.TypeName()));
}

ExprResult Walker::walkSafeMemberRead(const parser::MemberExpression& m) {
  return unsupportedAst(m.Pos(), base::Format(msg::SafeAccessDetail, m.Name));
}

ExprResult Walker::walkSafeMethodCall(const parser::CallExpression&,
                                      const parser::MemberExpression& m) {
  return walkSafeMemberRead(m);
}

ExprResult Walker::walkStdlibCall(const parser::CallExpression& c,
                                  const parser::MemberExpression& m, const std::string& module) {
  return unsupportedAst(c.Pos(), base::Format(msg::ModuleFunctionDetail, module, m.Name));
}

ExprResult Walker::walkStdlibConstAccess(const parser::MemberExpression& m,
                                         const std::string& module) {
  return unsupportedAst(m.Pos(), base::Format(msg::ModuleConstantDetail, module, m.Name));
}

ExprResult Walker::walkAntwortFieldRead(const parser::MemberExpression& m) {
  struct Field {
    std::string_view name;
    BrumoType type;
  };
  static constexpr Field fields[] = {
      {"status", TypGanzI64},     {"bytes", TypBoxedBytes}, {"header", TypBoxedMapText},
      {"dauer_ms", TypGanzI64},   {"url", TypBoxedString},  {"erfolgreich", TypBoolI1},
      {"inhalt", TypBoxedString},
  };
  for (const Field& f : fields) {
    if (f.name == m.Name) return Typed{{}, f.type};
  }
  return errorAt(m, base::Format(msg::AntwortNoField, m.Name, msg::AntwortFields));
}

ExprResult Walker::walkIndirectCall(const parser::CallExpression& c, const parser::Identifier& id,
                                    const VarInfo& var) {
  const FuncInfo* callee = var.FuncName.empty() ? nullptr : prog.Funcs.find(var.FuncName);
  if (callee == nullptr)
    return errorAt(c, base::Format(msg::IndirectNoSignature, id.Name, id.Name));
  if (c.Args.size() != callee->Params.size()) {
    return errorAt(c, base::Format(msg::CallArity, id.Name, callee->Params.size(), c.Args.size()));
  }
  for (size_t i = 0; i < c.Args.size(); i++) {
    auto r = walkExpression(c.Args[i].get());
    if (!r) return r.error();
    BrumoType p = callee->Params[i], a = r->Type;
    bool fits = p == TypUnbekannt || a == TypUnbekannt || p == a ||
                (a == TypBoxedValue && isImplicitUnboxTarget(p));
    if (!fits) {
      return errorAt(c, base::Format(msg::CallArgument, id.Name, i + 1, userName(p), userName(a)));
    }
  }
  return Typed{{}, callee->ReturnTyp};
}

ExprResult Walker::walkSuperCall(const parser::SuperCallExpression& s) {
  // Only methods may call super, and no method exists while class
  // declarations are refused.
  return errorAt(s, std::string(msg::SuperOutsideMethod));
}

std::string Walker::exprInstanceClass(const parser::Expression* e) {
  if (auto* n = As<parser::NewExpression>(e)) return n->ClassName;
  if (auto* id = As<parser::Identifier>(e)) {
    const VarInfo* v = resolveVar(id->Name);
    return v != nullptr ? v->ClassName : "";
  }
  return {};
}

std::string Walker::closureNameForValue(const parser::Expression* e) {
  if (auto* lit = As<parser::FunctionLiteral>(e)) {
    auto it = prog.ClosureLit.find(lit);
    return it == prog.ClosureLit.end() ? std::string() : it->second;
  }
  if (auto* id = As<parser::Identifier>(e)) {
    const VarInfo* v = resolveVar(id->Name);
    if (v != nullptr && !v->FuncName.empty()) return v->FuncName;
  }
  return {};
}

}  // namespace brumo::llvm::infer
