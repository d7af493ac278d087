// Calls: the call expression, calling any callable value, script functions
// and bound methods with their argument check, parameter binding, call
// stack, depth limit and stack traces, and the procedure check.
#include <cassert>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "internal/parser/ast.h"
#include "internal/parser/walk.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/lifting.h"
#include "internal/runtime/messages.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/module_api.h"
#include "internal/runtime/treewalk/branches.h"
#include "internal/runtime/treewalk/destructure.h"
#include "internal/runtime/treewalk/node_values.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

namespace imsg = msg::interp;

using parser::As;
using parser::NodeKind;

// ---- the procedure check ----

// Whether s holds a gib with a value other than nichts, outside nested
// functions and expressions.
static bool returnsValue(const parser::Statement* s) {
  if (s == nullptr) return false;
  if (s->Kind == NodeKind::ReturnStatement) {
    const auto* r = static_cast<const parser::ReturnStatement*>(s);
    return r->Value != nullptr && r->Value->Kind != NodeKind::NilLiteral;
  }
  return parser::ForEachNestedStatement(
      *s, [](const parser::Statement& x) { return returnsValue(&x); });
}

bool TreeWalker::gibtWertZurück(const parser::Block& body) { return returnsValue(&body); }

// Bits of Function::TreeFacts.
static constexpr uint8_t FactsKnown = 1;
static constexpr uint8_t FactReturnsValue = 2;
static constexpr uint8_t FactCaptures = 4;
static constexpr uint8_t FactUsesSuper = 8;
// Plain parameters only: no rest, no default, no pattern; and their names
// are distinct and none is "dies", so they enter a new scope unsearched.
static constexpr uint8_t FactPlainParams = 16;
// The function's return kind is known and lifts no result (never changes
// once known). Set on the function itself, never on its body's record:
// each closure of a body learns its own return kind.
static constexpr uint8_t FactSettled = 32;

// Whether the return kind of `fn` is known and lifts no result.
static bool liftsNothing(const Function& fn) {
  return fn.rkBerechnet && !fn.rkWall &&
         (fn.rkZiel == zahltyp::Ganz || fn.rkZiel == zahltyp::Unbekannt);
}

uint8_t TreeWalker::firstFacts(Function& fn) {
  // Every function of one body has the same parameters: the facts are
  // worked out once per body, and each new closure takes them from there.
  const BodyInfo& info = bodyInfo(*fn.Body);
  if (info.facts != 0) {
    fn.TreeFacts = info.facts;
    return info.facts;
  }
  uint8_t facts = FactsKnown;
  if (info.returnsValue) facts |= FactReturnsValue;
  if (info.captures) facts |= FactCaptures;
  if (info.usesSuper) facts |= FactUsesSuper;
  bool plain = true;
  const auto& params = *fn.Params;
  // Distinct names: a set, so that a list of many parameters costs linear
  // time, not the square of its length.
  std::unordered_set<std::string_view> names;
  names.reserve(params.size());
  for (const parser::FunctionParam& p : params) {
    if (p.IsRest || p.Default != nullptr || p.Pattern || p.Name == ThisName ||
        p.Name == SuperAnchorName || !names.insert(p.Name).second)
      plain = false;
  }
  if (plain) facts |= FactPlainParams;
  fn.TreeFacts = facts;
  info.facts = facts;
  // A method's scope takes "dies" and, where the body needs it, the anchor
  // of `super` besides.
  const size_t receiver = fn.DefiningClass == nullptr ? 0 : (info.usesSuper ? 2 : 1);
  info.scopeRoom = params.size() + declaredNames(*fn.Body) + receiver;
  return facts;
}

Environment* TreeWalker::callScope(const Function& fn, uint8_t facts, Environment& local) {
  if ((facts & FactCaptures) == 0) return &local;
  return fn.Closure->NewChild(bodyInfo(*fn.Body).scopeRoom);
}

// ---- calls ----

// After the first call the lifting cache decides; only a ganz result of a
// function whose returns lift can change.
static bool mayLift(const Function& fn, Value r) {
  return !fn.rkBerechnet || fn.rkWall ||
         (r.IsGanz() && fn.rkZiel != zahltyp::Ganz && fn.rkZiel != zahltyp::Unbekannt);
}

