// Scopes: lookup, declaration, constants and assignment.
#include "internal/runtime/environment.h"

#include <algorithm>
#include <memory>

#include "internal/base/format.h"
#include "internal/runtime/hash.h"
#include "internal/runtime/messages.h"

namespace brumo::runtime {

// Stores the names of one scope in an array ordered by first entry and resolves names outwards
// along the parent links. Define, DeclareVar and DefineConst look only at the scope they are
// called on, while Get, Find and Assign go on to the parents. Small scopes are scanned; above the
// threshold a hash table maps names to array positions, and append keeps it in step with the
// array.
static constexpr size_t EnvIndexThreshold = Environment::IndexThreshold;

Environment* NewEnvironment() { return GcNew<Environment>(); }

Environment* Environment::NewChild() { return GcNew<Environment>(this); }

Environment* Environment::NewChild(size_t room) {
  if (room >= InlineBindings) return NewChild();
  // append grows by doubling, and a capacity of 0 would stay 0.
  if (room == 0) room = 1;
  // The inline room is the last member, so the scope ends after `room` of it.
  const size_t bytes = sizeof(Environment) - (InlineBindings - room) * sizeof(Binding);
  auto* env = new (GcAlloc(bytes)) Environment(this);
  // The constructor assumed the full inline room. The capacity must be lowered before a name is
  // added, or append would write past the shortened allocation.
  env->capacity = static_cast<uint32_t>(room);
  return env;
}

// Keeps the table at most half full, so a probe always meets an empty slot and ends. The size is a
// power of two so that a mask can replace the modulo: 13 names get 32 slots, 17 names get 64.
void Environment::rebuildIndex() const {
  size_t slots = 32;
  while (slots < count * 2) slots *= 2;
  index = static_cast<uint64_t*>(GcAllocAtomic(slots * sizeof(uint64_t)));
  std::fill_n(index, slots, uint64_t{0});
  indexSlots = slots;
  for (size_t i = 0; i < count; i++) {
    uint64_t hash = HashText(items[i].Name);
    size_t h = hash & (slots - 1);
    while (index[h] != 0) h = (h + 1) & (slots - 1);
    // The slot holds a position, not a pointer, so it stays right when the bindings move to a
    // larger array.
    index[h] = HashSlot(hash, i);
  }
}

const Binding* Environment::FindLocal(std::string_view name) const {
  if (count <= EnvIndexThreshold) {
    for (const Binding& b : Bindings()) {
      if (SameText(b.Name, name)) return &b;
    }
    return nullptr;
  }
  if (indexSlots < count * 2) rebuildIndex();
  size_t mask = indexSlots - 1;
  uint64_t hash = HashText(name);
  for (size_t h = hash & mask;; h = (h + 1) & mask) {
    uint64_t slot = index[h];
    if (slot == 0) return nullptr;
    const Binding& b = items[SlotEntry(slot)];
    // The hash bits kept in the slot rule out most other names cheaply; the text comparison
    // decides.
    if (SlotHashMatches(slot, hash) && SameText(b.Name, name)) return &b;
  }
}

Binding* Environment::FindLocal(std::string_view name) {
  return const_cast<Binding*>(static_cast<const Environment*>(this)->FindLocal(name));
}

Binding* Environment::Find(std::string_view name) {
  for (Environment* env = this; env != nullptr; env = env->parent) {
    if (Binding* b = env->FindLocal(name)) return b;
  }
  return nullptr;
}

Binding& Environment::append(std::string_view name, Value v) {
  if (count == capacity) {
    // Spilled arrays go to the collector, which frees the old one.
    auto* grown = static_cast<Binding*>(GcAlloc(2 * capacity * sizeof(Binding)));
    std::uninitialized_copy_n(items, count, grown);
    items = grown;
    capacity *= 2;
  }
  new (&items[count]) Binding{name, v};
  count++;
  // The 13th name indexes the whole scope at once. Later names take one slot each until the table
  // would be over half full, as at the 17th, when 34 exceeds 32 and a rebuild includes the new
  // name.
  if (count > EnvIndexThreshold) {
    if (indexSlots < count * 2) {
      rebuildIndex();
    } else {
      size_t mask = indexSlots - 1;
      uint64_t hash = HashText(name);
      size_t h = hash & mask;
      while (index[h] != 0) h = (h + 1) & mask;
      index[h] = HashSlot(hash, count - 1);
    }
  }
  return items[count - 1];
}

void Environment::Define(std::string_view name, Value v) {
  if (Binding* b = FindLocal(name)) {
    // Only the value changes; constness and the recorded place stay as they were.
    b->Val = v;
    return;
  }
  append(name, v);
}

std::optional<Value> Environment::Get(std::string_view name) const {
  for (const Environment* env = this; env != nullptr; env = env->parent) {
    if (const Binding* b = env->FindLocal(name)) return b->Val;
  }
  return std::nullopt;
}

bool Environment::IsConst(std::string_view name) const {
  const Binding* b = FindLocal(name);
  return b != nullptr && b->Const;
}

std::vector<std::string_view> Environment::Names() const {
  std::vector<std::string_view> names;
  names.reserve(count);
  for (const Binding& b : Bindings()) names.push_back(b.Name);
  return names;
}

static int64_t declLine(const Binding& b) { return b.Declared ? b.DeclLine : 0; }

base::Result<void> Environment::DeclareVar(std::string_view name, Value v,
                                           const lexer::Position& pos) {
  Binding* b = FindLocal(name);
  if (b != nullptr && b->Const) {
    return base::Error(base::Format(msg::ConstRedeclared, name, declLine(*b)));
  }
  // A redeclared variable keeps its position in the order of names; only its value and place are
  // new.
  if (b == nullptr) b = &append(name, v);
  b->Val = v;
  b->Declared = true;
  b->DeclLine = pos.Line;
  b->DeclColumn = pos.Column;
  return {};
}

base::Result<void> Environment::DefineConst(std::string_view name, Value v,
                                            const lexer::Position& pos) {
  Binding* b = FindLocal(name);
  if (b != nullptr) {
    if (b->Const) return base::Error(base::Format(msg::ConstRedeclared, name, declLine(*b)));
    return base::Error(base::Format(msg::VarToConst, name, declLine(*b)));
  }
  b = &append(name, v);
  b->Const = true;
  b->Declared = true;
  b->DeclLine = pos.Line;
  b->DeclColumn = pos.Column;
  return {};
}

base::Result<void> Environment::Assign(std::string_view name, Value v) {
  // The nearest binding decides: a constant in an inner scope blocks the assignment even if an
  // outer scope has a variable of that name.
  Binding* b = Find(name);
  if (b == nullptr) return base::Error(base::Format(msg::UnknownVariable, name));
  if (b->Const) return base::Error(base::Format(msg::ConstAssign, name));
  b->Val = v;
  return {};
}

}  // namespace brumo::runtime
