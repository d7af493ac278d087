// identity.cpp — which variable a name means at each point of a body,
// decided once per function after the types: what each binding does to its
// name's storage (makes it, stores into it, or gives a captured variable a
// new cell), which reads may run before any declaration of their name did,
// and which captured variables carry a declared flag in their cell. Code
// generation reads these records and walks no body of its own for them.
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

#include <algorithm>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

Binding bindingAt(const FuncInfo& fi, const parser::Node* at, const std::string& name) {
  auto it = fi.Bindings.find({at, name});
  return it == fi.Bindings.end() ? Binding::Declares : it->second;
}

bool holdsNoCode(BrumoType t) {
  switch (t) {
    case TypGanzI64:
    case TypKommaF64:
    case TypBoolI1:
    case TypBoxedString:
    case TypBoxedBytes:
    case TypBoxedZeit:
    case TypBoxedDezimal:
    case TypBoxedGeld:
    case TypBoxedListGanz:
    case TypBoxedListBool:
    case TypBoxedListKomma:
    case TypBoxedListText:
    case TypBoxedListListText:
    case TypBoxedMapGanz:
    case TypBoxedMapBool:
    case TypBoxedMapKomma:
    case TypBoxedMapText:
    case TypNullableGanz:
    case TypNullableBool:
    case TypNullableKomma:
    case TypNullableText:
      return true;
    default:
      return false;
  }
}

namespace {

// The statements of a callable's body, empty for one without.
const std::vector<parser::StatementPtr>& bodyOf(const ProgramInfo& pi, const FuncInfo& fi) {
  static const std::vector<parser::StatementPtr> none;
  if (&fi == &pi.Top) return pi.topStatements();
  const parser::FunctionDecl* d = fi.Decl;
  if (fi.IsConstructor && fi.OwnerClass != nullptr) d = findNeuMethod(*fi.OwnerClass);
  return d != nullptr && d->Body != nullptr ? d->Body->Statements : none;
}

// The closure key of a function literal or a function declared in a body.
const FuncInfo* closureMadeBy(const ProgramInfo& pi, const parser::Node* n) {
  if (auto* lit = As<parser::FunctionLiteral>(n)) {
    if (auto k = pi.ClosureLit.find(lit); k != pi.ClosureLit.end()) return pi.Funcs.find(k->second);
  }
  if (auto* d = As<parser::FunctionDecl>(n)) {
    if (auto k = pi.ClosureNested.find(d); k != pi.ClosureNested.end())
      return pi.Funcs.find(k->second);
  }
  return nullptr;
}

// Walks a body in compile order and records what each binding does. A
// name's storage exists once it is bound, or once a closure made so far
// holds it (that closure must see what a later binding stores).
class BindingWalker {
 public:
  BindingWalker(const ProgramInfo& pi, FuncInfo& fi, const std::vector<std::string>& known)
      : pi(pi), fi(fi) {
    made.insert(known.begin(), known.end());
  }

  void statements(const std::vector<parser::StatementPtr>& list) {
    for (const parser::StatementPtr& s : list) statement(*s);
  }

 private:
  const ProgramInfo& pi;
  FuncInfo& fi;
  std::set<std::string> made;
  int loops = 0;  // loops of this body around the current point

  void bind(const parser::Node* at, const std::string& name, bool renews) {
    if (name.empty()) return;
    Binding kind = Binding::StoresInto;
    if (made.insert(name).second) {
      kind = renews && loops > 0 && fi.CapturedLocals.count(name) != 0
                 ? Binding::NewCellAfterFirstRun
                 : Binding::Declares;
    }
    fi.Bindings[{at, name}] = kind;
  }

  void closure(const parser::Node* n) {
    if (const FuncInfo* c = closureMadeBy(pi, n))
      made.insert(c->CaptureNames.begin(), c->CaptureNames.end());
  }

  void expression(const parser::Node* e) {
    if (e == nullptr) return;
    parser::ForEachNode(e, [&](const parser::Node* n) {
      if (n->Kind != NodeKind::FunctionLiteral) return true;
      closure(n);
      return false;
    });
  }

  void body(const parser::Block* b) {
    if (b == nullptr) return;
    loops++;
    statements(b->Statements);
    loops--;
  }