// Calls with at most this many arguments keep them on the native stack
// (scanned by the collector) instead of allocating a list.
static constexpr size_t InlineArgs = 8;

static bool hasSpread(std::span<const std::unique_ptr<parser::Expression>> args) {
  for (const auto& a : args) {
    if (a->Kind == NodeKind::SpreadExpression) return true;
  }
  return false;
}

// The call's arguments, evaluated in `env`, entered unsearched into the new
// scope of `fn` (plain parameters, as many arguments): nothing else can
// see that scope yet.
[[gnu::always_inline]] inline Flow TreeWalker::argsIntoScope(ArgNodes args, Environment* env,
                                                             const Function& fn,
                                                             Environment* callEnv) {
  const auto& params = *fn.Params;
  for (size_t i = 0; i < args.size(); ++i) {
    // An argument such as `n - 1` goes straight to the operator, which
    // often needs no call at all.
    const parser::Expression& a = *args[i];
    Value quick;
    if (a.Kind == NodeKind::BinaryOp &&
        quickBinary(static_cast<const parser::BinaryOp&>(a), env, quick)) {
      callEnv->DefineNew(params[i].Name, quick);
      continue;
    }
    Flow v = a.Kind == NodeKind::BinaryOp
                 ? evalOperands(static_cast<const parser::BinaryOp&>(a), env)
                 : operand(a, env);
    if (!v) return v;
    callEnv->DefineNew(params[i].Name, *v);
  }
  return Nichts;
}

// The new scope of method `fn` called on `receiver`: "dies" first, then
// the anchor of `super` where the body needs it, both unsearched.
[[gnu::always_inline]] inline Environment* TreeWalker::methodScope(const Function& fn,
                                                                   uint8_t facts,
                                                                   Environment& local,
                                                                   Instance* receiver) {
  Environment* callEnv = callScope(fn, facts, local);
  callEnv->DefineNew(ThisName, Value::Object(ValueKind::Instance, receiver));
  if (fn.DefiningClass != nullptr && (facts & FactUsesSuper) != 0) {
    callEnv->DefineNew(SuperAnchorName, Value::Object(ValueKind::Class, fn.DefiningClass));
  }
  return callEnv;
}

// The body of a method in its prepared scope, in a frame named `name` (of
// the receiver's class `klass`).
[[gnu::always_inline]] inline Flow TreeWalker::runMethod(const Function& fn, Environment* callEnv,
                                                         std::string_view name,
                                                         const lexer::Position& pos,
                                                         const Class* klass) {
  if (!interp.PushFrameFast(name, pos, klass)) return frameRefused(name, pos, klass);
  Flow r = runBody(fn, callEnv);
  if (!r) attachTrace();
  interp.PopFrame();
  return r;
}

bool TreeWalker::readyForDirectCall(const parser::CallExpression& e, Function* fn) {
  if (fn->Body == nullptr) return false;
  const uint8_t facts = factsOf(*fn);
  if ((facts & FactPlainParams) == 0 || e.Args.size() != fn->Params->size() ||
      (facts & FactSettled) == 0 || hasSpread(e.Args)) {
    return false;
  }
  CallSite& site = sites.Calls[e.Number];
  site.Ready = fn;
  site.AsStatement = (facts & FactReturnsValue) == 0;
  return true;
}

// The frequent call: a name that holds a script function with plain
// parameters, called with as many arguments, after its return kind is
// known and needs no lifting. The arguments go straight into the new scope
// (nothing else can see it yet); everything else is left to evalCall.
Flow TreeWalker::evalNamedCall(const parser::CallExpression& e, Environment* env) {
  if (e.Target->Kind == NodeKind::MemberExpression) return evalMethodCall(e, env);
  if (e.Target->Kind != NodeKind::Identifier) return evalCall(e, env);
  const auto& id = static_cast<const parser::Identifier&>(*e.Target);
  const Binding* b = resolvedBinding(siteOf(id), env);
  if (b == nullptr) b = lookupName(id, env);
  if (b == nullptr || b->Val.Kind() != ValueKind::Function) return evalCall(e, env);
  Function* fn = b->Val.AsFunction();
  CallSite& site = sites.Calls[e.Number];
  if (fn != site.Ready || (site.AsStatement && !aufrufAlsAnweisung)) {
    if (!readyForDirectCall(e, fn)) return evalCall(e, env);
    if (site.AsStatement && !aufrufAlsAnweisung) return evalCall(e, env);
  }
  aufrufAlsAnweisung = false;
  const uint8_t facts = fn->TreeFacts;
  Environment local(fn->Closure);
  Environment* callEnv = callScope(*fn, facts, local);
  Flow r = argsIntoScope(e.Args, env, *fn, callEnv);
  if (r) {
    if (interp.PushFrameFast(DisplayName(*fn), e.Pos())) {
      // The return kind is known and lifts nothing (checked above; it never
      // changes once known).
      r = runBody(*fn, callEnv);
      if (!r) attachTrace();
      interp.PopFrame();
    } else {
      r = frameRefused(*fn, e.Pos());
    }
  }
  local.ForgetValues();
  return r;
}

