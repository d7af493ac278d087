// placement.cpp — the one place that decides how a list or map reaches a
// beliebig place. Built programs keep a typed map's values raw (a map of
// ganz holds numbers, a map of text text objects) and box a typed list as a
// copy; beliebig code writes boxed values. So:
//  - a literal that a beliebig place takes is made with boxed storage: no
//    other name holds it, and every later write fits;
//  - a typed list or map that another name holds and that reaches a
//    beliebig place is followed through names, fields, parameters, results,
//    loops and the elements of lists and maps; a write through a beliebig
//    value that may be it is refused, since it would store a handle where a
//    number belongs, or change a copy.
// Names are followed by name across the whole program, fields by field
// name: coarser than scopes, never missing a road.
#include "internal/llvm/infer/placement.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/sharing.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

// A list or map whose storage holds values of one kind: a typed map, a
// typed or nested list, a list of texts' lists or of maps.
bool typedStorage(BrumoType t) {
  return isHomogeneousBoxedMap(t) || (t >= TypBoxedListGanz && t <= TypBoxedListMapAny) ||
         isNestedListType(t);
}

bool beliebigPlace(BrumoType t) {
  return t == TypBoxedValue || t == TypBoxedMapAny || t == TypBoxedListAny;
}

// The typed lists and maps (the first of each found) a value may be.
struct Kinds {
  BrumoType Map = TypUnbekannt;
  BrumoType List = TypUnbekannt;

  bool empty() const { return Map == TypUnbekannt && List == TypUnbekannt; }
  bool add(const Kinds& o) {
    bool grew = false;
    if (Map == TypUnbekannt && o.Map != TypUnbekannt) Map = o.Map, grew = true;
    if (List == TypUnbekannt && o.List != TypUnbekannt) List = o.List, grew = true;
    return grew;
  }
  void addType(BrumoType t) {
    if (isHomogeneousBoxedMap(t)) {
      if (Map == TypUnbekannt) Map = t;
    } else if (List == TypUnbekannt) {
      List = t;
    }
  }
};

// What a value may be (Self) and what it may hold at any depth (Inner).
struct Reach {
  Kinds Self, Inner;

  bool add(const Reach& o) {
    const bool a = Self.add(o.Self);
    const bool b = Inner.add(o.Inner);
    return a || b;
  }
  Kinds all() const {
    Kinds k = Self;
    k.add(Inner);
    return k;
  }
  // An element of this value.
  Reach element() const { return Reach{Inner, Inner}; }
};

class Placement {
 public:
  explicit Placement(ProgramInfo& pi) : pi(pi) {
    bodies.push_back({&pi.Top, &pi.topStatements()});
    for (auto& [key, f] : pi.Funcs) add(f);
    for (auto& [key, f] : pi.NeuInfos) add(f);
  }

  base::Result<void, InferenceError> run() {
    phase = Phase::Promote;
    walkAll();
    phase = Phase::Follow;
    for (grew = true; grew;) {
      grew = false;
      walkAll();
    }
    phase = Phase::Check;
    walkAll();
    if (refusal) return *refusal;
    return {};
  }

 private:
  enum class Phase { Promote, Follow, Check };

  ProgramInfo& pi;
  std::vector<std::pair<const FuncInfo*, const std::vector<parser::StatementPtr>*>> bodies;
  Phase phase = Phase::Promote;
  bool grew = false;
  const FuncInfo* current = nullptr;
  std::optional<InferenceError> refusal;
  std::unordered_map<std::string, Reach> names;
  std::unordered_map<std::string, Reach> fields;
  std::unordered_map<const FuncInfo*, Reach> results;

  void add(const FuncInfo& f) {
    if (f.Decl != nullptr && f.Decl->Body != nullptr)
      bodies.push_back({&f, &f.Decl->Body->Statements});
  }

  void walkAll() {
    for (const auto& [f, stmts] : bodies) {
      current = f;
      for (const parser::StatementPtr& s : *stmts) {
        parser::ForEachNode(s.get(), [&](const parser::Node* n) {
          if (parser::IsOwnScope(n->Kind)) return false;
          visit(*n);
          return !refusal;
        });
      }
    }
  }

  BrumoType typeOf(const parser::Node* e) const {
    return e == nullptr ? TypUnbekannt : pi.ExprTypes.find(*e).value_or(TypUnbekannt);
  }

