// expr_types.h — the type the checking walker settled for each expression
// and the class whose member each call or safe read reaches, kept in tables
// per node kind indexed by the node's number, so that code generation reads
// the walker's decisions instead of working them out again.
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

// The class whose member an access reaches, as the walker found it: the
// receiver's class of a method call (x.m(…), x?.m(…)) and of a safe field
// read (x?.f).
class CallClassTable {
 public:
  // As for types, a later walk of the same node replaces the entry.
  void record(const parser::Node& n, const ClassSchema* cls) {
    std::vector<const ClassSchema*>& table = byKind[static_cast<size_t>(n.Kind)];
    if (table.size() <= n.Number) table.resize(n.Number + 1, nullptr);
    table[n.Number] = cls;
  }
  // Null for an access the walker did not resolve to a class.
  const ClassSchema* find(const parser::Node& n) const {
    const std::vector<const ClassSchema*>& table = byKind[static_cast<size_t>(n.Kind)];
    return n.Number < table.size() ? table[n.Number] : nullptr;
  }

 private:
  std::array<std::vector<const ClassSchema*>, parser::NodeKindCount> byKind;
};

}  // namespace brumo::llvm::infer
