// The machine's core: running the top level, the ways a value is called,
// argument binding, frames, upvalue cells, positions, stack traces and what
// fange catches.
#include "internal/vm/vm.h"

#include <cstring>
#include <set>
#include <unordered_map>

#include "internal/base/format.h"
#include "internal/parser/ast.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/lifting.h"
#include "internal/vm/messages.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using runtime::EvalError;
using runtime::EvalResult;
using runtime::Value;
using runtime::ValueKind;

// Frames at once: the interpreter's call limit, plus the top level. The
// frame vector is reserved to this size, so a Frame reference stays valid
// while callees push theirs above it.
static constexpr size_t MaxFrames = runtime::MaxCallStackDepth + 1;
// Room the value stack starts with.
static constexpr size_t InitialStack = 256;

// callVMFunction checks the frame count before it pushes, so the reserved vector does not move
// under a Frame reference.
VM::VM(runtime::Interpreter& interp) : interp(interp), globals(interp.Globals()) {
  frames.reserve(MaxFrames + 1);
  handlers.reserve(16);
  grow(InitialStack);
}

VM::~VM() { ::operator delete(stack); }

// Makes room for need more values above sp by doubling: with cap 256, sp 200 and need 400, n goes
// from 512 to 1024. The block moves, so a pointer into the old stack is dead afterwards; only the
// frames' slots are rebased here. Open cells hold stack indices and need no change.
void VM::grow(size_t need) {
  size_t n = cap == 0 ? InitialStack : cap * 2;
  while (n < sp + need) n *= 2;
  // Global operator new gives traced memory: the collector sees the values.
  auto* fresh = static_cast<Value*>(::operator new(n * sizeof(Value)));
  // Every slot is constructed, also those above sp, so that the collector finds valid values in
  // the whole block.
  for (size_t i = 0; i < n; ++i) new (&fresh[i]) Value();
  if (stack != nullptr) {
    std::memcpy(static_cast<void*>(fresh), stack, sp * sizeof(Value));
    // The index is measured against the old block, so this comes before the delete and before
    // stack is replaced.
    for (size_t i = 0; i < frames.size(); ++i) frames[i].slots = fresh + slotIndex(frames[i]);
    ::operator delete(stack);
  }
  stack = fresh;
  cap = n;
  stackEnd = stack + cap;
}

// The view points into fn.Name for a named function, so it must not outlive fn.
std::string_view FunctionName(const bytecode::Function& fn) {
  return fn.Name.empty() ? msg::LambdaName : std::string_view(fn.Name);
}

// Depth first, each function before its own nested ones; the first
// function of a name wins.
static void indexFunctions(const bytecode::Function& fn,
                           std::unordered_map<std::string_view, const bytecode::Function*>& out) {
  // A function without a name or body is left out, but its nested functions are still visited.
  // emplace keeps an entry that is already there, which is what makes the first one win. The keys
  // are views into the functions' names.
  for (const auto& n : fn.NestedFunctions) {
    if (!n->Name.empty() && n->Body != nullptr) out.emplace(n->Name, n.get());
    indexFunctions(*n, out);
  }
}
// Runs topFn as a function without arguments. The name index and the function object keep pointers
// into topFn, so it must outlive them.
EvalResult<Value> VM::Run(const bytecode::Function& topFn) {
  top = &topFn;
  fnByName.clear();
  indexFunctions(topFn, fnByName);
  // An unknown name yields an empty ResolvedFunction, not an error. callVMFunction hands this
  // lookup to the return-kind scan.
  resolveByName = [this](std::string_view name) {
    auto it = fnByName.find(name);
    if (it == fnByName.end()) return runtime::ResolvedFunction{};
    return runtime::ResolvedFunction{it->second->Params, it->second->Body};
  };
  interp.SetBytecodeRunner(this);
  // The destructor unhooks the machine on every way out, after the call in the return statement
  // has finished.
  struct unhook {
    runtime::Interpreter& i;
    ~unhook() { i.SetBytecodeRunner(nullptr); }
  } guard{interp};
  auto* fn = runtime::GcNew<runtime::Function>();
  fn->Name = topFn.Name;
  fn->Bytecode = &topFn;
  fn->Doc = topFn.Doc;
  return callValue(Value::Object(ValueKind::Function, fn), {}, lexer::Position{});
}

// ---- calls ----

