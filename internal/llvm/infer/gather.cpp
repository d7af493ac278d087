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

// The hint walk through one callable's body. It looks only where an
// operand's use fixes its type: conditions, loop bounds, operators and the
// values handed to calls and assignments.
class HintWalker : public parser::Visitor {
 public:
  // Maps each parameter name to its index, which is also its index in ParamConstraints.
  explicit HintWalker(FuncInfo& fi) : fi(fi) {
    for (size_t i = 0; i < fi.ParamNames.size(); i++) paramSet[fi.ParamNames[i]] = i;
  }

  parser::Visit Pre(const parser::Node& n);

 private:
  // Only a bare identifier that names a parameter takes a hint. For a condition `a` the parameter
  // a is noted as TypBoolI1, while a larger expression in that place is dropped here and left to
  // the walk of its own parts.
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

// The result steers the walk: Children goes on into the node's parts, Skip leaves them out. A kind
// that needs parts of its own choosing walks those itself and then returns Skip, so that they are
// not visited a second time.
parser::Visit HintWalker::Pre(const parser::Node& n) {
  switch (n.Kind) {
    case NodeKind::IfStatement:
      addHint(As<parser::IfStatement>(n)->Condition.get(), TypBoolI1, "wenn-Bedingung");
      return parser::Visit::Children;
    case NodeKind::WhileStatement:
      addHint(As<parser::WhileStatement>(n)->Condition.get(), TypBoolI1, "solange-Bedingung");
      return parser::Visit::Children;
    // Start, end and step of a counting loop are whole numbers, so a parameter used directly as
    // one of them gets TypGanzI64.
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(n);
      addHint(f->Start.get(), TypGanzI64, "für-Start");
      addHint(f->End.get(), TypGanzI64, "für-End");
      addHint(f->Step.get(), TypGanzI64, "für-Schritt");
      return parser::Visit::Children;
    }
    case NodeKind::ExpressionStatement:
    case NodeKind::ReturnStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl:
      return parser::Visit::Children;
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(n);
      addHint(l->Left.get(), TypBoolI1, "logisch");
      addHint(l->Right.get(), TypBoolI1, "logisch");
      return parser::Visit::Children;
    }
    case NodeKind::BinaryOp:
      hintArithOrCmp(*As<parser::BinaryOp>(n));
      return parser::Visit::Children;
    case NodeKind::UnaryOp: {
      auto* u = As<parser::UnaryOp>(n);
      // Only the logical negation fixes its operand's type; any other unary operator gives no
      // hint.
      if (u->Code == parser::Operator::Not) addHint(u->Operand.get(), TypBoolI1, "nicht");
      return parser::Visit::Children;
    }
    case NodeKind::Assignment:
      // The right side alone is searched; the target of the assignment gives no hint.
      parser::Walk(As<parser::Assignment>(n)->Value.get(), *this);
      return parser::Visit::Skip;
    case NodeKind::CallExpression:
      // Each argument is walked as an expression of its own, so f(a + 1) can still give a hint for
      // a. The call target is not walked, and a bare argument says nothing about its type here.
      for (const parser::ExpressionPtr& a : As<parser::CallExpression>(n)->Args) {
        parser::Walk(a.get(), *this);
      }
      return parser::Visit::Skip;
    // Unlike the other nesting statements, wiederhole is not entered: the
    // parameter types that builds get rest on that.
    case NodeKind::ForEachStatement:
      return parser::Visit::Skip;
    case NodeKind::Block:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::FunctionDecl:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::TryStatement:
    case NodeKind::ClassDecl:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::CoalesceOp:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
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
  // Decides for the kinds that left the switch by `break`: nesting statements are entered, and the
  // rest end the walk at this node.
  return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
}

// The hint crosses over: the literal type of one side goes to the parameter on the other. In `n <
// 10` the type of 10 is noted for n with the source "body-cmp"; in `n + 10` the source is
// "body-arith". A side whose literal type is TypUnbekannt hints nothing.
void HintWalker::hintArithOrCmp(const parser::BinaryOp& b) {
  std::string_view source = zahltyp::IstVergleich(b.Code) ? "body-cmp" : "body-arith";
  BrumoType left = literalType(b.Left.get()), right = literalType(b.Right.get());
  if (right != TypUnbekannt) addHint(b.Left.get(), right, source);
  if (left != TypUnbekannt) addHint(b.Right.get(), left, source);
}

// The program walk that finds call sites. A call belongs to the callable
// whose body holds it; closures and nested functions that have their own
// record are callables of their own.
class CallSiteWalker : public parser::Visitor {
 public:
  CallSiteWalker(ProgramInfo& pi, std::vector<CallSite>& out) : pi(pi), out(out) {}

