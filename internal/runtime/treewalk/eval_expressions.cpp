// Evaluation of expressions: literals, names, logical operators, unary
// operators, assignments, member access, indexes and slices.
#include "internal/base/utf8.h"
#include "internal/numbers/dezimal.h"
#include "internal/parser/ast.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/hash.h"
#include "internal/runtime/index.h"
#include "internal/runtime/messages.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/treewalk/node_values.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

using namespace numbers;

namespace imsg = msg::interp;
using parser::As;
using parser::NodeKind;

static NodeKind kindOf(const parser::Node& n) { return n.Kind; }

// A number literal's value is made once and kept: numbers are immutable, so
// sharing one value per literal cannot be observed.
Flow TreeWalker::evalNumber(const parser::NumberLiteral& e) {
  Value& kept = keptNumber(e);
  if (!kept.IsNil()) return kept;
  auto made = AtPos(MaterializeNumber(e.Kind, e.Raw), e.Pos());
  if (!made) return raise(std::move(made).error());
  keptNumber(e) = *made;
  return *made;
}

// A packed list of literals: a fresh list each time, in one allocation of
// its final size. The first evaluation reads the values from the packed
// text; from the second on they are kept in collector memory that the
// node's site points to, so a literal in a loop costs a copy.
// A literal evaluated once, like the huge list of a generated source, keeps
// nothing.
Flow TreeWalker::evalConstList(const parser::ConstListLiteral& e) {
  const uint64_t n = e.Count();
  if (n >= UINT64_MAX / (2 * sizeof(Value)) || !FitsInMemory(n * sizeof(Value))) {
    return raise(CatchableErrorf(e.Pos(), msg::ListTooBig));
  }
  if (const Value* kept = sites.Lists[e.Number].Kept) {
    return NewList(std::span<const Value>(kept, n));
  }
  ValueVector items;
  items.reserve(n);
  std::optional<EvalError> failed;
  bool ok = e.ForEach([&](const parser::Expression& el) {
    if (auto* num = As<parser::NumberLiteral>(el)) {
      auto made = AtPos(MaterializeNumber(num->Kind, num->Raw), el.Pos());
      if (!made) {
        failed = std::move(made).error();
        return false;
      }
      items.push_back(*made);
      return true;
    }
    items.push_back(NewString(As<parser::StringLiteral>(el)->Value));
    return true;
  });
  if (!ok) return raise(std::move(*failed));
  ConstListSite& site = sites.Lists[e.Number];
  if (!site.Seen) {
    site.Seen = true;
  } else if (FitsInMemory(2 * n * sizeof(Value))) {
    auto* kept = static_cast<Value*>(platform::GcAlloc(n * sizeof(Value)));
    std::copy(items.begin(), items.end(), kept);
    site.Kept = kept;
  }
  return NewList(std::move(items));
}

// Scopes up to this size are searched in line: the scopes of calls.
static constexpr size_t SmallScope = 8;

// Whether a scope holds `name`, without a call for the small scopes of calls.
static bool holdsName(const Environment* env, std::string_view name) {
  std::span<const Binding> bs = env->Bindings();
  if (bs.size() > SmallScope) return env->FindLocal(name) != nullptr;
  for (const Binding& b : bs) {
    if (SameText(b.Name, name)) return true;
  }
  return false;
}

// The field `m` names in `fields`, or null. The access site remembers the
// place and the key record where it found the field last time: instances
// made by one constructor have the same key at the same place.
[[gnu::noinline]] static Value* searchField(FieldTable& fields, const parser::MemberExpression& m,
                                            MemberSite& site) {
  const int64_t i = fields.IndexOf(m.Name);
  if (i < 0) return nullptr;
  FieldTable::Entry& e = fields.Entries()[static_cast<size_t>(i)];
  site.FieldKey = e.Key;
  site.FieldPlace = static_cast<uint32_t>(i);
  return &e.Val;
}

// The field where the site found its field before, if the key is still
// there; keys are never null, so a site that found none never matches.
static Value* cachedField(FieldTable& fields, const MemberSite& site) {
  std::span<FieldTable::Entry> es = fields.Entries();
  const uint32_t i = site.FieldPlace;
  return i < es.size() && es[i].Key == site.FieldKey ? &es[i].Val : nullptr;
}