  void grow(Reach& into, const Reach& r) { grew = into.add(r) || grew; }
  void growInner(Reach& into, const Kinds& k) { grew = into.Inner.add(k) || grew; }

  // ---- the places values go to ----

  // The type a place of a list of type T gives its elements.
  static BrumoType elementPlace(BrumoType t) {
    if (t == TypBoxedListAny) return TypBoxedValue;
    if (t == TypBoxedListMapAny) return TypBoxedMapAny;
    return elementTypeOfList(t).value_or(TypUnbekannt);
  }
  static BrumoType valuePlace(BrumoType t) {
    return t == TypBoxedMapAny ? TypBoxedValue : valueTypeOfMap(t);
  }

  // A literal made right where a beliebig place takes it gets boxed
  // storage, and so do the literals inside it.
  void promote(const parser::Expression* v, BrumoType place) {
    if (v == nullptr || !beliebigPlace(place)) return;
    const BrumoType t = typeOf(v);
    if (!typedStorage(t) || t == place) return;
    if (auto* m = As<parser::MapLiteral>(v)) {
      pi.ExprTypes.record(*m, TypBoxedMapAny);
      for (const parser::MapPair& p : m->Pairs) promote(p.Value.get(), TypBoxedValue);
    } else if (auto* l = As<parser::ListLiteral>(v)) {
      pi.ExprTypes.record(*l, TypBoxedListAny);
      for (const parser::ExpressionPtr& e : l->Elements) promote(e.get(), TypBoxedValue);
    }
  }

  // What VALUE may be once a place of type PLACE holds it: a typed list or
  // map of its own that a beliebig place takes is one another name holds.
  // A BINDING of a variable is judged at the binding when it copies.
  Reach placed(const parser::Expression* value, BrumoType place, bool binding = false) {
    if (value == nullptr) return {};
    if (phase == Phase::Promote) {
      promote(value, place);
      return {};
    }
    Reach r = reach(*value);
    const BrumoType t = typeOf(value);
    if (typedStorage(t) && t != place && (beliebigPlace(place) || place == TypUnbekannt) &&
        !copiedFresh(*value, t) && !(binding && bindingRefused(*value, place, t)))
      r.Self.addType(t);
    return r;
  }

  // A flat typed list becomes beliebig as a copy; one that a call has just
  // made is held by nothing else, so the copy cannot show.
  bool copiedFresh(const parser::Expression& value, BrumoType t) const {
    return t >= TypBoxedListGanz && t <= TypBoxedListText && makesOwnList(pi, &value);
  }

  // Code generation refuses wert.als_karte of a typed map and wert.als_liste
  // of a typed or nested list another name holds wherever the result may
  // be written, at the view (compiler_module.cpp).
  static bool viewRefused(BrumoType result, BrumoType arg) {
    if (result == TypBoxedMapAny) return isHomogeneousBoxedMap(arg);
    return result == TypBoxedListAny &&
           ((arg >= TypBoxedListGanz && arg <= TypBoxedListText) || isNestedListType(arg));
  }
  // Code generation refuses a liste<beliebig> variable bound to a typed
  // list another name holds, at the binding (copiesSharedList).
  bool bindingRefused(const parser::Expression& value, BrumoType place, BrumoType t) const {
    return place == TypBoxedListAny && t >= TypBoxedListGanz && t <= TypBoxedListText &&
           mayHandBackList(pi, value);
  }

  static size_t firstParam(const FuncInfo& f) {
    return !f.ParamNames.empty() && f.ParamNames[0] == "dies" ? 1 : 0;
  }
  static BrumoType paramType(const FuncInfo* f, size_t i) {
    if (f == nullptr) return TypUnbekannt;
    i += firstParam(*f);
    return i < f->Params.size() ? f->Params[i] : TypUnbekannt;
  }

