// gather.cpp — the observations that do not depend on the signatures being
// solved: body hints of parameters and the list of call sites.
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

// The hint walk through one callable's body.
class HintWalker {
 public:
  explicit HintWalker(FuncInfo& fi) : fi(fi) {
    for (size_t i = 0; i < fi.ParamNames.size(); i++) paramSet[fi.ParamNames[i]] = i;
  }

  void walkStatement(const parser::Statement* s);
  void walkBlock(const parser::Block* b) {
    if (b == nullptr) return;
    for (const parser::StatementPtr& s : b->Statements) walkStatement(s.get());
  }

 private:
  void walkExpr(const parser::Expression* e);
  void addHint(const parser::Expression* e, BrumoType t, std::string_view source) {
    auto* id = As<parser::Identifier>(e);
    if (id == nullptr) return;
    auto it = paramSet.find(id->Name);
    if (it == paramSet.end()) return;
    fi.ParamConstraints[it->second].add(ParamConstraint{t, id->Pos(), source});
  }
  void hintArithOrCmp(const parser::BinaryOp& b);

  FuncInfo& fi;
  std::unordered_map<std::string, size_t> paramSet;  // a later parameter wins a shared name
};

void HintWalker::walkStatement(const parser::Statement* s) {
  if (s == nullptr) return;
  switch (s->Kind) {
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      addHint(i->Condition.get(), TypBoolI1, "wenn-Bedingung");
      walkExpr(i->Condition.get());
      walkBlock(i->Then.get());
      walkStatement(i->Else.get());
      return;
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*s);
      addHint(w->Condition.get(), TypBoolI1, "solange-Bedingung");
      walkExpr(w->Condition.get());
      walkBlock(w->Body.get());
      return;
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*s);
      addHint(f->Start.get(), TypGanzI64, "für-Start");
      addHint(f->End.get(), TypGanzI64, "für-End");
      addHint(f->Step.get(), TypGanzI64, "für-Schritt");
      walkExpr(f->Start.get());
      walkExpr(f->End.get());
      walkExpr(f->Step.get());
      walkBlock(f->Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*s);
      walkExpr(sw->Subject.get());
      for (const parser::SwitchCase& c : sw->Cases) {
        for (const parser::ExpressionPtr& v : c.Values) walkExpr(v.get());
        walkBlock(c.Body.get());
      }
      walkBlock(sw->Default.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*s);
      walkBlock(t->Body.get());
      walkBlock(t->CatchBlock.get());
      return;
    }
    case NodeKind::Block:
      walkBlock(As<parser::Block>(*s));
      return;
    case NodeKind::ExpressionStatement:
      walkExpr(As<parser::ExpressionStatement>(*s)->Expression.get());
      return;
    case NodeKind::ReturnStatement:
      walkExpr(As<parser::ReturnStatement>(*s)->Value.get());
      return;
    case NodeKind::ThrowStatement:
      walkExpr(As<parser::ThrowStatement>(*s)->Value.get());
      return;
    case NodeKind::VarDecl:
      walkExpr(As<parser::VarDecl>(*s)->Value.get());
      return;
    case NodeKind::ConstDecl:
      walkExpr(As<parser::ConstDecl>(*s)->Value.get());
      return;
    default:
      return;
  }
}

void HintWalker::walkExpr(const parser::Expression* e) {
  if (e == nullptr) return;
  switch (e->Kind) {
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*e);
      addHint(l->Left.get(), TypBoolI1, "logisch");
      addHint(l->Right.get(), TypBoolI1, "logisch");
      walkExpr(l->Left.get());
      walkExpr(l->Right.get());
      return;
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      hintArithOrCmp(*b);
      walkExpr(b->Left.get());
      walkExpr(b->Right.get());
      return;
    }
    case NodeKind::UnaryOp: {
      auto* u = As<parser::UnaryOp>(*e);
      if (u->Op == "nicht") addHint(u->Operand.get(), TypBoolI1, "nicht");
      walkExpr(u->Operand.get());
      return;
    }
    case NodeKind::Assignment:
      walkExpr(As<parser::Assignment>(*e)->Value.get());
      return;
    case NodeKind::CallExpression:
      for (const parser::ExpressionPtr& a : As<parser::CallExpression>(*e)->Args) walkExpr(a.get());
      return;
    default:
      return;
  }
}

