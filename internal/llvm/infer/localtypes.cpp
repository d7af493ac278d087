// localtypes.cpp — the pre-walk over declarations and the quick queries.
#include "internal/llvm/infer/localtypes.h"

#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Works out types and class names for the expressions of one callable's body, or of the top level,
// from its declarations alone. The constructor settles how lists that get changed are held, then a
// pre-walk fills locals, localClasses and localElemClasses in declaration order; each value is
// typed against the entries made so far, so a name declared from an earlier one follows it. With
// Widened, a look at those entries may change the type of some lists, and the walk is then run
// again from empty maps. The queries call one another down the expression tree and answer
// TypUnbekannt or an empty string where nothing is known.
LocalTypes::LocalTypes(const FuncInfo& fn, const ProgramInfo& pi, const TypeMap* globals,
                       MutatedLists mutated)
    : fn(fn), pi(pi), globals(globals) {
  // widenMutatedLists reads fn.Decl->Body without a test of its own. It relies on this condition:
  // without a body mutatedLists stays empty, and the constructor never calls it.
  if (mutated == MutatedLists::Widened && fn.Decl != nullptr && fn.Decl->Body != nullptr) {
    mutatedLists = gatherMutatorBoundVars(fn.Decl->Body.get());
  }
  if (mutated == MutatedLists::AsWalked) {
    // Must be set before the pre-walk, because declare reads it to choose its branch. It also
    // keeps the constructor from widening afterwards, which needs a declaration's body that the
    // top level does not have.
    keepConfinedOnly = true;
    mutatedLists = fn.MutatorBoundVars;
    for (const auto& [name, elem] : fn.ConfinedElemTypes) {
      // An element type without a homogeneous list type gets no entry here, and declare then holds
      // the list as TypBoxedListAny.
      if (auto typed = listTypeFor(elem); typed && isHomogeneousBoxedList(*typed)) {
        confined[name] = *typed;
      }
    }
  }
  preWalk();
  // Comes after the pre-walk because the decision compares the types that walk put into locals.
  if (!mutatedLists.empty() && !keepConfinedOnly) widenMutatedLists();
}

// Global lists are widened by the callers through `globals`; the locals of
// a body are widened here, and the body is walked again so that names
// declared from them follow.
void LocalTypes::widenMutatedLists() {
  for (const std::string& name : mutatedLists) {
    auto it = locals.find(name);
    // A changed name without an entry, such as one whose value had no known type, has nothing to
    // widen or narrow.
    if (it == locals.end()) continue;
    // Being generic is not enough: declaredEmpty tells a list that is generic only for want of
    // elements from one whose value was generic already. Only the former may take the type of what
    // is put into it later.
    if (it->second == TypBoxedListAny && declaredEmpty.count(name) != 0) {
      BrumoType elem = confinedElemType(name, fn.Decl->Body->Statements, pi, *this);
      if (auto typed = listTypeFor(elem); typed && isHomogeneousBoxedList(*typed)) {
        narrowed[name] = *typed;
      }
      continue;
    }
    if (!isHomogeneousBoxedList(it->second)) continue;
    // The list keeps its type only if the element type found over the whole body equals its own.
    // Any other answer puts it into widened, and the second walk declares it as TypBoxedListAny.
    if (confinedElemType(name, fn.Decl->Body->Statements, pi, *this) !=
        elementTypeOfList(it->second)) {
      widened.insert(name);
    }
  }
  if (widened.empty() && narrowed.empty()) return;
  // The setters skip unknown types and empty class names, so an entry from the first walk would
  // survive where the second one finds nothing. The maps therefore start empty again. narrowed,
  // widened and declaredEmpty must stay, as declare reads the first two during the walk that
  // follows.
  locals.clear();
  localClasses.clear();
  localElemClasses.clear();
  catchVars.clear();
  preWalk();
}

