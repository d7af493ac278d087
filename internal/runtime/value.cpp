// Value constructors, the map record, type words and type values.
#include "internal/runtime/value.h"

#include "internal/runtime/arith.h"
#include "internal/runtime/hash.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace brumo::runtime {

// ---- texts ----

// A record with room for `size` bytes; the caller fills them, then calls
// finishString.
static String* allocString(size_t size) {
  auto* rec = static_cast<String*>(GcAllocAtomic(sizeof(String) + size));
  rec->Size = size;
  rec->Buffered = false;
  rec->Joined = false;
  return rec;
}

// One pass over `s` eight bytes at a time: whether every byte is ASCII,
// and whether any byte is "\r" (only then can "\r\n" make a cluster of two
// bytes). Most texts are short, and two library searches cost more to
// start than this takes to finish.
static void scanAsciiAndCr(std::string_view s, bool& ascii, bool& cr) {
  constexpr uint64_t ones = 0x0101010101010101ull;
  constexpr uint64_t highs = 0x8080808080808080ull;
  constexpr uint64_t crs = ones * '\r';
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  uint64_t high = 0;
  uint64_t crFound = 0;
  size_t i = 0;
  auto take = [&](uint64_t w) {
    high |= w;
    const uint64_t x = w ^ crs;  // a zero byte where w holds "\r"
    crFound |= (x - ones) & ~x & highs;
  };
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    take(w);
  }
  if (i < n) {
    // The tail, padded with bytes that are neither high nor "\r".
    uint64_t w = 0;
    for (size_t k = 0; i + k < n; ++k) w |= static_cast<uint64_t>(p[i + k]) << (8 * k);
    take(w);
  }
  ascii = (high & highs) == 0;
  cr = crFound != 0;
}

static const String* finishString(String* rec) {
  std::string_view s = rec->View();
  bool ascii = false;
  bool cr = false;
  scanAsciiAndCr(s, ascii, cr);
  rec->Ascii = ascii;
  rec->Latin = rec->Ascii || BelowCombiningMarks(s);
  rec->OneByteClusters = rec->Ascii && (!cr || s.find("\r\n") == std::string_view::npos);
  rec->SetClusterCount(rec->OneByteClusters ? static_cast<int64_t>(s.size()) : -1);
  return rec;
}

const String* NewStringRecord(std::string_view s) {
  String* rec = allocString(s.size());
  if (!s.empty()) std::memcpy(const_cast<char*>(rec->Data()), s.data(), s.size());
  return finishString(rec);
}

std::optional<Value> NewStringJoined(std::string_view a, std::string_view b) {
  uint64_t size = static_cast<uint64_t>(a.size()) + b.size();
  if (!FitsInMemory(size + sizeof(String))) return std::nullopt;
  String* rec = allocString(size);
  char* data = const_cast<char*>(rec->Data());
  if (!a.empty()) std::memcpy(data, a.data(), a.size());
  if (!b.empty()) std::memcpy(data + a.size(), b.data(), b.size());
  return Value::Object(ValueKind::String, finishString(rec));
}

// Joins shorter than this get an exact-size record: spare room would save
// little copying and cost memory on every short text.
static constexpr uint64_t BufferMinBytes = 32;

// A buffered record over the first `size` bytes of `buf`. Traced, so that
// it keeps the buffer alive; the collector sees the pointer word behind the
// header.
static String* bufferedString(TextBuffer* buf, uint64_t size) {
  auto* rec = static_cast<String*>(GcAlloc(sizeof(String) + sizeof(TextBuffer*)));
  rec->Size = size;
  rec->Buffered = true;
  *reinterpret_cast<TextBuffer**>(rec + 1) = buf;
  return rec;
}

