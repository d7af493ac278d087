// How a name is read and reassigned: a local of this function, a captured
// variable of an enclosing one, a built-in function, or a global.
#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

Status compiler::resolveLoad(std::string_view n, uint16_t line, const lexer::Position& pos) {
  frame& f = cur();
  if (const localInfo* l = f.resolver.resolveLocal(n)) {
    f.emit.emitU16(line, OpLoadLocal, l->Slot);
    return {};
  }
  auto up = f.resolver.resolveUpvalue(n);
  if (!up) return wrapError(pos, up.error());
  if (*up) {
    f.emit.emitU16(line, OpLoadUpvalue, **up);
    return {};
  }
  if (auto b = LookupBuiltin(n)) {
    f.emit.emitU16(line, OpLoadBuiltin, *b);
    return {};
  }
  auto k = name(n, pos);
  if (!k) return std::move(k).error();
  f.emit.emitU16(line, OpLoadGlobal, *k);
  return {};
}

Status compiler::resolveStore(std::string_view n, uint16_t line, const lexer::Position& pos) {
  frame& f = cur();
  if (const localInfo* l = f.resolver.resolveLocal(n)) {
    if (l->IsConst) return compileError(pos, msg::ConstReassign, n);
    f.emit.emitU16(line, OpReassignLocal, l->Slot);
    return {};
  }
  // A fest of an enclosing function stays fixed inside nested functions too.
  if (f.resolver.upvalueIsConst(n)) return compileError(pos, msg::ConstReassign, n);
  auto up = f.resolver.resolveUpvalue(n);
  if (!up) return wrapError(pos, up.error());
  if (*up) {
    f.emit.emitU16(line, OpReassignUpvalue, **up);
    return {};
  }
  if (IsBuiltin(n)) return compileError(pos, msg::BuiltinReassign, n);
  auto k = name(n, pos);
  if (!k) return std::move(k).error();
  f.emit.emitU16(line, OpReassignGlobal, *k);
  return {};
}

}  // namespace brumo::bytecode