void LocalTypes::preWalk() {
  if (fn.Decl != nullptr) {
    preWalkStatement(fn.Decl->Body.get());
    return;
  }
  // The top level is recognised by address, so a caller has to pass pi.Top itself; a copy of it
  // would declare nothing.
  if (&fn != &pi.Top || pi.TopStatements == nullptr) return;
  for (const parser::StatementPtr& s : pi.topStatements()) {
    // A function's locals belong to that function's own typing and must not land in the maps of
    // the top level.
    if (s->Kind == NodeKind::FunctionDecl) continue;
    preWalkStatement(s.get());
  }
}

// A local of that name hides the module, and in a function, as for the
// checking walker, a variable of the program.
bool LocalTypes::isModuleName(const std::string& name) const {
  if (locals.contains(name) || !isStdlibModule(name)) return false;
  // At the top level the program's variables are the locals already tested above, so the global
  // maps need not be asked.
  if (&fn == &pi.Top) return true;
  return !(globals != nullptr && globals->contains(name)) && !pi.GlobalTypes.contains(name);
}

// Creates the parent's typing once and keeps it, handing on the globals pointer held at that
// moment. The parent has an enclosing() of its own, so a closure inside a closure reaches outward
// one callable at a time. A parent that is not found leaves the cache empty and gives null.
const LocalTypes* LocalTypes::enclosing() const {
  if (!fn.IsClosure || fn.ParentFunc.empty()) return nullptr;
  if (!enclosingTypes) {
    const FuncInfo* parent = fn.ParentFunc == TopLevelName ? &pi.Top : pi.Funcs.find(fn.ParentFunc);
    if (parent == nullptr) return nullptr;
    enclosingTypes = std::make_unique<LocalTypes>(*parent, pi, globals);
  }
  return enclosingTypes.get();
}

void LocalTypes::reseedWithGlobals() {
  // Only of use once globals can answer more than before: a local whose value could not be typed
  // has no entry, and the repeated walk may now supply one. The flag has to be lowered again, or
  // later calls of the setters would no longer overwrite.
  gapsOnly = true;
  preWalk();
  gapsOnly = false;
}

void LocalTypes::setLocal(const std::string& name, BrumoType t) {
  // Entries are keyed by name alone, without block scope. Outside gap filling, a later declaration
  // of the same name in the walk replaces the earlier type.
  if (gapsOnly && locals.count(name) != 0) return;
  locals[name] = t;
}

void LocalTypes::setLocalClass(const std::string& name, std::string cn) {
  // An empty name is never stored, so an entry in the map means that the class is known.
  if (cn.empty() || (gapsOnly && localClasses.count(name) != 0)) return;
  localClasses[name] = std::move(cn);
}

void LocalTypes::setLocalElemClass(const std::string& name, std::string ecn) {
  if (ecn.empty() || (gapsOnly && localElemClasses.count(name) != 0)) return;
  localElemClasses[name] = std::move(ecn);
}

