// Values the tree-walker reads straight from what it learned about a node
// (sites.h): a literal's kept value, or a name at the place where it was
// found before (in the innermost scope, or further out where the scope pass
// vouches for the scopes between). Shared by the evaluation files so that
// operators can take such operands without a call.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

#include "internal/parser/ast.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/treewalk/sites.h"
#include "internal/runtime/treewalk/treewalk.h"
#include "internal/runtime/value.h"

namespace brumo::runtime::treewalk {

// The binding of a name in `env` itself when the site found it at that
// place before, else null (then the full lookup decides).
[[gnu::always_inline]] inline const Binding* innermostCached(const NameSite& c,
                                                             const Environment* env) {
  if (c.Depth != 0 || c.Name == nullptr) return nullptr;
  std::span<const Binding> bs = env->Bindings();
  if (c.Place < bs.size() && bs[c.Place].Name.data() == c.Name) return &bs[c.Place];
  return nullptr;
}

// The binding a name reaches through the scopes the scope pass found unable
// to hold it, when the site found it at that place before; else null (then
// the checked lookup decides).
[[gnu::always_inline]] inline Binding* resolvedBinding(const NameSite& c, Environment* env) {
  if (c.Name == nullptr || c.Depth >= c.Reach) return nullptr;
  for (uint32_t depth = c.Depth; depth > 0; --depth) {
    env = env->Parent();
    if (env == nullptr) return nullptr;
  }
  std::span<const Binding> bs = env->Bindings();
  if (c.Place < bs.size() && bs[c.Place].Name.data() == c.Name) {
    return const_cast<Binding*>(&bs[c.Place]);
  }
  return nullptr;
}

// The binding at the place `p` remembers in `env`, when it still holds the
// name; else null.
[[gnu::always_inline]] inline Binding* bindingAt(const ScopePlace& p, Environment* env) {
  std::span<const Binding> bs = env->Bindings();
  if (p.Name == nullptr || p.Place >= bs.size() || bs[p.Place].Name.data() != p.Name) {
    return nullptr;
  }
  return const_cast<Binding*>(&bs[p.Place]);
}

// Remembers where `b`, a binding of `env` itself, is.
inline void rememberPlace(ScopePlace& p, const Environment* env, const Binding* b) {
  p.Name = b->Name.data();
  p.Place = static_cast<uint32_t>(b - env->Bindings().data());
}

[[gnu::always_inline]] inline NameSite& TreeWalker::siteOf(const parser::Identifier& id) {
  assert(id.Number < sites.Names.size() && "a name node the engine was not given");
  return sites.Names[id.Number];
}
[[gnu::always_inline]] inline NameSite& TreeWalker::siteOf(const parser::ThisExpression& e) {
  assert(e.Number < sites.Receivers.size() && "a node the engine was not given");
  return sites.Receivers[e.Number];
}
[[gnu::always_inline]] inline Value& TreeWalker::keptNumber(const parser::NumberLiteral& e) {
  assert(e.Number < sites.Numbers.size() && "a node the engine was not given");
  return sites.Numbers[e.Number];
}

// The operators that two small ganz operands take without a call, as one
// code per node in its OpSite (0 = not decoded yet).
enum SmallOp : uint16_t {
  SmallNone = 0x100,
  SmallEq,
  SmallNe,
  SmallAdd,
  SmallSub,
  SmallMul,
  SmallMod,
  SmallDiv,
  SmallLess,
  SmallGreater,
  SmallLessEq,
  SmallGreaterEq
};

// Two small ganz: the result without a call, or false when the general
// operators must decide (overflow, zero divisors, other operators).
[[gnu::always_inline]] inline bool smallGanzBinary(uint16_t code, int64_t a, int64_t b,
                                                   Value& out) {
  int64_t n;
  switch (code) {
    case SmallEq:
      out = BoolValue(a == b);
      return true;
    case SmallNe:
      out = BoolValue(a != b);
      return true;
    case SmallAdd:
      if (__builtin_add_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case SmallSub:
      if (__builtin_sub_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case SmallMul:
      if (__builtin_mul_overflow(a, b, &n)) return false;
      out = Value::SmallGanz(n);
      return true;
    case SmallMod:
      // Zero is an error and -1 can trap on INT64_MIN: the general path decides.
      if (b == 0 || b == -1) return false;
      n = a % b;
      if (n < 0) n += b < 0 ? -b : b;
      out = Value::SmallGanz(n);
      return true;
    case SmallDiv:
      if (b == 0 || (a == INT64_MIN && b == -1)) return false;
      out = Value::SmallGanz(a / b);
      return true;
    case SmallLess:
      out = BoolValue(a < b);
      return true;
    case SmallGreater:
      out = BoolValue(a > b);
      return true;
    case SmallLessEq:
      out = BoolValue(a <= b);
      return true;
    case SmallGreaterEq:
      out = BoolValue(a >= b);
      return true;
    default:
      return false;
  }
}

// The value of the binding at `place` of `bs` when it still holds the name
// with the bytes `name` and a small ganz.
[[gnu::always_inline]] inline bool smallGanzAt(std::span<const Binding> bs, uint32_t place,
                                               const char* name, int64_t& out) {
  if (place >= bs.size() || bs[place].Name.data() != name) return false;
  const Value v = bs[place].Val;
  if (!v.IsSmallGanz()) return false;
  out = v.AsSmallGanz();
  return true;
}

// `n - 1`, `i < n`: the result of an operator whose operands lie in the
// places where its site found them last time, without an evaluation of
// its own; false when evalBinary must evaluate them.
[[gnu::always_inline]] inline bool TreeWalker::quickBinary(const parser::BinaryOp& e,
                                                           Environment* env, Value& out) {
  const OpSite& site = sites.Operators[e.Number];
  if (site.Shape < OperandShape::NameLiteral) return false;
  const std::span<const Binding> bs = env->Bindings();
  int64_t a, b;
  if (!smallGanzAt(bs, site.LeftPlace, site.LeftName, a)) return false;
  if (site.Shape == OperandShape::NameLiteral) {
    b = site.Literal;
  } else if (!smallGanzAt(bs, site.RightPlace, site.RightName, b)) {
    return false;
  }
  return smallGanzBinary(site.Small, a, b, out);
}

// The value of an operand that needs no evaluation of its own: a kept
// literal number, a name found before in the innermost scope or at a place
// resolvedBinding may take, or `dies` of the innermost scope.
[[gnu::always_inline]] inline bool TreeWalker::quickValue(const parser::Expression& e,
                                                          Environment* env, Value& out) {
  if (e.Kind == parser::NodeKind::Identifier) {
    const NameSite& c = siteOf(static_cast<const parser::Identifier&>(e));
    const Binding* b = innermostCached(c, env);
    if (b == nullptr) b = resolvedBinding(c, env);
    if (b == nullptr) return false;
    out = b->Val;
    return true;
  }
  if (e.Kind == parser::NodeKind::NumberLiteral) {
    // A literal's value is never nichts: Nil marks one not made yet.
    out = keptNumber(static_cast<const parser::NumberLiteral&>(e));
    return !out.IsNil();
  }
  // `dies` in a method's own scope, where the call put it first.
  if (e.Kind == parser::NodeKind::ThisExpression) {
    if (const Binding* b =
            innermostCached(siteOf(static_cast<const parser::ThisExpression&>(e)), env)) {
      out = b->Val;
      return true;
    }
  }
  return false;
}

[[gnu::always_inline]] inline Flow TreeWalker::operand(const parser::Expression& e,
                                                       Environment* env) {
  Value v;
  if (quickValue(e, env, v)) return v;
  // Calls and fields are frequent operands (`f(a) + f(b)`, `k.x * k.x`):
  // no second dispatch.
  if (e.Kind == parser::NodeKind::CallExpression)
    return evalNamedCall(static_cast<const parser::CallExpression&>(e), env);
  if (e.Kind == parser::NodeKind::MemberExpression)
    return evalMember(static_cast<const parser::MemberExpression&>(e), env);
  return evalExpression(e, env);
}

[[gnu::always_inline]] inline Flow TreeWalker::chained(const parser::Expression& e,
                                                       Environment* env) {
  Value v;
  if (quickValue(e, env, v)) return v;
  if (platform::StackBelow(stackFloor)) [[unlikely]]
    return stackExhausted(e.Pos());
  if (e.Kind == parser::NodeKind::CallExpression)
    return evalNamedCall(static_cast<const parser::CallExpression&>(e), env);
  if (e.Kind == parser::NodeKind::MemberExpression)
    return evalMember(static_cast<const parser::MemberExpression&>(e), env);
  return evalExpression(e, env);
}

// quickValue for the object of a member access, where `dies` is the most
// frequent and is asked first.
[[gnu::always_inline]] inline bool TreeWalker::quickObject(const parser::Expression& e,
                                                           Environment* env, Value& out) {
  if (e.Kind == parser::NodeKind::ThisExpression) {
    const Binding* b = innermostCached(siteOf(static_cast<const parser::ThisExpression&>(e)), env);
    if (b == nullptr) return false;
    out = b->Val;
    return true;
  }
  return quickValue(e, env, out);
}

}  // namespace brumo::runtime::treewalk
