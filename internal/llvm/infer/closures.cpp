// closures.cpp — function literals and functions declared inside bodies:
// their registration as callables of their own, the closures that function
// values denote, what each closure captures, and the walk of their bodies.
#include "internal/base/format.h"
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"
#include "internal/llvm/infer/walker.h"
#include "internal/parser/walk.h"

#include <algorithm>
#include <optional>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

std::string closureName(int n) { return base::Format("<closure#%d>", n); }

std::string userFuncName(const FuncInfo& fi) {
  if (fi.Decl == nullptr) return fi.Name;
  if (fi.IsClosure) {
    // A literal's declaration is made under its key.
    return fi.Decl->Name == fi.Name ? std::string(msg::LambdaName) : fi.Decl->Name;
  }
  if (fi.OwnerClass != nullptr) return fi.OwnerClass->Name + "." + fi.Decl->Name;
  return fi.Name;
}

const FuncInfo* topLevelFunction(const ProgramInfo& pi, const std::string& name) {
  const FuncInfo* f = pi.Funcs.find(name);
  if (f == nullptr || f->IsClosure || f->IsConstructor || f->OwnerClass != nullptr ||
      f->Decl == nullptr) {
    return nullptr;
  }
  return f;
}

namespace {

// The registration walk: numbers closures in pre-order, each under the key
// of the callable whose body holds it.
class ClosureCollector {
 public:
  explicit ClosureCollector(ProgramInfo& pi) : pi(pi) {}

  ClosureStep body(const parser::Node* n, std::string encloserKey) {
    std::string saved = std::move(encloser);
    encloser = std::move(encloserKey);
    auto visit = [this](const parser::Node* x) { return visitNode(x); };
    parser::ForEachNode(n, visit);
    encloser = std::move(saved);
    if (failure) return *failure;
    return {};
  }

 private:
  bool visitNode(const parser::Node* n) {
    if (failure) return false;
    if (auto* fd = As<parser::FunctionDecl>(n)) {
      auto key = enter(fd->Params, fd->Pos());
      if (!key) return false;
      pi.ClosureNested[fd] = *key;
      pi.Funcs.find(*key)->Decl = fd;
      if (auto r = body(fd->Body.get(), *key); !r) failure = r.error();
      return false;
    }
    if (auto* lit = As<parser::FunctionLiteral>(n)) {
      auto key = enter(lit->Params, lit->Pos());
      if (!key) return false;
      pi.ClosureLit[lit] = *key;
      lexer::Position at = lit->Body != nullptr ? lit->Body->Pos() : lit->Pos();
      auto decl = std::make_unique<parser::FunctionDecl>(at);
      decl->Name = *key;
      for (const parser::FunctionParam& p : lit->Params) {
        decl->Params.push_back(parser::FunctionParam{p.Name, nullptr, nullptr, false, p.Position});
      }
      // Borrowed: LiteralDecl gives the body back before the syntax tree ends.
      decl->Body.reset(lit->Body.get());
      pi.LiteralDecls.emplace_back(std::move(decl));
      pi.Funcs.find(*key)->Decl = pi.LiteralDecls.back().get();
      if (auto r = body(lit->Body.get(), *key); !r) failure = r.error();
      return false;
    }
    // A class declared inside a body is not a closure's business.
    return n->Kind != NodeKind::ClassDecl;
  }

  std::optional<std::string> enter(const std::vector<parser::FunctionParam>& params,
                                   const lexer::Position&) {
    std::string key = closureName(++seq);
    FuncInfo fi;
    fi.Name = key;
    for (const parser::FunctionParam& p : params) {
      if (p.Pattern != nullptr) return fail(unsupportedAst(p.Position, msg::ClosurePatternParam));
      if (p.IsRest) return fail(unsupportedAst(p.Position, msg::ClosureRestParam));
      if (p.Default != nullptr) return fail(unsupportedAst(p.Position, msg::ClosureDefaultParam));
      if (p.Name.empty())
        return fail(InferenceError{p.Position, std::string(msg::ClosureParamNoName)});
      fi.ParamNames.push_back(p.Name);
      fi.Params.push_back(TypUnbekannt);
    }
    fi.IsClosure = true;
    fi.ParentFunc = encloser;
    // A closure made in a method sees the method's object: `dies` and
    // super calls in it mean that object's class.
    if (const FuncInfo* parent = pi.Funcs.find(encloser)) fi.OwnerClass = parent->OwnerClass;
    pi.Funcs.set(key, std::move(fi));
    return key;
  }
  std::optional<std::string> fail(InferenceError e) {
    failure = std::move(e);
    return std::nullopt;
  }

