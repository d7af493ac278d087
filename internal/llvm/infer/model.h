// model.h — the facts the inference delivers: one ProgramInfo per build, one
// FuncInfo per callable and one VarInfo per variable. Code generation reads
// them after Infer; every step of the inference reads and writes them while
// they are built.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/llvm/infer/expr_types.h"
#include "internal/llvm/infer/range.h"
#include "internal/llvm/infer/sharing.h"
#include "internal/llvm/infer/types.h"
#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

class DesugaredSwitch;

// A map from name to T that keeps insertion order (so that every pass over
// it, and with it every message and later the IR, follows the source) and
// keeps its entries in place while it grows.
template <class T>
class OrderedMap {
 public:
  OrderedMap() = default;
  // The index holds views into the entries: a copy would point into the
  // original. A move keeps the entries where they are.
  OrderedMap(const OrderedMap&) = delete;
  OrderedMap& operator=(const OrderedMap&) = delete;
  OrderedMap(OrderedMap&&) = default;
  OrderedMap& operator=(OrderedMap&&) = default;

  T* find(std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &items[it->second].second;
  }
  const T* find(std::string_view name) const {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &items[it->second].second;
  }
  bool contains(std::string_view name) const { return index.count(name) != 0; }
  // Enters `value` under `name`, replacing an entry of that name in place.
  T& set(std::string_view name, T value) {
    if (T* old = find(name)) {
      *old = std::move(value);
      return *old;
    }
    items.emplace_back(std::string(name), std::move(value));
    index.emplace(items.back().first, items.size() - 1);
    return items.back().second;
  }
  size_t size() const { return items.size(); }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }

 private:
  std::deque<std::pair<std::string, T>> items;
  std::unordered_map<std::string_view, size_t> index;  // views into items
};

using NameSet = std::unordered_set<std::string>;
using TypeMap = std::unordered_map<std::string, BrumoType>;
using NameMap = std::unordered_map<std::string, std::string>;

// One observation of a parameter's or a return value's type.
struct ParamConstraint {
  BrumoType Typ = TypUnbekannt;
  lexer::Position Pos;
  std::string_view Source;  // "call-site", "return", "body-arith", …
  bool operator==(const ParamConstraint&) const = default;
};

// The observations of one parameter or return value, without duplicates.
class ConstraintList {
 public:
  void add(const ParamConstraint& c) {
    for (const ParamConstraint& x : items) {
      if (x == c) return;
    }
    items.push_back(c);
  }
  const std::vector<ParamConstraint>& Items() const { return items; }

 private:
  std::vector<ParamConstraint> items;
};

// The slots of the magic methods in every virtual table; user methods
// follow from SlotUserMethodsBase on.
inline constexpr int SlotMagicAlsText = 0;
inline constexpr int SlotMagicGleicht = 1;
inline constexpr int SlotMagicVergleichtMit = 2;
inline constexpr int SlotMagicLaenge = 3;
inline constexpr int SlotUserMethodsBase = 4;
inline constexpr uint32_t ClassTagBase = 1000;

struct FieldDecl {
  std::string Name;
  BrumoType Typ = TypUnbekannt;
  lexer::Position Pos;        // the member access of the first assignment
  std::string ElemClassName;  // class of a field holding [neu K(...), ...]
  std::string ClassName;      // class of an instance field, when known
  // Whether an object read through this class may not have stored the
  // field yet (stored_fields.cpp): the read tests the field's bit.
  bool ReadChecked = false;
  // The field's bit in the object's header, which every store sets; -1
  // where no read tests it.
  int StoredBit = -1;
};

struct ClassParamDecl {
  std::string Name;
  BrumoType Typ = TypUnbekannt;
  lexer::Position Pos;
  std::string ClassName;      // of an instance, when every construction agrees
  std::string ElemClassName;  // of a list of instances, likewise
};

struct MethodDecl {
  std::string Name;
  int Slot = -1;
  std::vector<std::string> ParamNames;  // without dies
  // Shared by the declaring class's entry and every table entry copied
  // from it, so that the final parameter types reach all tables at once.
  std::shared_ptr<std::vector<BrumoType>> Params;
  BrumoType ReturnTyp = TypUnbekannt;
  const parser::FunctionDecl* Decl = nullptr;
  lexer::Position Pos;
  std::string DefiningClass;
};

