// model.h — the facts the inference delivers: one ProgramInfo per build, one
// FuncInfo per callable and one VarInfo per variable. Code generation reads
// them after Infer; every step of the inference reads and writes them while
// they are built.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/llvm/infer/range.h"
#include "internal/llvm/infer/types.h"
#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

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

// The static model of a class. Class declarations are refused before any
// schema is built in this build; the record is here so that the facts keep
// their shape for code generation.
struct ClassSchema {
  std::string Name;
  std::string Parent;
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

struct FuncInfo {
  std::string Name;  // "<top-level>" for the top level
  std::vector<std::string> ParamNames;
  std::vector<BrumoType> Params;
  BrumoType ReturnTyp = TypUnbekannt;
  OrderedMap<VarInfo> Vars;                    // one flat map per callable
  const parser::FunctionDecl* Decl = nullptr;  // null for the top level
  std::vector<ConstraintList> ParamConstraints;
  ConstraintList ReturnConstraints;
  const ClassSchema* OwnerClass = nullptr;
  std::string ReturnClassName;
  std::vector<std::string> ParamClassNames;  // may be shorter than Params
  NameSet MutatorBoundVars;
  TypeMap ConfinedElemTypes;
  bool IsClosure = false;
  std::vector<std::string> CaptureNames;
  std::string ParentFunc;
  NameSet CapturedLocals;
  std::string ReturnFuncName;
};

inline constexpr std::string_view TopLevelName = "<top-level>";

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
  std::unordered_map<const parser::FunctionLiteral*, std::string> ClosureLit;
  std::unordered_map<const parser::FunctionDecl*, std::string> ClosureNested;
  std::unordered_map<const FuncInfo*, NameMap> ClosureBindings;

  const std::vector<parser::StatementPtr>& topStatements() const { return *TopStatements; }
};

// The top level followed by every callable of Funcs in source order.
std::vector<FuncInfo*> allFuncs(ProgramInfo& pi);

}  // namespace brumo::llvm::infer
