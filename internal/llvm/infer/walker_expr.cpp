// walker_expr.cpp — expression typing of names, literals, collections,
// index and member reads and calls.
#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/steps.h"
#include "internal/llvm/infer/walker.h"

#include <vector>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Types an expression tree by recursive descent: walkExpression takes a subexpression,
// typeExpression picks the rule for its node kind, and the rule walks the operands through
// walkExpression again. A result is either a Typed, holding a value range and a type, or an
// InferenceError, which is handed straight up so that the first failure ends the walk. Along the
// way the walk fills tables in prog, such as ExprTypes and CallTargets, and notes module uses in
// fn. Names are looked up in the variables of fn and in the globals, functions and classes of
// prog, so those tables decide what a name means.
static InferenceError expressionForm(const parser::Node& n) {
  return unsupportedAst(n.Pos(), base::Format(msg::ExpressionForm, n.TypeName()));
}

// A null expression gives a default Typed, not an error, and nothing is recorded for it.
ExprResult Walker::walkExpression(const parser::Expression* e) {
  if (e == nullptr) return Typed{};
  ExprResult r = typeExpression(*e);
  // An unknown type is no decision: the end of the inference settles the
  // variables still unknown, and code generation works such a type out.
  if (r && r->Type != TypUnbekannt) prog.ExprTypes.record(*e, r->Type);
  // The type says only that the value is an instance, not of which class, so the class is recorded
  // separately.
  if (r && (r->Type == TypClassInstance || r->Type == TypNullableClass)) recordObjectClass(*e);
  return r;
}