// The static model of a class: fields, constructor parameters and the
// method table with fixed virtual-table slots.
struct ClassSchema {
  std::string Name;
  int Index = 0;
  uint32_t Tag = ClassTagBase;
  std::string ParentName;
  ClassSchema* Parent = nullptr;
  std::vector<FieldDecl> Fields;  // the parent's first
  std::vector<ClassParamDecl> NeuParams;
  std::vector<MethodDecl> OwnMethods;  // without neu
  std::vector<MethodDecl> Methods;     // by ascending slot, own and inherited
  lexer::Position Pos;
  const parser::ClassDecl* Decl = nullptr;

  const FieldDecl* FieldByName(std::string_view name) const {
    for (const FieldDecl& f : Fields) {
      if (f.Name == name) return &f;
    }
    return nullptr;
  }
  const MethodDecl* MethodByName(std::string_view name) const {
    for (const MethodDecl& m : Methods) {
      if (m.Name == name) return &m;
    }
    return nullptr;
  }
  int FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < Fields.size(); i++) {
      if (Fields[i].Name == name) return static_cast<int>(i);
    }
    return -1;
  }
  std::vector<std::string> FieldNames() const {
    std::vector<std::string> out;
    for (const FieldDecl& f : Fields) out.push_back(f.Name);
    return out;
  }
  std::vector<std::string> MethodNames() const {
    std::vector<std::string> out;
    for (const MethodDecl& m : Methods) out.push_back(m.Name);
    return out;
  }
};

struct VarInfo {
  std::string Name;
  BrumoType Type = TypUnbekannt;  // never TypUnbekannt after Infer
  infer::Range Range;
  lexer::Position Pos;  // the declaration
  int64_t StoreCount = 0;
  std::string ClassName;
  BrumoType ElemType = TypUnbekannt;  // confined element type of a mutated list
  std::string ElemClassName;
  bool IsCatchVar = false;
  bool IsConst = false;
  std::string FuncName;  // the callable a TypFunktion variable holds
};

// What one binding of a name does to the name's storage (identity.cpp). A
// function has one storage per name, made at the name's first binding in
// compile order; only a captured variable's cell can be made again.
enum class Binding : uint8_t {
  Declares,    // the first binding in compile order: the storage is the function's
  StoresInto,  // a later binding: it stores into the storage that exists
  // The first binding of a captured variable inside a loop, before which no
  // closure holds the cell: its first run fills the cell the function made
  // at entry (which a closure made in an earlier round may already hold),
  // and every later run makes a new cell, so that closures made after
  // different runs keep their own. A round that does not run it keeps the
  // cell the closures hold.
  NewCellAfterFirstRun,
  NewCell,  // a caught value's captured name: every catch makes a new cell
};

struct FuncInfo {
  std::string Name;  // "<top-level>" for the top level
  std::vector<std::string> ParamNames;
  std::vector<BrumoType> Params;
  BrumoType ReturnTyp = TypUnbekannt;
  OrderedMap<VarInfo> Vars;  // one flat map per callable
  // Names called as a standard-library module where no variable of the
  // name was declared yet: a later declaration in the body is refused.
  std::vector<const parser::Identifier*> ModuleUses;
  const parser::FunctionDecl* Decl = nullptr;  // null for the top level
  std::vector<ConstraintList> ParamConstraints;
  ConstraintList ReturnConstraints;
  const ClassSchema* OwnerClass = nullptr;
  // The class of the instances it returns, or for a liste<Klasse> result
  // the class of the elements.
  std::string ReturnClassName;
  std::vector<std::string> ParamClassNames;  // may be shorter than Params
  // The element class of each liste<Klasse> parameter; may be shorter too.
  std::vector<std::string> ParamElemClassNames;
  NameSet MutatorBoundVars;
  TypeMap ConfinedElemTypes;
  bool IsClosure = false;
  bool IsConstructor = false;  // the record of a class's neu body
  std::vector<std::string> CaptureNames;
  std::string ParentFunc;
  NameSet CapturedLocals;
  std::string ReturnFuncName;
  // The names the body declares, its parameters and nested functions
  // included; they hide a function of the program of the same name.
  NameSet Declared;
  // Loop variables that replace a variable of another type bind a variable
  // of their own: the variable each such name denotes before its first
  // such loop, and the variables each such loop binds. Code generation
  // follows them in source order; Vars holds the last.
  std::unordered_map<std::string, VarInfo> RetypedVarStart;
  std::unordered_map<const parser::Statement*, std::vector<VarInfo>> RetypedLoopVars;

