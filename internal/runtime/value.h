// The script value: a 16-byte tagged pair, and the collector records of
// every kind that does not fit inline. Number records (big ganz, dezimal,
// Geld) and their constructors live in numbers.h.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/platform/heap.h"
#include "internal/runtime/fwd.h"

namespace brumo::parser {
struct Block;
struct FunctionParam;
}  // namespace brumo::parser

namespace brumo::runtime {

class Interpreter;
class Environment;

// The collector's allocation helpers, named in the runtime's namespace since
// every value record and every module allocates through them.
using platform::FitsInMemory;
using platform::GcAlloc;
using platform::GcAllocAtomic;
using platform::GcAllocator;
using platform::GcAtomicAllocator;
using platform::GcFree;
using platform::GcNew;

// The 21 kinds of script values. The order is not shown to users.
enum class ValueKind : uint8_t {
  Nil,
  Boolean,
  Ganz,   // inline when it fits 64 bits, else a BigGanz record
  Komma,  // always inline
  Dezimal,
  Geld,
  String,
  List,
  Map,
  Range,
  Bytes,
  Zeit,
  Antwort,
  Fehler,
  Type,
  Function,
  Builtin,
  Class,
  Instance,
  BoundMethod,
  Module,
};
inline constexpr int ValueKindCount = static_cast<int>(ValueKind::Module) + 1;

// A script value: the kind tag and an inline payload (nichts, a truth
// value, a ganz that fits 64 bits, a komma) or a pointer to a collector
// record. The pointer is stored untouched, so the collector sees it when it
// scans whatever memory holds the Value. The default value is nichts.
struct Value {
  constexpr Value() : kind(ValueKind::Nil), bigGanz(false), bits(0) {}

  static constexpr Value Nil() { return Value(); }
  static constexpr Value Bool(bool b) { return Value(ValueKind::Boolean, b ? 1 : 0); }
  static constexpr Value SmallGanz(int64_t i) { return Value(ValueKind::Ganz, i); }
  static Value Komma(double d) {
    Value v(ValueKind::Komma, 0);
    std::memcpy(&v.bits, &d, sizeof d);
    return v;
  }
  // A record of kind `k`; for ValueKind::Ganz the record is a BigGanz.
  static Value Object(ValueKind k, const void* record) {
    assert(record != nullptr && "a value record is never absent");
    Value v(k, 0);
    v.ptr = record;
    v.bigGanz = k == ValueKind::Ganz;
    return v;
  }

  ValueKind Kind() const { return kind; }
  bool IsNil() const { return kind == ValueKind::Nil; }
  bool IsBool() const { return kind == ValueKind::Boolean; }
  bool IsString() const { return kind == ValueKind::String; }
  bool IsList() const { return kind == ValueKind::List; }
  bool IsMap() const { return kind == ValueKind::Map; }
  bool IsGanz() const { return kind == ValueKind::Ganz; }
  bool IsSmallGanz() const {
    // The tag and the big-number flag are the first two bytes: one 16-bit
    // compare tests both, on the hottest check of every engine.
    static_assert(offsetof(Value, bigGanz) == offsetof(Value, kind) + 1);
    static_assert(std::endian::native == std::endian::little);
    uint16_t tag;
    std::memcpy(&tag, &kind, sizeof tag);
    return tag == static_cast<uint16_t>(ValueKind::Ganz);
  }
  bool IsBigGanz() const { return kind == ValueKind::Ganz && bigGanz; }
  bool IsKomma() const { return kind == ValueKind::Komma; }
  // True for records (everything but nichts, truth values, small ganz, komma).
  bool IsObject() const {
    return kind != ValueKind::Nil && kind != ValueKind::Boolean && kind != ValueKind::Komma &&
           !IsSmallGanz();
  }