// `a` followed by `b` in a fresh buffer with room for as much again, or
// null when that room does not fit in memory (the caller then makes an
// exact-size record). `size` already passed the memory check.
static String* growInNewBuffer(const String& a, const String& b, uint64_t size) {
  const uint64_t capacity = size * 2;
  if (!FitsInMemory(capacity + sizeof(TextBuffer))) return nullptr;
  auto* buf = static_cast<TextBuffer*>(GcAllocAtomic(sizeof(TextBuffer) + capacity));
  buf->Capacity = capacity;
  buf->Used = size;
  if (a.Size != 0) std::memcpy(buf->Bytes(), a.Data(), a.Size);
  if (b.Size != 0) std::memcpy(buf->Bytes() + a.Size, b.Data(), b.Size);
  return bufferedString(buf, size);
}

std::optional<Value> NewStringJoined(const String& a, const String& b) {
  uint64_t size = a.Size + b.Size;
  if (!FitsInMemory(size + sizeof(String))) return std::nullopt;
  String* rec = nullptr;
  if (a.Buffered) {
    // `a` ends where its buffer's bytes end: nothing else has been written
    // behind it, so `b` can go there and `a` itself still sees only its own
    // bytes. A second join onto the same `a` finds Used past its end and
    // copies instead.
    TextBuffer* buf = a.Buffer();
    if (buf->Used == a.Size && b.Size <= buf->Capacity - buf->Used) {
      if (b.Size != 0) std::memcpy(buf->Bytes() + a.Size, b.Data(), b.Size);
      buf->Used = size;
      rec = bufferedString(buf, size);
    }
  }
  if (rec == nullptr && (a.Buffered || a.Joined) && size >= BufferMinBytes) {
    rec = growInNewBuffer(a, b, size);
  }
  if (rec == nullptr) {
    rec = allocString(size);
    char* data = const_cast<char*>(rec->Data());
    if (a.Size != 0) std::memcpy(data, a.Data(), a.Size);
    if (b.Size != 0) std::memcpy(data + a.Size, b.Data(), b.Size);
  }
  rec->Joined = true;
  TextFlags flags;
  flags.Add(a);
  flags.Add(b);
  flags.Put(*rec);
  return Value::Object(ValueKind::String, rec);
}

std::optional<Value> NewStringConcat(std::span<const Value> texts, const String* sep) {
  uint64_t size = 0;
  for (const Value& t : texts) size += t.AsString()->Size;
  if (sep != nullptr && !texts.empty()) size += uint64_t{sep->Size} * (texts.size() - 1);
  if (!FitsInMemory(size + sizeof(String))) return std::nullopt;
  String* rec = allocString(size);
  char* out = const_cast<char*>(rec->Data());
  TextFlags flags;
  auto add = [&](const String& s) {
    if (s.Size == 0) return;
    std::memcpy(out, s.Data(), s.Size);
    out += s.Size;
    flags.Add(s);
  };
  for (size_t i = 0; i < texts.size(); i++) {
    if (sep != nullptr && i > 0) add(*sep);
    add(*texts[i].AsString());
  }
  flags.Put(*rec);
  return Value::Object(ValueKind::String, rec);
}

Value NewString(std::string_view s, const TextFlags& flags) {
  String* rec = allocString(s.size());
  if (!s.empty()) std::memcpy(const_cast<char*>(rec->Data()), s.data(), s.size());
  flags.Put(*rec);
  return Value::Object(ValueKind::String, rec);
}

Value NewGanzText(int64_t v) {
  char digits[24];  // a sign and 19 digits fit
  auto r = std::to_chars(digits, digits + sizeof digits, v);
  const size_t n = static_cast<size_t>(r.ptr - digits);
  String* rec = allocString(n);
  std::memcpy(const_cast<char*>(rec->Data()), digits, n);
  rec->Ascii = rec->Latin = rec->OneByteClusters = true;
  rec->SetClusterCount(static_cast<int64_t>(n));
  return Value::Object(ValueKind::String, rec);
}

Value NewString(std::string_view s) { return Value::Object(ValueKind::String, NewStringRecord(s)); }

