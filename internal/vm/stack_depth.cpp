// How many values a function's code can hold on the stack at once, found
// once per function by following every path through its code: frames then
// reserve that room when they start, and instructions push unchecked.
#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;

namespace {

// One instruction: its length, the change it makes to the stack depth on
// the fall-through path, and where else it may continue.
struct step {
  size_t length = 1;
  int delta = 0;
  bool fallsThrough = true;
  int64_t jump = -1;  // another successor, or -1
  int jumpDelta = 0;  // the depth change on the way there
};

uint16_t u16(std::span<const uint8_t> code, size_t at) {
  return static_cast<uint16_t>((code[at] << 8) | code[at + 1]);
}

int16_t s16(std::span<const uint8_t> code, size_t at) {
  return static_cast<int16_t>(u16(code, at));
}

// False for bytes that are no instruction or run past the code's end.
bool decode(std::span<const uint8_t> code, size_t at, step& s) {
  const size_t left = code.size() - at - 1;
  auto need = [&](size_t n) { return left >= n; };
  const uint8_t op = code[at];
  switch (static_cast<Op>(op)) {
    case OpLoadConst:
    case OpLoadLocal:
    case OpLoadUpvalue:
    case OpLoadGlobal:
    case OpLoadBuiltin:
      s = {3, +1};
      return need(2);
    case OpLoadNil:
    case OpLoadTrue:
    case OpLoadFalse:
    case OpLoadThis:
    case OpDup:
      s = {1, +1};
      return true;
    case OpStoreLocal:
    case OpStoreUpvalue:
    case OpStoreGlobal:
    case OpStoreGlobalConst:
    case OpClassDefine:
    case OpReassignLocal:
    case OpReassignUpvalue:
    case OpReassignGlobal:
      s = {3, -1};
      return need(2);
    case OpLoadMember:
    case OpLoadMemberSafe:
    case OpCloseUpvalue:
      s = {3, 0};
      return need(2);
    case OpStoreMember:
      s = {3, -2};
      return need(2);
    case OpLoadIndex:
    case OpLoadIndexSafe:
    case OpAdd:
    case OpSub:
    case OpMul:
    case OpDiv:
    case OpDivGanz:
    case OpMod:
    case OpPow:
    case OpEq:
    case OpNeq:
    case OpLt:
    case OpLte:
    case OpGt:
    case OpGte:
    case OpIn:
    case OpPop:
      s = {1, -1};
      return true;
    case OpStoreIndex:
      s = {1, -3};
      return true;
    case OpNeg:
    case OpNot:
    case OpSpread:
    case OpTryPop:
    case OpIterInit:
      s = {1, 0};
      return true;
    case OpBuildSlice:
      if (!need(1)) return false;
      s = {2, -std::popcount(static_cast<unsigned>(code[at + 1] & 3u))};
      return true;
    case OpBuildRange:
      if (!need(1)) return false;
      s = {2, 1 - std::popcount(static_cast<unsigned>(code[at + 1] & 3u))};
      return true;
    case OpJump:
      if (!need(2)) return false;
      s = {3, 0, false, static_cast<int64_t>(at + 3) + s16(code, at + 1), 0};
      return true;
    case OpJumpIfFalse:
    case OpJumpIfTrue:
      if (!need(2)) return false;
      s = {3, -1, true, static_cast<int64_t>(at + 3) + s16(code, at + 1), -1};
      return true;
    case OpJumpIfNil:
      if (!need(2)) return false;
      s = {3, 0, true, static_cast<int64_t>(at + 3) + s16(code, at + 1), 0};
      return true;
    case OpCall:
    case OpNewFromValue:
      if (!need(1)) return false;
      s = {2, -static_cast<int>(code[at + 1])};
      return true;
    case OpCallMethod:
      if (!need(3)) return false;
      s = {4, -static_cast<int>(code[at + 3])};
      return true;
    case OpCallSuper:
    case OpCallBuiltin:
    case OpNew:
    case OpCallNative:
      if (!need(3)) return false;
      s = {4, 1 - static_cast<int>(code[at + 3])};
      return true;
    case OpReturn:
    case OpReturnNil:
    case OpThrow:
      s = {1, 0, false};
      return true;
    case OpBuildList:
    case OpBuildInterpolation:
      if (!need(2)) return false;
      s = {3, 1 - static_cast<int>(u16(code, at + 1))};
      return true;
    case OpBuildMap:
      if (!need(2)) return false;
      s = {3, 1 - 2 * static_cast<int>(u16(code, at + 1))};
      return true;
    case OpMakeClosure: {
      if (!need(3)) return false;
      const size_t n = code[at + 3];
      s = {4 + 2 * n, +1};
      return need(3 + 2 * n);
    }
    case OpTryPush:
      if (!need(4)) return false;
      s = {5, 0, true, static_cast<int64_t>(at + 5) + s16(code, at + 1), 0};
      return true;
    case OpIterNext:
      if (!need(3)) return false;
      s = {4, code[at + 3] == 2 ? 2 : 1, true, static_cast<int64_t>(at + 4) + s16(code, at + 1),
           -1};
      return true;
    case OpImport:
      s = {5, 0};
      return need(4);
    case OpBuildClass:
      if (!need(8)) return false;
      s = {9, 1 - 2 * static_cast<int>(u16(code, at + 7))};
      return true;
    case OpInvalid:
    case opCount:
      break;
  }
  return false;
}

}  // namespace

size_t InstructionLength(std::span<const uint8_t> code, size_t at) {
  step s;
  return at < code.size() && decode(code, at, s) ? s.length : 0;
}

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
    step s;
    if (!decode(code, at, s)) {
      ok = false;
      break;
    }
    const int d = depth[at];
    // The pops come before the pushes: the deepest point is before the
    // instruction or after it.
    if (s.fallsThrough && !reach(static_cast<int64_t>(at + s.length), d + s.delta)) ok = false;
    if (s.jump >= 0 && !reach(s.jump, d + s.jumpDelta)) ok = false;
  }
  fn.StackNeed = ok ? most + 2 : static_cast<int64_t>(fallback);
  return static_cast<size_t>(fn.StackNeed);
}

}  // namespace brumo::vm
