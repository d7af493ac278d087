// stored_fields.cpp — which fields of an object may be read before their
// first store. An object starts zero-filled, so such a read would see 0,
// "", falsch or an empty list where the interpreters see nichts. For every
// class this follows the construction of one of its objects (its neu body
// and, through super.neu, its ancestors') and notes where other code may
// see the object while a field is not surely stored: a method called on
// dies (and the methods that one calls on dies), dies handed out or
// captured, and the end of the construction. Every store of a field that a
// test may ask about sets its bit in the object's header. A read tests the
// bit where the object may lack the field: any read of a field the
// construction may leave without a value or whose object was handed out
// early, a read of dies's field in a method that may run while its object
// is built, and a read in a neu body before the field's store. Everything
// else reads without a test.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

#include <optional>
#include <set>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

namespace {

using Sure = std::set<std::string>;

// The bits of the header word behind an object's tag.
constexpr int StoredBits = 32;

bool onDies(const parser::Expression* e) {
  return e != nullptr && e->Kind == NodeKind::ThisExpression;
}

bool mentionsDies(const parser::Node* n) {
  bool found = false;
  parser::ForEachNode(n, [&](const parser::Node* x) {
    if (x->Kind == NodeKind::ThisExpression) found = true;
    return !found;
  });
  return found;
}

// Whether `n` hands dies on as a value: as an argument, an operand or an
// element, not as the object of its own field accesses and method calls.
bool handsOutDies(const parser::Node* n) {
  bool found = false;
  parser::ForEachNode(n, [&](const parser::Node* x) {
    if (found) return false;
    if (x->Kind == NodeKind::ThisExpression) {
      found = true;
      return false;
    }
    if (auto* m = As<parser::MemberExpression>(*x); m != nullptr && onDies(m->Target.get()))
      return false;
    if (auto* c = As<parser::CallExpression>(*x)) {
      auto* m = As<parser::MemberExpression>(c->Target.get());
      if (m != nullptr && onDies(m->Target.get())) {
        for (const parser::ExpressionPtr& a : c->Args) found = found || handsOutDies(a.get());
        return false;
      }
    }
    return true;
  });
  return found;
}

// Whether a gib below the statement may end the body early; a function
// declared or written inside returns from itself only.
bool mayReturn(const parser::Node* n) {
  bool found = false;
  parser::ForEachNode(n, [&](const parser::Node* x) {
    if (found || x->Kind == NodeKind::FunctionLiteral || x->Kind == NodeKind::FunctionDecl ||
        x->Kind == NodeKind::ClassDecl)
      return false;
    if (x->Kind == NodeKind::ReturnStatement) found = true;
    return !found;
  });
  return found;
}

// `dies.f = v` (or another assignment operator) as a statement of its own.
const parser::Assignment* diesStore(const parser::Statement& s) {
  auto* es = As<parser::ExpressionStatement>(s);
  auto* a = es != nullptr ? As<parser::Assignment>(es->Expression.get()) : nullptr;
  auto* m = a != nullptr ? As<parser::MemberExpression>(a->Target.get()) : nullptr;
  return m != nullptr && !m->Safe && onDies(m->Target.get()) ? a : nullptr;
}

const parser::SuperCallExpression* superNeuStatement(const parser::Statement& s) {
  auto* es = As<parser::ExpressionStatement>(s);
  if (es == nullptr) return nullptr;
  auto* sc = As<parser::SuperCallExpression>(es->Expression.get());
  return sc != nullptr && sc->Method == "neu" ? sc : nullptr;
}

// The construction of one object of class `obj`.
class Construction {
 public:
  Construction(const ProgramInfo& pi, const ClassSchema& obj,
               std::unordered_set<const parser::MemberExpression*>& unsure,
               std::set<std::string>& unsureNames)
      : pi(pi), obj(obj), unsure(unsure), unsureNames(unsureNames) {}

  // Fields other code may read while the construction has not stored them
  // yet, but stored by its end (`window`), and fields it may leave without
  // a value (`never`).
  std::set<std::string> window;
  std::set<std::string> never;
  // The methods that may run on the object while it is built, by key, and
  // whether the object was handed out (then any code may read its fields).
  std::set<std::string> methods;
  std::set<std::string> windowReads;  // fields of dies those methods read
  bool escaped = false;