  ProgramInfo& pi;
  int seq = 0;
  std::string encloser;
  std::optional<InferenceError> failure;
};

// The first function literal or declaration anywhere below n.
const parser::Node* firstFunctionIn(const parser::Node* n) {
  const parser::Node* found = nullptr;
  auto visit = [&](const parser::Node* x) {
    if (found != nullptr) return false;
    if (x != n && (x->Kind == NodeKind::FunctionLiteral || x->Kind == NodeKind::FunctionDecl)) {
      found = x;
      return false;
    }
    return true;
  };
  parser::ForEachNode(n, visit);
  return found;
}

// The statements a statement walk of the closure steps enters: blocks,
// both parts of wenn, loop bodies and both blocks of versuche; prüfe,
// expressions and nested function bodies are not entered.
template <class F>
struct EnteredStatements : parser::Visitor {
  F& f;
  explicit EnteredStatements(F& f) : f(f) {}

  parser::Visit Pre(const parser::Node& n) {
    if (parser::FamilyOf(n.Kind) != parser::NodeFamily::Statement) return parser::Visit::Skip;
    f(static_cast<const parser::Statement&>(n));
    // Unlike the other nesting statements, prüfe is not entered: the
    // closure records that builds get rest on that.
    if (n.Kind == NodeKind::SwitchStatement) return parser::Visit::Skip;
    return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
  }
};

template <class F>
void eachEnteredStatement(const parser::Statement* s, F& f) {
  EnteredStatements<F> v(f);
  parser::Walk(s, v);
}

template <class F>
void eachEnteredStatement(const std::vector<parser::StatementPtr>& list, F& f) {
  EnteredStatements<F> v(f);
  parser::Walk(list, v);
}

std::string literalKey(const ProgramInfo& pi, const parser::Expression* e) {
  auto* lit = As<parser::FunctionLiteral>(e);
  if (lit == nullptr) return {};
  auto it = pi.ClosureLit.find(lit);
  return it == pi.ClosureLit.end() ? std::string() : it->second;
}

// The names a body declares and the names it reads or writes, nested
// callables left out (their declared names count as declared).
struct NameUse {
  NameSet declared;
  std::vector<std::string> referenced;  // first use first
};

NameUse namesOf(const std::vector<const parser::Statement*>& stmts,
                const std::vector<std::string>& params) {
  NameUse u;
  u.declared.insert(params.begin(), params.end());
  NameSet seen;
  auto declare = [&](const std::string& n) {
    if (!n.empty()) u.declared.insert(n);
  };
  auto use = [&](const std::string& name) {
    if (seen.insert(name).second) u.referenced.push_back(name);
  };
  auto visit = [&](const parser::Node* n) {
    parser::ForEachDeclaredName(*n, declare);
    if (parser::IsOwnScope(n->Kind)) return false;
    if (auto* id = As<parser::Identifier>(*n)) use(id->Name);
    // The object of a method is its parameter "dies"; a closure that uses
    // it, also through super, captures it like any local.
    if (n->Kind == NodeKind::ThisExpression || n->Kind == NodeKind::SuperCallExpression) {
      use("dies");
    }
    return true;
  };
  for (const parser::Statement* s : stmts) parser::ForEachNode(s, visit);
  return u;
}

std::vector<const parser::Statement*> bodyStatements(const parser::Block* b) {
  std::vector<const parser::Statement*> out;
  if (b != nullptr) {
    for (const parser::StatementPtr& s : b->Statements) out.push_back(s.get());
  }
  return out;
}

bool contains(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Whether `fi` has a parameter of that name, which hides a function of the
// same name.
bool ownsName(const FuncInfo& fi, const std::string& name) { return contains(fi.ParamNames, name); }

}  // namespace

// The closure of a function declared by name among the direct statements
// of `body`.
std::string nestedClosureByName(const ProgramInfo& pi, const parser::Block* body,
                                const std::string& name) {
  if (body == nullptr) return {};
  for (const parser::StatementPtr& s : body->Statements) {
    auto* fd = As<parser::FunctionDecl>(s.get());
    if (fd == nullptr || fd->Name != name) continue;
    auto it = pi.ClosureNested.find(fd);
    if (it != pi.ClosureNested.end()) return it->second;
  }
  return {};
}

ClosureStep registerClosures(ProgramInfo& pi, const parser::Program& prog) {
  ClosureCollector collect(pi);
  for (const parser::StatementPtr& st : prog.Statements) {
    const parser::Statement* s = unexported(st.get());
    if (auto* fd = As<parser::FunctionDecl>(s)) {
      if (auto r = collect.body(fd->Body.get(), fd->Name); !r) return r;
      continue;
    }
    if (s->Kind == NodeKind::ClassDecl) continue;
    if (auto r = collect.body(s, std::string(TopLevelName)); !r) return r;
  }
  for (auto& [name, cls] : pi.Classes) {
    for (const MethodDecl& m : cls.Methods) {
      if (m.DefiningClass != cls.Name || m.Decl == nullptr || m.Decl->Body == nullptr) continue;
      if (auto r = collect.body(m.Decl->Body.get(), methodFuncKey(cls.Name, m.Name)); !r) return r;
    }
    // A constructor body has no callable record of its own that a closure
    // could hang from.
    if (const parser::FunctionDecl* neu = findNeuMethod(cls)) {
      if (const parser::Node* f = firstFunctionIn(neu->Body.get())) {
        return unsupportedAst(f->Pos(), base::Format(msg::ClosureInNeu, cls.Name));
      }
    }
  }
  return {};
}

void inferReturnFuncNames(ProgramInfo& pi) {
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl != nullptr)
      fi.Declared = namesOf(bodyStatements(fi.Decl->Body.get()), fi.ParamNames).declared;
  }
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl == nullptr || fi.Decl->Body == nullptr) continue;
    std::vector<std::string> keys;
    auto onStatement = [&](const parser::Statement& s) {
      auto* r = As<parser::ReturnStatement>(&s);
      if (r == nullptr || r->Value == nullptr) return;
      std::string key = literalKey(pi, r->Value.get());
      if (auto* id = As<parser::Identifier>(r->Value.get())) {
        key = nestedClosureByName(pi, fi.Decl->Body.get(), id->Name);
        // A function declared at the top level, returned by its name.
        if (key.empty() && topLevelFunction(pi, id->Name) != nullptr &&
            fi.Declared.count(id->Name) == 0) {
          key = id->Name;
        }
      }
      if (!key.empty() && !contains(keys, key)) keys.push_back(key);
    };
    eachEnteredStatement(fi.Decl->Body->Statements, onStatement);
    if (keys.size() == 1) fi.ReturnFuncName = keys[0];
  }
}