  // Variable identity (identity.cpp), which code generation reads.
  // Each binding of the body, by its node and name (a `wiederhole` binds
  // two names, a `versuche` its caught value).
  std::map<std::pair<const parser::Node*, std::string>, Binding> Bindings;
  // Reads that may run before any declaration of their name did: they test
  // the name's declared flag.
  std::unordered_set<const parser::Node*> UncertainReads;
  // The names of those reads whose flag is the function's own.
  std::set<std::string> DeclaredFlags;
  // Captured variables whose cell carries the flag behind its value: a
  // closure may be made before they are surely declared.
  std::set<std::string> FlaggedCells;
  // Of a closure: the captures that may be undeclared when it runs; its
  // reads of them test the flag in the cell.
  std::set<std::string> UnsureCaptures;
};

// What the binding of `name` at `at` does; Declares where none is recorded.
Binding bindingAt(const FuncInfo& fi, const parser::Node* at, const std::string& name);

inline constexpr std::string_view TopLevelName = "<top-level>";

// The argument types of a construction or method call in a plain function
// body, checked once the class model is final.
struct DeferredClassArgs {
  const parser::Node* At = nullptr;  // the construction or the call
  const ClassSchema* Cls = nullptr;
  std::string Method;  // empty for a construction
  std::vector<BrumoType> ArgTypes;
  std::vector<const parser::Expression*> Args;
};

// The declaration a function literal is registered under. It borrows the
// literal's body, which the syntax tree keeps owning.
class LiteralDecl {
 public:
  explicit LiteralDecl(std::unique_ptr<parser::FunctionDecl> d) : decl(std::move(d)) {}
  LiteralDecl(const LiteralDecl&) = delete;
  LiteralDecl& operator=(const LiteralDecl&) = delete;
  ~LiteralDecl() {
    if (decl) (void)decl->Body.release();
  }
  const parser::FunctionDecl* get() const { return decl.get(); }

 private:
  std::unique_ptr<parser::FunctionDecl> decl;
};

// A typ result compared with a class or a type constant: which operand is
// the typ result, and the name it is compared with.
struct TypNameComparison {
  bool TypLeft = true;
  std::string Name;
};

