// The instruction set as data: each opcode's operand layout and stack
// effect from opcodes.def, and the one decoder every reader of code uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "internal/bytecode/bytecode.h"

namespace brumo::bytecode {

// What follows an opcode byte. Each layout is a fixed row of big-endian
// fields (u8, u16 or s16); a closure adds two bytes per captured variable.
enum class Operands : uint8_t {
  None,
  Const,         // u16 constant index
  Local,         // u16 slot
  Upvalue,       // u16 upvalue index
  Name,          // u16 index of a text constant naming a global, member or class
  Builtin,       // u16 built-in index
  Flags,         // u8 bit set: which bounds lie on the stack (the count is their number)
  Jump,          // s16 offset from the end of the instruction
  Count8,        // u8 count
  Count16,       // u16 count
  Slot,          // u16 slot, printed bare
  NameCount,     // u16 name constant, u8 count
  BuiltinCount,  // u16 built-in index, u8 count
  Closure,       // u16 nested function, u8 count, then count pairs of u8 kind, u8 index
  Handler,       // s16 offset of the handler, u16 slot of the caught value
  IterNext,      // s16 offset of the loop's end, u8 values pushed per step (1 or 2)
  Import,        // u16 name constant, u16 slot
  Class,         // u16 name, u16 parent name, u16 doc text, u16 method count
  Invalid,       // no instruction
};

// Where the code may go on after an instruction.
enum class Flow : uint8_t {
  Next,      // the following instruction only
  Jump,      // the jump target only
  Branch,    // the following instruction or the target, with the same stack effect
  End,       // nowhere in this function (return, throw)
  IterNext,  // on with one value more for a count of 2, or to the target without the iterator
};

// One row of opcodes.def.
struct OpInfo {
  std::string_view Mnemonic;
  Operands Layout = Operands::Invalid;
  int8_t Pops = 0;
  int8_t PopsPerCount = 0;
  int8_t Pushes = 0;
  bytecode::Flow Flow = Flow::End;
};

// The row of an opcode byte; bytes without an opcode get the row of
// INVALID.
const OpInfo& Info(uint8_t op);

// One decoded instruction.
struct Instruction {
  uint8_t Op = OpInvalid;
  // The whole length with the opcode byte; 0 where no whole instruction
  // starts (Error says why).
  size_t Length = 0;
  // The fields in layout order; s16 fields sign-extended.
  int32_t Field[4] = {};
  // What the stack effect multiplies (see Operands), 0 for layouts
  // without a count.
  uint32_t Count = 0;
  // Why the bytes are no instruction: a cut field's message, or empty
  // for an unknown opcode.
  std::string_view Error;

  bool Valid() const { return Length != 0; }
  // The jump target of a layout with an offset, as an offset into the code.
  int64_t Target(size_t at) const { return static_cast<int64_t>(at + Length) + Field[0]; }
};

// The instruction at `code[at]`; at must lie inside the code.
Instruction Decode(std::span<const uint8_t> code, size_t at);

// The stack depth change on the way to the next instruction, and on the
// way to the jump target.
int FallThroughDelta(const Instruction& ins);
int JumpDelta(const Instruction& ins);

}  // namespace brumo::bytecode
