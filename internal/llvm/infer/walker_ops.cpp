// walker_ops.cpp — expression typing of operators, money, ??, assignments
// and super calls.
#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/walker.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Lets an operand whose type is not yet known pass as the wanted one. The arguments are not
// interchangeable: an unknown want does not admit a known t.
static bool orUnknown(BrumoType t, BrumoType want) { return t == want || t == TypUnbekannt; }
// Negation has its own branch; any other operator code is treated as the logical negation and
// needs a bool.
ExprResult Walker::walkUnary(const parser::UnaryOp& u) {
  auto r = walkExpression(u.Operand.get());
  if (!r) return r.error();
  BrumoType t = r->Type;
  if (u.Code == parser::Operator::Neg) {
    // An unknown operand is settled as ganz here, so the result is never unknown. Only ganz
    // carries a range; komma, dezimal and geld keep their type without one.
    if (orUnknown(t, TypGanzI64)) return Typed{rangeNeg(r->Range), TypGanzI64};
    if (t == TypKommaF64 || t == TypBoxedDezimal || t == TypBoxedGeld) return Typed{{}, t};
    return errorAt(u, base::Format(msg::UnaryMinus, userName(t)));
  }
  if (orUnknown(t, TypBoolI1)) return Typed{{}, TypBoolI1};
  return errorAt(u, base::Format(msg::NichtNeedsBool, userName(t)));
}

// Both sides are walked before either type is judged, so an error inside the right operand is
// reported ahead of a wrong type on the left.
ExprResult Walker::walkLogical(const parser::LogicalOp& l) {
  auto left = walkExpression(l.Left.get());
  if (!left) return left.error();
  auto right = walkExpression(l.Right.get());
  if (!right) return right.error();
  if (!orUnknown(left->Type, TypBoolI1) || !orUnknown(right->Type, TypBoolI1)) {
    return errorAt(
        l, base::Format(msg::LogicalNeedsBool, l.Op, userName(left->Type), userName(right->Type)));
  }
  return Typed{{}, TypBoolI1};
}

// A call of wert.dezimal, whose beliebig result holds a dezimal.
bool Walker::isDezimalBox(const parser::Expression* e) const {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr) return false;
  // The record exists only once the call has been walked, which is why walkBinary asks after
  // walking both operands.
  const CallTarget t = prog.CallTargets.find(*c);
  return t.What == CallTarget::Callee::Module && t.Overload != nullptr &&
         t.Overload->Module == "wert" && t.Overload->Func == "dezimal";
}