struct ProgramInfo {
  FuncInfo Top;
  const std::vector<parser::StatementPtr>* TopStatements = nullptr;
  OrderedMap<FuncInfo> Funcs;  // functions, methods and closures, in source order
  OrderedMap<ClassSchema> Classes;
  TypeMap GlobalTypes;
  NameSet GlobalConsts;
  NameSet GlobalsUsedByFunc;
  NameSet GlobalWrites;
  NameSet GlobalMutatorBound;
  NameMap GlobalClassNames;
  NameMap GlobalElemClassNames;
  // The names that only a fange of the top level binds, each with the line
  // of its first versuche: no global, known only inside those blocks.
  std::unordered_map<std::string, int64_t> TopCatchOnly;
  std::unordered_map<const parser::FunctionLiteral*, std::string> ClosureLit;
  std::unordered_map<const parser::FunctionDecl*, std::string> ClosureNested;
  std::unordered_map<const FuncInfo*, NameMap> ClosureBindings;
  std::deque<LiteralDecl> LiteralDecls;
  std::vector<DeferredClassArgs> DeferredClassArgChecks;
  // By class name: the record of the neu body (dies and the constructor's
  // parameters first), which code generation compiles the initialiser with.
  OrderedMap<FuncInfo> NeuInfos;
  // Reads of a field of dies in a neu body that may run before the field's
  // store (stored_fields.cpp): they test the field's bit.
  std::unordered_set<const parser::MemberExpression*> UnsureCtorReads;
  // The methods that may run on an object while it is built, by key: their
  // reads of dies's fields test the bits.
  std::set<std::string> ConstructionMethods;
  // Reads of a map field that only look a key up: they never test.
  std::unordered_set<const parser::MemberExpression*> MapLookupFieldReads;
  // The globals surely declared before the program's own code first runs
  // (identity.cpp); a function's read of any other global tests its flag.
  NameSet EarlyGlobals;
  // The closure that a call's value passes as a module function's function
  // argument, where the check found it through a call (a function or method
  // that returns one closure).
  std::unordered_map<const parser::Expression*, std::string> HOArgClosures;
  // The rewrite of each `prüfe` the walker typed (desugaredSwitch): code
  // generation compiles these same nodes, so it finds the walker's records
  // of the temporary and of the comparisons.
  std::unordered_map<const parser::SwitchStatement*, std::shared_ptr<const DesugaredSwitch>>
      Switches;
  // The comparisons of a typ result with a class or a type constant, and
  // the typ results that are operands of a comparison (typ_values.cpp).
  std::unordered_map<const parser::BinaryOp*, TypNameComparison> TypNameComparisons;
  std::unordered_set<const parser::Expression*> TypValues;
  // The type the checking walker settled for each expression it typed.
  ExprTypeTable ExprTypes;
  // The class of each object-valued expression the walker typed.
  ExprClassTable ExprClasses;
  // Reads of a top-level variable from inside a function whose class (or
  // element class, for an element read) the end of the inference enters in
  // ExprClasses: the top level is walked after the functions.
  struct GlobalClassRead {
    const parser::Expression* Expr;
    std::string Name;
    bool Element;
  };
  std::vector<GlobalClassRead> GlobalClassReads;
  // Reads of `nachricht`, `zeile` and `spalte` of a `fange` variable. A
  // caught object shows its own field of that name, whose type is known only
  // once the classes are settled, after the walk.
  std::vector<const parser::MemberExpression*> CaughtFieldReads;
  // The class of the receiver of each method call and field access.
  CallClassTable CallClasses;
  // The callee of each call by name and the overload of each module call.
  CallTargetTable CallTargets;
  // Which lists and maps can be reached through another name (sharing.cpp).
  SharingFacts Sharing;

  const std::vector<parser::StatementPtr>& topStatements() const { return *TopStatements; }
};

// The top level followed by every callable of Funcs in source order.
std::vector<FuncInfo*> allFuncs(ProgramInfo& pi);
// The name of a callable as the program writes it, for messages: "K.m" for
// a method, a nested function's own name, "<lambda>" for a function
// literal; the key of Funcs is the code generator's and may be neither.
std::string userFuncName(const FuncInfo& fi);
// The function declared at the top level under `name`, which a name used as
// a value denotes when no variable of that name is seen; null otherwise.
const FuncInfo* topLevelFunction(const ProgramInfo& pi, const std::string& name);

// "Klasse_" + class + "_" + method: the key of a method's FuncInfo and the
// base of its IR function's name.
inline std::string methodFuncKey(std::string_view cls, std::string_view method) {
  std::string key = "Klasse_";
  key += cls;
  key += '_';
  key += method;
  return key;
}
// The slot of a magic method's name, -1 for every other name.
int magicMethodSlot(std::string_view name);
// The classes by number of ancestors, ties by Index: parents first.
std::vector<ClassSchema*> topoSortByParent(ProgramInfo& pi);
// The method table of `cls` from its parent's table and its own methods.
void buildVtableTable(ClassSchema& cls);
// The confined element type of the list variable `name` as a module call in
// `fn` sees it: the function's own variable, else the top level's; the
// check and code generation both look it up this way.
BrumoType stdlibVarElemType(const ProgramInfo& prog, const FuncInfo& fn, const std::string& name);

}  // namespace brumo::llvm::infer