void HintWalker::hintArithOrCmp(const parser::BinaryOp& b) {
  std::string_view source = zahltyp::IstVergleich(b.Op) ? "body-cmp" : "body-arith";
  BrumoType left = literalType(b.Left.get()), right = literalType(b.Right.get());
  if (right != TypUnbekannt) addHint(b.Left.get(), right, source);
  if (left != TypUnbekannt) addHint(b.Right.get(), left, source);
}

// The program walk that finds call sites.
class CallSiteWalker {
 public:
  CallSiteWalker(ProgramInfo& pi, std::vector<CallSite>& out) : pi(pi), out(out) {}

  void walkTop() {
    for (const parser::StatementPtr& s : pi.topStatements()) {
      if (auto* f = As<parser::FunctionDecl>(s.get())) {
        FuncInfo* fi = pi.Funcs.find(f->Name);
        if (fi == nullptr) continue;
        current = fi;
        walkBlock(f->Body.get());
        continue;
      }
      if (auto* cd = As<parser::ClassDecl>(s.get())) {
        // Method bodies count with their own signature records; a neu body
        // has none.
        for (const auto& m : cd->Methods) {
          FuncInfo* fi = pi.Funcs.find(methodFuncKey(cd->Name, m->Name));
          if (fi == nullptr || m->Name == "neu") continue;
          current = fi;
          walkBlock(m->Body.get());
        }
        continue;
      }
      current = &pi.Top;
      walkStatement(s.get());
    }
  }

 private:
  void walkBlock(const parser::Block* b) {
    if (b == nullptr) return;
    for (const parser::StatementPtr& s : b->Statements) walkStatement(s.get());
  }
  void walkStatement(const parser::Statement* s);
  void walkExpr(const parser::Expression* e);
  void examineCall(const parser::CallExpression& c);
  void walkIn(FuncInfo* callable, const parser::Block* body) {
    FuncInfo* saved = current;
    current = callable;
    walkBlock(body);
    current = saved;
  }

  ProgramInfo& pi;
  std::vector<CallSite>& out;
  FuncInfo* current = nullptr;
};

void CallSiteWalker::walkStatement(const parser::Statement* s) {
  if (s == nullptr) return;
  switch (s->Kind) {
    case NodeKind::ThrowStatement:
      walkExpr(As<parser::ThrowStatement>(*s)->Value.get());
      return;
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*s);
      walkExpr(sw->Subject.get());
      for (const parser::SwitchCase& c : sw->Cases) {
        for (const parser::ExpressionPtr& v : c.Values) walkExpr(v.get());
        walkBlock(c.Body.get());
      }
      walkBlock(sw->Default.get());
      return;
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*s);
      walkExpr(w->Condition.get());
      walkBlock(w->Body.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*s);
      walkBlock(t->Body.get());
      walkBlock(t->CatchBlock.get());
      return;
    }
    case NodeKind::VarDecl:
      walkExpr(As<parser::VarDecl>(*s)->Value.get());
      return;
    case NodeKind::ConstDecl:
      walkExpr(As<parser::ConstDecl>(*s)->Value.get());
      return;
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*s);
      walkExpr(f->Start.get());
      walkExpr(f->End.get());
      walkExpr(f->Step.get());
      walkBlock(f->Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*s);
      walkExpr(f->Collection.get());
      walkBlock(f->Body.get());
      return;
    }
    case NodeKind::ExpressionStatement:
      walkExpr(As<parser::ExpressionStatement>(*s)->Expression.get());
      return;
    case NodeKind::FunctionDecl: {
      auto* f = As<parser::FunctionDecl>(*s);
      auto it = pi.ClosureNested.find(f);
      if (it == pi.ClosureNested.end() || it->second.empty()) return;
      walkIn(pi.Funcs.find(it->second), f->Body.get());
      return;
    }
    case NodeKind::Block:
      walkBlock(As<parser::Block>(*s));
      return;
    case NodeKind::ReturnStatement:
      walkExpr(As<parser::ReturnStatement>(*s)->Value.get());
      return;
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      walkExpr(i->Condition.get());
      walkBlock(i->Then.get());
      walkStatement(i->Else.get());
      return;
    }
    default:
      return;
  }
}