// The frequent method call: a receiver read without effects (so that
// evalCall may read it again), an instance whose class the site has seen,
// with the method found there before and no field that could shadow it,
// plain parameters and as many arguments. Everything else is evalCall's.
Flow TreeWalker::evalMethodCall(const parser::CallExpression& e, Environment* env) {
  const auto& m = static_cast<const parser::MemberExpression&>(*e.Target);
  Value obj;
  if (!quickObject(*m.Target, env, obj) || obj.Kind() != ValueKind::Instance) {
    return evalCall(e, env);
  }
  Instance* receiver = obj.AsInstance();
  const Class* klass = receiver->Class;
  const MemberSite& site = sites.Members[m.Number];
  if (klass == nullptr || site.MethodClass != klass || klass->FieldShadowsMethod) {
    return evalCall(e, env);
  }
  Function* fn = site.Method;
  if (fn == nullptr || fn->Body == nullptr) return evalCall(e, env);
  const uint8_t facts = factsOf(*fn);
  const size_t n = e.Args.size();
  if ((facts & FactPlainParams) == 0 || n != fn->Params->size() || hasSpread(e.Args)) {
    return evalCall(e, env);
  }
  aufrufAlsAnweisung = false;
  // As invokeMethod, with the arguments evaluated straight into the new scope.
  Environment local(fn->Closure);
  Environment* callEnv = methodScope(*fn, facts, local, receiver);
  Flow r = argsIntoScope(e.Args, env, *fn, callEnv);
  if (r) r = runMethod(*fn, callEnv, m.Name, e.Pos(), klass);
  local.ForgetValues();
  return r;
}