// The special comparisons come first because they walk only one side; everything else walks both
// and leaves the type rules to binaryOpType.
ExprResult Walker::walkBinary(const parser::BinaryOp& b) {
  std::string_view op = b.Op;  // as messages show it
  const parser::Operator code = b.Code;
  if (code == parser::Operator::Eq || code == parser::Operator::NotEq) {
    // With nichts on both sides rightNil decides, and the left literal is walked as the other
    // operand.
    bool rightNil = b.Right->Kind == NodeKind::NilLiteral;
    if (rightNil || b.Left->Kind == NodeKind::NilLiteral) {
      auto other = walkExpression(rightNil ? b.Left.get() : b.Right.get());
      if (!other) return other.error();
      BrumoType t = other->Type;
      // Only a value that may be absent, or whose type is still open, can be compared with nichts;
      // a plain ganz is refused.
      if (t == TypUnbekannt || t == TypBoxedValue || isNullable(t)) return Typed{{}, TypBoolI1};
      return errorAt(b, base::Format(msg::NichtsCompare, userName(t)));
    }
  }
  // A typ result and a class or type constant compare by name.
  if (auto it = prog.TypNameComparisons.find(&b); it != prog.TypNameComparisons.end()) {
    // TypLeft says which side yields the typ result. The constant on the other side is not walked.
    auto typ = walkExpression(it->second.TypLeft ? b.Left.get() : b.Right.get());
    if (!typ) return typ.error();
    return Typed{{}, TypBoolI1};
  }
  auto left = walkExpression(b.Left.get());
  if (!left) return left.error();
  auto right = walkExpression(b.Right.get());
  if (!right) return right.error();
  BrumoType l = left->Type, r = right->Type;
  bool typL = prog.TypValues.count(b.Left.get()) > 0,
       typR = prog.TypValues.count(b.Right.get()) > 0;
  // Refuses a typ value on exactly one side with a text on the other. Two typ values, or two
  // ordinary texts, go on to binaryOpType.
  if (typL != typR && (typL ? r : l) == TypBoxedString) {
    return errorAt(b, std::string(msg::TypAsText));
  }
  auto t = binaryOpType(code, op, l, r);
  // Asked only after binaryOpType has refused the pair: the operand's type says just beliebig, so
  // the call behind it is needed to choose the more precise message.
  if (!t && (isDezimalBox(b.Left.get()) || isDezimalBox(b.Right.get())))
    return errorAt(b, base::Format(msg::BoxedDezimalOp, op, op));
  if (!t) return errorAt(b, t.error());
  // Ranges are carried through these three operators only; any other ganz result starts with a
  // default range.
  if (*t == TypGanzI64 && (code == parser::Operator::Add || code == parser::Operator::Sub ||
                           code == parser::Operator::Mul)) {
    Range range = code == parser::Operator::Add   ? rangeAdd(left->Range, right->Range)
                  : code == parser::Operator::Sub ? rangeSub(left->Range, right->Range)
                                                  : rangeMul(left->Range, right->Range);
    return Typed{std::move(range), TypGanzI64};
  }
  return Typed{{}, *t};
}

// Walks the index target as a side effect and sets mapType only when it answers true. A failed
// walk also answers false; walkCoalesce then walks the whole left side, where the error can be
// reported.
bool Walker::indexExprOnMap(const parser::Expression* e, BrumoType& mapType) {
  auto* ix = As<parser::IndexExpression>(e);
  if (ix == nullptr) return false;
  auto t = walkExpression(ix->Target.get());
  if (!t || !isBoxedMap(t->Type)) return false;
  mapType = t->Type;
  return true;
}

// A map read with a simple default has its own path, since the default stands in for a missing
// key. All other left sides must be beliebig or nullable.
ExprResult Walker::walkCoalesce(const parser::CoalesceOp& c) {
  BrumoType map = TypUnbekannt;
  // The map test must come first because it fills map. A default that is not simple sends even a
  // map read down the general path.
  if (indexExprOnMap(c.Left.get(), map) && isSimpleDefault(c.Right.get())) {
    auto* ix = As<parser::IndexExpression>(c.Left.get());
    auto k = walkExpression(ix->Index.get());
    if (!k) return k.error();
    if (!orUnknown(k->Type, TypBoxedString)) {
      return errorAt(*ix, base::Format(msg::MapKeyText, userName(k->Type)));
    }
    // The read itself is not walked on this path: its type is recorded here.
    prog.ExprTypes.record(*ix, mapReadType(map));
    auto d = walkExpression(c.Right.get());
    if (!d) return d.error();
    BrumoType v = valueTypeOfMap(map);
    // The match is exact: for a map with komma values a ganz default is refused, not widened. A
    // default of unknown type takes the map's value type.
    if (orUnknown(d->Type, v)) return Typed{{}, v};
    return errorAt(c, base::Format(msg::MapDefaultMismatch, userName(v), userName(d->Type)));
  }
  auto left = walkExpression(c.Left.get());
  if (!left) return left.error();
  BrumoType l = left->Type;
  if (l == TypBoxedValue || isNullable(l)) {
    auto right = walkExpression(c.Right.get());
    if (!right) return right.error();
    BrumoType r = right->Type;
    if (l == TypBoxedValue) {
      // The comparison depends on the declaration order of BrumoType: an enumerator added or moved
      // between these two bounds changes what is accepted. The result takes the type of the
      // default, as the left side gives no better one.
      if (r == TypUnbekannt || (r >= TypGanzI64 && r <= TypBoxedBytes) || r == TypBoxedValue) {
        return Typed{{}, r};
      }
      return errorAt(c, base::Format(msg::BoxedCoalesce, userName(r)));
    }
    BrumoType elem = elementTypeOfNullable(l);
    // For a nullable left side the result is the type without nichts, and the default must already
    // have it.
    if (orUnknown(r, elem)) return Typed{{}, elem};
    return errorAt(c, base::Format(msg::NullableDefaultMismatch, userName(l), userName(r)));
  }
  return errorAt(c, base::Format(msg::CoalesceNeedsNullable, userName(l)));
}