// The names a statement declares, with their types, in the order they are
// declared. Expressions, nested functions and classes are not entered.
void LocalTypes::preWalkStatement(const parser::Statement* s) {
  // Pre decides how far the walk descends: declarations are handled whole and skipped, statements
  // that nest others are entered. All types go through lt's setters, which honour gapsOnly, except
  // that of a catch variable.
  struct Declarations : parser::Visitor {
    LocalTypes& lt;
    explicit Declarations(LocalTypes& lt) : lt(lt) {}

    parser::Visit Pre(const parser::Node& n) {
      switch (n.Kind) {
        case NodeKind::VarDecl:
          declare(As<parser::VarDecl>(n)->Name, As<parser::VarDecl>(n)->Value.get());
          return parser::Visit::Skip;
        case NodeKind::ConstDecl:
          declare(As<parser::ConstDecl>(n)->Name, As<parser::ConstDecl>(n)->Value.get());
          return parser::Visit::Skip;
        case NodeKind::ForStatement:
          // The loop variable is entered before the children are walked, so that declarations in
          // the loop body can be typed from it.
          lt.setLocal(As<parser::ForStatement>(n)->Var, TypGanzI64);
          return parser::Visit::Children;
        case NodeKind::ForEachStatement: {
          auto* f = As<parser::ForEachStatement>(n);
          BrumoType t = lt.exprType(f->Collection.get());
          // With two names the loop runs over a map: Key gets the string type and Value the map's
          // value type. With one name it runs over a list, and it is Key that receives the
          // element. Over a list of TypGanzI64, for instance, Key becomes TypGanzI64. Two names
          // over anything but a map declare nothing.
          if (!f->Value.empty()) {
            if (isBoxedMap(t)) {
              lt.setLocal(f->Key, TypBoxedString);
              lt.setLocal(f->Value, valueTypeOfMap(t));
            }
          } else if (auto elem = elementTypeOfList(t)) {
            if (*elem != TypUnbekannt) lt.setLocal(f->Key, *elem);
            lt.setLocalClass(f->Key, lt.listElemClassName(f->Collection.get()));
          }
          return parser::Visit::Children;
        }
        // The kinds are spelled out without a default, so a compiler that warns about unhandled
        // enumerators points here when a new kind is added.
        case BRUMO_EXPRESSION_KINDS:
        case BRUMO_PATTERN_KINDS:
        case NodeKind::ExpressionStatement:
        case NodeKind::Block:
        case NodeKind::IfStatement:
        case NodeKind::WhileStatement:
        case NodeKind::BreakStatement:
        case NodeKind::ContinueStatement:
        case NodeKind::SwitchStatement:
        case NodeKind::FunctionDecl:
        case NodeKind::ReturnStatement:
        case NodeKind::ImportStatement:
        case NodeKind::ExportStatement:
        case NodeKind::TryStatement:
        case NodeKind::ThrowStatement:
        case NodeKind::ClassDecl:
          break;
      }
      return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
    }
    // A caught error is always an instance, also while only gaps are filled.
    void EnterBody(const parser::Node& owner) {
      auto* t = As<parser::TryStatement>(owner);
      if (t == nullptr || t->CatchVarName.empty()) return;
      lt.locals[t->CatchVarName] = TypClassInstance;
      // Remembered apart from locals because the instance has no known class: exprType uses this
      // set to give the error's fields their types without a class schema.
      lt.catchVars.insert(t->CatchVarName);
    }

    // Types the value first, then corrects the result for lists that get changed. With AsDeclared
    // mutatedLists is empty, so neither branch applies and the value's own type stands.
    void declare(const std::string& name, const parser::Expression* value) {
      BrumoType t = lt.exprType(value);
      if (lt.keepConfinedOnly && lt.mutatedLists.count(name) != 0) {
        // A list stays typed only while its values keep its element type.
        auto c = lt.confined.find(name);
        auto* list = parser::AsListLiteral(value);
        // exprType answers TypUnbekannt for an empty literal, so the type has to come from
        // confined or be generic.
        if (list != nullptr && list->Elements.empty()) {
          t = c != lt.confined.end() ? c->second : TypBoxedListAny;
        } else if (isHomogeneousBoxedList(t) && (c == lt.confined.end() || c->second != t)) {
          t = TypBoxedListAny;
        }
      } else if (lt.mutatedLists.count(name) != 0) {
        auto* list = parser::AsListLiteral(value);
        if (list != nullptr && list->Elements.empty()) {
          lt.declaredEmpty.insert(name);
          // narrowed is still empty in the first walk, so an empty literal starts out as
          // TypBoxedListAny. If widenMutatedLists finds one element type for it, the second walk
          // takes the typed list from here.
          auto n = lt.narrowed.find(name);
          t = n != lt.narrowed.end() ? n->second : TypBoxedListAny;
        } else if (lt.widened.count(name) != 0 && isHomogeneousBoxedList(t)) {
          t = TypBoxedListAny;
        }
      }
      // An unknown type leaves no entry, which is the gap that reseedWithGlobals can fill later.
      if (t != TypUnbekannt) lt.setLocal(name, t);
      lt.setLocalClass(name, lt.exprClassName(value));
      lt.setLocalElemClass(name, lt.listElemClassName(value));
    }
  };
  Declarations d(*this);
  parser::Walk(s, d);
}

