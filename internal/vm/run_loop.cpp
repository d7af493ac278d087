// The run loop: one switch over the opcode byte, small-number arithmetic,
// locals and calls of bytecode functions inline; everything else handed to
// the interpreter's shared operations.
#include <algorithm>

#include "internal/runtime/arith.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/index.h"
#include "internal/runtime/numbers.h"
#include "internal/vm/messages.h"
#include "internal/zahltyp/zahltyp.h"
#include "internal/vm/vm.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using namespace bytecode;
using runtime::EvalError;
using runtime::EvalResult;
using runtime::NumOp;
using runtime::Value;
using runtime::ValueKind;

static inline uint16_t readU16At(const uint8_t* code, size_t at) {
  return static_cast<uint16_t>((code[at] << 8) | code[at + 1]);
}
static inline int16_t readS16At(const uint8_t* code, size_t at) {
  return static_cast<int16_t>(readU16At(code, at));
}

static bool isZeroNumber(const Value& v) {
  if (v.IsSmallGanz()) return v.AsSmallGanz() == 0;
  if (v.IsKomma()) return v.AsKomma() == 0;
  if (v.Kind() == ValueKind::Dezimal) return runtime::IsNumber(v) && runtime::ValuesEqual(v, Value::SmallGanz(0));
  return false;
}

// Arguments of a call collected off the stack: a few stay in place here (on
// the native stack, which the collector scans), more go to a vector.
struct argList {
  static constexpr size_t Inline = 8;
  alignas(Value) unsigned char room[Inline * sizeof(Value)];
  size_t n = 0;
  runtime::ValueVector heap;
  bool onHeap = false;
  std::span<const Value> span() const {
    if (onHeap) return {heap.data(), heap.size()};
    return {reinterpret_cast<const Value*>(room), n};
  }
};

EvalResult<void> VM::popN(size_t n, runtime::ValueVector& out) {
  out.clear();
  bool spread = false;
  for (size_t i = sp - n; i < sp; ++i) spread |= IsSpread(stack[i]);
  if (!spread) {
    out.assign(stack + (sp - n), stack + sp);
  } else {
    for (size_t i = sp - n; i < sp; ++i) {
      if (!IsSpread(stack[i])) {
        out.push_back(stack[i]);
        continue;
      }
      const auto* s = reinterpret_cast<const Spread*>(stack[i].AsType());
      const runtime::ValueVector& items = s->inner.AsList()->Items;
      out.insert(out.end(), items.begin(), items.end());
    }
  }
  for (size_t i = sp - n; i < sp; ++i) stack[i] = Value();
  sp -= n;
  return {};
}

// Takes n arguments off the stack into `a`, spreads expanded.
static void takeArgs(Value* stack, size_t& sp, size_t n, argList& a) {
  bool spread = false;
  for (size_t i = sp - n; i < sp; ++i) spread |= IsSpread(stack[i]);
  if (!spread && n <= argList::Inline) {
    Value* dst = reinterpret_cast<Value*>(a.room);
    for (size_t i = 0; i < n; ++i) new (&dst[i]) Value(stack[sp - n + i]);
    a.n = n;
  } else {
    a.onHeap = true;
    for (size_t i = sp - n; i < sp; ++i) {
      if (!IsSpread(stack[i])) {
        a.heap.push_back(stack[i]);
        continue;
      }
      const auto* s = reinterpret_cast<const Spread*>(stack[i].AsType());
      const runtime::ValueVector& items = s->inner.AsList()->Items;
      a.heap.insert(a.heap.end(), items.begin(), items.end());
    }
  }
  for (size_t i = sp - n; i < sp; ++i) stack[i] = Value();
  sp -= n;
}

// Whether the instruction at `at` unpacks a pattern.
static bool isPatternSite(const Function& fn, size_t at) {
  return std::binary_search(fn.PatternSites.begin(), fn.PatternSites.end(),
                            static_cast<uint32_t>(at));
}

static runtime::Binding* findGlobal(runtime::Environment* globals, const Function& fn,
                                    uint16_t k, std::string_view name) {
  if (fn.GlobalPlaces.empty()) fn.GlobalPlaces.assign(fn.Constants.size(), UINT32_MAX);
  const uint32_t place = fn.GlobalPlaces[k];
  std::span<const runtime::Binding> bs = globals->Bindings();
  if (place < bs.size() && bs[place].Name == name) {
    return const_cast<runtime::Binding*>(&bs[place]);
  }
  runtime::Binding* b = globals->FindLocal(name);
  if (b != nullptr) fn.GlobalPlaces[k] = static_cast<uint32_t>(b - globals->Bindings().data());
  return b;
}