Flow TreeWalker::evalCall(const parser::CallExpression& e, Environment* env) {
  const bool asStatement = aufrufAlsAnweisung;
  aufrufAlsAnweisung = false;
  Value callee;
  // A method read directly for a call needs no bound-method value.
  Instance* receiver = nullptr;
  Function* method = nullptr;
  std::string_view methodName;
  if (e.Target->Kind == NodeKind::Identifier) {
    // The lookup has no effects, so the procedure check and the callee share it.
    const auto& id = static_cast<const parser::Identifier&>(*e.Target);
    const Binding* b = resolvedBinding(siteOf(id), env);
    if (b == nullptr) b = lookupName(id, env);
    if (b == nullptr) return raise(Fail(id.Pos(), imsg::UnknownVariable, id.Name));
    callee = b->Val;
    if (callee.Kind() == ValueKind::Function && callee.AsFunction()->Body != nullptr) {
      Function* fn = callee.AsFunction();
      const uint8_t facts = factsOf(*fn);
      if (!asStatement && (facts & FactReturnsValue) == 0) {
        return raise(Fail(e.Pos(), imsg::ProcedureAsValue, id.Name));
      }
      const size_t n = e.Args.size();
      if ((facts & FactPlainParams) != 0 && n == fn->Params->size() && n <= InlineArgs &&
          !hasSpread(e.Args)) {
        alignas(Value) unsigned char argRoom[InlineArgs * sizeof(Value)];
        Value* args = reinterpret_cast<Value*>(argRoom);
        for (size_t i = 0; i < n; ++i) {
          Flow v = operand(*e.Args[i], env);
          if (!v) return v;
          std::construct_at(&args[i], *v);
        }
        return callPlain(fn, facts, std::span<const Value>(args, n), e.Pos());
      }
    }
  } else if (e.Target->Kind == NodeKind::MemberExpression) {
    const auto& m = static_cast<const parser::MemberExpression&>(*e.Target);
    Value obj;
    if (!quickObject(*m.Target, env, obj)) {
      Flow f = chained(*m.Target, env);
      if (!f) return f;
      obj = *f;
    }
    if (obj.Kind() == ValueKind::Instance) {
      receiver = obj.AsInstance();
      // The site remembers the method it found for the receiver's class
      // last time (a class's methods never change once it is declared).
      const Class* klass = receiver->Class;
      MemberSite& site = sites.Members[m.Number];
      if (site.MethodClass == klass && klass != nullptr) {
        method = site.Method;
      } else {
        method = LookupMethod(klass, m.Name);
        site.MethodClass = klass;
        site.Method = method;
      }
      // A field of the same name shadows the method; only a class with such
      // a field somewhere needs the search.
      if (method != nullptr && klass->FieldShadowsMethod &&
          receiver->Fields.Find(m.Name) != nullptr) {
        method = nullptr;
      }
      methodName = m.Name;
    }
    if (method == nullptr) {
      receiver = nullptr;
      auto c = memberOf(obj, m);
      if (!c) return c;
      callee = *c;
    }
  } else {
    auto c = chained(*e.Target, env);
    if (!c) return c;
    callee = *c;
  }
  if (method == nullptr && callee.IsNil()) return Nichts;
  if (e.Args.size() <= InlineArgs && !hasSpread(e.Args)) {
    // Raw room rather than Value[InlineArgs]: building the values cleared
    // all of it on every call.
    alignas(Value) unsigned char argRoom[InlineArgs * sizeof(Value)];
    Value* args = reinterpret_cast<Value*>(argRoom);
    size_t n = 0;
    for (const auto& a : e.Args) {
      Flow v = operand(*a, env);
      if (!v) return v;
      std::construct_at(&args[n++], *v);
    }
    const std::span<const Value> span(args, n);
    if (method != nullptr) return invokeMethod(receiver, method, methodName, span, e.Pos());
    return callValue(callee, span, e.Pos());
  }
  ValueVector args;
  args.reserve(e.Args.size());
  Flow r = evalArgs(e.Args, env, args);
  if (!r) return r;
  const std::span<const Value> span(args.data(), args.size());
  if (method != nullptr) return invokeMethod(receiver, method, methodName, span, e.Pos());
  return callValue(callee, span, e.Pos());
}

Flow TreeWalker::callValue(Value callee, std::span<const Value> args, const lexer::Position& pos) {
  // A function called from tree code needs no trip through the engine
  // interface (callFunction hands on one without a tree).
  if (callee.Kind() == ValueKind::Function) return callFunction(callee.AsFunction(), args, pos);
  // A plain built-in (füge_hinzu, länge ...) is called straight away: its
  // result is handed on without passing through two more result copies.
  if (callee.Kind() == ValueKind::Builtin) {
    const Builtin& b = *callee.AsBuiltin();
    if (b.Member == nullptr) {
      const lexer::Position* before = interp.EnterBuiltinCall(&pos);
      auto r = b.Fn(interp, args);
      interp.LeaveBuiltinCall(before);
      if (r) return *r;
      return raise(WrapBuiltinError(b.Name, pos, std::move(r).error()));
    }
  }
  return from(interp.CallValue(callee, args, pos));
}

// Inline: it is one step of every call. The statements of the body run in
// the caller's frame, and a `gib` of the body itself hands its value back
// straight away.
[[gnu::always_inline]] inline Flow TreeWalker::runBody(const Function& fn, Environment* callEnv) {
  for (const parser::StatementPtr& s : fn.Body->Statements) {
    if (s->Kind == NodeKind::ReturnStatement) {
      const auto& ret = static_cast<const parser::ReturnStatement&>(*s);
      if (!ret.Value) return Nichts;
      if (ret.Value->Kind == NodeKind::BinaryOp)
        return evalBinary(static_cast<const parser::BinaryOp&>(*ret.Value), callEnv);
      return operand(*ret.Value, callEnv);
    }
    Flow r = s->Kind == NodeKind::IfStatement
                 ? ifStep(static_cast<const parser::IfStatement&>(*s), callEnv)
                 : evalStatement(*s, callEnv);
    if (!r) {
      if (r.IsReturn()) return r.ReturnValue();
      return r;
    }
  }
  return Nichts;
}