ExprResult Walker::typeExpression(const parser::Expression& expr) {
  const parser::Expression* e = &expr;
  switch (e->Kind) {
    case NodeKind::Identifier: {
      const std::string& name = As<parser::Identifier>(*e)->Name;
      // Variables are tried first, so a variable hides a top-level function of the same name when
      // the name is read as a value.
      if (const VarInfo* v = resolveVar(name)) return Typed{v->Range, v->Type};
      if (topLevelFunction(prog, name) != nullptr) return Typed{{}, TypFunktion};
      return errorAt(*e, unbekannteVariableText(name));
    }
    case NodeKind::NumberLiteral:
      return walkNumber(*As<parser::NumberLiteral>(*e));
    case NodeKind::StringLiteral:
      return Typed{{}, TypBoxedString};
    case NodeKind::BooleanLiteral:
      return Typed{{}, TypBoolI1};
    case NodeKind::NilLiteral:
      return Typed{{}, TypNichts};
    case NodeKind::InterpolatedString:
      return walkInterpolation(*As<parser::InterpolatedString>(*e));
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      return walkListLiteral(*parser::AsListLiteral(e));
    case NodeKind::MapLiteral:
      return walkMapLiteral(*As<parser::MapLiteral>(*e));
    case NodeKind::IndexExpression:
      return walkIndex(*As<parser::IndexExpression>(*e));
    case NodeKind::MemberExpression:
      return walkMemberRead(*As<parser::MemberExpression>(*e));
    case NodeKind::CallExpression:
      return walkCall(*As<parser::CallExpression>(*e));
    case NodeKind::ThisExpression:
      if (fn.OwnerClass != nullptr) return Typed{{}, TypClassInstance};
      return errorAt(*e, std::string(msg::ThisOutsideMethod));
    case NodeKind::FunctionLiteral:
      // The literal's body is not walked here. The literal must already be in prog.ClosureLit when
      // the walk reaches it, otherwise this is an error.
      if (prog.ClosureLit.count(As<parser::FunctionLiteral>(e)) != 0) return Typed{{}, TypFunktion};
      return errorAt(*e, std::string(msg::LiteralNotRegistered));
    case NodeKind::NewExpression:
      return walkNewExpression(*As<parser::NewExpression>(*e));
    case NodeKind::UnaryOp:
      return walkUnary(*As<parser::UnaryOp>(*e));
    case NodeKind::BinaryOp:
      return walkBinary(*As<parser::BinaryOp>(*e));
    case NodeKind::LogicalOp:
      return walkLogical(*As<parser::LogicalOp>(*e));
    case NodeKind::CoalesceOp:
      return walkCoalesce(*As<parser::CoalesceOp>(*e));
    case NodeKind::Assignment:
      return walkAssignment(*As<parser::Assignment>(*e));
    case NodeKind::SuperCallExpression:
      return walkSuperCall(*As<parser::SuperCallExpression>(*e));
    // These kinds are listed by name instead of under a default, so a compiler that checks enum
    // switches can point out a newly added kind. They all end in the expressionForm error.
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::MembershipExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return expressionForm(*e);
}

ExprResult Walker::walkNumber(const parser::NumberLiteral& n) {
  switch (n.Kind) {
    case parser::NumberKindGanz: {
      auto v = parseGanzLiteral(n);
      if (!v) return v.error();
      // Only the whole-number literal carries a range derived from its value; the other two kinds
      // return an empty one.
      return Typed{rangeFromBigInt(*v), TypGanzI64};
    }
    case parser::NumberKindDezimal: {
      // Parsed only to reject a malformed literal; the value itself is dropped, since the type
      // does not depend on it.
      if (auto r = parseDezimalLiteral(n); !r) return r.error();
      return Typed{{}, TypBoxedDezimal};
    }
    case parser::NumberKindKomma: {
      auto v = parseKommaLiteral(n);
      if (!v) return v.error();
      return Typed{{}, TypKommaF64};
    }
  }
  return Typed{};
}

// The types an interpolation part may have.
static bool isInterpolatable(BrumoType t) {
  // Relies on the order of the BrumoType enumerators: each pair of bounds covers a contiguous run.
  // Adding or moving an enumerator inside or across these bounds changes what may be interpolated.
  return (t >= TypGanzI64 && t <= TypBoxedZeit) || (t >= TypBoxedDezimal && t <= TypBoxedValue) ||
         (t >= TypNullableGanz && t <= TypNullableText);
}

ExprResult Walker::walkInterpolation(const parser::InterpolatedString& s) {
  for (const parser::InterpolationPart& part : s.Parts) {
    if (part.IsText) continue;
    auto r = walkExpression(part.Expr);
    if (!r) return r.error();
    // The catch-variable test has to come before the object check below: such a variable is
    // accepted even when its type is TypClassInstance, which would otherwise be refused.
    if (isInterpolatable(r->Type) || isAnyClassCatchVarExpr(part.Expr)) continue;
    if (r->Type == TypClassInstance || r->Type == TypBoxedAntwort)
      return errorAt(*part.Expr, base::Format(msg::InterpolationObject, userName(r->Type)));
    return errorAt(*part.Expr, base::Format(msg::InterpolationType, userName(r->Type)));
  }
  return Typed{{}, TypBoxedString};
}

ExprResult Walker::walkListLiteral(const parser::ListLiteral& l) {
  // With no element there is nothing to take the element type from.
  if (l.Elements.empty()) return errorAt(l, std::string(msg::EmptyList));
  auto first = walkExpression(l.Elements[0].get());
  if (!first) return first.error();
  BrumoType elem = first->Type;
  for (size_t i = 1; i < l.Elements.size(); i++) {
    auto r = walkExpression(l.Elements[i].get());
    if (!r) return r.error();
    // The first element fixes the type and the others must equal it exactly, with no widening. In
    // [1, "a"] the first gives TypGanzI64, the second TypBoxedString, and the error names element
    // 2 (i + 1). An unknown type beside a known one is a mismatch too.
    if (r->Type != elem) {
      return errorAt(*l.Elements[i],
                     base::Format(msg::MixedList, i + 1, userName(r->Type), userName(elem)));
    }
  }
  // Equal types are not enough for objects, as TypClassInstance stands for instances of all
  // classes. The class names are compared as well, and they must be identical.
  if (elem == TypClassInstance) {
    std::string cls = instanceClassNameOf(l.Elements[0].get());
    if (cls.empty()) return errorAt(*l.Elements[0], std::string(msg::ListElemClassUnknown));
    for (size_t i = 1; i < l.Elements.size(); i++) {
      std::string other = instanceClassNameOf(l.Elements[i].get());
      if (other == cls) continue;
      // An empty name means the class could not be determined; it differs from cls, so the element
      // is refused and the message uses a placeholder wording.
      std::string shown = other.empty() ? std::string(msg::UnknownClassWords) : other;
      return errorAt(*l.Elements[i], base::Format(msg::MixedClasses, i + 1, shown, cls));
    }
  }
  if (auto t = listTypeFor(elem)) return Typed{{}, *t};
  // Reached only when no list type exists for the element; this picks the more helpful message. If
  // the limit were 3, elements that are lists of depth 3 would make a list of depth 4, and 3 + 1 >
  // 3 reports the depth.
  if (auto shape = decomposeListType(elem); shape && shape->Depth + 1 > maxListDepth) {
    return errorAt(l, base::Format(msg::ListTooDeep, maxListDepth));
  }
  return errorAt(l, base::Format(msg::ListElemUnsupported, userName(elem)));
}

ExprResult Walker::walkMapLiteral(const parser::MapLiteral& m) {
  if (m.Pairs.empty()) return errorAt(m, std::string(msg::EmptyMap));
  // first and homogeneous do not decide the map's type; they only choose between the two error
  // messages further down.
  BrumoType first = TypUnbekannt;
  bool homogeneous = true;
  // Each value is walked once: a map nested in a value would otherwise be
  // walked again for every level above it.
  std::vector<BrumoType> values;
  values.reserve(m.Pairs.size());
  for (size_t i = 0; i < m.Pairs.size(); i++) {
    auto k = walkExpression(m.Pairs[i].Key.get());
    if (!k) return k.error();
    // A key of unknown type is let through, since it may still turn out to be text.
    if (k->Type != TypBoxedString && k->Type != TypUnbekannt) {
      return errorAt(*m.Pairs[i].Key, base::Format(msg::MapKeyText, userName(k->Type)));
    }
    auto v = walkExpression(m.Pairs[i].Value.get());
    if (!v) return v.error();
    values.push_back(v->Type);
    if (i == 0) {
      first = v->Type;
    } else if (v->Type != first) {
      homogeneous = false;
    }
  }
  // The dereference relies on mapLiteralType giving a type for a non-empty list of values; the
  // empty map was refused above.
  BrumoType type = *mapLiteralType(values);
  if (type != TypBoxedMapAny) return Typed{{}, type};
  // When all values share one unsupported type, the map as a whole is reported. In a mixed map the
  // loop below names the first entry that cannot be boxed, counting from 1.
  if (homogeneous && !isBoxableMapValue(first)) {
    return errorAt(m, base::Format(msg::MapValueUnsupported, userName(first)));
  }
  for (size_t i = 0; i < m.Pairs.size(); i++) {
    if (!isBoxableMapValue(values[i])) {
      return errorAt(*m.Pairs[i].Value,
                     base::Format(msg::MapEntryUnsupported, i + 1, userName(values[i])));
    }
  }
  return Typed{{}, type};
}

ExprResult Walker::walkIndex(const parser::IndexExpression& ix) {
  auto target = walkExpression(ix.Target.get());
  if (!target) return target.error();
  auto index = walkExpression(ix.Index.get());
  if (!index) return index.error();
  BrumoType t = target->Type, k = index->Type;
  // May be empty for a type that cannot be indexed. The boxed value and map branches dereference
  // it unchecked, so indexReadType must keep giving a result for those types; the remaining types
  // are checked further down.
  auto read = indexReadType(t);
  // A boxed value does not reveal whether it holds a list or a map, so both text and whole-number
  // keys are accepted.
  if (t == TypBoxedValue) {
    if (k == TypBoxedString || k == TypGanzI64 || k == TypUnbekannt) return Typed{{}, *read};
    return errorAt(ix, base::Format(msg::BoxedIndexKey, userName(k)));
  }
  if (isBoxedMap(t)) {
    if (k == TypBoxedString || k == TypUnbekannt) return Typed{{}, *read};
    return errorAt(ix, base::Format(msg::MapKeyText, userName(k)));
  }
  // The index is checked before the target, so a non-list indexed with text is reported for its
  // index, not for being no list.
  if (k != TypGanzI64 && k != TypUnbekannt)
    return errorAt(ix, base::Format(msg::IndexGanz, userName(k)));
  if (!read) return errorAt(ix, base::Format(msg::IndexNotList, userName(t)));
  if (auto* id = As<parser::Identifier>(ix.Target.get())) {
    // An element type known for this particular variable takes precedence over the general one
    // derived from the container type. It is available only when the target is a plain name.
    if (const VarInfo* v = resolveVar(id->Name); v != nullptr && v->ElemType != TypUnbekannt) {
      return Typed{{}, v->ElemType};
    }
  }
  return Typed{{}, *read};
}

// A module's name needs no nutze here; a variable of the function or of the
// program and a class of that name hide the module, as they do for the
// interpreters.
bool Walker::isModuleReceiver(const parser::Expression* target) {
  // Has a side effect: a positive answer adds the identifier to fn.ModuleUses, so asking twice
  // about the same target records the use twice. At top level GlobalTypes is skipped, because fn
  // is then prog.Top and its own Vars have just been checked.
  auto* id = As<parser::Identifier>(target);
  bool module = id != nullptr && !fn.Vars.contains(id->Name) &&
                (&fn == &prog.Top || !prog.GlobalTypes.contains(id->Name)) &&
                !prog.Classes.contains(id->Name) && isStdlibModule(id->Name);
  if (module) fn.ModuleUses.push_back(id);
  return module;
}

ExprResult Walker::walkMemberRead(const parser::MemberExpression& m) {
  if (m.Safe) return walkSafeMemberRead(m);
  auto* id = As<parser::Identifier>(m.Target.get());
  if (id != nullptr) {
    const VarInfo* v = fn.Vars.find(id->Name);
    if (v == nullptr && &fn != &prog.Top) {
      // A response held by a top-level variable.
      auto g = prog.GlobalTypes.find(id->Name);
      if (g != prog.GlobalTypes.end() && g->second == TypBoxedAntwort) v = resolveVar(id->Name);
    }
    // Tested before the module check, so a response variable is read as a response even if it
    // shares its name with a module.
    if (v != nullptr && v->Type == TypBoxedAntwort) return walkAntwortFieldRead(m);
    if (isModuleReceiver(id)) return walkStdlibConstAccess(m, id->Name);
  }
  // Only a caught error has the fields of an error; any other instance of
  // a class not known is refused by the receiver lookup.
  if (isAnyClassCatchVarExpr(m.Target.get())) {
    // Both dereferences rely on isAnyClassCatchVarExpr being true only for an identifier that
    // resolves to a variable.
    const VarInfo* v = resolveVar(As<parser::Identifier>(*m.Target)->Name);
    if (v->IsCatchVar) return walkCatchVarFehlerField(m);
  }
  return walkClassFieldRead(m);
}

ExprResult Walker::walkCall(const parser::CallExpression& c) {
  if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
    // Safe calls branch off before the module test, so no module use is recorded here for them.
    if (m->Safe) return walkSafeMethodCall(c, *m);
    if (isModuleReceiver(m->Target.get())) {
      return walkStdlibCall(c, *m, As<parser::Identifier>(m->Target.get())->Name);
    }
    return walkClassMethodCall(c, *m);
  }
  auto* id = As<parser::Identifier>(c.Target.get());
  // Only a plain name can be called directly; calling the result of another call, as in f()(),
  // ends here.
  if (id == nullptr) return unsupportedAst(c.Pos(), msg::IndirectCallsDetail);
  CallTarget target = callTargetOf(*id);
  // Recorded before the arguments are walked, and also when no callee was found.
  prog.CallTargets.record(c, target);
  switch (target.What) {
    case CallTarget::Callee::FunctionValue: {
      // A copy, so changes to the variable table during the call's walk do not reach the facts the
      // call is checked against.
      VarInfo copy = *resolveVar(id->Name);
      return walkIndirectCall(c, *id, copy);
    }
    case CallTarget::Callee::Builtin:
      // The lookup cannot be null here: callTargetOf chose Builtin because the same lookup had
      // just succeeded.
      return walkBuiltinCall(c, *lookupBuiltinCall(prog, id->Name));
    case CallTarget::Callee::Function:
      return walkUserCall(c, *target.Function);
    case CallTarget::Callee::None:
    case CallTarget::Callee::Module:
      break;
  }
  return unsupportedAst(c.Pos(), base::Format(msg::UnknownFunctionDetail, id->Name));
}