  void statement(const parser::Statement& s) {
    switch (s.Kind) {
      case NodeKind::VarDecl: {
        // The name is bound before its value, which a closure in it may read.
        auto* d = As<parser::VarDecl>(s);
        bind(&s, d->Name, true);
        expression(d->Value.get());
        return;
      }
      case NodeKind::ConstDecl: {
        auto* d = As<parser::ConstDecl>(s);
        bind(&s, d->Name, true);
        expression(d->Value.get());
        return;
      }
      case NodeKind::FunctionDecl:
        // Its storage exists before its value, so that it can call itself.
        bind(&s, As<parser::FunctionDecl>(s)->Name, true);
        closure(&s);
        return;
      case NodeKind::ExpressionStatement:
        expression(As<parser::ExpressionStatement>(s)->Expression.get());
        return;
      case NodeKind::Block:
        statements(As<parser::Block>(s)->Statements);
        return;
      case NodeKind::IfStatement: {
        auto* i = As<parser::IfStatement>(s);
        expression(i->Condition.get());
        statements(i->Then->Statements);
        if (i->Else != nullptr) statement(*i->Else);
        return;
      }
      case NodeKind::WhileStatement: {
        auto* w = As<parser::WhileStatement>(s);
        expression(w->Condition.get());
        body(w->Body.get());
        return;
      }
      case NodeKind::ForStatement: {
        // The counter is one variable for the whole loop.
        auto* f = As<parser::ForStatement>(s);
        expression(f->Start.get());
        expression(f->End.get());
        expression(f->Step.get());
        bind(&s, f->Var, false);
        body(f->Body.get());
        return;
      }
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(s);
        expression(f->Collection.get());
        bind(&s, f->Key, false);
        bind(&s, f->Value, false);
        body(f->Body.get());
        return;
      }
      case NodeKind::SwitchStatement: {
        auto* w = As<parser::SwitchStatement>(s);
        expression(w->Subject.get());
        for (const parser::SwitchCase& c : w->Cases) {
          for (const parser::ExpressionPtr& v : c.Values) expression(v.get());
          statements(c.Body->Statements);
        }
        if (w->Default != nullptr) statements(w->Default->Statements);
        return;
      }
      case NodeKind::TryStatement: {
        auto* t = As<parser::TryStatement>(s);
        statements(t->Body->Statements);
        bind(&s, t->CatchVarName, false);
        // Each catch binds a new variable: a closure made by an earlier
        // catch keeps the error it saw.
        if (!t->CatchVarName.empty() && fi.CapturedLocals.count(t->CatchVarName) != 0) {
          fi.Bindings[{&s, t->CatchVarName}] = Binding::NewCell;
        }
        if (t->CatchBlock != nullptr) statements(t->CatchBlock->Statements);
        return;
      }
      case NodeKind::ReturnStatement:
        expression(As<parser::ReturnStatement>(s)->Value.get());
        return;
      case NodeKind::ThrowStatement:
        expression(As<parser::ThrowStatement>(s)->Value.get());
        return;
      case NodeKind::ExportStatement:
        if (auto* e = As<parser::ExportStatement>(s); e->Inner != nullptr) statement(*e->Inner);
        return;
      case BRUMO_EXPRESSION_KINDS:
      case BRUMO_PATTERN_KINDS:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::ImportStatement:
      case NodeKind::ClassDecl:
        return;
    }
  }
};

// Walks a body in source order, as code generation compiles it, keeping
// the names declared on every path so far (`sure`) and the names declared
// on any path so far (`seen`: those have their storage already).
class UncertainReadFinder {
 public:
  std::unordered_set<const parser::Node*> reads;
  std::set<std::string> names;
  // The closures the body makes, by key, each with the names it captures
  // that may not have been declared when it is made.
  std::map<std::string, std::set<std::string>> closures;
  std::set<std::string> seen;

  // `unsure`: names bound outside the body whose declaration may not have
  // run (a closure's captures).
  UncertainReadFinder(const ProgramInfo& pi, const std::vector<std::string>& known,
                      const std::set<std::string>& unsure)
      : pi(pi) {
    for (const std::string& n : known) declare(n);
    seen.insert(unsure.begin(), unsure.end());
  }

  void statements(const std::vector<parser::StatementPtr>& list) {
    for (const parser::StatementPtr& s : list) statement(*s);
  }

 private:
  struct State {
    std::set<std::string> sure;
    bool dead = false;  // after gib or wirf: nothing here runs
  };
  const ProgramInfo& pi;
  State st;

  void declare(const std::string& name) {
    if (name.empty()) return;
    seen.insert(name);
    st.sure.insert(name);
  }