// The position found here also indexes Params, ParamClassNames and ParamElemClassNames. Each of
// these may be shorter than ParamNames, so callers compare it with the size before reading.
int LocalTypes::paramIndex(std::string_view name) const {
  for (size_t i = 0; i < fn.ParamNames.size(); i++) {
    if (fn.ParamNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool LocalTypes::isOpenParam(const parser::Expression* e) const {
  auto* id = As<parser::Identifier>(e);
  int p = id != nullptr ? paramIndex(id->Name) : -1;
  // A parameter beyond the end of Params counts as open too. With two names and one entry in
  // Params, the second has p = 1, which is not below the size 1, and fn.Params[1] is never read.
  return p >= 0 && (p >= static_cast<int>(fn.Params.size()) || fn.Params[p] == TypUnbekannt);
}

BrumoType LocalTypes::callType(const parser::CallExpression& c) const {
  // A plain name is settled inside this block, whatever is found. A member target is tried as a
  // module function first and as a method after that.
  if (auto* id = As<parser::Identifier>(c.Target.get())) {
    // A function value of that name, then the built-in, as the walker finds
    // them; a program function of the name is no built-in.
    if (const FuncInfo* f = calleeByName(pi, fn, id->Name)) return f->ReturnTyp;
    if (const BuiltinSpec* b = lookupBuiltinCall(pi, id->Name)) {
      // Every entry takes one argument at most in its rule's first place.
      // An argument left out stays out: frage() has the type of frage("> ").
      BrumoType args[1] = {TypUnbekannt};
      // Stays empty when the built-in takes no argument or none was given, so that its rule sees
      // an argument count of zero. Otherwise it points into args, which has to live until the rule
      // has run.
      std::span<const BrumoType> types;
      if (b->ArgCount >= 1 && !c.Args.empty()) {
        args[0] = exprType(c.Args[0].get());
        types = std::span<const BrumoType>(args, 1);
      }
      return b->ResolveType(*b, types, c.Pos()).Type;
    }
    return TypUnbekannt;
  }
  // A module call has the result type of the record for its argument count.
  if (auto* m = As<parser::MemberExpression>(c.Target.get()); m != nullptr && !m->Safe) {
    auto* id = As<parser::Identifier>(m->Target.get());
    if (id != nullptr && isModuleName(id->Name)) {
      if (auto sig = lookupStdlibFunc(id->Name, m->Name)) {
        bool liste = id->Name == "liste";
        // Where the argument count alone picks the overload, the arguments need not be typed. The
        // module liste is excepted, since its results depend on the types of the lists passed.
        if (!stdlibNeedsTypedDispatch(*sig, c.Args.size()) && !liste) {
          return resolveStdlibOverload(*sig, c.Args.size()).ReturnType;
        }
        // Overloads by argument types and by the result of the function
        // passed, as the check chooses them.
        std::set<size_t> slots = stdlibFuncSlots(*sig, c.Args.size());
        // Function slots keep the preset TypFunktion, and only the other arguments are typed. With
        // two arguments and slot 1 taking a function, types becomes the type of the first argument
        // followed by TypFunktion, and closureRet is the return type of the function passed. If
        // several slots hold known functions, the last one counts.
        std::vector<BrumoType> types(c.Args.size(), TypFunktion);
        BrumoType closureRet = TypUnbekannt;
        for (size_t i = 0; i < c.Args.size(); i++) {
          if (!slots.contains(i)) {
            types[i] = exprType(c.Args[i].get());
          } else if (const FuncInfo* f = pi.Funcs.find(closureKeyForArg(c.Args[i].get()))) {
            closureRet = f->ReturnTyp;
          }
        }
        StdlibSig chosen = stdlibNeedsTypedDispatch(*sig, c.Args.size())
                               ? resolveHOByClosureReturn(*sig, types, closureRet)
                               : resolveStdlibOverload(*sig, c.Args.size());
        // A liste function keeps a typed list's kind, as the check types it.
        if (liste) {
          if (BrumoType r = listeCallResultType(chosen, types); r != TypUnbekannt) return r;
          // On a parameter not typed yet, a list result is not known yet
          // either: a liste<beliebig> taken now would meet the typed list
          // that a later round gives the parameter as a conflict that no
          // round takes back (f(f([x])) with x from a call). The last round
          // has every parameter typed. Where the list's element type picks
          // the overload (gefiltert, abgebildet), the first one's typed list
          // is not known either.
          if (isBoxedList(chosen.ReturnType) && !chosen.ParamTypes.empty() &&
              isBoxedList(chosen.ParamTypes[0]) && !c.Args.empty() &&
              isOpenParam(c.Args[0].get())) {
            return TypUnbekannt;
          }
        }
        return chosen.ReturnType;
      }
    }
  }
  if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
    if (const FuncInfo* f = methodRecord(pi, receiverClass(m->Target.get()), m->Name)) {
      // A safe call can yield nothing in place of a result, so the return type is made nullable. A
      // type without a nullable form gives TypUnbekannt.
      if (m->Safe) return nullableTypeFor(f->ReturnTyp).value_or(TypUnbekannt);
      return f->ReturnTyp;
    }
  }
  return TypUnbekannt;
}

BrumoType LocalTypes::exprType(const parser::Expression* e) const {
  if (e == nullptr) return TypUnbekannt;
  switch (e->Kind) {
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
      return literalType(e);
    case NodeKind::InterpolatedString:
      return TypBoxedString;
    case NodeKind::LogicalOp:
      return TypBoolI1;
    case NodeKind::NilLiteral:
      return TypNichts;
    case NodeKind::NewExpression:
      return TypClassInstance;
    case NodeKind::ThisExpression:
      return fn.OwnerClass != nullptr ? TypClassInstance : TypUnbekannt;
    case NodeKind::FunctionLiteral:
      return TypFunktion;
    case NodeKind::UnaryOp: {
      auto* u = As<parser::UnaryOp>(*e);
      if (u->Code == parser::Operator::Not) return TypBoolI1;
      // Every operator other than Not is taken to keep the type of its operand.
      return exprType(u->Operand.get());
    }
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      if (zahltyp::IstVergleich(b->Code)) return TypBoolI1;
      BrumoType l = exprType(b->Left.get());
      BrumoType r = exprType(b->Right.get());
      if (l != TypUnbekannt && r != TypUnbekannt) {
        if (auto t = binaryOpType(b->Code, b->Op, l, r)) return *t;
      }
      // An operand not known yet, or a pair the walker refuses (it says so
      // at the operator, before anything meets the type given here).
      NumResult n = numArithErgebnis(b->Code, l, r);
      if (n.isZahlPaar) return n.ok ? n.res : TypUnbekannt;
      // A number beside a side not known yet says nothing of the result
      // (ganz / ganz is a dezimal, ganz + komma a komma): guessing the known
      // side's type would make a conflict that no later round takes back.
      if ((l == TypUnbekannt && isNumberType(r)) || (r == TypUnbekannt && isNumberType(l))) {
        return TypUnbekannt;
      }
      // Reached by pairs that no rule above has settled. A string on the left and an unknown right
      // side give the string type here; with both sides unknown the answer is r, which is
      // TypUnbekannt as well.
      return l != TypUnbekannt ? l : r;
    }
    case NodeKind::Identifier: {
      const std::string& name = As<parser::Identifier>(*e)->Name;
      int p = paramIndex(name);
      // A parameter ends the search even when its type is still open. Going on would give it the
      // type of a global that merely shares its name.
      if (p >= 0) return p < static_cast<int>(fn.Params.size()) ? fn.Params[p] : TypUnbekannt;
      if (auto it = locals.find(name); it != locals.end()) return it->second;
      if (const LocalTypes* outer = enclosing()) {
        // An unknown answer from the callable around does not end the search; the global maps are
        // still asked. The caller's globals come before pi.GlobalTypes, and a function's name
        // counts last, so a variable hides it.
        if (BrumoType t = outer->exprType(e); t != TypUnbekannt) return t;
      }
      if (globals != nullptr) {
        if (auto it = globals->find(name); it != globals->end()) return it->second;
      }
      if (auto it = pi.GlobalTypes.find(name); it != pi.GlobalTypes.end()) return it->second;
      if (topLevelFunction(pi, name) != nullptr) return TypFunktion;
      return TypUnbekannt;
    }
    // The type is that of the variable assigned to, not that of the value. Only parameters and
    // locals are consulted; an assignment to a field or an index gives TypUnbekannt.
    case NodeKind::Assignment: {
      auto* id = As<parser::Identifier>(As<parser::Assignment>(*e)->Target.get());
      if (id == nullptr) return TypUnbekannt;
      int p = paramIndex(id->Name);
      if (p >= 0) return p < static_cast<int>(fn.Params.size()) ? fn.Params[p] : TypUnbekannt;
      if (auto it = locals.find(id->Name); it != locals.end()) return it->second;
      return TypUnbekannt;
    }
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral: {
      auto* l = parser::AsListLiteral(e);
      if (l->Elements.empty()) return TypUnbekannt;
      // The first element alone decides the list's type; later elements are not looked at.
      return listTypeFor(exprType(l->Elements[0].get())).value_or(TypUnbekannt);
    }
    case NodeKind::MapLiteral: {
      auto* m = As<parser::MapLiteral>(*e);
      if (m->Pairs.empty()) return TypUnbekannt;
      BrumoType v = exprType(m->Pairs[0].Value.get());
      if (v == TypBoxedValue) return TypBoxedMapAny;
      for (size_t i = 1; i < m->Pairs.size(); i++) {
        BrumoType t = exprType(m->Pairs[i].Value.get());
        // Two known value types that differ make the map generic: a string followed by a boolean
        // gives TypBoxedMapAny. An unknown value does not count against the first, so a boolean
        // followed by an unknown still gives the map type for booleans.
        if (t != TypUnbekannt && v != TypUnbekannt && t != v) return TypBoxedMapAny;
      }
      return mapTypeFor(v).value_or(TypUnbekannt);
    }
    case NodeKind::IndexExpression: {
      BrumoType t = exprType(As<parser::IndexExpression>(*e)->Target.get());
      return indexReadType(t).value_or(TypUnbekannt);
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      // With a default at hand, reading a map gives its plain value type. Typing the left side as
      // a whole would give the answer of indexReadType instead, so the map is looked at directly.
      if (auto* idx = As<parser::IndexExpression>(c->Left.get())) {
        BrumoType t = exprType(idx->Target.get());
        if (isBoxedMap(t)) return valueTypeOfMap(t);
      }
      BrumoType l = exprType(c->Left.get());
      // A boxed value tells nothing about its content, so the default's type is taken. A nullable
      // left side loses its nullability, and any other left side gives no answer.
      if (l == TypBoxedValue) return exprType(c->Right.get());
      if (isNullable(l)) return elementTypeOfNullable(l);
      return TypUnbekannt;
    }
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(*e);
      // A module constant, else a field.
      if (auto* id = As<parser::Identifier>(m->Target.get());
          id != nullptr && !m->Safe && isModuleName(id->Name)) {
        // A name the module does not have as a constant falls through to the field lookup below.
        if (auto k = lookupStdlibConst(id->Name, m->Name)) return k->Type;
      }
      const ClassSchema* cls = receiverClass(m->Target.get());
      const FieldDecl* f = cls != nullptr ? cls->FieldByName(m->Name) : nullptr;
      if (f == nullptr) {
        // The fields every caught error has.
        auto* id = As<parser::Identifier>(m->Target.get());
        // Only a receiver without a known class may be a caught error. Where the class is known
        // and lacks the field, the answer stays unknown.
        if (cls != nullptr || m->Safe || id == nullptr || !isCatchVar(id->Name)) {
          return TypUnbekannt;
        }
        return caughtErrorFieldType(m->Name).value_or(TypUnbekannt);
      }
      if (m->Safe) return nullableTypeFor(f->Typ).value_or(TypUnbekannt);
      return f->Typ;
    }
    case NodeKind::CallExpression:
      return callType(*As<parser::CallExpression>(*e));
    case NodeKind::SuperCallExpression: {
      const FuncInfo* f = superCallee(*As<parser::SuperCallExpression>(*e));
      return f != nullptr ? f->ReturnTyp : TypUnbekannt;
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::MembershipExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return TypUnbekannt;
}

std::string LocalTypes::exprClassName(const parser::Expression* e) const {
  if (e == nullptr) return {};
  switch (e->Kind) {
    case NodeKind::Identifier: {
      const std::string& name = As<parser::Identifier>(*e)->Name;
      int p = paramIndex(name);
      if (p >= 0)
        return p < static_cast<int>(fn.ParamClassNames.size()) ? fn.ParamClassNames[p] : "";
      if (auto it = localClasses.find(name); it != localClasses.end()) return it->second;
      // A local without a known class still hides a global of the same name, whose class must not
      // be reported for it.
      if (locals.count(name) != 0) return {};
      auto g = pi.GlobalClassNames.find(name);
      return g == pi.GlobalClassNames.end() ? std::string() : g->second;
    }
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(*e);
      const ClassSchema* cls = receiverClass(m->Target.get());
      const FieldDecl* f = cls != nullptr ? cls->FieldByName(m->Name) : nullptr;
      return f != nullptr ? f->ClassName : "";
    }
    case NodeKind::NewExpression:
      return As<parser::NewExpression>(*e)->ClassName;
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      // Either side can be the result, so the class has to fit both.
      return commonInstanceClass(pi, exprClassName(c->Left.get()), exprClassName(c->Right.get()));
    }
    case NodeKind::IndexExpression:
      return listElemClassName(As<parser::IndexExpression>(*e)->Target.get());
    case NodeKind::ThisExpression:
      return fn.OwnerClass != nullptr ? fn.OwnerClass->Name : "";
    case NodeKind::CallExpression:
    case NodeKind::SuperCallExpression: {
      const FuncInfo* f = e->Kind == NodeKind::CallExpression
                              ? callee(*As<parser::CallExpression>(*e))
                              : superCallee(*As<parser::SuperCallExpression>(*e));
      // For a function returning TypBoxedListClass, ReturnClassName names the class of the
      // elements. The list itself has no class, and listElemClassName is the query that reads the
      // name in that case.
      if (f == nullptr || f->ReturnTyp == TypBoxedListClass) return {};
      return f->ReturnClassName;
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
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return {};
}

// Looks up methods and functions by name only; calls into modules are sorted out by callType and
// listElemClassName before they come here.
const FuncInfo* LocalTypes::callee(const parser::CallExpression& c) const {
  if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
    return methodRecord(pi, receiverClass(m->Target.get()), m->Name);
  }
  auto* id = As<parser::Identifier>(c.Target.get());
  return id != nullptr ? calleeByName(pi, fn, id->Name) : nullptr;
}

const FuncInfo* LocalTypes::superCallee(const parser::SuperCallExpression& s) const {
  return superMethodRecord(pi, fn.OwnerClass, s.Method);
}

// Resolves chains together with exprClassName: for a.b.c the receiver is a.b, whose class is that
// of field b, found in turn through the class of a. An unknown link anywhere makes the result
// null.
const ClassSchema* LocalTypes::receiverClass(const parser::Expression* target) const {
  if (target != nullptr && target->Kind == NodeKind::ThisExpression) return fn.OwnerClass;
  std::string cn = exprClassName(target);
  return cn.empty() ? nullptr : pi.Classes.find(cn);
}

bool LocalTypes::isCatchVar(const std::string& name) const {
  // Has to come before the test of locals, because EnterBody enters a catch variable there as
  // well. Any other parameter or local of that name hides a catch variable of the callable around,
  // so the search stops at it.
  if (catchVars.count(name) != 0) return true;
  if (paramIndex(name) >= 0 || locals.count(name) != 0) return false;
  const LocalTypes* outer = enclosing();
  return outer != nullptr && outer->isCatchVar(name);
}

std::string LocalTypes::closureKeyForArg(const parser::Expression* arg) const {
  if (auto* lit = As<parser::FunctionLiteral>(arg)) {
    // A literal is found by the address of its syntax node, a named function through its record.
    // Both give the key under which pi.Funcs is searched.
    auto it = pi.ClosureLit.find(lit);
    return it == pi.ClosureLit.end() ? std::string() : it->second;
  }
  if (auto* id = As<parser::Identifier>(arg)) {
    const FuncInfo* f = calleeByName(pi, fn, id->Name);
    if (f != nullptr) return f->Name;
  }
  return {};
}

// A call of a function of module `liste`.
static const parser::MemberExpression* listeMember(const parser::CallExpression& c) {
  auto* m = As<parser::MemberExpression>(c.Target.get());
  if (m == nullptr) return nullptr;
  auto* target = As<parser::Identifier>(m->Target.get());
  return target != nullptr && target->Name == "liste" ? m : nullptr;
}

std::string LocalTypes::listElemClassName(const parser::Expression* e) const {
  if (e == nullptr) return {};
  switch (e->Kind) {
    case NodeKind::Identifier: {
      const std::string& name = As<parser::Identifier>(*e)->Name;
      if (int p = paramIndex(name); p >= 0) {
        return p < static_cast<int>(fn.ParamElemClassNames.size()) ? fn.ParamElemClassNames[p] : "";
      }
      if (auto it = localElemClasses.find(name); it != localElemClasses.end()) return it->second;
      // As in exprClassName, a local without a known element class hides the global of that name.
      if (locals.count(name) != 0) return {};
      if (auto it = pi.GlobalElemClassNames.find(name); it != pi.GlobalElemClassNames.end()) {
        return it->second;
      }
      return {};
    }
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(*e);
      const ClassSchema* cls = receiverClass(m->Target.get());
      const FieldDecl* f = cls != nullptr ? cls->FieldByName(m->Name) : nullptr;
      // ElemClassName counts only for a field that is a list of objects.
      return f != nullptr && f->Typ == TypBoxedListClass ? f->ElemClassName : "";
    }
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*e);
      const parser::MemberExpression* m = listeMember(*c);
      if (m == nullptr) {
        // A function or method that returns a list of objects of one class.
        const FuncInfo* f = callee(*c);
        return f != nullptr && f->ReturnTyp == TypBoxedListClass ? f->ReturnClassName : "";
      }
      // Protects the back() and the Args[0] below, which need at least one argument.
      if (c->Args.empty()) return {};
      // The elements of these results are made by the function passed as the last argument, so its
      // return class is the element class. For the other functions of liste the class is taken
      // from the elements of the first argument.
      if (m->Name == "abgebildet" || m->Name == "gezippt_mit") {
        const FuncInfo* f = pi.Funcs.find(closureKeyForArg(c->Args.back().get()));
        return f != nullptr ? f->ReturnClassName : "";
      }
      return listElemClassName(c->Args[0].get());
    }
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral: {
      auto* l = parser::AsListLiteral(e);
      // The type test makes sure that the elements are objects; the class of the first then stands
      // for the whole list.
      if (l->Elements.empty() || exprType(e) != TypBoxedListClass) return {};
      return exprClassName(l->Elements[0].get());
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::BinaryOp:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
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
  return {};
}

}  // namespace brumo::llvm::infer