Flow TreeWalker::checkArgs(const Function& fn, size_t argc, const lexer::Position& pos) {
  const auto& params = *fn.Params;
  size_t declared = params.size();
  const bool hasRest = !params.empty() && params.back().IsRest;
  if (hasRest) --declared;
  if (!hasRest && argc > declared) {
    return raise(Fail(pos, imsg::TooManyArgs, DisplayName(fn), declared, argc));
  }
  for (size_t i = argc; i < declared; ++i) {
    if (params[i].Default == nullptr) {
      return raise(Fail(pos, imsg::TooFewArgs, DisplayName(fn), declared, argc));
    }
  }
  return Nichts;
}

Flow TreeWalker::runFunctionBody(const Function& fn, std::span<const Value> args,
                                 Environment* callEnv, const lexer::Position& pos) {
  const auto& params = *fn.Params;
  if ((fn.TreeFacts & FactPlainParams) != 0 && args.size() == params.size()) {
    for (size_t i = 0; i < params.size(); ++i) callEnv->DefineNew(params[i].Name, args[i]);
    return runBody(fn, callEnv);
  }
  for (size_t i = 0; i < params.size(); ++i) {
    const parser::FunctionParam& p = params[i];
    if (p.IsRest) {
      ValueVector rest;
      if (i < args.size()) {
        if (!FitsInMemory((args.size() - i) * sizeof(Value))) {
          return raise(CatchableErrorf(pos, msg::ListTooBig));
        }
        rest.assign(args.begin() + static_cast<ptrdiff_t>(i), args.end());
      }
      callEnv->Define(p.Name, NewList(std::move(rest)));
      continue;
    }
    if (p.Pattern) {
      if (i >= args.size()) return raise(Errorf(pos, imsg::MissingPatternArg));
      auto r = BindPattern(*p.Pattern, args[i], *callEnv, false, pos);
      if (!r) return raise(std::move(r).error());
      continue;
    }
    if (i < args.size()) {
      callEnv->Define(p.Name, args[i]);
      continue;
    }
    auto d = evalExpression(*p.Default, fn.Closure);
    if (!d) return d;
    callEnv->Define(p.Name, *d);
  }
  return runBody(fn, callEnv);
}

EvalResult<Value> TreeWalker::CallFunction(Function* fn, std::span<const Value> args,
                                           const lexer::Position& pos) {
  return toResult(callFunction(fn, args, pos));
}

EvalResult<Value> TreeWalker::CallMethod(const BoundMethod& bm, std::span<const Value> args,
                                         const lexer::Position& pos) {
  return toResult(callMethod(bm, args, pos));
}

Flow TreeWalker::callFunction(Function* fn, std::span<const Value> args,
                              const lexer::Position& pos) {
  if (fn->Body == nullptr) return from(interp.CallCompiled(fn, args, pos));
  const uint8_t facts = factsOf(*fn);
  // Plain parameters and as many arguments need no check.
  if ((facts & FactPlainParams) == 0 || args.size() != fn->Params->size()) {
    Flow ok = checkArgs(*fn, args.size(), pos);
    if (!ok) return ok;
  }
  if (!interp.PushFrameFast(DisplayName(*fn), pos)) return frameRefused(*fn, pos);
  // A scope that nothing can keep after the call lives in this frame (the
  // collector scans the native stack); only capturing bodies need the heap.
  // Not a std::optional: that would zero the scope's unused binding room.
  Environment local(fn->Closure);
  Environment* callEnv = callScope(*fn, facts, local);
  Flow r = runFunctionBody(*fn, args, callEnv, pos);
  local.ForgetValues();
  if (r && mayLift(*fn, *r)) r = liftReturn(fn, *r, args, pos);
  if ((fn->TreeFacts & FactSettled) == 0 && liftsNothing(*fn)) fn->TreeFacts |= FactSettled;
  if (!r) attachTrace();
  interp.PopFrame();
  return r;
}