  // Where two paths meet: what both declared; a path that left the body
  // does not reach the meeting point.
  static State meet(const State& a, const State& b) {
    if (a.dead) return b;
    if (b.dead) return a;
    State out;
    for (const std::string& n : a.sure) {
      if (b.sure.count(n) != 0) out.sure.insert(n);
    }
    return out;
  }

  // A closure made here: its body runs later, whenever it is called, and
  // reads its captures there.
  void madeClosure(const parser::Node* at) {
    const FuncInfo* c = closureMadeBy(pi, at);
    if (c == nullptr || st.dead) return;
    std::set<std::string>& unsure = closures[c->Name];
    for (const std::string& n : c->CaptureNames) {
      if (st.sure.count(n) == 0) unsure.insert(n);
    }
  }

  void expression(const parser::Node* e) {
    if (e == nullptr || st.dead) return;
    parser::ForEachNode(e, [&](const parser::Node* n) {
      if (n->Kind == NodeKind::FunctionLiteral) {
        madeClosure(n);
        return false;
      }
      if (auto* id = As<parser::Identifier>(*n)) {
        if (seen.count(id->Name) != 0 && st.sure.count(id->Name) == 0) {
          reads.insert(id);
          names.insert(id->Name);
        }
      }
      return true;
    });
  }

  void binding(const std::string& name, const parser::Node* value) {
    // A function literal's body cannot run before the name holds it.
    if (value != nullptr && value->Kind == NodeKind::FunctionLiteral) declare(name);
    expression(value);
    declare(name);
  }

  // A block that may run or not: what it declares is not sure after it.
  void maybe(const parser::Block* b) {
    if (b == nullptr) return;
    State before = st;
    statements(b->Statements);
    st = before;
  }

  void statement(const parser::Statement& s) {
    switch (s.Kind) {
      case NodeKind::VarDecl: {
        auto* d = As<parser::VarDecl>(s);
        binding(d->Name, d->Value.get());
        return;
      }
      case NodeKind::ConstDecl: {
        auto* d = As<parser::ConstDecl>(s);
        binding(d->Name, d->Value.get());
        return;
      }
      case NodeKind::ExpressionStatement:
        expression(As<parser::ExpressionStatement>(s)->Expression.get());
        return;
      case NodeKind::Block:
        statements(As<parser::Block>(s)->Statements);
        return;
      case NodeKind::IfStatement: {
        auto* i = As<parser::IfStatement>(s);
        expression(i->Condition.get());
        State before = st;
        statements(i->Then->Statements);
        State then = st;
        st = before;
        if (i->Else != nullptr) statement(*i->Else);
        st = meet(then, st);
        return;
      }
      case NodeKind::WhileStatement: {
        auto* w = As<parser::WhileStatement>(s);
        expression(w->Condition.get());
        maybe(w->Body.get());
        return;
      }
      case NodeKind::ForStatement: {
        auto* f = As<parser::ForStatement>(s);
        expression(f->Start.get());
        expression(f->End.get());
        expression(f->Step.get());
        // The counter holds the start value from here on, rounds or none.
        declare(f->Var);
        maybe(f->Body.get());
        return;
      }
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(s);
        expression(f->Collection.get());
        State before = st;
        declare(f->Key);
        declare(f->Value);
        statements(f->Body->Statements);
        st = before;
        return;
      }
      case NodeKind::SwitchStatement: {
        auto* w = As<parser::SwitchStatement>(s);
        expression(w->Subject.get());
        State before = st;
        State out;
        out.dead = true;
        for (const parser::SwitchCase& c : w->Cases) {
          for (const parser::ExpressionPtr& v : c.Values) expression(v.get());
          statements(c.Body->Statements);
          out = meet(out, st);
          st = before;
        }
        if (w->Default != nullptr) statements(w->Default->Statements);
        st = meet(out, st);
        return;
      }
      case NodeKind::TryStatement: {
        auto* t = As<parser::TryStatement>(s);
        State before = st;
        statements(t->Body->Statements);
        State body = st;
        // The handler may start after any statement of the body.
        st = before;
        declare(t->CatchVarName);
        if (t->CatchBlock != nullptr) statements(t->CatchBlock->Statements);
        // The caught value's name is known only inside the handler; after
        // the statement only a declaration of its own makes it known.
        if (before.sure.count(t->CatchVarName) == 0) st.sure.erase(t->CatchVarName);
        st = meet(body, st);
        return;
      }
      case NodeKind::ReturnStatement:
        expression(As<parser::ReturnStatement>(s)->Value.get());
        st.dead = true;
        return;
      case NodeKind::ThrowStatement:
        expression(As<parser::ThrowStatement>(s)->Value.get());
        st.dead = true;
        return;
      case NodeKind::FunctionDecl:
        // Its own name is bound before the function can first run.
        declare(As<parser::FunctionDecl>(s)->Name);
        madeClosure(&s);
        return;
      case BRUMO_EXPRESSION_KINDS:
      case BRUMO_PATTERN_KINDS:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::ImportStatement:
      case NodeKind::ExportStatement:
      case NodeKind::ClassDecl:
        return;
    }
  }
};