  // Goes through the top-level statements and sets `current` before each walk, because examineCall
  // dereferences it. Functions and methods without a record are passed over, so their calls are
  // not listed.
  void walkTop() {
    for (const parser::StatementPtr& s : pi.topStatements()) {
      if (auto* f = As<parser::FunctionDecl>(s.get())) {
        FuncInfo* fi = pi.Funcs.find(f->Name);
        if (fi == nullptr) continue;
        current = fi;
        parser::Walk(f->Body.get(), *this);
        continue;
      }
      if (auto* cd = As<parser::ClassDecl>(s.get())) {
        // Method bodies count with their own signature records; a neu body
        // has none.
        for (const auto& m : cd->Methods) {
          FuncInfo* fi = pi.Funcs.find(methodFuncKey(cd->Name, m->Name));
          if (fi == nullptr || m->Name == "neu") continue;
          current = fi;
          parser::Walk(m->Body.get(), *this);
        }
        continue;
      }
      // Every other top-level statement runs as part of the program itself, so its calls belong to
      // pi.Top.
      current = &pi.Top;
      parser::Walk(s.get(), *this);
    }
  }

  // Unlike the hint walk, this one enters a node unless its kind is singled out below, so calls
  // are found deep inside expressions and blocks too.
  parser::Visit Pre(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::CallExpression: {
        auto* c = As<parser::CallExpression>(n);
        // The call is examined before its arguments, so f(g(1)) lists f first and then g. The
        // arguments are walked here by hand, hence the Skip.
        examineCall(*c);
        for (const parser::ExpressionPtr& a : c->Args) parser::Walk(a.get(), *this);
        return parser::Visit::Skip;
      }
      case NodeKind::Assignment:
        parser::Walk(As<parser::Assignment>(n)->Value.get(), *this);
        return parser::Visit::Skip;
      case NodeKind::FunctionDecl:
      case NodeKind::FunctionLiteral:
        // A nested callable without a key is left out with its whole body. One with a key is
        // entered, and EnterBody then makes its record the current one.
        return keyOf(n).empty() ? parser::Visit::Skip : parser::Visit::Children;
      case NodeKind::ClassDecl:
      case NodeKind::ExportStatement:
        // Class bodies are handled by walkTop, which knows the record of each method.
        return parser::Visit::Skip;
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
      case NodeKind::IndexExpression:
      case NodeKind::MemberExpression:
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
  // Saves the surrounding callable and switches to the nested one, so that calls in its body are
  // credited to it. A `try` body belongs to the same callable and changes nothing. LeaveBody must
  // ignore exactly the same kinds, or pushes and pops on `outer` would no longer match.
  void EnterBody(const parser::Node& owner) {
    if (owner.Kind == NodeKind::TryStatement) return;
    outer.push_back(current);
    current = pi.Funcs.find(keyOf(owner));
  }
  void LeaveBody(const parser::Node& owner) {
    if (owner.Kind == NodeKind::TryStatement) return;
    // Back to the callable that surrounds the one just left.
    current = outer.back();
    outer.pop_back();
  }

 private:
  void examineCall(const parser::CallExpression& c);
  // The record key of a nested function or closure; empty when it has none.
  std::string keyOf(const parser::Node& n) const {
    // Nested functions and function literals are kept in separate tables, both looked up by the
    // node's address.
    if (auto* f = As<parser::FunctionDecl>(n)) {
      auto it = pi.ClosureNested.find(f);
      return it != pi.ClosureNested.end() ? it->second : std::string();
    }
    auto it = pi.ClosureLit.find(As<parser::FunctionLiteral>(n));
    return it != pi.ClosureLit.end() ? it->second : std::string();
  }

  ProgramInfo& pi;
  std::vector<CallSite>& out;
  // The callable that the calls now being walked belong to.
  FuncInfo* current = nullptr;
  std::vector<FuncInfo*> outer;  // the callables around the current one
};

// Adds a site for a call whose callee can be named: a method of a known receiver class, or a
// callable found by name. The site points at the call's argument list instead of copying it, so
// the syntax tree must outlive the result.
void CallSiteWalker::examineCall(const parser::CallExpression& c) {
  if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
    const ClassSchema* cls = methodReceiverClass(*m, *current, pi);
    const MethodDecl* md = cls != nullptr ? cls->MethodByName(m->Name) : nullptr;
    if (md != nullptr) {
      // The key uses the class that defines the method. If B inherits m from A, a call on a B is
      // listed under A's m. The final `true` marks a method call, which shareOverrideCallSites
      // relies on.
      out.push_back(
          CallSite{methodFuncKey(md->DefiningClass, md->Name), &c.Args, c.Pos(), current, true});
    }
    // A member call that resolves to no method adds nothing and must not fall through to the
    // lookup by name.
    return;
  }
  auto* id = As<parser::Identifier>(c.Target.get());
  if (id == nullptr) return;
  // The lookup takes the calling function into account as well as the name, and the site carries
  // the name of the record found.
  if (const FuncInfo* callee = calleeByName(pi, *current, id->Name)) {
    out.push_back(CallSite{callee->Name, &c.Args, c.Pos(), current, false});
  }
}

}  // namespace

