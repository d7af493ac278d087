// Values the tree-walker reads straight from what it learned about a node
// (sites.h): a literal's kept value, or a name at the place where it was
// found before (in the innermost scope, or further out where the scope pass
// vouches for the scopes between). Shared by the evaluation files so that
// operators can take such operands without a call.
#pragma once

#include <cassert>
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
