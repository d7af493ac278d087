// Values the tree-walker reads straight from a node's cache: a literal's
// kept value, or a name at the place where it was found before (in the
// innermost scope, or further out where the scope pass vouches for the
// scopes between). Shared by the evaluation files so that operators can
// take such operands without a call.
#pragma once

#include <cstring>
#include <span>
#include <type_traits>

#include "internal/parser/ast.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/treewalk/treewalk.h"
#include "internal/runtime/value.h"

namespace brumo::runtime::treewalk {

static_assert(sizeof(Value) == sizeof(parser::EngineCache::Words) &&
                  std::is_trivially_copyable_v<Value>,
              "a literal's value is kept as the bits of its node's cache");

// The value a literal node keeps, if it keeps one. Numbers and texts are
// immutable, so sharing one value per literal cannot be observed.
inline bool keptValue(const parser::EngineCache& c, Value& out) {
  if (c.A == 0) return false;
  std::memcpy(static_cast<void*>(&out), c.Words, sizeof(Value));
  return true;
}

inline void keepValue(parser::EngineCache& c, const Value& v) {
  std::memcpy(c.Words, static_cast<const void*>(&v), sizeof(Value));
  c.A = 1;
}

// The binding of a name node in `env` itself when the node found it at
// that place before, else null (then the full lookup decides).
inline const Binding* innermostCached(const parser::EngineCache& c, const Environment* env) {
  if (c.A != 0 || c.Ptr == nullptr) return nullptr;
  std::span<const Binding> bs = env->Bindings();
  if (c.B < bs.size() && bs[c.B].Name.data() == c.Ptr) return &bs[c.B];
  return nullptr;
}
inline const Binding* innermostBinding(const parser::Identifier& id, const Environment* env) {
  return innermostCached(id.Cache, env);
}

// The binding a name node reaches through the scopes the scope pass found
// unable to hold its name (one more than their count is in Words[0]),
// when the node found it at that place before; else null (then the
// checked lookup decides).
inline Binding* resolvedBinding(const parser::Identifier& id, Environment* env) {
  const parser::EngineCache& c = id.Cache;
  if (c.Ptr == nullptr || c.A >= c.Words[0]) return nullptr;
  for (uint32_t depth = c.A; depth > 0; --depth) {
    env = env->Parent();
    if (env == nullptr) return nullptr;
  }
  std::span<const Binding> bs = env->Bindings();
  if (c.B < bs.size() && bs[c.B].Name.data() == c.Ptr) return const_cast<Binding*>(&bs[c.B]);
  return nullptr;
}

// The value of an operand that needs no evaluation of its own: a kept
// literal number, a name found before in the innermost scope or at a place
// resolvedBinding may take, or `dies` of the innermost scope.
inline bool quickValue(const parser::Expression& e, const Environment* env, Value& out) {
  if (e.Kind == parser::NodeKind::Identifier) {
    const auto& id = static_cast<const parser::Identifier&>(e);
    const Binding* b = innermostBinding(id, env);
    if (b == nullptr) b = resolvedBinding(id, const_cast<Environment*>(env));
    if (b == nullptr) return false;
    out = b->Val;
    return true;
  }
  if (e.Kind == parser::NodeKind::NumberLiteral)
    return keptValue(static_cast<const parser::NumberLiteral&>(e).Cache, out);
  // `dies` in a method's own scope, where the call put it first.
  if (e.Kind == parser::NodeKind::ThisExpression) {
    if (const Binding* b =
            innermostCached(static_cast<const parser::ThisExpression&>(e).Cache, env)) {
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
  // Calls are frequent operands (`f(a) + f(b)`): no second dispatch.
  if (e.Kind == parser::NodeKind::CallExpression)
    return evalNamedCall(static_cast<const parser::CallExpression&>(e), env);
  return evalExpression(e, env);
}

// quickValue for the object of a member access, where `dies` is the most
// frequent and is asked first.
inline bool quickObject(const parser::Expression& e, const Environment* env, Value& out) {
  if (e.Kind == parser::NodeKind::ThisExpression) {
    const Binding* b = innermostCached(static_cast<const parser::ThisExpression&>(e).Cache, env);
    if (b == nullptr) return false;
    out = b->Val;
    return true;
  }
  return quickValue(e, env, out);
}

}  // namespace brumo::runtime::treewalk