std::string_view CopyToHeap(std::string_view s) {
  if (s.empty()) return {};
  auto* bytes = static_cast<char*>(GcAllocAtomic(s.size()));
  std::memcpy(bytes, s.data(), s.size());
  return {bytes, s.size()};
}

// ---- containers ----

Value NewList(ValueVector items) {
  return Value::Object(ValueKind::List, GcNew<List>(std::move(items)));
}

// Stores of at least this size leave no word of the copy behind on the
// stack: a stale one would keep the store that was replaced alive. Below it
// the clearing would cost more than the memory it could give back.
static constexpr size_t ClearAfterStoreBytes = size_t{64} << 10;

// Not inlined, so that the words of the copy lie in frames that have
// returned before the stack is cleared.
[[gnu::noinline]] static void pushGrowing(ValueVector& items, Value v) { items.push_back(v); }

void List::allocCompact(uint64_t cap) {
  compact = static_cast<Block*>(GcAllocAtomic(sizeof(Block) + cap * itemBytes()));
  compact->Len = 0;
  compact->Capacity = cap;
}

void List::growCompact() {
  if (compact == nullptr) {
    allocCompact(8);
    return;
  }
  moveCompact();
  if (compact->Capacity * itemBytes() >= ClearAfterStoreBytes) platform::ClearDeadStack();
}

void List::moveCompact() {
  Block* old = compact;
  allocCompact(std::max<uint64_t>(8, old->Capacity * 2));
  compact->Len = old->Len;
  std::memcpy(compact + 1, old + 1, old->Len * itemBytes());
  // Only this list ever points at its block, and no item was handed out by
  // address: nothing keeps the old block once growCompact has cleared the
  // words this copy left on the stack, so that a list that grows by
  // doubling does not hold the sum of all its sizes.
  GcFree(old);
}

void List::appendGrowing(Value v) {
  pushGrowing(items, v);
  if (items.capacity() * sizeof(Value) >= ClearAfterStoreBytes) platform::ClearDeadStack();
}

void List::widen() {
  assert(store != Store::Values && items.empty());
  const uint64_t n = compact->Len;
  ValueVector v;
  v.reserve(n + 1);
  for (uint64_t i = 0; i < n; i++) v.push_back(At(i));
  GcFree(compact);
  compact = nullptr;
  store = Store::Values;
  items = std::move(v);
}

List* List::NewFilled(size_t n, Value v) {
  auto* l = GcNew<List>();
  if (v.IsBool() || v.IsSmallGanz()) {
    l->store = v.IsBool() ? Store::Bools : Store::Ganz;
    l->allocCompact(n);
    l->compact->Len = n;
    if (v.IsBool()) {
      std::memset(l->bytes(), v.AsBool() ? 1 : 0, n);
    } else {
      std::fill_n(l->words(), n, v.AsSmallGanz());
    }
  } else {
    l->items.assign(n, v);
  }
  return l;
}

List* List::Copy() const {
  auto* l = GcNew<List>();
  if (store == Store::Values) {
    l->items = items;
    return l;
  }
  l->store = store;
  l->allocCompact(compact->Len);
  l->compact->Len = compact->Len;
  std::memcpy(l->compact + 1, compact + 1, compact->Len * itemBytes());
  return l;
}

Value NewList(std::span<const Value> items) {
  return NewList(ValueVector(items.begin(), items.end()));
}

Value NewMap() { return Value::Object(ValueKind::Map, GcNew<Map>()); }

// Below this many keys a linear search beats hashing.
static constexpr size_t MapIndexThreshold = 8;

// A slot's first choice in a table of mask + 1 slots. It comes from the
// half of the hash the slot keeps, so growing moves slots without hashing
// a key again.
static size_t homeSlot(uint64_t slotOrHash, size_t mask) { return (slotOrHash >> 32) & mask; }

// The probes shared by the indexes of maps and of instance fields. Forced
// inline: a call for each lookup costs a map-heavy loop about 1 %.

