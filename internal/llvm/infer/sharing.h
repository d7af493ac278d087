// sharing.h — whether a list or map can be reached through another name:
// decided once per program from the sharing rows of bindings.def, for code
// generation to read where a built program would copy a list the
// interpreters share, or write into a typed map through a beliebig view.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal/base/result.h"
#include "internal/llvm/infer/range.h"
#include "internal/llvm/infer/types.h"
#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

struct FuncInfo;
struct ProgramInfo;

struct SharingFacts {
  // The callables each of whose calls hands back a list of its own: every
  // gib gives a list literal, a list a module function or such a callable
  // has just made, or a local list that nothing else reaches.
  std::unordered_set<const FuncInfo*> OwnListResults;
  // The wert.als_liste and wert.als_karte calls whose result is only read:
  // nothing keeps it, changes it or writes into it, and nothing evaluated
  // beside the read can change what it was made from.
  std::unordered_set<const parser::Node*> ReadOnlyViews;
};

// Fills pi.Sharing; run once the walker has recorded the call targets and
// expression types. Places the program's lists and maps into its beliebig
// places on the way (placement.h), which may refuse a write.
base::Result<void, InferenceError> analyzeSharing(ProgramInfo& pi);

// Whether VALUE is a list of its own: a literal, or a list that a module
// function or a function of the program makes on each call.
bool makesOwnList(const ProgramInfo& pi, const parser::Expression* value);

// Whether VALUE can hand back a list that a name, field, element or call
// already holds, rather than one it makes.
bool mayHandBackList(const ProgramInfo& pi, const parser::Expression& value);

}  // namespace brumo::llvm::infer