  void run() {
    Sure end = body(obj, {}, 0);
    for (const FieldDecl& f : obj.Fields) {
      if (end.count(f.Name) == 0) never.insert(f.Name);
    }
    // The methods called on dies, and those they call on it in turn.
    std::vector<std::string> todo(methods.begin(), methods.end());
    while (!todo.empty() && !escaped) {
      std::string key = todo.back();
      todo.pop_back();
      const FuncInfo* fi = pi.Funcs.find(key);
      if (fi == nullptr || fi->Decl == nullptr || fi->OwnerClass == nullptr) continue;
      const parser::Block* b = fi->Decl->Body.get();
      if (handsOutDies(b)) escaped = true;
      parser::ForEachNode(b, [&](const parser::Node* x) {
        std::string next;
        if (auto* c = As<parser::CallExpression>(*x)) {
          auto* m = As<parser::MemberExpression>(c->Target.get());
          if (m != nullptr && onDies(m->Target.get())) next = methodKey(m->Name);
        } else if (auto* sc = As<parser::SuperCallExpression>(*x)) {
          const MethodDecl* md = lookupSuperMethod(*fi->OwnerClass, sc->Method);
          if (md != nullptr) next = methodFuncKey(md->DefiningClass, md->Name);
        } else if (auto* m = As<parser::MemberExpression>(*x);
                   m != nullptr && onDies(m->Target.get())) {
          windowReads.insert(m->Name);
        } else if (x->Kind == NodeKind::FunctionLiteral || x->Kind == NodeKind::FunctionDecl) {
          // A closure that holds dies may run after it was handed out.
          if (mentionsDies(x)) escaped = true;
          return false;
        }
        if (!next.empty() && methods.insert(next).second) todo.push_back(next);
        return true;
      });
    }
  }

 private:
  const ProgramInfo& pi;
  const ClassSchema& obj;
  std::unordered_set<const parser::MemberExpression*>& unsure;
  std::set<std::string>& unsureNames;

  // Other code may see the object from here on: every field not surely
  // stored may be read before its store.
  void expose(const Sure& sure) {
    for (const FieldDecl& f : obj.Fields) {
      if (sure.count(f.Name) == 0) window.insert(f.Name);
    }
  }

  // The method of the object's class that `dies.name(…)` runs.
  std::string methodKey(const std::string& name) const {
    const MethodDecl* md = obj.MethodByName(name);
    return md != nullptr ? methodFuncKey(md->DefiningClass, md->Name) : std::string();
  }

  void read(const parser::MemberExpression& m, const Sure& sure) {
    if (sure.count(m.Name) != 0) return;
    unsure.insert(&m);
    unsureNames.insert(m.Name);
  }

  // The neu body of `cls` run on the object, with `sure` stored before;
  // gives what is surely stored when it returns.
  Sure body(const ClassSchema& cls, Sure sure, int depth) {
    const parser::FunctionDecl* neu = findNeuMethod(cls);
    if (neu == nullptr || neu->Body == nullptr || depth > 64) return sure;
    std::optional<Sure> early;  // what is stored where a gib may leave early
    for (const parser::StatementPtr& sp : neu->Body->Statements) {
      const parser::Statement& s = *sp;
      if (const parser::Assignment* a = diesStore(s)) {
        auto* m = As<parser::MemberExpression>(a->Target.get());
        value(a->Value.get(), sure, cls, depth);
        if (a->Code != parser::Operator::Assign) read(*m, sure);
        sure.insert(m->Name);
        continue;
      }
      if (const parser::SuperCallExpression* sc = superNeuStatement(s)) {
        for (const parser::ExpressionPtr& a : sc->Args) events(a.get(), sure, cls, depth);
        if (cls.Parent != nullptr) sure = body(*cls.Parent, sure, depth + 1);
        continue;
      }
      if (s.Kind == NodeKind::ReturnStatement) {
        events(&s, sure, cls, depth);
        return early ? *early : sure;
      }
      if (!early && mayReturn(&s)) early = sure;
      events(&s, sure, cls, depth);
    }
    return early ? *early : sure;
  }

