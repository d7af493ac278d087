// imports_scope.cpp — which mentions of a module's top-level names inside
// its functions stand for the module's names and which for locals, by the
// statements that can have run before them (see imports_internal.h).
#include "internal/llvm/imports_internal.h"

#include "internal/parser/walk.h"

#include <charconv>
#include <initializer_list>
#include <optional>

namespace brumo::llvm {

using parser::As;
using parser::NodeKind;

namespace {

// Whether a body's own variable of a watched name exists at one point.
enum class Decl : uint8_t { No, Yes, Maybe };

struct State {
  std::vector<Decl> decl;  // one per watched name of the body
  bool dead = false;       // no way reaches the point
};

void joinInto(State& into, const State& other) {
  if (other.dead) return;
  if (into.dead) {
    into = other;
    return;
  }
  for (size_t i = 0; i < into.decl.size(); i++) {
    if (into.decl[i] != other.decl[i]) into.decl[i] = Decl::Maybe;
  }
}

bool after(const lexer::Position& a, const lexer::Position& b) {
  return a.Line != b.Line ? a.Line > b.Line : a.Column > b.Column;
}

// What a name means inside a body where the body's own declaration of it
// has not run.
struct Outer {
  NameUse use;
  // Set for a catch block: the function around it may still declare the
  // name after the block, and a closure made in the block would see that.
  bool laterDeclared = false;
  lexer::Position laterDecl;
};
using OuterMap = std::unordered_map<std::string, Outer>;  // absent: the module's name

NameUse localUse() {
  NameUse u;
  u.kind = NameUse::Local;
  return u;
}

Outer plain(const NameUse& use) {
  Outer o;
  o.use = use;
  return o;
}

NameUse unclear(const NameUse& other, const lexer::Position& decl) {
  return NameUse{NameUse::Unclear, other.kind != NameUse::Module || other.outerLocal, decl};
}

std::optional<int64_t> ganzLiteral(const parser::Expression* e) {
  auto* n = As<parser::NumberLiteral>(e);
  if (n == nullptr || n->Kind != parser::NumberKindGanz) return std::nullopt;
  int64_t v = 0;
  const char* end = n->Raw.data() + n->Raw.size();
  auto [p, ec] = std::from_chars(n->Raw.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Loops whose body surely runs once, so their variables exist after them.
bool runsOnce(const parser::ForStatement& f) {
  auto start = ganzLiteral(f.Start.get());
  auto end = ganzLiteral(f.End.get());
  return f.Step == nullptr && start && end && *start <= *end;
}

bool runsOnce(const parser::ForEachStatement& f) {
  if (auto* m = As<parser::MapLiteral>(f.Collection.get())) return !m->Pairs.empty();
  if (f.Collection != nullptr && f.Collection->Kind == NodeKind::ConstListLiteral) return true;
  auto* l = As<parser::ListLiteral>(f.Collection.get());
  if (l == nullptr || l->Elements.empty()) return false;
  for (const parser::ExpressionPtr& e : l->Elements) {
    if (e->Kind == NodeKind::SpreadExpression) return false;
  }
  return true;
}

// The names a pattern binds.
template <class F>
void patternNames(const parser::Pattern* p, F&& f) {
  if (auto* l = As<parser::ListPattern>(p)) {
    for (const std::string& n : l->Names) f(n);
    if (!l->Rest.empty()) f(l->Rest);
  } else if (auto* m = As<parser::MapPattern>(p)) {
    for (const std::string& k : m->Keys) f(k);
  }
}

// One body: a function's, a method's, a closure's or a catch block's. Its
// declarations enter one scope when they run; loops, branches and blocks
// open none.
class Body {
 public:
  Body(NameUses& uses, const std::unordered_set<std::string>& topNames, OuterMap outer)
      : uses(uses), topNames(topNames), outer(std::move(outer)) {}

  // A parameter or a caught error: the body's own from its start.
  void own(const std::string& name) {
    if (topNames.contains(name)) owned.insert(name);
  }
  void ownParams(const std::vector<parser::FunctionParam>& params) {
    for (const parser::FunctionParam& p : params) {
      own(p.Name);
      patternNames(p.Pattern.get(), [&](const std::string& n) { own(n); });
    }
  }

  // Classifies the body's mentions; gives whether its end can be reached.
  bool run(const std::vector<parser::StatementPtr>& statements) {
    collect(statements);
    state.decl.assign(declPos.size(), Decl::No);
    for (const parser::StatementPtr& s : statements) stmt(s.get());
    return !state.dead;
  }

  void mention(const parser::Identifier& id) {
    if (topNames.contains(id.Name)) uses[&id] = meaningHere(id.Name);
  }
  void nested(const std::vector<parser::FunctionParam>& params, const parser::Block* body,
              const lexer::Position& at);

 private:
  void collect(const std::vector<parser::StatementPtr>& statements);
  void declared(const std::string& name, const lexer::Position& pos,
                const std::vector<const parser::Node*>& regions);
  void stmt(const parser::Statement* s);
  void expr(const parser::Expression* e);
  void declare(const std::string& name, State& in) {
    auto it = index.find(name);
    if (it != index.end() && !in.dead) in.decl[it->second] = Decl::Yes;
  }
  void declare(const std::string& name) { declare(name, state); }
  void ifStmt(const parser::IfStatement& s);
  void switchStmt(const parser::SwitchStatement& s);
  void loop(const parser::Node& n, const parser::Expression* cond,
            std::initializer_list<const std::string*> vars, const parser::Statement* body,
            bool once);
  void tryStmt(const parser::TryStatement& t);

  NameUse outerUse(const std::string& name) const {
    auto it = outer.find(name);
    return it == outer.end() ? NameUse() : it->second.use;
  }
  NameUse meaningHere(const std::string& name) const;
  // Whether a declaration of watched name i can still run after `at`.
  const lexer::Position* laterDeclaration(size_t i, const lexer::Position& at) const;
  // What watched name i means in a body made here that does not declare it.
  Outer inner(size_t i, const std::string& name, const lexer::Position& at, bool callLater) const;

  NameUses& uses;
  const std::unordered_set<std::string>& topNames;
  OuterMap outer;
  std::unordered_set<std::string> owned;
  std::unordered_map<std::string, size_t> index;  // watched names
  std::vector<std::string> names;
  std::vector<std::vector<lexer::Position>> declPos;
  // Loops and try bodies: which watched names they declare.
  std::unordered_map<const parser::Node*, std::vector<size_t>> regionDecls;
  std::vector<const parser::Node*> loops;  // around the statement walked
  std::vector<State> breaks;               // one per loop of `loops`
  State state;
};

// Reading visitor for an expression: mentions, and closures as bodies.
struct Mentions : parser::Visitor {
  Body& body;
  explicit Mentions(Body& body) : body(body) {}
  parser::Visit Pre(const parser::Node& n) {
    if (auto* id = As<parser::Identifier>(n)) {
      body.mention(*id);
      return parser::Visit::Children;
    }
    if (auto* f = As<parser::FunctionLiteral>(n)) {
      body.nested(f->Params, f->Body.get(), f->Pos());
      return parser::Visit::Skip;
    }
    return parser::Visit::Children;
  }
};

void Body::collect(const std::vector<parser::StatementPtr>& statements) {
  struct Collect : parser::Visitor {
    Body& body;
    std::vector<const parser::Node*> regions;
    explicit Collect(Body& body) : body(body) {}
    parser::Visit Pre(const parser::Node& n) {
      switch (n.Kind) {
        case NodeKind::FunctionLiteral:
        case NodeKind::ClassDecl:
          return parser::Visit::Skip;
        case NodeKind::FunctionDecl:
          body.declared(As<parser::FunctionDecl>(n)->Name, n.Pos(), regions);
          return parser::Visit::Skip;
        case NodeKind::VarDecl: {
          auto* d = As<parser::VarDecl>(n);
          body.declared(d->Name, n.Pos(), regions);
          patternNames(d->Pattern.get(),
                       [&](const std::string& x) { body.declared(x, n.Pos(), regions); });
          return parser::Visit::Children;
        }
        case NodeKind::ConstDecl: {
          auto* d = As<parser::ConstDecl>(n);
          body.declared(d->Name, n.Pos(), regions);
          patternNames(d->Pattern.get(),
                       [&](const std::string& x) { body.declared(x, n.Pos(), regions); });
          return parser::Visit::Children;
        }
        case NodeKind::WhileStatement:
          regions.push_back(&n);
          return parser::Visit::Children;
        case NodeKind::ForStatement:
          regions.push_back(&n);
          body.declared(As<parser::ForStatement>(n)->Var, n.Pos(), regions);
          return parser::Visit::Children;
        case NodeKind::ForEachStatement: {
          auto* f = As<parser::ForEachStatement>(n);
          regions.push_back(&n);
          body.declared(f->Key, n.Pos(), regions);
          body.declared(f->Value, n.Pos(), regions);
          return parser::Visit::Children;
        }
        case NodeKind::TryStatement: {
          // The catch block is a body of its own.
          regions.push_back(&n);
          bool go = parser::Walk(As<parser::TryStatement>(n)->Body.get(), *this);
          regions.pop_back();
          return go ? parser::Visit::Skip : parser::Visit::Stop;
        }
        case NodeKind::ExpressionStatement:
        case NodeKind::Block:
        case NodeKind::IfStatement:
        case NodeKind::BreakStatement:
        case NodeKind::ContinueStatement:
        case NodeKind::SwitchStatement:
        case NodeKind::ReturnStatement:
        case NodeKind::ImportStatement:
        case NodeKind::ExportStatement:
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
        case NodeKind::CallExpression:
        case NodeKind::MembershipExpression:
        case NodeKind::NewExpression:
        case NodeKind::ThisExpression:
        case NodeKind::SuperCallExpression:
        case NodeKind::RangeExpression:
        case NodeKind::SliceExpression:
        case NodeKind::SpreadExpression:
        case NodeKind::ListPattern:
        case NodeKind::MapPattern:
          break;
      }
      return parser::Visit::Children;
    }
    void Post(const parser::Node& n) {
      if (n.Kind == NodeKind::WhileStatement || n.Kind == NodeKind::ForStatement ||
          n.Kind == NodeKind::ForEachStatement) {
        regions.pop_back();
      }
    }
  };
  Collect c(*this);
  parser::Walk(statements, c);
}

void Body::declared(const std::string& name, const lexer::Position& pos,
                    const std::vector<const parser::Node*>& regions) {
  if (name.empty() || !topNames.contains(name) || owned.contains(name)) return;
  auto [it, added] = index.emplace(name, names.size());
  if (added) {
    names.push_back(name);
    declPos.emplace_back();
  }
  declPos[it->second].push_back(pos);
  for (const parser::Node* r : regions) regionDecls[r].push_back(it->second);
}

NameUse Body::meaningHere(const std::string& name) const {
  if (owned.contains(name)) return localUse();
  auto it = index.find(name);
  const NameUse other = outerUse(name);
  if (it == index.end()) return other;
  // Code that never runs keeps the name as it stands.
  if (state.dead) return localUse();
  switch (state.decl[it->second]) {
    case Decl::Yes:
      return localUse();
    case Decl::No:
      // A built function has one storage per name: the local it declares
      // elsewhere would take the place of an enclosing function's variable.
      if (other.kind == NameUse::Module) return other;
      break;
    case Decl::Maybe:
      break;
  }
  return unclear(other, declPos[it->second].front());
}

const lexer::Position* Body::laterDeclaration(size_t i, const lexer::Position& at) const {
  for (const parser::Node* l : loops) {
    auto r = regionDecls.find(l);
    if (r == regionDecls.end()) continue;
    for (size_t j : r->second) {
      if (j == i) return &declPos[i].front();
    }
  }
  for (const lexer::Position& p : declPos[i]) {
    if (after(p, at)) return &p;
  }
  return nullptr;
}

Outer Body::inner(size_t i, const std::string& name, const lexer::Position& at,
                  bool callLater) const {
  const NameUse other = outerUse(name);
  if (state.dead) return plain(localUse());
  switch (state.decl[i]) {
    case Decl::Yes:
      return plain(localUse());
    case Decl::No: {
      if (other.kind != NameUse::Module) break;
      const lexer::Position* later = laterDeclaration(i, at);
      if (later == nullptr) return plain(other);
      if (callLater) return plain(unclear(other, *later));
      return Outer{other, true, *later};
    }
    case Decl::Maybe:
      break;
  }
  return plain(unclear(other, declPos[i].front()));
}

// A closure or nested function made at `at`: it reads its names when it is
// called, which may be after any later statement of this body.
void Body::nested(const std::vector<parser::FunctionParam>& params, const parser::Block* body,
                  const lexer::Position& at) {
  if (body == nullptr) return;
  OuterMap m;
  for (const auto& [name, o] : outer) {
    m[name] = o.laterDeclared ? plain(unclear(o.use, o.laterDecl)) : plain(o.use);
  }
  for (const std::string& name : owned) m[name] = plain(localUse());
  for (size_t i = 0; i < names.size(); i++) m[names[i]] = inner(i, names[i], at, true);
  Body b(uses, topNames, std::move(m));
  b.ownParams(params);
  b.run(body->Statements);
}

void Body::expr(const parser::Expression* e) {
  Mentions m(*this);
  parser::Walk(e, m);
}

void Body::stmt(const parser::Statement* s) {
  if (s == nullptr) return;
  switch (s->Kind) {
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(s);
      expr(d->Value.get());
      declare(d->Name);
      patternNames(d->Pattern.get(), [&](const std::string& n) { declare(n); });
      return;
    }
    case NodeKind::ConstDecl: {
      auto* d = As<parser::ConstDecl>(s);
      expr(d->Value.get());
      declare(d->Name);
      patternNames(d->Pattern.get(), [&](const std::string& n) { declare(n); });
      return;
    }
    case NodeKind::ExpressionStatement:
      expr(As<parser::ExpressionStatement>(s)->Expression.get());
      return;
    case NodeKind::Block:
      for (const parser::StatementPtr& x : As<parser::Block>(s)->Statements) stmt(x.get());
      return;
    case NodeKind::IfStatement:
      ifStmt(*As<parser::IfStatement>(s));
      return;
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(s);
      loop(*s, w->Condition.get(), {}, w->Body.get(), false);
      return;
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(s);
      expr(f->Start.get());
      expr(f->End.get());
      expr(f->Step.get());
      loop(*s, nullptr, {&f->Var}, f->Body.get(), runsOnce(*f));
      return;
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(s);
      expr(f->Collection.get());
      loop(*s, nullptr, {&f->Key, &f->Value}, f->Body.get(), runsOnce(*f));
      return;
    }
    case NodeKind::SwitchStatement:
      switchStmt(*As<parser::SwitchStatement>(s));
      return;
    case NodeKind::FunctionDecl: {
      auto* f = As<parser::FunctionDecl>(s);
      declare(f->Name);
      nested(f->Params, f->Body.get(), f->Pos());
      return;
    }
    case NodeKind::ReturnStatement:
      expr(As<parser::ReturnStatement>(s)->Value.get());
      state.dead = true;
      return;
    case NodeKind::ThrowStatement:
      expr(As<parser::ThrowStatement>(s)->Value.get());
      state.dead = true;
      return;
    case NodeKind::BreakStatement:
      if (!breaks.empty()) joinInto(breaks.back(), state);
      state.dead = true;
      return;
    case NodeKind::ContinueStatement:
      state.dead = true;
      return;
    case NodeKind::TryStatement:
      tryStmt(*As<parser::TryStatement>(s));
      return;
    case NodeKind::ExportStatement:
      stmt(As<parser::ExportStatement>(s)->Inner.get());
      return;
    // nutze, and classes inside a body, which build refuses; the rest are no statements
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::ImportStatement:
    case NodeKind::ClassDecl:
      return;
  }
}

void Body::ifStmt(const parser::IfStatement& s) {
  expr(s.Condition.get());
  auto* fixed = As<parser::BooleanLiteral>(s.Condition.get());
  const State before = state;
  if (fixed != nullptr && !fixed->Value) state.dead = true;
  stmt(s.Then.get());
  const State thenEnd = state;
  state = before;
  if (fixed != nullptr && fixed->Value) state.dead = true;
  stmt(s.Else.get());
  joinInto(state, thenEnd);
}

void Body::switchStmt(const parser::SwitchStatement& s) {
  expr(s.Subject.get());
  for (const parser::SwitchCase& c : s.Cases) {
    for (const parser::ExpressionPtr& v : c.Values) expr(v.get());
  }
  const State before = state;
  State out = before;
  out.dead = true;
  for (const parser::SwitchCase& c : s.Cases) {
    state = before;
    stmt(c.Body.get());
    joinInto(out, state);
  }
  state = before;
  stmt(s.Default.get());
  joinInto(out, state);
  state = out;
}

// A loop's body may run any number of rounds, so a declaration in it may
// have run at the loop's head; its variables exist only once a round ran.
void Body::loop(const parser::Node& n, const parser::Expression* cond,
                std::initializer_list<const std::string*> vars, const parser::Statement* body,
                bool once) {
  State head = state;
  if (auto r = regionDecls.find(&n); r != regionDecls.end() && !head.dead) {
    for (size_t i : r->second) {
      if (head.decl[i] != Decl::Yes) head.decl[i] = Decl::Maybe;
    }
  }
  loops.push_back(&n);
  breaks.push_back(State{head.decl, true});
  state = head;
  expr(cond);
  for (const std::string* v : vars) declare(*v);
  stmt(body);
  State exit = head;
  if (once) {
    for (const std::string* v : vars) declare(*v, exit);
  }
  joinInto(exit, breaks.back());
  breaks.pop_back();
  loops.pop_back();
  state = exit;
}

// The catch block runs in a scope of its own, from any point of the try
// body.
void Body::tryStmt(const parser::TryStatement& t) {
  State caught = state;
  stmt(t.Body.get());
  if (t.CatchBlock == nullptr) return;
  if (auto r = regionDecls.find(&t); r != regionDecls.end() && !caught.dead) {
    for (size_t i : r->second) {
      if (caught.decl[i] != Decl::Yes) caught.decl[i] = Decl::Maybe;
    }
  }
  const State bodyEnd = state;
  state = caught;
  OuterMap m = outer;
  for (const std::string& name : owned) m[name] = plain(localUse());
  for (size_t i = 0; i < names.size(); i++) m[names[i]] = inner(i, names[i], t.Pos(), false);
  Body b(uses, topNames, std::move(m));
  b.own(t.CatchVarName);
  bool reachable = b.run(t.CatchBlock->Statements);
  state = bodyEnd;
  if (reachable) joinInto(state, caught);
}

}  // namespace

NameUses ClassifyModuleNames(const std::vector<parser::StatementPtr>& statements,
                             const std::unordered_set<std::string>& topNames) {
  // Finds the bodies among the module's top-level statements.
  struct Top : parser::Visitor {
    NameUses uses;
    const std::unordered_set<std::string>& topNames;
    explicit Top(const std::unordered_set<std::string>& topNames) : topNames(topNames) {}
    void function(const std::vector<parser::FunctionParam>& params, const parser::Block* body) {
      if (body == nullptr) return;
      Body b(uses, topNames, {});
      b.ownParams(params);
      b.run(body->Statements);
    }
    parser::Visit Pre(const parser::Node& n) {
      if (auto* f = As<parser::FunctionDecl>(n)) {
        function(f->Params, f->Body.get());
        return parser::Visit::Skip;
      }
      if (auto* f = As<parser::FunctionLiteral>(n)) {
        function(f->Params, f->Body.get());
        return parser::Visit::Skip;
      }
      return parser::Visit::Children;
    }
  };
  Top top(topNames);
  parser::Walk(statements, top);
  return std::move(top.uses);
}

}  // namespace brumo::llvm
