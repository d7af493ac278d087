// Iterators of wiederhole and spread values: machine values that never
// leave its stack.
#include "internal/runtime/text.h"
#include "internal/vm/messages.h"
#include "internal/vm/vm_internal.h"

namespace brumo::vm {

using runtime::Value;
using runtime::ValueKind;

// Builds two kinds of collector records, spreads and iterators, which travel as values of kind
// Type and carry a marker in Header.Name. MakeIterator chooses the way of stepping once and stores
// it with the collection and the bounds. IteratorNext then reads and advances that stored state,
// one key and value per call, until it answers false.
Value NewSpread(const Value& list) {
  auto* s = runtime::GcNew<Spread>();
  s->Header.Name = std::string_view(SpreadMarker);
  s->inner = list;
  return Value::Object(ValueKind::Type, s);
}

runtime::EvalResult<Value> MakeIterator(const Value& v, const lexer::Position& pos) {
  Iterator::Over over{};  // set by each kind that reaches the iterator below
  Value coll = v;
  int64_t cur = 0, end = 0, step = 1;
  switch (v.Kind()) {
    case ValueKind::List:
      over = Iterator::Over::List;
      break;
    case ValueKind::Map:
      over = Iterator::Over::Map;
      break;
    case ValueKind::Bytes:
      over = Iterator::Over::Bytes;
      break;
    case ValueKind::String:
      over = Iterator::Over::Text;
      // The text is cut into a list of graphemes once, so IteratorNext can step through it with
      // the same code as a list.
      coll = runtime::Graphemes(v.Text());
      break;
    case ValueKind::Range: {
      const runtime::Range* r = v.AsRange();
      // Both ends must exist: stepping starts at Start and stops only on equality with End.
      if (!r->HasStart || !r->HasEnd) return Errorf(pos, msg::IterOpenRange);
      over = Iterator::Over::Range;
      cur = r->Start;
      end = r->End;
      // The direction follows from the ends: 5 to 2 steps by -1 and gives 5, 4, 3, 2; equal ends
      // give a single value.
      step = r->End >= r->Start ? 1 : -1;
      break;
    }
    case ValueKind::Instance: {
      const runtime::Instance* inst = v.AsInstance();
      return Errorf(pos, msg::IterInstance,
                    inst->Class != nullptr ? inst->Class->Name : runtime::TypeName(v));
    }
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      return Errorf(pos, msg::IterKind, runtime::TypeName(v));
  }
  auto* it = runtime::GcNew<Iterator>();
  it->Header.Name = std::string_view(IterMarker);
  it->over = over;
  it->coll = coll;
  it->cur = cur;
  it->end = end;
  it->step = step;
  return Value::Object(ValueKind::Type, it);
}

bool IteratorNext(Iterator& it, Value& key, Value& value) {
  if (it.done) return false;
  switch (it.over) {
    case Iterator::Over::List:
    case Iterator::Over::Text: {
      // The bound is tested on every step; a read past the end leaves the switch and finishes the
      // iterator.
      if (!it.coll.AsList()->TryGet(static_cast<uint64_t>(it.i), value)) break;
      // A list's key is its index, while a text's key is the grapheme itself.
      key = it.over == Iterator::Over::List ? Value::SmallGanz(it.i) : value;
      it.i++;
      return true;
    }
    case Iterator::Over::Map: {
      const runtime::Map* m = it.coll.AsMap();
      if (static_cast<uint64_t>(it.i) >= m->Len()) break;
      const runtime::Map::Entry& e = m->Entries()[static_cast<size_t>(it.i)];
      key = Value::Object(ValueKind::String, e.Key);
      value = e.Val;
      it.i++;
      return true;
    }
    case Iterator::Over::Bytes: {
      const runtime::Bytes* b = it.coll.AsBytes();
      if (static_cast<uint64_t>(it.i) >= b->Size) break;
      value = Value::SmallGanz(b->Data[it.i]);
      key = value;
      it.i++;
      return true;
    }
    case Iterator::Over::Range:
      value = Value::SmallGanz(it.cur);
      key = value;
      // The end is included and tested before stepping: 1 to 3 sets done while handing out 3, and
      // cur never moves past end, so it cannot overflow at the 64-bit limits.
      if (it.cur == it.end) {
        it.done = true;
      } else {
        it.cur += it.step;
      }
      return true;
  }
  // Once set, done makes later calls answer false without looking at the collection again.
  it.done = true;
  return false;
}

}  // namespace brumo::vm
