// The scope pass over a top-level statement before it runs: every name node
// learns how many scopes around it can never hold its name, so that its
// cached place is found without asking those scopes each time.
//
// A scope here is what makes one at run time: a call (parameters and
// whatever its body declares, however deep in blocks and loops) and a
// `fange` block (its variable and what the block declares). The top-level
// scope of a program or module is never counted: it receives names from
// outside (built-ins, imports of other modules).
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "internal/parser/ast.h"
#include "internal/parser/walk.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

using parser::NodeKind;

namespace {

// Up to this many names a scope is searched linearly; beyond, through a set
// (a generated body can declare tens of thousands of names, and every name
// node below it asks).
constexpr size_t LinearNames = 16;

struct Scope {
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> index;  // the names, once there are many
  // A statement this pass does not know declared into it: it may hold anything.
  bool opaque = false;

  // Called once all names are in.
  void seal() {
    if (names.size() > LinearNames) index.insert(names.begin(), names.end());
  }
  bool mayHold(std::string_view name) const {
    if (opaque) return true;
    if (!index.empty()) return index.count(name) > 0;
    for (std::string_view n : names) {
      if (n == name) return true;
    }
    return false;
  }
};

void patternNames(const parser::Pattern* p, Scope& s) {
  if (p == nullptr) return;
  if (const auto* lp = parser::As<parser::ListPattern>(*p)) {
    for (const std::string& n : lp->Names) s.names.push_back(n);
    if (!lp->Rest.empty()) s.names.push_back(lp->Rest);
  } else if (const auto* mp = parser::As<parser::MapPattern>(*p)) {
    for (const std::string& k : mp->Keys) s.names.push_back(k);
  } else {
    s.opaque = true;
  }
}

// The names the statements declare into the scope they run in, however
// deep in blocks, branches and loops. Nested functions and `fange` blocks
// declare into scopes of their own; expressions declare nothing.
struct Declarations : parser::Visitor {
  Scope& s;
  explicit Declarations(Scope& s) : s(s) {}

  parser::Visit Pre(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::VarDecl: {
        const auto* d = static_cast<const parser::VarDecl*>(&n);
        if (d->Pattern)
          patternNames(d->Pattern.get(), s);
        else
          s.names.push_back(d->Name);
        return parser::Visit::Skip;
      }
      case NodeKind::ConstDecl: {
        const auto* d = static_cast<const parser::ConstDecl*>(&n);
        if (d->Pattern)
          patternNames(d->Pattern.get(), s);
        else
          s.names.push_back(d->Name);
        return parser::Visit::Skip;
      }
      case NodeKind::FunctionDecl:
        s.names.push_back(static_cast<const parser::FunctionDecl*>(&n)->Name);
        return parser::Visit::Skip;
      case NodeKind::ClassDecl:
        s.names.push_back(static_cast<const parser::ClassDecl*>(&n)->Name);
        return parser::Visit::Skip;
      case NodeKind::ImportStatement:
        s.names.push_back(static_cast<const parser::ImportStatement*>(&n)->Module);
        return parser::Visit::Skip;
      case NodeKind::ForStatement:
        s.names.push_back(static_cast<const parser::ForStatement*>(&n)->Var);
        return parser::Visit::Children;
      case NodeKind::ForEachStatement: {
        const auto* f = static_cast<const parser::ForEachStatement*>(&n);
        if (!f->Key.empty()) s.names.push_back(f->Key);
        if (!f->Value.empty()) s.names.push_back(f->Value);
        return parser::Visit::Children;
      }
      case NodeKind::TryStatement:
        // The catch block runs in a scope of its own.
        parser::Walk(static_cast<const parser::TryStatement*>(&n)->Body.get(), *this);
        return parser::Visit::Skip;
      case NodeKind::ExportStatement:
        return parser::Visit::Children;
      case BRUMO_EXPRESSION_KINDS:
      case BRUMO_PATTERN_KINDS:
      case NodeKind::ExpressionStatement:
      case NodeKind::Block:
      case NodeKind::IfStatement:
      case NodeKind::WhileStatement:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::SwitchStatement:
      case NodeKind::ReturnStatement:
      case NodeKind::ThrowStatement:
        break;
    }
    return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
  }
};

void blockDecls(const parser::Block* b, Scope& s) {
  Declarations d(s);
  if (b != nullptr) parser::Walk(b->Statements, d);
}

// Walks a statement and tells each name node how many scopes around it
// cannot hold its name.
class Resolver : public parser::Visitor {
 public:
  explicit Resolver(std::vector<NameSite>& sites) : sites(sites) {}
  // Defaults run in the scope around the function.
  static constexpr bool WalkDefaults = true;

  parser::Visit Pre(const parser::Node& n) {
    if (auto* id = parser::As<parser::Identifier>(n)) name(*id);
    return parser::Visit::Children;
  }
  void EnterBody(const parser::Node& owner);
  void LeaveBody(const parser::Node&) { scopes.pop_back(); }

 private:
  std::vector<NameSite>& sites;  // by Identifier number
  std::vector<Scope> scopes;     // innermost last; the top-level scope is not here

  void name(const parser::Identifier& id);
};

void Resolver::name(const parser::Identifier& id) {
  uint32_t free = 0;
  for (auto it = scopes.rbegin(); it != scopes.rend() && !it->mayHold(id.Name); ++it) ++free;
  // A smaller reach only sends more lookups the checked way.
  sites[id.Number].Reach = static_cast<uint16_t>(std::min(free + 1, MaxSiteDepth));
}

void Resolver::EnterBody(const parser::Node& owner) {
  Scope s;
  const parser::Block* body = nullptr;
  if (auto* t = parser::As<parser::TryStatement>(owner)) {
    s.names.push_back(t->CatchVarName);
    body = t->CatchBlock.get();
  } else {
    auto* f = parser::As<parser::FunctionDecl>(owner);
    auto* l = parser::As<parser::FunctionLiteral>(owner);
    for (const parser::FunctionParam& p : f != nullptr ? f->Params : l->Params) {
      if (p.Pattern)
        patternNames(p.Pattern.get(), s);
      else
        s.names.push_back(p.Name);
    }
    // A method's scope holds its receiver and the class that wrote it.
    s.names.push_back(ThisName);
    s.names.push_back(SuperAnchorName);
    body = f != nullptr ? f->Body.get() : l->Body.get();
  }
  blockDecls(body, s);
  s.seal();
  scopes.push_back(std::move(s));
}

}  // namespace

size_t TreeWalker::declaredNames(const parser::Block& body) {
  Scope s;
  blockDecls(&body, s);
  return s.opaque ? SIZE_MAX / 2 : s.names.size();
}

void TreeWalker::resolveScopes(const parser::Statement& s, std::vector<NameSite>& names) {
  Resolver r(names);
  parser::Walk(&s, r);
}

}  // namespace brumo::runtime::treewalk