Value VM::makeClosure(Frame& f) {
  const uint16_t idx = readU16At(f.code, f.ip);
  const uint8_t n = f.code[f.ip + 2];
  f.ip += 3;
  const Function& nested = *f.fn->NestedFunctions[idx];
  auto* fn = runtime::GcNew<runtime::Function>();
  if (nested.Name != "<lambda>") fn->Name = nested.Name;
  fn->Params = nested.Params;
  fn->Doc = nested.Doc;
  fn->Bytecode = &nested;
  // A function written inside a method keeps that method's dies and class.
  fn->DefiningClass = f.definingClass;
  Closure* c = NewClosure(n, f.receiver);
  for (uint8_t i = 0; i < n; ++i) {
    const uint8_t kind = f.code[f.ip];
    const uint8_t src = f.code[f.ip + 1];
    f.ip += 2;
    if (kind != 0) {
      c->Cells[i] = captureUpvalue(f, f.localBase + src);
    } else {
      c->Cells[i] = f.closure != nullptr && src < f.closure->Count ? f.closure->Cells[src]
                                                                    : runtime::GcNew<Cell>();
    }
  }
  fn->Upvalues = c;
  return Value::Object(ValueKind::Function, fn);
}

EvalResult<Value> VM::buildClass(Frame& f) {
  const uint16_t nameIdx = readU16At(f.code, f.ip);
  const uint16_t parentIdx = readU16At(f.code, f.ip + 2);
  const uint16_t docIdx = readU16At(f.code, f.ip + 4);
  const uint16_t count = readU16At(f.code, f.ip + 6);
  f.ip += 8;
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
    auto p = interp.Globals()->Get(parentName);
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

EvalResult<Value> VM::callBuiltin(uint16_t index, std::span<const Value> args,
                                  const lexer::Position& pos) {
  const std::string_view name = BuiltinNames[index];
  runtime::Environment* globals = interp.Globals();
  std::span<const runtime::Binding> bs = globals->Bindings();
  uint32_t place = builtinPlaces[index];
  const runtime::Binding* b = nullptr;
  if (place < bs.size() && bs[place].Name == name) {
    b = &bs[place];
  } else {
    b = globals->FindLocal(name);
    if (b == nullptr) return Errorf(pos, msg::BuiltinMissing, name);
    builtinPlaces[index] = static_cast<uint32_t>(b - bs.data());
  }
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

#define SYNC() (f.ip = ip)
#define FAIL(expr)             \
  do {                         \
    SYNC();                    \
    err = (expr);              \
    goto failed;               \
  } while (0)
#define CHECK(result)                         \
  do {                                        \
    if (!(result)) FAIL(std::move(result).error()); \
  } while (0)

EvalResult<Value> VM::runLoop() {
  const size_t owned = frames.size() - 1;
  runtime::Environment* globals = interp.Globals();
  EvalError err;
  for (;;) {
    Frame& f = frames[owned];
    const uint8_t* const code = f.code;
    const Function& fn = *f.fn;
    const size_t codeSize = fn.Code.size();
    size_t ip = f.ip;
    for (;;) {
      if (ip >= codeSize) {
        SYNC();
        err = Errorf(curPos(f), msg::IpPastEnd, fn.Name);
        goto failed;
      }
      const uint8_t op = code[ip++];
      switch (static_cast<Op>(op)) {
        case OpLoadConst:
          push(fn.Constants[readU16At(code, ip)]);
          ip += 2;
          break;
        case OpLoadNil:
          push(Value());
          break;
        case OpLoadTrue:
          push(runtime::True);
          break;
        case OpLoadFalse:
          push(runtime::False);
          break;
        case OpLoadLocal:
          push(stack[f.localBase + readU16At(code, ip)]);
          ip += 2;
          break;
        case OpStoreLocal: {
          const uint16_t slot = readU16At(code, ip);
          ip += 2;
          Value v = pop();
          if (!fn.StepSlots.empty() && isZeroNumber(v)) {
            for (uint16_t s : fn.StepSlots) {
              if (s == slot) FAIL(Errorf(curPos(f), msg::StepZero));
            }
          }
          stack[f.localBase + slot] = v;
          break;
        }
        case OpLoadUpvalue: {
          const Cell* c = f.closure->Cells[readU16At(code, ip)];
          ip += 2;
          push(c->stackIdx >= 0 ? stack[c->stackIdx] : c->value);
          break;
        }
        case OpStoreUpvalue: {
          Cell* c = f.closure->Cells[readU16At(code, ip)];
          ip += 2;
          Value v = pop();
          if (c->stackIdx >= 0) {
            stack[c->stackIdx] = v;
          } else {
            c->value = v;
          }
          break;
        }
        case OpReassignLocal:
        case OpReassignUpvalue: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          Value v = pop();
          Cell* c = op == OpReassignUpvalue ? f.closure->Cells[k] : nullptr;
          Value& slot = c == nullptr ? stack[f.localBase + k]
                                     : (c->stackIdx >= 0 ? stack[c->stackIdx] : c->value);
          if (slot.Kind() != v.Kind()) {
            auto coerced = runtime::CoerceReassign(slot, v);
            if (!coerced) FAIL(runtime::Errorf(curPos(f), coerced.error().Text()));
            v = *coerced;
          }
          slot = v;
          break;
        }
        case OpLoadGlobal: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          const std::string_view name = fn.Constants[k].Text();
          runtime::Binding* b = findGlobal(globals, fn, k, name);
          if (b == nullptr) FAIL(Errorf(curPos(f), msg::UnknownVariable, name));
          push(b->Val);
          break;
        }
        case OpStoreGlobal:
        case OpStoreGlobalConst: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          SYNC();
          Value v = pop();
          const std::string_view name = fn.Constants[k].Text();
          auto r = op == OpStoreGlobal ? globals->DeclareVar(name, v, curPos(f))
                                       : globals->DefineConst(name, v, curPos(f));
          if (!r) FAIL(runtime::Errorf(curPos(f), r.error().Text()));
          break;
        }
        case OpReassignGlobal: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          SYNC();
          Value v = pop();
          const std::string_view name = fn.Constants[k].Text();
          runtime::Binding* b = findGlobal(globals, fn, k, name);
          if (b != nullptr && b->Val.Kind() != v.Kind()) {
            auto coerced = runtime::CoerceReassign(b->Val, v);
            if (!coerced) FAIL(runtime::Errorf(curPos(f), coerced.error().Text()));
            v = *coerced;
          }
          if (b != nullptr && !b->Const) {
            b->Val = v;
            break;
          }
          auto r = globals->DeclareVar(name, v, curPos(f));
          if (!r) FAIL(runtime::Errorf(curPos(f), r.error().Text()));
          break;
        }
        case OpClassDefine: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          globals->Define(fn.Constants[k].Text(), pop());
          break;
        }
        case OpLoadBuiltin: {
          const uint16_t b = readU16At(code, ip);
          ip += 2;
          const std::string_view name = b < BuiltinCount ? BuiltinNames[b] : "";
          auto v = globals->Get(name);
          if (!v) FAIL(Errorf(curPos(f), msg::BuiltinMissing, name));
          push(*v);
          break;
        }
        case OpLoadThis:
          if (f.receiver == nullptr) FAIL(Errorf(curPos(f), msg::ThisOutsideMethod));
          push(Value::Object(ValueKind::Instance, f.receiver));
          break;
        case OpLoadMember:
        case OpLoadMemberSafe: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          SYNC();
          Value t = stack[sp - 1];
          if (!fn.PatternSites.empty() && !t.IsMap() && isPatternSite(fn, ip - 3)) {
            FAIL(Errorf(curPos(f), msg::MapPattern, runtime::TypeName(t)));
          }
          // Instance fields and map entries are the common reads.
          if (t.Kind() == ValueKind::Instance) {
            if (const Value* v = t.AsInstance()->Fields->Find(fn.Constants[k].Text())) {
              stack[sp - 1] = *v;
              break;
            }
          }
          auto r = interp.MemberGet(t, fn.Constants[k].Text(), op == OpLoadMemberSafe, curPos(f));
          CHECK(r);
          stack[sp - 1] = *r;
          break;
        }
        case OpStoreMember: {
          const uint16_t k = readU16At(code, ip);
          ip += 2;
          SYNC();
          Value v = pop();
          Value t = pop();
          auto r = interp.MemberSet(t, fn.Constants[k].AsString(), v, curPos(f));
          CHECK(r);
          break;
        }
        case OpLoadIndex:
        case OpLoadIndexSafe: {
          SYNC();
          Value i = pop();
          Value t = stack[sp - 1];
          // Only list patterns read with LOAD_INDEX_SAFE.
          if (op == OpLoadIndexSafe && !t.IsList()) {
            FAIL(Errorf(curPos(f), msg::ListPattern, runtime::TypeName(t)));
          }
          if (t.IsList() && i.IsSmallGanz()) {
            const runtime::ValueVector& items = t.AsList()->Items;
            const auto ix = static_cast<uint64_t>(i.AsSmallGanz());
            if (ix < items.size()) {
              stack[sp - 1] = items[ix];
              break;
            }
          }
          auto r = interp.IndexGet(t, i, curPos(f));
          if (!r && op == OpLoadIndexSafe) {
            stack[sp - 1] = Value();
            break;
          }
          CHECK(r);
          stack[sp - 1] = *r;
          break;
        }
        case OpStoreIndex: {
          SYNC();
          Value v = pop();
          Value i = pop();
          Value t = pop();
          auto r = interp.IndexSet(t, i, v, curPos(f));
          CHECK(r);
          break;
        }
        case OpBuildSlice: {
          const uint8_t flags = code[ip++];
          SYNC();
          Value e = (flags & SliceFlagHasEnd) ? pop() : Value();
          Value s = (flags & SliceFlagHasStart) ? pop() : Value();
          Value t = pop();
          if (!fn.PatternSites.empty() && !t.IsList() && isPatternSite(fn, ip - 2)) {
            FAIL(Errorf(curPos(f), msg::ListPattern, runtime::TypeName(t)));
          }
          auto r = interp.SliceGet(t, s, e, flags & SliceFlagHasStart, flags & SliceFlagHasEnd,
                                   curPos(f));
          CHECK(r);
          push(*r);
          break;
        }
        case OpAdd:
        case OpSub:
        case OpMul: {
          Value& l = stack[sp - 2];
          const Value r = stack[sp - 1];
          if (l.IsSmallGanz() && r.IsSmallGanz()) {
            int64_t out;
            const int64_t a = l.AsSmallGanz(), b = r.AsSmallGanz();
            const bool overflow = op == OpAdd   ? __builtin_add_overflow(a, b, &out)
                                  : op == OpSub ? __builtin_sub_overflow(a, b, &out)
                                                : __builtin_mul_overflow(a, b, &out);
            if (!overflow) {
              l = Value::SmallGanz(out);
              stack[--sp] = Value();
              break;
            }
          } else if (l.IsKomma() && r.IsKomma()) {
            const double a = l.AsKomma(), b = r.AsKomma();
            l = Value::Komma(op == OpAdd ? a + b : op == OpSub ? a - b : a * b);
            stack[--sp] = Value();
            break;
          }
          [[fallthrough]];
        }
        case OpDiv:
        case OpDivGanz:
        case OpMod:
        case OpPow:
        case OpLt:
        case OpLte:
        case OpGt:
        case OpGte: {
          const Value l = stack[sp - 2];
          const Value r = stack[sp - 1];
          if (op >= OpLt && l.IsSmallGanz() && r.IsSmallGanz()) {
            const int64_t a = l.AsSmallGanz(), b = r.AsSmallGanz();
            const bool res = op == OpLt ? a < b : op == OpLte ? a <= b : op == OpGt ? a > b : a >= b;
            stack[sp - 2] = runtime::BoolValue(res);
            stack[--sp] = Value();
            break;
          }
          static constexpr NumOp numOps[] = {NumOp::Add,     NumOp::Sub,  NumOp::Mul,
                                             NumOp::Div,     NumOp::DivGanz, NumOp::Mod,
                                             NumOp::Pow};
          NumOp nop;
          switch (static_cast<Op>(op)) {
            case OpLt: nop = NumOp::Less; break;
            case OpLte: nop = NumOp::LessEq; break;
            case OpGt: nop = NumOp::Greater; break;
            case OpGte: nop = NumOp::GreaterEq; break;
            default: nop = numOps[op - OpAdd]; break;
          }
          SYNC();
          auto res = interp.BinaryNumOp(nop, l, r, curPos(f));
          CHECK(res);
          stack[sp - 2] = *res;
          stack[--sp] = Value();
          break;
        }
        case OpEq:
        case OpNeq: {
          const Value l = stack[sp - 2];
          const Value r = stack[sp - 1];
          bool equal;
          if (l.IsSmallGanz() && r.IsSmallGanz()) {
            equal = l.AsSmallGanz() == r.AsSmallGanz();
          } else if (l.Kind() == r.Kind() && (l.IsBool() || l.IsNil())) {
            equal = l.Identical(r);
          } else {
            SYNC();
            auto eq = interp.EqualValues(l, r, curPos(f));
            CHECK(eq);
            equal = *eq;
          }
          stack[sp - 2] = runtime::BoolValue(op == OpEq ? equal : !equal);
          stack[--sp] = Value();
          break;
        }
        case OpNeg:
        case OpNot: {
          SYNC();
          auto r = interp.UnaryOpValues(op == OpNeg ? "-" : "nicht", stack[sp - 1], curPos(f));
          CHECK(r);
          stack[sp - 1] = *r;
          break;
        }
        case OpIn: {
          SYNC();
          Value c = pop();
          Value v = pop();
          auto r = interp.MembershipTest(v, c, curPos(f));
          CHECK(r);
          push(*r);
          break;
        }
        case OpJump:
          ip = static_cast<size_t>(static_cast<int64_t>(ip + 2) + readS16At(code, ip));
          break;
        case OpJumpIfFalse:
        case OpJumpIfTrue: {
          const int16_t off = readS16At(code, ip);
          ip += 2;
          Value c = pop();
          bool truth;
          if (c.IsBool()) {
            truth = c.AsBool();
          } else {
            SYNC();
            auto b = interp.RequireBool(c, curPos(f), msg::SubjectCondition);
            CHECK(b);
            truth = *b;
          }
          if (truth == (op == OpJumpIfTrue)) ip = static_cast<size_t>(static_cast<int64_t>(ip) + off);
          break;
        }
        case OpJumpIfNil: {
          const int16_t off = readS16At(code, ip);
          ip += 2;
          if (stack[sp - 1].IsNil()) ip = static_cast<size_t>(static_cast<int64_t>(ip) + off);
          break;
        }
        case OpPop:
          stack[--sp] = Value();
          break;
        case OpDup:
          push(stack[sp - 1]);
          break;
        case OpCall: {
          const size_t n = code[ip++];
          SYNC();
          const size_t calleeAt = sp - n - 1;
          const Value callee = stack[calleeAt];
          // A bytecode function called with exactly its parameters takes
          // its arguments where they lie.
          if (callee.Kind() == ValueKind::Function && callee.AsFunction()->Bytecode != nullptr) {
            runtime::Function* cf = callee.AsFunction();
            const auto& bc = *static_cast<const Function*>(cf->Bytecode);
            bool spread = false;
            for (size_t i = sp - n; i < sp; ++i) spread |= IsSpread(stack[i]);
            if (!spread && !bc.HasRest && n == static_cast<size_t>(bc.Arity) &&
                frames.size() < runtime::MaxCallStackDepth + 1 && cf->rkBerechnet &&
                !cf->rkWall && cf->rkZiel != zahltyp::Komma && cf->rkZiel != zahltyp::Dezimal) {
              const size_t nLocals = static_cast<size_t>(bc.NumLocals);
              if (sp + nLocals + 16 > cap) grow(nLocals + 16);
              while (sp < calleeAt + 1 + nLocals) stack[sp++] = Value();
              auto* closure = static_cast<Closure*>(cf->Upvalues);
              frames.push_back(Frame{&bc, bc.Code.data(), 0, calleeAt + 1, nullptr, handlers.size(),
                                     cf->DefiningClass,
                                     closure != nullptr ? closure->Receiver : nullptr, closure});
              auto r = runLoop();
              CHECK(r);
              stack[calleeAt] = *r;
              break;
            }
          }
          argList args;
          takeArgs(stack, sp, n, args);
          auto r = callValue(callee, args.span(), curPos(f));
          CHECK(r);
          stack[sp - 1] = *r;
          break;
        }
        case OpCallMethod: {
          const uint16_t k = readU16At(code, ip);
          const size_t n = code[ip + 2];
          ip += 3;
          SYNC();
          argList args;
          takeArgs(stack, sp, n, args);
          const Value receiver = stack[sp - 1];
          auto r = callMethodOn(receiver, fn.Constants[k].Text(), args.span(), curPos(f));
          CHECK(r);
          stack[sp - 1] = *r;
          break;
        }
        case OpCallSuper: {
          const uint16_t k = readU16At(code, ip);
          const size_t n = code[ip + 2];
          ip += 3;
          SYNC();
          const std::string_view name = fn.Constants[k].Text();
          if (f.definingClass == nullptr) FAIL(Errorf(curPos(f), msg::SuperOutsideMethod));
          runtime::Class* parent = f.definingClass->Parent;
          if (parent == nullptr) FAIL(Errorf(curPos(f), msg::SuperNoParent, f.definingClass->Name));
          runtime::Function* m = nullptr;
          for (runtime::Class* c = parent; c != nullptr && m == nullptr; c = c->Parent) {
            m = c->OwnMethod(name);
          }
          if (m == nullptr) FAIL(Errorf(curPos(f), msg::SuperNoMethod, f.definingClass->Name, name));
          argList args;
          takeArgs(stack, sp, n, args);
          auto r = callMethodFunction(m, f.receiver, args.span(), curPos(f));
          CHECK(r);
          push(*r);
          break;
        }
        case OpCallBuiltin: {
          const uint16_t b = readU16At(code, ip);
          const size_t n = code[ip + 2];
          ip += 3;
          SYNC();
          argList args;
          takeArgs(stack, sp, n, args);
          if (b >= BuiltinCount) FAIL(Errorf(curPos(f), msg::BuiltinMissing, ""));
          auto r = callBuiltin(b, args.span(), curPos(f));
          CHECK(r);
          push(*r);
          break;
        }
        case OpCallNative:
          ip += 3;
          FAIL(Errorf(curPos(f), msg::CallNative));
        case OpReturn: {
          Value v = pop();
          popFrame();
          return v;
        }
        case OpReturnNil:
          popFrame();
          return Value();
        case OpBuildList: {
          const size_t n = readU16At(code, ip);
          ip += 2;
          runtime::ValueVector items;
          auto r = popN(n, items);
          (void)r;
          push(runtime::NewList(std::move(items)));
          break;
        }
        case OpBuildMap: {
          const size_t n = readU16At(code, ip);
          ip += 2;
          SYNC();
          const size_t first = sp - 2 * n;
          for (size_t i = 0; i < n; ++i) {
            const Value& key = stack[first + 2 * i];
            if (!key.IsString()) FAIL(Errorf(curPos(f), msg::MapKeyKind, runtime::TypeName(key)));
          }
          Value m = runtime::NewMap();
          m.AsMap()->Reserve(n);
          for (size_t i = 0; i < n; ++i) {
            m.AsMap()->Set(stack[first + 2 * i].AsString(), stack[first + 2 * i + 1]);
          }
          for (size_t i = first; i < sp; ++i) stack[i] = Value();
          sp = first;
          push(m);
          break;
        }
        case OpBuildRange: {
          const uint8_t flags = code[ip++];
          SYNC();
          Value e = (flags & RangeFlagHasEnd) ? pop() : Value();
          Value s = (flags & RangeFlagHasStart) ? pop() : Value();
          runtime::Range range;
          range.HasStart = flags & RangeFlagHasStart;
          range.HasEnd = flags & RangeFlagHasEnd;
          if (range.HasStart) {
            if (!s.IsSmallGanz()) {
              FAIL(Errorf(curPos(f), msg::WantGanz, msg::SubjectRangeStart, runtime::TypeName(s)));
            }
            range.Start = s.AsSmallGanz();
          }
          if (range.HasEnd) {
            if (!e.IsSmallGanz()) {
              FAIL(Errorf(curPos(f), msg::WantGanz, msg::SubjectRangeEnd, runtime::TypeName(e)));
            }
            range.End = e.AsSmallGanz();
          }
          push(runtime::NewRange(range));
          break;
        }
        case OpBuildInterpolation: {
          const size_t n = readU16At(code, ip);
          ip += 2;
          SYNC();
          auto r = runtime::Interpreter::FormatInterpolated(
              std::span<const Value>(stack + (sp - n), n), curPos(f));
          CHECK(r);
          for (size_t i = sp - n; i < sp; ++i) stack[i] = Value();
          sp -= n;
          push(*r);
          break;
        }
        case OpSpread: {
          Value v = stack[sp - 1];
          if (!v.IsList()) {
            FAIL(Errorf(curPos(f), msg::SpreadKind, runtime::TypeName(v)));
          }
          stack[sp - 1] = NewSpread(v);
          break;
        }
        case OpNew: {
          const uint16_t k = readU16At(code, ip);
          const size_t n = code[ip + 2];
          ip += 3;
          SYNC();
          argList args;
          takeArgs(stack, sp, n, args);
          auto r = newInstance(fn.Constants[k].Text(), args.span(), curPos(f));
          CHECK(r);
          push(*r);
          break;
        }
        case OpNewFromValue: {
          const size_t n = code[ip++];
          SYNC();
          argList args;
          takeArgs(stack, sp, n, args);
          const Value c = stack[sp - 1];
          auto r = newInstanceFromValue(c, args.span(), curPos(f));
          CHECK(r);
          stack[sp - 1] = *r;
          break;
        }
        case OpMakeClosure: {
          SYNC();
          Value c = makeClosure(f);
          ip = f.ip;
          push(c);
          break;
        }
        case OpCloseUpvalue: {
          const uint16_t slot = readU16At(code, ip);
          ip += 2;
          closeUpvaluesFrom(f, f.localBase + slot);
          break;
        }
        case OpTryPush: {
          const int16_t off = readS16At(code, ip);
          const uint16_t slot = readU16At(code, ip + 2);
          ip += 4;
          handlers.push_back(
              tryHandler{static_cast<size_t>(static_cast<int64_t>(ip) + off), slot, sp});
          break;
        }
        case OpTryPop:
          if (handlers.size() <= f.handlerBase) FAIL(Errorf(curPos(f), msg::TryPopEmpty));
          handlers.pop_back();
          break;
        case OpThrow: {
          SYNC();
          Value v = pop();
          FAIL(EvalError::ThrowFromVM(v, curPos(f)));
        }
        case OpIterInit: {
          SYNC();
          auto it = MakeIterator(stack[sp - 1], curPos(f));
          CHECK(it);
          stack[sp - 1] = *it;
          break;
        }
        case OpIterNext: {
          const int16_t off = readS16At(code, ip);
          const uint8_t count = code[ip + 2];
          ip += 3;
          if (!IsIterator(stack[sp - 1])) {
            FAIL(Errorf(curPos(f), msg::IterNextKind, runtime::TypeName(stack[sp - 1])));
          }
          auto* it = const_cast<Iterator*>(reinterpret_cast<const Iterator*>(stack[sp - 1].AsType()));
          Value key, value;
          if (!IteratorNext(*it, key, value)) {
            stack[--sp] = Value();
            ip = static_cast<size_t>(static_cast<int64_t>(ip) + off);
            break;
          }
          if (count == 2) push(key);
          push(value);
          break;
        }
        case OpImport: {
          const uint16_t k = readU16At(code, ip);
          const uint16_t slot = readU16At(code, ip + 2);
          ip += 4;
          SYNC();
          auto m = interp.LoadModule(fn.Constants[k].Text(), curPos(f));
          CHECK(m);
          stack[f.localBase + slot] = Value::Object(ValueKind::Module, *m);
          break;
        }
        case OpBuildClass: {
          SYNC();
          auto c = buildClass(f);
          ip = f.ip;
          CHECK(c);
          push(*c);
          break;
        }
        case OpInvalid:
        case opCount:
        default: {
          SYNC();
          char buf[64];
          std::snprintf(buf, sizeof buf, msg::UnknownOpcode.data(), op);
          err = runtime::Errorf(curPos(f), buf);
          goto failed;
        }
      }
    }
  failed:
    attachStacktraceIfNeeded(err);
    if (handleThrow(err, owned)) continue;
    if (frames.size() > owned) {
      while (frames.size() > owned) popFrame();
    }
    return err;
  }
}

}  // namespace brumo::vm