Flow TreeWalker::callPlain(Function* fn, uint8_t facts, std::span<const Value> args,
                           const lexer::Position& pos) {
  if (!interp.PushFrameFast(DisplayName(*fn), pos)) return frameRefused(*fn, pos);
  Environment local(fn->Closure);
  Environment* callEnv = callScope(*fn, facts, local);
  const auto& params = *fn->Params;
  for (size_t i = 0; i < args.size(); ++i) callEnv->DefineNew(params[i].Name, args[i]);
  Flow r = runBody(*fn, callEnv);
  local.ForgetValues();
  if (r && mayLift(*fn, *r)) r = liftReturn(fn, *r, args, pos);
  if ((fn->TreeFacts & FactSettled) == 0 && liftsNothing(*fn)) fn->TreeFacts |= FactSettled;
  if (!r) attachTrace();
  interp.PopFrame();
  return r;
}

Flow TreeWalker::frameRefused(const Function& fn, const lexer::Position& pos) {
  return frameRefused(DisplayName(fn), pos, nullptr);
}

Flow TreeWalker::frameRefused(std::string_view name, const lexer::Position& pos,
                              const Class* klass) {
  auto pushed = interp.PushFrame(name, pos, klass);
  assert(!pushed && "a frame refused once is refused again");
  if (pushed) interp.PopFrame();
  return raise(std::move(pushed).error());
}

void TreeWalker::attachTrace() {
  if (RuntimeError* re = pendingRuntime()) interp.AttachTrace(pending, re->Pos);
}

Flow TreeWalker::callMethod(const BoundMethod& bm, std::span<const Value> args,
                            const lexer::Position& pos) {
  Function* fn = bm.Method;
  if (fn == nullptr) return raise(Fail(pos, imsg::MethodUndefined, bm.Name));
  if (fn->Body == nullptr) return from(interp.CallCompiledMethod(bm, args, pos));
  const uint8_t facts = factsOf(*fn);
  if ((facts & FactPlainParams) == 0 || args.size() != fn->Params->size()) {
    Flow ok = checkArgs(*fn, args.size(), pos);
    if (!ok) return ok;
  }
  // The frame shows "Class.method"; that text is made only for a trace.
  const Class* klass = nullptr;
  std::string_view frameName = bm.Name;
  if (bm.Name.empty()) {
    frameName = imsg::MethodWithoutName;
  } else if (bm.Receiver != nullptr && bm.Receiver->Class != nullptr) {
    klass = bm.Receiver->Class;
  }
  if (!interp.PushFrameFast(frameName, pos, klass)) return frameRefused(frameName, pos, klass);
  Environment local(fn->Closure);
  Environment* callEnv = callScope(*fn, facts, local);
  // The scope is new: "dies" enters first, unsearched.
  callEnv->DefineNew(ThisName, Value::Object(ValueKind::Instance, bm.Receiver));
  // Only `super` reads the anchor, so a body without one does not need it.
  if (fn->DefiningClass != nullptr && (facts & FactUsesSuper) != 0) {
    callEnv->Define(SuperAnchorName, Value::Object(ValueKind::Class, fn->DefiningClass));
  }
  Flow r = runFunctionBody(*fn, args, callEnv, pos);
  local.ForgetValues();
  if (!r) attachTrace();
  interp.PopFrame();
  return r;
}

Flow TreeWalker::invokeMethod(Instance* receiver, Function* fn, std::string_view name,
                              std::span<const Value> args, const lexer::Position& pos) {
  if (fn->Body == nullptr) return callMethod(BoundMethod{receiver, fn, name}, args, pos);
  const uint8_t facts = factsOf(*fn);
  if ((facts & FactPlainParams) == 0 || args.size() != fn->Params->size()) {
    return callMethod(BoundMethod{receiver, fn, name}, args, pos);
  }
  // callMethod without its checks: the new scope takes "dies", the anchor
  // and the distinct parameter names unsearched.
  Environment local(fn->Closure);
  Environment* callEnv = methodScope(*fn, facts, local, receiver);
  const auto& params = *fn->Params;
  for (size_t i = 0; i < args.size(); ++i) callEnv->DefineNew(params[i].Name, args[i]);
  Flow r = runMethod(*fn, callEnv, name, pos, receiver->Class);
  local.ForgetValues();
  return r;
}

