// The run loop's calls: argument lists taken off the stack, and the test
// whether a bytecode function runs in a frame of the loop itself. Private
// to this folder.
#pragma once

#include <cstddef>
#include <span>

#include "internal/bytecode/bytecode.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/value.h"
#include "internal/vm/vm.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

// Arguments of a call collected off the stack: a few stay in place here (on
// the native stack, which the collector scans), more go to a vector.
struct argList {
  static constexpr size_t Inline = 8;
  alignas(runtime::Value) unsigned char room[Inline * sizeof(runtime::Value)];
  size_t n = 0;
  runtime::ValueVector heap;
  bool onHeap = false;
  std::span<const runtime::Value> span() const {
    if (onHeap) return {heap.data(), heap.size()};
    return {reinterpret_cast<const runtime::Value*>(room), n};
  }
};

// Room for up to argList::Inline arguments copied off the stack, on the
// native stack (which the collector scans). Left uncleared: a call fills
// what it reads.
struct argCopy {
  alignas(runtime::Value) unsigned char room[argList::Inline * sizeof(runtime::Value)];
  runtime::Value* data() { return reinterpret_cast<runtime::Value*>(room); }
};

// Copies the n values below `top` to `out`; false when one is a spread,
// which only the general way expands.
static inline bool copyArgs(const runtime::Value* top, size_t n, runtime::Value* out) {
  bool spread = false;
  for (size_t i = 0; i < n; ++i) {
    new (&out[i]) runtime::Value(top[static_cast<ptrdiff_t>(i) - static_cast<ptrdiff_t>(n)]);
    spread |= IsSpread(out[i]);
  }
  return !spread;
}

// Whether the function value cf of body bc, which no call has yet shown to
// run in a frame of this loop, can: no rest parameter and a return-kind
// rule that leaves its result as it is. Remembers a yes in bc.
static inline bool firstInPlace(runtime::Function* cf, const bytecode::Function& bc,
                                const runtime::Value* args, size_t n) {
  if (bc.HasRest) return false;
  // A new closure of a body scanned before takes that scan's outcome.
  if (!cf->rkBerechnet && !TakeKnownLift(cf, bc, args, n)) return false;
  if (cf->rkWall || cf->rkZiel == zahltyp::Komma || cf->rkZiel == zahltyp::Dezimal) return false;
  bc.RunStart = RunCode(bc);
  bc.FrameRoom = static_cast<size_t>(bc.NumLocals) + StackNeed(bc);
  bc.InPlaceFn = cf;
  return true;
}

// Whether a bytecode function called with n arguments lying on the stack
// can take them where they lie in a frame of this loop: exactly its
// parameters and no spread among them, room under the call limit, and no
// rest parameter or return-kind rule in the way (remembered per body for
// the function value last called).
static inline bool callsInPlace(const bytecode::Function& caller, runtime::Function* cf,
                                const bytecode::Function& bc, const runtime::Value* args, size_t n,
                                size_t frameCount) {
  if (n != static_cast<size_t>(bc.Arity) || frameCount >= runtime::MaxCallStackDepth + 1) {
    return false;
  }
  if (caller.MaySpread) {
    for (size_t i = 0; i < n; ++i) {
      if (IsSpread(args[i])) return false;
    }
  }
  return bc.InPlaceFn == cf || firstInPlace(cf, bc, args, n);
}

}  // namespace brumo::vm
