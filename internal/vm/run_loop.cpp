// The machine's dispatch loop, VM::runLoop: one label for each byte value
// (the opcodes of opcodes.def, then the fused instructions of fused.def,
// the rest invalid), reached by threaded dispatch through a table. Each
// instruction's fast path is written here or in the inline helpers of
// fast_ops_internal.h, sites_internal.h and calls_internal.h; the rest
// goes to the interpreter's shared operations.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <vector>

#include "internal/runtime/builtins.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/index.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/text_builder.h"
#include "internal/vm/calls_internal.h"
#include "internal/vm/fast_ops_internal.h"
#include "internal/vm/messages.h"
#include "internal/vm/sites_internal.h"
#include "internal/vm/vm.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;
using runtime::EvalError;
using runtime::EvalResult;
using runtime::NumOp;
using runtime::Value;
using runtime::ValueKind;

// The loop's out-of-line slow paths (and BUILD_CLASS) stay in its file:
// compiled with it, GCC knows which registers they leave alone (-fipa-ra),
// and the loop's own register allocation stays as measured; in a file of
// their own they cost the method and class benchmarks up to 1% more
// instructions. MAKE_CLOSURE leaves the loop's code as it is from
// closure.cpp.

// Appends the n values below the stack top to `out`, spreads expanded.
// A spread whose items would not fit in memory is the same catchable error
// as in the interpreter, and the stack is left as it was.
static EvalResult<void> expandInto(const Value* stack, size_t sp, size_t n,
                                   runtime::ValueVector& out, const lexer::Position& pos) {
  for (size_t i = sp - n; i < sp; ++i) {
    if (!IsSpread(stack[i])) {
      out.push_back(stack[i]);
      continue;
    }
    const auto* s = reinterpret_cast<const Spread*>(stack[i].AsType());
    auto r = runtime::AppendSpread(out, s->inner, pos);
    if (!r) return r;
  }
  return {};
}

EvalResult<void> VM::popN(size_t n, runtime::ValueVector& out, const lexer::Position& pos) {
  out.clear();
  bool spread = false;
  for (size_t i = sp - n; i < sp; ++i) spread |= IsSpread(stack[i]);
  if (!spread) {
    out.assign(stack + (sp - n), stack + sp);
  } else if (auto r = expandInto(stack, sp, n, out, pos); !r) {
    return r;
  }
  for (size_t i = sp - n; i < sp; ++i) ClearSlot(&stack[i]);
  sp -= n;
  return {};
}

// Takes n arguments off the stack into `a`, spreads expanded; a spread too
// large for memory fails and leaves the stack as it was.
static EvalResult<void> takeArgs(Value* stack, size_t& sp, size_t n, argList& a,
                                 const lexer::Position& pos) {
  bool spread = false;
  for (size_t i = sp - n; i < sp; ++i) spread |= IsSpread(stack[i]);
  if (!spread && n <= argList::Inline) {
    Value* dst = reinterpret_cast<Value*>(a.room);
    for (size_t i = 0; i < n; ++i) new (&dst[i]) Value(stack[sp - n + i]);
    a.n = n;
  } else {
    a.onHeap = true;
    if (auto r = expandInto(stack, sp, n, a.heap, pos); !r) return r;
  }
  for (size_t i = sp - n; i < sp; ++i) ClearSlot(&stack[i]);
  sp -= n;
  return {};
}

EvalResult<Value> VM::buildClass(Frame& f) {
  const uint16_t nameIdx = readU16At(f.pc, 0);
  const uint16_t parentIdx = readU16At(f.pc, 2);
  const uint16_t docIdx = readU16At(f.pc, 4);
  const uint16_t count = readU16At(f.pc, 6);
  f.pc += 8;
  const lexer::Position pos = curPos(f);
  const std::string_view className = constString(f, nameIdx);
  struct pair {
    std::string_view name;
    runtime::Function* fn;
  };
  std::vector<pair> pairs(count);
  for (size_t i = count; i-- > 0;) {
    Value fnv = pop();
    Value namev = pop();
    if (fnv.Kind() != ValueKind::Function) {
      return Errorf(pos, msg::BuildClassFunction, runtime::TypeName(fnv));
    }
    if (!namev.IsString()) return Errorf(pos, msg::BuildClassName, runtime::TypeName(namev));
    pairs[i] = pair{namev.Text(), fnv.AsFunction()};
  }
  auto* klass = runtime::GcNew<runtime::Class>();
  klass->Name = className;
  if (docIdx != NoParentSentinel) klass->Doc = constString(f, docIdx);
  if (parentIdx != NoParentSentinel) {
    const std::string_view parentName = constString(f, parentIdx);
    auto p = globals->Get(parentName);
    if (!p) return Errorf(pos, msg::ParentNotFound, parentName, className);
    if (p->Kind() != ValueKind::Class) {
      return Errorf(pos, msg::ParentNotClass, parentName, runtime::TypeName(*p));
    }
    klass->Parent = p->AsClass();
  }
  for (const pair& p : pairs) {
    p.fn->DefiningClass = klass;
    p.fn->Name = p.name;
    klass->SetMethod(p.name, p.fn);
  }
  return Value::Object(ValueKind::Class, klass);
}

const runtime::Binding* VM::findBuiltinBindingSlow(uint16_t index) {
  const runtime::Binding* b = globals->FindLocal(BuiltinNames[index]);
  if (b != nullptr) {
    const runtime::Binding* first = globals->Bindings().data();
    builtinPlaces[index] = BuiltinPlace{static_cast<uint32_t>(b - first), b->Name.data()};
  }
  return b;
}

EvalResult<Value> VM::callBuiltin(uint16_t index, std::span<const Value> args,
                                  const lexer::Position& pos) {
  const std::string_view name = BuiltinNames[index];
  const runtime::Binding* b = findBuiltinBinding(index);
  if (b == nullptr) return Errorf(pos, msg::BuiltinMissing, name);
  // A program that declared its own function under a built-in's name calls
  // its own value, as the interpreter does.
  auto r = callValue(b->Val, args, pos);
  // A built-in that met a runtime error without a place (als_text of an
  // instance whose method misbehaves) reports it at the call.
  if (!r) {
    if (runtime::RuntimeError* re = r.error().Runtime(); re != nullptr && re->Pos.Line == 0) {
      re->Pos = pos;
    }
  }
  return r;
}

// The loop keeps the stack top and the frame's slot 0 in locals;
// SAVE writes the top back before anything that may use or grow the stack
// (a call, an operation that calls back, an error), LOAD reads both again
// afterwards.
#define SAVE() (sp = static_cast<size_t>(tp - stack))
#define LOAD() (tp = stack + sp, lb = f->slots)
#define SYNC() (f->pc = pc, SAVE())
#define FAIL(expr) \
  do {             \
    SYNC();        \
    err = (expr);  \
    goto failed;   \
  } while (0)
#define CHECK(result)                               \
  do {                                              \
    if (!(result)) FAIL(std::move(result).error()); \
  } while (0)
// Every frame reserves the room its code needs when it starts (StackNeed),
// so a push needs no check.
#define PUSH(expr)                                         \
  do {                                                     \
    assert(tp < stack + cap && "stack room was reserved"); \
    *tp = (expr);                                          \
    ++tp;                                                  \
  } while (0)
#define DROP() ClearSlot(--tp)
// The table has an entry for every byte, so a byte that is no opcode needs
// no check of its own on the way.
#define DISPATCH()           \
  do {                       \
    op = *pc++;              \
    goto* dispatchTable[op]; \
  } while (0)
// Runs a bytecode function in a frame of this loop, its arguments already
// in the slots from `slotsAt` on: the caller's place is kept, the stack made
// room for what the callee's code holds, its other locals cleared. Only
// after callsInPlace said yes: that set the body's RunStart and FrameRoom.
#define ENTER_CALL(bcRef, slotsAt, klass, self, cells, ctor)    \
  do {                                                          \
    const Function& callee_ = (bcRef);                          \
    Value* slots_ = (slotsAt);                                  \
    f->pc = pc;                                                 \
    if (slots_ + callee_.FrameRoom > stackEnd) {                \
      const size_t base_ = static_cast<size_t>(slots_ - stack); \
      SAVE();                                                   \
      grow(callee_.FrameRoom);                                  \
      tp = stack + sp;                                          \
      slots_ = stack + base_;                                   \
    }                                                           \
    Value* const localsEnd_ = slots_ + callee_.NumLocals;       \
    while (tp < localsEnd_) ClearSlot(tp++);                    \
    Frame& next_ = frames.pushAfter(f);                         \
    next_.fn = &callee_;                                        \
    next_.code = callee_.RunStart;                              \
    next_.pc = callee_.RunStart;                                \
    next_.slots = slots_;                                       \
    next_.openUpvals = nullptr;                                 \
    next_.handlerBase = handlers.size();                        \
    next_.definingClass = (klass);                              \
    next_.receiver = (self);                                    \
    next_.closure = (cells);                                    \
    next_.constructs = (ctor);                                  \
    f = &next_;                                                 \
    pc = callee_.RunStart;                                      \
    lb = slots_;                                                \
    DISPATCH();                                                 \
  } while (0)
