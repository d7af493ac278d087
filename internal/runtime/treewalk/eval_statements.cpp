// Evaluation of statements: declarations, blocks, conditions, loops,
// prüfe, versuche and the control-flow signals.
#include "internal/parser/ast.h"
#include "internal/platform/heap.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/text.h"
#include "internal/runtime/treewalk/branches.h"
#include "internal/runtime/treewalk/destructure.h"
#include "internal/runtime/treewalk/node_values.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

// Starts each round of a loop. Once the rounds since the last time have
// allocated a good deal, the stack below the loop's frame is cleared first:
// the finished rounds' calls left their values there, and the next round's
// frames leave some of those words unwritten for a while (a call's
// argument is stored only once it is evaluated), so the collector would
// keep those values through that round, such as the whole tree the last
// round built beside the one the next round builds.
class LoopRounds {
 public:
  void Next() {
    const uint64_t now = platform::AllocatedBytes();
    if (now - seen < ClearAfterBytes) return;
    seen = now;
    platform::ClearDeadStack();
  }

 private:
  static constexpr uint64_t ClearAfterBytes = 64 << 10;
  uint64_t seen = platform::AllocatedBytes();
};

namespace imsg = msg::interp;
using parser::As;

Flow TreeWalker::defineChecked(Environment* env, std::string_view name, Value v,
                               const lexer::Position& pos) {
  if (Binding* b = env->FindLocal(name); b != nullptr && !b->Const) {
    b->Val = v;
    return Nichts;
  }
  if (env->IsConst(name)) {
    // DeclareVar refuses a constant of this scope with the message users know.
    auto r = env->DeclareVar(name, v, pos);
    if (!r) return raise(Errorf(pos, r.error().Text()));
  }
  env->Define(name, v);
  return Nichts;
}

Flow TreeWalker::evalBlock(const parser::Block& b, Environment* env) {
  for (const parser::StatementPtr& s : b.Statements) {
    auto r = evalStatement(*s, env);
    if (!r) return r;
  }
  return Nichts;
}

Flow TreeWalker::evalStatement(const parser::Statement& s, Environment* env) {
  // The frequent kinds only, in a small frame; the rest in evalOtherStatement.
  switch (s.Kind) {
    case parser::NodeKind::ExpressionStatement: {
      const auto& es = static_cast<const parser::ExpressionStatement&>(s);
      if (es.Expression->Kind != parser::NodeKind::CallExpression) {
        return evalExpression(*es.Expression, env);
      }
      const bool saved = aufrufAlsAnweisung;
      aufrufAlsAnweisung = true;
      auto r = evalExpression(*es.Expression, env);
      aufrufAlsAnweisung = saved;
      return r;
    }
    case parser::NodeKind::ReturnStatement: {
      const auto& r = static_cast<const parser::ReturnStatement&>(s);
      if (!r.Value) return Flow::Return(Nichts);
      // `gib a + b` is frequent: straight to the operator.
      Flow v = r.Value->Kind == parser::NodeKind::BinaryOp
                   ? evalBinary(static_cast<const parser::BinaryOp&>(*r.Value), env)
                   : evalExpression(*r.Value, env);
      if (!v) return v;
      return Flow::Return(*v);
    }
    case parser::NodeKind::IfStatement:
      return evalIf(static_cast<const parser::IfStatement&>(s), env);
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case parser::NodeKind::VarDecl:
    case parser::NodeKind::ConstDecl:
    case parser::NodeKind::Block:
    case parser::NodeKind::WhileStatement:
    case parser::NodeKind::ForStatement:
    case parser::NodeKind::ForEachStatement:
    case parser::NodeKind::BreakStatement:
    case parser::NodeKind::ContinueStatement:
    case parser::NodeKind::SwitchStatement:
    case parser::NodeKind::FunctionDecl:
    case parser::NodeKind::ImportStatement:
    case parser::NodeKind::ExportStatement:
    case parser::NodeKind::TryStatement:
    case parser::NodeKind::ThrowStatement:
    case parser::NodeKind::ClassDecl:
      break;
  }
  return evalOtherStatement(s, env);
}