// Puts `slot` in the first free place from its home on, in a table of
// mask + 1 slots that has a free one.
[[gnu::always_inline]] static inline void placeSlot(uint64_t* table, size_t mask, uint64_t slot) {
  size_t h = homeSlot(slot, mask);
  while (table[h] != 0) h = (h + 1) & mask;
  table[h] = slot;
}

// The number of the entry keyed exactly `key` through a table of mask + 1
// slots over `entries`, or -1.
[[gnu::always_inline]] static inline int64_t probeSlots(const uint64_t* table, size_t mask,
                                                        const Map::Entry* entries,
                                                        std::string_view key) {
  const uint64_t hash = HashText(key);
  for (size_t h = homeSlot(hash, mask);; h = (h + 1) & mask) {
    const uint64_t slot = table[h];
    if (slot == 0) return -1;
    if (SlotHashMatches(slot, hash) && SameText(entries[SlotEntry(slot)].Key->View(), key)) {
      return static_cast<int64_t>(SlotEntry(slot));
    }
  }
}

// Index tables of this many slots (1 MiB) and more live outside the
// collector's heap (see AllocOutside): each doubling replaces the whole
// table, and in the collector's heap the new one took a fresh run of pages
// that grew the heap by a step (800,000 text keys: 155 MB peak against 115
// outside). Smaller tables stay inside, whose pages are reused at once:
// fresh memory outside costs a page fault per 4 KiB, which made a loop
// filling maps of 5,000 keys twice as slow with tables from 64 KiB on.
static constexpr size_t OutsideIndexSlots = size_t{1} << 17;

void Map::rebuildIndex(size_t count) const {
  size_t slots = 16;
  while (slots < count * 2) slots *= 2;
  const size_t mask = slots - 1;
  const bool outside = slots >= OutsideIndexSlots;
  uint64_t* fresh;
  if (outside) {
    fresh = static_cast<uint64_t*>(platform::AllocOutside(slots * sizeof(uint64_t)));
  } else {
    fresh = static_cast<uint64_t*>(platform::GcAllocAtomic(slots * sizeof(uint64_t)));
    std::memset(fresh, 0, slots * sizeof(uint64_t));
  }
  if (index != nullptr) {
    for (size_t i = 0; i < indexSlots; i++) {
      if (index[i] != 0) placeSlot(fresh, mask, index[i]);
    }
  } else {
    for (size_t i = 0; i < entries.size(); i++) {
      placeSlot(fresh, mask, HashSlot(HashText(entries[i].Key->View()), i));
    }
  }
  releaseIndex();
  index = fresh;
  indexSlots = slots;
  indexOutside = outside;
  if (outside && !releaseWhenCollected) {
    releaseWhenCollected = platform::WhenUnreachable(const_cast<Map*>(this), releaseCollected);
  }
}

void Map::releaseIndex() const {
  if (indexOutside) platform::FreeOutside(index, indexSlots * sizeof(uint64_t));
  index = nullptr;
  indexSlots = 0;
  indexOutside = false;
}

void Map::releaseCollected(void* map, void*) { static_cast<Map*>(map)->releaseIndex(); }

int64_t Map::indexOf(std::string_view key) const {
  if (entries.size() <= MapIndexThreshold) {
    for (size_t i = 0; i < entries.size(); i++) {
      if (SameText(entries[i].Key->View(), key)) return static_cast<int64_t>(i);
    }
    return -1;
  }
  if (indexSlots < entries.size() * 2) rebuildIndex(entries.size());
  return probeSlots(index, indexSlots - 1, entries.data(), key);
}

const Value* Map::Find(std::string_view key) const {
  int64_t i = indexOf(key);
  return i < 0 ? nullptr : &entries[i].Val;
}

Value* Map::Find(std::string_view key) {
  int64_t i = indexOf(key);
  return i < 0 ? nullptr : &entries[i].Val;
}

void Map::Set(std::string_view key, Value v) {
  if (Value* slot = Find(key)) {
    *slot = v;
    return;
  }
  Set(NewStringRecord(key), v);
}