// GCC keeps at most two of the loop's four hot pointers in registers and
// the others on the native stack, so that every push and pop waits on a
// store and a load of the stack top; naming a callee-saved register for
// each keeps them all in registers (fib(36) about 8% faster). Other
// compilers choose for themselves.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define BRUMO_LOOP_REGISTER(decl, reg) register decl asm(reg)
#else
#define BRUMO_LOOP_REGISTER(decl, reg) decl
#endif
// A fused call of a function in the global g(2) with `nargs` (0 or 1)
// arguments, `arg` the one: the run is `runLen` bytes after its first
// opcode, its CALL's count last. A global that holds no bytecode function
// takes the run's own LOAD_GLOBAL; a call the frame switch does not take
// goes on in the general CALL with the callee and argument in place.
#define FUSED_GLOBAL_CALL(nargs, runLen, arg)                                          \
  do {                                                                                 \
    const runtime::Binding* g_ = findGlobal(globals, *f->fn, readU16At(pc, 0));        \
    if (g_ == nullptr || g_->Val.Kind() != ValueKind::Function ||                      \
        g_->Val.AsFunction()->Bytecode == nullptr) {                                   \
      op = OpLoadGlobal;                                                               \
      goto L_OpLoadGlobal;                                                             \
    }                                                                                  \
    tp[0] = g_->Val;                                                                   \
    if ((nargs) == 1) tp[1] = (arg);                                                   \
    tp += 1 + (nargs);                                                                 \
    pc += (runLen);                                                                    \
    runtime::Function* cf_ = g_->Val.AsFunction();                                     \
    const auto& bc_ = *static_cast<const Function*>(cf_->Bytecode);                    \
    if (callsInPlace(*f->fn, cf_, bc_, tp - (nargs), (nargs), frames.size())) {        \
      auto* closure_ = static_cast<Closure*>(cf_->Upvalues);                           \
      ENTER_CALL(bc_, tp - (nargs), cf_->DefiningClass,                                \
                 closure_ != nullptr ? closure_->Receiver : nullptr, closure_, false); \
    }                                                                                  \
    --pc;                                                                              \
    op = OpCall;                                                                       \
    goto L_OpCall;                                                                     \
  } while (0)
#define BRUMO_INVALID4 &&L_OpInvalid, &&L_OpInvalid, &&L_OpInvalid, &&L_OpInvalid
#define BRUMO_INVALID16 BRUMO_INVALID4, BRUMO_INVALID4, BRUMO_INVALID4, BRUMO_INVALID4

