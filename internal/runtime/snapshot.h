// The variable snapshot of `run --emit-vars`: the program's top-level
// variables with a bounded tree of their elements, as one marked JSON line
// for the IDE.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/runtime/environment.h"

namespace brumo::runtime {

// Limits that keep the line small whatever the program built.
inline constexpr int64_t valueTruncateLen = 200;    // grapheme clusters per value text
inline constexpr int64_t childrenMaxPerNode = 100;  // children listed per container
inline constexpr int64_t childrenMaxDepth = 3;      // levels of children below a variable
inline constexpr int64_t childrenMaxTotal = 2000;   // child entries in the whole snapshot

// What starts the snapshot line: 0x1E, "brumo-vars", 0x1E.
inline constexpr std::string_view SnapshotMarker =
    "\x1e"
    "brumo-vars"
    "\x1e";

struct SnapshotOrigin {
  int64_t Line = 0;
  int64_t Column = 0;
};

struct ChildEntry {
  std::string Key;
  std::string Type;
  std::optional<int64_t> Size;
  std::string Value;
  std::vector<ChildEntry> Children;
  bool ChildrenTruncated = false;
};

struct VarEntry {
  std::string Name;
  std::string Type;
  std::optional<int64_t> Size;
  std::string Value;
  bool Konstante = false;
  std::optional<SnapshotOrigin> Origin;
  std::vector<ChildEntry> Children;
  bool ChildrenTruncated = false;
};

using GlobalNames = std::set<std::string, std::less<>>;

// Where a top-level statement declared a name, if it did.
using OriginLookup = std::function<std::optional<lexer::Position>(std::string_view name)>;

// The names of the global scope now; taken before the program runs.
GlobalNames SnapshotGlobalNames(const Environment& globals);

// One entry per name of the global scope, in declaration order, leaving out
// the names in `before`.
std::vector<VarEntry> EmitVarsSince(const Environment& globals, const GlobalNames& before,
                                    const OriginLookup& origin);

// The marker, the compact JSON array and "\n".
std::string MarshalVars(const std::vector<VarEntry>& entries);

}  // namespace brumo::runtime