static void bindFunctionParams(ProgramInfo& pi);
static void inheritTopBindings(ProgramInfo& pi);

// The callable that a call expression calls: by name, the closure of a
// variable bound so far, nothing for another variable or a parameter, else
// the function (a variable hides a function of its name, as for every
// call); or the method that a receiver of a known class finds in its table.
static const FuncInfo* calleeOf(const ProgramInfo& pi, const FuncInfo& caller, const NameMap& bound,
                                const NameSet& variables, const parser::Expression* e) {
  auto* call = As<parser::CallExpression>(e);
  if (call == nullptr) return nullptr;
  if (auto* id = As<parser::Identifier>(call->Target.get())) {
    if (auto k = bound.find(id->Name); k != bound.end()) return pi.Funcs.find(k->second);
    if (variables.count(id->Name) != 0 || ownsName(caller, id->Name)) return nullptr;
    return pi.Funcs.find(id->Name);
  }
  auto* m = As<parser::MemberExpression>(call->Target.get());
  if (m == nullptr || m->Safe) return nullptr;
  return methodRecord(pi, methodReceiverClass(*m, caller, pi), m->Name);
}

void buildClosureBindings(ProgramInfo& pi) {
  pi.ClosureBindings.clear();
  auto bindIn = [&](FuncInfo& fi, const std::vector<parser::StatementPtr>& stmts) {
    NameMap bound;
    NameSet variables;  // declared so far
    auto onStatement = [&](const parser::Statement& s) {
      const parser::Expression* value = nullptr;
      std::string name;
      if (auto* d = As<parser::VarDecl>(&s)) {
        value = d->Value.get();
        name = d->Name;
      } else if (auto* c = As<parser::ConstDecl>(&s)) {
        value = c->Value.get();
        name = c->Name;
      } else if (auto* fd = As<parser::FunctionDecl>(&s)) {
        auto it = pi.ClosureNested.find(fd);
        if (it != pi.ClosureNested.end()) bound[fd->Name] = it->second;
        return;
      } else {
        return;
      }
      // The value runs before the name is declared.
      const FuncInfo* callee = calleeOf(pi, fi, bound, variables, value);
      variables.insert(name);
      if (std::string key = literalKey(pi, value); !key.empty()) {
        bound[name] = key;
        return;
      }
      if (auto* fnName = As<parser::Identifier>(value)) {
        if (ownsName(fi, fnName->Name)) return;
        if (auto k = bound.find(fnName->Name); k != bound.end()) {
          bound[name] = k->second;
        } else if (variables.count(fnName->Name) == 0 &&
                   topLevelFunction(pi, fnName->Name) != nullptr) {
          bound[name] = fnName->Name;
        }
        return;
      }
      if (callee != nullptr && !callee->ReturnFuncName.empty())
        bound[name] = callee->ReturnFuncName;
    };
    // A declaration at the top level is walked as a callable of its own.
    for (const parser::StatementPtr& s : stmts) {
      if (&fi == &pi.Top && unexported(s.get())->Kind == NodeKind::FunctionDecl) continue;
      eachEnteredStatement(s.get(), onStatement);
    }
    if (!bound.empty()) pi.ClosureBindings[&fi] = std::move(bound);
  };
  bindIn(pi.Top, pi.topStatements());
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl != nullptr && fi.Decl->Body != nullptr) bindIn(fi, fi.Decl->Body->Statements);
  }
  inheritTopBindings(pi);
  bindFunctionParams(pi);
}

