// The tree-walking engine's entry points: the run of a program, module
// statements, and the declaration positions of top-level names.
#include "internal/runtime/treewalk/treewalk.h"

#include "internal/parser/ast.h"
#include "internal/runtime/messages_interp.h"

#include <cassert>
#include <vector>

namespace brumo::runtime::treewalk {

namespace imsg = msg::interp;

TreeWalker::TreeWalker(Interpreter& interp) : interp(interp) { interp.SetEngine(this); }

// Clears the registration only while it still points here: an engine that registered on the same
// interpreter later stays in place.
TreeWalker::~TreeWalker() {
  if (interp.ScriptEngine() == this) interp.SetEngine(nullptr);
}

// Every table as long as the numbers of its kind that are taken.
template <class T>
static void growTo(std::vector<T>& table, parser::NodeKind kind) {
  const size_t n = parser::NodeNumbersTaken(kind);
  // Only ever lengthens, so what earlier nodes learned is kept: with 10 entries and 25 numbers
  // taken, 15 blank ones are added. Growing can move the entries, so a reference into a table does
  // not outlive it.
  if (table.size() < n) table.resize(n);
}

void Sites::Grow() {
  using parser::NodeKind;
  growTo(Names, NodeKind::Identifier);
  growTo(Receivers, NodeKind::ThisExpression);
  growTo(Numbers, NodeKind::NumberLiteral);
  growTo(Texts, NodeKind::StringLiteral);
  growTo(Operators, NodeKind::BinaryOp);
  growTo(Members, NodeKind::MemberExpression);
  growTo(Calls, NodeKind::CallExpression);
  growTo(Decls, NodeKind::VarDecl);
  growTo(News, NodeKind::NewExpression);
  growTo(Lists, NodeKind::ConstListLiteral);
  growTo(Interpolations, NodeKind::InterpolatedString);
}

void TreeWalker::growSites() {
  sites.Grow();
  growTo(bodies, parser::NodeKind::Block);
}

EvalResult<Value> TreeWalker::RunModuleStatement(const parser::Statement& s, Environment* env) {
  // The tables must grow first: the scope pass writes each name's reach at its node number without
  // a bound check, and the evaluation then reads the same tables.
  growSites();
  resolveScopes(s, sites.Names);
  return toResult(evalStatement(s, env));
}

// Break, continue and return become flows of their own and leave the pending slot alone; only the
// three error kinds are parked there. There is one slot, so an error must be taken before the next
// is raised.
Flow TreeWalker::raise(EvalError err) {
  switch (err.GetKind()) {
    case EvalError::Kind::Break:
      return Flow::Break();
    case EvalError::Kind::Continue:
      return Flow::Continue();
    case EvalError::Kind::Return:
      return Flow::Return(err.SignalValue());
    case EvalError::Kind::Runtime:
    case EvalError::Kind::Plain:
    case EvalError::Kind::Throw:
      break;
  }
  assert(!hasPending && "an error is raised while another waits");
  pending = std::move(err);
  hasPending = true;
  return Flow::Pending();
}

// The reverse of raise, for a flow that left early; a flow with a plain value would fail the
// assertion.
EvalError TreeWalker::takeError(Flow f) {
  if (f.IsBreak()) return EvalError::Break();
  if (f.IsContinue()) return EvalError::Continue();
  if (f.IsReturn()) return EvalError::Return(f.ReturnValue());
  assert(f.IsPending() && hasPending && "a pending flow without its error");
  hasPending = false;
  EvalError err = std::move(pending);
  // The slot lives in traced memory, so it is overwritten to let go of whatever the moved-from
  // error might still refer to.
  pending = EvalError();
  return err;
}

// The names that a list or map pattern declares, in order.
static void patternNames(const parser::Pattern& p, std::vector<std::string_view>& out) {
  if (auto* lp = parser::As<parser::ListPattern>(p)) {
    for (const std::string& n : lp->Names) out.push_back(n);
    if (!lp->Rest.empty()) out.push_back(lp->Rest);
  } else if (auto* mp = parser::As<parser::MapPattern>(p)) {
    for (const std::string& k : mp->Keys) out.push_back(k);
  }
}

// Looks at the statement itself and through one export around it, not into nested blocks. A
// statement that declares nothing leaves the list empty and notes nothing.
void TreeWalker::recordOrigin(const parser::Statement& s) {
  std::vector<std::string_view> names;
  const parser::Statement* st = &s;
  if (auto* ex = parser::As<parser::ExportStatement>(s)) {
    if (ex->Inner == nullptr) return;
    st = ex->Inner.get();
  }
  if (auto* v = parser::As<parser::VarDecl>(*st)) {
    if (v->Pattern)
      patternNames(*v->Pattern, names);
    else
      names.push_back(v->Name);
  } else if (auto* c = parser::As<parser::ConstDecl>(*st)) {
    if (c->Pattern)
      patternNames(*c->Pattern, names);
    else
      names.push_back(c->Name);
  } else if (auto* f = parser::As<parser::FunctionDecl>(*st)) {
    names.push_back(f->Name);
  } else if (auto* k = parser::As<parser::ClassDecl>(*st)) {
    names.push_back(k->Name);
  } else if (auto* i = parser::As<parser::ImportStatement>(*st)) {
    names.push_back(i->Module);
  } else if (auto* fo = parser::As<parser::ForStatement>(*st)) {
    names.push_back(fo->Var);
  } else if (auto* fe = parser::As<parser::ForEachStatement>(*st)) {
    if (!fe->Key.empty()) names.push_back(fe->Key);
    if (!fe->Value.empty()) names.push_back(fe->Value);
  }
  // Every name gets the position of the outer statement, so an exported declaration is noted where
  // its export begins.
  for (std::string_view n : names) interp.NoteOrigin(n, s.Pos());
}

base::Result<void, EvalError> TreeWalker::Run(const parser::Program& program) {
  growSites();
  for (const parser::StatementPtr& s : program.Statements) {
    // Noted before the statement runs, so its names have an origin even when it fails.
    recordOrigin(*s);
    resolveScopes(*s, sites.Names);
    Flow r = evalStatement(*s, interp.Globals());
    // Anything but a normal result ends the program here, including a break, continue or return
    // that reached the top level.
    if (r) continue;
    EvalError err = takeError(r);
    // A trace filled in deeper down is kept; only an error without one gets a single top-level
    // frame at its own position.
    if (RuntimeError* re = err.Runtime(); re != nullptr && re->Stacktrace.empty()) {
      re->Stacktrace.push_back(StackFrame{imsg::TopLevel, re->Pos});
    }
    return err;
  }
  return {};
}

}  // namespace brumo::runtime::treewalk