void Map::Set(const String* key, Value v) {
  const std::string_view text = key->View();
  if (entries.size() < MapIndexThreshold) {
    for (Entry& e : entries) {
      if (SameText(e.Key->View(), text)) {
        e.Val = v;
        return;
      }
    }
    entries.push_back(Entry{key, v});
    return;
  }
  // One probe both finds a present key and marks where a new one goes.
  if (indexSlots < (entries.size() + 1) * 2) rebuildIndex(entries.size() + 1);
  const size_t mask = indexSlots - 1;
  const uint64_t hash = HashText(text);
  size_t h = homeSlot(hash, mask);
  for (;; h = (h + 1) & mask) {
    uint64_t slot = index[h];
    if (slot == 0) break;
    if (SlotHashMatches(slot, hash) && SameText(entries[SlotEntry(slot)].Key->View(), text)) {
      entries[SlotEntry(slot)].Val = v;
      return;
    }
  }
  entries.push_back(Entry{key, v});
  index[h] = HashSlot(hash, entries.size() - 1);
}

bool Map::Delete(std::string_view key) {
  int64_t i = indexOf(key);
  if (i < 0) return false;
  entries.erase(entries.begin() + i);
  releaseIndex();
  return true;
}

void Class::SetMethod(std::string_view name, Function* fn) {
  for (Method& m : Methods) {
    if (m.Name == name) {
      m.Fn = fn;
      return;
    }
  }
  Methods.push_back(Method{name, fn});
}

// ---- other records ----

Value NewRange(const Range& r) { return Value::Object(ValueKind::Range, GcNew<Range>(r)); }

static Bytes* newBytesRecord(std::span<const uint8_t> bytes) {
  auto* rec = GcNew<Bytes>();
  rec->Size = bytes.size();
  rec->Data = static_cast<uint8_t*>(GcAllocAtomic(bytes.size()));
  if (!bytes.empty()) std::memcpy(rec->Data, bytes.data(), bytes.size());
  return rec;
}

Value NewBytes(std::span<const uint8_t> bytes) {
  return Value::Object(ValueKind::Bytes, newBytesRecord(bytes));
}

Value NewZeit(const Zeit& t) { return Value::Object(ValueKind::Zeit, GcNew<Zeit>(t)); }

// Inclusive bounds of the status codes that count as success.
static constexpr int64_t SuccessFirst = 200;
static constexpr int64_t SuccessLast = 299;

Value NewAntwort(int64_t status, std::span<const uint8_t> body, Map* header, int64_t dauerMs,
                 std::string_view url) {
  auto* rec = GcNew<Antwort>();
  rec->Status = status;
  rec->Bytes = newBytesRecord(body);
  rec->Header = header != nullptr ? header : NewMap().AsMap();
  rec->DauerMs = dauerMs;
  rec->URL = NewStringRecord(url);
  rec->Erfolgreich = status >= SuccessFirst && status <= SuccessLast;
  return Value::Object(ValueKind::Antwort, rec);
}

Value NewFehler(std::string_view nachricht, int64_t zeile, int64_t spalte) {
  auto* rec = GcNew<Fehler>();
  rec->Nachricht = NewStringRecord(nachricht);
  rec->Zeile = zeile;
  rec->Spalte = spalte;
  return Value::Object(ValueKind::Fehler, rec);
}

Value NewType(std::string_view name) {
  return Value::Object(ValueKind::Type, GcNew<Type>(Type{CopyToHeap(name)}));
}

Value NewBuiltin(std::string_view name, BuiltinFn fn, Value data) {
  return Value::Object(ValueKind::Builtin, GcNew<Builtin>(Builtin{name, fn, data}));
}

// ---- instances ----

// Room for this many fields behind a new instance whose class has not made
// one yet (its constructor has not finished) or whose constructor sets none.
static constexpr uint32_t DefaultFieldRoom = 4;
// The most fields a new instance gets room for; a class whose constructor
// sets more grows each instance's table once, as a map would.
static constexpr size_t MaxFieldRoom = 64;