Flow TreeWalker::construct(Instance* inst, Function* ctor, ArgNodes argNodes, Environment* env,
                           const lexer::Position& pos) {
  if (ctor->Body != nullptr) {
    const uint8_t facts = factsOf(*ctor);
    if ((facts & FactPlainParams) != 0 && argNodes.size() == ctor->Params->size() &&
        !hasSpread(argNodes)) {
      Environment local(ctor->Closure);
      Environment* callEnv = methodScope(*ctor, facts, local, inst);
      Flow r = argsIntoScope(argNodes, env, *ctor, callEnv);
      if (r) r = runMethod(*ctor, callEnv, ConstructorName, pos, inst->Class);
      local.ForgetValues();
      return r;
    }
  }
  // Few arguments stay on the native stack (scanned by the collector).
  alignas(Value) unsigned char argRoom[InlineArgs * sizeof(Value)];
  Value* inlineArgs = reinterpret_cast<Value*>(argRoom);
  ValueVector heapArgs;
  const bool onStack = argNodes.size() <= InlineArgs;
  if (!onStack) heapArgs.reserve(argNodes.size());
  size_t n = 0;
  for (const auto& a : argNodes) {
    Flow v = operand(*a, env);
    if (!v) return v;
    if (onStack) {
      std::construct_at(&inlineArgs[n++], *v);
    } else {
      heapArgs.push_back(*v);
    }
  }
  const std::span<const Value> args =
      onStack ? std::span<const Value>(inlineArgs, n)
              : std::span<const Value>(heapArgs.data(), heapArgs.size());
  return invokeMethod(inst, ctor, ConstructorName, args, pos);
}

Flow TreeWalker::liftReturn(Function* fn, Value result, std::span<const Value> args,
                            const lexer::Position& pos) {
  // A scan that never asked for another function depends only on the body
  // and the argument kinds, so a new closure of a body scanned before (one
  // made by each call of its outer function) takes that result unscanned.
  // The body remembers the last such scan in front of the table: a new
  // closure called with the same kinds finds it without building the key.
  const BodyInfo& info = bodyInfo(*fn->Body);
  uint64_t packed = 0;
  const bool packable = args.size() <= sizeof packed;
  if (packable) {
    for (size_t i = 0; i < args.size(); ++i)
      packed |= static_cast<uint64_t>(KindOfValue(args[i])) << (8 * i);
  }
  std::string kinds;
  if (!fn->rkBerechnet && packable && info.liftKnown && info.liftArgc == args.size() &&
      info.liftKinds == packed) {
    fn->rkZiel = info.liftScan.Joined;
    fn->rkWall = info.liftScan.Wall;
    fn->rkBerechnet = true;
    if (!mayLift(*fn, result)) return result;
  }
  auto remember = [&](const ReturnKindScan& scan) {
    if (!packable) return;
    info.liftKnown = true;
    info.liftArgc = static_cast<uint32_t>(args.size());
    info.liftKinds = packed;
    info.liftScan = scan;
  };
  if (!fn->rkBerechnet) {
    kinds.reserve(args.size());
    for (const Value& a : args) kinds.push_back(static_cast<char>(KindOfValue(a)));
    auto it = liftScans.find({fn->Body, kinds});
    if (it != liftScans.end()) {
      fn->rkZiel = it->second.Joined;
      fn->rkWall = it->second.Wall;
      fn->rkBerechnet = true;
      remember(it->second);
    }
  }
  const bool scans = !fn->rkBerechnet;
  bool askedOthers = false;
  Environment* closure = fn->Closure;
  ReturnKindResolver resolve = [closure, &askedOthers](std::string_view name) -> ResolvedFunction {
    askedOthers = true;
    for (Environment* e = closure; e != nullptr; e = e->Parent()) {
      if (const Binding* b = e->FindLocal(name)) {
        if (b->Val.Kind() != ValueKind::Function) return {};
        const Function* f = b->Val.AsFunction();
        if (f->Body == nullptr) return {};
        return {f->Params, f->Body};
      }
    }
    return {};
  };
  auto wall = [&]() -> EvalError { return Fail(pos, imsg::ReturnKindWall, DisplayName(*fn)); };
  Flow r = from(HebeRückgabe(*fn, result, args, resolve, wall));
  if (scans && !askedOthers && fn->rkBerechnet) {
    const ReturnKindScan scan{static_cast<zahltyp::Kind>(fn->rkZiel), fn->rkWall};
    liftScans.emplace(std::make_pair(fn->Body, std::move(kinds)), scan);
    remember(scan);
  }
  return r;
}

}  // namespace brumo::runtime::treewalk
