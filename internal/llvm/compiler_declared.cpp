// compiler_declared.cpp — reads of a variable whose declaration may not have
// run. A function keeps one slot per name for its whole body, so a name
// declared only in a branch or loop body that did not run would read the
// slot's zero. Such reads test a flag that the name's declarations set, and
// stop the program as the interpreters do when it is still clear. A global
// read by a function, method or closure is tested the same way when that
// code may run before the global's declaration did.
#include "internal/llvm/compiler_internal.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace brumo::llvm {

using parser::As;
using parser::NodeKind;

namespace {

// Walks a body in source order, as the code generator compiles it, keeping
// the names declared on every path so far (`sure`) and the names declared
// on any path so far (`seen`: those have their slot already).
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
  UncertainReadFinder(const infer::ProgramInfo& pi, const std::vector<std::string>& known,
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
  const infer::ProgramInfo& pi;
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
  void madeClosure(const std::string& key) {
    const infer::FuncInfo* c = pi.Funcs.find(key);
    if (c == nullptr || st.dead) return;
    std::set<std::string>& unsure = closures[key];
    for (const std::string& n : c->CaptureNames) {
      if (st.sure.count(n) == 0) unsure.insert(n);
    }
  }

  void expression(const parser::Node* e) {
    if (e == nullptr || st.dead) return;
    parser::ForEachNode(e, [&](const parser::Node* n) {
      if (auto* lit = As<parser::FunctionLiteral>(*n)) {
        if (auto k = pi.ClosureLit.find(lit); k != pi.ClosureLit.end()) madeClosure(k->second);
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
      case NodeKind::FunctionDecl: {
        // Its own name is bound before the function can first run.
        auto* d = As<parser::FunctionDecl>(s);
        declare(d->Name);
        if (auto k = pi.ClosureNested.find(d); k != pi.ClosureNested.end()) madeClosure(k->second);
        return;
      }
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

}  // namespace

void Compiler::findUncertainReads(const std::vector<parser::StatementPtr>& body,
                                  const std::vector<std::string>& known,
                                  const std::set<std::string>& unsure) {
  UncertainReadFinder f(pi, known, unsure);
  f.statements(body);
  uncertainReads = std::move(f.reads);
  boundCells = std::set<std::string>(known.begin(), known.end());
  boundCells.insert(unsure.begin(), unsure.end());
  declaredFlags.clear();
  for (const std::string& name : f.names) {
    if (unsure.count(name) != 0) continue;  // its flag lives in its cell
    ::llvm::IRBuilder<> head(entry, entry->begin());
    ::llvm::Value* flag = head.CreateAlloca(b.getInt1Ty(), nullptr, name + ".declared");
    head.CreateStore(b.getFalse(), flag);
    declaredFlags[name] = flag;
  }
  flaggedCells.clear();
  if (currentInfo != nullptr) flaggedCells = noteClosureCaptures(*currentInfo, f.closures, f.seen);
}

void Compiler::findUncertainReads(const parser::Block* body, const std::vector<std::string>& known,
                                  const std::set<std::string>& unsure) {
  static const std::vector<parser::StatementPtr> none;
  findUncertainReads(body != nullptr ? body->Statements : none, known, unsure);
}

std::set<std::string> Compiler::noteClosureCaptures(
    const infer::FuncInfo& owner, const std::map<std::string, std::set<std::string>>& closures,
    const std::set<std::string>& declared) {
  std::set<std::string> cells;
  for (const auto& [key, names] : closures) {
    for (const std::string& n : names) {
      if (owner.CapturedLocals.count(n) != 0 && declared.count(n) != 0) cells.insert(n);
    }
  }
  std::set<std::string> passed;
  if (owner.IsClosure) {
    if (auto u = uncertainCaptures.find(owner.Name); u != uncertainCaptures.end())
      passed = u->second;
  }
  for (const auto& [key, names] : closures) {
    std::set<std::string>& tested = uncertainCaptures[key];
    tested.clear();
    for (const std::string& n : names) {
      if (cells.count(n) != 0 || passed.count(n) != 0) tested.insert(n);
    }
  }
  return cells;
}

void Compiler::closureScope(const infer::FuncInfo& c, std::vector<std::string>& known,
                            std::set<std::string>& unsure) {
  unsure.clear();
  if (auto u = uncertainCaptures.find(c.Name); u != uncertainCaptures.end()) unsure = u->second;
  known = c.ParamNames;
  for (const std::string& n : c.CaptureNames) {
    if (unsure.count(n) == 0) known.push_back(n);
  }
}

void Compiler::findClosureCaptures() {
  // Outer closures first: what a closure makes is walked with what it
  // captures, and the closures inside a function, method or constructor
  // were noted when that body was compiled. The top level's body comes
  // last, but the caught value of its handlers lives in a cell too.
  {
    UncertainReadFinder top(pi, {}, {});
    top.statements(pi.topStatements());
    noteClosureCaptures(pi.Top, top.closures, top.seen);
  }
  std::vector<std::pair<int, infer::FuncInfo*>> order;
  for (auto& [name, fi] : pi.Funcs) {
    if (!fi.IsClosure) continue;
    int depth = 0;
    for (const infer::FuncInfo* p = pi.Funcs.find(fi.ParentFunc); p != nullptr && p->IsClosure;
         p = pi.Funcs.find(p->ParentFunc)) {
      depth++;
    }
    order.emplace_back(depth, &fi);
  }
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->Name < y.second->Name;
  });
  for (const auto& [depth, c] : order) {
    if (c->Decl == nullptr || c->Decl->Body == nullptr) continue;
    std::vector<std::string> known;
    std::set<std::string> unsure;
    closureScope(*c, known, unsure);
    UncertainReadFinder f(pi, known, unsure);
    f.statements(c->Decl->Body->Statements);
    noteClosureCaptures(*c, f.closures, f.seen);
  }
}

::llvm::Value* Compiler::cellDeclaredFlag(const std::string& name) {
  ::llvm::Value* cell = cellOf(name);
  return cell != nullptr ? cellFlag(cell) : nullptr;
}

bool Compiler::capturedUnsure(const std::string& name) const {
  if (currentInfo == nullptr || !currentInfo->IsClosure) return false;
  auto u = uncertainCaptures.find(currentInfo->Name);
  return u != uncertainCaptures.end() && u->second.count(name) != 0;
}

void Compiler::markDeclared(const std::string& name) {
  if (auto f = declaredFlags.find(name); f != declaredFlags.end()) store(b.getTrue(), f->second);
  if (flaggedCells.count(name) != 0) {
    if (::llvm::Value* flag = cellDeclaredFlag(name)) store(b.getTrue(), flag);
  }
  if (currentInfo != &pi.Top) return;
  if (auto g = globalDeclaredFlags.find(name); g != globalDeclaredFlags.end()) {
    store(b.getTrue(), g->second);
  }
}

void Compiler::checkDeclared(const parser::Identifier& id, bool assigned) {
  ::llvm::Value* flag = nullptr;
  if (uncertainReads.count(&id) != 0) {
    if (auto f = declaredFlags.find(id.Name); f != declaredFlags.end()) {
      flag = f->second;
    } else if (capturedUnsure(id.Name)) {
      flag = cellDeclaredFlag(id.Name);
    }
  } else if (currentInfo != &pi.Top) {
    // Outside the top level a global is read whenever the code runs, which
    // may be before its declaration did.
    auto g = globalDeclaredFlags.find(id.Name);
    if (g != globalDeclaredFlags.end() && storageOf(id.Name).place == globals.at(id.Name)) {
      flag = g->second;
    }
  }
  if (flag == nullptr) return;
  ::llvm::Value* declared = load(b.getInt1Ty(), flag);
  BlockFamily fam = blocks("declared");
  ::llvm::BasicBlock* bad = fam("no");
  ::llvm::BasicBlock* ok = fam("yes");
  b.CreateCondBr(declared, ok, bad);
  b.SetInsertPoint(bad);
  b.CreateCall(declare(RuntimeFn::brumo_throw_unknown_variable),
               {cString(std::string(writtenName(id.Name))), b.getInt8(assigned ? 1 : 0),
                line(id.Pos()), column(id.Pos())});
  b.CreateCall(br.defaultUnwind);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

// Whether a variable of type `t` surely holds no function: numbers, texts,
// and lists and maps of those.
static bool holdsNoCode(infer::BrumoType t) {
  switch (t) {
    case infer::TypGanzI64:
    case infer::TypKommaF64:
    case infer::TypBoolI1:
    case infer::TypBoxedString:
    case infer::TypBoxedBytes:
    case infer::TypBoxedZeit:
    case infer::TypBoxedDezimal:
    case infer::TypBoxedGeld:
    case infer::TypBoxedListGanz:
    case infer::TypBoxedListBool:
    case infer::TypBoxedListKomma:
    case infer::TypBoxedListText:
    case infer::TypBoxedListListText:
    case infer::TypBoxedMapGanz:
    case infer::TypBoxedMapBool:
    case infer::TypBoxedMapKomma:
    case infer::TypBoxedMapText:
    case infer::TypNullableGanz:
    case infer::TypNullableBool:
    case infer::TypNullableKomma:
    case infer::TypNullableText:
      return true;
    default:
      return false;
  }
}

// Whether the values a module function is given may hold the program's own
// code: a function literal, a function, or a variable of a type that can
// hold one. The module may call it.
bool Compiler::handsOverCode(const parser::Node* arg) {
  bool code = false;
  parser::ForEachNode(arg, [&](const parser::Node* n) {
    if (code) return false;
    if (n->Kind == NodeKind::FunctionLiteral) {
      code = true;
      return false;
    }
    auto* id = As<parser::Identifier>(*n);
    if (id == nullptr) return true;
    if (userFns.count(id->Name) != 0) {
      code = true;
      return false;
    }
    const infer::VarInfo* v = pi.Top.Vars.find(id->Name);
    code = v == nullptr || !holdsNoCode(v->Type);
    return false;
  });
  return code;
}

// Whether evaluating `n` may run code of the program itself: a call of a
// function, method or closure, `neu`, or a module function given code. The
// built-ins and other module calls cannot reach it before the first of
// those, as only `neu` makes the objects whose methods they might call.
bool Compiler::mayRunUserCode(const parser::Node* n) {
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
      found = infer::lookupBuiltin(id->Name) == nullptr || userFns.count(id->Name) != 0 ||
              pi.Top.Vars.contains(id->Name);
      return !found;
    }
    auto* m = As<parser::MemberExpression>(c->Target.get());
    auto* module = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
    if (module == nullptr || m->Safe || pi.Top.Vars.contains(module->Name) ||
        pi.Classes.contains(module->Name) || !infer::stdlibModuleExists(module->Name)) {
      found = true;  // a method call
      return false;
    }
    for (const parser::ExpressionPtr& a : c->Args) {
      if (handsOverCode(a.get())) found = true;
    }
    return !found;
  });
  return found;
}

void Compiler::defineGlobalDeclaredFlags() {
  // The globals surely declared before the program's own code first runs.
  std::set<std::string> early;
  bool ran = false;
  auto runs = [&](const parser::Node* n) {
    if (!ran && n != nullptr && mayRunUserCode(n)) ran = true;
  };
  for (const parser::StatementPtr& sp : pi.topStatements()) {
    const parser::Statement* s = sp.get();
    if (auto* e = As<parser::ExportStatement>(*s); e != nullptr && e->Inner != nullptr) {
      s = e->Inner.get();
    }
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
  std::vector<std::string> names;
  for (const auto& [name, g] : globals) {
    if (early.count(name) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    globalDeclaredFlags[name] =
        new ::llvm::GlobalVariable(*mod, b.getInt1Ty(), false, ::llvm::GlobalValue::InternalLinkage,
                                   b.getFalse(), "brumo.global." + name + ".declared");
  }
}

}  // namespace brumo::llvm
