// sharing.cpp — which lists and maps a program reaches through more than
// one name. Built programs box a typed list as a copy and hand a typed map
// to beliebig code as it is; the interpreters share both. The facts here
// say where that cannot show: a list a call makes new, a view that is only
// read. What a module function does to its arguments comes from the
// sharing rows of bindings.def alone.
#include "internal/llvm/infer/sharing.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/placement.h"
#include "internal/llvm/infer/services.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

const StdlibSig* moduleFunc(const ProgramInfo& pi, const parser::CallExpression& c) {
  const CallTarget t = pi.CallTargets.find(c);
  return t.What == CallTarget::Callee::Module ? t.Overload : nullptr;
}

bool isListType(BrumoType t) { return isBoxedList(t) || isNestedListType(t); }

// A value that is a list of its own: a literal, or a list that a module
// function or a function of the program makes on each call.
bool freshList(const ProgramInfo& pi, const parser::Expression* v) {
  if (v == nullptr) return false;
  if (v->Kind == NodeKind::ListLiteral || v->Kind == NodeKind::ConstListLiteral) return true;
  auto* c = As<parser::CallExpression>(v);
  if (c == nullptr) return false;
  const CallTarget t = pi.CallTargets.find(*c);
  if (t.What == CallTarget::Callee::Module && t.Overload != nullptr)
    return t.Overload->MakesNewCollection() && isListType(t.Overload->ReturnType);
  if (t.What == CallTarget::Callee::Function && t.Function != nullptr)
    return pi.Sharing.OwnListResults.contains(t.Function);
  return false;
}

// Whether a local list variable holds only lists of its own that nothing
// else reaches: every binding gives it a new list, and every other use
// reads or changes it in place (an element, a module function's argument
// that the call does not hand on, a built-in's argument, a loop, gib).
class OwnListUse {
 public:
  OwnListUse(const ProgramInfo& pi, const std::string& name) : pi(pi), name(name) {}
  bool own = true;
  bool bound = false;

  void visit(const parser::Node* n) {
    parser::ForEachNode(n, [&](const parser::Node* x) { return own && step(*x); });
  }

 private:
  const ProgramInfo& pi;
  const std::string& name;

  bool isList(const parser::Node* e) const {
    auto* id = As<parser::Identifier>(e);
    return id != nullptr && id->Name == name;
  }
  void binding(const parser::Expression* v) {
    bound = true;
    if (!freshList(pi, v)) own = false;
    visit(v);
  }
  // The children of `n` but the list itself.
  void others(std::initializer_list<const parser::Node*> children) {
    for (const parser::Node* c : children) {
      if (c != nullptr && !isList(c)) visit(c);
    }
  }

  bool step(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::Identifier:
        if (isList(&n)) own = false;  // handed on or stored: it escapes
        return false;
      case NodeKind::VarDecl: {
        auto* d = As<parser::VarDecl>(n);
        if (d->Name != name) return true;
        binding(d->Value.get());
        return false;
      }
      case NodeKind::ConstDecl: {
        auto* d = As<parser::ConstDecl>(n);
        if (d->Name != name) return true;
        binding(d->Value.get());
        return false;
      }
      case NodeKind::Assignment: {
        auto* a = As<parser::Assignment>(n);
        if (isList(a->Target.get())) {
          if (a->Code != parser::Operator::Assign) own = false;
          binding(a->Value.get());
          return false;
        }
        if (auto* ix = As<parser::IndexExpression>(a->Target.get());
            ix != nullptr && isList(ix->Target.get())) {
          others({ix->Index.get()});
          visit(a->Value.get());
          return false;
        }
        return true;
      }
      case NodeKind::ReturnStatement:
        others({As<parser::ReturnStatement>(n)->Value.get()});
        return false;
      case NodeKind::IndexExpression: {
        auto* ix = As<parser::IndexExpression>(n);
        others({ix->Target.get(), ix->Index.get()});
        return false;
      }
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(n);
        others({f->Collection.get(), f->Body.get()});
        return false;
      }
      case NodeKind::CallExpression: {
        auto* c = As<parser::CallExpression>(n);
        const bool builtin = pi.CallTargets.find(*c).What == CallTarget::Callee::Builtin;
        const StdlibSig* f = moduleFunc(pi, *c);
        if (!builtin && f == nullptr) return true;
        // A built-in keeps none of its arguments; a module function keeps
        // those its row says it hands on.
        for (size_t i = 0; i < c->Args.size(); i++) {
          if (builtin || !f->HandsOn(i)) {
            others({c->Args[i].get()});
          } else {
            visit(c->Args[i].get());
          }
        }
        return false;
      }
      default:  // any other node neither binds nor hands on the list: look inside it
        return true;
    }
  }
};

