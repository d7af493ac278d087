// MAKE_CLOSURE: a function value with its captured cells, made from the
// instruction's operands.
#include <cstddef>
#include <new>

#include "internal/vm/vm.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;
using runtime::Value;
using runtime::ValueKind;

// The offset of the next record in a block shared by several: aligned for
// any of them.
static constexpr size_t blockAligned(size_t n) {
  constexpr size_t a = alignof(std::max_align_t);
  return (n + a - 1) / a * a;
}

Value VM::makeClosure(Frame& f) {
  const uint16_t idx = readU16At(f.pc, 0);
  const uint8_t n = f.pc[2];
  f.pc += 3;
  const Function& nested = *f.fn->NestedFunctions[idx];
  // The function value, its closure record and the cells it may open come
  // from one block of the collector: a closure made in a loop costs one
  // allocation instead of three. A cell keeps the block alive through its
  // interior pointer as long as another closure shares it.
  size_t captured = 0;
  for (uint8_t i = 0; i < n; ++i) captured += f.pc[2 * i] != 0 ? 1 : 0;
  const size_t closureAt = blockAligned(sizeof(runtime::Function));
  const size_t closureBytes = sizeof(Closure) + sizeof(Cell*) * (n == 0 ? 0 : n - 1);
  const size_t cellsAt = closureAt + blockAligned(closureBytes);
  auto* block = static_cast<unsigned char*>(runtime::GcAlloc(cellsAt + captured * sizeof(Cell)));
  auto* fn = new (block) runtime::Function();
  if (nested.Name != "<lambda>") fn->Name = nested.Name;
  fn->Params = nested.Params;
  fn->Doc = nested.Doc;
  fn->Bytecode = &nested;
  // A function written inside a method keeps that method's dies and class.
  fn->DefiningClass = f.definingClass;
  auto* c = reinterpret_cast<Closure*>(block + closureAt);
  c->Receiver = f.receiver;
  c->Count = n;
  auto* room = reinterpret_cast<Cell*>(block + cellsAt);
  for (uint8_t i = 0; i < n; ++i) {
    const uint8_t kind = f.pc[0];
    const uint8_t src = f.pc[1];
    f.pc += 2;
    if (kind != 0) {
      Cell* cell = captureUpvalue(f, slotIndex(f) + src, room);
      if (cell == room) ++room;
      c->Cells[i] = cell;
    } else {
      c->Cells[i] = f.closure != nullptr && src < f.closure->Count ? f.closure->Cells[src]
                                                                   : runtime::GcNew<Cell>();
    }
  }
  fn->Upvalues = c;
  return Value::Object(ValueKind::Function, fn);
}

}  // namespace brumo::vm