// The interpreter hands on only functions and methods with bytecode.
EvalResult<Value> VM::CallFunction(runtime::Function* fn, std::span<const Value> args,
                                   const lexer::Position& pos) {
  // The entry notes how many machine frames and tree calls stood below this call, which is how
  // appendTrace later puts both kinds in order. It keeps the address of pos, so pos must live
  // until the entry is popped.
  treeEntries.push_back(treeEntry{frames.size(), interp.CallDepth(), &pos});
  auto r = callVMFunction(fn, args, pos, nullptr, nullptr);
  treeEntries.pop_back();
  return r;
}

EvalResult<Value> VM::CallMethod(const runtime::BoundMethod& bm, std::span<const Value> args,
                                 const lexer::Position& pos) {
  treeEntries.push_back(treeEntry{frames.size(), interp.CallDepth(), &pos});
  auto r = callMethodFunction(bm.Method, bm.Receiver, args, pos);
  treeEntries.pop_back();
  return r;
}

// Calls any value: code with bytecode runs on the machine, other functions and methods go back to
// the interpreter. Calling nichts gives nichts and ignores the arguments.
EvalResult<Value> VM::callValue(Value callee, std::span<const Value> args,
                                const lexer::Position& pos) {
  switch (callee.Kind()) {
    case ValueKind::Nil:
      return runtime::Nichts;
    case ValueKind::Function: {
      runtime::Function* fn = callee.AsFunction();
      if (fn->Bytecode != nullptr) return callVMFunction(fn, args, pos, nullptr, nullptr);
      return interp.CallTreeFunction(fn, args, pos);
    }
    case ValueKind::BoundMethod: {
      const runtime::BoundMethod* bm = callee.AsBoundMethod();
      if (bm->Method != nullptr && bm->Method->Bytecode != nullptr) {
        return callMethodFunction(bm->Method, bm->Receiver, args, pos);
      }
      return interp.CallBoundMethod(*bm, args, pos);
    }
    case ValueKind::Builtin:
      return interp.CallBuiltin(*callee.AsBuiltin(), args, pos);
    // The kinds are spelled out instead of a default, so a compiler that checks enum switches can
    // point out a new kind not handled here.
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::Module:
      break;
  }
  return Errorf(pos, msg::NotCallable, runtime::TypeName(callee));
}