// Whether `fi` or a function around it (the top level not counted)
// declares `name`.
static bool declaresName(const ProgramInfo& pi, const FuncInfo& fi, const std::string& name) {
  for (const FuncInfo* f = &fi; f != nullptr && f != &pi.Top;
       f = f->IsClosure ? pi.Funcs.find(f->ParentFunc) : nullptr) {
    if (f->Declared.count(name) != 0) return true;
  }
  return false;
}

const FuncInfo* calleeByName(const ProgramInfo& pi, const FuncInfo& caller,
                             const std::string& name) {
  if (auto bound = pi.ClosureBindings.find(&caller); bound != pi.ClosureBindings.end()) {
    auto key = bound->second.find(name);
    if (key != bound->second.end() && !key->second.empty()) return pi.Funcs.find(key->second);
  }
  if (declaresName(pi, caller, name)) return nullptr;
  return pi.Funcs.find(name);
}

// A top-level variable that holds a function value is called by its name in
// functions too, where neither the function nor a function around it
// declares that name.
static void inheritTopBindings(ProgramInfo& pi) {
  auto top = pi.ClosureBindings.find(&pi.Top);
  if (top == pi.ClosureBindings.end()) return;
  const NameMap globals = top->second;
  // Only the names a body mentions (its nested callables included): a copy
  // of every top-level binding for every function would grow with the
  // square of the program.
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl == nullptr || fi.Decl->Body == nullptr) continue;
    NameSet mentioned;
    auto visit = [&](const parser::Node* n) {
      if (auto* id = As<parser::Identifier>(*n)) mentioned.insert(id->Name);
      return true;
    };
    parser::ForEachNode(fi.Decl->Body.get(), visit);
    for (const std::string& var : mentioned) {
      auto key = globals.find(var);
      if (key != globals.end() && !declaresName(pi, fi, var))
        pi.ClosureBindings[&fi].emplace(var, key->second);
    }
  }
}

// A parameter that every call passes a function value to is bound to the
// closure of the first call in source order, so that calls through it are
// typed with that closure's signature; the walker holds every other call's
// closure to the same signature. A closure passed on from one parameter to
// the next is followed, a few steps deep.
static constexpr int paramBindingRounds = 3;

