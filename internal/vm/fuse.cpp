// Fusing runs of instructions in the machine's copy of a function's code:
// the listing and the compiled code stay as they are; only the copy the
// loop runs has the first opcode of some runs replaced (see FusedOp).
#include <algorithm>
#include <span>

#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;

namespace {

bool isCompare(uint8_t op) { return op == OpLt || op == OpLte || op == OpGt || op == OpGte; }
bool isEquality(uint8_t op) { return op == OpEq || op == OpNeq; }
bool isCondJump(uint8_t op) { return op == OpJumpIfFalse || op == OpJumpIfTrue; }
bool isLocalArith(uint8_t op) { return op == OpAdd || op == OpSub || op == OpMul || isCompare(op); }
bool isConstArith(uint8_t op) { return isLocalArith(op) || op == OpMod || op == OpDivGanz; }

bool isStepSlot(const Function& fn, uint16_t slot) {
  for (uint16_t s : fn.StepSlots) {
    if (s == slot) return true;
  }
  return false;
}

struct fusion {
  uint8_t op = 0;     // 0: none
  size_t length = 0;  // of the whole run
};

// The length of an interpolation whose parts are literal texts and locals
// starting at `at` (see FusedInterpolation), or 0.
size_t interpolationRun(const Function& fn, std::span<const uint8_t> code, size_t at) {
  auto u16 = [&](size_t p) { return static_cast<uint16_t>((code[p] << 8) | code[p + 1]); };
  size_t parts = 0;
  for (size_t p = at; parts <= InterpolationParts;) {
    const size_t len = InstructionLength(code, p);
    if (len == 0) return 0;
    switch (code[p]) {
      case OpLoadConst: {
        const uint16_t k = u16(p + 1);
        if (k >= fn.Constants.size() || !fn.Constants[k].IsString()) return 0;
        p += len;
        break;
      }
      case OpLoadLocal: {
        p += len;
        if (InstructionLength(code, p) == 0 || code[p] != OpCallBuiltin ||
            u16(p + 1) != AlsTextIndex || code[p + 3] != 1) {
          return 0;
        }
        p += 4;
        break;
      }
      case OpBuildInterpolation:
        return parts >= 1 && u16(p + 1) == parts ? p + len - at : 0;
      default:
        return 0;
    }
    ++parts;
  }
  return 0;
}

// The fused instruction for the run starting at `at`.
fusion fusedAt(const Function& fn, std::span<const uint8_t> code, size_t at) {
  // The opcodes of up to six whole instructions from `at` on.
  uint8_t ops[6] = {};
  size_t ends[6] = {};
  size_t n = 0;
  for (size_t p = at; n < 6; ++n) {
    const size_t len = InstructionLength(code, p);
    if (len == 0) break;
    ops[n] = code[p];
    p += len;
    ends[n] = p;
  }
  auto u16 = [&](size_t p) { return static_cast<uint16_t>((code[p] << 8) | code[p + 1]); };
  auto smallConst = [&](size_t p) {
    const uint16_t k = u16(p + 1);
    return k < fn.Constants.size() && fn.Constants[k].IsSmallGanz();
  };
  auto run = [&](uint8_t op, size_t count) { return fusion{op, ends[count - 1] - at}; };
  if (ops[0] == OpLoadConst || ops[0] == OpLoadLocal) {
    if (const size_t len = interpolationRun(fn, code, at); len != 0) {
      return fusion{FusedInterpolation, len};
    }
  }
  if (n >= 2 && ops[0] == OpLoadThis && ops[1] == OpLoadMember) return run(FusedThisMember, 2);
  if (n >= 6 && ops[0] == OpLoadLocal && ops[1] == OpLoadLocal && ops[2] == OpLoadLocal &&
      ops[3] == OpStoreIndex && ops[4] == OpLoadLocal && ops[5] == OpPop &&
      u16(ends[1] + 1) == u16(ends[3] + 1)) {
    return run(FusedLocalIndexAssign, 6);
  }
  if (n >= 2 && ops[0] == OpLoadLocal && ops[1] == OpLoadIndex) return run(FusedLocalIndex, 2);
  if (n >= 6 && ops[0] == OpLoadGlobal && ops[1] == OpLoadLocal && ops[2] == OpAdd &&
      ops[3] == OpDup && ops[4] == OpReassignGlobal && ops[5] == OpPop &&
      u16(at + 1) == u16(ends[3] + 1)) {
    return run(FusedGlobalAddLocal, 6);
  }
  if (n >= 3 && ops[0] == OpLoadLocal && ops[1] == OpLoadLocal) {
    if (n >= 4 && isCompare(ops[2]) && isCondJump(ops[3])) {
      return run(FusedLocalLocalCompareJump, 4);
    }
    if (n >= 4 && ops[2] == OpAdd && ops[3] == OpStoreLocal && !isStepSlot(fn, u16(ends[2] + 1))) {
      return run(FusedLocalLocalAddStore, 4);
    }
    if (isLocalArith(ops[2])) return run(FusedLocalLocalArith, 3);
  }
  if (n >= 3 && ops[0] == OpLoadLocal && ops[1] == OpLoadConst && smallConst(ends[0])) {
    if (n >= 4 && (isCompare(ops[2]) || isEquality(ops[2])) && isCondJump(ops[3])) {
      return run(FusedLocalConstCompareJump, 4);
    }
    if (ops[2] == OpAdd) return run(FusedLocalConstAdd, 3);
    if (ops[2] == OpSub) return run(FusedLocalConstSub, 3);
    if (isConstArith(ops[2])) return run(FusedLocalConstArith, 3);
  }
  if (n >= 2 && ops[0] == OpLoadLocal && ops[1] == OpReturn) return run(FusedLocalReturn, 2);
  if (n >= 2 && ops[0] == OpLoadLocal && ops[1] == OpLoadMember &&
      !std::binary_search(fn.PatternSites.begin(), fn.PatternSites.end(),
                          static_cast<uint32_t>(ends[0]))) {
    return run(FusedLocalMember, 2);
  }
  if (n >= 4 && (ops[0] == OpAdd || ops[0] == OpSub) && ops[1] == OpDup &&
      ops[2] == OpReassignGlobal && ops[3] == OpPop) {
    return run(FusedArithReassignGlobalPop, 4);
  }
  if (n >= 2 && (isCompare(ops[0]) || isEquality(ops[0])) && isCondJump(ops[1])) {
    return run(FusedCompareJump, 2);
  }
  if (n >= 3 && ops[0] == OpDup && ops[1] == OpReassignGlobal && ops[2] == OpPop) {
    return run(FusedDupReassignGlobalPop, 3);
  }
  if (n >= 5 && ops[0] == OpDup && ops[1] == OpStoreLocal && ops[2] == OpStoreMember &&
      ops[3] == OpLoadLocal && ops[4] == OpPop && u16(ends[0] + 1) == u16(ends[2] + 1) &&
      !isStepSlot(fn, u16(ends[0] + 1))) {
    return run(FusedMemberAssign, 5);
  }
  if (n >= 2 && ops[0] == OpLoadConst && smallConst(at) && isConstArith(ops[1])) {
    return run(FusedConstArith, 2);
  }
  if (n >= 1 && ops[0] == OpStoreLocal && !isStepSlot(fn, u16(at + 1))) {
    return run(FusedStoreLocal, 1);
  }
  return {};
}

// Runs whose fused instruction reads none of the opcodes after its first
// and whose slow way goes on through the instructions inside the run: those
// are fused in turn, so that a compound assignment of a dezimal to a global
// still finds DUP, REASSIGN_GLOBAL, POP fused.
bool fusesInside(uint8_t op) {
  return op == FusedGlobalAddLocal || op == FusedArithReassignGlobalPop;
}

void fuseInside(const Function& fn, std::span<const uint8_t> code, std::vector<uint8_t>& run,
                size_t at, size_t end) {
  for (size_t p = at + InstructionLength(code, at); p < end;) {
    const fusion inner = fusedAt(fn, code, p);
    if (inner.op == 0 || p + inner.length > end) {
      p += InstructionLength(code, p);
      continue;
    }
    run[p] = inner.op;
    if (fusesInside(inner.op)) fuseInside(fn, code, run, p, p + inner.length);
    p += inner.length;
  }
}

}  // namespace

