// walker_hooks.cpp — the walker's checks of indirect calls, the closure a
// function value denotes, and response fields.
#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/walker.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Types a field read by exact name from the table below; the target expression is not walked here.
// An unknown name is an error that lists the fields from msg::AntwortFields, a separate text that
// has to be kept in step with the table.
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

// Checks a call through a variable against the function recorded in its FuncName: first that it is
// known, then the argument count, then each argument from left to right. The first failure ends
// the check, so later arguments stay unwalked.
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
    // An unknown type on either side passes. There is no widening here: a ganz argument for a
    // komma parameter is neither equal nor boxed, so it is refused.
    bool fits = p == TypUnbekannt || a == TypUnbekannt || p == a ||
                (a == TypBoxedValue && isImplicitUnboxTarget(p));
    if (!fits) {
      return errorAt(c, base::Format(msg::CallArgument, id.Name, i + 1, userName(p), userName(a)));
    }
  }
  return Typed{{}, callee->ReturnTyp};
}

// The variable keeps its FuncName after such an assignment, and walkIndirectCall goes on checking
// calls against it. Another function is therefore accepted only if its parameters and result type
// are identical.
CheckResult Walker::checkFunctionValueFits(const VarInfo& var, const parser::Expression* value,
                                           const parser::Node& at) {
  std::string key = functionNameForValue(value);
  if (key == var.FuncName) return {};
  const FuncInfo* had = prog.Funcs.find(var.FuncName);
  const FuncInfo* now = prog.Funcs.find(key);
  if (had == nullptr || now == nullptr || had->Params != now->Params ||
      had->ReturnTyp != now->ReturnTyp) {
    return errorAt(at, base::Format(msg::FunctionValueOtherSignature, var.Name));
  }
  return {};
}

// Finds the key in prog.Funcs without walking the expression or reporting errors; an empty string
// means that no closure is known.
std::string Walker::closureNameForValue(const parser::Expression* e) {
  if (auto* lit = As<parser::FunctionLiteral>(e)) {
    auto it = prog.ClosureLit.find(lit);
    return it == prog.ClosureLit.end() ? std::string() : it->second;
  }
  if (auto* call = As<parser::CallExpression>(e)) {
    // A safe member call skips this branch and then fails the identifier test below, so it yields
    // the empty string.
    if (auto* m = As<parser::MemberExpression>(call->Target.get()); m != nullptr && !m->Safe) {
      const ClassSchema* cls = m->Target->Kind == NodeKind::ThisExpression
                                   ? fn.OwnerClass
                                   : prog.Classes.find(exprInstanceClass(m->Target.get()));
      const FuncInfo* f = methodRecord(prog, cls, m->Name);
      return f != nullptr ? f->ReturnFuncName : std::string();
    }
    auto* id = As<parser::Identifier>(call->Target.get());
    if (id == nullptr) return {};
    // The closure of what the call runs: a variable's function before the
    // program's function of that name, as for every call by name.
    const FuncInfo* f = nullptr;
    switch (CallTarget t = callTargetOf(*id); t.What) {
      case CallTarget::Callee::FunctionValue:
        // The unchecked dereference relies on callTargetOf answering FunctionValue only for names
        // that resolveVar finds.
        f = prog.Funcs.find(resolveVar(id->Name)->FuncName);
        break;
      case CallTarget::Callee::Function:
        f = t.Function;
        break;
      case CallTarget::Callee::None:
      case CallTarget::Callee::Builtin:
      case CallTarget::Callee::Module:
        break;
    }
    return f != nullptr ? f->ReturnFuncName : std::string();
  }
  if (auto* id = As<parser::Identifier>(e)) {
    const VarInfo* v = resolveVar(id->Name);
    if (v != nullptr && v->Type == TypFunktion) return v->FuncName;
  }
  return {};
}

// Adds plain names of top-level functions to what closureNameForValue finds.
std::string Walker::functionNameForValue(const parser::Expression* e) {
  std::string key = closureNameForValue(e);
  if (!key.empty()) return key;
  auto* id = As<parser::Identifier>(e);
  // A variable hides a function of the same name, so the function counts only if no variable
  // resolves.
  if (id != nullptr && resolveVar(id->Name) == nullptr && topLevelFunction(prog, id->Name)) {
    return id->Name;
  }
  return {};
}

}  // namespace brumo::llvm::infer