EvalResult<Value> VM::runLoop() {
  static void* const dispatchTable[] = {
#define BRUMO_OP(name, ...) &&L_##name,
#include "internal/bytecode/opcodes.def"
#undef BRUMO_OP
#define BRUMO_FUSED(name) &&L_##name,
#include "internal/vm/fused.def"
#undef BRUMO_FUSED
      // The bytes from fusedEnd to 255.
      BRUMO_INVALID16, BRUMO_INVALID16, BRUMO_INVALID16, BRUMO_INVALID16,
      BRUMO_INVALID16, BRUMO_INVALID16, BRUMO_INVALID16, BRUMO_INVALID16,
      BRUMO_INVALID4,  &&L_OpInvalid,   &&L_OpInvalid,
  };
  static_assert(sizeof dispatchTable / sizeof dispatchTable[0] == 256,
                "one table entry for every byte");
  const size_t owned = frames.size() - 1;
  EvalError err;
  // The running frame, its code position, stack top and slot 0 live in
  // locals; its function is read through the frame, which leaves the
  // compiler a register more for the others. Bytecode functions called
  // from here run in this same loop: a call pushes their frame and
  // switches these over, their return switches back to the caller's frame.
  BRUMO_LOOP_REGISTER(Frame * f, "r13");
  BRUMO_LOOP_REGISTER(const uint8_t* pc, "r15");
  BRUMO_LOOP_REGISTER(Value * tp, "r14");
  BRUMO_LOOP_REGISTER(Value * lb, "r12");
  uint8_t op;
  // Where the value a returning frame gives lies.
  const Value* retSlot;
  for (;;) {
    f = &frames.back();
    // Compiled code ends every path with a return, so only a frame that
    // starts or resumes outside its code is checked; calls and returns
    // made in this loop switch frames without the check.
    if (static_cast<size_t>(f->pc - f->code) >= f->fn->Code.size()) {
      err = Errorf(curPos(*f), msg::IpPastEnd, f->fn->Name);
      goto failed;
    }
    pc = f->pc;
    LOAD();
    // Threaded dispatch: every instruction jumps straight to the next one's
    // code through the table.
    DISPATCH();
    {
    L_OpLoadConst:
      PUSH(f->fn->Constants[readU16At(pc, 0)]);
      pc += 2;
      DISPATCH();
    L_OpLoadNil:
      PUSH(Value());
      DISPATCH();
    L_OpLoadTrue:
      PUSH(runtime::True);
      DISPATCH();
    L_OpLoadFalse:
      PUSH(runtime::False);
      DISPATCH();
    L_OpLoadLocal:
      PUSH(lb[readU16At(pc, 0)]);
      pc += 2;
      DISPATCH();
    L_OpStoreLocal : {
      const uint16_t slot = readU16At(pc, 0);
      pc += 2;
      Value v = *--tp;
      ClearSlot(tp);
      // The slot is looked up first: testing a dezimal for zero costs more.
      for (uint16_t s : f->fn->StepSlots) {
        if (s == slot && isZeroNumber(v)) FAIL(Errorf(curPos(*f), msg::StepZero));
      }
      lb[slot] = v;
      DISPATCH();
    }
    L_OpLoadUpvalue : {
      const Cell* c = f->closure->Cells[readU16At(pc, 0)];
      pc += 2;
      PUSH(c->stackIdx >= 0 ? stack[c->stackIdx] : c->value);
      DISPATCH();
    }
    L_OpStoreUpvalue : {
      Cell* c = f->closure->Cells[readU16At(pc, 0)];
      pc += 2;
      Value v = *--tp;
      ClearSlot(tp);
      if (c->stackIdx >= 0) {
        stack[c->stackIdx] = v;
      } else {
        c->value = v;
      }
      DISPATCH();
    }
    L_OpReassignLocal:
    L_OpReassignUpvalue : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      Value v = *--tp;
      ClearSlot(tp);
      Cell* c = op == OpReassignUpvalue ? f->closure->Cells[k] : nullptr;
      Value& slot = c == nullptr ? lb[k] : (c->stackIdx >= 0 ? stack[c->stackIdx] : c->value);
      if (slot.Kind() != v.Kind()) {
        auto coerced = runtime::CoerceReassign(slot, v);
        if (!coerced) FAIL(runtime::Errorf(curPos(*f), coerced.error().Text()));
        v = *coerced;
      }
      slot = v;
      DISPATCH();
    }
    L_OpLoadGlobal : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      runtime::Binding* b = findGlobal(globals, *f->fn, k);
      if (b == nullptr) FAIL(Errorf(curPos(*f), msg::UnknownVariable, f->fn->Constants[k].Text()));
      PUSH(b->Val);
      DISPATCH();
    }
    L_OpStoreGlobal:
    L_OpStoreGlobalConst : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      Value v = *--tp;
      ClearSlot(tp);
      SYNC();
      const std::string_view name = f->fn->Constants[k].Text();
      auto r = op == OpStoreGlobal ? globals->DeclareVar(name, v, curPos(*f))
                                   : globals->DefineConst(name, v, curPos(*f));
      if (!r) FAIL(runtime::Errorf(curPos(*f), r.error().Text()));
      DISPATCH();
    }
    L_OpReassignGlobal : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      Value v = *--tp;
      ClearSlot(tp);
      runtime::Binding* b = findGlobal(globals, *f->fn, k);
      if (b != nullptr && b->Val.Kind() != v.Kind()) {
        auto coerced = runtime::CoerceReassign(b->Val, v);
        if (!coerced) FAIL(runtime::Errorf(curPos(*f), coerced.error().Text()));
        v = *coerced;
      }
      if (b != nullptr && !b->Const) {
        b->Val = v;
        DISPATCH();
      }
      SYNC();
      auto r = globals->DeclareVar(f->fn->Constants[k].Text(), v, curPos(*f));
      if (!r) FAIL(runtime::Errorf(curPos(*f), r.error().Text()));
      DISPATCH();
    }
    L_OpClassDefine : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      Value v = *--tp;
      ClearSlot(tp);
      globals->Define(f->fn->Constants[k].Text(), v);
      DISPATCH();
    }
    L_OpLoadBuiltin : {
      const uint16_t b = readU16At(pc, 0);
      pc += 2;
      const std::string_view name = b < BuiltinCount ? BuiltinNames[b] : "";
      auto v = globals->Get(name);
      if (!v) FAIL(Errorf(curPos(*f), msg::BuiltinMissing, name));
      PUSH(*v);
      DISPATCH();
    }
    L_OpLoadThis:
      if (f->receiver == nullptr) FAIL(Errorf(curPos(*f), msg::ThisOutsideMethod));
      PUSH(Value::Object(ValueKind::Instance, f->receiver));
      DISPATCH();
    L_OpLoadMember:
    L_OpLoadMemberSafe : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      const Value t = tp[-1];
      if (!f->fn->PatternSites.empty() && !t.IsMap() &&
          isPatternSite(*f->fn, static_cast<size_t>(pc - f->code) - 3)) {
        FAIL(Errorf(curPos(*f), msg::MapPattern, runtime::TypeName(t)));
      }
      // Instance fields are the common read.
      if (t.Kind() == ValueKind::Instance) {
        if (const Value* v =
                siteField(t.AsInstance(), memberSite(*f->fn, k), f->fn->Constants[k])) {
          tp[-1] = *v;
          DISPATCH();
        }
      }
      SYNC();
      auto r = interp.MemberGet(t, f->fn->Constants[k].Text(), op == OpLoadMemberSafe, curPos(*f));
      LOAD();
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpStoreMember : {
      const uint16_t k = readU16At(pc, 0);
      pc += 2;
      const Value v = tp[-1];
      const Value t = tp[-2];
      DROP();
      DROP();
      if (t.Kind() == ValueKind::Instance) {
        siteSetField(t.AsInstance(), memberSite(*f->fn, k), f->fn->Constants[k], v);
        DISPATCH();
      }
      SYNC();
      auto r = interp.MemberSet(t, f->fn->Constants[k].AsString(), v, curPos(*f));
      CHECK(r);
      DISPATCH();
    }
    L_OpLoadIndex:
    L_OpLoadIndexSafe : {
      // A list and a position inside it: the item goes straight into the
      // list's slot, before anything is copied off the stack.
      if (listRead(tp[-2], tp[-1], tp[-2])) {
        DROP();
        DISPATCH();
      }
      const Value i = tp[-1];
      const Value t = tp[-2];
      // Only list patterns read with LOAD_INDEX_SAFE.
      if (op == OpLoadIndexSafe && !t.IsList()) {
        FAIL(Errorf(curPos(*f), msg::ListPattern, runtime::TypeName(t)));
      }
      if (t.IsMap() && i.IsString()) {
        // A key that is missing reads as nichts.
        const Value* v = t.AsMap()->Find(i.Text());
        DROP();
        tp[-1] = v != nullptr ? *v : Value();
        DISPATCH();
      }
      DROP();
      SYNC();
      auto r = interp.IndexGet(t, i, curPos(*f));
      LOAD();
      if (!r && op == OpLoadIndexSafe) {
        ClearSlot(&tp[-1]);
        DISPATCH();
      }
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpStoreIndex : {
      const Value v = tp[-1];
      const Value i = tp[-2];
      const Value t = tp[-3];
      DROP();
      DROP();
      DROP();
      if (t.IsList() && i.IsSmallGanz()) {
        if (t.AsList()->TryPut(static_cast<uint64_t>(i.AsSmallGanz()), v)) DISPATCH();
      } else if (t.IsMap() && i.IsString()) {
        SYNC();
        t.AsMap()->Set(i.AsString(), v);
        DISPATCH();
      }
      SYNC();
      auto r = interp.IndexSet(t, i, v, curPos(*f));
      CHECK(r);
      DISPATCH();
    }
    L_OpBuildSlice : {
      const uint8_t flags = *pc++;
      Value e, s;
      if (flags & SliceFlagHasEnd) {
        e = tp[-1];
        DROP();
      }
      if (flags & SliceFlagHasStart) {
        s = tp[-1];
        DROP();
      }
      const Value t = tp[-1];
      if (!f->fn->PatternSites.empty() &&
          isPatternSite(*f->fn, static_cast<size_t>(pc - f->code) - 2)) {
        if (!t.IsList()) FAIL(Errorf(curPos(*f), msg::ListPattern, runtime::TypeName(t)));
        // A rest pattern gets an empty list when the names took every item.
        const size_t n = t.AsList()->Len();
        if (s.IsSmallGanz() && static_cast<uint64_t>(s.AsSmallGanz()) > n) {
          s = Value::SmallGanz(static_cast<int64_t>(n));
        }
      }
      SYNC();
      auto r =
          interp.SliceGet(t, s, e, flags & SliceFlagHasStart, flags & SliceFlagHasEnd, curPos(*f));
      LOAD();
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpAdd:
    L_OpSub:
    L_OpMul : {
      Value& l = tp[-2];
      const Value r = tp[-1];
      if (l.IsSmallGanz() && r.IsSmallGanz()) {
        int64_t out;
        const int64_t a = l.AsSmallGanz(), b = r.AsSmallGanz();
        const bool overflow = op == OpAdd   ? __builtin_add_overflow(a, b, &out)
                              : op == OpSub ? __builtin_sub_overflow(a, b, &out)
                                            : __builtin_mul_overflow(a, b, &out);
        if (!overflow) {
          PutSmallGanz(&l, out);
          DROP();
          DISPATCH();
        }
      } else if (l.IsKomma() && r.IsKomma()) {
        const double a = l.AsKomma(), b = r.AsKomma();
        PutKomma(&l, op == OpAdd ? a + b : op == OpSub ? a - b : a * b);
        DROP();
        DISPATCH();
      }
      // On to the general operators below.
    }
    L_OpDiv:
    L_OpDivGanz:
    L_OpMod:
    L_OpPow:
    L_OpLt:
    L_OpLte:
    L_OpGt:
    L_OpGte : {
      const Value l = tp[-2];
      const Value r = tp[-1];
      if (l.IsSmallGanz() && r.IsSmallGanz()) {
        const int64_t a = l.AsSmallGanz(), b = r.AsSmallGanz();
        if (op >= OpLt) {
          const bool res = op == OpLt ? a < b : op == OpLte ? a <= b : op == OpGt ? a > b : a >= b;
          DROP();
          PutBool(&tp[-1], res);
          DISPATCH();
        }
        // The remainder takes the divisor's sign away, as the number
        // layer does; zero and -1 divisors go the general way.
        if (op == OpMod && b != 0 && b != -1) {
          int64_t out = a % b;
          if (out < 0) out += b < 0 ? -b : b;
          DROP();
          PutSmallGanz(&tp[-1], out);
          DISPATCH();
        }
        if (op == OpDivGanz && b != 0 && b != -1) {
          DROP();
          PutSmallGanz(&tp[-1], a / b);
          DISPATCH();
        }
      } else if (op == OpDiv && l.IsKomma() && r.IsKomma() && r.AsKomma() != 0.0) {
        // A zero divisor (either sign) is the general way's catchable error.
        const double q = l.AsKomma() / r.AsKomma();
        DROP();
        PutKomma(&tp[-1], q);
        DISPATCH();
      } else if (op >= OpLt && l.IsKomma() && r.IsKomma()) {
        const double a = l.AsKomma(), b = r.AsKomma();
        // NaN on either side compares as equal, as the number layer has it.
        const bool res = op == OpLt    ? a < b
                         : op == OpLte ? !(a > b)
                         : op == OpGt  ? a > b
                                       : !(a < b);
        DROP();
        PutBool(&tp[-1], res);
        DISPATCH();
      }
      const NumOp nop = numOps[op];
      // Only an ordering of an instance may call back into the program;
      // the rest is the number layer's, and the place is made only for
      // its error.
      if (!(op >= OpLt && l.Kind() == ValueKind::Instance)) {
        runtime::NumberResult<Value> res = runtime::ApplyBinaryInline(nop, l, r);
        if (!res) FAIL(runtime::AtPos(std::move(res).error(), curPos(*f)));
        DROP();
        tp[-1] = *res;
        DISPATCH();
      }
      SYNC();
      auto res = interp.BinaryNumOp(nop, l, r, curPos(*f));
      LOAD();
      CHECK(res);
      DROP();
      tp[-1] = *res;
      DISPATCH();
    }
    L_OpEq:
    L_OpNeq : {
      const Value l = tp[-2];
      const Value r = tp[-1];
      bool equal;
      if (l.IsSmallGanz() && r.IsSmallGanz()) {
        equal = l.AsSmallGanz() == r.AsSmallGanz();
      } else if (l.Kind() == r.Kind() && (l.IsBool() || l.IsNil())) {
        equal = l.Identical(r);
      } else {
        SYNC();
        auto eq = interp.EqualValues(l, r, curPos(*f));
        LOAD();
        CHECK(eq);
        equal = *eq;
      }
      DROP();
      PutBool(&tp[-1], op == OpEq ? equal : !equal);
      DISPATCH();
    }
    L_OpNeg:
    L_OpNot : {
      const Value v = tp[-1];
      if (op == OpNot && v.IsBool()) {
        PutBool(&tp[-1], !v.AsBool());
        DISPATCH();
      }
      SYNC();
      auto r = unaryValues(interp, op, v, curPos(*f));
      LOAD();
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpIn : {
      const Value c = tp[-1];
      const Value v = tp[-2];
      SYNC();
      auto r = interp.MembershipTest(v, c, curPos(*f));
      LOAD();
      CHECK(r);
      DROP();
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpJump:
      pc += 2 + readS16At(pc, 0);
      DISPATCH();
    L_OpJumpIfFalse:
    L_OpJumpIfTrue : {
      const int16_t off = readS16At(pc, 0);
      pc += 2;
      bool truth;
      if (tp[-1].IsBool()) {
        truth = tp[-1].AsBool();
        DROP();
      } else {
        const Value c = tp[-1];
        DROP();
        SYNC();
        auto b = interp.RequireBool(c, curPos(*f), msg::SubjectCondition);
        CHECK(b);
        truth = *b;
      }
      if (truth == (op == OpJumpIfTrue)) pc += off;
      DISPATCH();
    }
    L_OpJumpIfNil : {
      const int16_t off = readS16At(pc, 0);
      pc += 2;
      if (tp[-1].IsNil()) pc += off;
      DISPATCH();
    }
    L_OpPop:
      DROP();
      DISPATCH();
    L_OpDup:
      PUSH(tp[-1]);
      DISPATCH();
    L_OpCall : {
      const size_t n = *pc++;
      const Value& callee = tp[-static_cast<ptrdiff_t>(n) - 1];
      // A bytecode function called with exactly its parameters takes
      // its arguments where they lie.
      if (callee.Kind() == ValueKind::Function && callee.AsFunction()->Bytecode != nullptr) {
        runtime::Function* cf = callee.AsFunction();
        const auto& bc = *static_cast<const Function*>(cf->Bytecode);
        if (callsInPlace(*f->fn, cf, bc, tp - n, n, frames.size())) {
          auto* closure = static_cast<Closure*>(cf->Upvalues);
          ENTER_CALL(bc, tp - n, cf->DefiningClass,
                     closure != nullptr ? closure->Receiver : nullptr, closure, false);
        }
      }
      SYNC();
      argList args;
      if (auto taken = takeArgs(stack, sp, n, args, curPos(*f)); !taken)
        FAIL(std::move(taken).error());
      auto r = callValue(callee, args.span(), curPos(*f));
      LOAD();
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpCallMethod : {
      const uint16_t k = readU16At(pc, 0);
      const size_t n = pc[2];
      pc += 3;
      const Value receiver = tp[-static_cast<ptrdiff_t>(n) - 1];
      // A bytecode method of an instance, called with exactly its
      // parameters, takes its arguments where they lie.
      if (receiver.Kind() == ValueKind::Instance) {
        runtime::Instance* inst = receiver.AsInstance();
        runtime::Function* m =
            inst->Class == nullptr
                ? nullptr
                : siteMethod(inst->Class, memberSite(*f->fn, k), f->fn->Constants[k]);
        if (m != nullptr && m->Bytecode != nullptr) {
          const auto& bc = *static_cast<const Function*>(m->Bytecode);
          if (callsInPlace(*f->fn, m, bc, tp - n, n, frames.size())) {
            ENTER_CALL(bc, tp - n, m->DefiningClass, inst, static_cast<Closure*>(m->Upvalues),
                       false);
          }
        }
      }
      // A built-in member of a module (mathe.wurzel) is found through the
      // site's memo and called with a copy of its arguments, as the general
      // way below calls it: a callback it makes may grow the stack.
      if (receiver.Kind() == ValueKind::Module && n <= argList::Inline) {
        const runtime::Binding* mb =
            siteModuleMember(receiver.AsModule(), memberSite(*f->fn, k), f->fn->Constants[k]);
        if (mb != nullptr && mb->Val.Kind() == ValueKind::Builtin) {
          const Value callee = mb->Val;
          argCopy room;
          Value* const copy = room.data();
          if (copyArgs(tp, n, copy)) {
            SYNC();
            const lexer::Position pos = curPos(*f);
            auto r = interp.CallBuiltin(*callee.AsBuiltin(), std::span<const Value>(copy, n), pos);
            LOAD();
            CHECK(r);
            for (size_t i = 0; i < n; ++i) DROP();
            tp[-1] = *r;
            DISPATCH();
          }
        }
      }
      SYNC();
      argList args;
      if (auto taken = takeArgs(stack, sp, n, args, curPos(*f)); !taken)
        FAIL(std::move(taken).error());
      auto r = callMethodOn(receiver, f->fn->Constants[k].Text(), args.span(), curPos(*f));
      LOAD();
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpCallSuper : {
      const uint16_t k = readU16At(pc, 0);
      const size_t n = pc[2];
      pc += 3;
      SYNC();
      const std::string_view name = f->fn->Constants[k].Text();
      if (f->definingClass == nullptr) FAIL(Errorf(curPos(*f), msg::SuperOutsideMethod));
      runtime::Class* parent = f->definingClass->Parent;
      if (parent == nullptr) FAIL(Errorf(curPos(*f), msg::SuperNoParent, f->definingClass->Name));
      runtime::Function* m = nullptr;
      for (runtime::Class* c = parent; c != nullptr && m == nullptr; c = c->Parent) {
        m = c->OwnMethod(name);
      }
      if (m == nullptr) FAIL(Errorf(curPos(*f), msg::SuperNoMethod, f->definingClass->Name, name));
      argList args;
      if (auto taken = takeArgs(stack, sp, n, args, curPos(*f)); !taken)
        FAIL(std::move(taken).error());
      auto r = callMethodFunction(m, f->receiver, args.span(), curPos(*f));
      LOAD();
      CHECK(r);
      PUSH(*r);
      DISPATCH();
    }
    L_OpCallBuiltin : {
      const uint16_t b = readU16At(pc, 0);
      const size_t n = pc[2];
      pc += 3;
      SYNC();
      // A part of an interpolation (or any als_text argument) that is no
      // instance becomes text in its stack slot without a call, unless the
      // program gave als_text a meaning of its own; an interpolation
      // converts with the built-in whatever the program named als_text.
      if (b == AlsTextIndex && n == 1 && !IsSpread(tp[-1])) {
        const runtime::Binding* g = findBuiltinBinding(b);
        const bool own = g != nullptr && g->Val.Kind() == ValueKind::Builtin &&
                         g->Val.AsBuiltin()->Fn == runtime::AlsText;
        const bool forced =
            !own && isInterpolationSite(*f->fn, static_cast<size_t>(pc - f->code) - 4);
        if (forced) {
          const Value a = tp[-1];
          const lexer::Position* before = interp.EnterBuiltinCall(nullptr);
          auto r = runtime::AlsText(interp, std::span<const Value>(&a, 1));
          interp.LeaveBuiltinCall(before);
          LOAD();
          if (!r) {
            const lexer::Position pos = curPos(*f);
            EvalError e = runtime::WrapBuiltinError(BuiltinNames[b], pos, std::move(r).error());
            if (runtime::RuntimeError* re = e.Runtime(); re != nullptr && re->Pos.Line == 0) {
              re->Pos = pos;
            }
            FAIL(std::move(e));
          }
          tp[-1] = *r;
          DISPATCH();
        }
        if (own && tp[-1].Kind() != ValueKind::Instance) {
          const Value a = tp[-1];
          if (a.IsString()) DISPATCH();
          if (a.IsSmallGanz()) {
            tp[-1] = runtime::NewGanzText(a.AsSmallGanz());
            DISPATCH();
          }
          // A number whose text would not fit in memory is the catchable
          // error the interpreter gives for an interpolation; other
          // failures are left to the call below.
          bool tooBig = false;
          auto t = runtime::DisplayText(a, &tooBig);
          if (t) {
            tp[-1] = runtime::NewString(std::move(*t));
            DISPATCH();
          }
          if (tooBig) FAIL(runtime::CatchableErrorf(curPos(*f), t.error().Text()));
        }
      }
      // A built-in of the language bound under its own name takes a copy
      // of its arguments straight off the stack: a callback it makes may
      // grow the stack, and the slots stay filled until it returns.
      if (b < BuiltinCount && n <= argList::Inline) {
        const runtime::Binding* g = findBuiltinBinding(b);
        if (g != nullptr && g->Val.Kind() == ValueKind::Builtin &&
            g->Val.AsBuiltin()->Fn != nullptr) {
          argCopy room;
          Value* const copy = room.data();
          if (copyArgs(tp, n, copy)) {
            const runtime::Builtin& builtin = *g->Val.AsBuiltin();
            // The machine's frames know their places: a method the built-in
            // calls needs none.
            const lexer::Position* before = interp.EnterBuiltinCall(nullptr);
            auto r = builtin.Fn(interp, std::span<const Value>(copy, n));
            interp.LeaveBuiltinCall(before);
            LOAD();
            if (!r) {
              const lexer::Position pos = curPos(*f);
              EvalError e = runtime::WrapBuiltinError(builtin.Name, pos, std::move(r).error());
              // As callBuiltin: an error without a place stands at the call.
              if (runtime::RuntimeError* re = e.Runtime(); re != nullptr && re->Pos.Line == 0) {
                re->Pos = pos;
              }
              FAIL(std::move(e));
            }
            for (size_t i = 0; i < n; ++i) DROP();
            PUSH(*r);
            DISPATCH();
          }
        }
      }
      const lexer::Position pos = curPos(*f);
      argList args;
      if (auto taken = takeArgs(stack, sp, n, args, pos); !taken) FAIL(std::move(taken).error());
      LOAD();
      if (b >= BuiltinCount) FAIL(Errorf(pos, msg::BuiltinMissing, ""));
      auto r = callBuiltin(b, args.span(), pos);
      LOAD();
      CHECK(r);
      PUSH(*r);
      DISPATCH();
    }
    L_OpCallNative:
      pc += 3;
      FAIL(Errorf(curPos(*f), msg::CallNative));
    L_FusedLocalReturn:
      // a(2) RETURN
      retSlot = &lb[readU16At(pc, 0)];
      goto returnValue;
    L_FusedArithReturn : {
      // RETURN; the operator's own opcode is in the compiled code, and
      // the run is fused only after ADD or SUB
      const Value& l = tp[-2];
      const Value& r = tp[-1];
      int64_t out;
      const uint8_t arith = f->fn->Code[static_cast<size_t>(pc - f->code) - 1];
      if (l.IsSmallGanz() && r.IsSmallGanz() &&
          addOrSub(arith, l.AsSmallGanz(), r.AsSmallGanz(), out)) {
        PutSmallGanz(&tp[-2], out);
        DROP();
        retSlot = tp - 1;
        goto returnValue;
      }
      op = arith;
      goto L_OpAdd;
    }
    L_OpReturn:
    L_OpReturnNil : {
      retSlot = op == OpReturn ? tp - 1 : &runtime::Nichts;
    returnValue:
      // The frame goes as popFrame takes it, its slots cleared from lb up.
      if (f->openUpvals != nullptr) closeUpvaluesFrom(*f, slotIndex(*f));
      // The value is carried as two words: copied field by field, the
      // compiler splits it into bytes.
      uint64_t words[2];
      std::memcpy(words, static_cast<const void*>(retSlot), sizeof words);
      for (Value* p = lb; p < tp; ++p) ClearSlot(p);
      tp = lb;
      if (handlers.size() > f->handlerBase) handlers.resize(f->handlerBase);
      frames.pop_back();
      if (frames.size() == owned) {
        SAVE();
        Value v;
        std::memcpy(static_cast<void*>(&v), words, sizeof words);
        return v;
      }
      // A call made in this loop: the value takes the callee's place
      // (or the receiver's, or NEW's instance) just below the frame's slots.
      // A constructor run by NEW gives the instance, and its class learns
      // how many fields instances come out with.
      if (f->constructs) {
        runtime::Instance* made = f->receiver;
        tp[-1] = Value::Object(ValueKind::Instance, made);
        made->Class->FieldsHint = std::max(made->Class->FieldsHint, made->Fields.Len());
      } else {
        putWords(tp - 1, words[0], words[1]);
      }
      f = f - 1;
      pc = f->pc;
      lb = f->slots;
      DISPATCH();
    }
    L_OpBuildList : {
      const size_t n = readU16At(pc, 0);
      pc += 2;
      SYNC();
      runtime::ValueVector items;
      auto r = popN(n, items, curPos(*f));
      CHECK(r);
      LOAD();
      PUSH(runtime::NewList(std::move(items)));
      DISPATCH();
    }
    L_OpBuildMap : {
      const size_t n = readU16At(pc, 0);
      pc += 2;
      Value* first = tp - 2 * n;
      for (size_t i = 0; i < n; ++i) {
        const Value& key = first[2 * i];
        if (!key.IsString()) FAIL(Errorf(curPos(*f), msg::MapKeyKind, runtime::TypeName(key)));
      }
      SYNC();
      Value m = runtime::NewMap();
      m.AsMap()->Reserve(n);
      for (size_t i = 0; i < n; ++i) m.AsMap()->Set(first[2 * i].AsString(), first[2 * i + 1]);
      while (tp > first) DROP();
      PUSH(m);
      DISPATCH();
    }
    L_OpBuildRange : {
      const uint8_t flags = *pc++;
      Value e, s;
      if (flags & RangeFlagHasEnd) {
        e = tp[-1];
        DROP();
      }
      if (flags & RangeFlagHasStart) {
        s = tp[-1];
        DROP();
      }
      runtime::Range range;
      range.HasStart = flags & RangeFlagHasStart;
      range.HasEnd = flags & RangeFlagHasEnd;
      if (range.HasStart) {
        if (!s.IsSmallGanz()) {
          FAIL(Errorf(curPos(*f), msg::WantGanz, msg::SubjectRangeStart, runtime::TypeName(s)));
        }
        range.Start = s.AsSmallGanz();
      }
      if (range.HasEnd) {
        if (!e.IsSmallGanz()) {
          FAIL(Errorf(curPos(*f), msg::WantGanz, msg::SubjectRangeEnd, runtime::TypeName(e)));
        }
        range.End = e.AsSmallGanz();
      }
      SYNC();
      PUSH(runtime::NewRange(range));
      DISPATCH();
    }
    L_OpBuildInterpolation : {
      const size_t n = readU16At(pc, 0);
      pc += 2;
      SYNC();
      auto r =
          runtime::Interpreter::FormatInterpolated(std::span<const Value>(tp - n, n), curPos(*f));
      CHECK(r);
      for (size_t i = 0; i < n; ++i) DROP();
      PUSH(*r);
      DISPATCH();
    }
    L_OpSpread : {
      const Value v = tp[-1];
      if (!v.IsList()) FAIL(Errorf(curPos(*f), msg::SpreadKind, runtime::TypeName(v)));
      SYNC();
      tp[-1] = NewSpread(v);
      DISPATCH();
    }
    L_OpNew : {
      const uint16_t k = readU16At(pc, 0);
      const size_t n = pc[2];
      pc += 3;
      SYNC();
      const std::string_view className = f->fn->Constants[k].Text();
      runtime::Binding* b = findGlobal(globals, *f->fn, k);
      // A class whose constructor is a bytecode function that takes the
      // arguments as they lie runs it in a frame of this loop, over the
      // new instance, which takes a slot below the arguments.
      if (b != nullptr && b->Val.Kind() == ValueKind::Class) {
        runtime::Class* klass = b->Val.AsClass();
        Function::MemberSite& site = memberSite(*f->fn, k);
        if (site.CtorClass != klass) {
          site.CtorClass = klass;
          site.Ctor = klass->FindMethod("neu");
        }
        runtime::Function* ctor = site.Ctor;
        if (ctor != nullptr && ctor->Bytecode != nullptr) {
          const auto& bc = *static_cast<const Function*>(ctor->Bytecode);
          if (callsInPlace(*f->fn, ctor, bc, stack + (sp - n), n, frames.size())) {
            const Value inst = runtime::NewInstance(klass);
            // The instance takes a slot below the arguments: room for one
            // more than the call itself needs.
            if (sp + 1 > cap) {
              grow(1);
              LOAD();
            }
            for (Value* p = tp; p > tp - n; --p) p[0] = p[-1];
            tp[-static_cast<ptrdiff_t>(n)] = inst;
            ++tp;
            ENTER_CALL(bc, tp - n, ctor->DefiningClass, inst.AsInstance(),
                       static_cast<Closure*>(ctor->Upvalues), true);
          }
        }
      }
      argList args;
      if (auto taken = takeArgs(stack, sp, n, args, curPos(*f)); !taken)
        FAIL(std::move(taken).error());
      EvalResult<Value> r =
          b == nullptr ? EvalResult<Value>(Errorf(curPos(*f), msg::UnknownClass, className))
                       : newInstanceFromValue(b->Val, args.span(), curPos(*f));
      LOAD();
      CHECK(r);
      PUSH(*r);
      DISPATCH();
    }
    L_OpNewFromValue : {
      const size_t n = *pc++;
      SYNC();
      argList args;
      if (auto taken = takeArgs(stack, sp, n, args, curPos(*f)); !taken)
        FAIL(std::move(taken).error());
      const Value c = stack[sp - 1];
      auto r = newInstanceFromValue(c, args.span(), curPos(*f));
      LOAD();
      CHECK(r);
      tp[-1] = *r;
      DISPATCH();
    }
    L_OpMakeClosure : {
      SYNC();
      Value c = makeClosure(*f);
      pc = f->pc;
      PUSH(c);
      DISPATCH();
    }
    L_OpCloseUpvalue : {
      const uint16_t slot = readU16At(pc, 0);
      pc += 2;
      closeUpvaluesFrom(*f, slotIndex(*f) + slot);
      DISPATCH();
    }
    L_OpTryPush : {
      const int16_t off = readS16At(pc, 0);
      const uint16_t slot = readU16At(pc, 2);
      pc += 4;
      SAVE();
      handlers.push_back(
          tryHandler{static_cast<uint32_t>((pc - f->code) + off), static_cast<uint32_t>(sp), slot});
      DISPATCH();
    }
    L_OpTryPop:
      if (handlers.size() <= f->handlerBase) FAIL(Errorf(curPos(*f), msg::TryPopEmpty));
      handlers.pop_back();
      DISPATCH();
    L_OpThrow : {
      const Value v = tp[-1];
      DROP();
      FAIL(EvalError::ThrowFromVM(v, curPos(*f)));
    }
    L_OpIterInit : {
      SYNC();
      auto it = MakeIterator(tp[-1], curPos(*f));
      CHECK(it);
      tp[-1] = *it;
      DISPATCH();
    }
    L_OpIterNext : {
      const int16_t off = readS16At(pc, 0);
      const uint8_t count = pc[2];
      pc += 3;
      if (!IsIterator(tp[-1])) {
        FAIL(Errorf(curPos(*f), msg::IterNextKind, runtime::TypeName(tp[-1])));
      }
      auto* it = const_cast<Iterator*>(reinterpret_cast<const Iterator*>(tp[-1].AsType()));
      Value key, value;
      if (!IteratorNext(*it, key, value)) {
        DROP();
        pc += off;
        DISPATCH();
      }
      if (count == 2) PUSH(key);
      PUSH(value);
      DISPATCH();
    }
    L_OpImport : {
      const uint16_t k = readU16At(pc, 0);
      const uint16_t slot = readU16At(pc, 2);
      pc += 4;
      SYNC();
      auto m = interp.LoadModule(f->fn->Constants[k].Text(), curPos(*f));
      LOAD();
      CHECK(m);
      lb[slot] = Value::Object(ValueKind::Module, *m);
      DISPATCH();
    }
    L_OpBuildClass : {
      SYNC();
      auto c = buildClass(*f);
      pc = f->pc;
      LOAD();
      CHECK(c);
      PUSH(*c);
      DISPATCH();
    }
    // Fused runs (see FusedOp). pc is past the run's first opcode; the
    // operands and opcodes of the rest of the run follow as compiled.
    // Their bodies stay in the loop: as always-inline functions of a header
    // of their own they ran up to 8% more instructions on the benchmarks,
    // as GCC copies the loop's pinned registers into others to pass them.
    L_FusedLocalLocalCompareJump : {
      // a(2) LOAD_LOCAL b(2) compare jump off(2)
      const Value& a = lb[readU16At(pc, 0)];
      const Value& b = lb[readU16At(pc, 3)];
      if (a.IsSmallGanz() && b.IsSmallGanz()) {
        pc = compareAndJump(pc, a.AsSmallGanz(), b.AsSmallGanz());
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalConstCompareJump : {
      // a(2) LOAD_CONST k(2) compare jump off(2); k was a small ganz when
      // the run was fused, and constants never change.
      const Value& a = lb[readU16At(pc, 0)];
      if (a.IsSmallGanz()) {
        pc = compareAndJump(pc, a.AsSmallGanz(), f->fn->Constants[readU16At(pc, 3)].AsSmallGanz());
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalLocalAddStore : {
      // a(2) LOAD_LOCAL b(2) ADD STORE_LOCAL c(2)
      const Value& a = lb[readU16At(pc, 0)];
      const Value& b = lb[readU16At(pc, 3)];
      int64_t out;
      if (a.IsSmallGanz() && b.IsSmallGanz() &&
          !__builtin_add_overflow(a.AsSmallGanz(), b.AsSmallGanz(), &out)) {
        PutSmallGanz(&lb[readU16At(pc, 7)], out);
        pc += 9;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalConstArith:
    L_FusedLocalLocalArith : {
      // a(2) LOAD_CONST|LOAD_LOCAL b(2) operator
      const Value& a = lb[readU16At(pc, 0)];
      const Value& b =
          op == FusedLocalLocalArith ? lb[readU16At(pc, 3)] : f->fn->Constants[readU16At(pc, 3)];
      if (a.IsSmallGanz() && b.IsSmallGanz() &&
          smallArith(pc[5], a.AsSmallGanz(), b.AsSmallGanz(), tp)) {
        ++tp;
        pc += 6;
        DISPATCH();
      }
      // r * r and the like on komma locals.
      if (a.IsKomma() && b.IsKomma() && (pc[5] == OpAdd || pc[5] == OpSub || pc[5] == OpMul)) {
        const double x = a.AsKomma(), y = b.AsKomma();
        PutKomma(tp, pc[5] == OpAdd ? x + y : pc[5] == OpSub ? x - y : x * y);
        ++tp;
        pc += 6;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalConstAdd:
    L_FusedLocalConstSub : {
      // a(2) LOAD_CONST k(2) ADD|SUB; k is a small ganz (see above)
      const Value& a = lb[readU16At(pc, 0)];
      const Value& k = f->fn->Constants[readU16At(pc, 3)];
      if (op == FusedLocalConstAdd ? localConstStep<false>(a, k, tp)
                                   : localConstStep<true>(a, k, tp)) {
        ++tp;
        pc += 6;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedCompareJump : {
      // jump off(2), after the compare's opcode
      // The compare's own opcode is in the compiled code.
      const uint8_t compare = f->fn->Code[static_cast<size_t>(pc - f->code) - 1];
      const Value& a = tp[-2];
      const Value& b = tp[-1];
      if (a.IsSmallGanz() && b.IsSmallGanz()) {
        const bool res = compareSmall(compare, a.AsSmallGanz(), b.AsSmallGanz());
        const bool onTrue = pc[0] == OpJumpIfTrue;
        const int16_t off = readS16At(pc, 1);
        DROP();
        DROP();
        pc += 3;
        if (res == onTrue) pc += off;
        DISPATCH();
      }
      op = compare;
      goto* dispatchTable[op];
    }
    L_FusedDupReassignGlobalPop : {
      // REASSIGN_GLOBAL k(2) POP
      const uint16_t k = readU16At(pc, 1);
      runtime::Binding* b = findGlobal(globals, *f->fn, k);
      if (b != nullptr && !b->Const && b->Val.Kind() == tp[-1].Kind()) {
        b->Val = tp[-1];
        DROP();
        pc += 4;
        DISPATCH();
      }
      op = OpDup;
      goto L_OpDup;
    }
    L_FusedConstArith : {
      // k(2) operator
      const Value& a = tp[-1];
      if (a.IsSmallGanz() && smallArith(pc[2], a.AsSmallGanz(),
                                        f->fn->Constants[readU16At(pc, 0)].AsSmallGanz(), tp - 1)) {
        pc += 3;
        DISPATCH();
      }
      op = OpLoadConst;
      goto L_OpLoadConst;
    }
    L_FusedMemberAssign : {
      // STORE_LOCAL t(2) STORE_MEMBER k(2) LOAD_LOCAL t(2) POP
      const Value t = tp[-2];
      if (t.Kind() == ValueKind::Instance) {
        const Value v = tp[-1];
        const uint16_t k = readU16At(pc, 4);
        lb[readU16At(pc, 1)] = v;
        DROP();
        DROP();
        // A field the site found before is written in place.
        Function::MemberSite& site = memberSite(*f->fn, k);
        std::span<runtime::FieldTable::Entry> es = t.AsInstance()->Fields.Entries();
        if (site.Place < es.size() && es[site.Place].Key == site.Key) {
          es[site.Place].Val = v;
          pc += 10;
          DISPATCH();
        }
        siteSetField(t.AsInstance(), site, f->fn->Constants[k], v);
        pc += 10;
        DISPATCH();
      }
      op = OpDup;
      goto L_OpDup;
    }
    L_FusedThisMember : {
      // LOAD_MEMBER k(2)
      runtime::Instance* self = f->receiver;
      if (self != nullptr && (f->fn->PatternSites.empty() ||
                              !isPatternSite(*f->fn, static_cast<size_t>(pc - f->code)))) {
        const uint16_t k = readU16At(pc, 1);
        if (const Value* v = siteField(self, memberSite(*f->fn, k), f->fn->Constants[k])) {
          PUSH(*v);
          pc += 3;
          DISPATCH();
        }
      }
      op = OpLoadThis;
      goto L_OpLoadThis;
    }
    L_FusedLocalMember : {
      // a(2) LOAD_MEMBER k(2): a field of an instance in a local
      const Value& t = lb[readU16At(pc, 0)];
      if (t.Kind() == ValueKind::Instance) {
        const uint16_t k = readU16At(pc, 3);
        Function::MemberSite& site = memberSite(*f->fn, k);
        if (const Value* v = siteField(t.AsInstance(), site, f->fn->Constants[k])) {
          PUSH(*v);
          pc += 5;
          DISPATCH();
        }
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedStoreLocal : {
      // s(2), a slot that is no step slot
      const uint16_t slot = readU16At(pc, 0);
      pc += 2;
      --tp;
      lb[slot] = *tp;
      ClearSlot(tp);
      DISPATCH();
    }
    L_FusedLocalIndex : {
      // i(2) LOAD_INDEX: an element of a list on the stack
      if (listRead(tp[-1], lb[readU16At(pc, 0)], tp[-1])) {
        pc += 3;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalIndexAssign : {
      // t(2) LOAD_LOCAL i(2) LOAD_LOCAL v(2) STORE_INDEX LOAD_LOCAL v(2) POP
      if (listWrite(lb[readU16At(pc, 0)], lb[readU16At(pc, 3)], lb[readU16At(pc, 6)])) {
        pc += 13;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedGlobalAddLocal : {
      // g(2) LOAD_LOCAL a(2) ADD DUP REASSIGN_GLOBAL g(2) POP
      // The local's kind first: it is the cheaper test.
      const Value& a = lb[readU16At(pc, 3)];
      runtime::Binding* b =
          a.IsSmallGanz() ? findGlobal(globals, *f->fn, readU16At(pc, 0)) : nullptr;
      int64_t sum;
      if (b != nullptr && !b->Const && b->Val.IsSmallGanz() &&
          !__builtin_add_overflow(b->Val.AsSmallGanz(), a.AsSmallGanz(), &sum)) {
        ResetSmallGanz(&b->Val, sum);
        pc += 11;
        DISPATCH();
      }
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedArithReassignGlobalPop : {
      // DUP REASSIGN_GLOBAL g(2) POP; the operator's own opcode is in the
      // compiled code
      const bool subtract = f->fn->Code[static_cast<size_t>(pc - f->code) - 1] == OpSub;
      const Value& l = tp[-2];
      const Value& r = tp[-1];
      runtime::Binding* b = l.IsSmallGanz() && r.IsSmallGanz()
                                ? findGlobal(globals, *f->fn, readU16At(pc, 2))
                                : nullptr;
      int64_t out;
      if (b != nullptr && !b->Const && b->Val.IsSmallGanz() &&
          !(subtract ? __builtin_sub_overflow(l.AsSmallGanz(), r.AsSmallGanz(), &out)
                     : __builtin_add_overflow(l.AsSmallGanz(), r.AsSmallGanz(), &out))) {
        ResetSmallGanz(&b->Val, out);
        DROP();
        DROP();
        pc += 5;
        DISPATCH();
      }
      op = subtract ? OpSub : OpAdd;
      goto L_OpAdd;
    }
    L_FusedInterpolation : {
      // The parts are read from the compiled code: the run's first opcode
      // is replaced in the copy the loop runs.
      {
        const uint8_t* p = f->fn->Code.data() + (pc - 1 - f->code);
        runtime::TextBuilder text;
        bool whole = true;
        for (; whole && *p != OpBuildInterpolation;) {
          const Value& part =
              *p == OpLoadConst ? f->fn->Constants[readU16At(p, 1)] : lb[readU16At(p, 1)];
          p += *p == OpLoadConst ? 3 : 7;
          if (part.IsString()) {
            text.Append(*part.AsString());
          } else if (part.IsSmallGanz()) {
            text.AppendGanz(part.AsSmallGanz());
          } else {
            whole = false;
          }
        }
        // A text too big for memory takes the unfused way to its error.
        if (whole) {
          if (std::optional<Value> made = text.Finish()) {
            PUSH(*made);
            pc = f->code + (p + 3 - f->fn->Code.data());
            DISPATCH();
          }
        }
      }
      op = f->fn->Code[static_cast<size_t>(pc - f->code) - 1];
      goto* dispatchTable[op];
    }
    L_FusedIndexAssignStatement : {
      // t(2) STORE_LOCAL t'(2) LOAD_LOCAL i(2) STORE_LOCAL i'(2) value
      // [operand(2)] STORE_LOCAL v'(2), then the 14 bytes of the store
      const Value t = lb[readU16At(pc, 0)];
      const Value i = lb[readU16At(pc, 6)];
      if (t.IsList() && i.IsSmallGanz()) {
        const uint8_t* p = pc + 12;
        Value v;
        switch (pc[11]) {
          case OpLoadLocal:
            v = lb[readU16At(p, 0)];
            p += 2;
            break;
          case OpLoadConst:
            v = f->fn->Constants[readU16At(p, 0)];
            p += 2;
            break;
          case OpLoadTrue:
            v = runtime::True;
            break;
          case OpLoadFalse:
            v = runtime::False;
            break;
          default:
            break;
        }
        // The operand reads above change nothing: a position outside the
        // list leaves everything to the unfused instructions.
        if (t.AsList()->TryPut(static_cast<uint64_t>(i.AsSmallGanz()), v)) {
          lb[readU16At(pc, 3)] = t;
          lb[readU16At(pc, 9)] = i;
          lb[readU16At(p, 1)] = v;
          pc = p + 3 + 14;
          DISPATCH();
        }
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedJumpForStep:
      // off(2): JUMP to a fused für step, which runs from its operands on
      pc += 3 + readS16At(pc, 0);
      op = FusedForStep;
      goto L_FusedForStep;
    L_FusedGlobalLocalConstStep : {
      // g(2) LOAD_LOCAL a(2) LOAD_CONST k(2) operator ADD|SUB DUP
      // REASSIGN_GLOBAL g(2) POP; k is a small ganz
      runtime::Binding* b = findGlobal(globals, *f->fn, readU16At(pc, 0));
      const Value& a = lb[readU16At(pc, 3)];
      Value term;
      int64_t out;
      if (b != nullptr && !b->Const && b->Val.IsSmallGanz() && a.IsSmallGanz() &&
          smallArith(pc[8], a.AsSmallGanz(), f->fn->Constants[readU16At(pc, 6)].AsSmallGanz(),
                     &term) &&
          addOrSub(pc[9], b->Val.AsSmallGanz(), term.AsSmallGanz(), out)) {
        ResetSmallGanz(&b->Val, out);
        pc += 15;
        DISPATCH();
      }
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedForStep : {
      // i(2) LOAD_LOCAL s(2) ADD STORE_LOCAL i(2) JUMP off(2), back to the
      // loop's fused test: LOAD_LOCAL i, LOAD_LOCAL e, GT, JUMP_IF_TRUE off
      Value& i = lb[readU16At(pc, 0)];
      const Value& step = lb[readU16At(pc, 3)];
      int64_t next;
      if (i.IsSmallGanz() && step.IsSmallGanz() &&
          !__builtin_add_overflow(i.AsSmallGanz(), step.AsSmallGanz(), &next)) {
        PutSmallGanz(&i, next);
        const uint8_t* test = pc + 12 + readS16At(pc, 10);
        const Value& end = lb[readU16At(test, 4)];
        if (!end.IsSmallGanz()) {
          pc = test;
          DISPATCH();
        }
        pc = test + 10;
        if (next > end.AsSmallGanz()) pc += readS16At(test, 8);
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalLocalCompound:
    L_FusedLocalConstCompound : {
      // a(2) LOAD_LOCAL|LOAD_CONST b(2) ADD|SUB DUP REASSIGN_LOCAL a(2) POP
      Value& a = lb[readU16At(pc, 0)];
      const Value& b =
          op == FusedLocalLocalCompound ? lb[readU16At(pc, 3)] : f->fn->Constants[readU16At(pc, 3)];
      int64_t out;
      if (a.IsSmallGanz() && b.IsSmallGanz() &&
          addOrSub(pc[5], a.AsSmallGanz(), b.AsSmallGanz(), out)) {
        PutSmallGanz(&a, out);
        pc += 11;
        DISPATCH();
      }
      if (a.IsKomma() && b.IsKomma()) {
        PutKomma(&a, pc[5] == OpSub ? a.AsKomma() - b.AsKomma() : a.AsKomma() + b.AsKomma());
        pc += 11;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalLocalIndexJump : {
      // t(2) LOAD_LOCAL i(2) LOAD_INDEX JUMP_IF_* off(2)
      Value e;
      if (listRead(lb[readU16At(pc, 0)], lb[readU16At(pc, 3)], e) && e.IsBool()) {
        pc = jumpOn(pc + 6, e.AsBool());
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalGlobalCompareJump : {
      // a(2) LOAD_GLOBAL g(2) compare JUMP_IF_* off(2)
      const Value& a = lb[readU16At(pc, 0)];
      if (a.IsSmallGanz()) {
        const runtime::Binding* b = findGlobal(globals, *f->fn, readU16At(pc, 3));
        if (b != nullptr && b->Val.IsSmallGanz()) {
          pc = compareAndJump(pc, a.AsSmallGanz(), b->Val.AsSmallGanz());
          DISPATCH();
        }
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedGlobalConstStep : {
      // g(2) LOAD_CONST k(2) ADD|SUB DUP REASSIGN_GLOBAL g(2) POP; k is a
      // small ganz. The operator's opcode stays as compiled: a run fused
      // inside this one starts at LOAD_CONST or later and covers it.
      runtime::Binding* b = findGlobal(globals, *f->fn, readU16At(pc, 0));
      int64_t out;
      if (b != nullptr && !b->Const && b->Val.IsSmallGanz() &&
          addOrSub(pc[5], b->Val.AsSmallGanz(), f->fn->Constants[readU16At(pc, 3)].AsSmallGanz(),
                   out)) {
        ResetSmallGanz(&b->Val, out);
        pc += 11;
        DISPATCH();
      }
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedGlobalConstCompareJump : {
      // g(2) LOAD_CONST k(2) compare JUMP_IF_* off(2); k is a small ganz
      const runtime::Binding* b = findGlobal(globals, *f->fn, readU16At(pc, 0));
      if (b != nullptr && b->Val.IsSmallGanz()) {
        pc = compareAndJump(pc, b->Val.AsSmallGanz(),
                            f->fn->Constants[readU16At(pc, 3)].AsSmallGanz());
        DISPATCH();
      }
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedConstCompareJump : {
      // k(2) compare JUMP_IF_* off(2); k is a small ganz
      const Value& a = tp[-1];
      if (a.IsSmallGanz()) {
        const bool res =
            compareSmall(pc[2], a.AsSmallGanz(), f->fn->Constants[readU16At(pc, 0)].AsSmallGanz());
        DROP();
        pc = jumpOn(pc + 3, res);
        DISPATCH();
      }
      op = OpLoadConst;
      goto L_OpLoadConst;
    }
    L_FusedCopyLocal:
      // a(2) STORE_LOCAL b(2), b no step slot
      lb[readU16At(pc, 3)] = lb[readU16At(pc, 0)];
      pc += 5;
      DISPATCH();
    L_FusedLocalConstArithCompareJump : {
      // a(2) LOAD_CONST k(2) operator LOAD_CONST k2(2) compare JUMP_IF_*
      // off(2); k and k2 are small ganz
      const Value& a = lb[readU16At(pc, 0)];
      Value r;
      if (a.IsSmallGanz() && smallArith(pc[5], a.AsSmallGanz(),
                                        f->fn->Constants[readU16At(pc, 3)].AsSmallGanz(), &r)) {
        pc = jumpOn(pc + 10, compareSmall(pc[9], r.AsSmallGanz(),
                                          f->fn->Constants[readU16At(pc, 7)].AsSmallGanz()));
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalMemberArith : {
      // a(2) LOAD_MEMBER k(2) operator: the stack top with a field of an
      // instance in a local
      const Value& t = lb[readU16At(pc, 0)];
      if (t.Kind() == ValueKind::Instance) {
        const uint16_t k = readU16At(pc, 3);
        const Value* v = siteField(t.AsInstance(), memberSite(*f->fn, k), f->fn->Constants[k]);
        if (v != nullptr && arithInPlace(pc[5], tp[-1], *v)) {
          pc += 6;
          DISPATCH();
        }
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedGlobalArith : {
      // g(2) operator: the stack top with a global
      const runtime::Binding* b = findGlobal(globals, *f->fn, readU16At(pc, 0));
      if (b != nullptr && arithInPlace(pc[2], tp[-1], b->Val)) {
        pc += 3;
        DISPATCH();
      }
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedLocalArith:
      // a(2) operator: the stack top with a local
      if (arithInPlace(pc[2], tp[-1], lb[readU16At(pc, 0)])) {
        pc += 3;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    L_FusedGlobalCall0:
      // g(2) CALL 0
      FUSED_GLOBAL_CALL(0, 4, Value());
    L_FusedGlobalGlobalCall : {
      // g(2) LOAD_GLOBAL h(2) CALL 1
      const runtime::Binding* h = findGlobal(globals, *f->fn, readU16At(pc, 3));
      if (h != nullptr) FUSED_GLOBAL_CALL(1, 7, h->Val);
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedGlobalLocalCall:
      // g(2) LOAD_LOCAL a(2) CALL 1
      FUSED_GLOBAL_CALL(1, 7, lb[readU16At(pc, 3)]);
    L_FusedGlobalLocalConstCall : {
      // g(2) LOAD_LOCAL a(2) LOAD_CONST k(2) ADD|SUB CALL 1; k was a small
      // ganz when the run was fused
      const Value& a = lb[readU16At(pc, 3)];
      int64_t sum;
      if (a.IsSmallGanz() &&
          addOrSub(pc[8], a.AsSmallGanz(), f->fn->Constants[readU16At(pc, 6)].AsSmallGanz(), sum)) {
        FUSED_GLOBAL_CALL(1, 11, Value::SmallGanz(sum));
      }
      op = OpLoadGlobal;
      goto L_OpLoadGlobal;
    }
    L_FusedUpvalueConstCompound : {
      // u(2) LOAD_CONST k(2) ADD|SUB DUP REASSIGN_UPVALUE u(2) POP; k is a
      // small ganz
      Cell* c = f->closure->Cells[readU16At(pc, 0)];
      Value& v = c->stackIdx >= 0 ? stack[c->stackIdx] : c->value;
      int64_t out;
      if (v.IsSmallGanz() &&
          addOrSub(pc[5], v.AsSmallGanz(), f->fn->Constants[readU16At(pc, 3)].AsSmallGanz(), out)) {
        PutSmallGanz(&v, out);
        pc += 11;
        DISPATCH();
      }
      op = OpLoadUpvalue;
      goto L_OpLoadUpvalue;
    }
    L_FusedUpvalueReturn : {
      // u(2) RETURN: the cell lies outside this frame's slots, which the
      // return clears.
      const Cell* c = f->closure->Cells[readU16At(pc, 0)];
      retSlot = c->stackIdx >= 0 ? &stack[c->stackIdx] : &c->value;
      goto returnValue;
    }
    L_FusedUpvalueArith : {
      // u(2) operator: the stack top with a captured variable
      const Cell* c = f->closure->Cells[readU16At(pc, 0)];
      if (arithInPlace(pc[2], tp[-1], c->stackIdx >= 0 ? stack[c->stackIdx] : c->value)) {
        pc += 3;
        DISPATCH();
      }
      op = OpLoadUpvalue;
      goto L_OpLoadUpvalue;
    }
    L_FusedLocalLocalCall : {
      // f(2) LOAD_LOCAL a(2) CALL 1: as FUSED_GLOBAL_CALL, the callee from
      // a local
      const Value& callee = lb[readU16At(pc, 0)];
      if (callee.Kind() != ValueKind::Function || callee.AsFunction()->Bytecode == nullptr) {
        op = OpLoadLocal;
        goto L_OpLoadLocal;
      }
      tp[0] = callee;
      tp[1] = lb[readU16At(pc, 3)];
      tp += 2;
      pc += 7;
      runtime::Function* cf = callee.AsFunction();
      const auto& bc = *static_cast<const Function*>(cf->Bytecode);
      if (callsInPlace(*f->fn, cf, bc, tp - 1, 1, frames.size())) {
        auto* closure = static_cast<Closure*>(cf->Upvalues);
        ENTER_CALL(bc, tp - 1, cf->DefiningClass, closure != nullptr ? closure->Receiver : nullptr,
                   closure, false);
      }
      --pc;
      op = OpCall;
      goto L_OpCall;
    }
    L_FusedArithReassignLocalPop : {
      // DUP REASSIGN_LOCAL s(2) POP; the operator's own opcode is in the
      // compiled code
      const bool subtract = f->fn->Code[static_cast<size_t>(pc - f->code) - 1] == OpSub;
      const Value& l = tp[-2];
      const Value& r = tp[-1];
      Value& slot = lb[readU16At(pc, 2)];
      int64_t out;
      if (l.IsSmallGanz() && r.IsSmallGanz() && slot.IsGanz() &&
          !(subtract ? __builtin_sub_overflow(l.AsSmallGanz(), r.AsSmallGanz(), &out)
                     : __builtin_add_overflow(l.AsSmallGanz(), r.AsSmallGanz(), &out))) {
        PutSmallGanz(&slot, out);
        DROP();
        DROP();
        pc += 5;
        DISPATCH();
      }
      op = subtract ? OpSub : OpAdd;
      goto L_OpAdd;
    }
    L_FusedUpvalueLocalCompound : {
      // u(2) LOAD_LOCAL a(2) ADD|SUB DUP REASSIGN_UPVALUE u(2) POP
      Cell* c = f->closure->Cells[readU16At(pc, 0)];
      Value& v = c->stackIdx >= 0 ? stack[c->stackIdx] : c->value;
      const Value& a = lb[readU16At(pc, 3)];
      int64_t out;
      if (v.IsSmallGanz() && a.IsSmallGanz() &&
          addOrSub(pc[5], v.AsSmallGanz(), a.AsSmallGanz(), out)) {
        PutSmallGanz(&v, out);
        pc += 11;
        DISPATCH();
      }
      op = OpLoadUpvalue;
      goto L_OpLoadUpvalue;
    }
    L_FusedUpvalueConstArith : {
      // u(2) LOAD_CONST k(2) operator; k is a small ganz
      const Cell* c = f->closure->Cells[readU16At(pc, 0)];
      const Value& v = c->stackIdx >= 0 ? stack[c->stackIdx] : c->value;
      if (v.IsSmallGanz() && smallArith(pc[5], v.AsSmallGanz(),
                                        f->fn->Constants[readU16At(pc, 3)].AsSmallGanz(), tp)) {
        ++tp;
        pc += 6;
        DISPATCH();
      }
      op = OpLoadUpvalue;
      goto L_OpLoadUpvalue;
    }
    L_FusedLocalLocalArithConst : {
      // a(2) LOAD_LOCAL b(2) ADD|SUB|MUL LOAD_CONST k(2) operator; k is a
      // small ganz. A first result without the second is left above the
      // stack top, where the slow way's push overwrites it.
      const Value& a = lb[readU16At(pc, 0)];
      const Value& b = lb[readU16At(pc, 3)];
      if (a.IsSmallGanz() && b.IsSmallGanz() &&
          smallArith(pc[5], a.AsSmallGanz(), b.AsSmallGanz(), tp) &&
          smallArith(pc[9], tp->AsSmallGanz(), f->fn->Constants[readU16At(pc, 7)].AsSmallGanz(),
                     tp)) {
        ++tp;
        pc += 10;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedLocalLocalArithConstTop : {
      // as FusedLocalLocalArithConst, then ADD|SUB: the value below the
      // stack top with the result
      const Value& a = lb[readU16At(pc, 0)];
      const Value& b = lb[readU16At(pc, 3)];
      int64_t sum;
      if (a.IsSmallGanz() && b.IsSmallGanz() && tp[-1].IsSmallGanz() &&
          smallArith(pc[5], a.AsSmallGanz(), b.AsSmallGanz(), tp) &&
          smallArith(pc[9], tp->AsSmallGanz(), f->fn->Constants[readU16At(pc, 7)].AsSmallGanz(),
                     tp) &&
          addOrSub(pc[10], tp[-1].AsSmallGanz(), tp->AsSmallGanz(), sum)) {
        PutSmallGanz(&tp[-1], sum);
        pc += 11;
        DISPATCH();
      }
      op = OpLoadLocal;
      goto L_OpLoadLocal;
    }
    L_FusedGlobalLocalLocalArithConst : {
      // g(2) LOAD_LOCAL a(2) LOAD_LOCAL b(2) ADD|SUB|MUL LOAD_CONST k(2)
      // operator ADD|SUB; k is a small ganz. Other values take the global
      // onto the stack and go on in the fused term after it.
      const runtime::Binding* g = findGlobal(globals, *f->fn, readU16At(pc, 0));
      if (g == nullptr) {
        op = OpLoadGlobal;
        goto L_OpLoadGlobal;
      }
      const Value& a = lb[readU16At(pc, 3)];
      const Value& b = lb[readU16At(pc, 6)];
      int64_t term;
      int64_t sum;
      if (g->Val.IsSmallGanz() && a.IsSmallGanz() && b.IsSmallGanz() &&
          ganzArith(pc[8], a.AsSmallGanz(), b.AsSmallGanz(), term) &&
          ganzArith(pc[12], term, f->fn->Constants[readU16At(pc, 10)].AsSmallGanz(), term) &&
          addOrSub(pc[13], g->Val.AsSmallGanz(), term, sum)) {
        PutSmallGanz(tp, sum);
        ++tp;
        pc += 14;
        DISPATCH();
      }
      PUSH(g->Val);
      pc += 3;
      goto L_FusedLocalLocalArithConstTop;
    }
    L_FusedLocalLocalArithConstReassignGlobal : {
      // a(2) LOAD_LOCAL b(2) ADD|SUB|MUL LOAD_CONST k(2) operator ADD|SUB
      // DUP REASSIGN_GLOBAL g(2) POP; k is a small ganz. Other values, and
      // a global that is no small ganz or is fest, go on through the
      // fused term and the compiled assignment.
      const Value& a = lb[readU16At(pc, 0)];
      const Value& b = lb[readU16At(pc, 3)];
      int64_t term;
      int64_t sum;
      if (a.IsSmallGanz() && b.IsSmallGanz() && tp[-1].IsSmallGanz() &&
          ganzArith(pc[5], a.AsSmallGanz(), b.AsSmallGanz(), term) &&
          ganzArith(pc[9], term, f->fn->Constants[readU16At(pc, 7)].AsSmallGanz(), term) &&
          addOrSub(pc[10], tp[-1].AsSmallGanz(), term, sum)) {
        runtime::Binding* g = findGlobal(globals, *f->fn, readU16At(pc, 13));
        if (g != nullptr && !g->Const && g->Val.IsSmallGanz()) {
          ResetSmallGanz(&g->Val, sum);
          DROP();
          pc += 16;
          DISPATCH();
        }
      }
      goto L_FusedLocalLocalArithConstTop;
    }
    L_OpInvalid : {
      SYNC();
      char buf[64];
      std::snprintf(buf, sizeof buf, msg::UnknownOpcode.data(), op);
      err = runtime::Errorf(curPos(*f), buf);
      goto failed;
    }
    }

  failed:
    attachStacktraceIfNeeded(err);
    if (handleThrow(err, owned)) continue;
    while (frames.size() > owned) popFrame();
    return err;
  }
}

}  // namespace brumo::vm