Flow TreeWalker::evalOtherStatement(const parser::Statement& s, Environment* env) {
  switch (s.Kind) {
    case parser::NodeKind::VarDecl: {
      const auto& d = static_cast<const parser::VarDecl&>(s);
      auto v = evalExpression(*d.Value, env);
      if (!v) return v;
      if (d.Pattern) {
        auto r = BindPattern(*d.Pattern, *v, *env, false, d.Pos());
        if (!r) return raise(std::move(r).error());
        return Nichts;
      }
      // A nimm that runs again in the same scope (a loop's body) finds its
      // variable where it put it: DeclareVar without the search.
      ScopePlace& place = sites.Decls[d.Number];
      if (Binding* b = bindingAt(place, env); b != nullptr && !b->Const) {
        b->Val = *v;
        b->Declared = true;
        b->DeclLine = d.Pos().Line;
        b->DeclColumn = d.Pos().Column;
        return Nichts;
      }
      auto r = env->DeclareVar(d.Name, *v, d.Pos());
      if (!r) return raise(Errorf(d.Pos(), r.error().Text()));
      // A new name went to the end of the scope; only a present one is searched.
      std::span<const Binding> bs = env->Bindings();
      if (!bs.empty() && bs.back().Name == d.Name) {
        rememberPlace(place, env, &bs.back());
      } else if (const Binding* b = env->FindLocal(d.Name)) {
        rememberPlace(place, env, b);
      }
      return Nichts;
    }
    case parser::NodeKind::ConstDecl: {
      const auto& d = static_cast<const parser::ConstDecl&>(s);
      auto v = evalExpression(*d.Value, env);
      if (!v) return v;
      if (d.Pattern) {
        auto r = BindPattern(*d.Pattern, *v, *env, true, d.Pos());
        if (!r) return raise(std::move(r).error());
        return Nichts;
      }
      auto r = env->DefineConst(d.Name, *v, d.Pos());
      if (!r) return raise(Errorf(d.Pos(), r.error().Text()));
      return Nichts;
    }
    case parser::NodeKind::FunctionDecl: {
      const auto& d = static_cast<const parser::FunctionDecl&>(s);
      auto* fn = GcNew<Function>();
      fn->Name = d.Name;
      fn->Params = &d.Params;
      fn->Body = d.Body.get();
      fn->Closure = env;
      fn->Doc = d.Doc;
      Flow r = defineChecked(env, d.Name, Value::Object(ValueKind::Function, fn), d.Pos());
      if (!r) return r;
      return Nichts;
    }
    case parser::NodeKind::ThrowStatement: {
      const auto& t = static_cast<const parser::ThrowStatement&>(s);
      auto v = evalExpression(*t.Value, env);
      if (!v) return v;
      return raise(EvalError::Throw(*v, t.Pos()));
    }
    case parser::NodeKind::BreakStatement:
      return Flow::Break();
    case parser::NodeKind::ContinueStatement:
      return Flow::Continue();
    case parser::NodeKind::Block:
      return evalBlock(static_cast<const parser::Block&>(s), env);
    case parser::NodeKind::WhileStatement: {
      const auto& w = static_cast<const parser::WhileStatement&>(s);
      LoopRounds rounds;
      while (true) {
        rounds.Next();
        auto c = evalExpression(*w.Condition, env);
        if (!c) return c;
        auto b = CheckBool(*c, w.Pos(), imsg::SubjectCondition);
        if (!b) return raise(std::move(b).error());
        if (!*b) break;
        auto r = evalBlock(*w.Body, env);
        if (!r) {
          if (r.IsBreak()) break;
          if (r.IsContinue()) continue;
          return r;
        }
      }
      return Nichts;
    }
    case parser::NodeKind::ForStatement:
      return evalFor(static_cast<const parser::ForStatement&>(s), env);
    case parser::NodeKind::ForEachStatement:
      return evalForEach(static_cast<const parser::ForEachStatement&>(s), env);
    case parser::NodeKind::SwitchStatement:
      return evalSwitch(static_cast<const parser::SwitchStatement&>(s), env);
    case parser::NodeKind::TryStatement:
      return evalTry(static_cast<const parser::TryStatement&>(s), env);
    case parser::NodeKind::ClassDecl:
      return evalClassDecl(static_cast<const parser::ClassDecl&>(s), env);
    case parser::NodeKind::ImportStatement:
      return evalImport(static_cast<const parser::ImportStatement&>(s), env);
    case parser::NodeKind::ExportStatement:
      return evalExport(static_cast<const parser::ExportStatement&>(s), env);
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case parser::NodeKind::ExpressionStatement:
    case parser::NodeKind::IfStatement:
    case parser::NodeKind::ReturnStatement:
      break;
  }
  return raise(Fail(s.Pos(), imsg::UnknownStatement, s.TypeName()));
}