  bool AsBool() const {
    assert(IsBool());
    return bits != 0;
  }
  int64_t AsSmallGanz() const {
    assert(IsSmallGanz());
    return bits;
  }
  double AsKomma() const {
    assert(IsKomma());
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  const BigGanz* AsBigGanz() const {
    assert(IsBigGanz());
    return static_cast<const BigGanz*>(ptr);
  }
  const Dezimal* AsDezimal() const { return record<Dezimal>(ValueKind::Dezimal); }
  const Geld* AsGeld() const { return record<Geld>(ValueKind::Geld); }
  const String* AsString() const { return record<String>(ValueKind::String); }
  List* AsList() const { return record<List>(ValueKind::List); }
  Map* AsMap() const { return record<Map>(ValueKind::Map); }
  const Range* AsRange() const { return record<Range>(ValueKind::Range); }
  Bytes* AsBytes() const { return record<Bytes>(ValueKind::Bytes); }
  const Zeit* AsZeit() const { return record<Zeit>(ValueKind::Zeit); }
  Antwort* AsAntwort() const { return record<Antwort>(ValueKind::Antwort); }
  const Fehler* AsFehler() const { return record<Fehler>(ValueKind::Fehler); }
  const Type* AsType() const { return record<Type>(ValueKind::Type); }
  Function* AsFunction() const { return record<Function>(ValueKind::Function); }
  const Builtin* AsBuiltin() const { return record<Builtin>(ValueKind::Builtin); }
  Class* AsClass() const { return record<Class>(ValueKind::Class); }
  Instance* AsInstance() const { return record<Instance>(ValueKind::Instance); }
  const BoundMethod* AsBoundMethod() const { return record<BoundMethod>(ValueKind::BoundMethod); }
  Module* AsModule() const { return record<Module>(ValueKind::Module); }

  // The text bytes of a String value.
  inline std::string_view Text() const;

  // The record pointer of an object value, or null for inline values.
  const void* RecordPointer() const { return IsObject() ? ptr : nullptr; }

  // Both values are the same record, or equal inline payloads of one kind.
  bool Identical(const Value& o) const {
    return kind == o.kind && bigGanz == o.bigGanz && bits == o.bits;
  }

  // Zeroes the payload of a value that is never read again, so that the
  // collector no longer finds its record where it scans memory word by
  // word (the native stack). The store stays even where the value's memory
  // goes out of use right after, where a plain store would be dropped.
  void ForgetForCollector() { *static_cast<volatile int64_t*>(&bits) = 0; }

 private:
  constexpr Value(ValueKind k, int64_t b) : kind(k), bigGanz(false), bits(b) {}
  template <class T>
  T* record(ValueKind k) const {
    assert(kind == k && "value of another kind");
    (void)k;
    return static_cast<T*>(const_cast<void*>(ptr));
  }

  ValueKind kind;
  bool bigGanz;
  union {
    int64_t bits;
    const void* ptr;
  };
};
static_assert(sizeof(Value) == 16, "a value is a tag and a payload word");
// Zero-filled collector memory (GcAlloc) reads as nichts.
static_assert(static_cast<int>(ValueKind::Nil) == 0);

using ValueVector = std::vector<Value, GcAllocator<Value>>;

// ---- records ----

// The growable byte store behind texts built by repeated joining. Bytes
// [0, Used) belong to texts already made; a join whose left text ends at
// Used writes the right text behind it in place, so `t += x` in a loop
// copies each byte about twice in all instead of once per join. Untraced:
// it holds bytes only.
struct TextBuffer {
  uint64_t Used;
  uint64_t Capacity;
  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

// A text: immutable UTF-8 bytes. Most records hold their bytes right behind
// the header in one untraced block. A record with Buffered set is a small
// traced block whose one word behind the header points at a TextBuffer;
// several such records may share a buffer, each seeing only its first Size
// bytes, which no later join changes. Flags computed once at construction
// make the common ASCII case of indexing and equality byte-cheap.
struct String {
  uint64_t Size;
  // Every byte is ASCII.
  bool Ascii : 1;
  // Every byte is its own grapheme cluster (ASCII without "\r\n").
  bool OneByteClusters : 1;
  // Every code point lies below U+0300 (no combining marks): the text is
  // its own NFC form, so equality is a byte compare.
  bool Latin : 1;
  // The bytes live in a TextBuffer (see above).
  bool Buffered : 1;
  // Made by a join: a further join onto it is likely one of a series, so
  // it gets a buffer with room to grow.
  bool Joined : 1;
  // The grapheme cluster count once something asked for it, else -1:
  // loops over länge(text) then count once. A count past 32 bits is not
  // kept (SetClusterCount), so that the header stays 16 bytes: a short
  // text and its header then fill 32 bytes of the collector, not 48.
  mutable int32_t ClusterCount;
  void SetClusterCount(int64_t n) const {
    ClusterCount = n <= INT32_MAX ? static_cast<int32_t>(n) : -1;
  }
  TextBuffer* Buffer() const {
    assert(Buffered);
    return *reinterpret_cast<TextBuffer* const*>(this + 1);
  }
  const char* Data() const {
    return Buffered ? Buffer()->Bytes() : reinterpret_cast<const char*>(this + 1);
  }
  std::string_view View() const { return {Data(), Size}; }
};

static_assert(sizeof(String) == 16, "a text's header is two words");

inline std::string_view Value::Text() const { return AsString()->View(); }

// The flags of a text made of whole pieces, worked out from the pieces'
// own: only "\r" + "\n" across a joint changes what they say.
struct TextFlags {
  bool Ascii = true;
  bool Latin = true;
  bool OneByteClusters = true;
  char Last = 0;  // the last byte so far, 0 before the first