void Walker::markGlobalWrite(const std::string& name) {
  // Nothing is recorded at top level or for a name among the function's own variables; any other
  // name written from a function counts as global.
  if (&fn != &prog.Top && !fn.Vars.contains(name)) prog.GlobalWrites.insert(name);
}

ExprResult Walker::walkAssignment(const parser::Assignment& a) {
  if (a.Code == parser::Operator::CoalesceAssign) return walkCoalesceAssign(a);
  if (auto* ix = As<parser::IndexExpression>(a.Target.get())) return walkIndexAssign(a, *ix);
  if (auto* m = As<parser::MemberExpression>(a.Target.get())) {
    if (m->Safe) return errorAt(*m, std::string(msg::SafeMemberAssign));
    if (a.Code != parser::Operator::Assign)
      return unsupportedAst(a.Pos(), msg::CompoundFieldDetail);
    auto v = walkExpression(a.Value.get());
    if (!v) return v.error();
    return walkClassFieldWrite(*m, *v, a.Value.get(), a.Pos());
  }
  if (auto* id = As<parser::Identifier>(a.Target.get())) return walkIdentAssign(a, *id);
  return unsupportedAst(a.Pos(), base::Format(msg::ExpressionForm, a.TypeName()));
}

// Picks the message for two types already found to conflict. For example, ganz to komma gives
// ReassignGanz, komma to dezimal gives ReassignFamilies, and text to ganz gives ReassignConflict.
static std::string reassignTypfehler(const std::string& name, BrumoType s, BrumoType d) {
  auto kd = [](BrumoType t) { return t == TypKommaF64 || t == TypBoxedDezimal; };
  if (s == TypGanzI64 && kd(d))
    return base::Format(msg::ReassignGanz, name, userName(d), userName(d));
  if (kd(s) && kd(d)) {
    return base::Format(msg::ReassignFamilies, name, userName(s), userName(s), userName(d));
  }
  return base::Format(msg::ReassignConflict, name, userName(s), userName(d));
}