  // Reads, calls and hand-outs below `n`, none of which stores surely.
  void events(const parser::Node* n, const Sure& sure, const ClassSchema& cls, int depth) {
    if (n == nullptr) return;
    parser::ForEachNode(n, [&](const parser::Node* x) {
      switch (x->Kind) {
        case NodeKind::FunctionLiteral:
        case NodeKind::FunctionDecl:
        case NodeKind::ClassDecl:
          // Its body runs when called, which may be any time later.
          if (mentionsDies(x)) escaped = true;
          return false;
        case NodeKind::ThisExpression:
          // dies handed to code that may look at it now.
          escaped = true;
          expose(sure);
          return false;
        case NodeKind::Assignment: {
          auto* a = As<parser::Assignment>(*x);
          auto* m = As<parser::MemberExpression>(a->Target.get());
          if (m != nullptr && onDies(m->Target.get())) {
            if (a->Code != parser::Operator::Assign) read(*m, sure);
          } else {
            events(a->Target.get(), sure, cls, depth);
          }
          value(a->Value.get(), sure, cls, depth);
          return false;
        }
        case NodeKind::ListLiteral: {
          for (const parser::ExpressionPtr& e : As<parser::ListLiteral>(*x)->Elements)
            value(e.get(), sure, cls, depth);
          return false;
        }
        case NodeKind::MemberExpression: {
          auto* m = As<parser::MemberExpression>(*x);
          if (!onDies(m->Target.get())) return running(x, sure);
          read(*m, sure);
          return false;
        }
        case NodeKind::CallExpression: {
          auto* c = As<parser::CallExpression>(*x);
          auto* m = As<parser::MemberExpression>(c->Target.get());
          if (m == nullptr || !onDies(m->Target.get())) return running(x, sure);
          // A method of the object's own class runs on it, an override of
          // a subclass included.
          expose(sure);
          if (std::string key = methodKey(m->Name); !key.empty()) methods.insert(key);
          for (const parser::ExpressionPtr& a : c->Args) events(a.get(), sure, cls, depth);
          return false;
        }
        case NodeKind::SuperCallExpression: {
          auto* sc = As<parser::SuperCallExpression>(*x);
          if (sc->Method != "neu" || cls.Parent == nullptr) {
            expose(sure);
            if (const MethodDecl* md = lookupSuperMethod(cls, sc->Method))
              methods.insert(methodFuncKey(md->DefiningClass, md->Name));
            for (const parser::ExpressionPtr& a : sc->Args) events(a.get(), sure, cls, depth);
          } else {
            for (const parser::ExpressionPtr& a : sc->Args) events(a.get(), sure, cls, depth);
            (void)body(*cls.Parent, sure, depth + 1);
          }
          return false;
        }
        case NodeKind::NewExpression:
        case NodeKind::MembershipExpression:
        case NodeKind::SwitchStatement:
          return running(x, sure);
        case NodeKind::BinaryOp:
        case NodeKind::InterpolatedString:
          // Comparing or showing an object runs its magic methods.
          return plainOperands(x) ? true : running(x, sure);
        default:
          return true;
      }
    });
  }

  // A value stored somewhere: dies there is handed out, but nothing looks
  // at it yet.
  void value(const parser::Expression* v, const Sure& sure, const ClassSchema& cls, int depth) {
    if (v != nullptr && v->Kind == NodeKind::ThisExpression) {
      escaped = true;
      return;
    }
    events(v, sure, cls, depth);
  }

  // Code that may run a method of any object it reaches: the object's
  // fields are open to it once dies was handed out, or when it is handed
  // dies itself.
  bool running(const parser::Node* x, const Sure& sure) {
    if (escaped || handsOutDies(x)) {
      escaped = true;
      expose(sure);
    }
    return true;
  }

  bool plainOperands(const parser::Node* x) const {
    bool plain = true;
    parser::ForEachNode(x, [&](const parser::Node* c) {
      if (c == x) return true;
      auto t = pi.ExprTypes.find(*c);
      if (!t || !holdsNoCode(*t)) plain = false;
      return false;
    });
    return plain;
  }
};

// The field reads of the program by name, and those that only look a key
// up in a map field (`o.m[k]`): a map never stored is handle 0, the empty
// map, whose lookup finds nothing, as the interpreters find nothing in
// nichts, so they need no test. A field that nothing reads needs no bit.
struct FieldReads {
  const ProgramInfo& pi;
  std::unordered_set<const parser::MemberExpression*> mapLookups;
  std::set<std::string> names;