// Lays out the new frame from sp upwards, first the arguments, then cleared slots up to NumLocals,
// and lets runLoop work above them. Afterwards the function's return-kind rule may turn the result
// into another number kind or into an error.
EvalResult<Value> VM::callVMFunction(runtime::Function* fn, std::span<const Value> args,
                                     const lexer::Position& pos, runtime::Instance* receiver,
                                     runtime::Class* definingClass) {
  const auto& bc = *static_cast<const bytecode::Function*>(fn->Bytecode);
  if (frames.size() >= MaxFrames) {
    return Errorf(pos, msg::StackTooDeep, runtime::MaxCallStackDepth);
  }
  // Each call nests another runLoop on the native stack, so the frame count alone does not bound
  // its use.
  if (platform::StackBelow(stackFloor)) [[unlikely]]
    return Errorf(pos, msg::StackExhausted);
  auto* closure = static_cast<Closure*>(fn->Upvalues);
  // A receiver passed in wins; otherwise the function uses the one its closure kept, as for a
  // function made inside a method.
  if (receiver == nullptr && closure != nullptr) receiver = closure->Receiver;
  if (definingClass == nullptr) definingClass = fn->DefiningClass;

  // Kept as an index because the stack may move before the frame is pushed, here or while a
  // default value runs.
  const size_t base = sp;
  const size_t nLocals = static_cast<size_t>(bc.NumLocals);
  const bool simple = !bc.HasRest && args.size() == static_cast<size_t>(bc.Arity);
  // Instructions push unchecked, so all the room must exist before the frame starts. With cap 256,
  // sp 250, 4 locals and a need of 5, 259 slots are wanted and the stack grows to 512.
  if (sp + nLocals + StackNeed(bc) > cap) grow(nLocals + StackNeed(bc));
  if (simple) {
    const size_t n = std::min(args.size(), nLocals);
    for (size_t i = 0; i < n; ++i) stack[sp++] = args[i];
  } else {
    // bindArgs adds defaults and packs the rest, so it works on a copy and leaves the caller's
    // arguments alone.
    runtime::ValueVector bound(args.begin(), args.end());
    auto ok = bindArgs(fn, bc, bound, pos);
    if (!ok) return std::move(ok).error();
    // Default values run on this same stack, so the room is checked again before the writes below.
    if (sp + nLocals + StackNeed(bc) > cap) grow(nLocals + StackNeed(bc));
    const size_t n = std::min(bound.size(), nLocals);
    for (size_t i = 0; i < n; ++i) stack[sp++] = bound[i];
  }
  while (sp < base + nLocals) ClearSlot(&stack[sp++]);
  const uint8_t* code = RunCode(bc);
  // handlers.size() becomes the frame's handlerBase: handlers pushed from here on belong to this
  // frame, and handleThrow uses that to tell them from its callers'.
  frames.push_back(Frame{&bc, code, code, stack + base, nullptr, handlers.size(), definingClass,
                         receiver, closure});
  auto r = runLoop();
  if (!r) return r;
  // The return-kind rule: after the first call the kept outcome decides,
  // and only a ganz result can change.
  if (fn->rkBerechnet && !fn->rkWall &&
      (!r->IsGanz() || fn->rkZiel == zahltyp::Ganz || fn->rkZiel == zahltyp::Unbekannt)) {
    return r;
  }
  // The first call that returns a value settles the kind for this function object, from the
  // arguments as passed, without the filled-in defaults.
  if (!fn->rkBerechnet) {
    std::vector<zahltyp::Kind> kinds;
    kinds.reserve(args.size());
    for (const Value& a : args) kinds.push_back(runtime::KindOfValue(a));
    std::set<std::string, std::less<>> visited{std::string(fn->Name)};
    bool askedOthers = false;
    // Notes whether the scan looked at another function. If it did, the outcome rests on more than
    // this code and the argument kinds.
    const runtime::ReturnKindResolver resolve = [&](std::string_view name) {
      askedOthers = true;
      return resolveByName(name);
    };
    runtime::ReturnKindScan scan =
        runtime::ScanReturnKinds(bc.Params, bc.Body, kinds, resolve, visited);
    fn->rkZiel = scan.Joined;
    fn->rkWall = scan.Wall;
    fn->rkBerechnet = true;
    // The outcome is also kept on the bytecode, which several function objects can share, together
    // with the argument count and kinds it holds for. More arguments than LiftKinds has bytes are
    // not recorded.
    if (!askedOthers && args.size() <= sizeof bc.LiftKinds) {
      bc.LiftKnown = true;
      bc.LiftArgc = static_cast<uint8_t>(args.size());
      bc.LiftKinds = PackedKinds(args.data(), args.size());
      bc.LiftJoined = scan.Joined;
      bc.LiftWall = scan.Wall;
    }
  }
  // The body has already run at this point, so its effects stand even though the call ends in an
  // error.
  if (fn->rkWall) return Errorf(pos, msg::ReturnKindWall, fn->Name);
  // With a joined kind of Komma, a later call that returns ganz 3 is coerced to Komma here; other
  // joined kinds leave the result as it is.
  if (fn->rkZiel == zahltyp::Komma || fn->rkZiel == zahltyp::Dezimal) {
    return runtime::CoerceReturn(*r, static_cast<zahltyp::Kind>(fn->rkZiel));
  }
  return r;
}

// On success args holds exactly Arity values, plus one list if the function has a rest. With arity
// 2 and a rest, the arguments 1, 2, 3, 4 become 1, 2, [3, 4]; with just enough arguments the list
// is empty.
EvalResult<void> VM::bindArgs(runtime::Function* fn, const bytecode::Function& bc,
                              runtime::ValueVector& args, const lexer::Position& pos) {
  const size_t arity = static_cast<size_t>(bc.Arity);
  const size_t have = args.size();
  auto hasDefault = [&](size_t i) {
    return i < bc.ParamHasDefault.size() && bc.ParamHasDefault[i] && bc.DefaultValues[i];
  };
  // Has three outcomes: an error from the default's code, false when parameter i has no default,
  // true when its value was appended. Parameters are filled from left to right, so a default sees
  // the ones before it.
  auto fill = [&](size_t i) -> EvalResult<bool> {
    if (!hasDefault(i)) return false;
    auto v = runDefault(fn, *bc.DefaultValues[i], args, pos);
    if (!v) return std::move(v).error();
    args.push_back(*v);
    return true;
  };
  if (bc.HasRest) {
    while (args.size() < arity) {
      auto ok = fill(args.size());
      if (!ok) return std::move(ok).error();
      if (!*ok) return Errorf(pos, msg::TooFewArgs, bc.Name, arity, have);
    }
    // The surplus is copied out before resize drops it.
    runtime::ValueVector rest(args.begin() + static_cast<ptrdiff_t>(arity), args.end());
    args.resize(arity);
    args.push_back(runtime::NewList(std::move(rest)));
    return {};
  }
  if (have > arity) return Errorf(pos, msg::TooManyArgs, bc.Name, arity, have);
  while (args.size() < arity) {
    auto ok = fill(args.size());
    if (!ok) return std::move(ok).error();
    if (!*ok) return Errorf(pos, msg::TooFewArgs, bc.Name, arity, have);
  }
  return {};
}