static Value* fieldOf(FieldTable& fields, const parser::MemberExpression& m, MemberSite& site) {
  if (Value* v = cachedField(fields, site)) return v;
  return searchField(fields, m, site);
}

// Sets the field `m` names in `inst` where the site's cache missed: the
// present field, else a new one. The site keeps the name's key record and
// the class whose methods it found not to include the name.
[[gnu::noinline]] static void storeField(Instance& inst, const parser::MemberExpression& m,
                                         MemberSite& site, Value v) {
  const String* key = site.NameKey;
  if (key == nullptr) {
    key = FieldKey(m.Name);
    site.NameKey = key;
  }
  const int64_t i = inst.Fields.IndexOfKey(key);
  if (i >= 0) {
    FieldTable::Entry& e = inst.Fields.Entries()[static_cast<size_t>(i)];
    e.Val = v;
    site.FieldKey = e.Key;
    site.FieldPlace = static_cast<uint32_t>(i);
    return;
  }
  const Class* klass = inst.Class;
  if (klass != nullptr && site.NoMethodIn != klass && klass->FindMethod(m.Name) == nullptr) {
    site.NoMethodIn = klass;
  }
  inst.AddField(key, v, klass != nullptr && site.NoMethodIn == klass);
  site.FieldKey = key;
  site.FieldPlace = static_cast<uint32_t>(inst.Fields.Len() - 1);
}

Binding* TreeWalker::lookupName(const parser::Identifier& id, Environment* env) {
  NameSite& c = siteOf(id);
  if (Binding* b = resolvedBinding(c, env)) return b;
  return lookupCached(c, id.Name, env);
}

Binding* TreeWalker::lookupCached(NameSite& c, std::string_view name, Environment* env) {
  // The site remembers how many scopes out and at which place it found its
  // name last time. A binding never moves or changes its name, so the same
  // name bytes at that place mean the same binding; the scopes in between
  // must still lack the name (a later declaration there would shadow it).
  if (c.Name != nullptr) {
    Environment* e = env;
    uint32_t depth = c.Depth;
    for (; depth > 0 && e != nullptr; --depth) {
      if (holdsName(e, name)) break;
      e = e->Parent();
    }
    if (depth == 0 && e != nullptr) {
      std::span<const Binding> bs = e->Bindings();
      if (c.Place < bs.size() && bs[c.Place].Name.data() == c.Name) {
        return const_cast<Binding*>(&bs[c.Place]);
      }
    }
  }
  uint32_t depth = 0;
  for (Environment* e = env; e != nullptr; e = e->Parent(), ++depth) {
    if (Binding* b = e->FindLocal(name)) {
      if (depth <= MaxSiteDepth) {
        c.Name = b->Name.data();
        c.Depth = static_cast<uint16_t>(depth);
        c.Place = static_cast<uint32_t>(b - e->Bindings().data());
      }
      return b;
    }
  }
  return nullptr;
}

