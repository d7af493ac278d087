// classes.cpp — the class model: discovery and index order, parent links,
// virtual-table slots and method tables, the signature records of methods,
// and the receiver class of a method call site found from declarations.
#include <algorithm>

#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Builds the class model in ProgramInfo and answers from it which class a method call's receiver
// has. The steps run in a fixed order: discoverClasses records every top-level class,
// linkClassParents then resolves parent names, gives out slots and builds the method tables, and
// registerClassMethodFuncInfos makes a callable record for each own method. Every step stops at
// its first error and leaves what it has stored so far. Schemas and records hold plain pointers to
// each other and into the syntax tree, so both must stay in place while the model is used. The
// receiver search at the end works on declarations alone, without solved types.
int magicMethodSlot(std::string_view name) {
  if (name == "als_text") return SlotMagicAlsText;
  if (name == "gleicht") return SlotMagicGleicht;
  if (name == "vergleicht_mit") return SlotMagicVergleichtMit;
  if (name == "länge") return SlotMagicLaenge;
  return -1;
}

// Takes off one export wrapper, so that exported and plain classes are found alike; any other
// statement comes back unchanged.
static const parser::Statement* unexportedStmt(const parser::Statement* s) {
  if (auto* e = As<parser::ExportStatement>(s)) return e->Inner.get();
  return s;
}

Step discoverClasses(ProgramInfo& pi, const parser::Program& prog) {
  std::vector<ClassSchema*> found;
  for (const parser::StatementPtr& s : prog.Statements) {
    auto* cd = As<parser::ClassDecl>(unexportedStmt(s.get()));
    if (cd == nullptr) continue;
    if (pi.Classes.contains(cd->Name)) {
      return InferenceError{cd->Pos(), base::Format(msg::ClassDuplicate, cd->Name)};
    }
    std::unordered_map<std::string_view, lexer::Position> seen;
    bool hasNeu = false;
    ClassSchema cls;
    for (const auto& m : cd->Methods) {
      if (auto it = seen.find(m->Name); it != seen.end()) {
        return InferenceError{m->Pos(), base::Format(msg::MethodDuplicate, m->Name, cd->Name,
                                                     it->second.Line, it->second.Column)};
      }
      // Entered before the test for `neu`, so that a second constructor is refused as a duplicate
      // method too.
      seen.emplace(m->Name, m->Pos());
      // The constructor gets no MethodDecl and so no slot, table entry or callable record;
      // findNeuMethod fetches it from the declaration instead.
      if (m->Name == "neu") {
        hasNeu = true;
        continue;
      }
      MethodDecl md;
      md.Name = m->Name;
      // Stays -1 for an ordinary method until assignUserMethodSlots gives it a number.
      md.Slot = magicMethodSlot(m->Name);
      for (const parser::FunctionParam& p : m->Params) md.ParamNames.push_back(p.Name);
      // The list is shared: the copies of this record that go into method tables, also those of
      // derived classes, point at the same parameter types.
      md.Params = std::make_shared<std::vector<BrumoType>>(m->Params.size(), TypUnbekannt);
      md.Decl = m.get();
      md.Pos = m->Pos();
      md.DefiningClass = cd->Name;
      cls.OwnMethods.push_back(std::move(md));
    }
    // A class needs a `neu` of its own, even when it names a parent that has one.
    if (!hasNeu) return InferenceError{cd->Pos(), base::Format(msg::ClassNoNeu, cd->Name)};
    cls.Name = cd->Name;
    cls.Pos = cd->Pos();
    cls.Decl = cd;
    cls.ParentName = cd->Parent;
    // The pointer is kept while more classes are added, so the map must not move its elements when
    // it grows.
    found.push_back(&pi.Classes.set(cd->Name, std::move(cls)));
  }
  // The index follows the place in the source, not the statement order: after
  // the import expansion a module's classes may stand anywhere.
  std::stable_sort(found.begin(), found.end(), [](const ClassSchema* a, const ClassSchema* b) {
    if (a->Pos.Line != b->Pos.Line) return a->Pos.Line < b->Pos.Line;
    return a->Pos.Column < b->Pos.Column;
  });
  // Numbers are given only after the sort: the third class in the source gets index 2 and the tag
  // ClassTagBase + 2.
  for (size_t i = 0; i < found.size(); i++) {
    found[i]->Index = static_cast<int>(i);
    found[i]->Tag = ClassTagBase + static_cast<uint32_t>(i);
  }
  return {};
}