// A default value: its function runs with cells made from what it captures
// (the parameters bound so far, which it sees as locals of the function
// being called, and that function's own upvalues), never beyond them.
EvalResult<Value> VM::runDefault(runtime::Function* owner, const bytecode::Function& bc,
                                 std::span<const Value> bound, const lexer::Position& pos) {
  auto* fn = runtime::GcNew<runtime::Function>();
  fn->Name = bc.Name;
  fn->Bytecode = &bc;
  const auto* ownerCells = static_cast<const Closure*>(owner->Upvalues);
  fn->Upvalues = NewClosure(static_cast<uint32_t>(bc.Upvalues.size()),
                            ownerCells != nullptr ? ownerCells->Receiver : nullptr);
  auto* cells = static_cast<Closure*>(fn->Upvalues);
  for (size_t i = 0; i < bc.Upvalues.size(); ++i) {
    const bytecode::UpvalueInfo& u = bc.Upvalues[i];
    // An upvalue of the owner is shared by its cell, so a write on either side is seen on the
    // other. A parameter, below, gets a fresh cell with a copy, so writing to it does not change
    // the argument.
    if (!u.IsLocal) {
      if (ownerCells != nullptr && u.SourceIdx < ownerCells->Count) {
        cells->Cells[i] = ownerCells->Cells[u.SourceIdx];
        continue;
      }
      cells->Cells[i] = runtime::GcNew<Cell>();
      continue;
    }
    auto* c = runtime::GcNew<Cell>();
    if (u.SourceIdx < bound.size()) c->value = bound[u.SourceIdx];
    cells->Cells[i] = c;
  }
  return callVMFunction(fn, {}, pos, nullptr, nullptr);
}

// Closure already contains room for one cell pointer: a count of 3 adds two more, while 0 and 1
// add none. The test for 0 keeps count - 1 from wrapping around. The caller fills in the cells.
Closure* NewClosure(uint32_t count, runtime::Instance* receiver) {
  auto* c = static_cast<Closure*>(
      runtime::GcAlloc(sizeof(Closure) + sizeof(Cell*) * (count == 0 ? 0 : count - 1)));
  c->Receiver = receiver;
  c->Count = count;
  return c;
}

// On an instance, a method of the class or its parents wins over a field of the same name; a
// field's value is called only when no method is found. Other receivers go through the
// interpreter's member access. A nichts receiver gives nichts.
EvalResult<Value> VM::callMethodOn(Value receiver, std::string_view name,
                                   std::span<const Value> args, const lexer::Position& pos) {
  if (receiver.IsNil()) return runtime::Nichts;
  if (receiver.Kind() == ValueKind::Instance) {
    runtime::Instance* inst = receiver.AsInstance();
    for (runtime::Class* c = inst->Class; c != nullptr; c = c->Parent) {
      if (runtime::Function* m = c->OwnMethod(name)) return callMethodFunction(m, inst, args, pos);
    }
    if (const Value* field = inst->Fields.Find(name)) return callValue(*field, args, pos);
    return Errorf(pos, msg::NoMethod, inst->Class != nullptr ? inst->Class->Name : "instanz", name);
  }
  auto member = interp.MemberGet(receiver, name, false, pos);
  if (!member) return member;
  return callValue(*member, args, pos);
}

EvalResult<Value> VM::callMethodFunction(runtime::Function* fn, runtime::Instance* receiver,
                                         std::span<const Value> args, const lexer::Position& pos) {
  if (fn->Bytecode != nullptr) return callVMFunction(fn, args, pos, receiver, fn->DefiningClass);
  const runtime::BoundMethod bm{receiver, fn, fn->Name};
  return interp.CallBoundMethod(bm, args, pos);
}

