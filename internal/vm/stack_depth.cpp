// How many values a function's code can hold on the stack at once, found
// once per function by following every path through its code: frames then
// reserve that room when they start, and instructions push unchecked. The
// stack effects are the opcode table's.
#include <algorithm>
#include <span>
#include <vector>

#include "internal/bytecode/instruction.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;

size_t StackNeedSlow(const bytecode::Function& fn) {
  const std::span<const uint8_t> code(fn.Code);
  // Code the compiler did not make gets room for every instruction pushing
  // twice, which no code can exceed.
  const size_t fallback = 2 * code.size() + 8;
  std::vector<int> depth(code.size(), -1);
  std::vector<size_t> work;
  int most = 0;
  auto reach = [&](int64_t at, int d) {
    if (at < 0 || static_cast<size_t>(at) >= code.size() || d < 0) return false;
    if (depth[at] == d) return true;
    if (depth[at] >= 0) return false;  // two paths disagree: not compiler code
    depth[at] = d;
    most = std::max(most, d);
    work.push_back(static_cast<size_t>(at));
    return true;
  };
  bool ok = code.empty() || reach(0, 0);
  while (ok && !work.empty()) {
    const size_t at = work.back();
    work.pop_back();
    const Instruction ins = Decode(code, at);
    if (!ins.Valid()) {
      ok = false;
      break;
    }
    const int d = depth[at];
    // The pops come before the pushes: the deepest point is before the
    // instruction or after it.
    const Flow flow = Info(ins.Op).Flow;
    if (flow != Flow::Jump && flow != Flow::End &&
        !reach(static_cast<int64_t>(at + ins.Length), d + FallThroughDelta(ins))) {
      ok = false;
    }
    if (flow != Flow::Next && flow != Flow::End && !reach(ins.Target(at), d + JumpDelta(ins))) {
      ok = false;
    }
  }
  fn.StackNeed = ok ? most + 2 : static_cast<int64_t>(fallback);
  return static_cast<size_t>(fn.StackNeed);
}

}  // namespace brumo::vm