// Whether each call of F hands back a list of its own, with the callables
// found so far.
bool findOwnLists(const ProgramInfo& pi, const FuncInfo& f) {
  if (f.Decl == nullptr || f.Decl->Body == nullptr) return false;
  const std::vector<parser::StatementPtr>& body = f.Decl->Body->Statements;
  std::set<std::string> locals;
  bool own = true;
  bool gives = false;
  for (const parser::StatementPtr& s : body) {
    parser::ForEachNode(s.get(), [&](const parser::Node* n) {
      // A closure's, a nested function's or a method's gib is its own.
      if (!own || parser::IsOwnScope(n->Kind)) return false;
      auto* r = As<parser::ReturnStatement>(*n);
      if (r == nullptr) return true;
      gives = true;
      const parser::Expression* v = r->Value.get();
      if (freshList(pi, v)) return false;
      auto* id = As<parser::Identifier>(v);
      if (id == nullptr || f.CapturedLocals.count(id->Name) != 0 ||
          std::find(f.ParamNames.begin(), f.ParamNames.end(), id->Name) != f.ParamNames.end())
        own = false;
      else
        locals.insert(id->Name);
      return false;
    });
  }
  if (!gives) return false;
  for (const std::string& name : locals) {
    if (!own) break;
    OwnListUse use(pi, name);
    for (const parser::StatementPtr& s : body) use.visit(s.get());
    own = use.own && use.bound;
  }
  return own;
}

// A call of wert.als_liste or wert.als_karte: the one argument itself, seen
// as a beliebig list or map.
bool isView(const ProgramInfo& pi, const parser::Node* e) {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr || c->Args.size() != 1) return false;
  const StdlibSig* f = moduleFunc(pi, *c);
  return f != nullptr && f->Result == SharedResult::Argument &&
         (f->ReturnType == TypBoxedListAny || f->ReturnType == TypBoxedMapAny);
}

// Where each value of the program goes: read where it is, or read with its
// elements handed out through another node (a loop binds them, an index
// read or a call gives one back), or kept, changed and handed on (neither).
class Uses {
 public:
  explicit Uses(const ProgramInfo& pi) : pi(pi) {}

  void walk(const std::vector<parser::StatementPtr>& top) {
    for (const parser::StatementPtr& s : top) {
      parser::ForEachNode(s.get(), [&](const parser::Node* n) {
        step(*n);
        return true;
      });
    }
    for (const parser::Node* c : changed) {
      read.erase(c);
      partsOut.erase(c);
      asResult.erase(c);
    }
  }

  std::unordered_set<const parser::Node*> read;
  std::unordered_map<const parser::Node*, const parser::Node*> partsOut;
  // The argument a call gives back as its result (a view of it), with the
  // call: it goes where the result goes.
  std::unordered_map<const parser::Node*, const parser::Node*> asResult;

 private:
  const ProgramInfo& pi;
  std::unordered_set<const parser::Node*> changed;

  // Whether evaluating E runs no program code and changes no list.
  bool quiet(const parser::Node* e) const {
    bool calm = true;
    parser::ForEachNode(e, [&](const parser::Node* n) {
      switch (n->Kind) {
        case NodeKind::Assignment:
        case NodeKind::NewExpression:
        case NodeKind::SuperCallExpression:
          calm = false;
          break;
        case NodeKind::CallExpression: {
          auto* c = As<parser::CallExpression>(n);
          if (pi.CallTargets.find(*c).What == CallTarget::Callee::Builtin) break;
          const StdlibSig* f = moduleFunc(pi, *c);
          if (f == nullptr || !f->ChangesNothing()) calm = false;
          break;
        }
        default:
          break;
      }
      return calm;
    });
    return calm;
  }
  bool othersQuiet(const parser::CallExpression& c, size_t i) const {
    for (size_t j = 0; j < c.Args.size(); j++) {
      if (j != i && !quiet(c.Args[j].get())) return false;
    }
    return true;
  }