// Two fields fit an 80-byte block of the collector, which adds a byte to
// each block: 80 bytes of record and fields would take 96.
static_assert(sizeof(Instance) + 2 * sizeof(FieldTable::Entry) < 80,
              "an instance record is its class and its field table");

Value NewInstance(runtime::Class* klass) {
  uint32_t room = DefaultFieldRoom;
  if (klass != nullptr && klass->FieldsHint > 0) {
    room = static_cast<uint32_t>(std::min(klass->FieldsHint, MaxFieldRoom));
  }
  // One zero-filled block: the record, then its first fields' room.
  const size_t front = sizeof(Instance) + FieldTable::indexWordBytes(room);
  auto* block = static_cast<char*>(GcAlloc(front + room * sizeof(FieldTable::Entry)));
  auto* rec = new (block) Instance();
  rec->Class = klass;
  rec->Fields.items = reinterpret_cast<FieldTable::Entry*>(block + front);
  rec->Fields.capacity = room;
  return Value::Object(ValueKind::Instance, rec);
}

FieldTable::Entry* FieldTable::newRoom(uint32_t room) {
  auto* block = static_cast<char*>(GcAlloc(indexWordBytes(room) + room * sizeof(Entry)));
  return reinterpret_cast<Entry*>(block + indexWordBytes(room));
}

void FieldTable::rebuildIndex() const {
  size_t slots = 32;
  while (slots < size_t{count} * 2) slots *= 2;
  auto* block = static_cast<uint64_t*>(GcAllocAtomic((slots + 1) * sizeof(uint64_t)));
  block[0] = slots;
  uint64_t* fresh = block + 1;
  std::fill(fresh, fresh + slots, 0);
  const size_t mask = slots - 1;
  for (uint32_t i = 0; i < count; i++) {
    placeSlot(fresh, mask, HashSlot(HashText(items[i].Key->View()), i));
  }
  setIndex(block);
}

int64_t FieldTable::IndexOf(std::string_view key) const {
  if (count <= IndexThreshold) {
    for (uint32_t i = 0; i < count; i++) {
      if (SameText(items[i].Key->View(), key)) return i;
    }
    return -1;
  }
  if (indexSlots() < size_t{count} * 2) rebuildIndex();
  return probeSlots(index() + 1, indexSlots() - 1, items, key);
}

const Value* FieldTable::Find(std::string_view key) const {
  const int64_t i = IndexOf(key);
  return i < 0 ? nullptr : &items[i].Val;
}

void FieldTable::appendSlow(const String* key, Value v) {
  if (count == capacity) {
    // The old room stays with the record (or goes to the collector); the
    // entries, and the index if there is one, move to a block twice as
    // large.
    const uint32_t grown = capacity < DefaultFieldRoom ? DefaultFieldRoom : capacity * 2;
    Entry* fresh = newRoom(grown);
    std::copy(items, items + count, fresh);
    uint64_t* built = index();
    items = fresh;
    capacity = grown;
    if (capacity > IndexThreshold) setIndex(built);
  }
  items[count] = Entry{key, v};
  count++;
  // An index in use takes the new field in while it has room.
  if (uint64_t* i = index(); i != nullptr && indexSlots() >= size_t{count} * 2) {
    placeSlot(i + 1, indexSlots() - 1, HashSlot(HashText(key->View()), count - 1));
  }
}

void Instance::noteShadowing(std::string_view name) {
  if (Class->FindMethod(name) != nullptr) Class->FieldShadowsMethod = true;
}

void Instance::SetField(std::string_view key, Value v) {
  if (Value* field = Fields.Find(key)) {
    *field = v;
    return;
  }
  AddField(FieldKey(key), v);
}

// Slots of the per-thread cache in front of the table of field keys: room
// for the names the busy constructors of a program set.
static constexpr size_t RecentFieldKeys = 64;

