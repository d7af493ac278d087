// What evaluating a node hands back inside the tree-walker: a value, or one
// of the ways out of a node (gib with its value, springe, weiter, or an
// error that waits in the engine). Sixteen trivially copyable bytes, so it
// travels in two registers instead of through memory.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "internal/runtime/value.h"

namespace brumo::runtime::treewalk {

class [[nodiscard]] Flow {
 public:
  // A plain value: the bits of the value unchanged, so this costs nothing.
  Flow(Value v) { std::memcpy(static_cast<void*>(words), static_cast<const void*>(&v), sizeof v); }

  // `gib v`: the value stays in place, its kind byte gets the return bit.
  static Flow Return(Value v) {
    Flow f(v);
    f.words[0] |= ReturnBit;
    return f;
  }
  static Flow Break() { return Flow(BreakTag); }
  static Flow Continue() { return Flow(ContinueTag); }
  // An error the engine keeps until someone takes it.
  static Flow Pending() { return Flow(PendingTag); }

  bool ok() const { return (words[0] & ReturnBit) == 0; }
  explicit operator bool() const { return ok(); }

  Value value() const {
    assert(ok() && "value() of a flow that left early");
    return bits(words[0]);
  }
  Value operator*() const { return value(); }

  // `f->Kind()` reads the value like a pointer would.
  struct Arrow {
    Value v;
    const Value* operator->() const { return &v; }
  };
  Arrow operator->() const { return Arrow{value()}; }

  bool IsReturn() const {
    return (words[0] & TagMask) >= ReturnBit && (words[0] & TagMask) < BreakTag;
  }
  bool IsBreak() const { return (words[0] & TagMask) == BreakTag; }
  bool IsContinue() const { return (words[0] & TagMask) == ContinueTag; }
  bool IsPending() const { return (words[0] & TagMask) == PendingTag; }

  // The value of a `gib`.
  Value ReturnValue() const {
    assert(IsReturn());
    return bits(words[0] & ~ReturnBit);
  }

 private:
  // Value kinds stay far below the return bit; the three tags lie above
  // every kind with the bit set.
  static constexpr uint64_t TagMask = 0xff;
  static constexpr uint64_t ReturnBit = 0x80;
  static constexpr uint64_t BreakTag = 0xfd;
  static constexpr uint64_t ContinueTag = 0xfe;
  static constexpr uint64_t PendingTag = 0xff;
  static_assert(ValueKindCount < 0x7d, "kinds must not reach the flow tags");

  explicit Flow(uint64_t tag) : words{tag, 0} {}
  Value bits(uint64_t first) const {
    Value v;
    const uint64_t w[2] = {first, words[1]};
    std::memcpy(static_cast<void*>(&v), w, sizeof v);
    return v;
  }

  uint64_t words[2];
};

static_assert(sizeof(Flow) == 16 && std::is_trivially_copyable_v<Flow> &&
                  std::is_trivially_destructible_v<Flow>,
              "a flow must travel in two registers");

}  // namespace brumo::runtime::treewalk