void CallSiteWalker::walkExpr(const parser::Expression* e) {
  if (e == nullptr) return;
  switch (e->Kind) {
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*e);
      examineCall(*c);
      for (const parser::ExpressionPtr& a : c->Args) walkExpr(a.get());
      return;
    }
    case NodeKind::MemberExpression:
      walkExpr(As<parser::MemberExpression>(*e)->Target.get());
      return;
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*e);
      walkExpr(l->Left.get());
      walkExpr(l->Right.get());
      return;
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      walkExpr(b->Left.get());
      walkExpr(b->Right.get());
      return;
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      walkExpr(c->Left.get());
      walkExpr(c->Right.get());
      return;
    }
    case NodeKind::Assignment:
      walkExpr(As<parser::Assignment>(*e)->Value.get());
      return;
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*e);
      walkExpr(ix->Target.get());
      walkExpr(ix->Index.get());
      return;
    }
    case NodeKind::InterpolatedString:
      for (const parser::InterpolationPart& p : As<parser::InterpolatedString>(*e)->Parts) {
        if (!p.IsText) walkExpr(p.Expr);
      }
      return;
    case NodeKind::SuperCallExpression:
      for (const parser::ExpressionPtr& a : As<parser::SuperCallExpression>(*e)->Args)
        walkExpr(a.get());
      return;
    case NodeKind::NewExpression:
      for (const parser::ExpressionPtr& a : As<parser::NewExpression>(*e)->Args) walkExpr(a.get());
      return;
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      for (const parser::ExpressionPtr& x : parser::AsListLiteral(e)->Elements) walkExpr(x.get());
      return;
    case NodeKind::MapLiteral:
      for (const parser::MapPair& p : As<parser::MapLiteral>(*e)->Pairs) {
        walkExpr(p.Key.get());
        walkExpr(p.Value.get());
      }
      return;
    case NodeKind::RangeExpression: {
      auto* r = As<parser::RangeExpression>(*e);
      walkExpr(r->Start.get());
      walkExpr(r->End.get());
      return;
    }
    case NodeKind::SliceExpression: {
      auto* s = As<parser::SliceExpression>(*e);
      walkExpr(s->Target.get());
      walkExpr(s->Range.get());
      return;
    }
    case NodeKind::UnaryOp:
      walkExpr(As<parser::UnaryOp>(*e)->Operand.get());
      return;
    case NodeKind::SpreadExpression:
      walkExpr(As<parser::SpreadExpression>(*e)->Value.get());
      return;
    case NodeKind::MembershipExpression: {
      auto* m = As<parser::MembershipExpression>(*e);
      walkExpr(m->Value.get());
      walkExpr(m->Collection.get());
      return;
    }
    case NodeKind::FunctionLiteral: {
      auto* f = As<parser::FunctionLiteral>(*e);
      auto it = pi.ClosureLit.find(f);
      if (it == pi.ClosureLit.end() || it->second.empty()) return;
      walkIn(pi.Funcs.find(it->second), f->Body.get());
      return;
    }
    default:
      return;
  }
}

void CallSiteWalker::examineCall(const parser::CallExpression& c) {
  if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
    const ClassSchema* cls = methodReceiverClass(*m, *current, pi);
    const MethodDecl* md = cls != nullptr ? cls->MethodByName(m->Name) : nullptr;
    if (md != nullptr) {
      out.push_back(
          CallSite{methodFuncKey(md->DefiningClass, md->Name), &c.Args, c.Pos(), current, true});
    }
    return;
  }
  auto* id = As<parser::Identifier>(c.Target.get());
  if (id == nullptr) return;
  if (pi.Funcs.contains(id->Name)) {
    out.push_back(CallSite{id->Name, &c.Args, c.Pos(), current, false});
    return;
  }
  auto bindings = pi.ClosureBindings.find(current);
  if (bindings == pi.ClosureBindings.end()) return;
  auto key = bindings->second.find(id->Name);
  if (key != bindings->second.end() && !key->second.empty()) {
    out.push_back(CallSite{key->second, &c.Args, c.Pos(), current, false});
  }
}

}  // namespace

