// walker_classes.cpp — the walker's class checks: constructions, field
// reads and writes, method calls, safe member access and super calls, with
// the receiver's class found from the variables the walker recorded.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/walker.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Joins the names with ", " for an error message, so {"a", "b"} becomes "a, b". An empty list
// gives the msg::NoNames text instead, so the message has no blank where the names belong.
static std::string joinNames(const std::vector<std::string>& names) {
  if (names.empty()) return std::string(msg::NoNames);
  std::string out;
  for (size_t i = 0; i < names.size(); i++) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

// Builds the refusal for the field, method and super variants. Both templates get the class first
// and the name second; the suggesting one then gets the suggestion before the list, the plain one
// only the list. A new pair of templates has to keep this order of placeholders.
static InferenceError unknownMember(std::string_view withSuggestion, std::string_view plain,
                                    const std::string& cls, std::string_view name,
                                    const std::vector<std::string>& candidates,
                                    const lexer::Position& at) {
  std::string list = joinNames(candidates);
  if (auto s = suggestField(name, candidates)) {
    return InferenceError{at, base::Format(withSuggestion, cls, name, *s, list)};
  }
  return InferenceError{at, base::Format(plain, cls, name, list)};
}

InferenceError makeUnknownFieldError(const ClassSchema& cls, std::string_view name,
                                     const lexer::Position& at) {
  return unknownMember(msg::UnknownFieldSuggest, msg::UnknownField, cls.Name, name,
                       cls.FieldNames(), at);
}

InferenceError makeUnknownMethodError(const ClassSchema& cls, std::string_view name,
                                      const lexer::Position& at) {
  return unknownMember(msg::UnknownMethodSuggest, msg::UnknownMethod, cls.Name, name,
                       cls.MethodNames(), at);
}

// Collects the methods of the ancestors only, nearest first. The class's own methods are left out
// because a super call starts its search at the parent and could not reach them.
InferenceError makeUnknownSuperMethodError(const ClassSchema& cls, std::string_view name,
                                           const lexer::Position& at) {
  std::vector<std::string> candidates;
  for (const ClassSchema* p = cls.Parent; p != nullptr; p = p->Parent) {
    for (const MethodDecl& m : p->OwnMethods) candidates.push_back(m.Name);
  }
  return unknownMember(msg::SuperUnknownSuggest, msg::SuperUnknown, cls.Name, name, candidates, at);
}

// The nearest ancestor wins: if C extends B, B extends A, and both B and A declare the method, a
// super call in C gets the one of B. The result points into the schema's OwnMethods, so it must
// not outlive a change to that list. Null means that no ancestor declares the name.
const MethodDecl* lookupSuperMethod(const ClassSchema& cls, std::string_view name) {
  for (const ClassSchema* p = cls.Parent; p != nullptr; p = p->Parent) {
    for (const MethodDecl& m : p->OwnMethods) {
      if (m.Name == name) return &m;
    }
  }
  return nullptr;
}

// The key is built from the class that defines the method, not from `cls`, so an inherited method
// leads to the record of its ancestor. A null `cls`, an unknown name and a missing record all give
// null.
const FuncInfo* methodRecord(const ProgramInfo& pi, const ClassSchema* cls, std::string_view name) {
  const MethodDecl* md = cls != nullptr ? cls->MethodByName(name) : nullptr;
  return md != nullptr ? pi.Funcs.find(methodFuncKey(md->DefiningClass, md->Name)) : nullptr;
}

// Like methodRecord, but the search starts at the parent. "neu" gives null: walkSuperCall handles
// the parent's constructor apart from the methods and gives it a fixed type.
const FuncInfo* superMethodRecord(const ProgramInfo& pi, const ClassSchema* cls,
                                  std::string_view name) {
  const MethodDecl* md = cls != nullptr && name != "neu" ? lookupSuperMethod(*cls, name) : nullptr;
  return md != nullptr ? pi.Funcs.find(methodFuncKey(md->DefiningClass, md->Name)) : nullptr;
}

// Types the fields of a caught error by name alone. An empty result means that the name is none of
// these fields, so the caller has to handle that case.
std::optional<BrumoType> caughtErrorFieldType(std::string_view name) {
  if (name == "nachricht") return TypBoxedString;
  if (name == "zeile" || name == "spalte") return TypGanzI64;
  return std::nullopt;
}

// The return type of a table entry, or of its signature record while the
// entry carries none yet.
static BrumoType methodReturnType(const ProgramInfo& prog, const ClassSchema& cls,
                                  const MethodDecl& m) {
  // TypUnbekannt in the entry means not filled in yet, not a type of its own. The record may be
  // just as open, so callers must expect TypUnbekannt as a result.
  if (m.ReturnTyp != TypUnbekannt) return m.ReturnTyp;
  // An entry without a defining class is taken to belong to `cls` itself; otherwise the key has to
  // name the declaring class, as the records are kept under it.
  const std::string& owner = m.DefiningClass.empty() ? cls.Name : m.DefiningClass;
  const FuncInfo* f = prog.Funcs.find(methodFuncKey(owner, m.Name));
  return f != nullptr ? f->ReturnTyp : TypUnbekannt;
}

// Checks a construction in the order module, class, number of arguments, argument types; the first
// failure ends the walk. The number is settled before the loop, because the loop uses the argument
// index to read NeuParams.
ExprResult Walker::walkNewExpression(const parser::NewExpression& n) {
  if (!n.Module.empty()) {
    return errorAt(n, base::Format(msg::QualifiedNew, n.Module, n.ClassName, n.Module));
  }
  const ClassSchema* cls = prog.Classes.find(n.ClassName);
  if (cls == nullptr) {
    return errorAt(n, base::Format(msg::UnknownClass, n.ClassName, n.Pos().Line, n.ClassName));
  }
  const parser::FunctionDecl* neu = findNeuMethod(*cls);
  size_t declared = neu != nullptr ? neu->Params.size() : 0;
  // NeuParams can still be empty although the class declares a constructor. The declaration then
  // supplies the count: with two declared parameters and empty NeuParams, arity is 2 and a call
  // with one argument is refused at once.
  size_t arity = cls->NeuParams.empty() ? declared : cls->NeuParams.size();
  if (n.Args.size() != arity) {
    return errorAt(n, base::Format(msg::NeuArity, n.ClassName, arity, n.Args.size()));
  }
  // Types can be compared only once NeuParams is filled. With no constructor parameters at all
  // this is also true, but arity is then 0 and the loop never runs, so the empty NeuParams is not
  // indexed.
  bool compare = !cls->NeuParams.empty() || declared == 0;
  DeferredClassArgs later{&n, cls, "", {}, {}};
  for (size_t i = 0; i < n.Args.size(); i++) {
    auto r = walkExpression(n.Args[i].get());
    if (!r) return r.error();
    if (compare) {
      const ClassParamDecl& p = cls->NeuParams[i];
      if (!classArgumentFits(p.Typ, r->Type)) {
        return errorAt(*n.Args[i],
                       base::Format(msg::NeuParamType, n.ClassName, p.Name,
                                    brumoTypeUserName(p.Typ), brumoTypeUserName(r->Type)));
      }
    }
    // Type and expression are appended together, so the same index in both lists means the same
    // argument when the check is made later.
    later.ArgTypes.push_back(r->Type);
    later.Args.push_back(n.Args[i].get());
  }
  // The arguments have been walked, but there was nothing to compare them with. The check is
  // queued with the construction, the class and the types found here.
  if (!compare && !n.Args.empty()) prog.DeferredClassArgChecks.push_back(std::move(later));
  // The result says only that the value is an object. Which class it has is entered by
  // recordObjectClass from the construction's ClassName.
  return Typed{{}, TypClassInstance};
}

// Has three outcomes: a class, an error, or neither. Neither means that the target is not known to
// be a list of objects, and the caller then decides what to say. Only a variable or a field can be
// the list here; any other target also gives neither.
Walker::ElemClass Walker::resolveIndexElemClass(const parser::IndexExpression& ix,
                                                const lexer::Position& pos) {
  std::string elem, ref;
  if (auto* m = As<parser::MemberExpression>(ix.Target.get())) {
    const ClassSchema* owner = prog.Classes.find(exprInstanceClass(m->Target.get()));
    const FieldDecl* f = owner != nullptr ? owner->FieldByName(m->Name) : nullptr;
    // recordReceiver looks this entry up to get from the list field back to the object that owns
    // it. Without it the type and class of that object would stay unrecorded.
    if (f != nullptr) prog.CallClasses.record(*m, owner);
    if (f == nullptr || f->Typ != TypBoxedListClass || f->ElemClassName.empty()) return {};
    // The objects whose list field this is were read from lists too (the
    // lookup of their class walked those positions).
    for (auto* in = As<parser::IndexExpression>(m->Target.get()); in != nullptr;) {
      // Goes inwards through nested lists. For a.xs[i].ys[j].f the target is a.xs[i].ys, so `in`
      // starts at a.xs[i] and i is checked here; its list belongs to a, which is no index
      // expression, and the loop ends. The position j is checked at the end of the method.
      if (auto e = listPositionError(*in)) return {nullptr, e};
      auto* field = As<parser::MemberExpression>(in->Target.get());
      in = field != nullptr ? As<parser::IndexExpression>(field->Target.get()) : nullptr;
    }
    elem = f->ElemClassName;
    ref = owner->Name + "." + m->Name;
  } else if (auto* id = As<parser::Identifier>(ix.Target.get())) {
    const VarInfo* v = resolveVar(id->Name);
    if (v == nullptr || v->Type != TypBoxedListClass || v->ElemClassName.empty()) return {};
    elem = v->ElemClassName;
    ref = id->Name;
  } else {
    return {};
  }
  // The element class is known only by name, and the name may have no schema. `ref` tells the
  // message where the list was found, such as "Klasse.feld" or the variable's name.
  const ClassSchema* cls = prog.Classes.find(elem);
  if (cls == nullptr) {
    return {nullptr, InferenceError{pos, base::Format(msg::ElemClassMissing, elem, ref)}};
  }
  // The walk has to come before listPositionError, which does not type the position itself but
  // reads the type that the walk recorded.
  if (auto k = walkExpression(ix.Index.get()); !k) return {nullptr, k.error()};
  if (auto e = listPositionError(ix)) return {nullptr, e};
  return {cls, std::nullopt};
}

std::optional<InferenceError> Walker::listPositionError(const parser::IndexExpression& ix) {
  // A position in a list is a ganz, as for any read of an element.
  std::optional<BrumoType> k = prog.ExprTypes.find(*ix.Index);
  // A position without a recorded type passes, so this check has an effect only after the position
  // was walked.
  if (!k || *k == TypGanzI64) return std::nullopt;
  return errorAt(ix, base::Format(msg::IndexGanz, userName(*k)));
}

// Adds the records that findTargetClass leaves out. The receiver is not walked as an expression on
// this path, so its type and class are entered here, and only when the lookup succeeded.
base::Result<const ClassSchema*, InferenceError> Walker::resolveTargetClass(
    const parser::MemberExpression& m) {
  auto cls = findTargetClass(m);
  if (cls) recordReceiver(*m.Target, *cls);
  return cls;
}

// Works from the receiver inwards. For a.xs[i].f it enters a.xs[i] with the element class, then
// a.xs as a list of objects, then a with the class that owns xs. Each round takes a smaller part
// of the expression, so the recursion ends.
void Walker::recordReceiver(const parser::Expression& r, const ClassSchema* cls) {
  // A variable is an object or ?Klasse as resolved; dies and an element of
  // a list of objects are objects.
  BrumoType type = TypClassInstance;
  // The variable's own type is kept because resolveSafeReceiverClass also comes here with a
  // ?Klasse variable, which must not be recorded as a plain object.
  if (auto* id = As<parser::Identifier>(&r)) {
    if (const VarInfo* v = resolveVar(id->Name)) type = v->Type;
  }
  prog.ExprTypes.record(r, type);
  prog.ExprClasses.record(r, cls);
  auto* ix = As<parser::IndexExpression>(&r);
  if (ix == nullptr) return;
  // The list the element comes from: a variable's or a field's, whose
  // receiver is resolved like the element's.
  prog.ExprTypes.record(*ix->Target, TypBoxedListClass);
  auto* m = As<parser::MemberExpression>(ix->Target.get());
  if (m == nullptr) return;
  // The owner was entered by resolveIndexElemClass or exprInstanceClass while the class was looked
  // up. If there is no entry, the chain stops here.
  if (const ClassSchema* owner = prog.CallClasses.find(*m)) recordReceiver(*m->Target, owner);
}

// Accepts dies, an element of a list of objects, and a variable. Other receivers are refused, so a
// member of a call's result, for example, has to go through a variable first.
base::Result<const ClassSchema*, InferenceError> Walker::findTargetClass(
    const parser::MemberExpression& m) {
  const parser::Expression* r = m.Target.get();
  if (r->Kind == NodeKind::ThisExpression) {
    if (fn.OwnerClass == nullptr) return errorAt(m, std::string(msg::ThisOutsideMethod));
    return fn.OwnerClass;
  }
  if (auto* ix = As<parser::IndexExpression>(r)) {
    ElemClass e = resolveIndexElemClass(*ix, m.Pos());
    if (e.err) return *e.err;
    // With neither class nor error the code goes on to the identifier test, which an index
    // expression fails; it is then refused like any other unsupported receiver.
    if (e.cls != nullptr) return e.cls;
  }
  auto* id = As<parser::Identifier>(r);
  if (id == nullptr) return errorAt(m, std::string(msg::MemberNonIdentifier));
  // Looks in the function's own variables directly instead of through resolveVar, because a
  // variable of the top level needs the separate treatment below.
  const VarInfo* v = fn.Vars.find(id->Name);
  if (v == nullptr && &fn != &prog.Top) {
    auto g = prog.GlobalTypes.find(id->Name);
    auto c = prog.GlobalClassNames.find(id->Name);
    // Only a top-level variable that is a plain object of a known class is accepted here. One of
    // another type leaves `v` null and ends in one of the refusals below.
    if (g != prog.GlobalTypes.end() && g->second == TypClassInstance &&
        c != prog.GlobalClassNames.end() && !c->second.empty()) {
      // Notes that a function uses this top-level variable. It has to happen here, since this path
      // returns without going through resolveVar.
      prog.GlobalsUsedByFunc.insert(id->Name);
      if (const ClassSchema* cls = prog.Classes.find(c->second)) return cls;
      return errorAt(m, base::Format(msg::ClassOfVarMissing, c->second, id->Name));
    }
  }
  if (v == nullptr) {
    // The refusals go from the most specific to the most general: a name from a catch block, then
    // a top-level variable that shares its name with a module, and last a name that is simply
    // unknown.
    if (auto p = catchOnlyProblem(id->Name)) return errorAt(*id, *p);
    if (&fn != &prog.Top && isStdlibModule(id->Name) && prog.GlobalTypes.contains(id->Name)) {
      return errorAt(*id, base::Format(msg::GlobalHidesModule, id->Name, id->Name, id->Name));
    }
    return errorAt(*id, base::Format(msg::MemberUnknownVariable, id->Name));
  }
  // Comes before the type test, so that a caught error gets its own message whatever type its
  // variable carries.
  if (v->IsCatchVar) {
    return errorAt(
        m, base::Format(msg::MemberOnCatchVar, id->Name, m.Name, id->Name, id->Name, id->Name));
  }
  // A ?Klasse variable does not pass this test and is refused below, because its members are
  // reached only through the safe access of resolveSafeReceiverClass.
  if (v->Type == TypClassInstance && !v->ClassName.empty()) {
    if (const ClassSchema* cls = prog.Classes.find(v->ClassName)) return cls;
    return errorAt(m, base::Format(msg::ClassOfVarMissing, v->ClassName, id->Name));
  }
  return errorAt(m, base::Format(msg::MemberNotInstance, id->Name, m.Name, id->Name,
                                 brumoTypeUserName(v->Type)));
}

// Finds the name of an object's class without reporting errors; an empty string stands for every
// failure. It is not free of side effects: for an element it walks the position, and for an
// element of a list field it records the field's owner in CallClasses.
std::string Walker::exprInstanceClass(const parser::Expression* e) {
  if (auto* n = As<parser::NewExpression>(e)) return n->ClassName;
  // A method reads the elements of its own list fields: dies.xs[i].f.
  if (e->Kind == NodeKind::ThisExpression)
    return fn.OwnerClass != nullptr ? fn.OwnerClass->Name : "";
  if (auto* id = As<parser::Identifier>(e)) {
    const VarInfo* v = resolveVar(id->Name);
    return v != nullptr ? v->ClassName : "";
  }
  if (auto* ix = As<parser::IndexExpression>(e)) {
    (void)walkExpression(ix->Index.get());
    if (auto* m = As<parser::MemberExpression>(ix->Target.get())) {
      // Recursion handles nested lists: for a.xs[i] the class of a is found first, then its field
      // xs, and the answer is the element class of that field.
      const ClassSchema* owner = prog.Classes.find(exprInstanceClass(m->Target.get()));
      const FieldDecl* f = owner != nullptr ? owner->FieldByName(m->Name) : nullptr;
      if (f != nullptr) prog.CallClasses.record(*m, owner);
      return f != nullptr && f->Typ == TypBoxedListClass ? f->ElemClassName : "";
    }
    if (auto* id = As<parser::Identifier>(ix->Target.get())) {
      const VarInfo* v = resolveVar(id->Name);
      return v != nullptr && v->Type == TypBoxedListClass ? v->ElemClassName : "";
    }
  }
  return {};
}

void Walker::recordObjectClass(const parser::Expression& e) {
  // Only the records the walk of `e` left are read: finding a class again
  // would walk parts of `e` a second time.
  auto fieldOf = [&](const parser::MemberExpression& m) -> const FieldDecl* {
    const ClassSchema* owner = prog.CallClasses.find(m);
    return owner != nullptr ? owner->FieldByName(m.Name) : nullptr;
  };
  // A function that returns a list of objects yields no object itself, so its class name must not
  // be recorded for the call.
  auto returnedClass = [](const FuncInfo* f) -> std::string {
    return f != nullptr && f->ReturnTyp != TypBoxedListClass ? f->ReturnClassName : "";
  };
  std::string name;
  switch (e.Kind) {
    case NodeKind::NewExpression:
      name = As<parser::NewExpression>(e)->ClassName;
      break;
    case NodeKind::ThisExpression:
      prog.ExprClasses.record(e, fn.OwnerClass);
      return;
    case NodeKind::Identifier: {
      // A function reads a top-level object through the top level's record.
      const std::string& var = As<parser::Identifier>(e)->Name;
      // A miss in fn.Vars has two meanings. Inside a function the name may belong to the top
      // level, whose class may not be settled yet; at the top level itself there is nowhere else
      // to look and the class stays unknown.
      if (const VarInfo* v = fn.Vars.find(var)) {
        name = v->ClassName;
      } else if (&fn != &prog.Top) {
        // The last value tells the two kinds of waiting reads apart: false for the variable's own
        // class, true for the class of its list elements. Returning here avoids recording an
        // unknown class in the meantime.
        prog.GlobalClassReads.push_back({&e, var, false});
        return;
      }
      break;
    }
    case NodeKind::MemberExpression:
      if (const FieldDecl* f = fieldOf(*As<parser::MemberExpression>(e))) name = f->ClassName;
      break;
    case NodeKind::IndexExpression: {
      const parser::Expression& target = *As<parser::IndexExpression>(e)->Target;
      if (auto* m = As<parser::MemberExpression>(target)) {
        const FieldDecl* f = fieldOf(*m);
        // Only a list of objects has an element class; indexing a field of another type leaves the
        // name empty.
        if (f != nullptr && f->Typ == TypBoxedListClass) name = f->ElemClassName;
      } else if (auto* id = As<parser::Identifier>(target)) {
        if (const VarInfo* v = fn.Vars.find(id->Name)) {
          if (v->Type == TypBoxedListClass) name = v->ElemClassName;
        } else if (&fn != &prog.Top) {
          prog.GlobalClassReads.push_back({&e, id->Name, true});
          return;
        }
      }
      break;
    }
    case NodeKind::CallExpression: {
      auto& c = *As<parser::CallExpression>(e);
      if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
        // The receiver's class sits under the call node, where walkClassMethodCall and
        // walkSafeMethodCall put it; for a field access it sits under the member node instead.
        name = returnedClass(methodRecord(prog, prog.CallClasses.find(c), m->Name));
      } else if (auto* id = As<parser::Identifier>(c.Target.get())) {
        CallTarget t = prog.CallTargets.find(c);
        // A call through a variable runs the function stored in it, so the record is found by the
        // variable's FuncName. For other calls the target carries the record.
        const VarInfo* v =
            t.What == CallTarget::Callee::FunctionValue ? resolveVar(id->Name) : nullptr;
        name = returnedClass(v != nullptr ? prog.Funcs.find(v->FuncName) : t.Function);
      }
      break;
    }
    case NodeKind::SuperCallExpression:
      name = returnedClass(
          superMethodRecord(prog, fn.OwnerClass, As<parser::SuperCallExpression>(e)->Method));
      break;
    case NodeKind::CoalesceOp: {
      auto& c = *As<parser::CoalesceOp>(e);
      const ClassSchema* l = prog.ExprClasses.find(*c.Left);
      const ClassSchema* r = prog.ExprClasses.find(*c.Right);
      // Either side may supply the value, so the class has to cover both. If one side's class is
      // unknown, so is that of the whole expression.
      if (l != nullptr && r != nullptr) name = commonInstanceClass(prog, l->Name, r->Name);
      break;
    }
    // The remaining kinds are listed instead of being caught by a default, so a compiler that
    // warns about unhandled enum values points here when a kind is added.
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
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  prog.ExprClasses.record(e, name.empty() ? nullptr : prog.Classes.find(name));
}

// Returns null instead of an error when the callee cannot be found. A plain name is looked up
// among the functions; for a method the receiver's class is found first and inheritance is
// followed by methodRecord.
const FuncInfo* Walker::calleeOf(const parser::CallExpression& c) {
  auto* target = As<parser::MemberExpression>(c.Target.get());
  if (target == nullptr) {
    auto* id = As<parser::Identifier>(c.Target.get());
    return id != nullptr ? prog.Funcs.find(id->Name) : nullptr;
  }
  const ClassSchema* cls = nullptr;
  if (target->Target->Kind == NodeKind::ThisExpression) {
    cls = fn.OwnerClass;
  } else {
    cls = prog.Classes.find(exprInstanceClass(target->Target.get()));
  }
  return methodRecord(prog, cls, target->Name);
}

ExprResult Walker::walkClassFieldRead(const parser::MemberExpression& m) {
  auto cls = resolveTargetClass(m);
  if (!cls) return cls.error();
  const FieldDecl* f = (*cls)->FieldByName(m.Name);
  // A method named without a call would be a bound method value.
  if (f == nullptr && (*cls)->MethodByName(m.Name) != nullptr)
    return errorAt(m, base::Format(msg::MethodReference, m.Name, m.Name));
  if (f == nullptr) return makeUnknownFieldError(**cls, m.Name, m.Pos());
  // The entry is what recordObjectClass later uses to find the field again and, from it, the class
  // of the object that was read.
  prog.CallClasses.record(m, *cls);
  return Typed{{}, f->Typ};
}

ExprResult Walker::walkClassFieldWrite(const parser::MemberExpression& m, const Typed& value,
                                       const parser::Expression* valueExpr,
                                       const lexer::Position& pos) {
  auto cls = resolveTargetClass(m);
  if (!cls) return cls.error();
  const FieldDecl* f = (*cls)->FieldByName(m.Name);
  if (f == nullptr) return makeUnknownFieldError(**cls, m.Name, m.Pos());
  // The types must be equal, with no conversion: a text written to a ganz field is refused. A
  // value of unknown type passes, as there is nothing to compare yet.
  if (value.Type != TypUnbekannt && value.Type != f->Typ) {
    return InferenceError{
        pos, base::Format(msg::FieldWriteType, m.Name, (*cls)->Name, brumoTypeUserName(f->Typ),
                          brumoTypeUserName(value.Type))};
  }
  // Equal types do not settle the matter for objects, since all classes share one type. The class
  // of the value is compared separately.
  if (auto e = heldClassError(Holder::Field, m.Name, (*cls)->Name, f->ClassName, value.Type,
                              valueExpr, pos)) {
    return *e;
  }
  prog.CallClasses.record(m, *cls);
  return Typed{{}, f->Typ};
}

std::optional<InferenceError> Walker::heldListClassError(const std::string& name,
                                                         const std::string& want,
                                                         BrumoType valueType,
                                                         const parser::Expression* value,
                                                         const lexer::Position& pos) {
  if (want.empty() || valueType != TypBoxedListClass) return std::nullopt;
  std::string got = listExprElemClassName(value);
  // `want` is not empty here, so an element class that could not be found never counts as equal
  // and is refused below with its own message.
  if (got == want) return std::nullopt;
  if (got.empty()) return InferenceError{pos, base::Format(msg::VarListClassUnknown, name, want)};
  return InferenceError{pos, base::Format(msg::VarListClassMismatch, name, want, got)};
}

std::optional<InferenceError> Walker::heldClassError(Holder h, const std::string& name,
                                                     const std::string& owner,
                                                     const std::string& want, BrumoType valueType,
                                                     const parser::Expression* value,
                                                     const lexer::Position& pos) {
  if (want.empty() || (valueType != TypClassInstance && valueType != TypNullableClass)) {
    return std::nullopt;
  }
  std::string got = instanceClassNameOf(value);
  // A subclass is admitted, unlike in heldListClassError, because a single object can stand in for
  // its parent class. An unknown class is refused, not assumed to fit.
  if (!got.empty() && classAdmits(prog, want, got)) return std::nullopt;
  // The holder only selects the wording, and `owner` is used for fields alone. In each case an
  // unknown class is reported differently from a wrong one.
  switch (h) {
    case Holder::Variable:
      if (got.empty()) return InferenceError{pos, base::Format(msg::VarClassUnknown, name, want)};
      return InferenceError{pos, base::Format(msg::VarClassMismatch, name, want, got, want)};
    case Holder::Field:
      if (got.empty()) {
        return InferenceError{pos, base::Format(msg::FieldClassUnknown, name, owner, want)};
      }
      return InferenceError{pos,
                            base::Format(msg::FieldClassMismatch, name, owner, want, got, want)};
    case Holder::List:
      if (got.empty()) return InferenceError{pos, base::Format(msg::ListClassUnknown, name, want)};
      return InferenceError{pos, base::Format(msg::ListClassMismatch, name, want, got, want)};
  }
  return std::nullopt;
}

base::Result<const MethodDecl*, InferenceError> Walker::walkMethodCallArgs(
    const parser::CallExpression& c, const parser::MemberExpression& m, const ClassSchema& cls) {
  const MethodDecl* md = cls.MethodByName(m.Name);
  if (md == nullptr) return makeUnknownMethodError(cls, m.Name, m.Pos());
  // Has to come before walkClassArgs, which uses the argument's index to read the parameter types
  // and names and does not check the bounds.
  if (c.Args.size() != md->ParamNames.size()) {
    return errorAt(
        c, base::Format(msg::MethodArity, cls.Name, m.Name, md->ParamNames.size(), c.Args.size()));
  }
  if (auto r = walkClassArgs(c.Args, cls, md); !r) return r.error();
  return md;
}

// Expects a method that is not null and as many arguments as it has parameters; walkMethodCallArgs
// ensures both.
CheckResult Walker::walkClassArgs(const std::vector<parser::ExpressionPtr>& args,
                                  const ClassSchema& cls, const MethodDecl* method) {
  DeferredClassArgs later{nullptr, &cls, method->Name, {}, {}};
  bool unknownParam = false;
  for (size_t i = 0; i < args.size(); i++) {
    auto r = walkExpression(args[i].get());
    if (!r) return r.error();
    BrumoType p = (*method->Params)[i];
    // One open parameter is enough to queue the whole call. With the types ganz and unknown, the
    // first argument is still compared here, and both are compared again later.
    if (p == TypUnbekannt) unknownParam = true;
    if (!classArgumentFits(p, r->Type)) {
      return errorAt(*args[i], base::Format(msg::MethodParamType, cls.Name, method->Name,
                                            method->ParamNames[i], brumoTypeUserName(p),
                                            brumoTypeUserName(r->Type)));
    }
    later.ArgTypes.push_back(r->Type);
    later.Args.push_back(args[i].get());
  }
  // Before the finalisation the entries carry no parameter types: the check
  // waits for the final model, so that no mismatched argument gets through.
  if (unknownParam) prog.DeferredClassArgChecks.push_back(std::move(later));
  // Each class's gleicht and vergleicht_mit reads its argument as an object
  // of the class that declares it; the receiver's class and every subclass
  // may run its own.
  if (args.size() == 1 && isMagicWithObjectParam(method->Name)) {
    for (auto& [name, c] : prog.Classes) {
      // Keeps the receiver's class and its subclasses; an object of any other class cannot be the
      // receiver.
      if (!classAdmits(prog, cls.Name, name)) continue;
      const MethodDecl* md = c.MethodByName(method->Name);
      if (md == nullptr) continue;
      if (auto r = checkMagicArg(*md, *args[0], later.ArgTypes[0]); !r) return r;
    }
  }
  return {};
}

bool Walker::isMagicWithObjectParam(std::string_view name) {
  return name == "gleicht" || name == "vergleicht_mit";
}

// Looks only at objects and ?Klasse values; whether another type fits is for classArgumentFits to
// decide. If class B extends A and B declares gleicht, an argument of class A is refused for B's
// version, since an A need not be a B.
CheckResult Walker::checkMagicArg(const MethodDecl& md, const parser::Expression& arg,
                                  BrumoType type) {
  if (type != TypClassInstance && type != TypNullableClass) return {};
  std::string cn = instanceClassNameOf(&arg);
  // A second way to find the class when the first one gives nothing. If both fail the argument is
  // refused, with a fixed text in place of the class name.
  if (cn.empty()) cn = exprInstanceClass(&arg);
  if (!cn.empty() && classAdmits(prog, md.DefiningClass, cn)) return {};
  std::string got = cn.empty() ? std::string(msg::MagicArgClassUnknown) : cn;
  return errorAt(
      arg, base::Format(msg::MagicArgClass, md.DefiningClass, md.Name, md.DefiningClass, got));
}

// The receiver is resolved first because its class decides which method, and so which parameters,
// the arguments are checked against.
ExprResult Walker::walkClassMethodCall(const parser::CallExpression& c,
                                       const parser::MemberExpression& m) {
  auto cls = resolveTargetClass(m);
  if (!cls) return cls.error();
  auto md = walkMethodCallArgs(c, m, **cls);
  if (!md) return md.error();
  // Recorded under the call, not the member expression, and only after all checks have passed.
  // recordObjectClass needs it to find the class of the returned object.
  prog.CallClasses.record(c, *cls);
  return Typed{{}, methodReturnType(prog, **cls, **md)};
}

// Only a plain variable can be the receiver, so a chain of safe accesses has to be split up with
// variables. Types other than ?Klasse are refused, each group with a message that fits it.
base::Result<const ClassSchema*, InferenceError> Walker::resolveSafeReceiverClass(
    const parser::MemberExpression& m) {
  auto* id = As<parser::Identifier>(m.Target.get());
  if (id == nullptr) return errorAt(m, base::Format(msg::SafeNeedsVariable, m.Name));
  // The function's own variables, else the top level's.
  const VarInfo* v = resolveVar(id->Name);
  if (v == nullptr) return errorAt(*id, base::Format(msg::MemberUnknownVariable, id->Name));
  switch (v->Type) {
    case TypNullableGanz:
    case TypNullableBool:
    case TypNullableKomma:
    case TypNullableText:
      return errorAt(m, base::Format(msg::SafePrimitive, id->Name, userName(v->Type), m.Name));
    case TypNullableClass: {
      if (v->ClassName.empty())
        return errorAt(m, base::Format(msg::SafeNoClassName, id->Name, m.Name, id->Name));
      if (const ClassSchema* cls = prog.Classes.find(v->ClassName)) {
        // The receiver is not walked as an expression here, so its type and class are entered by
        // hand, as resolveTargetClass does for the normal access.
        recordReceiver(*id, cls);
        return cls;
      }
      return errorAt(m, base::Format(msg::ClassOfVarMissing, v->ClassName, id->Name));
    }
    // A plain object is never null, so the safe access is refused and not treated as the normal
    // one.
    case TypClassInstance:
      return errorAt(
          m, base::Format(msg::SafeNotNullable, id->Name, id->Name, id->Name, m.Name, id->Name));
    default:
      return errorAt(m, base::Format(msg::SafeOtherType, id->Name, userName(v->Type), m.Name));
  }
}

ExprResult Walker::walkSafeMemberRead(const parser::MemberExpression& m) {
  auto cls = resolveSafeReceiverClass(m);
  if (!cls) return cls.error();
  const FieldDecl* f = (*cls)->FieldByName(m.Name);
  if (f == nullptr) return makeUnknownFieldError(**cls, m.Name, m.Pos());
  prog.CallClasses.record(m, *cls);
  // The receiver may be null and the access then yields null, so the result needs the nullable
  // form of the field's type. A field whose type has no such form cannot be read this way.
  auto n = nullableTypeFor(f->Typ);
  if (!n) {
    return errorAt(m, base::Format(msg::SafeFieldNoNullable, m.Name, brumoTypeUserName(f->Typ)));
  }
  return Typed{{}, *n};
}

ExprResult Walker::walkSafeMethodCall(const parser::CallExpression& c,
                                      const parser::MemberExpression& m) {
  auto cls = resolveSafeReceiverClass(m);
  if (!cls) return cls.error();
  auto md = walkMethodCallArgs(c, m, **cls);
  if (!md) return md.error();
  prog.CallClasses.record(c, *cls);
  BrumoType ret = methodReturnType(prog, **cls, **md);
  auto n = nullableTypeFor(ret);
  if (!n) {
    return errorAt(m, base::Format(msg::SafeMethodNoNullable, m.Name, brumoTypeUserName(ret)));
  }
  return Typed{{}, *n};
}

// Resolves the call from the class whose method is being walked, not from an object's class at run
// time, so the target is fixed here. The parent's constructor and its ordinary methods take
// separate paths.
ExprResult Walker::walkSuperCall(const parser::SuperCallExpression& s) {
  const ClassSchema* owner = fn.OwnerClass;
  if (owner == nullptr) return errorAt(s, std::string(msg::SuperOutsideMethod));
  if (owner->Parent == nullptr) return errorAt(s, base::Format(msg::SuperNoParent, owner->Name));
  if (s.Method == "neu") {
    // The parent's constructor may be called only from a constructor; an ordinary method that
    // names it is refused.
    if (!fn.IsConstructor) return errorAt(s, base::Format(msg::SuperNeuInMethod, owner->Name));
    const std::vector<ClassParamDecl>& params = owner->Parent->NeuParams;
    if (s.Args.size() != params.size()) {
      return errorAt(
          s, base::Format(msg::SuperNeuArity, params.size(), owner->Parent->Name, s.Args.size()));
    }
    for (size_t i = 0; i < s.Args.size(); i++) {
      auto r = walkExpression(s.Args[i].get());
      if (!r) return r.error();
      if (!classArgumentFits(params[i].Typ, r->Type)) {
        return errorAt(*s.Args[i],
                       base::Format(msg::NeuParamType, owner->Parent->Name, params[i].Name,
                                    brumoTypeUserName(params[i].Typ), brumoTypeUserName(r->Type)));
      }
    }
    return Typed{{}, TypGanzI64};
  }
  const MethodDecl* md = lookupSuperMethod(*owner, s.Method);
  if (md == nullptr) return makeUnknownSuperMethodError(*owner, s.Method, s.Pos());
  // Guards the loop below, which reads the parameter types and names by the argument's index.
  if (s.Args.size() != md->ParamNames.size()) {
    return errorAt(s, base::Format(msg::SuperArity, s.Method, md->ParamNames.size(),
                                   md->DefiningClass, md->Name, s.Args.size()));
  }
  BrumoType firstArg = TypUnbekannt;
  for (size_t i = 0; i < s.Args.size(); i++) {
    auto r = walkExpression(s.Args[i].get());
    if (!r) return r.error();
    if (i == 0) firstArg = r->Type;
    BrumoType p = (*md->Params)[i];
    if (!classArgumentFits(p, r->Type)) {
      return errorAt(s, base::Format(msg::SuperParamType, s.Method, md->ParamNames[i],
                                     brumoTypeUserName(p), brumoTypeUserName(r->Type)));
    }
  }
  if (s.Args.size() == 1 && isMagicWithObjectParam(md->Name)) {
    // One check is enough here, while walkClassArgs goes through the subclasses too: a super call
    // always runs the method found above, and no override can take its place.
    if (auto c = checkMagicArg(*md, *s.Args[0], firstArg); !c) return c.error();
  }
  // The return type is looked up through the declaring class, which may be a distant ancestor. If
  // that class has no schema, the entry's own type is used, even when it is still unknown.
  const ClassSchema* definer = prog.Classes.find(md->DefiningClass);
  return Typed{{}, definer != nullptr ? methodReturnType(prog, *definer, *md) : md->ReturnTyp};
}

}  // namespace brumo::llvm::infer