static void bindFunctionParams(ProgramInfo& pi) {
  for (int round = 0; round < paramBindingRounds; round++) {
    bool changed = false;
    auto scanCalls = [&](FuncInfo& caller, const std::vector<const parser::Statement*>& stmts) {
      auto visit = [&](const parser::Node* n) {
        // Nested callables are scanned as callers of their own.
        if (n->Kind == NodeKind::FunctionLiteral || n->Kind == NodeKind::ClassDecl ||
            n->Kind == NodeKind::FunctionDecl) {
          return false;
        }
        auto* c = As<parser::CallExpression>(n);
        auto* id = c != nullptr ? As<parser::Identifier>(c->Target.get()) : nullptr;
        if (id == nullptr) return true;
        // Elements stay in place when the map grows: the pointer holds.
        auto found = pi.ClosureBindings.find(&caller);
        const NameMap* own = found != pi.ClosureBindings.end() ? &found->second : nullptr;
        // Only the parameters of a program function are bound here.
        FuncInfo* callee = pi.Funcs.find(id->Name);
        if (callee == nullptr || callee->Decl == nullptr ||
            calleeByName(pi, caller, id->Name) != callee) {
          return true;
        }
        for (size_t i = 0; i < c->Args.size() && i < callee->ParamNames.size(); i++) {
          std::string key = literalKey(pi, c->Args[i].get());
          if (auto* arg = As<parser::Identifier>(c->Args[i].get())) {
            if (own != nullptr && own->count(arg->Name) != 0) {
              key = own->at(arg->Name);
            } else if (!ownsName(caller, arg->Name) && topLevelFunction(pi, arg->Name)) {
              // A function declared at the top level, passed by its name.
              key = arg->Name;
            }
          }
          if (key.empty()) continue;
          NameMap& bound = pi.ClosureBindings[callee];
          changed |= bound.emplace(callee->ParamNames[i], key).second;
        }
        return true;
      };
      for (const parser::Statement* s : stmts) parser::ForEachNode(s, visit);
    };
    std::vector<const parser::Statement*> top;
    for (const parser::StatementPtr& s : pi.topStatements()) {
      const parser::Statement* inner = unexported(s.get());
      if (inner->Kind != NodeKind::FunctionDecl && inner->Kind != NodeKind::ClassDecl)
        top.push_back(inner);
    }
    scanCalls(pi.Top, top);
    for (auto& [name, fi] : pi.Funcs) {
      if (fi.Decl != nullptr) scanCalls(fi, bodyStatements(fi.Decl->Body.get()));
    }
    if (!changed) break;
  }
}

std::string boundParamClosure(const ProgramInfo& pi, const FuncInfo& fi, const std::string& param) {
  auto it = pi.ClosureBindings.find(&fi);
  if (it == pi.ClosureBindings.end()) return {};
  auto key = it->second.find(param);
  return key == it->second.end() ? std::string() : key->second;
}