// Walks the value, checks it against the variable's record, and then updates that record's type,
// range and StoreCount. Plain assignment is handled in full before the compound operators.
ExprResult Walker::walkIdentAssign(const parser::Assignment& a, const parser::Identifier& id) {
  Typed value;
  auto* list = parser::AsListLiteral(a.Value.get());
  const VarInfo* before = resolveVar(id.Name);
  // An empty literal has no elements to take a type from, so it adopts the variable's boxed list
  // type instead of being walked.
  if (a.Code == parser::Operator::Assign && list != nullptr && list->Elements.empty() &&
      before != nullptr && before->Type == TypBoxedListAny) {
    value.Type = TypBoxedListAny;
  } else {
    auto r = walkExpression(a.Value.get());
    if (!r) return r.error();
    value = std::move(*r);
  }
  // Resolved again instead of reusing before, since walking the value can replace the record.
  VarInfo* var = resolveVar(id.Name);
  if (var == nullptr) return errorAt(id, base::Format(msg::AssignUnknown, id.Name));
  markGlobalWrite(id.Name);
  if (var->IsConst) return errorAt(id, base::Format(msg::ConstAssign, id.Name));
  BrumoType s = var->Type, d = value.Type;
  if (a.Code == parser::Operator::Assign) {
    // A homogeneous list counts as a boxed list when assigned to such a variable, so the
    // comparison of s and d below accepts it.
    if (s == TypBoxedListAny && isHomogeneousBoxedList(d)) d = TypBoxedListAny;
    if (s == TypFunktion && d == TypFunktion) {
      if (auto r = checkFunctionValueFits(*var, a.Value.get(), a); !r) return r.error();
    }
    // The first assignment with a known type fixes the variable's type. After that only a ganz may
    // differ, going into a komma or dezimal variable, whose own type stays. The reverse, a komma
    // into a ganz variable, is an error.
    if (s == TypUnbekannt) {
      var->Type = d;
    } else if (d != TypUnbekannt && s != d &&
               !((s == TypKommaF64 || s == TypBoxedDezimal) && d == TypGanzI64)) {
      return errorAt(id, reassignTypfehler(id.Name, s, d));
    }
    if (s == TypClassInstance || s == TypNullableClass) {
      // A copy, not a reference, because the record it comes from may be replaced while the value
      // is checked.
      std::string want = var->ClassName;
      if (auto e = heldClassError(Holder::Variable, id.Name, "", want, d, a.Value.get(), a.Pos())) {
        return *e;
      }
      // The value's walk may have handed out the record anew.
      var = resolveVar(id.Name);
    } else if (s == TypBoxedListClass) {
      std::string want = var->ElemClassName;
      if (auto e = heldListClassError(id.Name, want, d, a.Value.get(), a.Pos())) return *e;
      var = resolveVar(id.Name);
    }
    // The range only grows: one record stands for the variable at every point, so it has to cover
    // earlier values as well as the new one.
    var->Range = rangeUnion(var->Range, value.Range);
    var->StoreCount++;
    return Typed{var->Range, var->Type};
  }
  // Unknown types settle as ganz if nothing speaks against it. An unknown variable with a komma
  // value fails this test and becomes komma in the next; a ganz variable with a komma value fails
  // both and ends in CompoundUndefined.
  if (orUnknown(s, TypGanzI64) && orUnknown(d, TypGanzI64)) {
    if (a.Code == parser::Operator::DivAssign) return errorAt(a, std::string(msg::DivAssignGanz));
    // Division has been refused above, so the last branch stands for multiplication. A further
    // compound operator would land there too and needs a branch of its own.
    Range next = a.Code == parser::Operator::AddAssign   ? rangeAdd(var->Range, value.Range)
                 : a.Code == parser::Operator::SubAssign ? rangeSub(var->Range, value.Range)
                                                         : rangeMul(var->Range, value.Range);
    var->Range = rangeUnion(var->Range, next);
    var->StoreCount++;
    var->Type = TypGanzI64;
    return Typed{var->Range, TypGanzI64};
  }
  // Unlike ganz, komma admits every compound operator that gets here, including division, and a
  // ganz value is widened.
  if (orUnknown(s, TypKommaF64) && (orUnknown(d, TypKommaF64) || d == TypGanzI64)) {
    var->Type = TypKommaF64;
    var->StoreCount++;
    return Typed{{}, TypKommaF64};
  }
  // Both sides must be known to be text, and addition is the only operator defined for them.
  if (s == TypBoxedString && d == TypBoxedString) {
    if (a.Code != parser::Operator::AddAssign)
      return errorAt(a, base::Format(msg::TextCompound, a.Op));
    var->StoreCount++;
    return Typed{{}, TypBoxedString};
  }
  return errorAt(a, base::Format(msg::CompoundUndefined, a.Op, userName(s), userName(d)));
}

