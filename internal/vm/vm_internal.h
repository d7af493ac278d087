// Helpers of the machine shared by its files: error building, closures,
// iterators and spread values. Private to this folder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "internal/base/format.h"
#include "internal/bytecode/bytecode.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/lifting.h"
#include "internal/runtime/value.h"
#include "internal/vm/vm.h"

namespace brumo::vm {

// A 16-bit operand of the code at `at`: the high byte comes first.
inline uint16_t readU16At(const uint8_t* code, size_t at) {
  return static_cast<uint16_t>((code[at] << 8) | code[at + 1]);
}
inline int16_t readS16At(const uint8_t* code, size_t at) {
  return static_cast<int16_t>(readU16At(code, at));
}

// A runtime error of the machine at `pos`; `fange` cannot catch it.
template <class... Args>
runtime::EvalError Errorf(const lexer::Position& pos, std::string_view format,
                          const Args&... args) {
  return runtime::Errorf(pos, base::Format(format, args...));
}

// The most values `fn`'s code holds on the stack at once (its locals not
// counted), computed on first use and kept in the function.
size_t StackNeedSlow(const bytecode::Function& fn);
inline size_t StackNeed(const bytecode::Function& fn) {
  return fn.StackNeed >= 0 ? static_cast<size_t>(fn.StackNeed) : StackNeedSlow(fn);
}

// The instructions one fused instruction of the machine stands for: the
// first opcode byte of such a run is replaced in the machine's copy of the
// code, the rest of the run stays, so a jump into the run still finds the
// instructions it was compiled to. A fused instruction only ever takes its
// fast path; otherwise it does what the run's first instruction does.
enum FusedOp : uint8_t {
  fusedBefore = bytecode::opCount - 1,
#define BRUMO_FUSED(name) name,
#include "internal/vm/fused.def"
#undef BRUMO_FUSED
  fusedEnd
};

// The most parts a fused interpolation takes: enough for the common
// shapes, and the scan for a run stays short.
inline constexpr size_t InterpolationParts = 8;

// The index of als_text, which interpolations call for every part that is
// no literal text.
inline constexpr uint16_t AlsTextIndex = 10;
static_assert(bytecode::BuiltinNames[AlsTextIndex] == "als_text");

// The kinds of up to eight arguments as the return-kind scan sees them,
// one byte each.
inline uint64_t PackedKinds(const runtime::Value* args, size_t n) {
  uint64_t packed = 0;
  for (size_t i = 0; i < n; ++i) {
    packed |= static_cast<uint64_t>(runtime::KindOfValue(args[i])) << (8 * i);
  }
  return packed;
}

// Gives a function value not yet called the return-kind outcome its body
// had for arguments of the same kinds, where that outcome depended on
// nothing else; true when it now has one.
inline bool TakeKnownLift(runtime::Function* fn, const bytecode::Function& bc,
                          const runtime::Value* args, size_t n) {
  if (!bc.LiftKnown || bc.LiftArgc != n || bc.LiftKinds != PackedKinds(args, n)) return false;
  fn->rkZiel = bc.LiftJoined;
  fn->rkWall = bc.LiftWall;
  fn->rkBerechnet = true;
  return true;
}

// The machine's copy of fn's code, with runs fused; made on first use.
const uint8_t* FuseCode(const bytecode::Function& fn);
inline const uint8_t* RunCode(const bytecode::Function& fn) {
  return fn.RunCode.empty() ? FuseCode(fn) : fn.RunCode.data();
}

// A closure record with room for `count` cells (not yet set).
Closure* NewClosure(uint32_t count, runtime::Instance* receiver);
// "<lambda>" for a function without a name.
std::string_view FunctionName(const bytecode::Function& fn);

// The state of one wiederhole loop. It lives only on the machine's stack,
// as a value whose record starts with a Type header the machine recognises.
struct Iterator {
  runtime::Type Header;
  enum class Over : uint8_t { List, Map, Range, Text, Bytes } over;
  bool done = false;
  runtime::Value coll;  // the list, map or bytes; for a text its clusters as a list
  int64_t i = 0;
  int64_t cur = 0, end = 0, step = 1;  // ranges
};

// A list marked for expansion by `...`; lives only on the machine's stack.
struct Spread {
  runtime::Type Header;
  runtime::Value inner;
};

// Whether `v` is one of the machine's own iterator or spread values.
// The headers' names double as markers: these arrays have one address in
// the whole program, and only the machine's records point at them.
inline constexpr char IterMarker[] = "<iter>";
inline constexpr char SpreadMarker[] = "<spread>";
inline bool IsIterator(const runtime::Value& v) {
  return v.Kind() == runtime::ValueKind::Type && v.AsType()->Name.data() == IterMarker;
}
inline bool IsSpread(const runtime::Value& v) {
  return v.Kind() == runtime::ValueKind::Type && v.AsType()->Name.data() == SpreadMarker;
}
// ITER_INIT: the iterator over a collection, or its refusal at `pos`.
runtime::EvalResult<runtime::Value> MakeIterator(const runtime::Value& v,
                                                 const lexer::Position& pos);
// One step: false when exhausted.
bool IteratorNext(Iterator& it, runtime::Value& key, runtime::Value& value);
// SPREAD of a list.
runtime::Value NewSpread(const runtime::Value& list);

}  // namespace brumo::vm