  // The callables a call may run: the one the walker chose, or every
  // method, closure or function of that name.
  std::vector<const FuncInfo*> callees(const parser::CallExpression& c) const {
    const CallTarget t = pi.CallTargets.find(c);
    if (t.What == CallTarget::Callee::Function && t.Function != nullptr) return {t.Function};
    if (t.What == CallTarget::Callee::Builtin || t.What == CallTarget::Callee::Module) return {};
    // A variable's closure, or a method of that name of any class: an
    // object of a subclass runs its override.
    std::string name;
    if (auto* m = As<parser::MemberExpression>(c.Target.get())) {
      name = m->Name;
    } else if (auto* id = As<parser::Identifier>(c.Target.get())) {
      name = id->Name;
    }
    const bool byName = c.Target->Kind == NodeKind::Identifier;
    std::vector<const FuncInfo*> out;
    for (const auto& [key, f] : pi.Funcs) {
      if ((byName && f.IsClosure) || (f.Decl != nullptr && f.Decl->Name == name)) out.push_back(&f);
    }
    return out;
  }
  std::vector<const FuncInfo*> superCallees(const parser::SuperCallExpression& s) const {
    const ClassSchema* cls = current->OwnerClass;
    if (s.Method == "neu") {
      if (cls == nullptr || cls->Parent == nullptr) return {};
      const FuncInfo* f = pi.NeuInfos.find(cls->Parent->Name);
      return f != nullptr ? std::vector<const FuncInfo*>{f} : std::vector<const FuncInfo*>{};
    }
    if (const FuncInfo* f = superMethodRecord(pi, cls, s.Method)) return {f};
    return {};
  }

  // Arguments go to the parameters of every callable the call may run.
  // The callable whose parameter types the arguments are placed by: the
  // one the walker chose, the method of the receiver's class.
  const FuncInfo* chosen(const parser::CallExpression& c) const {
    const CallTarget t = pi.CallTargets.find(c);
    if (t.What == CallTarget::Callee::Function) return t.Function;
    if (auto* m = As<parser::MemberExpression>(c.Target.get()))
      return methodRecord(pi, pi.CallClasses.find(c), m->Name);
    return nullptr;
  }

  void intoParams(const std::vector<const FuncInfo*>& fs,
                  const std::vector<parser::ExpressionPtr>& args, const FuncInfo* by = nullptr) {
    if (by == nullptr && fs.size() == 1) by = fs[0];
    for (size_t i = 0; i < args.size(); i++) {
      BrumoType place = by != nullptr ? paramType(by, i) : TypUnbekannt;
      Reach r = placed(args[i].get(), place);
      if (phase != Phase::Follow) continue;
      for (const FuncInfo* f : fs) {
        const size_t p = i + firstParam(*f);
        if (p < f->ParamNames.size()) grow(names[f->ParamNames[p]], r);
      }
    }
  }

  // What a list or map that holds K from now on is known by.
  void holds(const parser::Expression* container, const Kinds& k) {
    if (container == nullptr || k.empty()) return;
    switch (container->Kind) {
      case NodeKind::Identifier:
        growInner(names[As<parser::Identifier>(container)->Name], k);
        return;
      case NodeKind::MemberExpression:
        growInner(fields[As<parser::MemberExpression>(container)->Name], k);
        return;
      case NodeKind::IndexExpression:
        holds(As<parser::IndexExpression>(container)->Target.get(), k);
        return;
      case NodeKind::CallExpression: {
        auto* c = As<parser::CallExpression>(container);
        const CallTarget t = pi.CallTargets.find(*c);
        if (t.What == CallTarget::Callee::Module && t.Overload != nullptr &&
            t.Overload->Result == SharedResult::Argument && !c->Args.empty()) {
          holds(c->Args[0].get(), k);
        }
        for (const FuncInfo* f : callees(*c)) growInner(results[f], k);
        return;
      }
      default:
        return;
    }
  }

  // The type of an assigned place; a variable's and a field's are their
  // records.
  BrumoType placeOf(const parser::Expression& target) const {
    if (std::optional<BrumoType> t = pi.ExprTypes.find(target)) return *t;
    if (auto* id = As<parser::Identifier>(&target)) return varType(id->Name);
    if (auto* m = As<parser::MemberExpression>(&target)) {
      if (const ClassSchema* cls = pi.CallClasses.find(*m)) {
        if (const FieldDecl* f = cls->FieldByName(m->Name)) return f->Typ;
      }
    }
    return TypUnbekannt;
  }

  BrumoType varType(const std::string& name) const {
    if (const VarInfo* v = current->Vars.find(name)) return v->Type;
    if (const VarInfo* v = pi.Top.Vars.find(name)) return v->Type;
    return TypUnbekannt;
  }