// Out of line, so that the frequent Boolean condition keeps evalIf's
// frame small.
Flow TreeWalker::nonBoolCondition(Value cv, const lexer::Position& pos) {
  auto checked = CheckBool(cv, pos, imsg::SubjectCondition);
  if (!checked) return raise(std::move(checked).error());
  return Value::Bool(*checked);
}

Flow TreeWalker::evalIf(const parser::IfStatement& s, Environment* env) { return ifStep(s, env); }

// Runs a loop body once; false when the loop must stop, with `out` holding
// the error to return (if any).
static bool loopPass(Flow r, Flow& out) {
  if (r) return true;
  if (r.IsBreak()) {
    out = Nichts;
    return false;
  }
  if (r.IsContinue()) return true;
  out = r;
  return false;
}

Flow TreeWalker::evalFor(const parser::ForStatement& s, Environment* env) {
  auto startV = evalExpression(*s.Start, env);
  if (!startV) return startV;
  auto endV = evalExpression(*s.End, env);
  if (!endV) return endV;
  auto start = CheckGanzInt64(*startV, s.Pos(), imsg::SubjectLoopStart);
  if (!start) return raise(std::move(start).error());
  auto end = CheckGanzInt64(*endV, s.Pos(), imsg::SubjectLoopEnd);
  if (!end) return raise(std::move(end).error());
  int64_t step = 1;
  if (s.Step) {
    auto stepV = evalExpression(*s.Step, env);
    if (!stepV) return stepV;
    auto st = CheckGanzInt64(*stepV, s.Pos(), imsg::SubjectLoopStep);
    if (!st) return raise(std::move(st).error());
    if (*st == 0) return raise(Errorf(s.Pos(), imsg::StepZero));
    step = *st;
  }
  const int64_t last = *end;
  // The loop variable keeps its place in the scope, so after the first pass
  // it is set there directly (the body cannot make it a constant).
  size_t place = SIZE_MAX;
  const char* placeName = nullptr;  // the bytes of the name there (a binding keeps them)
  LoopRounds rounds;
  for (int64_t i = *start; step > 0 ? i <= last : i >= last;) {
    rounds.Next();
    std::span<const Binding> bs = env->Bindings();
    if (place < bs.size() && bs[place].Name.data() == placeName) {
      const_cast<Binding&>(bs[place]).Val = Value::SmallGanz(i);
    } else {
      Flow d = defineChecked(env, s.Var, Value::SmallGanz(i), s.Pos());
      if (!d) return d;
      if (const Binding* b = env->FindLocal(s.Var)) {
        place = static_cast<size_t>(b - env->Bindings().data());
        placeName = b->Name.data();
      }
    }
    Flow out = Nichts;
    if (!loopPass(evalBlock(*s.Body, env), out)) return out;
    // A counter that would pass the 64-bit range has passed the end too.
    int64_t next;
    if (__builtin_add_overflow(i, step, &next)) break;
    i = next;
  }
  return Nichts;
}

