// placement.h — how a list or map is placed into a beliebig place. A typed
// list or map keeps raw values of its one kind (a typed list is copied where
// it becomes beliebig), while beliebig code writes boxed values: a list or
// map made right where a beliebig place takes it is made with boxed storage,
// and a write through a beliebig value that may reach one another name holds
// is refused.
#pragma once

#include "internal/base/result.h"
#include "internal/llvm/infer/range.h"

namespace brumo::llvm::infer {

struct ProgramInfo;

// Gives every list and map literal that a beliebig place takes the boxed
// storage its writes need (its recorded type becomes liste<beliebig> or
// karte<beliebig>), and refuses the first write through a beliebig-typed
// list or map that may be a typed one of another name. Runs once the walker
// has recorded types and call targets.
base::Result<void, InferenceError> placeContainers(ProgramInfo& pi);

}  // namespace brumo::llvm::infer