  void visit(const parser::Node& n) {
    switch (n.Kind) {
      // What a literal holds is worked out where the literal is read.
      case NodeKind::ListLiteral: {
        if (phase != Phase::Promote) return;
        const BrumoType place = elementPlace(typeOf(&n));
        for (const parser::ExpressionPtr& e : As<parser::ListLiteral>(n)->Elements)
          promote(e.get(), place);
        return;
      }
      case NodeKind::MapLiteral: {
        if (phase != Phase::Promote) return;
        const BrumoType place = valuePlace(typeOf(&n));
        for (const parser::MapPair& p : As<parser::MapLiteral>(n)->Pairs)
          promote(p.Value.get(), place);
        return;
      }
      case NodeKind::VarDecl: {
        auto* d = As<parser::VarDecl>(n);
        if (d->Name.empty()) return;
        Reach r = placed(d->Value.get(), varType(d->Name), true);
        if (phase == Phase::Follow) grow(names[d->Name], r);
        return;
      }
      case NodeKind::ConstDecl: {
        auto* d = As<parser::ConstDecl>(n);
        if (d->Name.empty()) return;
        Reach r = placed(d->Value.get(), varType(d->Name));
        if (phase == Phase::Follow) grow(names[d->Name], r);
        return;
      }
      case NodeKind::Assignment:
        assignment(*As<parser::Assignment>(n));
        return;
      case NodeKind::ReturnStatement: {
        Reach r = placed(As<parser::ReturnStatement>(n)->Value.get(), current->ReturnTyp);
        if (phase == Phase::Follow) grow(results[current], r);
        return;
      }
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(n);
        if (phase != Phase::Follow) return;
        const Reach r = reach(*f->Collection).element();
        if (!f->Key.empty()) grow(names[f->Key], r);
        if (!f->Value.empty()) grow(names[f->Value], r);
        return;
      }
      case NodeKind::CallExpression:
        call(*As<parser::CallExpression>(n));
        return;
      case NodeKind::NewExpression: {
        auto* e = As<parser::NewExpression>(n);
        const FuncInfo* f = pi.NeuInfos.find(e->ClassName);
        intoParams(f != nullptr ? std::vector<const FuncInfo*>{f} : std::vector<const FuncInfo*>{},
                   e->Args);
        return;
      }
      case NodeKind::SuperCallExpression: {
        auto* s = As<parser::SuperCallExpression>(n);
        intoParams(superCallees(*s), s->Args);
        return;
      }
      default:
        return;
    }
  }

  void assignment(const parser::Assignment& a) {
    const parser::Expression* target = a.Target.get();
    Reach r = placed(a.Value.get(), placeOf(*target), target->Kind == NodeKind::Identifier);
    switch (target->Kind) {
      case NodeKind::Identifier:
        if (phase == Phase::Follow) grow(names[As<parser::Identifier>(target)->Name], r);
        return;
      case NodeKind::MemberExpression:
        if (phase == Phase::Follow) grow(fields[As<parser::MemberExpression>(target)->Name], r);
        return;
      case NodeKind::IndexExpression: {
        const parser::Expression* container = As<parser::IndexExpression>(target)->Target.get();
        if (phase == Phase::Follow) holds(container, r.all());
        if (phase == Phase::Check) writes(a, *container, typeOf(container));
        return;
      }
      default:
        return;
    }
  }

  void call(const parser::CallExpression& c) {
    const CallTarget t = pi.CallTargets.find(c);
    if (t.What == CallTarget::Callee::Builtin) return;
    if (t.What != CallTarget::Callee::Module) {
      intoParams(callees(c), c.Args, chosen(c));
      return;
    }
    const StdlibSig* f = t.Overload;
    if (f == nullptr) return;
    const bool changes = f->Changes >= 0 && static_cast<size_t>(f->Changes) < c.Args.size();
    // The element the call keeps: in the list it changes, or in the new
    // list it gives back. The other arguments are read, or their reach
    // goes where the result goes (callReach).
    if (f->Keeps >= 0 && static_cast<size_t>(f->Keeps) < c.Args.size()) {
      const parser::Expression* list = changes ? c.Args[f->Changes].get() : &c;
      Reach r = placed(c.Args[f->Keeps].get(), elementPlace(typeOf(list)));
      if (phase == Phase::Follow && changes) holds(c.Args[f->Changes].get(), r.all());
    }
    if (phase == Phase::Check && changes) {
      const parser::Expression& changed = *c.Args[f->Changes];
      writes(c, changed, typeOf(&changed));
    }
  }

  // ---- what a value may be ----

  Reach reach(const parser::Expression& e) {
    switch (e.Kind) {
      case NodeKind::Identifier: {
        auto it = names.find(As<parser::Identifier>(e)->Name);
        return it != names.end() ? it->second : Reach{};
      }
      case NodeKind::MemberExpression: {
        auto it = fields.find(As<parser::MemberExpression>(e)->Name);
        return it != fields.end() ? it->second : Reach{};
      }
      case NodeKind::IndexExpression:
        return reach(*As<parser::IndexExpression>(e)->Target).element();
      case NodeKind::CoalesceOp: {
        auto* c = As<parser::CoalesceOp>(&e);
        Reach r = reach(*c->Left);
        r.add(reach(*c->Right));
        return r;
      }
      case NodeKind::Assignment:
        return reach(*As<parser::Assignment>(e)->Value);
      case NodeKind::ListLiteral: {
        Reach r;
        const BrumoType place = elementPlace(typeOf(&e));
        for (const parser::ExpressionPtr& x : As<parser::ListLiteral>(e)->Elements)
          r.Inner.add(placed(x.get(), place).all());
        return r;
      }
      case NodeKind::MapLiteral: {
        Reach r;
        const BrumoType place = valuePlace(typeOf(&e));
        for (const parser::MapPair& p : As<parser::MapLiteral>(e)->Pairs)
          r.Inner.add(placed(p.Value.get(), place).all());
        return r;
      }
      case NodeKind::SuperCallExpression: {
        Reach r;
        for (const FuncInfo* f : superCallees(*As<parser::SuperCallExpression>(e)))
          r.add(results[f]);
        return r;
      }
      case NodeKind::CallExpression:
        return callReach(*As<parser::CallExpression>(e));
      default:
        return {};
    }
  }

  Reach callReach(const parser::CallExpression& c) {
    const CallTarget t = pi.CallTargets.find(c);
    if (t.What == CallTarget::Callee::Builtin) return {};
    if (t.What != CallTarget::Callee::Module) {
      Reach r;
      for (const FuncInfo* f : callees(c)) r.add(results[f]);
      return r;
    }
    const StdlibSig* f = t.Overload;
    if (f == nullptr || c.Args.empty()) return {};
    const std::vector<BrumoType>& ps = f->ParamTypes;
    auto arg = [&](size_t i) {
      if (static_cast<int>(i) == f->Keeps) return placed(c.Args[i].get(), elementPlace(typeOf(&c)));
      return placed(c.Args[i].get(), ps.empty() ? TypUnbekannt : ps[std::min(i, ps.size() - 1)]);
    };
    switch (f->Result) {
      case SharedResult::Argument: {
        // The argument itself, as the result's type sees it: a typed list
        // or map seen as beliebig is one another name holds.
        Reach r = reach(*c.Args[0]);
        const BrumoType t0 = typeOf(c.Args[0].get());
        if (typedStorage(t0) && t0 != f->ReturnType && beliebigPlace(f->ReturnType) &&
            !copiedFresh(*c.Args[0], t0) && !viewRefused(f->ReturnType, t0))
          r.Self.addType(t0);
        return r;
      }
      case SharedResult::Element:
        return arg(0).element();
      default: {
        if (!typedStorage(f->ReturnType) && !beliebigPlace(f->ReturnType)) return {};
        // A new list or map: what its elements may be.
        Reach r;
        for (size_t i = 0; i < c.Args.size(); i++) r.Inner.add(arg(i).all());
        return r;
      }
    }
  }

  // ---- the writes ----

  // A write into CONTAINER (a store of an element or entry, or a module
  // function that changes it) at AT.
  void writes(const parser::Node& at, const parser::Expression& container, BrumoType t) {
    if (refusal || !beliebigPlace(t)) return;
    const Kinds k = reach(container).Self;
    BrumoType map = t != TypBoxedListAny ? k.Map : TypUnbekannt;
    BrumoType list = t != TypBoxedMapAny ? k.List : TypUnbekannt;
    if (map != TypUnbekannt) {
      refusal = InferenceError{at.Pos(), base::Format(msg::WriteIntoTypedMap, userName(map))};
    } else if (list != TypUnbekannt) {
      refusal = InferenceError{at.Pos(), base::Format(msg::WriteIntoTypedList, userName(list))};
    }
  }
};

}  // namespace

base::Result<void, InferenceError> placeContainers(ProgramInfo& pi) { return Placement(pi).run(); }

}  // namespace brumo::llvm::infer
