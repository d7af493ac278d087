// Structural equality, deep copy and the numeric ordering for modules.
#include "internal/base/format.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/messages.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/text.h"
#include "internal/runtime/value.h"

#include <cmath>
#include <unordered_set>

namespace brumo::runtime {

namespace {
// Walks two values side by side; stops with `tooDeep` set once nesting
// passes MaxNesting (two containers that hold themselves never end).
struct EqualWalker {
  // Once this is set, the false that comes back means the walk was given up, not that a difference
  // was found.
  bool tooDeep = false;

  bool Equal(const Value& a, const Value& b, int depth) {
    // Must come before the kind test below, which would call two numbers of different kinds
    // unequal.
    if (IsNumber(a) && IsNumber(b)) return NumbersEqual(a, b);
    ValueKind ka = a.Kind();
    ValueKind kb = b.Kind();
    // A type and a class match by name, in either order. Two classes have the same kind and are
    // compared by record further down.
    if (ka == ValueKind::Type && kb == ValueKind::Class)
      return a.AsType()->Name == b.AsClass()->Name;
    if (ka == ValueKind::Class && kb == ValueKind::Type)
      return b.AsType()->Name == a.AsClass()->Name;
    if (ka != kb) return false;
    switch (ka) {
      case ValueKind::Nil:
        return true;
      case ValueKind::Boolean:
        return a.AsBool() == b.AsBool();
      case ValueKind::String:
        return NfcEqual(*a.AsString(), *b.AsString());
      case ValueKind::List:
        return lists(*a.AsList(), *b.AsList(), depth);
      case ValueKind::Map:
        return maps(*a.AsMap(), *b.AsMap(), depth);
      case ValueKind::Range: {
        const Range& x = *a.AsRange();
        const Range& y = *b.AsRange();
        return x.HasStart == y.HasStart && x.HasEnd == y.HasEnd && x.Start == y.Start &&
               x.End == y.End;
      }
      case ValueKind::Type:
        return a.AsType()->Name == b.AsType()->Name;
      case ValueKind::Geld: {
        const Geld& x = *a.AsGeld();
        const Geld& y = *b.AsGeld();
        // Amounts in different Waehrung are unequal without any conversion. Otherwise both amounts
        // are wrapped as dezimal values for the number comparison, and a failed comparison counts
        // as unequal.
        if (x.Waehrung != y.Waehrung) return false;
        auto order = CompareNumbers(NewDezimal(x.Betrag), NewDezimal(y.Betrag));
        return order.ok() && *order == 0;
      }
      case ValueKind::Ganz:
      case ValueKind::Komma:
      case ValueKind::Dezimal:
      case ValueKind::Bytes:
      case ValueKind::Zeit:
      case ValueKind::Antwort:
      case ValueKind::Fehler:
      case ValueKind::Function:
      case ValueKind::Builtin:
      case ValueKind::Class:
      case ValueKind::Instance:
      case ValueKind::BoundMethod:
      case ValueKind::Module:
        // These kinds have identity, not structure: two separate Zeit records with the same
        // content are unequal.
        return a.RecordPointer() == b.RecordPointer();
    }
    return false;
  }

  // The length and empty tests come before the depth test, so neither lists of different length
  // nor two empty ones count as too deep. The same record on both sides gets no shortcut: a list
  // whose first element is itself, compared with itself, descends until MaxNesting stops it.
  bool lists(const List& a, const List& b, int depth) {
    if (a.Len() != b.Len()) return false;
    if (a.Empty()) return true;
    if (depth >= MaxNesting) {
      tooDeep = true;
      return false;
    }
    for (size_t i = 0; i < a.Len(); i++) {
      if (!Equal(a.At(i), b.At(i), depth + 1)) return false;
    }
    return true;
  }