  void step(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::ExpressionStatement:
        read.insert(As<parser::ExpressionStatement>(n)->Expression.get());
        return;
      case NodeKind::ForEachStatement:
        // The loop reads the list it was given, round by round.
        partsOut.emplace(As<parser::ForEachStatement>(n)->Collection.get(), &n);
        return;
      case NodeKind::IndexExpression: {
        auto* ix = As<parser::IndexExpression>(n);
        if (quiet(ix->Index.get())) partsOut.emplace(ix->Target.get(), &n);
        return;
      }
      case NodeKind::Assignment: {
        // An element set through the value changes it.
        auto* a = As<parser::Assignment>(n);
        if (auto* ix = As<parser::IndexExpression>(a->Target.get()))
          changed.insert(ix->Target.get());
        return;
      }
      case NodeKind::CallExpression: {
        auto* c = As<parser::CallExpression>(n);
        const CallTarget t = pi.CallTargets.find(*c);
        auto* name = As<parser::Identifier>(c->Target.get());
        if (t.What == CallTarget::Callee::Builtin && name != nullptr &&
            isSafeReadOnlySink(name->Name)) {
          for (size_t i = 0; i < c->Args.size(); i++) {
            if (othersQuiet(*c, i)) read.insert(c->Args[i].get());
          }
          return;
        }
        const StdlibSig* f = moduleFunc(pi, *c);
        if (f == nullptr || !f->ChangesNothing()) return;
        for (size_t i = 0; i < c->Args.size(); i++) {
          // A kept argument stays; one given back as the result goes where
          // the result goes.
          if (!othersQuiet(*c, i) || static_cast<int>(i) == f->Keeps) continue;
          if (i == 0 && f->Result == SharedResult::Argument) {
            asResult.emplace(c->Args[i].get(), c);
            continue;
          }
          if (f->HandsOn(i) || f->Result == SharedResult::Parts) {
            partsOut.emplace(c->Args[i].get(), c);
          } else {
            read.insert(c->Args[i].get());
          }
        }
        return;
      }
      default:
        return;
    }
  }
};

// The views of a program that nothing can change, keep stale or write into.
class Views {
 public:
  Views(ProgramInfo& pi) : pi(pi) { uses.walk(pi.topStatements()); }

  void decide() {
    visitBody(pi.topStatements(), nullptr);
    for (FuncInfo* f : allFuncs(pi)) {
      if (f->Decl != nullptr && f->Decl->Body != nullptr)
        visitBody(f->Decl->Body->Statements, &f->Decl->Body->Statements);
    }
    for (auto& [name, f] : pi.NeuInfos) {
      if (f.Decl != nullptr && f.Decl->Body != nullptr)
        visitBody(f.Decl->Body->Statements, &f.Decl->Body->Statements);
    }
  }

 private:
  ProgramInfo& pi;
  Uses uses{pi};
  // Per callable, whether each parameter is only read in its body (through
  // callees too), and whether its elements are too (deep); filled at the
  // first question.
  std::unordered_map<const FuncInfo*, std::vector<bool>> readParams[2];
  bool paramsKnown[2] = {false, false};

  enum class Kind { FlatList, NestedList, TypedMap, Other };
  Kind kindOf(const parser::CallExpression& c) const {
    BrumoType t = pi.ExprTypes.find(*c.Args[0]).value_or(TypBoxedValue);
    if (t >= TypBoxedListGanz && t <= TypBoxedListText) return Kind::FlatList;
    if (isNestedListType(t)) return Kind::NestedList;
    if (isHomogeneousBoxedMap(t)) return Kind::TypedMap;
    return Kind::Other;
  }

  // The views in the body's own statements (not those of a closure or a
  // nested function: they have bodies of their own). SCOPE holds where a
  // name the body declares can be used; null for the whole program.
  void visitBody(const std::vector<parser::StatementPtr>& body,
                 const std::vector<parser::StatementPtr>* scope) {
    for (const parser::StatementPtr& s : body) {
      parser::ForEachNode(s.get(), [&](const parser::Node* n) {
        if (parser::IsOwnScope(n->Kind)) return false;
        if (isView(pi, n)) decideView(*As<parser::CallExpression>(n));
        if (auto* d = As<parser::VarDecl>(*n); d != nullptr && isView(pi, d->Value.get())) {
          auto* c = As<parser::CallExpression>(d->Value.get());
          // A typed map seen through a name: reads through it see the map.
          if (kindOf(*c) == Kind::TypedMap && nameOnlyRead(d->Name, scope, d))
            pi.Sharing.ReadOnlyViews.insert(c);
        }
        return true;
      });
    }
  }