  void scan(const parser::Node* n) {
    if (n == nullptr) return;
    parser::ForEachNode(n, [&](const parser::Node* x) {
      if (auto* a = As<parser::Assignment>(*x)) {
        // A store reads nothing, but a write through a map needs the map.
        auto* m = As<parser::MemberExpression>(a->Target.get());
        if (m != nullptr && a->Code == parser::Operator::Assign) {
          scan(m->Target.get());
        } else if (auto* ix = As<parser::IndexExpression>(a->Target.get())) {
          if (auto* mt = As<parser::MemberExpression>(ix->Target.get())) names.insert(mt->Name);
          scan(ix->Target.get());
          scan(ix->Index.get());
        } else {
          scan(a->Target.get());
        }
        scan(a->Value.get());
        return false;
      }
      if (auto* ix = As<parser::IndexExpression>(*x)) {
        auto* m = As<parser::MemberExpression>(ix->Target.get());
        auto t = m != nullptr && !m->Safe ? pi.ExprTypes.find(*m) : std::nullopt;
        if (t && isBoxedMap(*t)) {
          mapLookups.insert(m);
          scan(m->Target.get());
          scan(ix->Index.get());
          return false;
        }
      }
      if (auto* m = As<parser::MemberExpression>(*x)) names.insert(m->Name);
      return true;
    });
  }
};

const ClassSchema& rootOf(const ClassSchema& c) {
  const ClassSchema* r = &c;
  while (r->Parent != nullptr) r = r->Parent;
  return *r;
}

}  // namespace

Step recordStoredFields(ProgramInfo& pi) {
  pi.UnsureCtorReads.clear();
  pi.ConstructionMethods.clear();
  // By class: the fields a read may find without a value anywhere in the
  // program, and those only methods running while it is built may.
  std::map<std::string, std::set<std::string>> anywhere;
  std::map<std::string, std::set<std::string>> inWindow;
  std::map<std::string, std::set<std::string>> unsureNames;
  for (auto& [name, cls] : pi.Classes) {
    Construction c(pi, cls, pi.UnsureCtorReads, unsureNames[rootOf(cls).Name]);
    c.run();
    std::set<std::string>& all = anywhere[name];
    all = c.never;
    if (c.escaped) {
      all.insert(c.window.begin(), c.window.end());
    } else {
      for (const std::string& f : c.window) {
        if (c.windowReads.count(f) != 0) inWindow[rootOf(cls).Name].insert(f);
      }
      pi.ConstructionMethods.insert(c.methods.begin(), c.methods.end());
    }
  }
  FieldReads reads{pi, {}, {}};
  for (FuncInfo* fi : allFuncs(pi)) {
    if (fi == &pi.Top) {
      for (const parser::StatementPtr& s : pi.topStatements()) reads.scan(s.get());
    } else if (fi->Decl != nullptr) {
      reads.scan(fi->Decl->Body.get());
    }
  }
  for (auto& [name, cls] : pi.Classes) {
    if (const parser::FunctionDecl* neu = findNeuMethod(cls)) reads.scan(neu->Body.get());
  }
  for (const parser::MemberExpression* m : reads.mapLookups) pi.UnsureCtorReads.erase(m);
  pi.MapLookupFieldReads = std::move(reads.mapLookups);
  // By root class: the fields whose stores set their bit, those that a
  // test may ask about.
  std::map<std::string, std::set<std::string>> marked;
  for (auto& [name, cls] : pi.Classes) {
    std::set<std::string>& m = marked[rootOf(cls).Name];
    for (const std::string& f : anywhere[name]) {
      if (reads.names.count(f) != 0) m.insert(f);
    }
    const std::set<std::string>& w = inWindow[rootOf(cls).Name];
    m.insert(w.begin(), w.end());
    const std::set<std::string>& u = unsureNames[rootOf(cls).Name];
    m.insert(u.begin(), u.end());
  }
  for (auto& [name, cls] : pi.Classes) {
    const std::set<std::string>& m = marked[rootOf(cls).Name];
    int bit = 0;
    for (FieldDecl& f : cls.Fields) {
      f.ReadChecked = false;
      f.StoredBit = -1;
      if (m.count(f.Name) == 0) continue;
      if (bit == StoredBits) {
        return InferenceError{f.Pos,
                              base::Format(msg::TooManyUnsureFields, cls.Name, StoredBits, f.Name)};
      }
      f.StoredBit = bit++;
    }
  }
  // A read through class C may meet an object of C or of any class derived
  // from it.
  for (auto& [name, cls] : pi.Classes) {
    for (const std::string& f : anywhere[name]) {
      for (ClassSchema* c = &cls; c != nullptr; c = c->Parent) {
        int i = c->FieldIndex(f);
        if (i >= 0) {
          FieldDecl& fd = c->Fields[static_cast<size_t>(i)];
          fd.ReadChecked = fd.StoredBit >= 0;
        }
      }
    }
  }
  return {};
}

}  // namespace brumo::llvm::infer
