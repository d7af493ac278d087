// wenn with its branches, in line where it runs: evalIf, and a called
// function's body, whose frame then runs the condition and the branch too.
#pragma once

#include "internal/parser/ast.h"
#include "internal/runtime/treewalk/node_values.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

// A branch of wenn. `gib x` is frequent there (the end of a recursion) and
// runs in this frame; the other statements are evalStatement's.
[[gnu::always_inline]] inline Flow TreeWalker::branch(const parser::Block& b, Environment* env) {
  for (const parser::StatementPtr& s : b.Statements) {
    if (s->Kind == parser::NodeKind::ReturnStatement) {
      const auto& ret = static_cast<const parser::ReturnStatement&>(*s);
      if (!ret.Value) return Flow::Return(Nichts);
      Flow v = ret.Value->Kind == parser::NodeKind::BinaryOp
                   ? evalBinary(static_cast<const parser::BinaryOp&>(*ret.Value), env)
                   : operand(*ret.Value, env);
      if (!v) return v;
      return Flow::Return(*v);
    }
    Flow r = evalStatement(*s, env);
    if (!r) return r;
  }
  return Nichts;
}

[[gnu::always_inline]] inline Flow TreeWalker::ifStep(const parser::IfStatement& s,
                                                      Environment* env) {
  const parser::IfStatement* cur = &s;
  while (true) {
    // Conditions are mostly comparisons: straight to the operator, which
    // often needs no call at all.
    Flow c = Nichts;
    if (cur->Condition->Kind == parser::NodeKind::BinaryOp) {
      const auto& op = static_cast<const parser::BinaryOp&>(*cur->Condition);
      Value quick;
      c = quickBinary(op, env, quick) ? Flow(quick) : evalOperands(op, env);
    } else {
      c = evalExpression(*cur->Condition, env);
    }
    if (!c) return c;
    const Value cv = *c;
    bool b;
    if (cv.IsBool()) {
      b = cv.AsBool();
    } else {
      Flow k = nonBoolCondition(cv, cur->Pos());
      if (!k) return k;
      b = (*k).AsBool();
    }
    if (b) return branch(*cur->Then, env);
    if (!cur->Else) return Nichts;
    if (cur->Else->Kind == parser::NodeKind::Block)
      return branch(static_cast<const parser::Block&>(*cur->Else), env);
    const auto* next = parser::As<parser::IfStatement>(*cur->Else);
    if (next == nullptr) return evalStatement(*cur->Else, env);
    cur = next;
  }
}

}  // namespace brumo::runtime::treewalk