  void decideView(const parser::CallExpression& c) {
    bool ok = true;
    switch (kindOf(c)) {
      // A copy: read where it is made, before anything can change the list.
      case Kind::FlatList:
        ok = uses.read.contains(&c) || uses.partsOut.contains(&c);
        break;
      // The inner lists go out as they are and would be copied in turn.
      case Kind::NestedList:
        ok = deepRead(&c);
        break;
      // The map itself: any read sees it, a write would break it.
      case Kind::TypedMap:
        ok = uses.read.contains(&c) || uses.partsOut.contains(&c) || passedToReader(c);
        break;
      // A view of a beliebig value: the writes through it are placement's
      // to judge.
      case Kind::Other:
        break;
    }
    if (ok) pi.Sharing.ReadOnlyViews.insert(&c);
  }

  // Whether nothing of N's value is kept: it is read where it is, or its
  // elements go out only to places that read them.
  bool deepRead(const parser::Node* n) {
    if (uses.read.contains(n)) return true;
    // Seen again through a view (`wert.als_liste(e)` of an element): read
    // when the view is.
    if (auto v = uses.asResult.find(n); v != uses.asResult.end()) return deepRead(v->second);
    if (passedToReader(*n, true)) return true;
    auto it = uses.partsOut.find(n);
    if (it == uses.partsOut.end()) return false;
    const parser::Node* holder = it->second;
    if (auto* f = As<parser::ForEachStatement>(*holder)) {
      return (f->Key.empty() || nameOnlyReadIn(f->Key, f->Body.get(), true)) &&
             (f->Value.empty() || nameOnlyReadIn(f->Value, f->Body.get(), true));
    }
    return deepRead(holder);
  }

  // Whether every use of NAME in SCOPE (the whole program for null) only
  // reads it; BINDING is its declaration.
  bool nameOnlyRead(const std::string& name, const std::vector<parser::StatementPtr>* scope,
                    const parser::VarDecl* binding) {
    const std::vector<parser::StatementPtr>& stmts = scope != nullptr ? *scope : pi.topStatements();
    bool ok = true;
    for (const parser::StatementPtr& s : stmts) {
      if (!ok) break;
      ok = usesOnlyRead(name, s.get(), binding, false);
    }
    return ok;
  }
  bool nameOnlyReadIn(const std::string& name, const parser::Node* body, bool deep) {
    return usesOnlyRead(name, body, nullptr, deep);
  }

  // The uses of NAME below N: each read where it stands (with DEEP, its
  // elements too), or given to a parameter that is only read.
  bool usesOnlyRead(const std::string& name, const parser::Node* n, const parser::VarDecl* binding,
                    bool deep) {
    bool ok = true;
    parser::ForEachNode(n, [&](const parser::Node* x) {
      if (!ok) return false;
      switch (x->Kind) {
        case NodeKind::Identifier:
          if (As<parser::Identifier>(*x)->Name == name) {
            ok = deep ? deepRead(x)
                      : uses.read.contains(x) || uses.partsOut.contains(x) || passedToReader(*x);
          }
          return false;
        case NodeKind::VarDecl:
          if (x != binding && As<parser::VarDecl>(*x)->Name == name) ok = false;
          return ok;
        case NodeKind::Assignment:
          if (auto* id = As<parser::Identifier>(As<parser::Assignment>(*x)->Target.get());
              id != nullptr && id->Name == name)
            ok = false;
          return ok;
        default:
          return true;
      }
    });
    return ok;
  }

  // Whether ARG is an argument of a call of a program function whose
  // parameter there is only read (with DEEP, its elements too).
  bool passedToReader(const parser::Node& arg, bool deep = false) {
    if (!argsIndexed) indexArgs();
    auto it = argOf.find(&arg);
    if (it == argOf.end()) return false;
    const auto [call, i] = it->second;
    const CallTarget t = pi.CallTargets.find(*call);
    if (t.What != CallTarget::Callee::Function || t.Function == nullptr) return false;
    if (!paramsKnown[deep]) settleReadParams(deep);
    auto p = readParams[deep].find(t.Function);
    return p != readParams[deep].end() && i < p->second.size() && p->second[i];
  }