Flow TreeWalker::evalForEach(const parser::ForEachStatement& s, Environment* env) {
  auto coll = evalExpression(*s.Collection, env);
  if (!coll) return coll;
  const bool two = !s.Value.empty();
  // As in evalFor, a loop variable keeps its place after the first pass.
  ScopePlace keyPlace, valuePlace;
  auto set = [&](ScopePlace& place, std::string_view name, Value v) -> Flow {
    if (Binding* b = bindingAt(place, env)) {
      b->Val = v;
      return Nichts;
    }
    Flow d = defineChecked(env, name, v, s.Pos());
    if (!d) return d;
    if (const Binding* b = env->FindLocal(name)) rememberPlace(place, env, b);
    return d;
  };
  LoopRounds rounds;
  auto pass = [&](Value key, Value item, Flow& out) -> bool {
    rounds.Next();
    Flow d = set(keyPlace, s.Key, two ? key : item);
    if (d && two) d = set(valuePlace, s.Value, item);
    if (!d) {
      out = d;
      return false;
    }
    return loopPass(evalBlock(*s.Body, env), out);
  };
  Flow out = Nichts;
  const Value c = *coll;
  switch (c.Kind()) {
    case ValueKind::List: {
      List* l = c.AsList();
      const size_t n = l->Len();
      Value item;
      for (size_t i = 0; i < n && l->TryGet(i, item); ++i) {
        if (!pass(Value::SmallGanz(static_cast<int64_t>(i)), item, out)) return out;
      }
      return Nichts;
    }
    case ValueKind::Map: {
      Map* m = c.AsMap();
      std::vector<const String*> keys;
      keys.reserve(m->Len());
      for (const Map::Entry& e : m->Entries()) keys.push_back(e.Key);
      for (const String* k : keys) {
        const Value* v = m->Find(k->View());
        if (!pass(Value::Object(ValueKind::String, k), v ? *v : Nichts, out)) return out;
      }
      return Nichts;
    }
    case ValueKind::Range: {
      const Range* r = c.AsRange();
      if (!r->HasStart || !r->HasEnd) return raise(Errorf(s.Pos(), imsg::ForEachOpenRange));
      const int64_t step = r->End >= r->Start ? 1 : -1;
      for (int64_t i = r->Start;; i += step) {
        if (!pass(Value::SmallGanz(i), Value::SmallGanz(i), out)) return out;
        if (i == r->End) break;
      }
      return Nichts;
    }
    case ValueKind::String: {
      const String* str = c.AsString();
      std::string_view text = str->View();
      GraphemeCursor cur(text);
      size_t begin = 0, endAt = 0;
      int64_t idx = 0;
      while (cur.Next(endAt)) {
        Value cluster = NewString(text.substr(begin, endAt - begin));
        begin = endAt;
        if (!pass(Value::SmallGanz(idx++), cluster, out)) return out;
      }
      return Nichts;
    }
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return raise(Fail(s.Pos(), imsg::ForEachBadCollection, TypeName(c)));
}

Flow TreeWalker::evalSwitch(const parser::SwitchStatement& s, Environment* env) {
  auto subject = evalExpression(*s.Subject, env);
  if (!subject) return subject;
  for (const parser::SwitchCase& c : s.Cases) {
    for (const parser::ExpressionPtr& e : c.Values) {
      auto v = evalExpression(*e, env);
      if (!v) return v;
      // Data nested too deep to compare is an error, not a silent mismatch.
      auto eq = ValuesEqualChecked(*subject, *v);
      if (!eq) return raise(Errorf(s.Pos(), eq.error().Text()));
      if (*eq) return evalBlock(*c.Body, env);
    }
  }
  if (s.Default) return evalBlock(*s.Default, env);
  return Nichts;
}

Flow TreeWalker::evalTry(const parser::TryStatement& s, Environment* env) {
  Flow r = evalBlock(*s.Body, env);
  if (r) return Nichts;
  if (!r.IsPending()) return r;
  Value caught;
  if (pending.IsThrow()) {
    caught = pending.SignalValue();
  } else if (RuntimeError* re = pending.Runtime(); re != nullptr && re->Catchable) {
    caught = NewFehlerWert(*re);
  } else {
    return r;
  }
  (void)takeError(r);
  Environment* child = env->NewChild();
  child->Define(s.CatchVarName, caught);
  return evalBlock(*s.CatchBlock, child);
}

}  // namespace brumo::runtime::treewalk