// A variable of any type other than TypFunktion does not end the search, so the name can still
// reach a built-in or a function. The returned target points into prog.Funcs without owning the
// entry, and walkCall stores it in prog.CallTargets, so that entry has to stay in place.
CallTarget Walker::callTargetOf(const parser::Identifier& id) {
  // A variable holding a function, then the program's function, then the
  // built-in: the order in which the interpreters find the name (a built-in
  // the program declares a function of is no built-in here).
  if (const VarInfo* v = resolveVar(id.Name); v != nullptr && v->Type == TypFunktion) {
    return {CallTarget::Callee::FunctionValue};
  }
  if (lookupBuiltinCall(prog, id.Name) != nullptr) return {CallTarget::Callee::Builtin};
  if (const FuncInfo* f = prog.Funcs.find(id.Name)) return {CallTarget::Callee::Function, f};
  return {};
}

ExprResult Walker::walkBuiltinCall(const parser::CallExpression& c, const BuiltinSpec& b) {
  int64_t n = static_cast<int64_t>(c.Args.size());
  // Three arity rules follow. MultiArg needs at least one argument, VarArgs sets ArgCount as an
  // upper limit, and otherwise the count must match. With ArgCount 2, VarArgs alone accepts 0, 1
  // or 2 arguments, while the exact rule accepts only 2.
  if (b.MultiArg && n == 0) return errorAt(c, base::Format(msg::BuiltinAtLeastOne, b.Name, n));
  if (b.VarArgs && n > b.ArgCount)
    return errorAt(c, base::Format(msg::BuiltinUpTo, b.Name, b.ArgCount, n));
  if (!b.MultiArg && !b.VarArgs && n != b.ArgCount) {
    return errorAt(c, base::Format(msg::BuiltinExact, b.Name, b.ArgCount, n));
  }
  std::vector<BrumoType> types;
  types.reserve(c.Args.size());
  for (const parser::ExpressionPtr& a : c.Args) {
    auto r = walkExpression(a.get());
    if (!r) return r.error();
    types.push_back(r->Type);
  }
  // The result type comes from the built-in's own resolver, which sees only the argument types;
  // the argument ranges are not passed on.
  ResolveResult res = b.ResolveType(b, types, c.Pos());
  if (res.Err) return std::move(*res.Err);
  return Typed{{}, res.Type};
}