// Counts the links up to the root, which has depth 0. It ends only on chains without a cycle, so
// linkClassParents checks for cycles before the first use.
static int depthOf(const ClassSchema* c) {
  int d = 0;
  for (const ClassSchema* p = c->Parent; p != nullptr; p = p->Parent) d++;
  return d;
}

// A parent is always one level less deep than its child and so comes first. The index decides
// between classes of equal depth, which makes the order independent of the map and of the unstable
// sort.
std::vector<ClassSchema*> topoSortByParent(ProgramInfo& pi) {
  std::vector<std::pair<int, ClassSchema*>> keyed;
  for (auto& [name, cls] : pi.Classes) keyed.emplace_back(depthOf(&cls), &cls);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->Index < b.second->Index;
  });
  std::vector<ClassSchema*> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

// The number of distinct non-magic method names the ancestors declare.
static int parentUserSlotCount(const ClassSchema& cls) {
  std::vector<std::string_view> names;
  for (const ClassSchema* p = cls.Parent; p != nullptr; p = p->Parent) {
    for (const MethodDecl& m : p->OwnMethods) {
      // Skips methods that already hold a magic slot. A slot of -1 passes on to the name test
      // below, so the count does not depend on slots being assigned.
      if (m.Slot >= 0 && m.Slot < SlotUserMethodsBase) continue;
      if (magicMethodSlot(m.Name) >= 0) continue;
      // An override shares the slot of the method it replaces; counting its name twice would leave
      // a gap in the numbering.
      if (std::find(names.begin(), names.end(), m.Name) == names.end()) names.push_back(m.Name);
    }
  }
  return static_cast<int>(names.size());
}

// Searches from the nearest ancestor upwards. The answer -1 stands for a name not found but also
// for a slot not yet given, so the ancestors must have their slots first.
static int findInheritedMethodSlot(const ClassSchema& cls, std::string_view name) {
  for (const ClassSchema* p = cls.Parent; p != nullptr; p = p->Parent) {
    for (const MethodDecl& m : p->OwnMethods) {
      if (m.Name == name) return m.Slot;
    }
  }
  return -1;
}

// Overrides take over the inherited slot, new names continue after those of the ancestors. If the
// parent declares a and b at offsets 0 and 1 from SlotUserMethodsBase, a child that overrides b
// and adds c keeps offset 1 for b and gives c offset 2 + 0.
static void assignUserMethodSlots(ClassSchema& cls) {
  int base = parentUserSlotCount(cls);
  int fresh = 0;
  for (MethodDecl& m : cls.OwnMethods) {
    if (magicMethodSlot(m.Name) >= 0) continue;
    int inherited = findInheritedMethodSlot(cls, m.Name);
    m.Slot = inherited >= 0 ? inherited : SlotUserMethodsBase + base + fresh++;
  }
}

void buildVtableTable(ClassSchema& cls) {
  // Starts from a copy of the parent's finished table, so inherited methods keep their entries and
  // the parent's own table is not changed by overrides.
  std::vector<MethodDecl> table =
      cls.Parent != nullptr ? cls.Parent->Methods : std::vector<MethodDecl>{};
  for (const MethodDecl& m : cls.OwnMethods) {
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const MethodDecl& x) { return x.Slot == m.Slot; });
    if (it != table.end()) {
      *it = m;
    } else {
      table.push_back(m);
    }
  }
  // The order is by slot, but a position in the vector is not the slot number: a magic method that
  // no class in the chain declares has no entry.
  std::stable_sort(table.begin(), table.end(),
                   [](const MethodDecl& a, const MethodDecl& b) { return a.Slot < b.Slot; });
  cls.Methods = std::move(table);
}

Step linkClassParents(ProgramInfo& pi) {
  for (auto& [name, cls] : pi.Classes) {
    if (cls.ParentName.empty()) continue;
    if (cls.ParentName == cls.Name) {
      return InferenceError{cls.Pos, base::Format(msg::SelfInherit, cls.Name)};
    }
    ClassSchema* parent = pi.Classes.find(cls.ParentName);
    if (parent == nullptr) {
      return InferenceError{
          cls.Pos, base::Format(msg::UnknownParent, cls.Name, cls.ParentName, cls.ParentName)};
    }
    // The parent may stand later in the source than the child, since all classes are recorded
    // before any link is made.
    cls.Parent = parent;
  }
  const ClassSchema* cyclic = nullptr;
  // A chain without a cycle has fewer links than there are classes, so passing the limit proves a
  // cycle. With A and B inheriting from each other the limit is 3 and the count stops at 4.
  size_t limit = pi.Classes.size() + 1;
  for (auto& [name, cls] : pi.Classes) {
    size_t links = 0;
    for (const ClassSchema* p = cls.Parent; p != nullptr && links <= limit; p = p->Parent) links++;
    // Classes that merely descend from a cycle exceed the limit as well. The one with the lowest
    // index is reported, so the error does not depend on the map's order.
    if (links > limit && (cyclic == nullptr || cls.Index < cyclic->Index)) cyclic = &cls;
  }
  if (cyclic != nullptr) {
    // Broken links keep the depth order below from running forever.
    InferenceError e{cyclic->Pos, base::Format(msg::InheritCycle, cyclic->Name)};
    for (auto& [name, cls] : pi.Classes) cls.Parent = nullptr;
    return e;
  }
  // Both loops need parents before children: slots are continued from the ancestors, and tables
  // are copied from the parent. The tables match entries by slot, so a class's slots have to be
  // set before its table is built.
  std::vector<ClassSchema*> order = topoSortByParent(pi);
  for (ClassSchema* c : order) assignUserMethodSlots(*c);
  for (ClassSchema* c : order) buildVtableTable(*c);
  return {};
}