  // The call and position of every argument of a call of a program function.
  std::unordered_map<const parser::Node*, std::pair<const parser::CallExpression*, size_t>> argOf;
  bool argsIndexed = false;
  void indexArgs() {
    argsIndexed = true;
    for (const parser::StatementPtr& s : pi.topStatements()) {
      parser::ForEachNode(s.get(), [&](const parser::Node* n) {
        if (auto* c = As<parser::CallExpression>(*n);
            c != nullptr && pi.CallTargets.find(*c).What == CallTarget::Callee::Function) {
          for (size_t i = 0; i < c->Args.size(); i++)
            argOf.emplace(c->Args[i].get(), std::pair{c, i});
        }
        return true;
      });
    }
  }

  // The parameters only read, as the largest set that holds throughout:
  // all are assumed read until a use in a body shows otherwise.
  void settleReadParams(bool deep) {
    paramsKnown[deep] = true;
    std::vector<const FuncInfo*> funcs;
    for (FuncInfo* f : allFuncs(pi)) {
      if (f->Decl == nullptr || f->Decl->Body == nullptr || f->IsClosure) continue;
      if (f->ParamNames.size() != f->Decl->Params.size()) continue;
      readParams[deep][f] = std::vector<bool>(f->ParamNames.size(), true);
      funcs.push_back(f);
    }
    for (bool again = true; again;) {
      again = false;
      for (const FuncInfo* f : funcs) {
        std::vector<bool>& read = readParams[deep][f];
        for (size_t i = 0; i < read.size(); i++) {
          if (!read[i]) continue;
          bool ok = true;
          for (const parser::StatementPtr& s : f->Decl->Body->Statements) {
            if (!ok) break;
            ok = usesOnlyRead(f->ParamNames[i], s.get(), nullptr, deep);
          }
          if (!ok) {
            read[i] = false;
            again = true;
          }
        }
      }
    }
  }
};

}  // namespace

base::Result<void, InferenceError> analyzeSharing(ProgramInfo& pi) {
  // A chain of helpers that each give back what the next makes is found
  // one link per round.
  std::vector<const FuncInfo*> funcs;
  for (FuncInfo* f : allFuncs(pi)) {
    if (f->Decl != nullptr && f->Decl->Body != nullptr && isListType(f->ReturnTyp))
      funcs.push_back(f);
  }
  for (bool again = true; again;) {
    again = false;
    for (const FuncInfo* f : funcs) {
      if (pi.Sharing.OwnListResults.contains(f) || !findOwnLists(pi, *f)) continue;
      pi.Sharing.OwnListResults.insert(f);
      again = true;
    }
  }
  if (auto r = placeContainers(pi); !r) return r.error();
  bool views = false;
  for (const parser::StatementPtr& s : pi.topStatements()) {
    parser::ForEachNode(s.get(), [&](const parser::Node* n) {
      views = views || isView(pi, n);
      return !views;
    });
  }
  if (views) Views(pi).decide();
  return {};
}

bool makesOwnList(const ProgramInfo& pi, const parser::Expression* value) {
  return freshList(pi, value);
}

bool mayHandBackList(const ProgramInfo& pi, const parser::Expression& value) {
  switch (value.Kind) {
    case NodeKind::Identifier:
    case NodeKind::MemberExpression:
    case NodeKind::IndexExpression:
    case NodeKind::SuperCallExpression:
    // The assigned place holds the value too.
    case NodeKind::Assignment:
      return true;
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(&value);
      return mayHandBackList(pi, *c->Left) || mayHandBackList(pi, *c->Right);
    }
    case NodeKind::CallExpression:
      break;
    default:  // any other expression makes a list of its own
      return false;
  }
  const CallTarget t = pi.CallTargets.find(*As<parser::CallExpression>(&value));
  switch (t.What) {
    case CallTarget::Callee::Builtin:
      return false;
    case CallTarget::Callee::Module:
      return t.Overload == nullptr || !t.Overload->MakesNewCollection();
    case CallTarget::Callee::Function:
      return t.Function == nullptr || !pi.Sharing.OwnListResults.contains(t.Function);
    case CallTarget::Callee::FunctionValue:
    case CallTarget::Callee::None:
      return true;  // a closure or a method: what it gives back is not known here
  }
  return true;
}

}  // namespace brumo::llvm::infer