EvalResult<Value> VM::newInstanceFromValue(Value v, std::span<const Value> args,
                                           const lexer::Position& pos) {
  if (v.Kind() != ValueKind::Class) {
    return Errorf(pos, msg::NotAClassValue, runtime::TypeName(v));
  }
  runtime::Class* klass = v.AsClass();
  Value inst = runtime::NewInstance(klass);
  runtime::Function* ctor = nullptr;
  // The nearest class with a constructor supplies it, so a subclass without its own uses its
  // parent's.
  for (runtime::Class* c = klass; c != nullptr && ctor == nullptr; c = c->Parent) {
    ctor = c->OwnMethod("neu");
  }
  if (ctor == nullptr) {
    if (!args.empty()) return Errorf(pos, msg::NoConstructor, klass->Name);
    return inst;
  }
  // Only an error from the constructor matters; its return value is dropped in favour of the
  // instance.
  auto r = callMethodFunction(ctor, inst.AsInstance(), args, pos);
  if (!r) return r;
  // The hint only rises: from 2, a constructor that leaves 5 fields makes it 5, and a later
  // instance with 3 keeps it at 5.
  klass->FieldsHint = std::max(klass->FieldsHint, inst.AsInstance()->Fields.Len());
  return inst;
}

// ---- cells ----

Cell* VM::captureUpvalue(Frame& f, size_t stackIdx, Cell* room) {
  // The frame's open cells are linked by falling stack index. With 9, 6 and 3 open, capturing 5
  // stops with prev at 6 and c at 3, and the new cell goes between them. closeUpvaluesFrom relies
  // on this order.
  Cell* prev = nullptr;
  Cell* c = f.openUpvals;
  while (c != nullptr && c->stackIdx > static_cast<int64_t>(stackIdx)) {
    prev = c;
    c = c->next;
  }
  // Closures that capture the same slot must share one cell to see each other's writes. The
  // caller's room stays unused then.
  if (c != nullptr && c->stackIdx == static_cast<int64_t>(stackIdx)) return c;
  auto* fresh = room != nullptr ? new (room) Cell() : runtime::GcNew<Cell>();
  fresh->stackIdx = static_cast<int64_t>(stackIdx);
  fresh->next = c;
  if (prev == nullptr) {
    f.openUpvals = fresh;
  } else {
    prev->next = fresh;
  }
  return fresh;
}

// Moves variables off the stack before their slots are reused. As the list falls, it can stop at
// the first cell below threshold: with 9, 6 and 3 open, a threshold of 6 closes 9 and 6.
void VM::closeUpvaluesFrom(Frame& f, size_t threshold) {
  while (f.openUpvals != nullptr && f.openUpvals->stackIdx >= static_cast<int64_t>(threshold)) {
    Cell* c = f.openUpvals;
    c->value = stack[c->stackIdx];
    // The value is read through stackIdx first; -1 then marks the cell as closed, holding its own
    // value.
    c->stackIdx = -1;
    f.openUpvals = c->next;
    c->next = nullptr;
  }
}

// ---- positions, traces, handlers ----

int64_t VM::frameLine(const Frame& f) const {
  // pc already stands past the bytes read, so the byte before it belongs to the current
  // instruction: at offset 7 the line is LineTable[6]. A result of 0 means the line is not known.
  const auto ip = static_cast<size_t>(f.pc - f.code);
  if (ip == 0 || ip - 1 >= f.fn->LineTable.size()) return 0;
  return f.fn->LineTable[ip - 1];
}

lexer::Position VM::curPos(const Frame& f) const {
  lexer::Position p;
  p.File = f.fn->SourceFile;
  p.Line = frameLine(f);
  p.Column = p.Line == 0 ? 0 : 1;
  return p;
}

// The first caller fills the trace while the frames still stand; a trace already there is kept,
// since frames may have been popped since.
void VM::attachStacktraceIfNeeded(EvalError& err) {
  runtime::RuntimeError* re = err.Runtime();
  if (re == nullptr || !re->Stacktrace.empty()) return;
  appendTrace(re->Stacktrace, re->Pos, false);
}

void VM::TraceFromTree(runtime::StackFrames& trace, const lexer::Position& pos) {
  appendTrace(trace, pos, true);
}

