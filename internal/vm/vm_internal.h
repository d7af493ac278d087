// Helpers of the machine shared by its files: error building, closures,
// iterators and spread values. Private to this folder.
#pragma once

#include <cstdint>
#include <string_view>

#include "internal/base/format.h"
#include "internal/bytecode/bytecode.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/value.h"
#include "internal/vm/vm.h"

namespace brumo::vm {

// A runtime error of the machine at `pos`; `fange` cannot catch it.
template <class... Args>
runtime::EvalError Errorf(const lexer::Position& pos, std::string_view format,
                          const Args&... args) {
  return runtime::Errorf(pos, base::Format(format, args...));
}

// The most values `fn`'s code holds on the stack at once (its locals not
// counted), computed on first use and kept in the function.
size_t StackNeedSlow(const bytecode::Function& fn);
inline size_t StackNeed(const bytecode::Function& fn) {
  return fn.StackNeed >= 0 ? static_cast<size_t>(fn.StackNeed) : StackNeedSlow(fn);
}

// A closure record with room for `count` cells (not yet set).
Closure* NewClosure(uint32_t count, runtime::Instance* receiver);
// "<lambda>" for a function without a name.
std::string_view FunctionName(const bytecode::Function& fn);

// The state of one wiederhole loop. It lives only on the machine's stack,
// as a value whose record starts with a Type header the machine recognises.
struct Iterator {
  runtime::Type Header;
  enum class Over : uint8_t { List, Map, Range, Text, Bytes } over;
  bool done = false;
  runtime::Value coll;  // the list, map or bytes; for a text its clusters as a list
  int64_t i = 0;
  int64_t cur = 0, end = 0, step = 1;  // ranges
};

// A list marked for expansion by `...`; lives only on the machine's stack.
struct Spread {
  runtime::Type Header;
  runtime::Value inner;
};

// Whether `v` is one of the machine's own iterator or spread values.
// The headers' names double as markers: these arrays have one address in
// the whole program, and only the machine's records point at them.
inline constexpr char IterMarker[] = "<iter>";
inline constexpr char SpreadMarker[] = "<spread>";
inline bool IsIterator(const runtime::Value& v) {
  return v.Kind() == runtime::ValueKind::Type && v.AsType()->Name.data() == IterMarker;
}
inline bool IsSpread(const runtime::Value& v) {
  return v.Kind() == runtime::ValueKind::Type && v.AsType()->Name.data() == SpreadMarker;
}
// ITER_INIT: the iterator over a collection, or its refusal at `pos`.
runtime::EvalResult<runtime::Value> MakeIterator(const runtime::Value& v,
                                                 const lexer::Position& pos);
// One step: false when exhausted.
bool IteratorNext(Iterator& it, runtime::Value& key, runtime::Value& value);
// SPREAD of a list.
runtime::Value NewSpread(const runtime::Value& list);

}  // namespace brumo::vm
