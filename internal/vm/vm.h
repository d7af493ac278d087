// The bytecode machine: runs a compiled program on one value stack and one
// frame stack, borrowing values, operators, built-ins and modules from the
// interpreter it runs on.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "internal/bytecode/bytecode.h"
#include "internal/lexer/token.h"
#include "internal/platform/memory.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brumo::vm {

// An upvalue cell: open while it points at a live stack slot, closed once
// it holds the value itself. Collector memory, so the value is traced.
struct Cell {
  int64_t stackIdx = -1;  // open: the slot's stack index; closed: -1
  runtime::Value value;
  Cell* next = nullptr;  // the next open cell of the same frame
};

// What a bytecode closure keeps in its function value: the cells of its
// upvalues, and the receiver and class of the method it was written in.
struct Closure {
  runtime::Instance* Receiver = nullptr;
  uint32_t Count = 0;
  Cell* Cells[1];  // Count entries
};

// Clears a stack slot (nichts) with one whole store: a slot written in
// pieces and read whole right after stalls the processor.
inline void ClearSlot(runtime::Value* slot) {
  static_assert(static_cast<int>(runtime::ValueKind::Nil) == 0);
  std::memset(static_cast<void*>(slot), 0, sizeof(runtime::Value));
}

// Writes a small ganz or a truth value into a slot with one 16-byte store:
// the next instruction reads the slot whole, and a read that spans two
// smaller stores waits for both to reach memory.
inline void putWords(runtime::Value* slot, uint64_t tag, uint64_t payload) {
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(slot),
                   _mm_set_epi64x(static_cast<long long>(payload), static_cast<long long>(tag)));
#else
  const uint64_t words[2] = {tag, payload};
  std::memcpy(static_cast<void*>(slot), words, sizeof words);
#endif
}
inline void PutSmallGanz(runtime::Value* slot, int64_t i) {
  putWords(slot, static_cast<uint64_t>(runtime::ValueKind::Ganz), static_cast<uint64_t>(i));
}
// Gives a value that already is a small ganz another number: only the
// number's word is written. The fused steps of globals read a global's
// tag and number apart, and each read then finds its own store whole.
inline void ResetSmallGanz(runtime::Value* slot, int64_t i) {
  assert(slot->IsSmallGanz() && "the tag stays a small ganz's");
  static_assert(sizeof(runtime::Value) == 2 * sizeof(int64_t));
  std::memcpy(reinterpret_cast<unsigned char*>(slot) + sizeof(int64_t), &i, sizeof i);
}
inline void PutKomma(runtime::Value* slot, double d) {
  putWords(slot, static_cast<uint64_t>(runtime::ValueKind::Komma), std::bit_cast<uint64_t>(d));
}
inline void PutBool(runtime::Value* slot, bool b) {
  putWords(slot, static_cast<uint64_t>(runtime::ValueKind::Boolean), b ? 1u : 0u);
}

class VM final : public runtime::FunctionRunner {
 public:
  // A machine on `interp`; the interpreter must outlive it.
  explicit VM(runtime::Interpreter& interp);
  ~VM() override;
  VM(const VM&) = delete;
  VM& operator=(const VM&) = delete;

  // Runs the program's top-level function; the machine is the interpreter's
  // runner of bytecode functions meanwhile. The tree `top` must outlive
  // every function value the run leaves behind.
  runtime::EvalResult<runtime::Value> Run(const bytecode::Function& top);

  // Calls from tree code and modules into functions of the run.
  runtime::EvalResult<runtime::Value> CallFunction(runtime::Function* fn,
                                                   std::span<const runtime::Value> args,
                                                   const lexer::Position& pos) override;
  runtime::EvalResult<runtime::Value> CallMethod(const runtime::BoundMethod& bm,
                                                 std::span<const runtime::Value> args,
                                                 const lexer::Position& pos) override;
  void TraceFromTree(runtime::StackFrames& trace, const lexer::Position& pos) override;