  void Add(const String& s) {
    if (s.Size == 0) return;
    joint(s.Data()[0]);
    Ascii = Ascii && s.Ascii;
    Latin = Latin && s.Latin;
    OneByteClusters = OneByteClusters && s.OneByteClusters;
    Last = s.Data()[s.Size - 1];
  }
  // Bytes known to be ASCII without "\r".
  void AddPlainAscii(std::string_view s) {
    if (s.empty()) return;
    joint(s.front());
    Last = s.back();
  }
  void Put(String& rec) const {
    rec.Ascii = Ascii;
    rec.Latin = Latin;
    rec.OneByteClusters = OneByteClusters;
    rec.SetClusterCount(OneByteClusters ? static_cast<int64_t>(rec.Size) : -1);
  }

 private:
  void joint(char first) {
    if (Last == '\r' && first == '\n') OneByteClusters = false;
  }
};

// A list. While every item is a truth value, or every item a ganz that fits
// 64 bits, the items live in a compact block of one byte or one word each,
// which the collector does not scan: a sieve over two million truth values
// holds 2 MB instead of 32. The first item of another kind moves them to
// general storage for good. Values() hands out the general storage itself
// and keeps the list there from then on, so that a reference to it never
// goes stale; the engines' hot paths and the readers that take the items
// one by one (TryGet, At, Len) leave the store as it is.
class List {
 public:
  enum class Store : uint8_t { Values, Bools, Ganz };

  List() = default;
  explicit List(ValueVector v) : items(std::move(v)) {}

  size_t Len() const { return store == Store::Values ? items.size() : compact->Len; }
  bool Empty() const { return Len() == 0; }
  Store Storage() const { return store; }

  // The item at i into `out`; false (and `out` as it was) when i is past
  // the end. Hot paths pass the place the item goes to, not a local of
  // their own.
  bool TryGet(uint64_t i, Value& out) const {
    if (store == Store::Values) {
      if (i >= items.size()) return false;
      // All sixteen bytes at once: copied field by field, the value is put
      // together again from its parts wherever it is passed on whole.
      std::memcpy(static_cast<void*>(&out), static_cast<const void*>(&items[i]), sizeof(Value));
      return true;
    }
    if (i >= compact->Len) return false;
    out = store == Store::Bools ? Value::Bool(bytes()[i] != 0) : Value::SmallGanz(words()[i]);
    return true;
  }
  // The item at i < Len().
  Value At(size_t i) const {
    Value v;
    [[maybe_unused]] const bool in = TryGet(i, v);
    assert(in && "list position past the end");
    return v;
  }
  // Replaces the item at i with v; false (and nothing changed) when i is
  // past the end.
  bool TryPut(uint64_t i, const Value& v) {
    if (store == Store::Values) {
      if (i >= items.size()) return false;
      items[i] = v;
      return true;
    }
    if (i >= compact->Len) return false;
    if (store == Store::Bools && v.IsBool()) {
      bytes()[i] = v.AsBool() ? 1 : 0;
    } else if (store == Store::Ganz && v.IsSmallGanz()) {
      words()[i] = v.AsSmallGanz();
    } else {
      widen();
      items[i] = v;
    }
    return true;
  }
  void Append(Value v) {
    if (store == Store::Values) {
      if (items.capacity() != 0 || pinned || !(v.IsBool() || v.IsSmallGanz())) {
        if (items.size() == items.capacity()) {
          appendGrowing(v);
          return;
        }
        items.push_back(v);
        return;
      }
      store = v.IsBool() ? Store::Bools : Store::Ganz;
    } else if (!(store == Store::Bools ? v.IsBool() : v.IsSmallGanz())) {
      widen();
      items.push_back(v);
      return;
    }
    if (compact == nullptr || compact->Len == compact->Capacity) growCompact();
    if (store == Store::Bools) {
      bytes()[compact->Len++] = v.AsBool() ? 1 : 0;
    } else {
      words()[compact->Len++] = v.AsSmallGanz();
    }
  }
  // The general storage, for code that works on the values directly; the
  // list stays there from now on.
  ValueVector& Values() {
    if (store != Store::Values) widen();
    pinned = true;
    return items;
  }
  // The items of a compact store of ganz, for sorting in place.
  std::span<int64_t> GanzItems() {
    assert(store == Store::Ganz);
    return {words(), compact->Len};
  }

