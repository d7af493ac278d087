// Scopes of variables and constants, linked to their parent scope.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/lexer/token.h"
#include "internal/platform/heap.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

// One name of a scope with its value, constness and declaration place.
struct Binding {
  std::string_view Name;
  Value Val;
  bool Const = false;
  bool Declared = false;  // DeclareVar or DefineConst recorded a place
  int64_t DeclLine = 0;
  int64_t DeclColumn = 0;
};

// One scope. Lives in collector memory: closures, modules and running calls
// keep it reachable, and its bindings (with the values) are traced there.
//
// Names are stored as views: their bytes must live as long as the scope
// (syntax-tree text, static text, or CopyToHeap for anything else).
// Bindings keep the order in which names first entered the scope; a name is
// never removed. A Binding pointer stays valid while Bindings().data() stays
// the same: a new name moves the bindings only when their array is full.
class Environment {
 public:
  explicit Environment(Environment* parent = nullptr) : parent(parent) {}
  // The first bindings live inside the scope and `items` points at them.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  // Zeroes the values of a call's scope on the native stack as the call
  // ends. The collector scans the stack word by word, and later frames at
  // that depth (the next call's, which evaluates its arguments before it
  // binds them) leave some of these bytes unwritten for a while: the old
  // values would look live and keep all they reach, such as the whole tree
  // a finished call had walked. The call functions call this on each way
  // out; a destructor that did the same made every call path slower
  // (recursive calls took 1.27 times as long).
  void ForgetValues() {
    for (uint32_t i = 0; i < count; ++i) items[i].Val.ForgetForCollector();
  }

  Environment* Parent() const { return parent; }
  // A new scope whose parent is this one.
  Environment* NewChild();
  // The same with room for `room` names before it grows: a smaller
  // allocation for a call scope that outlives its call.
  Environment* NewChild(size_t room);

  // Enters or replaces the name here; no constant check, no place recorded.
  void Define(std::string_view name, Value v);
  // Enters a name the caller knows this scope does not hold yet (a new call
  // scope and distinct parameter names): Define without the search.
  void DefineNew(std::string_view name, Value v) {
    if (count < capacity && count < IndexThreshold) {
      new (&items[count++]) Binding{name, v};
      return;
    }
    append(name, v);
  }
  // The value, searching this scope and then its parents.
  std::optional<Value> Get(std::string_view name) const;
  // Whether the name is a constant of this scope (parents are not asked).
  bool IsConst(std::string_view name) const;
  // The names of this scope in the order they first entered it.
  std::vector<std::string_view> Names() const;
  // The bindings of this scope in that order.
  std::span<const Binding> Bindings() const { return {items, count}; }

  // `nimm`: fails for a constant of this scope, else enters or replaces the
  // name and records `pos`. The errors are plain; callers add the position.
  base::Result<void> DeclareVar(std::string_view name, Value v, const lexer::Position& pos);
  // `fest`: fails for a constant or a variable of this scope.
  base::Result<void> DefineConst(std::string_view name, Value v, const lexer::Position& pos);
  // Replaces the value in the nearest scope that holds the name; fails for a
  // constant there and for an unknown name (nothing is created).
  base::Result<void> Assign(std::string_view name, Value v);

  // The binding of the name in this scope only, or null.
  Binding* FindLocal(std::string_view name);
  const Binding* FindLocal(std::string_view name) const;
  // The binding in the nearest scope that holds the name, or null.
  Binding* Find(std::string_view name);

  // Scopes with at most this many names are searched linearly: function
  // scopes hold a handful of names, and comparing a few views beats hashing.
  static constexpr uint32_t IndexThreshold = 12;

 private:
  Binding& append(std::string_view name, Value v);
  void rebuildIndex() const;

  // A call scope holds a few names: room for them inside the scope saves
  // the call one to three collector allocations. A scope on the native
  // stack is scanned there, one on the collector's heap is traced there.
  static constexpr uint32_t InlineBindings = 4;

  Environment* parent;
  Binding* items = reinterpret_cast<Binding*>(inlineItems);
  uint32_t count = 0;
  uint32_t capacity = InlineBindings;
  // Open-addressing table of HashSlot values (0 = empty) in collector
  // memory, `indexSlots` long; built only once a scope holds many names
  // (the global scope, modules). A plain pointer keeps the frequent small
  // scope free of any construction or destruction work.
  mutable uint64_t* index = nullptr;
  mutable size_t indexSlots = 0;
  // Last: NewChild(room) leaves off the part of it a scope will not use.
  alignas(Binding) unsigned char inlineItems[InlineBindings * sizeof(Binding)];
};

// A scope without parent: the global scope of an interpreter, a module's.
Environment* NewEnvironment();

}  // namespace brumo::runtime