void gatherBodyHints(FuncInfo& fi) {
  // Starts again with one empty list per parameter, so a repeated run does not pile up old hints.
  // This must come before the walk, which indexes into these lists.
  fi.ParamConstraints.assign(fi.ParamNames.size(), ConstraintList());
  // Without a declaration there is no body to search, and the lists stay empty.
  if (fi.Decl == nullptr) return;
  HintWalker w(fi);
  parser::Walk(fi.Decl->Body.get(), w);
}

// A call through a class's table entry may run the method of that class or
// any override of it: each call site of a method also observes the
// parameters of every other method of the same name in its family (the
// classes below the topmost one that declares it).
static void shareOverrideCallSites(const ProgramInfo& pi, std::vector<CallSite>& sites) {
  // From the method key of the topmost declaring class to the keys of all declarations below it.
  // If A, B under A and C under B each declare m, all three keys stand under A's m.
  std::unordered_map<std::string, std::vector<std::string>> family;
  for (const auto& [name, cls] : pi.Classes) {
    for (const MethodDecl& m : cls.OwnMethods) {
      const ClassSchema* root = &cls;
      // Does not stop at the first match: the last one found is the topmost, even when a class in
      // between does not declare the method.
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
    // A family of one has no override, so its call sites need no copies.
    if (members.size() < 2) continue;
    // Points into `family`, which must stay unchanged from here on.
    for (const std::string& k : members) familyOf[k] = &members;
  }
  if (familyOf.empty()) return;
  // The count is fixed before anything is appended; otherwise the copies would be expanded in turn
  // and the loop would not end.
  const size_t n = sites.size();
  for (size_t i = 0; i < n; i++) {
    // Calls of plain functions have no overrides.
    if (!sites[i].skipFirstParam) continue;
    auto f = familyOf.find(sites[i].callee);
    if (f == familyOf.end()) continue;
    // With a family of three, one site gains two copies, one for each other member.
    for (const std::string& other : *f->second) {
      if (other == sites[i].callee) continue;
      // A full copy, since push_back may move the elements of `sites`. Arguments, position and
      // caller stay the same; only the callee differs.
      CallSite copy = sites[i];
      copy.callee = other;
      sites.push_back(std::move(copy));
    }
  }
}

// The walk has to be complete before sharing, which copies only the sites already in the list. The
// copies follow the originals.
std::vector<CallSite> collectCallSites(ProgramInfo& pi) {
  std::vector<CallSite> out;
  CallSiteWalker(pi, out).walkTop();
  shareOverrideCallSites(pi, out);
  return out;
}

// Finds the closures handed to `liste` functions and notes for each the closure's key, the call,
// the argument's index and the caller.
std::vector<HoClosureBinding> collectHOClosureBindings(ProgramInfo& pi) {
  std::vector<HoClosureBinding> out;
  auto scanIn = [&](FuncInfo& caller, const std::vector<const parser::Statement*>& stmts) {
    auto found = pi.ClosureBindings.find(&caller);
    // The closures known by name in this caller; null if it has none, and then only function
    // literals are recognised.
    const NameMap* bound = found != pi.ClosureBindings.end() ? &found->second : nullptr;
    auto visit = [&](const parser::Node* n) {
      // Calls inside nested callables are those callables' own.
      if (n->Kind == NodeKind::FunctionLiteral || n->Kind == NodeKind::FunctionDecl ||
          n->Kind == NodeKind::ClassDecl) {
        return false;
      }
      // Each step yields null when the one before did, so the single test of `mod` covers all
      // three.
      auto* c = As<parser::CallExpression>(n);
      auto* m = c != nullptr ? As<parser::MemberExpression>(c->Target.get()) : nullptr;
      auto* mod = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
      // Returning true keeps the search going into the parts of this node, where further calls may
      // stand.
      if (mod == nullptr || mod->Name != "liste" || c->Args.empty()) return true;
      // The function argument stands last in every higher-order liste call.
      size_t slot = c->Args.size() - 1;
      // In a call with two arguments this is the one at index 1.
      const parser::Expression* arg = c->Args[slot].get();
      std::string key;
      // A literal is looked up by its node, a name through the caller's bindings. For anything
      // else the key stays empty and no entry is made.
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
    // Function bodies are scanned below with their own records as callers.
    if (s->Kind != NodeKind::FunctionDecl && s->Kind != NodeKind::ClassDecl) top.push_back(s.get());
  }
  scanIn(pi.Top, top);
  for (auto& [name, fi] : pi.Funcs) {
    if (fi.Decl == nullptr || fi.Decl->Body == nullptr) continue;
    // The statements are handed over one by one, not the declaration itself: `visit` returns false
    // at a FunctionDecl and would end the scan at once.
    std::vector<const parser::Statement*> body;
    for (const parser::StatementPtr& s : fi.Decl->Body->Statements) body.push_back(s.get());
    scanIn(fi, body);
  }
  return out;
}

}  // namespace brumo::llvm::infer