  // A list of n copies of v: compact when v is a truth value or a small
  // ganz.
  static List* NewFilled(size_t n, Value v);
  // A list of the same items in the same store.
  List* Copy() const;

 private:
  // The compact block: its length and capacity in items, then the items.
  // The length lives here rather than in the list so that the record stays
  // within 40 bytes (48 of the collector's, with its extra byte).
  struct Block {
    uint64_t Len;
    uint64_t Capacity;
  };
  uint8_t* bytes() const { return reinterpret_cast<uint8_t*>(compact + 1); }
  int64_t* words() const { return reinterpret_cast<int64_t*>(compact + 1); }
  size_t itemBytes() const { return store == Store::Bools ? 1 : sizeof(int64_t); }
  // A compact block with room for `cap` items of the current store.
  void allocCompact(uint64_t cap);
  void growCompact();
  // Moves the items to a compact block twice the size. Not inlined, so
  // that no word of the old block is left in growCompact's frame.
  [[gnu::noinline]] void moveCompact();
  // Append to a full general store: moves the items to a store twice the
  // size.
  void appendGrowing(Value v);
  // Moves the items to general storage.
  void widen();

  ValueVector items;
  // Untraced collector memory, owned by this list alone; set whenever the
  // store is a compact one.
  Block* compact = nullptr;
  Store store = Store::Values;
  // Values() handed out the general storage.
  bool pinned = false;
};
static_assert(sizeof(List) <= 40, "a list record fills 48 bytes of the collector");

// Keys in insertion order with their values; small maps are searched
// linearly, larger ones through a hash index built on demand.
class Map {
 public:
  struct Entry {
    const String* Key;
    Value Val;
  };

  Map() = default;
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;
  ~Map() { releaseIndex(); }

  // The value under exactly `key` (bytes equal), or null.
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  std::optional<Value> Get(std::string_view key) const {
    const Value* v = Find(key);
    return v == nullptr ? std::nullopt : std::optional<Value>(*v);
  }
  // Replaces the value of a present key in place; appends a new key.
  void Set(std::string_view key, Value v);
  void Set(const String* key, Value v);
  // Removes a key, keeping the order of the others; false when absent.
  bool Delete(std::string_view key);
  size_t Len() const { return entries.size(); }
  // The entries in key order; the Key pointers stay valid for the map's life.
  std::span<const Entry> Entries() const { return {entries.data(), entries.size()}; }
  std::span<Entry> Entries() { return {entries.data(), entries.size()}; }
  void Reserve(size_t n) { entries.reserve(n); }

 private:
  int64_t indexOf(std::string_view key) const;
  // Sizes the index for `count` entries and fills it with the present ones.
  void rebuildIndex(size_t count) const;
  // Drops the index, freeing it if it lives outside the collector's heap.
  void releaseIndex() const;
  // The collector's call for a map it found unreachable.
  static void releaseCollected(void* map, void* data);