Step registerClassMethodFuncInfos(ProgramInfo& pi) {
  for (auto& [name, cls] : pi.Classes) {
    for (const MethodDecl& m : cls.OwnMethods) {
      std::string key = methodFuncKey(cls.Name, m.Name);
      if (pi.Funcs.contains(key)) {
        return InferenceError{m.Pos, base::Format(msg::MethodFuncInfoTwice, key)};
      }
      FuncInfo fi;
      fi.Name = key;
      // The receiver takes position 0, so the declared parameter i stands at position i + 1 in
      // ParamNames and Params.
      fi.ParamNames.push_back("dies");
      fi.Params.push_back(TypClassInstance);
      // The comparison methods take another instance, so their single parameter is typed at once.
      // With any other number of parameters the types stay unknown at this point.
      bool instanceArg =
          (m.Name == "gleicht" || m.Name == "vergleicht_mit") && m.Decl->Params.size() == 1;
      for (const parser::FunctionParam& p : m.Decl->Params) {
        if (p.Pattern != nullptr) return unsupportedAst(p.Position, msg::MethodPatternParam);
        if (p.IsRest) return unsupportedAst(p.Position, msg::MethodRestParam);
        if (p.Default != nullptr) return unsupportedAst(p.Position, msg::MethodDefaultParam);
        if (p.Name.empty()) return InferenceError{p.Position, std::string(msg::MethodParamNoName)};
        fi.ParamNames.push_back(p.Name);
        fi.Params.push_back(instanceArg ? TypClassInstance : TypUnbekannt);
      }
      // The magic methods have fixed return types; for every other name the record keeps the
      // initial value of ReturnTyp.
      switch (magicMethodSlot(m.Name)) {
        case SlotMagicAlsText:
          fi.ReturnTyp = TypBoxedString;
          break;
        case SlotMagicGleicht:
          fi.ReturnTyp = TypBoolI1;
          break;
        case SlotMagicVergleichtMit:
        case SlotMagicLaenge:
          fi.ReturnTyp = TypGanzI64;
          break;
        default:
          break;
      }
      fi.Decl = m.Decl;
      // methodReceiverClass returns this pointer for calls on `dies`, so it has to refer to the
      // schema in the map and not to a copy.
      fi.OwnerClass = &cls;
      pi.Funcs.set(key, std::move(fi));
    }
  }
  return {};
}

// Looks only at the class's own declaration, never at its parents. Null means that the schema has
// no declaration or that the declaration has no `neu`.
const parser::FunctionDecl* findNeuMethod(const ClassSchema& cls) {
  if (cls.Decl == nullptr) return nullptr;
  for (const auto& m : cls.Decl->Methods) {
    if (m->Name == "neu") return m.get();
  }
  return nullptr;
}

// ---- receiver classes of method call sites ----

// Visits the statements the scans look into, in order, each before the
// statements it holds: blocks, both parts of a wenn, loop bodies. versuche,
// prüfe and nested declarations are not entered. `visit` returns a
// non-empty answer to end the search.
template <class F>
static std::string scanStatement(const parser::Statement* s, F& visit) {
  if (s == nullptr) return {};
  // The statement itself is asked before its children, so an outer declaration is found before one
  // nested within it.
  if (std::string r = visit(s); !r.empty()) return r;
  // Unlike the other nesting statements, versuche and prüfe are not entered:
  // the receiver classes that builds get rest on that.
  if (s->Kind == NodeKind::TryStatement || s->Kind == NodeKind::SwitchStatement) return {};
  std::string found;
  parser::ForEachNestedStatement(*s, [&](const parser::Statement& x) {
    found = scanStatement(&x, visit);
    return !found.empty();
  });
  return found;
}