 private:
  // 16 bytes, so that counting the handlers (at every call and return) is
  // a shift. A function's code and the stack stay far below 2^32.
  struct alignas(16) tryHandler {
    uint32_t handlerIP;
    uint32_t stackDepth;
    uint16_t catchSlot;
  };
  struct Frame {
    const bytecode::Function* fn;
    const uint8_t* code;
    // Where the frame goes on: the next instruction while it runs its
    // code, the one after the call while a callee runs.
    const uint8_t* pc;
    // Slot 0 of the frame in the value stack; grow moves it with the stack.
    runtime::Value* slots;
    Cell* openUpvals;
    size_t handlerBase;  // this frame's handlers are handlers[handlerBase..]
    runtime::Class* definingClass;
    runtime::Instance* receiver;
    Closure* closure;
    // Run by NEW: its return gives the receiver, the new instance.
    bool constructs = false;
  };

  runtime::EvalResult<runtime::Value> callValue(runtime::Value callee,
                                                std::span<const runtime::Value> args,
                                                const lexer::Position& pos);
  runtime::EvalResult<runtime::Value> callVMFunction(runtime::Function* fn,
                                                     std::span<const runtime::Value> args,
                                                     const lexer::Position& pos,
                                                     runtime::Instance* receiver,
                                                     runtime::Class* definingClass);
  runtime::EvalResult<void> bindArgs(runtime::Function* fn, const bytecode::Function& bc,
                                     runtime::ValueVector& args, const lexer::Position& pos);
  runtime::EvalResult<runtime::Value> runDefault(runtime::Function* owner,
                                                 const bytecode::Function& bc,
                                                 std::span<const runtime::Value> bound,
                                                 const lexer::Position& pos);
  runtime::EvalResult<runtime::Value> runLoop();
  // The stack index of f's slot 0.
  size_t slotIndex(const Frame& f) const { return static_cast<size_t>(f.slots - stack); }
  // Removes the running frame: closes its cells, clears its slots.
  void popFrame() {
    Frame& f = frames.back();
    const size_t base = slotIndex(f);
    if (f.openUpvals != nullptr) closeUpvaluesFrom(f, base);
    for (size_t i = base; i < sp; ++i) ClearSlot(&stack[i]);
    sp = base;
    if (handlers.size() > f.handlerBase) handlers.resize(f.handlerBase);
    frames.pop_back();
  }
  runtime::EvalResult<runtime::Value> callMethodOn(runtime::Value receiver, std::string_view name,
                                                   std::span<const runtime::Value> args,
                                                   const lexer::Position& pos);
  runtime::EvalResult<runtime::Value> callMethodFunction(runtime::Function* fn,
                                                         runtime::Instance* receiver,
                                                         std::span<const runtime::Value> args,
                                                         const lexer::Position& pos);
  runtime::EvalResult<runtime::Value> newInstanceFromValue(runtime::Value v,
                                                           std::span<const runtime::Value> args,
                                                           const lexer::Position& pos);
  bool handleThrow(runtime::EvalError& err, size_t ownedFrame);
  void attachStacktraceIfNeeded(runtime::EvalError& err);
  // The trace of both engines' frames, innermost first; the innermost
  // frame, a syntax-tree one or one of the machine's, stands at `pos`.
  void appendTrace(runtime::StackFrames& trace, const lexer::Position& pos, bool treeInnermost);
  void appendMachineFrames(runtime::StackFrames& trace, size_t begin, size_t end,
                           const lexer::Position* top) const;
  void appendTreeFrames(runtime::StackFrames& trace, size_t begin, size_t end,
                        const lexer::Position& top);
  // The open cell of the slot, or a new one: made in `room` when given.
  Cell* captureUpvalue(Frame& f, size_t stackIdx, Cell* room = nullptr);
  void closeUpvaluesFrom(Frame& f, size_t threshold);
  lexer::Position curPos(const Frame& f) const;
  int64_t frameLine(const Frame& f) const;
  runtime::Value makeClosure(Frame& f);
  runtime::EvalResult<runtime::Value> buildClass(Frame& f);
  runtime::EvalResult<runtime::Value> callBuiltin(uint16_t index,
                                                  std::span<const runtime::Value> args,
                                                  const lexer::Position& pos);
  std::string_view constString(const Frame& f, uint16_t index) const;
  // Where a built-in's name is bound among the globals, or null. Inline
  // in sites_internal.h, for the run loop.
  inline const runtime::Binding* findBuiltinBinding(uint16_t index);
  const runtime::Binding* findBuiltinBindingSlow(uint16_t index);