  std::vector<Entry, GcAllocator<Entry>> entries;
  // Open-addressing table of indexSlots HashSlot values (0 = empty slot),
  // each in the home slot its upper half names; null until the map grows
  // past a few keys and after a deletion. Plain numbers, so the collector
  // skips it. Large tables (indexOutside) are memory outside the collector's
  // heap that this map alone owns: freed when replaced, when the map is
  // destroyed, and through the collector's call once the map is unreachable
  // (releaseWhenCollected says it is registered).
  mutable uint64_t* index = nullptr;
  mutable size_t indexSlots = 0;
  mutable bool indexOutside = false;
  mutable bool releaseWhenCollected = false;
};

struct Range {
  bool HasStart = false;
  bool HasEnd = false;
  int64_t Start = 0;
  int64_t End = 0;  // inclusive
};

struct Bytes {
  uint64_t Size = 0;
  uint8_t* Data = nullptr;  // untraced collector memory
  std::span<const uint8_t> View() const { return {Data, Size}; }
};

// A point in time with its zone: seconds and nanoseconds since the Unix
// epoch (UTC), and the zone's offset east of UTC at that point.
struct Zeit {
  int64_t Seconds = 0;
  int32_t Nanos = 0;
  int32_t OffsetSeconds = 0;
  const String* Zone = nullptr;  // zone name, null for a fixed offset
};

struct Antwort {
  int64_t Status = 0;
  runtime::Bytes* Bytes = nullptr;  // the body
  Map* Header = nullptr;
  int64_t DauerMs = 0;
  const String* URL = nullptr;
  bool Erfolgreich = false;
  const String* inhaltCache = nullptr;  // null until `inhalt` is read
};

struct Fehler {
  const String* Nachricht = nullptr;
  int64_t Zeile = 0;
  int64_t Spalte = 0;
};

struct Type {
  std::string_view Name;  // static text or collector memory
};

// A script function. Params and Body point into the syntax tree, which
// lives for the whole run.
struct Function {
  std::string_view Name;  // empty for a function literal
  const std::vector<parser::FunctionParam>* Params = nullptr;
  const parser::Block* Body = nullptr;  // null for a bytecode-only function
  Environment* Closure = nullptr;
  std::string_view Doc;
  Class* DefiningClass = nullptr;
  const void* Bytecode = nullptr;  // the bytecode machine's own records
  void* Upvalues = nullptr;
  bool rkBerechnet = false;
  int32_t rkZiel = 0;  // a zahltyp::Kind
  bool rkWall = false;
  // What the tree-walker found out about Params and Body, filled on the
  // first call (0: not yet); its own bit set.
  uint8_t TreeFacts = 0;
};

// A native function: its value or its error. A plain error (base::Error)
// becomes a runtime error at the call, WrapBuiltinError deciding whether a
// script can catch it; any other error (one of a script function it called
// back) passes on unchanged.
using BuiltinFn = base::Result<Value, EvalError> (*)(Interpreter& interp,
                                                     std::span<const Value> args);

// A module member (module_api.h): its arguments and the call's context to
// a value or an error, which passes on unchanged when it is no plain error.
class MemberCall;
using MemberFn = base::Result<Value, EvalError> (*)(MemberCall& call, std::span<const Value> args);

struct Builtin {
  std::string_view Name;   // "länge", or "modul.funktion"
  BuiltinFn Fn = nullptr;  // a built-in of the language; null for a module member
  // Data the function reads through its own Builtin (kept reachable here).
  Value Data;
  MemberFn Member = nullptr;  // a module member; null for a built-in
  // The member's module state: collector memory or static, reachable here.
  void* State = nullptr;
};

struct Class {
  struct Method {
    std::string_view Name;
    Function* Fn;
  };
  std::string_view Name;
  std::vector<Method, GcAllocator<Method>> Methods;
  Class* Parent = nullptr;
  std::string_view Doc;
  // How many fields its instances came out of `neu` with, at most: a new
  // instance has room for that many behind its record.
  size_t FieldsHint = 0;
  // Whether an instance of this class has ever had a field named like one
  // of its methods (its parents' included). Until then a method call needs
  // no search of the receiver's fields, since a field would shadow it.
  bool FieldShadowsMethod = false;

  // The method defined by this class itself (not its parents), or null.
  Function* OwnMethod(std::string_view name) const {
    for (const Method& m : Methods) {
      if (m.Name == name) return m.Fn;
    }
    return nullptr;
  }
  // Enters or replaces a method.
  void SetMethod(std::string_view name, Function* fn);
  // The method of this class or its nearest parent that has one, or null.
  Function* FindMethod(std::string_view name) const {
    for (const Class* c = this; c != nullptr; c = c->Parent) {
      if (Function* f = c->OwnMethod(name)) return f;
    }
    return nullptr;
  }
};

// The key record of a field name: one record per distinct name for the
// whole run. Every key in a FieldTable is one of these, so a key is told
// by its pointer.
const String* FieldKey(std::string_view name);

// The fields of an instance, in the order they were first set; a field is
// never removed. The first ones live in room right behind the instance
// record (one allocation per instance); more move to a collector block of
// their own. Lookups search linearly while there are few fields, then
// through a hash index built on demand.
//
// The record is three words, so that an instance of two fields takes an
// 80-byte block of the collector (which adds a byte to every block): the
// index has no member of its own. Room for more fields than a linear
// search serves has one word in front of its first entry, which points to
// the index once it is built.
class FieldTable {
 public:
  using Entry = Map::Entry;