// A closure may run when the variables it captures are not yet declared
// (made before their nimm, or after a branch that did not declare them).
// Such a variable's cell carries a flag behind its value, which the
// declarations set and the closure's reads test; closures made where the
// declaration surely ran test nothing. From the closures a body makes (key
// to the captures not surely declared there), notes what each of them
// tests and the owner's variables whose cells carry a flag.
void noteClosureCaptures(ProgramInfo& pi, FuncInfo& owner,
                         const std::map<std::string, std::set<std::string>>& closures,
                         const std::set<std::string>& declared) {
  owner.FlaggedCells.clear();
  for (const auto& [key, names] : closures) {
    for (const std::string& n : names) {
      if (owner.CapturedLocals.count(n) != 0 && declared.count(n) != 0)
        owner.FlaggedCells.insert(n);
    }
  }
  for (const auto& [key, names] : closures) {
    FuncInfo* c = pi.Funcs.find(key);
    if (c == nullptr) continue;
    c->UnsureCaptures.clear();
    for (const std::string& n : names) {
      if (owner.FlaggedCells.count(n) != 0 || owner.UnsureCaptures.count(n) != 0)
        c->UnsureCaptures.insert(n);
    }
  }
}

// The records of one body. `known` are the names bound before it: the
// parameters, and a closure's captures that are surely declared.
void recordBody(ProgramInfo& pi, FuncInfo& fi) {
  const std::vector<parser::StatementPtr>& body = bodyOf(pi, fi);
  std::vector<std::string> known = fi.ParamNames;
  std::vector<std::string> bound = fi.ParamNames;
  for (const std::string& n : fi.CaptureNames) {
    bound.push_back(n);
    if (fi.UnsureCaptures.count(n) == 0) known.push_back(n);
  }
  BindingWalker bw(pi, fi, bound);
  bw.statements(body);
  UncertainReadFinder f(pi, known, fi.UnsureCaptures);
  f.statements(body);
  fi.UncertainReads = std::move(f.reads);
  fi.DeclaredFlags.clear();
  for (const std::string& name : f.names) {
    // A closure's unsure capture has its flag in its cell.
    if (fi.UnsureCaptures.count(name) == 0) fi.DeclaredFlags.insert(name);
  }
  noteClosureCaptures(pi, fi, f.closures, f.seen);
}

// Whether the values a module function is given may hold the program's own
// code: a function literal, a function, or a variable of a type that can
// hold one. The module may call it.
bool handsOverCode(const ProgramInfo& pi, const parser::Node* arg) {
  bool code = false;
  parser::ForEachNode(arg, [&](const parser::Node* n) {
    if (code) return false;
    if (n->Kind == NodeKind::FunctionLiteral) {
      code = true;
      return false;
    }
    auto* id = As<parser::Identifier>(*n);
    if (id == nullptr) return true;
    if (topLevelFunction(pi, id->Name) != nullptr) {
      code = true;
      return false;
    }
    const VarInfo* v = pi.Top.Vars.find(id->Name);
    code = v == nullptr || !holdsNoCode(v->Type);
    return false;
  });
  return code;
}