  bool maps(const Map& a, const Map& b, int depth) {
    if (a.Len() != b.Len()) return false;
    if (a.Len() == 0) return true;
    if (depth >= MaxNesting) {
      tooDeep = true;
      return false;
    }
    // Order does not matter: with equal lengths and distinct keys, finding each key of `a` in `b`
    // is enough. {x: 1, y: 2} equals {y: 2, x: 1}.
    for (const Map::Entry& e : a.Entries()) {
      const Value* other = b.Find(e.Key->View());
      if (other == nullptr || !Equal(e.Val, *other, depth + 1)) return false;
    }
    return true;
  }
};

// Copies lists and maps, keeping the containers of the current path to
// refuse one that holds itself (its copy would never end).
struct CopyWalker {
  std::string failure;
  // Outermost container first; the length is also the current nesting depth, which Copy holds to
  // MaxNesting, so the linear search in onPath stays bounded.
  std::vector<const void*> path;

  bool onPath(const void* rec) const {
    for (const void* p : path) {
      if (p == rec) return true;
    }
    return false;
  }

  // Containers that hold no containers are copied without the path test.
  std::optional<Value> Copy(const Value& v) {
    // Only lists and maps get new records; other values are handed back as they are.
    if (!v.IsList() && !v.IsMap()) return v;
    const void* rec = v.RecordPointer();
    if (path.size() >= static_cast<size_t>(MaxNesting)) {
      failure = base::Format(msg::CopyTooDeep, MaxNesting);
      return std::nullopt;
    }
    // Only containers still being copied count. A list that appears twice side by side is no
    // cycle: it has left the path by the second time and is copied again, so the result holds two
    // separate lists.
    if (onPath(rec)) {
      failure = base::Format(msg::CopySelfContaining, TypeName(v));
      return std::nullopt;
    }
    path.push_back(rec);
    std::optional<Value> out = v.IsList() ? list(*v.AsList()) : map(*v.AsMap());
    // Runs on failure too, since the helpers report it through an empty result and leave the
    // reason in `failure`.
    path.pop_back();
    return out;
  }

  std::optional<Value> list(const List& l) {
    // Truth values and small ganz are shared anyway: a compact list is
    // copied as it is.
    if (l.Storage() != List::Store::Values) return Value::Object(ValueKind::List, l.Copy());
    ValueVector items;
    items.reserve(l.Len());
    for (size_t i = 0; i < l.Len(); i++) {
      auto c = Copy(l.At(i));
      if (!c) return std::nullopt;
      items.push_back(*c);
    }
    return NewList(std::move(items));
  }

  std::optional<Value> map(const Map& m) {
    Value out = NewMap();
    Map* copy = out.AsMap();
    copy->Reserve(m.Len());
    for (const Map::Entry& e : m.Entries()) {
      auto c = Copy(e.Val);
      // The partly filled copy is dropped; the source map was only read.
      if (!c) return std::nullopt;
      copy->Set(e.Key, *c);  // texts never change, so the key record is shared
    }
    return out;
  }
};
}  // namespace

base::Result<bool> ValuesEqualChecked(const Value& a, const Value& b) {
  EqualWalker w;
  bool eq = w.Equal(a, b, 0);
  // Tested before the result is used, because a walk that was cut off also yields false.
  if (w.tooDeep) return base::Error(base::Format(msg::CompareTooDeep, MaxNesting));
  return eq;
}

// For callers that cannot report an error: nesting beyond the limit simply reads as unequal.
bool ValuesEqual(const Value& a, const Value& b) {
  EqualWalker w;
  return w.Equal(a, b, 0);
}

base::Result<Value> DeepCopy(const Value& v) {
  CopyWalker w;
  auto out = w.Copy(v);
  if (!out) return base::Error(std::move(w.failure));
  return *out;
}

base::Result<int> CompareValues(const Value& a, const Value& b) {
  if (!IsNumber(a)) return base::Error(base::Format(msg::ExpectedNumber, TypeName(a)));
  if (!IsNumber(b)) return base::Error(base::Format(msg::ExpectedNumber, TypeName(b)));
  // Ordering refuses to mix komma and dezimal in either order, whereas Equal passes such a pair to
  // NumbersEqual. Pairs with a ganz go on to CompareNumbers, whose own errors are returned
  // unchanged.
  if ((a.IsKomma() && b.Kind() == ValueKind::Dezimal) ||
      (a.Kind() == ValueKind::Dezimal && b.IsKomma())) {
    return base::Error(base::Format(msg::KommaDezimalCompare, TypeName(a), TypeName(b)));
  }
  return CompareNumbers(a, b);
}

}  // namespace brumo::runtime