Flow TreeWalker::evalExpression(const parser::Expression& e, Environment* env) {
  // The frequent kinds only, each short, so that this frame stays small;
  // the rest are in evalOtherExpression.
  switch (kindOf(e)) {
    case NodeKind::Identifier: {
      const auto& id = static_cast<const parser::Identifier&>(e);
      // A name of the innermost scope, found there before: one compare.
      if (const Binding* b = innermostCached(siteOf(id), env)) return b->Val;
      if (const Binding* b = lookupName(id, env)) return b->Val;
      return unknownName(id);
    }
    case NodeKind::NumberLiteral: {
      const auto& lit = static_cast<const parser::NumberLiteral&>(e);
      const Value v = keptNumber(lit);
      if (!v.IsNil()) return v;
      return evalNumber(lit);
    }
    case NodeKind::BinaryOp:
      return evalBinary(static_cast<const parser::BinaryOp&>(e), env);
    case NodeKind::CallExpression:
      return evalNamedCall(static_cast<const parser::CallExpression&>(e), env);
    case NodeKind::MemberExpression:
      return evalMember(static_cast<const parser::MemberExpression&>(e), env);
    case NodeKind::IndexExpression:
      return evalIndex(static_cast<const parser::IndexExpression&>(e), env);
    case NodeKind::Assignment:
      return evalAssignment(static_cast<const parser::Assignment&>(e), env);
    case NodeKind::ThisExpression: {
      Value self;
      if (quickValue(e, env, self)) return self;
      return evalOtherExpression(e, env);
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::NewExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return evalOtherExpression(e, env);
}

Flow TreeWalker::stackExhausted(const lexer::Position& pos) {
  return raise(Fail(pos, imsg::StackExhausted));
}

Flow TreeWalker::unknownName(const parser::Identifier& id) {
  return raise(Fail(id.Pos(), imsg::UnknownVariable, id.Name));
}

Flow TreeWalker::evalOtherExpression(const parser::Expression& e, Environment* env) {
  switch (kindOf(e)) {
    case NodeKind::StringLiteral: {
      // Texts are immutable: one value per literal cannot be observed.
      const auto& lit = static_cast<const parser::StringLiteral&>(e);
      Value& kept = sites.Texts[lit.Number];
      if (kept.IsNil()) kept = NewString(lit.Value);
      return kept;
    }
    case NodeKind::BooleanLiteral:
      return BoolValue(static_cast<const parser::BooleanLiteral&>(e).Value);
    case NodeKind::NilLiteral:
      return Nichts;
    case NodeKind::LogicalOp: {
      const auto& l = static_cast<const parser::LogicalOp&>(e);
      auto left = chained(*l.Left, env);
      if (!left) return left;
      auto lb = CheckBool(*left, e.Pos(), imsg::SubjectCondition);
      if (!lb) return raise(std::move(lb).error());
      const bool isUnd = l.Code == parser::Operator::And;
      if (isUnd && !*lb) return False;
      if (!isUnd && *lb) return True;
      auto right = evalExpression(*l.Right, env);
      if (!right) return right;
      auto rb = CheckBool(*right, e.Pos(), imsg::SubjectCondition);
      if (!rb) return raise(std::move(rb).error());
      return BoolValue(*rb);
    }
    case NodeKind::CoalesceOp: {
      const auto& c = static_cast<const parser::CoalesceOp&>(e);
      auto left = chained(*c.Left, env);
      if (!left || !left->IsNil()) return left;
      return evalExpression(*c.Right, env);
    }
    case NodeKind::UnaryOp: {
      const auto& u = static_cast<const parser::UnaryOp&>(e);
      auto v = evalExpression(*u.Operand, env);
      if (!v) return v;
      if (u.Code == parser::Operator::Neg) {
        if (v->IsSmallGanz() && v->AsSmallGanz() != INT64_MIN)
          return Value::SmallGanz(-v->AsSmallGanz());
        if (v->Kind() == ValueKind::Geld) {
          const Geld* g = v->AsGeld();
          return NewGeld(DezimalNeg(*g->Betrag), g->Waehrung);
        }
        auto n = AtPos(RequireAnyNumber(*v, imsg::SubjectNegation), e.Pos());
        if (!n) return raise(std::move(n).error());
        return NegateNumber(*n);
      }
      if (u.Code == parser::Operator::Not) {
        auto b = CheckBool(*v, e.Pos(), imsg::SubjectNot);
        if (!b) return raise(std::move(b).error());
        return BoolValue(!*b);
      }
      return raise(Fail(e.Pos(), imsg::UnknownUnary, u.Op));
    }
    case NodeKind::ThisExpression: {
      const auto& self = static_cast<const parser::ThisExpression&>(e);
      if (const Binding* b = lookupCached(siteOf(self), ThisName, env)) return b->Val;
      return raise(Errorf(e.Pos(), imsg::ThisOutsideMethod));
    }
    case NodeKind::InterpolatedString:
      return evalInterpolated(static_cast<const parser::InterpolatedString&>(e), env);
    case NodeKind::ListLiteral: {
      const auto& l = static_cast<const parser::ListLiteral&>(e);
      ValueVector items;
      items.reserve(l.Elements.size());
      Flow r = evalArgs(l.Elements, env, items);
      if (!r) return r;
      return NewList(std::move(items));
    }
    case NodeKind::ConstListLiteral:
      return evalConstList(static_cast<const parser::ConstListLiteral&>(e));
    case NodeKind::MapLiteral: {
      const auto& m = static_cast<const parser::MapLiteral&>(e);
      Value mv = NewMap();
      Map* map = mv.AsMap();
      map->Reserve(m.Pairs.size());
      for (const parser::MapPair& p : m.Pairs) {
        auto k = evalExpression(*p.Key, env);
        if (!k) return k;
        auto v = evalExpression(*p.Value, env);
        if (!v) return v;
        if (k->IsString()) {
          map->Set(k->AsString(), *v);
        } else if (IsNumber(*k)) {
          map->Set(Display(*k), *v);
        } else {
          return raise(Fail(e.Pos(), imsg::MapKeyKind, TypeName(*k)));
        }
      }
      return mv;
    }
    case NodeKind::SuperCallExpression:
      return evalSuperCall(static_cast<const parser::SuperCallExpression&>(e), env);
    case NodeKind::NewExpression:
      return evalNew(static_cast<const parser::NewExpression&>(e), env);
    case NodeKind::RangeExpression:
      return evalRange(static_cast<const parser::RangeExpression&>(e), env);
    case NodeKind::FunctionLiteral: {
      const auto& f = static_cast<const parser::FunctionLiteral&>(e);
      auto* fn = GcNew<Function>();
      fn->Params = &f.Params;
      fn->Body = f.Body.get();
      fn->Closure = env;
      return Value::Object(ValueKind::Function, fn);
    }
    case NodeKind::SpreadExpression:
      return raise(Errorf(e.Pos(), imsg::SpreadMisplaced));
    case NodeKind::SliceExpression:
      return evalSlice(static_cast<const parser::SliceExpression&>(e), env);
    case NodeKind::MembershipExpression:
      return evalMembership(static_cast<const parser::MembershipExpression&>(e), env);
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NumberLiteral:
    case NodeKind::Identifier:
    case NodeKind::BinaryOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
      break;
  }
  return raise(Fail(e.Pos(), imsg::UnknownExpression, e.TypeName()));
}

Flow TreeWalker::evalArgs(std::span<const std::unique_ptr<parser::Expression>> args,
                          Environment* env, ValueVector& out) {
  for (const auto& a : args) {
    if (kindOf(*a) == NodeKind::SpreadExpression) {
      const auto& sp = static_cast<const parser::SpreadExpression&>(*a);
      Flow v = evalExpression(*sp.Value, env);
      if (!v) return v;
      auto r = AppendSpread(out, *v, sp.Pos());
      if (!r) return raise(std::move(r).error());
      continue;
    }
    Flow v = evalExpression(*a, env);
    if (!v) return v;
    out.push_back(*v);
  }
  return Nichts;
}

// ---- assignment ----

// The right side of an assignment: `i * 2` and `1` mostly, read or
// computed in place where the operand sites allow.
[[gnu::always_inline]] inline Flow TreeWalker::assignedValue(const parser::Assignment& e,
                                                             Environment* env) {
  if (e.Value->Kind == NodeKind::BinaryOp) {
    const auto& op = static_cast<const parser::BinaryOp&>(*e.Value);
    Value quick;
    if (quickBinary(op, env, quick)) return quick;
    return evalOperands(op, env);
  }
  return operand(*e.Value, env);
}

// The operator of a compound assignment on values the fast path above does
// not take; out of line, so that the inline number paths stay out of
// evalAssignment.
[[gnu::noinline]] static NumberResult<Value> applyCompound(NumOp op, const Value& l,
                                                           const Value& r) {
  return ApplyBinaryInline(op, l, r);
}

[[gnu::noinline, gnu::cold]] Flow TreeWalker::unknownOperator(const parser::Assignment& e) {
  return raise(Fail(e.Pos(), imsg::UnknownOperator, e.Op));
}

Flow TreeWalker::evalAssignment(const parser::Assignment& e, Environment* env) {
  if (e.Code == parser::Operator::Assign) {
    auto v = assignedValue(e, env);
    if (!v) return v;
    return writeToTarget(*e.Target, *v, env);
  }
  if (e.Code == parser::Operator::CoalesceAssign) {
    auto cur = evalExpression(*e.Target, env);
    if (!cur) return cur;
    if (!cur->IsNil()) return cur;
    auto v = evalExpression(*e.Value, env);
    if (!v) return v;
    return writeToTarget(*e.Target, *v, env);
  }
  // Every other assignment applies a number operator: += -= *= /=.
  auto right = assignedValue(e, env);
  if (!right) return right;
  // A variable holding a small ganz, changed by a small ganz within 64 bits:
  // one lookup for reading and writing (the kind stays ganz).
  if (kindOf(*e.Target) == NodeKind::Identifier && right->IsSmallGanz()) {
    const auto& id = static_cast<const parser::Identifier&>(*e.Target);
    Binding* b = const_cast<Binding*>(innermostCached(siteOf(id), env));
    if (b == nullptr) b = lookupName(id, env);
    Value fast;
    if (b != nullptr && !b->Const && b->Val.IsSmallGanz() &&
        FastGanzArith(e.Code, b->Val.AsSmallGanz(), right->AsSmallGanz(), fast)) {
      b->Val = fast;
      return fast;
    }
  }
  auto cur = evalExpression(*e.Target, env);
  if (!cur) return cur;
  Flow combined = Nichts;
  Value fast;
  if (cur->IsSmallGanz() && right->IsSmallGanz() &&
      FastGanzArith(e.Code, cur->AsSmallGanz(), right->AsSmallGanz(), fast)) {
    combined = fast;
  } else {
    std::optional<NumOp> num = NumOpOf(e.Code);
    if (!num) return unknownOperator(e);
    combined = from(AtPos(applyCompound(*num, *cur, *right), e.Pos()));
  }
  if (!combined) return combined;
  return writeToTarget(*e.Target, *combined, env);
}

Flow TreeWalker::writeToTarget(const parser::Expression& target, Value v, Environment* env) {
  switch (kindOf(target)) {
    case NodeKind::Identifier: {
      const auto& id = static_cast<const parser::Identifier&>(target);
      Binding* b = lookupName(id, env);
      if (b == nullptr) return raise(Fail(target.Pos(), imsg::AssignUnknown, id.Name));
      // Values of one kind keep their family as they are.
      if (b->Val.Kind() != v.Kind()) {
        auto coerced = CoerceReassign(b->Val, v);
        if (!coerced) return raise(Errorf(target.Pos(), coerced.error().Text()));
        v = *coerced;
      }
      if (b->Const) return raise(Fail(target.Pos(), msg::ConstAssign, id.Name));
      b->Val = v;
      return v;
    }
    case NodeKind::IndexExpression: {
      const auto& ix = static_cast<const parser::IndexExpression&>(target);
      auto container = evalExpression(*ix.Target, env);
      if (!container) return container;
      auto index = evalExpression(*ix.Index, env);
      if (!index) return index;
      // A list and a small position inside it, as in evalIndex: no call.
      // Everything else (a negative position too) gets its checks and
      // messages from AssignToIndex.
      if (container->IsList() && index->IsSmallGanz() &&
          container->AsList()->TryPut(static_cast<uint64_t>(index->AsSmallGanz()), v)) {
        return v;
      }
      return from(AssignToIndex(*container, *index, v, ix.Pos()));
    }
    case NodeKind::MemberExpression: {
      const auto& m = static_cast<const parser::MemberExpression&>(target);
      Value obj;
      if (!quickObject(*m.Target, env, obj)) {
        Flow f = evalExpression(*m.Target, env);
        if (!f) return f;
        obj = *f;
      }
      if (obj.IsMap()) {
        obj.AsMap()->Set(m.Name, v);
        return v;
      }
      if (obj.Kind() == ValueKind::Instance) {
        Instance* inst = obj.AsInstance();
        MemberSite& site = sites.Members[m.Number];
        if (Value* field = cachedField(inst->Fields, site)) {
          *field = v;
        } else {
          storeField(*inst, m, site, v);
        }
        return v;
      }
      return raise(Fail(m.Pos(), imsg::MemberAssignKind, TypeName(obj)));
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::BinaryOp:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return raise(Errorf(target.Pos(), imsg::BadAssignTarget));
}

// ---- member access ----

// The exported name that member access reaches: exact, else the first
// export whose "ß"-normalised form matches.
static std::optional<std::string_view> resolveExport(const Module& m, std::string_view name) {
  if (m.HasExport(name)) return name;
  const std::string want = lexer::NormalizeIdent(name);
  for (std::string_view e : m.Exports) {
    if (lexer::NormalizeIdent(e) == want) return e;
  }
  return std::nullopt;
}

Flow TreeWalker::memberOf(Value obj, const parser::MemberExpression& e) {
  const std::string& name = e.Name;
  switch (obj.Kind()) {
    case ValueKind::Nil:
      return Nichts;
    case ValueKind::Instance: {
      Instance* inst = obj.AsInstance();
      if (const Value* f = fieldOf(inst->Fields, e, sites.Members[e.Number])) return *f;
      if (Function* m = LookupMethod(inst->Class, name)) return NewBoundMethod(inst, m, name);
      return Nichts;
    }
    case ValueKind::Map: {
      if (const Value* v = obj.AsMap()->Find(name)) return *v;
      return Nichts;
    }
    case ValueKind::Fehler:
      return from(FehlerMember(*obj.AsFehler(), name, e.Pos()));
    case ValueKind::Module: {
      Module* m = obj.AsModule();
      if (auto exported = resolveExport(*m, name)) {
        if (auto v = m->Env->Get(*exported)) return *v;
      }
      return raise(Fail(e.Pos(), imsg::ModuleNoExport, m->Name, name));
    }
    case ValueKind::Antwort:
      return from(AntwortMember(*obj.AsAntwort(), name, e.Pos()));
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::BoundMethod:
      break;
  }
  return raise(Fail(e.Pos(), imsg::MemberAccessKind, name, TypeName(obj)));
}

Flow TreeWalker::evalMember(const parser::MemberExpression& e, Environment* env) {
  Value obj;
  if (!quickObject(*e.Target, env, obj)) {
    Flow f = chained(*e.Target, env);
    if (!f) return f;
    obj = *f;
  }
  // An instance's field found where the site found it before: no call.
  if (obj.Kind() == ValueKind::Instance) {
    if (const Value* field = cachedField(obj.AsInstance()->Fields, sites.Members[e.Number])) {
      return *field;
    }
  }
  return memberOf(obj, e);
}

// ---- indexes and slices ----

Flow TreeWalker::evalIndex(const parser::IndexExpression& e, Environment* env) {
  auto target = chained(*e.Target, env);
  if (!target || target->IsNil()) return target;
  auto index = evalExpression(*e.Index, env);
  if (!index) return index;
  // Lists with a small index are the hot case: no call, no allocation.
  if (target->IsList() && index->IsSmallGanz()) {
    Value v;
    if (target->AsList()->TryGet(static_cast<uint64_t>(index->AsSmallGanz()), v)) return v;
  }
  return from(ReadFromIndex(*target, *index, e.Pos()));
}

Flow TreeWalker::evalSlice(const parser::SliceExpression& e, Environment* env) {
  auto target = chained(*e.Target, env);
  if (!target) return target;
  auto n = LengthOf(*target, e.Pos());
  if (!n) return raise(std::move(n).error());
  int64_t start = 0;
  int64_t end = *n;
  if (e.Range->Start) {
    auto v = evalExpression(*e.Range->Start, env);
    if (!v) return v;
    auto s = CheckGanzInt64(*v, e.Pos(), msg::SliceStartWord);
    if (!s) return raise(std::move(s).error());
    start = *s;
  }
  if (e.Range->End) {
    auto v = evalExpression(*e.Range->End, env);
    if (!v) return v;
    auto s = CheckGanzInt64(*v, e.Pos(), msg::SliceEndWord);
    if (!s) return raise(std::move(s).error());
    if (__builtin_add_overflow(*s, 1, &end)) end = INT64_MAX;
  }
  auto ok = CheckSliceBounds(*n, start, end, e.Pos());
  if (!ok) return raise(std::move(ok).error());
  return from(SliceOf(*target, start, end, e.Pos()));
}

}  // namespace brumo::runtime::treewalk