template <class F>
static std::string scanStatements(const std::vector<parser::StatementPtr>& list, F& visit) {
  for (const parser::StatementPtr& s : list) {
    if (std::string r = scanStatement(s.get(), visit); !r.empty()) return r;
  }
  return {};
}

// The value of a nimm or fest declaration of `name`, or null.
static const parser::Expression* declValue(const parser::Statement* s, const std::string& name) {
  if (auto* d = As<parser::VarDecl>(s); d != nullptr && d->Name == name) return d->Value.get();
  if (auto* d = As<parser::ConstDecl>(s); d != nullptr && d->Name == name) return d->Value.get();
  return nullptr;
}

// The first declaration of the name whose value is a construction decides. Declarations with other
// values are passed over, and blocks do not limit the search: a declaration inside a loop body
// counts like one outside.
std::string scanForVarClass(const std::vector<parser::StatementPtr>& list, const std::string& n) {
  auto visit = [&](const parser::Statement* s) -> std::string {
    auto* nw = As<parser::NewExpression>(declValue(s, n));
    return nw != nullptr ? nw->ClassName : "";
  };
  return scanStatements(list, visit);
}

// Gives a class name only if all constructions returned directly agree: A and A give A, A and B
// give an empty answer. Returns of other values are left out of the comparison.
std::string scanReturnsForUniqueClass(const parser::FunctionDecl& f) {
  if (f.Body == nullptr) return {};
  std::vector<std::string> classes;
  auto visit = [&](const parser::Statement* s) -> std::string {
    auto* r = As<parser::ReturnStatement>(s);
    if (r == nullptr) return {};
    auto* nw = As<parser::NewExpression>(r->Value.get());
    if (nw != nullptr) classes.push_back(nw->ClassName);
    // Empty even after a find, because the scan has to reach every return statement before the
    // classes can be compared.
    return {};
  };
  scanStatements(f.Body->Statements, visit);
  if (classes.empty()) return {};
  for (const std::string& c : classes) {
    if (c != classes[0]) return {};
  }
  return classes[0];
}

std::string scanForVarClassViaCall(const std::vector<parser::StatementPtr>& list,
                                   const std::string& n, const ProgramInfo& pi) {
  // The first fitting declaration decides, also with an empty answer: a
  // marker that is no class name stops the walk there.
  static const std::string decided = "\x01";
  auto visit = [&](const parser::Statement* s) -> std::string {
    auto* c = As<parser::CallExpression>(declValue(s, n));
    auto* id = c != nullptr ? As<parser::Identifier>(c->Target.get()) : nullptr;
    // A value that is not a call by plain name decides nothing, and the walk goes on to later
    // declarations of the same name.
    if (id == nullptr) return {};
    const FuncInfo* f = pi.Funcs.find(id->Name);
    if (f == nullptr || f->Decl == nullptr || f->Decl->Body == nullptr) return {};
    std::string cls = scanReturnsForUniqueClass(*f->Decl);
    // If the called function returns both A and B, the marker ends the search here, so a later
    // declaration of the same variable is not used in its place.
    return cls.empty() ? decided : cls;
  };
  std::string r = scanStatements(list, visit);
  // The marker stays inside this function; callers see an empty string for an undecided class.
  return r == decided ? "" : r;
}

const ClassSchema* methodReceiverClass(const parser::MemberExpression& m, const FuncInfo& fn,
                                       const ProgramInfo& pi) {
  // Null outside of classes. Closures made in a method carry that method's class, so `dies` works
  // in them as well.
  if (m.Target->Kind == NodeKind::ThisExpression) return fn.OwnerClass;
  auto* id = As<parser::Identifier>(m.Target.get());
  if (id == nullptr) return nullptr;
  // Only one list is searched: the function's own body or, for the top level and records without a
  // body, the top-level statements. A variable not found in the body is not looked up again at the
  // top level.
  const std::vector<parser::StatementPtr>& list =
      &fn != &pi.Top && fn.Decl != nullptr && fn.Decl->Body != nullptr ? fn.Decl->Body->Statements
                                                                       : pi.topStatements();
  // A direct construction anywhere in the list wins over a call, even over one that stands
  // earlier; the calls are searched only when no construction was found.
  std::string cls = scanForVarClass(list, id->Name);
  if (cls.empty()) cls = scanForVarClassViaCall(list, id->Name, pi);
  // A constructed name that is not a class of the program also ends in null, because the map has
  // no entry for it.
  return cls.empty() ? nullptr : pi.Classes.find(cls);
}

}  // namespace brumo::llvm::infer