// Lists and beliebig targets go to walkListIndexAssign, which knows compound operators. What
// remains is maps, with plain assignment only, and the operator is checked before the target's
// type.
ExprResult Walker::walkIndexAssign(const parser::Assignment& a, const parser::IndexExpression& ix) {
  auto target = walkExpression(ix.Target.get());
  if (!target) return target.error();
  BrumoType t = target->Type;
  if (isBoxedList(t) || t == TypBoxedValue) return walkListIndexAssign(a, ix, t);
  if (a.Code != parser::Operator::Assign)
    return unsupportedAst(a.Pos(), msg::CompoundMapIndexDetail);
  if (!isBoxedMap(t)) return errorAt(ix, base::Format(msg::IndexAssignTarget, userName(t)));
  auto k = walkExpression(ix.Index.get());
  if (!k) return k.error();
  if (!orUnknown(k->Type, TypBoxedString)) {
    return errorAt(ix, base::Format(msg::MapKeyText, userName(k->Type)));
  }
  auto v = walkExpression(a.Value.get());
  if (!v) return v.error();
  BrumoType r = v->Type;
  // A map of beliebig takes whatever can be boxed, and the expression then has the boxed type, not
  // that of the value.
  if (t == TypBoxedMapAny) {
    if (r == TypUnbekannt || isBoxableToWert(r)) return Typed{{}, TypBoxedValue};
    return errorAt(a, base::Format(msg::MapAssignBoxed, userName(r)));
  }
  BrumoType want = valueTypeOfMap(t);
  // Typed maps want the exact value type; a ganz is not widened for komma values, whereas
  // walkListIndexAssign does widen it for lists.
  if (orUnknown(r, want)) return Typed{{}, want};
  return errorAt(a, base::Format(msg::MapAssignMismatch, userName(want), userName(r)));
}

// How a message names the list an element is written into.
static std::string holderLabel(const parser::Expression* e) {
  if (auto* id = As<parser::Identifier>(e)) return id->Name;
  // Covers one level only: a.b gives "a.b", while a.b.c gives an empty label because its target is
  // itself a member expression.
  if (auto* m = As<parser::MemberExpression>(e)) {
    if (m->Target->Kind == NodeKind::ThisExpression) return "dies." + m->Name;
    if (auto* t = As<parser::Identifier>(m->Target.get())) return t->Name + "." + m->Name;
  }
  return "";
}

// The caller has already walked the list and passes its type as target; index and value are walked
// here, in that order.
ExprResult Walker::walkListIndexAssign(const parser::Assignment& a,
                                       const parser::IndexExpression& ix, BrumoType target) {
  // A beliebig target is treated like a list of beliebig elements.
  BrumoType e =
      target == TypBoxedValue ? TypBoxedValue : elementTypeOfList(target).value_or(TypUnbekannt);
  auto k = walkExpression(ix.Index.get());
  if (!k) return k.error();
  if (!orUnknown(k->Type, TypGanzI64)) {
    return errorAt(ix, base::Format(msg::ListIndexGanz, userName(k->Type)));
  }
  auto v = walkExpression(a.Value.get());
  if (!v) return v.error();
  BrumoType r = v->Type;
  if (a.Code == parser::Operator::Assign) {
    // Anything that can be boxed fits, and so do nichts and bytes, which are listed separately
    // from the automatic boxing test.
    if (e == TypBoxedValue) {
      if (r == TypUnbekannt || r == TypBoxedValue || r == TypBoxedBytes || r == TypNichts ||
          isAutoBoxableToBoxedValue(r)) {
        return Typed{{}, TypBoxedValue};
      }
      return errorAt(a, base::Format(msg::ListAnyWrite, userName(r)));
    }
    // The type alone does not tell which class the list holds, so the class is compared first; the
    // type check below still applies.
    if (target == TypBoxedListClass) {
      if (auto err =
              heldClassError(Holder::List, holderLabel(ix.Target.get()), "",
                             listExprElemClassName(ix.Target.get()), r, a.Value.get(), a.Pos())) {
        return *err;
      }
    }
    // Here a ganz may go into a komma list. A komma into a ganz list is refused.
    if (orUnknown(r, e) || (e == TypKommaF64 && r == TypGanzI64)) return Typed{{}, e};
    return errorAt(a, base::Format(msg::ListElemMismatch, userName(target), userName(r)));
  }
  // Compound assignment exists for number lists only. The element type decides the result: a ganz
  // fits a komma element, but a komma does not fit a ganz element, and division is left to komma
  // lists.
  if (e == TypGanzI64) {
    if (a.Code == parser::Operator::DivAssign)
      return unsupportedAst(a.Pos(), msg::CompoundDivGanzDetail);
    if (orUnknown(r, TypGanzI64)) return Typed{{}, TypGanzI64};
    return errorAt(a, base::Format(msg::CompoundListGanz, userName(r)));
  }
  if (e == TypKommaF64) {
    if (orUnknown(r, TypKommaF64) || r == TypGanzI64) return Typed{{}, TypKommaF64};
    return errorAt(a, base::Format(msg::CompoundListKomma, userName(r)));
  }
  return errorAt(a, base::Format(msg::CompoundListOther, userName(e)));
}

