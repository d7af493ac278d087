// The instruction names, the built-in index, the function record, and the
// compiler's three companions: constant pool, emitter and local resolver.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "internal/bytecode/compiler_internal.h"
#include "internal/bytecode/instruction.h"
#include "internal/bytecode/messages.h"
#include "internal/runtime/numbers.h"

namespace brumo::bytecode {

// Supplies what code generation needs around the instructions themselves: names for opcodes and
// built-ins, a pool that stores equal constants once, jump patching, and the assignment of slots
// to variables. The pool and the resolver hand out u16 indexes that become instruction operands,
// so their limits follow from the operand widths. Each funcResolver points to that of the
// enclosing function, and a captured variable is found by climbing this chain and recording an
// upvalue at each level on the way back. Failures such as a full pool come back as a Result.
std::string_view String(Op op) {
  if (op < opCount) return Info(op).Mnemonic;
  return "UNKNOWN";
}

// The position in BuiltinNames is itself the operand that resolveLoad emits, so reordering that
// table changes the meaning of code already generated.
std::optional<uint16_t> LookupBuiltin(std::string_view name) {
  for (size_t i = 0; i < BuiltinCount; ++i) {
    if (BuiltinNames[i] == name) return static_cast<uint16_t>(i);
  }
  return std::nullopt;
}

bool IsBuiltin(std::string_view name) { return LookupBuiltin(name).has_value(); }

std::unique_ptr<Function> NewFunction(std::string name, std::string sourceFile) {
  auto fn = std::make_unique<Function>();
  fn->Name = std::move(name);
  fn->SourceFile = std::move(sourceFile);
  fn->Code.reserve(32);
  fn->LineTable.reserve(32);
  return fn;
}

std::string CompileError::Error() const {
  if (!Pos.File.empty())
    return base::Format(msg::ErrorWithFile, Pos.File, Pos.Line, Pos.Column, Message);
  return base::Format(msg::ErrorWithoutFile, Pos.Line, Pos.Column, Message);
}

uint16_t clampLine(int64_t line) {
  if (line < 0) return 0;
  if (line > 65535) return 65535;
  return static_cast<uint16_t>(line);
}

// ---- pool ----

base::Result<uint16_t> pool::addRaw(std::string key, const runtime::Value& v) {
  // The lookup comes before the limit check, so a full pool still serves constants it already
  // holds. The key carries a prefix for the kind, without which the text "5" and the number 5
  // would share an entry.
  auto it = index.find(key);
  if (it != index.end()) return it->second;
  // Index 65535 is the BUILD_CLASS sentinel, so 65535 entries is the most.
  if (values.size() >= 65535) return base::Error(std::string(msg::PoolFull));
  // The index is the position in values, so entries may not be moved or removed once an index has
  // been handed out.
  const auto idx = static_cast<uint16_t>(values.size());
  values.push_back(v);
  index.emplace(std::move(key), idx);
  return idx;
}

// Names and string literals have separate prefixes, so the same text used as both takes two
// entries. The lookup here spares creating a runtime string when the name is already known.
base::Result<uint16_t> pool::addName(std::string_view name) {
  std::string key = "N:";
  key += name;
  if (auto it = index.find(key); it != index.end()) return it->second;
  return addRaw(std::move(key), runtime::NewString(name));
}

base::Result<uint16_t> pool::addString(std::string_view text) {
  std::string key = "S:";
  key += text;
  if (auto it = index.find(key); it != index.end()) return it->second;
  return addRaw(std::move(key), runtime::NewString(text));
}

base::Result<uint16_t> pool::addGanz(const runtime::Value& v) {
  if (!v.IsGanz()) return base::Error(std::string(msg::AddGanzNil));
  return addRaw("G:" + runtime::Display(v), v);
}

base::Result<uint16_t> pool::addKomma(const runtime::Value& v) {
  if (!v.IsKomma()) return base::Error(std::string(msg::AddKommaNil));
  const double d = v.AsKomma();
  uint64_t bits;
  // The key is the bit pattern, not the printed number, so 0.0 and -0.0 stay separate constants
  // although they compare equal. 1.0 gives K:3ff0000000000000.
  std::memcpy(&bits, &d, sizeof bits);
  char key[32];
  std::snprintf(key, sizeof key, "K:%016" PRIx64, bits);
  return addRaw(key, v);
}

base::Result<uint16_t> pool::addDezimal(const runtime::Value& v) {
  if (v.Kind() != runtime::ValueKind::Dezimal) return base::Error(std::string(msg::AddDezimalNil));
  // The display form has no exponent and no trailing zeros: 1.5 and 1.50
  // share one entry.
  return addRaw("D:" + runtime::Display(v), v);
}

// ---- emitter ----

base::Result<void> emitter::writeOffset(size_t at, int64_t offset) {
  // Checked before anything is written, so a failed call leaves the code as it was.
  if (offset < -32768 || offset > 32767) {
    return base::Error(base::Format(msg::JumpOutOfRange, offset));
  }
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(offset));
  // High byte first, as Decode reads it: -2 is 0xfffe and is stored as ff, fe.
  fn->Code[at] = static_cast<uint8_t>(u >> 8);
  fn->Code[at + 1] = static_cast<uint8_t>(u & 0xff);
  return {};
}

// The placeholder is the position of the two offset bytes, and the distance counts from the byte
// behind them: placeholder 10 and target 20 give 8. That is the instruction's end only where the
// offset is the last field.
base::Result<void> emitter::patchJumpTo(size_t placeholder, size_t target) {
  return writeOffset(placeholder,
                     static_cast<int64_t>(target) - static_cast<int64_t>(placeholder + 2));
}

