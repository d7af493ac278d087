// Fusing runs of instructions in the machine's copy of a function's code:
// the listing and the compiled code stay as they are; only the copy the
// loop runs has the first opcode of some runs replaced (see FusedOp).
#include <algorithm>
#include <span>

#include "internal/bytecode/instruction.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;

namespace {

bool isCompare(uint8_t op) { return op == OpLt || op == OpLte || op == OpGt || op == OpGte; }
bool isEquality(uint8_t op) { return op == OpEq || op == OpNeq; }
bool isCondJump(uint8_t op) { return op == OpJumpIfFalse || op == OpJumpIfTrue; }
bool isLocalArith(uint8_t op) { return op == OpAdd || op == OpSub || op == OpMul || isCompare(op); }
// The operators the fused loads apply to the value on the stack.
bool isTopArith(uint8_t op) { return op == OpAdd || op == OpSub || op == OpMul || op == OpDiv; }
bool isConstArith(uint8_t op) { return isLocalArith(op) || op == OpMod || op == OpDivGanz; }

bool isStepSlot(const Function& fn, int32_t slot) {
  for (uint16_t s : fn.StepSlots) {
    if (s == slot) return true;
  }
  return false;
}

struct fusion {
  uint8_t op = 0;     // 0: none
  size_t length = 0;  // of the whole run
};

fusion fusedAt(const Function& fn, std::span<const uint8_t> code, size_t at);

// The length of an interpolation whose parts are literal texts and locals
// starting at `at` (see FusedInterpolation), or 0.
size_t interpolationRun(const Function& fn, std::span<const uint8_t> code, size_t at) {
  size_t parts = 0;
  for (size_t p = at; parts <= InterpolationParts && p < code.size();) {
    const Instruction ins = Decode(code, p);
    if (!ins.Valid()) return 0;
    p += ins.Length;
    switch (ins.Op) {
      case OpLoadConst:
        if (static_cast<size_t>(ins.Field[0]) >= fn.Constants.size() ||
            !fn.Constants[ins.Field[0]].IsString()) {
          return 0;
        }
        break;
      case OpLoadLocal: {
        if (p >= code.size()) return 0;
        const Instruction call = Decode(code, p);
        if (!call.Valid() || call.Op != OpCallBuiltin || call.Field[0] != AlsTextIndex ||
            call.Field[1] != 1) {
          return 0;
        }
        p += call.Length;
        break;
      }
      case OpBuildInterpolation:
        return parts >= 1 && static_cast<size_t>(ins.Field[0]) == parts ? p - at : 0;
      default:
        return 0;
    }
    ++parts;
  }
  return 0;
}

// A byte for "any instruction" in the shapes below; no opcode has it.
constexpr uint8_t anyOp = 0xFF;

bool isValueLoad(uint8_t op) {
  return op == OpLoadLocal || op == OpLoadConst || op == OpLoadTrue || op == OpLoadFalse ||
         op == OpLoadNil;
}

// The fusions of whole statements and loop steps, tried before the shorter
// runs that share their start.
fusion statementAt(const Function& fn, std::span<const uint8_t> code, size_t at, const uint8_t* ops,
                   const int32_t* a, const size_t* ends, size_t n) {
  auto run = [&](uint8_t op, size_t count) { return fusion{op, ends[count - 1] - at}; };
  auto is = [&](size_t i, uint8_t op) { return i < n && ops[i] == op; };
  auto smallConst = [&](size_t i) {
    const auto k = static_cast<size_t>(a[i]);
    return k < fn.Constants.size() && fn.Constants[k].IsSmallGanz();
  };
  auto addOrSub = [&](size_t i) { return is(i, OpAdd) || is(i, OpSub); };
  auto compareJump = [&](size_t i) {
    return i + 1 < n && (isCompare(ops[i]) || isEquality(ops[i])) && isCondJump(ops[i + 1]);
  };
  // LOAD_LOCAL, LOAD_LOCAL, ADD|SUB|MUL, LOAD_CONST (a small ganz), an
  // operator with a ganz result: (i * j) % 7 and the like.
  auto localLocalConstTerm = [&](size_t i) {
    return is(i, OpLoadLocal) && is(i + 1, OpLoadLocal) && (addOrSub(i + 2) || is(i + 2, OpMul)) &&
           is(i + 3, OpLoadConst) && smallConst(i + 3) && i + 4 < n && isConstArith(ops[i + 4]) &&
           !isCompare(ops[i + 4]);
  };
  // x[i] = v as a statement: the compiler keeps target, index and value in
  // temporaries first.
  if (is(0, OpLoadLocal) && is(1, OpStoreLocal) && is(2, OpLoadLocal) && is(3, OpStoreLocal) &&
      n > 4 && isValueLoad(ops[4]) && is(5, OpStoreLocal) && is(6, OpLoadLocal) &&
      is(7, OpLoadLocal) && is(8, OpLoadLocal) && is(9, OpStoreIndex) && is(10, OpLoadLocal) &&
      is(11, OpPop) && a[1] == a[6] && a[3] == a[7] && a[5] == a[8] && a[5] == a[10] &&
      !isStepSlot(fn, a[1]) && !isStepSlot(fn, a[3]) && !isStepSlot(fn, a[5])) {
    return run(FusedIndexAssignStatement, 12);
  }
  // The step at the end of a für loop and the jump back to its test, when
  // that test is a fused compare of the same variable with the end.
  if (is(0, OpLoadLocal) && is(1, OpLoadLocal) && is(2, OpAdd) && is(3, OpStoreLocal) &&
      is(4, OpJump) && a[0] == a[3] && !isStepSlot(fn, a[3])) {
    const int64_t target = static_cast<int64_t>(ends[4]) + a[4];
    if (target >= 0 && static_cast<size_t>(target) < at) {
      const fusion head = fusedAt(fn, code, static_cast<size_t>(target));
      const Instruction first = Decode(code, static_cast<size_t>(target));
      // The test of a loop counting up: i > end leaves it.
      const size_t compareAt = static_cast<size_t>(target) + 6;
      if (head.op == FusedLocalLocalCompareJump && first.Field[0] == a[0] &&
          code[compareAt] == OpGt && code[compareAt + 1] == OpJumpIfTrue) {
        return run(FusedForStep, 5);
      }
    }
  }
  // x += y and x -= y on locals, and with a small constant.
  if (is(0, OpLoadLocal) && (is(1, OpLoadLocal) || (is(1, OpLoadConst) && smallConst(1))) &&
      addOrSub(2) && is(3, OpDup) && is(4, OpReassignLocal) && is(5, OpPop) && a[0] == a[4]) {
    return run(ops[1] == OpLoadLocal ? FusedLocalLocalCompound : FusedLocalConstCompound, 6);
  }
  // i % 3 == 0 and the like: a local and a constant, tested against another.
  if (is(0, OpLoadLocal) && is(1, OpLoadConst) && smallConst(1) && n > 2 && isConstArith(ops[2]) &&
      !isCompare(ops[2]) && is(3, OpLoadConst) && smallConst(3) && compareJump(4)) {
    return run(FusedLocalConstArithCompareJump, 6);
  }
  if (is(0, OpLoadLocal) && is(1, OpLoadLocal) && is(2, OpLoadIndex) && is(3, OpJumpIfFalse)) {
    return run(FusedLocalLocalIndexJump, 4);
  }
  if (is(0, OpLoadLocal) && is(1, OpLoadLocal) && is(2, OpLoadIndex) && is(3, OpJumpIfTrue)) {
    return run(FusedLocalLocalIndexJump, 4);
  }
  if (is(0, OpLoadLocal) && is(1, OpLoadGlobal) && compareJump(2)) {
    return run(FusedLocalGlobalCompareJump, 4);
  }
  // summe += i * 2 and the like: a global counted by a local and a constant.
  if (is(0, OpLoadGlobal) && is(1, OpLoadLocal) && is(2, OpLoadConst) && smallConst(2) && n > 3 &&
      isConstArith(ops[3]) && !isCompare(ops[3]) && addOrSub(4) && is(5, OpDup) &&
      is(6, OpReassignGlobal) && is(7, OpPop) && a[0] == a[6]) {
    return run(FusedGlobalLocalConstStep, 8);
  }
  if (is(0, OpLoadGlobal) && is(1, OpLoadConst) && smallConst(1)) {
    if (addOrSub(2) && is(3, OpDup) && is(4, OpReassignGlobal) && is(5, OpPop) && a[0] == a[4]) {
      return run(FusedGlobalConstStep, 6);
    }
    if (compareJump(2)) return run(FusedGlobalConstCompareJump, 4);
  }
  // f(), f(n), f(g) and f(n - 1) of a function in a global.
  if (is(0, OpLoadGlobal) && is(1, OpCall) && a[1] == 0) return run(FusedGlobalCall0, 2);
  if (is(0, OpLoadGlobal) && is(1, OpLoadGlobal) && is(2, OpCall) && a[2] == 1) {
    return run(FusedGlobalGlobalCall, 3);
  }
  if (is(0, OpLoadGlobal) && is(1, OpLoadLocal)) {
    if (is(2, OpCall) && a[2] == 1) return run(FusedGlobalLocalCall, 3);
    if (is(2, OpLoadConst) && smallConst(2) && addOrSub(3) && is(4, OpCall) && a[4] == 1) {
      return run(FusedGlobalLocalConstCall, 5);
    }
  }
  // n += 1 and n = n + d on a captured variable.
  if (is(0, OpLoadUpvalue) && is(1, OpLoadConst) && smallConst(1) && addOrSub(2) && is(3, OpDup) &&
      is(4, OpReassignUpvalue) && is(5, OpPop) && a[0] == a[4]) {
    return run(FusedUpvalueConstCompound, 6);
  }
  if (is(0, OpLoadUpvalue) && is(1, OpLoadLocal) && addOrSub(2) && is(3, OpDup) &&
      is(4, OpReassignUpvalue) && is(5, OpPop) && a[0] == a[4]) {
    return run(FusedUpvalueLocalCompound, 6);
  }
  // f(x) of a function value in a local.
  if (is(0, OpLoadLocal) && is(1, OpLoadLocal) && is(2, OpCall) && a[2] == 1) {
    return run(FusedLocalLocalCall, 3);
  }
  // (i * j) % 7: two locals and a constant; with what is below it, a global
  // before it, and the global it is assigned to after it.
  if (is(0, OpLoadGlobal) && localLocalConstTerm(1) && addOrSub(6)) {
    return run(FusedGlobalLocalLocalArithConst, 7);
  }
  if (localLocalConstTerm(0)) {
    if (addOrSub(5) && is(6, OpDup) && is(7, OpReassignGlobal) && is(8, OpPop)) {
      return run(FusedLocalLocalArithConstReassignGlobal, 9);
    }
    return addOrSub(5) ? run(FusedLocalLocalArithConstTop, 6) : run(FusedLocalLocalArithConst, 5);
  }
  if (is(0, OpLoadUpvalue) && is(1, OpLoadConst) && smallConst(1) && n > 2 &&
      isConstArith(ops[2]) && !isCompare(ops[2])) {
    return run(FusedUpvalueConstArith, 3);
  }
  if (is(0, OpLoadConst) && smallConst(0) && compareJump(1)) {
    return run(FusedConstCompareJump, 3);
  }
  if (is(0, OpLoadLocal) && is(1, OpStoreLocal) && !isStepSlot(fn, a[1])) {
    return run(FusedCopyLocal, 2);
  }
  return {};
}

// The fused instruction for the run starting at `at`.
fusion fusedAt(const Function& fn, std::span<const uint8_t> code, size_t at) {
  // Up to twelve whole instructions from `at` on: their opcodes, their
  // first operands and where each ends.
  constexpr size_t window = 12;
  uint8_t ops[window] = {};
  int32_t a[window] = {};
  size_t ends[window] = {};
  size_t n = 0;
  for (size_t p = at; n < window && p < code.size(); ++n) {
    const Instruction ins = Decode(code, p);
    if (!ins.Valid()) break;
    ops[n] = ins.Op;
    a[n] = ins.Field[0];
    p += ins.Length;
    ends[n] = p;
  }

  auto smallConst = [&](size_t i) {
    const auto k = static_cast<size_t>(a[i]);
    return k < fn.Constants.size() && fn.Constants[k].IsSmallGanz();
  };
  auto run = [&](uint8_t op, size_t count) { return fusion{op, ends[count - 1] - at}; };
  if (ops[0] == OpLoadConst || ops[0] == OpLoadLocal) {
    if (const size_t len = interpolationRun(fn, code, at); len != 0) {
      return fusion{FusedInterpolation, len};
    }
  }
  if (const fusion f = statementAt(fn, code, at, ops, a, ends, n); f.op != 0) return f;
  if (n >= 2 && ops[0] == OpLoadThis && ops[1] == OpLoadMember) return run(FusedThisMember, 2);
  if (n >= 6 && ops[0] == OpLoadLocal && ops[1] == OpLoadLocal && ops[2] == OpLoadLocal &&
      ops[3] == OpStoreIndex && ops[4] == OpLoadLocal && ops[5] == OpPop && a[2] == a[4]) {
    return run(FusedLocalIndexAssign, 6);
  }
  if (n >= 2 && ops[0] == OpLoadLocal && ops[1] == OpLoadIndex) return run(FusedLocalIndex, 2);
  if (n >= 6 && ops[0] == OpLoadGlobal && ops[1] == OpLoadLocal && ops[2] == OpAdd &&
      ops[3] == OpDup && ops[4] == OpReassignGlobal && ops[5] == OpPop && a[0] == a[4]) {
    return run(FusedGlobalAddLocal, 6);
  }
  if (n >= 3 && ops[0] == OpLoadLocal && ops[1] == OpLoadLocal) {
    if (n >= 4 && isCompare(ops[2]) && isCondJump(ops[3])) {
      return run(FusedLocalLocalCompareJump, 4);
    }
    if (n >= 4 && ops[2] == OpAdd && ops[3] == OpStoreLocal && !isStepSlot(fn, a[3])) {
      return run(FusedLocalLocalAddStore, 4);
    }
    if (isLocalArith(ops[2])) return run(FusedLocalLocalArith, 3);
  }
  if (n >= 3 && ops[0] == OpLoadLocal && ops[1] == OpLoadConst && smallConst(1)) {
    if (n >= 4 && (isCompare(ops[2]) || isEquality(ops[2])) && isCondJump(ops[3])) {
      return run(FusedLocalConstCompareJump, 4);
    }
    if (ops[2] == OpAdd) return run(FusedLocalConstAdd, 3);
    if (ops[2] == OpSub) return run(FusedLocalConstSub, 3);
    if (isConstArith(ops[2])) return run(FusedLocalConstArith, 3);
  }
  if (n >= 2 && ops[0] == OpLoadLocal && ops[1] == OpReturn) return run(FusedLocalReturn, 2);
  if (n >= 2 && ops[0] == OpLoadUpvalue && ops[1] == OpReturn) return run(FusedUpvalueReturn, 2);
  if (n >= 2 && ops[0] == OpLoadUpvalue && isTopArith(ops[1])) return run(FusedUpvalueArith, 2);
  if (n >= 2 && (ops[0] == OpAdd || ops[0] == OpSub) && ops[1] == OpReturn) {
    return run(FusedArithReturn, 2);
  }
  if (n >= 2 && ops[0] == OpLoadLocal && ops[1] == OpLoadMember &&
      !std::binary_search(fn.PatternSites.begin(), fn.PatternSites.end(),
                          static_cast<uint32_t>(ends[0]))) {
    if (n >= 3 && isTopArith(ops[2])) return run(FusedLocalMemberArith, 3);
    return run(FusedLocalMember, 2);
  }
  if (n >= 4 && (ops[0] == OpAdd || ops[0] == OpSub) && ops[1] == OpDup &&
      ops[2] == OpReassignGlobal && ops[3] == OpPop) {
    return run(FusedArithReassignGlobalPop, 4);
  }
  if (n >= 4 && (ops[0] == OpAdd || ops[0] == OpSub) && ops[1] == OpDup &&
      ops[2] == OpReassignLocal && ops[3] == OpPop) {
    return run(FusedArithReassignLocalPop, 4);
  }
  if (n >= 2 && (isCompare(ops[0]) || isEquality(ops[0])) && isCondJump(ops[1])) {
    return run(FusedCompareJump, 2);
  }
  if (n >= 3 && ops[0] == OpDup && ops[1] == OpReassignGlobal && ops[2] == OpPop) {
    return run(FusedDupReassignGlobalPop, 3);
  }
  if (n >= 5 && ops[0] == OpDup && ops[1] == OpStoreLocal && ops[2] == OpStoreMember &&
      ops[3] == OpLoadLocal && ops[4] == OpPop && a[1] == a[3] && !isStepSlot(fn, a[1])) {
    return run(FusedMemberAssign, 5);
  }
  if (n >= 2 && ops[0] == OpLoadLocal && isTopArith(ops[1])) return run(FusedLocalArith, 2);
  if (n >= 2 && ops[0] == OpLoadGlobal && isTopArith(ops[1])) return run(FusedGlobalArith, 2);
  if (n >= 2 && ops[0] == OpLoadConst && smallConst(0) && isConstArith(ops[1])) {
    return run(FusedConstArith, 2);
  }
  if (n >= 1 && ops[0] == OpStoreLocal && !isStepSlot(fn, a[0])) {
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
  for (size_t p = at + Decode(code, at).Length; p < end;) {
    const fusion inner = fusedAt(fn, code, p);
    if (inner.op == 0 || p + inner.length > end) {
      p += Decode(code, p).Length;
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
    const size_t len = Decode(code, at).Length;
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
  // A für step jumps into its loop's test and reads the test's bytes: it
  // keeps its fusion only where that test is fused whole.
  for (size_t at = 0; at < code.size();) {
    const size_t len = Decode(code, at).Length;
    if (len == 0) break;
    if (run[at] == FusedForStep) {
      const auto target = static_cast<size_t>(Decode(code, at + 10).Target(at + 10));
      if (run[target] != FusedLocalLocalCompareJump) run[at] = code[at];
    }
    at += len;
  }
  // A jump to a fused für step (the end of a branch in the loop's body)
  // runs the step itself: one dispatch fewer each round.
  for (size_t at = 0; at < code.size();) {
    const Instruction ins = Decode(code, at);
    if (!ins.Valid()) break;
    if (ins.Op == OpJump && run[at] == OpJump) {
      const int64_t target = ins.Target(at);
      if (target >= 0 && static_cast<size_t>(target) < code.size() &&
          run[static_cast<size_t>(target)] == FusedForStep) {
        run[at] = FusedJumpForStep;
      }
    }
    at += ins.Length;
  }
  fn.MaySpread = maySpread;
  fn.RunCode = std::move(run);
  return fn.RunCode.data();
}

}  // namespace brumo::vm