const String* FieldKey(std::string_view name) {
  // A constructor sets the same few names on every new instance, from the
  // same program text: a cache slot chosen by where the name's bytes lie
  // answers those without the table's lock and hash. A hit compares the
  // bytes, so a slot reused by another name is only a miss. The records
  // stay alive through the table.
  static thread_local const String* recent[RecentFieldKeys] = {};
  const String*& cached = recent[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % RecentFieldKeys];
  if (cached != nullptr && cached->View() == name) return cached;
  // The names come from program text, so the table stays small. It lives
  // in C++ memory, which the collector traces: the records stay alive. Never
  // destroyed, so that no exit-time destructor races a running script.
  static std::mutex lock;
  static auto* keys = new std::unordered_map<std::string_view, const String*>();
  std::lock_guard<std::mutex> hold(lock);
  auto it = keys->find(name);
  if (it != keys->end()) return cached = it->second;
  const String* key = NewStringRecord(name);
  keys->emplace(key->View(), key);
  return cached = key;
}

Value NewBoundMethod(Instance* receiver, Function* method, std::string_view name) {
  return Value::Object(ValueKind::BoundMethod,
                       GcNew<BoundMethod>(BoundMethod{receiver, method, name}));
}

// ---- type words and type values ----

std::string_view TypeName(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Nil:
      return "nichts";
    case ValueKind::Boolean:
      return "wahrheit";
    case ValueKind::Ganz:
      return "ganz";
    case ValueKind::Komma:
      return "komma";
    case ValueKind::Dezimal:
      return "dezimal";
    case ValueKind::Geld:
      return "Geld";
    case ValueKind::String:
      return "text";
    case ValueKind::List:
      return "liste";
    case ValueKind::Map:
      return "karte";
    case ValueKind::Range:
      return "bereich";
    case ValueKind::Bytes:
      return "Bytes";
    case ValueKind::Zeit:
      return "Zeit";
    case ValueKind::Antwort:
      return "Antwort";
    case ValueKind::Fehler:
      return "Fehler";
    case ValueKind::Type:
      return "typ";
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::BoundMethod:
      return "funktion";
    case ValueKind::Class:
      return "klasse";
    case ValueKind::Instance: {
      const Instance* inst = v.AsInstance();
      return inst->Class == nullptr ? std::string_view("instanz") : inst->Class->Name;
    }
    case ValueKind::Module:
      return "modul";
  }
  return "nichts";
}

// The global type constants in their registration order.
static constexpr std::string_view typeConstantNames[][2] = {
    {"Ganz", "ganz"},         {"Komma", "komma"},       {"Dezimal", "dezimal"}, {"Text", "text"},
    {"Wahrheit", "wahrheit"}, {"Nichts", "nichts"},     {"Liste", "liste"},     {"Karte", "karte"},
    {"Bereich", "bereich"},   {"Funktion", "funktion"}, {"Klasse", "klasse"},   {"Modul", "modul"},
    {"Typ", "typ"},           {"Geld", "Geld"},         {"Zeit", "Zeit"},       {"Bytes", "Bytes"},
    {"Antwort", "Antwort"},
};
static constexpr size_t TypeConstantCount = std::size(typeConstantNames);

// Made at the first call and kept for the whole run; the table itself is
// operator-new memory, which the collector traces.
static const std::vector<TypeConstant>& typeConstantTable() {
  static const auto* table = [] {
    auto* t = new std::vector<TypeConstant>();
    t->reserve(TypeConstantCount);
    for (const auto& names : typeConstantNames) {
      auto* rec = GcNew<Type>(Type{names[1]});
      t->push_back(TypeConstant{names[0], Value::Object(ValueKind::Type, rec)});
    }
    return t;
  }();
  return *table;
}

std::span<const TypeConstant> TypeConstants() { return typeConstantTable(); }

static Value sharedType(size_t i) { return typeConstantTable()[i].TypeValue; }