// ---- resolver ----

localInfo* funcResolver::findLocal(std::string_view name) {
  auto it = byName.find(std::string(name));
  // byName keeps a stack of positions in locals for each name; the last one is the innermost
  // declaration and hides the others.
  if (it == byName.end() || it->second.empty()) return nullptr;
  return &locals[it->second.back()];
}

const localInfo* funcResolver::resolveLocal(std::string_view name) const {
  return const_cast<funcResolver*>(this)->findLocal(name);
}

size_t funcResolver::declareSlot(std::string name, bool isConst, const lexer::Position& pos,
                                 bool named) {
  const auto slot = static_cast<uint16_t>(nextSlot++);
  // The position is taken before the push below, so it is the index the new entry will get.
  // Unnamed slots stay out of byName and cannot be found from source code.
  if (named) byName[name].push_back(locals.size());
  // NumLocals is a high-water mark. endScope does not lower nextSlot, so a later scope gets fresh
  // slots.
  if (fn->NumLocals < slot + 1) fn->NumLocals = slot + 1;
  if (fn->LocalNames.size() <= slot) fn->LocalNames.resize(slot + 1);
  fn->LocalNames[slot] = name;
  locals.push_back(localInfo{std::move(name), slot, scopeDepth, false, isConst, pos});
  return slot;
}

base::Result<uint16_t> funcResolver::declareLocal(const std::string& name, bool isConst,
                                                  const lexer::Position& pos) {
  // Only a declaration in the current scope conflicts; one from an outer scope is simply shadowed.
  // Repeating a variable reuses its slot, while a constant on either side is an error.
  if (const localInfo* prev = findLocal(name); prev != nullptr && prev->ScopeDepth >= scopeDepth) {
    if (prev->IsConst) {
      return base::Error(base::Format(msg::RedeclareConst, name, prev->Pos.Line));
    }
    if (!isConst) return prev->Slot;
    return base::Error(base::Format(msg::ConstOverVar, name, prev->Pos.Line));
  }
  if (nextSlot >= 65535) return base::Error(std::string(msg::TooManyLocals));
  return static_cast<uint16_t>(declareSlot(name, isConst, pos, true));
}

// The angle brackets mark the label as no source name in the listings.
base::Result<uint16_t> funcResolver::declareAnonymousSlot(std::string_view label) {
  if (nextSlot >= 65535) return base::Error(std::string(msg::TooManyLocals));
  std::string name = "<";
  name += label;
  name += ">";
  return static_cast<uint16_t>(declareSlot(std::move(name), false, lexer::Position{}, false));
}

void funcResolver::endScope(emitter& em, uint16_t line) {
  // Pops newest first. Captured variables get a close instruction, which must be emitted while the
  // entry still exists, since l refers to it.
  while (!locals.empty() && locals.back().ScopeDepth >= scopeDepth) {
    const localInfo& l = locals.back();
    if (l.IsCaptured) em.emitU16(line, OpCloseUpvalue, l.Slot);
    auto it = byName.find(l.Name);
    // An unnamed slot has no position in byName, so the name's last position is compared before it
    // is removed.
    if (it != byName.end() && !it->second.empty() && it->second.back() == locals.size() - 1) {
      it->second.pop_back();
      if (it->second.empty()) byName.erase(it);
    }
    locals.pop_back();
  }
  scopeDepth--;
}

// An empty optional means that no enclosing function declares the name. Suppose A declares x in
// slot 2, B lies in A, and C in B reads x: B records a local source 2 as its upvalue 0, then C
// records an upvalue source 0.
base::Result<std::optional<uint16_t>> funcResolver::resolveUpvalue(std::string_view name) {
  if (parent == nullptr) return std::optional<uint16_t>();
  if (localInfo* l = parent->findLocal(name)) {
    // endScope of the declaring function reads this mark later to decide on the close instruction.
    l->IsCaptured = true;
    auto idx = addUpvalue(l->Slot, true, name);
    if (!idx) return std::move(idx).error();
    return std::optional<uint16_t>(*idx);
  }
  auto outer = parent->resolveUpvalue(name);
  if (!outer) return outer;
  if (!*outer) return std::optional<uint16_t>();
  auto idx = addUpvalue(**outer, false, name);
  if (!idx) return std::move(idx).error();
  return std::optional<uint16_t>(*idx);
}

// Searches without recording anything, so resolveStore can refuse an assignment before an upvalue
// is added. The nearest enclosing declaration decides.
bool funcResolver::upvalueIsConst(std::string_view name) const {
  for (const funcResolver* r = parent; r != nullptr; r = r->parent) {
    if (const localInfo* l = r->resolveLocal(name)) return l->IsConst;
  }
  return false;
}

base::Result<uint16_t> funcResolver::addUpvalue(uint16_t sourceIdx, bool isLocal,
                                                std::string_view name) {
  for (size_t i = 0; i < fn->Upvalues.size(); ++i) {
    const UpvalueInfo& u = fn->Upvalues[i];
    // Source and kind together identify a capture, so reading one variable twice gives the same
    // index. Slot 3 of the parent and upvalue 3 of the parent are different sources.
    if (u.SourceIdx == sourceIdx && u.IsLocal == isLocal) return static_cast<uint16_t>(i);
  }
  // The closure instruction holds the number of captures in one byte, which ends at 255.
  if (fn->Upvalues.size() >= 255) return base::Error(std::string(msg::TooManyUpvalues));
  fn->Upvalues.push_back(UpvalueInfo{isLocal, sourceIdx, std::string(name)});
  return static_cast<uint16_t>(fn->Upvalues.size() - 1);
}

}  // namespace brumo::bytecode
