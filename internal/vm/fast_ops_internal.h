// The run loop's fast paths on values: small-number arithmetic and
// comparisons, the compare-and-jump tables, list elements. Private to this
// folder; inline, so that the loop keeps them in its own code.
#pragma once

#include <array>
#include <cstdint>

#include "internal/bytecode/bytecode.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/value.h"
#include "internal/vm/vm.h"

namespace brumo::vm {

static inline bool isZeroNumber(const runtime::Value& v) {
  if (v.IsSmallGanz()) return v.AsSmallGanz() == 0;
  if (v.IsKomma()) return v.AsKomma() == 0;
  if (v.Kind() == runtime::ValueKind::Dezimal)
    return runtime::IsNumber(v) && runtime::ValuesEqual(v, runtime::Value::SmallGanz(0));
  return false;
}

// The element of list t at the small ganz i into `out`; false where t is
// no list, i no small ganz or out of range (the general operations answer
// there).
static inline bool listRead(const runtime::Value& t, const runtime::Value& i, runtime::Value& out) {
  return t.IsList() && i.IsSmallGanz() &&
         t.AsList()->TryGet(static_cast<uint64_t>(i.AsSmallGanz()), out);
}

// Replaces the element of list t at the small ganz i with v; false (and
// nothing changed) where listRead would answer false.
static inline bool listWrite(const runtime::Value& t, const runtime::Value& i,
                             const runtime::Value& v) {
  return t.IsList() && i.IsSmallGanz() &&
         t.AsList()->TryPut(static_cast<uint64_t>(i.AsSmallGanz()), v);
}

// For each comparison opcode, the outcomes it is true for: bit 0 less,
// bit 1 equal, bit 2 greater. A table, so that the fused compare-and-jump
// needs no second indirect jump on the operator.
static constexpr auto compareMasks = [] {
  std::array<uint8_t, 256> m{};
  m.fill(0b101);  // NEQ
  m[bytecode::OpLt] = 0b001;
  m[bytecode::OpLte] = 0b011;
  m[bytecode::OpGt] = 0b100;
  m[bytecode::OpGte] = 0b110;
  m[bytecode::OpEq] = 0b010;
  return m;
}();

// The number layer's operator for each arithmetic or ordering opcode.
static constexpr auto numOps = [] {
  std::array<runtime::NumOp, 256> m{};
  m[bytecode::OpAdd] = runtime::NumOp::Add;
  m[bytecode::OpSub] = runtime::NumOp::Sub;
  m[bytecode::OpMul] = runtime::NumOp::Mul;
  m[bytecode::OpDiv] = runtime::NumOp::Div;
  m[bytecode::OpDivGanz] = runtime::NumOp::DivGanz;
  m[bytecode::OpMod] = runtime::NumOp::Mod;
  m[bytecode::OpPow] = runtime::NumOp::Pow;
  m[bytecode::OpLt] = runtime::NumOp::Less;
  m[bytecode::OpLte] = runtime::NumOp::LessEq;
  m[bytecode::OpGt] = runtime::NumOp::Greater;
  m[bytecode::OpGte] = runtime::NumOp::GreaterEq;
  return m;
}();

// A comparison of two small ganz by its opcode (LT, LTE, GT, GTE, EQ, NEQ).
static inline bool compareSmall(uint8_t op, int64_t a, int64_t b) {
  const unsigned outcome = (a > b ? 2u : 0u) + (a == b ? 1u : 0u);
  return ((compareMasks[op] >> outcome) & 1u) != 0;
}

// Where the code goes on after a conditional jump at p (its opcode, then
// its offset) for the outcome res.
static inline const uint8_t* jumpOn(const uint8_t* p, bool res) {
  const bool onTrue = p[0] == bytecode::OpJumpIfTrue;
  const int16_t off = readS16At(p, 1);
  p += 3;
  if (res == onTrue) p += off;
  return p;
}

// A fused compare-and-jump of a and b, pc after its first opcode (two
// operands, the compare's opcode at pc[5], the jump's at pc[6], its
// offset after): where the code goes on.
static inline const uint8_t* compareAndJump(const uint8_t* pc, int64_t a, int64_t b) {
  return jumpOn(pc + 6, compareSmall(pc[5], a, b));
}

// `a + b` or `a - b` by the opcode at `op` into `out`; false on overflow.
static inline bool addOrSub(uint8_t op, int64_t a, int64_t b, int64_t& out) {
  return op == bytecode::OpSub ? !__builtin_sub_overflow(a, b, &out)
                               : !__builtin_add_overflow(a, b, &out);
}

// `a op b` for ADD, SUB, MUL, MOD and DIV_GANZ on two small ganz into `r`,
// as the operator instructions compute it; false where the general
// operators must answer (an overflow, a divisor of 0 or -1, another
// opcode). The fused terms keep their partial results in registers. Tests
// in a row rather than a switch: a term's operators are mostly + and *,
// which the first tests take without an indirect jump.
static inline bool ganzArith(uint8_t op, int64_t a, int64_t b, int64_t& r) {
  if (op == bytecode::OpAdd) return !__builtin_add_overflow(a, b, &r);
  if (op == bytecode::OpSub) return !__builtin_sub_overflow(a, b, &r);
  if (op == bytecode::OpMul) return !__builtin_mul_overflow(a, b, &r);
  if (b == 0 || b == -1) return false;
  if (op == bytecode::OpMod) {
    r = a % b;
    if (r < 0) r += b < 0 ? -b : b;
    return true;
  }
  if (op != bytecode::OpDivGanz) return false;
  r = a / b;
  return true;
}

// `a op b` for two small ganz into `out`, as the operator instructions
// compute it; false where the general operators must answer (an overflow,
// a divisor of 0 or -1).
static inline bool smallArith(uint8_t op, int64_t a, int64_t b, runtime::Value* out) {
  int64_t r;
  switch (op) {
    case bytecode::OpAdd:
      if (__builtin_add_overflow(a, b, &r)) return false;
      break;
    case bytecode::OpSub:
      if (__builtin_sub_overflow(a, b, &r)) return false;
      break;
    case bytecode::OpMul:
      if (__builtin_mul_overflow(a, b, &r)) return false;
      break;
    case bytecode::OpMod:
      if (b == 0 || b == -1) return false;
      r = a % b;
      if (r < 0) r += b < 0 ? -b : b;
      break;
    case bytecode::OpDivGanz:
      if (b == 0 || b == -1) return false;
      r = a / b;
      break;
    default:
      PutBool(out, compareSmall(op, a, b));
      return true;
  }
  PutSmallGanz(out, r);
  return true;
}

// `a + k` or `a - k` for a small ganz constant k into `out`; false where
// a is no small ganz or the result leaves 64 bits.
template <bool Subtract>
static inline bool localConstStep(const runtime::Value& a, const runtime::Value& k,
                                  runtime::Value* out) {
  int64_t r;
  if (!a.IsSmallGanz()) return false;
  const bool overflow = Subtract ? __builtin_sub_overflow(a.AsSmallGanz(), k.AsSmallGanz(), &r)
                                 : __builtin_add_overflow(a.AsSmallGanz(), k.AsSmallGanz(), &r);
  if (overflow) return false;
  PutSmallGanz(out, r);
  return true;
}

// `l op r` in place of l for ADD, SUB, MUL and DIV where both are komma,
// or both small ganz and the operator keeps them ganz without overflow;
// false where the general operators must answer (a komma divisor of 0
// among them, whose error is theirs).
static inline bool arithInPlace(uint8_t op, runtime::Value& l, const runtime::Value& r) {
  if (l.IsKomma() && r.IsKomma()) {
    const double a = l.AsKomma(), b = r.AsKomma();
    if (op == bytecode::OpDiv) {
      if (b == 0.0) return false;
      PutKomma(&l, a / b);
      return true;
    }
    PutKomma(&l, op == bytecode::OpAdd ? a + b : op == bytecode::OpSub ? a - b : a * b);
    return true;
  }
  if (op == bytecode::OpDiv || !l.IsSmallGanz() || !r.IsSmallGanz()) return false;
  return smallArith(op, l.AsSmallGanz(), r.AsSmallGanz(), &l);
}

// OpNeg and OpNot on what the inline paths of the loop do not take; out of
// line, so that the choice of the operator code stays out of the loop.
[[gnu::noinline]] static runtime::EvalResult<runtime::Value> unaryValues(
    runtime::Interpreter& interp, uint8_t op, const runtime::Value& v, const lexer::Position& pos) {
  return interp.UnaryOpValues(op == bytecode::OpNeg ? parser::Operator::Neg : parser::Operator::Not,
                              v, pos);
}

}  // namespace brumo::vm