  // The value of the field named exactly `key` (bytes equal), or null.
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const FieldTable*>(this)->Find(key));
  }
  // The place of the field whose key is `key` (a FieldKey record), or -1.
  int64_t IndexOfKey(const String* key) const {
    if (count > IndexThreshold) return IndexOf(key->View());
    for (uint32_t i = 0; i < count; i++) {
      if (items[i].Key == key) return i;
    }
    return -1;
  }
  // Appends a field the caller knows to be absent; `key` is its FieldKey.
  void Append(const String* key, Value v) {
    assert(key == FieldKey(key->View()) && "field keys are the names' shared records");
    if (count == capacity || capacity > IndexThreshold) {
      appendSlow(key, v);
      return;
    }
    items[count++] = Entry{key, v};
  }
  // The place of the field named `key` in Entries(), or -1.
  int64_t IndexOf(std::string_view key) const;
  size_t Len() const { return count; }
  std::span<const Entry> Entries() const { return {items, count}; }
  std::span<Entry> Entries() { return {items, count}; }

 private:
  friend Value NewInstance(Class* klass);
  // Up to this many fields a linear search beats hashing.
  static constexpr uint32_t IndexThreshold = 8;
  // Append when the room is full or an index must take the field in.
  void appendSlow(const String* key, Value v);
  void rebuildIndex() const;

  // Room for `room` entries, with the word for the index in front where
  // the room needs one; zero-filled. The block starts one word before the
  // result in that case.
  static Entry* newRoom(uint32_t room);
  static size_t indexWordBytes(uint32_t room) {
    return room > IndexThreshold ? sizeof(uint64_t*) : 0;
  }
  // Open-addressing table of HashSlot values (0 = empty) in untraced
  // memory, behind a first word that holds the number of slots; null while
  // there are few fields or none is built yet.
  uint64_t* index() const {
    return capacity > IndexThreshold ? reinterpret_cast<uint64_t* const*>(items)[-1] : nullptr;
  }
  void setIndex(uint64_t* block) const { reinterpret_cast<uint64_t**>(items)[-1] = block; }
  size_t indexSlots() const {
    const uint64_t* i = index();
    return i == nullptr ? 0 : i[0];
  }

  Entry* items = nullptr;  // the room behind the record, or a block of its own
  uint32_t count = 0;
  uint32_t capacity = 0;
};

struct Instance {
  runtime::Class* Class = nullptr;
  FieldTable Fields;
  // Sets a field: replaces the value of a present one, else appends it
  // (noting on the class when the name is also one of its methods).
  void SetField(const String* key, Value v) { SetField(key->View(), v); }
  void SetField(std::string_view key, Value v);
  // Appends a field the caller knows to be absent, `key` being its FieldKey,
  // noting a shadowed method unless `noMethod` says the name is known to be
  // none of the class's.
  void AddField(const String* key, Value v, bool noMethod = false) {
    if (!noMethod && Class != nullptr && !Class->FieldShadowsMethod) noteShadowing(key->View());
    Fields.Append(key, v);
  }

 private:
  void noteShadowing(std::string_view name);
};

struct BoundMethod {
  Instance* Receiver = nullptr;
  Function* Method = nullptr;
  std::string_view Name;
};

struct Module {
  std::string_view Name;
  std::string_view Path;  // the cache key
  Environment* Env = nullptr;
  std::vector<std::string_view, GcAllocator<std::string_view>> Exports;
  std::string_view Doc;
  bool HasExport(std::string_view name) const;
  // Appends `name` unless it is exported already.
  void AddExport(std::string_view name);

