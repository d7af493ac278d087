// expr_types.h — the type the checking walker settled for each expression,
// the class of each object, the class whose member each access reaches and
// what each call runs, kept in tables per node kind indexed by the node's
// number, so that code generation reads the walker's decisions instead of
// working them out again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "internal/llvm/infer/types.h"
#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

struct ClassSchema;
struct FuncInfo;
struct StdlibSig;

class ExprTypeTable {
 public:
  // Enters the type of `n`; a later walk of the same node (a loop body is
  // walked twice) replaces it, so the last walk decides.
  void record(const parser::Node& n, BrumoType t) {
    std::vector<int32_t>& table = byKind[static_cast<size_t>(n.Kind)];
    if (table.size() <= n.Number) table.resize(n.Number + 1, notRecorded);
    table[n.Number] = static_cast<int32_t>(t);
  }
  // The recorded type; nothing for a node the walker never typed (one made
  // after the inference, in a body or a form it does not walk, or one whose
  // type it left unknown).
  std::optional<BrumoType> find(const parser::Node& n) const {
    const std::vector<int32_t>& table = byKind[static_cast<size_t>(n.Kind)];
    if (n.Number >= table.size() || table[n.Number] == notRecorded) return std::nullopt;
    return table[n.Number];
  }

 private:
  // No type has a negative code, and every code fits 32 bits (half the
  // memory of a table over the millions of literals of a large source).
  static constexpr int32_t notRecorded = -1;
  std::array<std::vector<int32_t>, parser::NodeKindCount> byKind;
};

// A record per node of some kinds, indexed like the types; a node without
// one reads as T{}. A later walk of the same node replaces the entry.
template <typename T>
class NodeRecords {
 public:
  void record(const parser::Node& n, T value) {
    std::vector<T>& table = byKind[static_cast<size_t>(n.Kind)];
    if (table.size() <= n.Number) table.resize(n.Number + 1, T{});
    table[n.Number] = value;
  }
  T find(const parser::Node& n) const {
    const std::vector<T>& table = byKind[static_cast<size_t>(n.Kind)];
    return n.Number < table.size() ? table[n.Number] : T{};
  }

 private:
  std::array<std::vector<T>, parser::NodeKindCount> byKind;
};

// The class whose member an access reaches, as the walker found it: the
// receiver's class of a method call (x.m(…), x?.m(…)), of a field read or
// write (x.f, x.f = v) and of a safe field read (x?.f); null for an access
// the walker did not resolve to a class.
using CallClassTable = NodeRecords<const ClassSchema*>;

// The class of each object-valued expression (an instance or ?Klasse), as
// the walker knows it; null where it does not.
using ExprClassTable = NodeRecords<const ClassSchema*>;

// What a call by name or of a module function runs, as the walker chose it.
struct CallTarget {
  enum class Callee : uint8_t {
    None,           // not walked, or not a call of these forms
    FunctionValue,  // a variable that holds a function
    Builtin,        // sag, länge, als_text, ...
    Function,       // a function of the program
    Module,         // a module function
  };
  Callee What = Callee::None;
  const FuncInfo* Function = nullptr;   // for Function: its record
  const StdlibSig* Overload = nullptr;  // for Module: the record it chose
};
using CallTargetTable = NodeRecords<CallTarget>;

}  // namespace brumo::llvm::infer
