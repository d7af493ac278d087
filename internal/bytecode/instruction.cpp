// The opcode table and the instruction decoder.
#include "internal/bytecode/instruction.h"

#include <array>
#include <bit>

#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

namespace {

// Holds the table of opcodes and turns bytes into Instruction values. The table gives each byte an
// operand layout, the layout gives the width and sign of the fields, and Decode reads them in that
// order. The stack deltas are then computed from the same table row and the decoded count, so a
// wrong row affects decoding and stack depth alike.
enum class field : uint8_t { none, u8, u16, s16 };

// The fields of one layout and which of them is the count.
struct layoutInfo {
  std::array<field, 4> fields{};
  // Index into fields, with -1 for a layout without a count; Decode then leaves Count at 0.
  int8_t countField = -1;
};

constexpr layoutInfo layoutOf(Operands l) {
  using f = field;
  switch (l) {
    case Operands::None:
    case Operands::Invalid:
      return {};
    case Operands::Const:
    case Operands::Local:
    case Operands::Upvalue:
    case Operands::Name:
    case Operands::Builtin:
    case Operands::Slot:
      return {{f::u16}};
    case Operands::Flags:
      return {{f::u8}, 0};
    case Operands::Jump:
      return {{f::s16}};
    case Operands::Count8:
      return {{f::u8}, 0};
    case Operands::Count16:
      return {{f::u16}, 0};
    case Operands::NameCount:
    case Operands::BuiltinCount:
    case Operands::Closure:
      return {{f::u16, f::u8}, 1};
    case Operands::Handler:
      return {{f::s16, f::u16}};
    case Operands::IterNext:
      return {{f::s16, f::u8}, 1};
    case Operands::Import:
      return {{f::u16, f::u16}};
    case Operands::Class:
      return {{f::u16, f::u16, f::u16, f::u16}, 3};
  }
  return {};
}

// Filled at compile time in the order of opcodes.def, so a row's place in that file must equal the
// opcode's value.
constexpr std::array<OpInfo, 256> opTable = [] {
  std::array<OpInfo, 256> t{};
  size_t i = 0;
#define BRUMO_OP(name, mnemonic, layout, pops, perCount, pushes, flow) \
  t[i++] = OpInfo{mnemonic, Operands::layout, pops, perCount, pushes, Flow::flow};
#include "internal/bytecode/opcodes.def"
#undef BRUMO_OP
  // Fills the remaining bytes with the invalid row, so Info can be indexed with any byte value.
  for (; i < t.size(); ++i) t[i] = t[OpInvalid];
  return t;
}();
// Catches a missing or surplus row at compile time. A new last opcode needs its name entered here.
static_assert(opTable[opCount - 1].Mnemonic == "REASSIGN_GLOBAL", "one row per opcode");

}  // namespace

const OpInfo& Info(uint8_t op) { return opTable[op]; }

Instruction Decode(std::span<const uint8_t> code, size_t at) {
  Instruction ins;
  ins.Op = code[at];
  const OpInfo& info = opTable[ins.Op];
  // Returns with Length 0 and an empty Error, the combination that stands for an unknown opcode.
  if (info.Layout == Operands::Invalid) return ins;
  const layoutInfo layout = layoutOf(info.Layout);
  size_t p = at + 1;
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    const field f = layout.fields[i];
    if (f == field::none) break;
    const size_t width = f == field::u8 ? 1 : 2;
    // p never passes the end, because each step is checked before it is taken, so the subtraction
    // cannot wrap.
    if (code.size() - p < width) {
      ins.Error = f == field::u8    ? msg::U8Cut.view()
                  : f == field::u16 ? msg::U16Cut.view()
                                    : msg::S16Cut.view();
      return ins;
    }
    const uint16_t raw = width == 1 ? code[p] : static_cast<uint16_t>((code[p] << 8) | code[p + 1]);
    // The cast through int16_t extends the sign: raw 65534 becomes -2 in an s16 field and stays
    // 65534 in a u16 field.
    ins.Field[i] = f == field::s16 ? static_cast<int16_t>(raw) : raw;
    p += width;
  }
  if (layout.countField >= 0) ins.Count = static_cast<uint32_t>(ins.Field[layout.countField]);
  if (info.Layout == Operands::Flags) {
    // For flags the count is the number of set bits, not the value: 2 gives 1, 3 gives 2. Higher
    // bits are ignored here but stay in Field[0].
    ins.Count = static_cast<uint32_t>(std::popcount(static_cast<unsigned>(ins.Count & 3u)));
  }
  if (info.Layout == Operands::Closure) {
    // A count of 2 adds 4 bytes, for a total length of 8.
    const size_t trailer = 2 * static_cast<size_t>(ins.Count);
    if (code.size() - p < trailer) {
      ins.Error = msg::TrailerCut;
      return ins;
    }
    p += trailer;
  }
  ins.Length = p - at;
  return ins;
}

int FallThroughDelta(const Instruction& ins) {
  const OpInfo& info = opTable[ins.Op];
  // The iterator stays on the stack while the loop runs, so only the pushed values count.
  if (info.Flow == Flow::IterNext) return ins.Count == 2 ? 2 : 1;
  // A row that pops 1, pops 1 more per count and pushes 1 gives -3 for a count of 3.
  return info.Pushes - info.Pops - info.PopsPerCount * static_cast<int>(ins.Count);
}

int JumpDelta(const Instruction& ins) {
  // The loop's end drops the iterator; every other jump leaves the stack
  // as the fall-through does.
  if (opTable[ins.Op].Flow == Flow::IterNext) return -1;
  return FallThroughDelta(ins);
}

}  // namespace brumo::bytecode