// Whether evaluating `n` may run code of the program itself: a call of a
// function, method or closure, `neu`, or a module function given code. The
// built-ins and other module calls cannot reach it before the first of
// those, as only `neu` makes the objects whose methods they might call.
bool mayRunUserCode(const ProgramInfo& pi, const parser::Node* n) {
  bool found = false;
  parser::ForEachNode(n, [&](const parser::Node* x) {
    if (found) return false;
    switch (x->Kind) {
      case NodeKind::FunctionLiteral:
      case NodeKind::FunctionDecl:
      case NodeKind::ClassDecl:
        return false;  // their bodies run when called
      case NodeKind::NewExpression:
      case NodeKind::SuperCallExpression:
        found = true;
        return false;
      case NodeKind::CallExpression:
        break;
      case NodeKind::VarDecl:
      case NodeKind::ConstDecl:
      case NodeKind::ExpressionStatement:
      case NodeKind::Block:
      case NodeKind::IfStatement:
      case NodeKind::WhileStatement:
      case NodeKind::ForStatement:
      case NodeKind::ForEachStatement:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::SwitchStatement:
      case NodeKind::ReturnStatement:
      case NodeKind::ImportStatement:
      case NodeKind::ExportStatement:
      case NodeKind::TryStatement:
      case NodeKind::ThrowStatement:
      case NodeKind::NumberLiteral:
      case NodeKind::StringLiteral:
      case NodeKind::InterpolatedString:
      case NodeKind::BooleanLiteral:
      case NodeKind::NilLiteral:
      case NodeKind::Identifier:
      case NodeKind::ListLiteral:
      case NodeKind::ConstListLiteral:
      case NodeKind::MapLiteral:
      case NodeKind::BinaryOp:
      case NodeKind::LogicalOp:
      case NodeKind::CoalesceOp:
      case NodeKind::UnaryOp:
      case NodeKind::Assignment:
      case NodeKind::IndexExpression:
      case NodeKind::MemberExpression:
      case NodeKind::MembershipExpression:
      case NodeKind::ThisExpression:
      case NodeKind::RangeExpression:
      case NodeKind::SliceExpression:
      case NodeKind::SpreadExpression:
      case NodeKind::ListPattern:
      case NodeKind::MapPattern:
        return true;
    }
    auto* c = As<parser::CallExpression>(*x);
    if (auto* id = As<parser::Identifier>(c->Target.get())) {
      found = lookupBuiltin(id->Name) == nullptr || topLevelFunction(pi, id->Name) != nullptr ||
              pi.Top.Vars.contains(id->Name);
      return !found;
    }
    auto* m = As<parser::MemberExpression>(c->Target.get());
    auto* module = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
    if (module == nullptr || m->Safe || pi.Top.Vars.contains(module->Name) ||
        pi.Classes.contains(module->Name) || !stdlibModuleExists(module->Name)) {
      found = true;  // a method call
      return false;
    }
    for (const parser::ExpressionPtr& a : c->Args) {
      if (handsOverCode(pi, a.get())) found = true;
    }
    return !found;
  });
  return found;
}

// The globals surely declared before the program's own code first runs.
NameSet earlyGlobals(const ProgramInfo& pi) {
  NameSet early;
  bool ran = false;
  auto runs = [&](const parser::Node* n) {
    if (!ran && n != nullptr && mayRunUserCode(pi, n)) ran = true;
  };
  for (const parser::StatementPtr& sp : pi.topStatements()) {
    const parser::Statement* s = unexported(sp.get());
    if (s == nullptr) continue;
    if (auto* d = As<parser::VarDecl>(*s)) {
      runs(d->Value.get());
      if (!ran) early.insert(d->Name);
    } else if (auto* c = As<parser::ConstDecl>(*s)) {
      runs(c->Value.get());
      if (!ran) early.insert(c->Name);
    } else if (auto* f = As<parser::ForStatement>(*s)) {
      runs(f->Start.get());
      runs(f->End.get());
      runs(f->Step.get());
      if (!ran) early.insert(f->Var);
      runs(f->Body.get());
    } else {
      // Names declared inside a block may not be declared at all.
      runs(s);
    }
  }
  return early;
}

}  // namespace

void recordIdentity(ProgramInfo& pi) {
  // Every body that is not a closure first: each notes what the closures
  // it makes may find undeclared. Then the closures, outer ones first, so
  // that a closure's own record is complete before the closures it makes
  // are noted.
  recordBody(pi, pi.Top);
  std::vector<std::pair<int, FuncInfo*>> closures;
  for (auto& [name, fi] : pi.Funcs) {
    if (!fi.IsClosure) {
      recordBody(pi, fi);
      continue;
    }
    int depth = 0;
    for (const FuncInfo* p = pi.Funcs.find(fi.ParentFunc); p != nullptr && p->IsClosure;
         p = pi.Funcs.find(p->ParentFunc)) {
      depth++;
    }
    closures.emplace_back(depth, &fi);
  }
  for (auto& [name, fi] : pi.NeuInfos) recordBody(pi, fi);
  std::sort(closures.begin(), closures.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->Name < y.second->Name;
  });
  for (const auto& [depth, c] : closures) recordBody(pi, *c);
  pi.EarlyGlobals = earlyGlobals(pi);
}

}  // namespace brumo::llvm::infer
