// Destructuring of list and map patterns.
#include "internal/runtime/treewalk/destructure.h"

#include "internal/base/format.h"
#include "internal/parser/ast.h"
#include "internal/runtime/messages.h"

namespace brumo::runtime::treewalk {

// Takes a list or map apart and binds the pieces to names through one helper, which picks constant
// or variable and turns the scope's error into a runtime error at the given position. Names are
// bound in pattern order, and the first failure ends the work.
static EvalResult<void> bindName(std::string_view name, Value v, Environment& env, bool constant,
                                 const lexer::Position& pos) {
  base::Result<void> r = constant ? env.DefineConst(name, v, pos) : env.DeclareVar(name, v, pos);
  if (!r) return Errorf(pos, r.error().Text());
  return {};
}

EvalResult<void> BindPattern(const parser::Pattern& pattern, Value v, Environment& env,
                             bool constant, const lexer::Position& pos) {
  if (const auto* lp = parser::As<parser::ListPattern>(pattern)) {
    if (!v.IsList()) return Errorf(pos, base::Format(msg::ListDestructuring, TypeName(v)));
    const List& items = *v.AsList();
    for (size_t i = 0; i < lp->Names.size(); i++) {
      // A list shorter than the pattern fills the remaining names with `nichts`; surplus items are
      // dropped unless a rest name takes them.
      Value item = i < items.Len() ? items.At(i) : Nichts;
      auto r = bindName(lp->Names[i], item, env, constant, pos);
      if (!r) return r;
    }
    if (lp->Rest.empty()) return {};
    ValueVector rest;
    for (size_t i = lp->Names.size(); i < items.Len(); i++) rest.push_back(items.At(i));
    return bindName(lp->Rest, NewList(std::move(rest)), env, constant, pos);
  }
  if (const auto* mp = parser::As<parser::MapPattern>(pattern)) {
    if (!v.IsMap()) return Errorf(pos, base::Format(msg::MapDestructuring, TypeName(v)));
    const Map& m = *v.AsMap();
    for (const std::string& key : mp->Keys) {
      const Value* found = m.Find(key);
      // An absent key binds `nichts`, so afterwards it can't be told apart from a key stored with
      // that value.
      auto r = bindName(key, found != nullptr ? *found : Nichts, env, constant, pos);
      if (!r) return r;
    }
    return {};
  }
  return Errorf(pos, base::Format(msg::UnknownPattern, pattern.TypeName()));
}

}  // namespace brumo::runtime::treewalk