void gatherBodyHints(FuncInfo& fi) {
  fi.ParamConstraints.assign(fi.ParamNames.size(), ConstraintList());
  if (fi.Decl == nullptr) return;
  HintWalker(fi).walkBlock(fi.Decl->Body.get());
}

// A call through a class's table entry may run the method of that class or
// any override of it: each call site of a method also observes the
// parameters of every other method of the same name in its family (the
// classes below the topmost one that declares it).
static void shareOverrideCallSites(const ProgramInfo& pi, std::vector<CallSite>& sites) {
  std::unordered_map<std::string, std::vector<std::string>> family;
  for (const auto& [name, cls] : pi.Classes) {
    for (const MethodDecl& m : cls.OwnMethods) {
      const ClassSchema* root = &cls;
      for (const ClassSchema* c = cls.Parent; c != nullptr; c = c->Parent) {
        for (const MethodDecl& pm : c->OwnMethods) {
          if (pm.Name == m.Name) root = c;
        }
      }
      family[methodFuncKey(root->Name, m.Name)].push_back(methodFuncKey(cls.Name, m.Name));
    }
  }
  std::unordered_map<std::string, const std::vector<std::string>*> familyOf;
  for (const auto& [root, members] : family) {
    if (members.size() < 2) continue;
    for (const std::string& k : members) familyOf[k] = &members;
  }
  if (familyOf.empty()) return;
  const size_t n = sites.size();
  for (size_t i = 0; i < n; i++) {
    if (!sites[i].skipFirstParam) continue;
    auto f = familyOf.find(sites[i].callee);
    if (f == familyOf.end()) continue;
    for (const std::string& other : *f->second) {
      if (other == sites[i].callee) continue;
      CallSite copy = sites[i];
      copy.callee = other;
      sites.push_back(std::move(copy));
    }
  }
}

std::vector<CallSite> collectCallSites(ProgramInfo& pi) {
  std::vector<CallSite> out;
  CallSiteWalker(pi, out).walkTop();
  shareOverrideCallSites(pi, out);
  return out;
}

std::vector<HoClosureBinding> collectHOClosureBindings(ProgramInfo& pi) {
  std::vector<HoClosureBinding> out;
  auto scanIn = [&](FuncInfo& caller, const std::vector<const parser::Statement*>& stmts) {
    auto found = pi.ClosureBindings.find(&caller);
    const NameMap* bound = found != pi.ClosureBindings.end() ? &found->second : nullptr;
    auto visit = [&](const parser::Node* n) {
      // Calls inside nested callables are those callables' own.
      if (n->Kind == NodeKind::FunctionLiteral || n->Kind == NodeKind::FunctionDecl ||
          n->Kind == NodeKind::ClassDecl) {
        return false;
      }
      auto* c = As<parser::CallExpression>(n);
      auto* m = c != nullptr ? As<parser::MemberExpression>(c->Target.get()) : nullptr;
      auto* mod = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
      if (mod == nullptr || mod->Name != "liste" || c->Args.empty()) return true;
      // The function argument stands last in every higher-order liste call.
      size_t slot = c->Args.size() - 1;
      const parser::Expression* arg = c->Args[slot].get();
      std::string key;
      if (auto* lit = As<parser::FunctionLiteral>(arg)) {
        auto it = pi.ClosureLit.find(lit);
        if (it != pi.ClosureLit.end()) key = it->second;
      } else if (auto* id = As<parser::Identifier>(arg); id != nullptr && bound != nullptr) {
        if (auto it = bound->find(id->Name); it != bound->end()) key = it->second;
      }
      if (!key.empty()) out.push_back(HoClosureBinding{key, c, slot, &caller});
      return true;
    };
    for (const parser::Statement* s : stmts) parser::ForEachNode(s, visit);
  };
  std::vector<const parser::Statement*> top;
  for (const parser::StatementPtr& s : pi.topStatements()) {
    if (s->Kind != NodeKind::FunctionDecl && s->Kind != NodeKind::ClassDecl) top.push_back(s.get());
  }
  scanIn(pi.Top, top);
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl == nullptr || fi.Decl->Body == nullptr) continue;
    std::vector<const parser::Statement*> body;
    for (const parser::StatementPtr& s : fi.Decl->Body->Statements) body.push_back(s.get());
    scanIn(fi, body);
  }
  return out;
}

}  // namespace brumo::llvm::infer