Value TypeValueFor(const Value& v) {
  // Positions in typeConstantNames.
  enum : size_t {
    GanzT,
    KommaT,
    DezimalT,
    TextT,
    WahrheitT,
    NichtsT,
    ListeT,
    KarteT,
    BereichT,
    FunktionT,
    KlasseT,
    ModulT,
    TypT,
    GeldT,
    ZeitT,
    BytesT,
    AntwortT
  };
  switch (v.Kind()) {
    case ValueKind::Nil:
      return sharedType(NichtsT);
    case ValueKind::Boolean:
      return sharedType(WahrheitT);
    case ValueKind::Ganz:
      return sharedType(GanzT);
    case ValueKind::Komma:
      return sharedType(KommaT);
    case ValueKind::Dezimal:
      return sharedType(DezimalT);
    case ValueKind::Geld:
      return sharedType(GeldT);
    case ValueKind::String:
      return sharedType(TextT);
    case ValueKind::List:
      return sharedType(ListeT);
    case ValueKind::Map:
      return sharedType(KarteT);
    case ValueKind::Range:
      return sharedType(BereichT);
    case ValueKind::Bytes:
      return sharedType(BytesT);
    case ValueKind::Zeit:
      return sharedType(ZeitT);
    case ValueKind::Antwort:
      return sharedType(AntwortT);
    case ValueKind::Type:
      return sharedType(TypT);
    case ValueKind::Class:
      return sharedType(KlasseT);
    case ValueKind::Module:
      return sharedType(ModulT);
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::BoundMethod:
      return sharedType(FunktionT);
    case ValueKind::Instance:
    case ValueKind::Fehler:
      return NewType(TypeName(v));
  }
  return sharedType(NichtsT);
}

// ---- number tests ----

bool IsNumber(const Value& v) {
  return v.Kind() == ValueKind::Ganz || v.Kind() == ValueKind::Komma ||
         v.Kind() == ValueKind::Dezimal;
}

bool IsNaN(const Value& v) { return v.IsKomma() && std::isnan(v.AsKomma()); }

std::optional<double> AsFloat(const Value& v) {
  if (!IsNumber(v)) return std::nullopt;
  return ToFloat(v);
}

// ---- module exports ----

// Below this many exports a scan beats hashing.
static constexpr size_t ExportIndexThreshold = 8;

void Module::rebuildExportIndex() {
  size_t slots = 32;
  while (slots < Exports.size() * 2) slots *= 2;
  exportIndex.assign(slots, 0);
  for (size_t i = 0; i < Exports.size(); i++) {
    size_t h = HashText(Exports[i]) & (slots - 1);
    while (exportIndex[h] != 0) h = (h + 1) & (slots - 1);
    exportIndex[h] = static_cast<uint32_t>(i + 1);
  }
}

bool Module::HasExport(std::string_view name) const {
  if (Exports.size() <= ExportIndexThreshold) {
    for (std::string_view e : Exports) {
      if (SameText(e, name)) return true;
    }
    return false;
  }
  size_t mask = exportIndex.size() - 1;
  for (size_t h = HashText(name) & mask;; h = (h + 1) & mask) {
    uint32_t slot = exportIndex[h];
    if (slot == 0) return false;
    if (SameText(Exports[slot - 1], name)) return true;
  }
}

void Module::AddExport(std::string_view name) {
  if (HasExport(name)) return;
  Exports.push_back(name);
  if (Exports.size() <= ExportIndexThreshold) return;
  // Keep the table at most half full, so that probes stay short.
  if (exportIndex.size() < Exports.size() * 2) {
    rebuildExportIndex();
    return;
  }
  size_t mask = exportIndex.size() - 1;
  size_t h = HashText(name) & mask;
  while (exportIndex[h] != 0) h = (h + 1) & mask;
  exportIndex[h] = static_cast<uint32_t>(Exports.size());
}

}  // namespace brumo::runtime