// Whether an argument of type `arg` may be passed for a user-function
// parameter of type `param`.
static bool argumentFits(BrumoType param, BrumoType arg) {
  // An unknown type on either side counts as undecided, not as a mismatch.
  if (param == TypUnbekannt || arg == TypUnbekannt || arg == param) return true;
  // The fix point makes a parameter nullable from the call sites f(nichts)
  // and f(3) together: the present value is wrapped, as gib wraps it.
  if (isNullable(param) && (arg == TypNichts || arg == elementTypeOfNullable(param))) return true;
  if (param == TypBoxedValue) {
    return arg == TypGanzI64 || arg == TypKommaF64 || arg == TypBoolI1 || arg == TypBoxedString ||
           arg == TypBoxedBytes || arg == TypNichts;
  }
  // The opposite direction accepts more: a boxed value may be passed for a list or map parameter
  // of the Any kind, though those are not in the list above for a boxed parameter. The bounds
  // again depend on the enumerator order.
  if (arg == TypBoxedValue) {
    return (param >= TypGanzI64 && param <= TypBoxedBytes) || param == TypBoxedListAny ||
           param == TypBoxedMapAny || (param >= TypNullableGanz && param <= TypNullableText);
  }
  return false;
}

ExprResult Walker::walkUserCall(const parser::CallExpression& c, const FuncInfo& callee) {
  // Must come first: the loop indexes callee.Params by argument position and relies on equal
  // counts.
  if (c.Args.size() != callee.Params.size()) {
    return errorAt(c,
                   base::Format(msg::CallArity, callee.Name, callee.Params.size(), c.Args.size()));
  }
  for (size_t i = 0; i < c.Args.size(); i++) {
    auto r = walkExpression(c.Args[i].get());
    if (!r) return r.error();
    if (!argumentFits(callee.Params[i], r->Type)) {
      return errorAt(c, base::Format(msg::CallArgument, callee.Name, i + 1,
                                     userName(callee.Params[i]), userName(r->Type)));
    }
    // TypFunktion says nothing about the function's own parameters, so a function argument needs a
    // second check against the closure bound to this parameter. With no bound closure there is
    // nothing to compare, and the argument passes on its type alone.
    if (callee.Params[i] == TypFunktion && i < callee.ParamNames.size()) {
      VarInfo param;
      param.Name = callee.ParamNames[i];
      param.FuncName = boundParamClosure(prog, callee, param.Name);
      if (param.FuncName.empty()) continue;
      if (auto fits = checkFunctionValueFits(param, c.Args[i].get(), *c.Args[i]); !fits)
        return fits.error();
    }
  }
  // The callee's body is not walked here; the call takes whatever return type is stored for the
  // callee at this moment.
  return Typed{{}, callee.ReturnTyp};
}

}  // namespace brumo::llvm::infer