  // The value stack: traced memory (operator new), slots cleared on pop.
  void grow(size_t need);
  runtime::Value pop() {
    runtime::Value v = stack[--sp];
    ClearSlot(&stack[sp]);
    return v;
  }
  // The top n values as arguments, spreads expanded, into `out`.
  runtime::EvalResult<void> popN(size_t n, runtime::ValueVector& out, const lexer::Position& pos);

  runtime::Interpreter& interp;
  // The interpreter's globals, which stay the same scope for its life.
  runtime::Environment* const globals;
  runtime::Value* stack = nullptr;
  size_t sp = 0;
  size_t cap = 0;
  runtime::Value* stackEnd = nullptr;  // stack + cap
  // The frame stack: room for every frame the call limit allows is made
  // once, so a Frame reference stays valid while callees push theirs.
  class frameStack {
   public:
    void reserve(size_t n) {
      store = std::make_unique<Frame[]>(n);
      room = n;
    }
    __attribute__((always_inline)) void push_back(const Frame& f) {
      assert(count < room && "the call limit keeps frames within the room");
      store[count++] = f;
    }
    // The place of the frame after `top`, the last frame, to be filled by
    // the caller: frames lie side by side, so no index is computed.
    __attribute__((always_inline)) Frame& pushAfter(Frame* top) {
      assert(count < room && "the call limit keeps frames within the room");
      assert(top == &store[count - 1] && "only the last frame calls");
      ++count;
      return top[1];
    }
    void pop_back() { count--; }
    Frame& back() { return store[count - 1]; }
    const Frame& back() const { return store[count - 1]; }
    Frame& operator[](size_t i) { return store[i]; }
    const Frame& operator[](size_t i) const { return store[i]; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }

   private:
    std::unique_ptr<Frame[]> store;
    size_t count = 0;
    size_t room = 0;
  };
  frameStack frames;
  // The command's stack floor (platform::StackFloor), read once: a call
  // that runs its callee in a loop of its own takes native stack, which a
  // small stack can lack before the frame limit is reached.
  const uintptr_t stackFloor = platform::StackFloor();
  // The handlers of all frames, innermost last. Its size is a count of its
  // own, read at every call and return, so that it is one load.
  class handlerStack {
   public:
    void reserve(size_t n) { store.reserve(n); }
    void push_back(const tryHandler& h) {
      if (count == store.size()) {
        store.push_back(h);
      } else {
        store[count] = h;
      }
      ++count;
    }
    void pop_back() { count--; }
    // Only ever shrinks.
    void resize(size_t n) {
      assert(n <= count && "handlers are only dropped");
      count = n;
    }
    const tryHandler& back() const { return store[count - 1]; }
    size_t size() const { return count; }

   private:
    std::vector<tryHandler> store;
    size_t count = 0;
  };
  handlerStack handlers;
  // Where the syntax-tree engine called into the machine: the index the
  // entered frame got, how many tree calls ran then, and the place of the
  // call (alive while the entered frame runs). Traces interleave the two
  // engines' frames by these.
  struct treeEntry {
    size_t frameIndex;
    size_t treeDepth;
    const lexer::Position* pos;
  };
  std::vector<treeEntry> treeEntries;
  const bytecode::Function* top = nullptr;
  // Named functions with a body, for the return-kind scan of calls.
  std::unordered_map<std::string_view, const bytecode::Function*> fnByName;
  runtime::ReturnKindResolver resolveByName;
  // Where each built-in's name was last found among the globals.
  struct BuiltinPlace {
    uint32_t Place = UINT32_MAX;
    const char* Name = nullptr;
  };
  BuiltinPlace builtinPlaces[bytecode::BuiltinCount] = {};
};

}  // namespace brumo::vm