void analyzeCaptures(ProgramInfo& pi) {
  std::unordered_map<const FuncInfo*, NameUse> uses;
  std::vector<const parser::Statement*> top;
  for (const parser::StatementPtr& s : pi.topStatements()) {
    const parser::Statement* inner = unexported(s.get());
    if (inner->Kind != NodeKind::FunctionDecl && inner->Kind != NodeKind::ClassDecl)
      top.push_back(inner);
  }
  uses[&pi.Top] = namesOf(top, {});
  std::vector<FuncInfo*> closures;
  for (auto& [name, fi] : pi.Funcs) {
    uses[&fi] = fi.Decl != nullptr ? namesOf(bodyStatements(fi.Decl->Body.get()), fi.ParamNames)
                                   : NameUse{};
    if (fi.IsClosure) {
      fi.CaptureNames.clear();
      closures.push_back(&fi);
    }
  }
  auto parentOf = [&](const FuncInfo& f) -> FuncInfo* {
    if (f.ParentFunc.empty() || f.ParentFunc == TopLevelName) return nullptr;
    return pi.Funcs.find(f.ParentFunc);
  };
  // Whether a function on the chain above `c` (the top level not counted)
  // declares `name`: such a local is captured whatever else the name means,
  // since the nearest declaration wins.
  auto declaredAbove = [&](const FuncInfo& c, const std::string& name) {
    for (FuncInfo* p = parentOf(c); p != nullptr; p = p->IsClosure ? parentOf(*p) : nullptr) {
      if (uses[p].declared.count(name) != 0) return true;
    }
    return false;
  };
  auto capturable = [&](const FuncInfo& c, const std::string& name) {
    if (declaredAbove(c, name)) return true;
    if (pi.GlobalTypes.count(name) != 0) return false;
    const FuncInfo* f = pi.Funcs.find(name);
    if (f != nullptr && !f->IsClosure) return false;
    if (lookupBuiltin(name) != nullptr || pi.Classes.contains(name)) return false;
    return !isStdlibModule(name);
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (FuncInfo* c : closures) {
      const NameUse& u = uses[c];
      for (const std::string& name : u.referenced) {
        if (u.declared.count(name) != 0 || contains(c->CaptureNames, name)) continue;
        if (!capturable(*c, name)) continue;
        c->CaptureNames.push_back(name);
        changed = true;
      }
      std::vector<std::string> names = c->CaptureNames;
      for (const std::string& name : names) {
        for (FuncInfo* cur = c;;) {
          if (cur->ParentFunc.empty()) break;
          if (cur->ParentFunc == TopLevelName) {
            if (uses[&pi.Top].declared.count(name) != 0)
              changed |= pi.Top.CapturedLocals.insert(name).second;
            break;
          }
          FuncInfo* p = pi.Funcs.find(cur->ParentFunc);
          if (p == nullptr) break;
          if (uses[p].declared.count(name) != 0) {
            changed |= p->CapturedLocals.insert(name).second;
            break;
          }
          if (!p->IsClosure) break;
          if (!contains(p->CaptureNames, name)) {
            p->CaptureNames.push_back(name);
            changed = true;
          }
          cur = p;
        }
      }
    }
  }
  for (FuncInfo* c : closures) std::sort(c->CaptureNames.begin(), c->CaptureNames.end());
}

ClosureStep walkClosures(ProgramInfo& pi) {
  std::vector<std::pair<int, FuncInfo*>> order;
  for (auto& [name, fi] : pi.Funcs) {
    if (!fi.IsClosure) continue;
    int depth = 0;
    for (const FuncInfo* p = pi.Funcs.find(fi.ParentFunc); p != nullptr && p->IsClosure;
         p = pi.Funcs.find(p->ParentFunc)) {
      depth++;
    }
    order.emplace_back(depth, &fi);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->Name < b.second->Name;
  });
  for (auto& [depth, fi] : order) {
    for (size_t j = 0; j < fi->ParamNames.size(); j++) {
      VarInfo v;
      v.Name = fi->ParamNames[j];
      v.Pos = fi->Decl->Params[j].Position;
      v.Type = fi->Params[j];
      v.StoreCount = 1;
      if (j < fi->ParamClassNames.size()) v.ClassName = fi->ParamClassNames[j];
      if (j < fi->ParamElemClassNames.size()) v.ElemClassName = fi->ParamElemClassNames[j];
      if (v.Type == TypFunktion) v.FuncName = boundParamClosure(pi, *fi, v.Name);
      std::string param = v.Name;
      fi->Vars.set(param, std::move(v));
    }
    const OrderedMap<VarInfo>* parentVars = nullptr;
    if (fi->ParentFunc == TopLevelName) {
      parentVars = &pi.Top.Vars;
    } else if (const FuncInfo* p = pi.Funcs.find(fi->ParentFunc)) {
      parentVars = &p->Vars;
    }
    for (const std::string& name : fi->CaptureNames) {
      if (fi->Vars.contains(name) || parentVars == nullptr) continue;
      if (const VarInfo* v = parentVars->find(name)) fi->Vars.set(name, *v);
    }
    fi->MutatorBoundVars = gatherMutatorBoundVars(fi->Decl->Body.get());
    fi->ConfinedElemTypes = computeConfinedElemTypes(*fi, pi);
    Walker w(*fi, pi);
    if (fi->Decl->Body != nullptr) {
      if (auto r = w.walkStatements(fi->Decl->Body->Statements); !r) return r;
    }
  }
  return {};
}

}  // namespace brumo::llvm::infer