const uint8_t* FuseCode(const Function& fn) {
  // The loop's memos get a slot for every constant up front, so their
  // lookups need no size checks.
  fn.GlobalPlaces.resize(fn.Constants.size());
  fn.MemberSites.resize(fn.Constants.size());
  if (fn.Code.empty()) return fn.Code.data();
  const std::span<const uint8_t> code(fn.Code);
  std::vector<uint8_t> run(fn.Code);
  bool maySpread = false;
  // Runs do not overlap (but for those fused inside, see fusesInside), so
  // a fused instruction reads the opcodes of the rest of its run as
  // compiled. Code the compiler did not make is fused only up to its first
  // byte that is no instruction.
  for (size_t at = 0; at < code.size();) {
    const size_t len = InstructionLength(code, at);
    if (len == 0) {
      maySpread = true;
      break;
    }
    maySpread |= code[at] == OpSpread;
    const fusion f = fusedAt(fn, code, at);
    if (f.op != 0) run[at] = f.op;
    if (fusesInside(f.op)) fuseInside(fn, code, run, at, at + f.length);
    at += f.op != 0 ? f.length : len;
  }
  fn.MaySpread = maySpread;
  fn.RunCode = std::move(run);
  return fn.RunCode.data();
}

}  // namespace brumo::vm