// Accepts two targets, a nullable variable and a map entry; any other target ends in the error at
// the bottom.
ExprResult Walker::walkCoalesceAssign(const parser::Assignment& a) {
  if (auto* id = As<parser::Identifier>(a.Target.get())) {
    VarInfo* var = resolveVar(id->Name);
    if (var == nullptr) return errorAt(*id, base::Format(msg::AssignUnknown, id->Name));
    markGlobalWrite(id->Name);
    const std::string& n = id->Name;
    // Stricter than walkCoalesce, which does accept a beliebig on its left side.
    if (var->Type == TypBoxedValue)
      return errorAt(a, base::Format(msg::CoalesceAssignBoxed, n, n, n, n, n));
    if (!isNullable(var->Type)) {
      return errorAt(a, base::Format(msg::CoalesceAssignNeedsNullable, n, userName(var->Type)));
    }
    // Copied before the value is walked, because var may no longer point to the current record
    // afterwards.
    BrumoType nullable = var->Type;
    auto v = walkExpression(a.Value.get());
    if (!v) return v.error();
    BrumoType elem = elementTypeOfNullable(nullable);
    if (!orUnknown(v->Type, elem)) {
      return errorAt(
          a, base::Format(msg::NullableDefaultMismatch, userName(nullable), userName(v->Type)));
    }
    if (nullable == TypNullableClass) {
      std::string want = resolveVar(n)->ClassName;
      if (auto e = heldClassError(Holder::Variable, n, "", want, v->Type, a.Value.get(), a.Pos())) {
        return *e;
      }
    }
    // The value's walk may have handed out the record anew.
    if (VarInfo* again = resolveVar(n)) again->StoreCount++;
    // The expression has the type without nichts, while the variable itself stays nullable.
    return Typed{{}, elem};
  }
  if (auto* ix = As<parser::IndexExpression>(a.Target.get())) {
    auto target = walkExpression(ix->Target.get());
    if (!target) return target.error();
    BrumoType t = target->Type;
    if (!isBoxedMap(t)) return errorAt(*ix, base::Format(msg::CoalesceAssignMapsOnly, userName(t)));
    auto k = walkExpression(ix->Index.get());
    if (!k) return k.error();
    if (!orUnknown(k->Type, TypBoxedString)) {
      return errorAt(*ix, base::Format(msg::MapKeyText, userName(k->Type)));
    }
    // Checked before the value is walked. Unlike in walkCoalesce there is no general path to fall
    // back on, so a default that is not simple is an error.
    if (!isSimpleDefault(a.Value.get())) return errorAt(a, std::string(msg::CoalesceAssignSimple));
    auto v = walkExpression(a.Value.get());
    if (!v) return v.error();
    BrumoType want = valueTypeOfMap(t);
    if (orUnknown(v->Type, want)) return Typed{{}, want};
    return errorAt(a, base::Format(msg::MapDefaultMismatch, userName(want), userName(v->Type)));
  }
  return errorAt(a, std::string(msg::CoalesceAssignMember));
}

}  // namespace brumo::llvm::infer