 private:
  // Exports by name, so that a module of many exports loads and answers
  // member access in constant time per name. Open addressing over indexes
  // into Exports plus one (0 = empty); built once the module exports more
  // than a few names.
  std::vector<uint32_t, GcAllocator<uint32_t>> exportIndex;
  void rebuildExportIndex();
};

// ---- constructors ----

// A new text holding a copy of `s`.
Value NewString(std::string_view s);
// A new text of `a` followed by `b`, copied once; nullopt when the result
// could never fit in memory (the caller reports it as a runtime error).
std::optional<Value> NewStringJoined(std::string_view a, std::string_view b);
// The same for two text records, with the result's flags worked out from
// theirs instead of a scan of the result.
std::optional<Value> NewStringJoined(const String& a, const String& b);
// One text of all of `texts` (each a text value) in order, with `sep`
// between each two when it is given, copied once, with the flags worked out
// from theirs; nullopt when it could never fit in memory.
std::optional<Value> NewStringConcat(std::span<const Value> texts, const String* sep = nullptr);
// A new text holding a copy of `s`, whose flags the caller worked out.
Value NewString(std::string_view s, const TextFlags& flags);
// The decimal digits of `v` as a new text.
Value NewGanzText(int64_t v);
// The record alone, for fields that hold a text.
const String* NewStringRecord(std::string_view s);
// A copy of `s` in collector memory that lives as long as anything names it.
std::string_view CopyToHeap(std::string_view s);
Value NewList(ValueVector items);
Value NewList(std::span<const Value> items);
Value NewMap();
Value NewRange(const Range& r);
Value NewBytes(std::span<const uint8_t> bytes);
Value NewZeit(const Zeit& t);
// An absent header becomes an empty map; Erfolgreich is 200 <= status <= 299.
Value NewAntwort(int64_t status, std::span<const uint8_t> body, Map* header, int64_t dauerMs,
                 std::string_view url);
Value NewFehler(std::string_view nachricht, int64_t zeile, int64_t spalte);
Value NewType(std::string_view name);
Value NewBuiltin(std::string_view name, BuiltinFn fn, Value data = Value());
Value NewInstance(Class* klass);
Value NewBoundMethod(Instance* receiver, Function* method, std::string_view name);
inline Value BoolValue(bool b) { return Value::Bool(b); }

// The shared single values.
inline constexpr Value Nichts = Value();
inline constexpr Value True = Value::Bool(true);
inline constexpr Value False = Value::Bool(false);

// The seventeen shared type values, by name ("ganz" … "Antwort").
// TypeValues lists them in the order of the global type constants.
struct TypeConstant {
  std::string_view ConstantName;  // "Ganz"
  Value TypeValue;                // a Type whose Name is "ganz"
};
std::span<const TypeConstant> TypeConstants();

// ---- shared operations ----

// The value's type word ("ganz", "liste", the class name of an instance).
std::string_view TypeName(const Value& v);
// The text form of a value. DisplayText fails with a German error for a
// list or map that contains itself or nests deeper than MaxNesting, and for
// a number whose text would not fit in memory (then `tooBig` is set, when
// given); use it where a script asks for the text (sag, interpolation,
// als_text). Display never fails: there a container met again on its own
// path shows as "[...]" or "{...}" (for messages and traces).
base::Result<std::string> DisplayText(const Value& v, bool* tooBig = nullptr);
std::string Display(const Value& v);
// Display appended to `out`.
void AppendDisplay(std::string& out, const Value& v);
// The start of Display(v), at most `maxBytes` bytes and ending on a whole
// code point; `cut` tells whether anything was left out. Costs time and
// memory in proportion to maxBytes, however large the value is.
std::string DisplayPrefix(const Value& v, size_t maxBytes, bool& cut);
// The shared type value for `typ`, or a new Type named after the value.
Value TypeValueFor(const Value& v);

// Structural equality. Numbers by value across ganz/komma/dezimal; texts
// NFC-aware. ValuesEqualChecked fails with a German error on containers
// nested deeper than MaxNesting (such as two lists that hold themselves);
// ValuesEqual answers false there.
base::Result<bool> ValuesEqualChecked(const Value& a, const Value& b);
bool ValuesEqual(const Value& a, const Value& b);
// Lists and maps copied to any depth up to MaxNesting; every other value
// is shared. Fails with a German error on deeper or self-containing data.
base::Result<Value> DeepCopy(const Value& v);
// Numeric ordering −1/0/1 for the modules; plain errors for non-numbers and
// for komma against dezimal.
base::Result<int> CompareValues(const Value& a, const Value& b);

bool IsNumber(const Value& v);
bool IsNaN(const Value& v);
// A number as the nearest double; nullopt for other values.
std::optional<double> AsFloat(const Value& v);

// How deep display, equality and copy follow nested lists and maps before
// they stop; deeper data is almost always a container that holds itself.
inline constexpr int MaxNesting = 10000;

}  // namespace brumo::runtime
