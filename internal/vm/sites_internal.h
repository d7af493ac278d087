// The memos of the run loop's name lookups: globals, fields, methods and
// module members by their name constant, built-ins by their index, and the
// sites the compiler marked in a function's code. Private to this folder.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>

#include "internal/bytecode/bytecode.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/value.h"
#include "internal/vm/vm.h"

namespace brumo::vm {

// Whether the instruction at `at` unpacks a pattern. Out of line: the
// callers ask only where the function has patterns at all.
[[gnu::noinline]] static inline bool isPatternSite(const bytecode::Function& fn, size_t at) {
  return std::binary_search(fn.PatternSites.begin(), fn.PatternSites.end(),
                            static_cast<uint32_t>(at));
}

// Whether the CALL_BUILTIN at `at` converts a part of an interpolated text.
static inline bool isInterpolationSite(const bytecode::Function& fn, size_t at) {
  return std::binary_search(fn.InterpolationSites.begin(), fn.InterpolationSites.end(),
                            static_cast<uint32_t>(at));
}

static inline runtime::Binding* findGlobalSlow(runtime::Environment* globals,
                                               const bytecode::Function& fn, uint16_t k) {
  runtime::Binding* b = globals->FindLocal(fn.Constants[k].Text());
  if (b != nullptr) {
    fn.GlobalPlaces[k] = {globals->Bindings().data(), b};
  }
  return b;
}

// The global binding name constant k reaches. A binding keeps its place
// for good and moves only when the globals move to a larger array, so the
// binding found last time holds while the array is the one it was found in.
// The memos have a slot for every constant once the code runs (FuseCode).
static inline runtime::Binding* findGlobal(runtime::Environment* globals,
                                           const bytecode::Function& fn, uint16_t k) {
  assert(k < fn.GlobalPlaces.size() && "FuseCode sized the memos");
  const bytecode::Function::GlobalPlace& g = fn.GlobalPlaces[k];
  if (g.Items == globals->Bindings().data()) return static_cast<runtime::Binding*>(g.Binding);
  return findGlobalSlow(globals, fn, k);
}

// The memo of a member or class name constant (see Function::MemberSite).
static inline bytecode::Function::MemberSite& memberSite(const bytecode::Function& fn, uint16_t k) {
  assert(k < fn.MemberSites.size() && "FuseCode sized the memos");
  return fn.MemberSites[k];
}

// The field of `inst` named by the text constant `name`, or null: first at
// the place the site found it before, then by its key record. Keys are
// never null, so an empty memo never matches. The name's text is read only
// when the memo misses.
static inline runtime::Value* siteField(runtime::Instance* inst, bytecode::Function::MemberSite& s,
                                        const runtime::Value& name) {
  std::span<runtime::FieldTable::Entry> es = inst->Fields.Entries();
  if (s.Place < es.size() && es[s.Place].Key == s.Key) return &es[s.Place].Val;
  if (s.Key == nullptr) s.Key = runtime::FieldKey(name.Text());
  const int64_t i = inst->Fields.IndexOfKey(s.Key);
  if (i < 0) return nullptr;
  s.Place = static_cast<uint32_t>(i);
  return &es[static_cast<size_t>(i)].Val;
}

// Sets the field `name` of `inst`, as Instance::SetField does, through the
// site's memo; a new field skips the method search once the site knows the
// class has no method of that name.
static inline void siteSetField(runtime::Instance* inst, bytecode::Function::MemberSite& s,
                                const runtime::Value& name, runtime::Value v) {
  if (runtime::Value* field = siteField(inst, s, name)) {
    *field = v;
    return;
  }
  runtime::Class* klass = inst->Class;
  if (klass != nullptr && s.NoMethodClass != klass && klass->FindMethod(name.Text()) == nullptr) {
    s.NoMethodClass = klass;
  }
  inst->AddField(s.Key, v, klass != nullptr && s.NoMethodClass == klass);
  s.Place = static_cast<uint32_t>(inst->Fields.Len() - 1);
}

// The binding of module `m` that the exported name constant `name` reads,
// or null where the general member access must answer (no such export,
// or one the module's own environment does not hold). Exports are never
// withdrawn, so a module and place found before still answer.
static inline const runtime::Binding* siteModuleMember(const runtime::Module* m,
                                                       bytecode::Function::MemberSite& s,
                                                       const runtime::Value& name) {
  if (m->Env == nullptr) return nullptr;
  std::span<const runtime::Binding> bs = m->Env->Bindings();
  if (s.ModuleOf == m && s.ModulePlace < bs.size() &&
      bs[s.ModulePlace].Name.data() == s.ModuleName) {
    return &bs[s.ModulePlace];
  }
  if (!m->HasExport(name.Text())) return nullptr;
  const runtime::Environment* env = m->Env;
  const runtime::Binding* b = env->FindLocal(name.Text());
  if (b == nullptr) return nullptr;
  s.ModuleOf = m;
  s.ModulePlace = static_cast<uint32_t>(b - bs.data());
  s.ModuleName = b->Name.data();
  return b;
}

// The method `name` of `klass` or its nearest parent that has one, or null,
// remembered for the class last asked about.
static inline runtime::Function* siteMethod(runtime::Class* klass,
                                            bytecode::Function::MemberSite& s,
                                            const runtime::Value& name) {
  if (s.MethodClass == klass) return s.Method;
  s.MethodClass = klass;
  s.Method = klass->FindMethod(name.Text());
  return s.Method;
}

// Where a built-in's name is bound among the globals, or null.
inline const runtime::Binding* VM::findBuiltinBinding(uint16_t index) {
  std::span<const runtime::Binding> bs = globals->Bindings();
  // A binding keeps its place and its name's bytes for good: the place
  // found last time still holds the name if it holds the same bytes.
  const BuiltinPlace& last = builtinPlaces[index];
  if (last.Place < bs.size() && bs[last.Place].Name.data() == last.Name) return &bs[last.Place];
  return findBuiltinBindingSlow(index);
}

}  // namespace brumo::vm