void VM::appendTrace(runtime::StackFrames& trace, const lexer::Position& pos, bool treeInnermost) {
  if (frames.empty() && interp.CallDepth() == 0) {
    trace.push_back(runtime::StackFrame{msg::TopLevelName, pos});
    return;
  }
  trace.reserve(frames.size() + interp.CallDepth());
  // From the innermost out: the tree calls above the last entry (when the
  // error is theirs), then by turns the machine's frames entered there and
  // the tree calls below them.
  // A machine frame below tree calls stands where it called the first of
  // them, as the tree-walker shows it (a module's statement for a nutze).
  size_t e = treeEntries.size();
  const lexer::Position* top = &pos;
  if (treeInnermost) {
    const size_t begin = e > 0 ? treeEntries[e - 1].treeDepth : 0;
    appendTreeFrames(trace, begin, interp.CallDepth(), pos);
    top = begin < interp.CallDepth() ? &interp.CallFrameSite(begin) : nullptr;
  }
  size_t machineEnd = frames.size();
  // Suppose frames main and f, a tree call t made from f, and a machine frame g entered from t. An
  // error in g lists g at pos, t at the entry's position, f at the site where t was called, then
  // main at its own line.
  for (;;) {
    const size_t begin = e > 0 ? treeEntries[e - 1].frameIndex : 0;
    appendMachineFrames(trace, begin, machineEnd, top);
    top = nullptr;
    machineEnd = begin;
    if (e == 0) return;
    const treeEntry& entry = treeEntries[--e];
    const size_t treeBegin = e > 0 ? treeEntries[e - 1].treeDepth : 0;
    appendTreeFrames(trace, treeBegin, entry.treeDepth, *entry.pos);
    if (treeBegin < entry.treeDepth) top = &interp.CallFrameSite(treeBegin);
  }
}

void VM::appendMachineFrames(runtime::StackFrames& trace, size_t begin, size_t end,
                             const lexer::Position* top) const {
  // Testing before the decrement lets the unsigned index walk down to begin and makes an empty
  // range do nothing.
  for (size_t j = end; j-- > begin;) {
    const Frame& f = frames[j];
    if (j + 1 == end && top != nullptr) {
      trace.push_back(runtime::StackFrame{FunctionName(*f.fn), *top});
      continue;
    }
    lexer::Position p;
    p.File = f.fn->SourceFile;
    p.Line = frameLine(f);
    trace.push_back(runtime::StackFrame{FunctionName(*f.fn), p});
  }
}

void VM::appendTreeFrames(runtime::StackFrames& trace, size_t begin, size_t end,
                          const lexer::Position& top) {
  for (size_t j = end; j-- > begin;) {
    // A tree call stands where it called the next one. For calls 0 to 2, call 2 gets top, call 1
    // the site of call 2, and call 0 the site of call 1.
    const lexer::Position& p = j + 1 == end ? top : interp.CallFrameSite(j + 1);
    trace.push_back(runtime::StackFrame{interp.CallFrameName(j), p});
  }
}

// Returns true once the top frame is set to go on at its handler, and false when the error must
// leave this loop. Uncatchable runtime errors are refused before any frame is popped.
bool VM::handleThrow(EvalError& err, size_t ownedFrame) {
  Value caught;
  if (err.IsThrow()) {
    caught = err.SignalValue();
  } else if (runtime::RuntimeError* re = err.Runtime(); re != nullptr && re->Catchable) {
    caught = runtime::NewFehlerWert(*re);
  } else {
    return false;
  }
  // Frames this loop called into try their handlers first, innermost out.
  while (handlers.size() <= frames.back().handlerBase) {
    // Frames below ownedFrame belong to outer loops, and ownedFrame itself is left in place. With
    // ownedFrame 2 and five frames, at most frames 4 and 3 are popped.
    if (frames.size() <= ownedFrame + 1) return false;
    popFrame();
  }
  Frame& f = frames.back();
  const tryHandler h = handlers.back();
  // The handler is gone before its catch code runs, so an error raised there goes to the next one
  // out.
  handlers.pop_back();
  // Closing comes before clearing, because it copies the captured values out of the very slots
  // that are cleared next.
  closeUpvaluesFrom(f, h.stackDepth);
  for (size_t i = h.stackDepth; i < sp; ++i) ClearSlot(&stack[i]);
  sp = h.stackDepth;
  f.slots[h.catchSlot] = caught;
  f.pc = f.code + h.handlerIP;
  return true;
}

// An index out of range or a constant that is not a string gives an empty view, so the caller
// cannot tell these from an empty string.
std::string_view VM::constString(const Frame& f, uint16_t index) const {
  if (index >= f.fn->Constants.size()) return {};
  const Value& v = f.fn->Constants[index];
  return v.IsString() ? v.Text() : std::string_view();
}

}  // namespace brumo::vm
