// Text forms, equality, deep copy and type values of the value model.
#include "internal/runtime/value.h"
#include "internal/platform/asan.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/text.h"

// With GC_THREADS, pthread_create is the collector's wrapper, which
// registers the new thread so that its stack is scanned.
#define GC_THREADS
#include <gc.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

// Number values built directly, independent of the arithmetic layer.
static Value ganzValue(int64_t i) { return Value::SmallGanz(i); }
static Value komma(double d) { return Value::Komma(d); }
static Value dezimal(int64_t c, int32_t e) {
  return Value::Object(ValueKind::Dezimal, MakeDezimal(c, e));
}

static Value geld(int64_t c, int32_t e, std::string_view currency) {
  return Value::Object(ValueKind::Geld, MakeGeld(MakeDezimal(c, e), currency));
}

static Value list(std::vector<Value> items) { return NewList(std::span<const Value>(items)); }

static Value map(std::vector<std::pair<std::string, Value>> entries) {
  Value m = NewMap();
  for (auto& [k, v] : entries) m.AsMap()->Set(k, v);
  return m;
}

static Value bytesOf(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; i++) b[i] = static_cast<uint8_t>(i * 17);
  return NewBytes(b);
}

// Walking 10,000 nested values takes more than a test thread's 8 MB of
// stack once the sanitizer's checks are compiled in; brumo itself runs such
// work on its large stack, so these tests do too.
static void onLargeStack(const std::function<void()>& work) {
  struct Job {
    const std::function<void()>* work;
  } job{&work};
  auto run = [](void* arg) -> void* {
    (*static_cast<Job*>(arg)->work)();
    return nullptr;
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size_t{256} << 20);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
}

static Class* newClass(std::string_view name) {
  auto* c = GcNew<Class>();
  c->Name = name;
  return c;
}

TEST(Display, TextFormsOfEveryKind) {
  Class* punkt = newClass("Punkt");
  auto* fn = GcNew<Function>();
  fn->Name = "f";
  auto* lambda = GcNew<Function>();
  auto* mod = GcNew<Module>();
  mod->Name = "mathe";
  Zeit t{};
  t.Seconds = 1709298309;  // 2024-03-01T13:05:09Z
  t.OffsetSeconds = 3600;
  Zeit utc{};
  Zeit before{};
  before.Seconds = -1;
  Zeit west{};
  west.OffsetSeconds = -19800;
  Zeit leap{};
  leap.Seconds = 951827696;  // 2000-02-29T12:34:56Z
  struct Case {
    Value v;
    std::string display, type;
  };
  const Case cases[] = {
      {Nichts, "nichts", "nichts"},
      {True, "wahr", "wahrheit"},
      {False, "falsch", "wahrheit"},
      {ganzValue(-42), "-42", "ganz"},
      {komma(2.0), "2.0", "komma"},
      {NewString("grüße \"du\""), "grüße \"du\"", "text"},
      {list({NewString("a"), ganzValue(1)}), "[\"a\", 1]", "liste"},
      {list({NewString("sagt \"hi\"\n")}), "[\"sagt \\\"hi\\\"\\n\"]", "liste"},
      {list({list({}), map({})}), "[[], {}]", "liste"},
      {map({{"k", NewString("v")}, {"n", ganzValue(2)}}), "{\"k\": \"v\", \"n\": 2}", "karte"},
      {NewRange(Range{true, true, 1, 5}), "1..5", "bereich"},
      {NewRange(Range{false, true, 0, 5}), "..5", "bereich"},
      {NewRange(Range{true, false, -3, 0}), "-3..", "bereich"},
      {NewRange(Range{}), "..", "bereich"},
      {bytesOf(3), "bytes(001122)", "Bytes"},
      {bytesOf(16), "bytes(00112233445566778899aabbccddeeff)", "Bytes"},
      {bytesOf(17), "bytes(00112233445566778899aabbccddeeff… 17 bytes)", "Bytes"},
      {NewZeit(t), "2024-03-01T14:05:09+01:00", "Zeit"},
      {NewZeit(utc), "1970-01-01T00:00:00Z", "Zeit"},
      {NewZeit(before), "1969-12-31T23:59:59Z", "Zeit"},
      {NewZeit(west), "1969-12-31T18:30:00-05:30", "Zeit"},
      {NewZeit(leap), "2000-02-29T12:34:56Z", "Zeit"},
      {NewAntwort(404, bytesOf(5).AsBytes()->View(), nullptr, 12, "http://x"),
       "antwort(404, 5 bytes, 12ms)", "Antwort"},
      {NewFehler("kaputt", 3, 4), "kaputt", "Fehler"},
      {NewType("ganz"), "ganz", "typ"},
      {Value::Object(ValueKind::Function, fn), "<funktion f>", "funktion"},
      {Value::Object(ValueKind::Function, lambda), "<funktion>", "funktion"},
      {NewBuiltin("text.teile", nullptr), "<eingebaut text.teile>", "funktion"},
      {Value::Object(ValueKind::Class, punkt), "<klasse Punkt>", "klasse"},
      {NewInstance(punkt), "<Punkt>", "Punkt"},
      {NewInstance(nullptr), "<instanz>", "instanz"},
      {NewBoundMethod(NewInstance(punkt).AsInstance(), fn, "laenge"), "<methode Punkt.laenge>",
       "funktion"},
      {NewBoundMethod(nullptr, fn, "x"), "<methode>", "funktion"},
      {Value::Object(ValueKind::Module, mod), "<modul mathe>", "modul"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(Display(c.v), c.display);
    EXPECT_EQ(TypeName(c.v), c.type);
    auto checked = DisplayText(c.v);
    ASSERT_TRUE(checked.ok());
    EXPECT_EQ(*checked, c.display);
  }
}

TEST(Display, SelfContainingContainersEnd) {
  onLargeStack([] {
    Value xs = list({ganzValue(1)});
    xs.AsList()->Values().push_back(xs);
    Value m = map({{"ich", Nichts}});
    m.AsMap()->Set("ich", m);
    Value deep = list({});
    for (int i = 0; i < MaxNesting + 5; i++) deep = list({deep});

    EXPECT_EQ(Display(xs), "[1, [...]]");
    EXPECT_EQ(Display(m), "{\"ich\": {...}}");
    struct Case {
      Value v;
      std::string error;
    };
    const Case cases[] = {
        {xs, "Anzeige nicht möglich: liste enthält sich selbst"},
        {m, "Anzeige nicht möglich: karte enthält sich selbst"},
        {deep, "Anzeige nicht möglich: Wert ist tiefer als 10000 Ebenen verschachtelt"},
    };
    for (const Case& c : cases) {
      auto r = DisplayText(c.v);
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().Text(), c.error);
    }
    // The same list twice, without a cycle, is no error.
    Value inner = list({ganzValue(7)});
    EXPECT_EQ(*DisplayText(list({inner, inner})), "[[7], [7]]");
  });
}

TEST(ValuesEqual, ComparesByKindRules) {
  Class* punkt = newClass("Punkt");
  Class* ganzKlasse = newClass("ganz");
  Value b1 = bytesOf(3);
  Value inst = NewInstance(punkt);
  Value ganzType = TypeValueFor(ganzValue(1));
  struct Case {
    std::string name;
    Value a, b;
    bool equal;
  };
  const Case cases[] = {
      {"ganz und komma gleichen Werts", ganzValue(2), komma(2.0), true},
      {"ganz und komma verschieden", ganzValue(2), komma(2.5), false},
      {"NaN", komma(NAN), komma(NAN), false},
      {"dezimal und ganz", dezimal(200, -2), ganzValue(2), true},
      {"komma und dezimal nie", komma(1.5), dezimal(15, -1), false},
      {"Geld 1.5 und 1.50", geld(15, -1, "EUR"), geld(150, -2, "EUR"), true},
      {"Geld andere Währung", geld(15, -1, "EUR"), geld(15, -1, "USD"), false},
      {"listen mit ganz und komma", list({ganzValue(1), ganzValue(2)}),
       list({ganzValue(1), komma(2.0)}), true},
      {"listen verschiedener Länge", list({ganzValue(1)}), list({}), false},
      {"karten in anderer Reihenfolge", map({{"a", ganzValue(1)}, {"b", True}}),
       map({{"b", True}, {"a", ganzValue(1)}}), true},
      {"karten mit anderem Wert", map({{"a", ganzValue(1)}}), map({{"a", ganzValue(2)}}), false},
      {"text NFC", NewString("\u00E9"), NewString("e\u0301"), true},
      {"text und liste", NewString("[]"), list({}), false},
      {"typ und Konstante", ganzType, TypeConstants()[0].TypeValue, true},
      {"typ und klasse gleichen Namens", NewType("Punkt"), Value::Object(ValueKind::Class, punkt),
       true},
      {"klasse und typ", Value::Object(ValueKind::Class, punkt), NewType("Punkt"), true},
      {"instanz einer Klasse namens ganz", NewInstance(ganzKlasse), ganzValue(1), false},
      {"dieselbe instanz", inst, inst, true},
      {"zwei instanzen", NewInstance(punkt), NewInstance(punkt), false},
      {"gleiche Bytes, zwei Records", bytesOf(3), bytesOf(3), false},
      {"derselbe Bytes-Record", b1, b1, true},
      {"bereiche", NewRange(Range{true, true, 1, 3}), NewRange(Range{true, true, 1, 3}), true},
      {"offene bereiche", NewRange(Range{true, false, 1, 3}), NewRange(Range{true, false, 1, 4}),
       false},
      {"nichts", Nichts, Nichts, true},
      {"wahrheiten", True, BoolValue(true), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValuesEqual(c.a, c.b), c.equal);
  }
}

TEST(ValuesEqual, SelfContainingListsFailCleanly) {
  onLargeStack([] {
    Value a = list({});
    a.AsList()->Values().push_back(a);
    Value b = list({});
    b.AsList()->Values().push_back(b);
    auto r = ValuesEqualChecked(a, b);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().Text(),
              "Vergleich nicht möglich: Werte sind tiefer als 10000 Ebenen verschachtelt");
    EXPECT_FALSE(ValuesEqual(a, b));
  });
}

TEST(DeepCopy, CopiesContainersSharesTheRest) {
  Value inst = NewInstance(newClass("K"));
  Value inner = list({ganzValue(1)});
  Value src = list({inst, inner, map({{"x", inner}})});
  auto copy = DeepCopy(src);
  ASSERT_TRUE(copy.ok());
  EXPECT_TRUE(ValuesEqual(*copy, src));
  const ValueVector& items = copy->AsList()->Values();
  EXPECT_TRUE(items[0].Identical(inst));
  EXPECT_FALSE(items[1].Identical(inner));
  inner.AsList()->Values().push_back(ganzValue(2));
  EXPECT_EQ(Display(*copy), "[<K>, [1], {\"x\": [1]}]");

  Value cyc = map({});
  cyc.AsMap()->Set("selbst", list({cyc}));
  auto r = DeepCopy(cyc);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Text(), "Kopie nicht möglich: karte enthält sich selbst");
}

// The compact stores hold exactly the values a general list would, and a
// value of another kind moves the items over without losing one.
TEST(List, KeepsTruthValuesAndSmallGanzCompactUntilAnotherKindComes) {
  struct Case {
    const char* name;
    Value a, b;   // two values the store keeps
    Value other;  // one it cannot
    List::Store store;
  };
  const Case cases[] = {
      {"truth values", True, False, ganzValue(1), List::Store::Bools},
      {"ganz", ganzValue(INT64_MIN), ganzValue(INT64_MAX), komma(1.0), List::Store::Ganz},
      {"ganz, then a truth value", ganzValue(0), ganzValue(-1), True, List::Store::Ganz},
      {"ganz, then a big one", ganzValue(7), ganzValue(8),
       *ParseGanzRaw("123456789012345678901234567890"), List::Store::Ganz},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool viaAppend : {true, false}) {
      constexpr size_t N = 1000;
      List* l = viaAppend ? GcNew<List>() : List::NewFilled(N, c.a);
      std::vector<Value> want(N, c.a);
      for (size_t i = 0; i < N; i++) {
        if (i % 3 == 1) want[i] = c.b;
        if (viaAppend) {
          l->Append(want[i]);
        } else if (i % 3 == 1) {
          ASSERT_TRUE(l->TryPut(i, c.b));
        }
      }
      EXPECT_EQ(l->Storage(), c.store);
      Value got;
      EXPECT_FALSE(l->TryGet(N, got));
      EXPECT_FALSE(l->TryPut(N, c.a));
      List* copy = l->Copy();
      const Value lastBefore = want[N - 1];
      ASSERT_TRUE(l->TryPut(N - 1, c.other));
      want[N - 1] = c.other;
      EXPECT_EQ(l->Storage(), List::Store::Values);
      l->Append(c.a);
      want.push_back(c.a);
      ASSERT_EQ(l->Len(), want.size());
      for (size_t i = 0; i < want.size(); i++) ASSERT_TRUE(l->At(i).Identical(want[i])) << i;
      // The copy kept its own store and the items as they were.
      EXPECT_EQ(copy->Storage(), c.store);
      ASSERT_EQ(copy->Len(), N);
      EXPECT_TRUE(copy->At(N - 1).Identical(lastBefore));
    }
  }
}

// Code that holds the general storage must never see it replaced.
TEST(List, StaysGeneralOnceItsValuesWereHandedOut) {
  List* filled = List::NewFilled(3, True);
  ValueVector& items = filled->Values();
  EXPECT_EQ(filled->Storage(), List::Store::Values);
  items.clear();
  items.shrink_to_fit();
  filled->Append(False);
  EXPECT_EQ(filled->Storage(), List::Store::Values);
  EXPECT_EQ(items.size(), 1u);

  List* fresh = GcNew<List>();
  fresh->Values();
  fresh->Append(ganzValue(1));
  EXPECT_EQ(fresh->Storage(), List::Store::Values);

  // A list made from values stays general; only an empty one that never
  // handed them out starts compact.
  EXPECT_EQ(list({True}).AsList()->Storage(), List::Store::Values);
  List* empty = GcNew<List>();
  empty->Append(True);
  EXPECT_EQ(empty->Storage(), List::Store::Bools);
}

// The compact block is untraced and freed when it grows: items must survive
// collections between the steps.
TEST(List, CompactItemsSurviveCollectionsWhileGrowing) {
  List* l = GcNew<List>();
  for (int64_t i = 0; i < 100000; i++) {
    l->Append(ganzValue(i * 3));
    if (i % 20000 == 0) GC_gcollect();
  }
  GC_gcollect();
  ASSERT_EQ(l->Len(), 100000u);
  for (size_t i = 0; i < l->Len(); i++) {
    ASSERT_EQ(l->At(i).AsSmallGanz(), static_cast<int64_t>(i) * 3) << i;
  }
  EXPECT_EQ(Display(Value::Object(ValueKind::List, List::NewFilled(3, False))),
            "[falsch, falsch, falsch]");
}

// Has the collector set `*released` once the block that holds the items of
// `l` is gone; no pointer to the block stays in this frame.
[[gnu::noinline]] static void watchStore(List* l, bool* released) {
  void* item = l->Storage() == List::Store::Ganz ? static_cast<void*>(l->GanzItems().data())
                                                 : static_cast<void*>(l->Values().data());
  GC_REGISTER_FINALIZER_NO_ORDER(
      GC_base(item), [](void*, void* flag) { *static_cast<bool*>(flag) = true; }, released, nullptr,
      nullptr);
}

// Collects under a frame that leaves its 16 KiB unwritten, as a call does
// that reaches deeper than the calls before it without filling its frame:
// the collector reads the words those calls left there.
[[gnu::noinline]] static void collectUnderUnwrittenFrame() {
  char unwritten[16 << 10];
  asm volatile("" : : "r"(unwritten) : "memory");
  GC_gcollect();
  GC_invoke_finalizers();
}

// A list that outgrew a large store does not keep it: a word that the copy
// left on the stack kept the old store alive to the end of the program.
TEST(List, ReleasesTheStoreItGrewOutOf) {
#ifdef BRUMO_ASAN
  GTEST_SKIP() << "the sanitizer lays frames out on a stack of its own, so the words the "
                  "collector reads are not those of a plain build";
#endif
  // Capacities double from one item (eight in a compact store), so this
  // many fill a store of 128 KiB or more exactly.
  constexpr size_t FullStore = 16384;
  const Value items[] = {ganzValue(7), komma(0.5)};
  for (const Value& item : items) {
    SCOPED_TRACE(TypeName(item));
    List* l = GcNew<List>();
    for (size_t i = 0; i < FullStore; i++) l->Append(item);
    bool released = false;
    watchStore(l, &released);
    l->Append(item);
    collectUnderUnwrittenFrame();
    EXPECT_TRUE(released);
    EXPECT_EQ(l->Len(), FullStore + 1);
  }
}

TEST(CompareValues, RefusesNonNumbersAndMixedFamilies) {
  struct Case {
    Value a, b;
    std::string error;
  };
  const Case cases[] = {
      {NewString("x"), ganzValue(1), "erwartet Zahl, bekam text"},
      {ganzValue(1), Nichts, "erwartet Zahl, bekam nichts"},
      {komma(1), dezimal(1, 0),
       "komma und dezimal können nicht direkt verglichen werden — nutze als_dezimal(...) oder "
       "als_komma(...) für eine explizite Umwandlung"},
      {dezimal(1, 0), komma(1),
       "dezimal und komma können nicht direkt verglichen werden — nutze als_dezimal(...) oder "
       "als_komma(...) für eine explizite Umwandlung"},
  };
  for (const Case& c : cases) {
    auto r = CompareValues(c.a, c.b);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().Text(), c.error);
  }
  EXPECT_EQ(*CompareValues(ganzValue(1), ganzValue(2)), -1);
  EXPECT_EQ(*CompareValues(dezimal(15, -1), ganzValue(1)), 1);
  EXPECT_EQ(AsFloat(dezimal(25, -1)), 2.5);
  EXPECT_EQ(AsFloat(NewString("1")), std::nullopt);
  EXPECT_EQ(*CompareValues(komma(3), komma(2)), 1);
}

// Small maps search linearly, large ones through the hash index; both must
// keep insertion order across overwrites and deletions.
TEST(Map, KeepsOrderAndFindsKeysAtEverySize) {
  for (int n : {3, 8, 9, 100, 3000}) {
    SCOPED_TRACE(n);
    Value v = NewMap();
    Map& m = *v.AsMap();
    for (int i = 0; i < n; i++) m.Set("k" + std::to_string(i), ganzValue(i));
    for (int i = 0; i < n; i += 2)
      m.Set("k" + std::to_string(i), ganzValue(-i));  // keeps its place
    for (int i = 0; i < n; i += 3) EXPECT_TRUE(m.Delete("k" + std::to_string(i)));
    EXPECT_FALSE(m.Delete("k0"));
    m.Set("k0", ganzValue(7));  // comes back at the end
    std::vector<std::string> order;
    for (const Map::Entry& e : m.Entries()) order.push_back(std::string(e.Key->View()));
    std::vector<std::string> want;
    for (int i = 1; i < n; i++) {
      if (i % 3 != 0) want.push_back("k" + std::to_string(i));
    }
    want.push_back("k0");
    EXPECT_EQ(order, want);
    EXPECT_EQ(m.Len(), want.size());
    for (int i = 1; i < n; i++) {
      auto got = m.Get("k" + std::to_string(i));
      if (i % 3 == 0) {
        EXPECT_FALSE(got.has_value()) << i;
        continue;
      }
      ASSERT_TRUE(got.has_value()) << i;
      EXPECT_EQ(got->AsSmallGanz(), i % 2 == 0 ? -i : i);
    }
    EXPECT_EQ(m.Get("k0")->AsSmallGanz(), 7);
    EXPECT_FALSE(m.Get("k").has_value());
  }
}

// A map of many keys keeps its index outside the collector's heap; the
// index must survive collections, be rebuilt after a deletion, and a map on
// the stack must free it itself.
TEST(Map, LargeMapsFindKeysAcrossCollectionsAndDeletions) {
  constexpr int n = 70000;
  auto check = [](Map& m) {
    for (int i = 0; i < n; i++) m.Set("k" + std::to_string(i), ganzValue(i));
    GC_gcollect();
    for (int i : {0, 4711, n - 1}) EXPECT_TRUE(m.Delete("k" + std::to_string(i)));
    m.Set("neu", ganzValue(-1));
    EXPECT_EQ(m.Len(), static_cast<size_t>(n - 2));
    for (int i = 0; i < n; i += 7) {
      auto got = m.Get("k" + std::to_string(i));
      if (i == 0 || i == 4711) {
        EXPECT_FALSE(got.has_value()) << i;
        continue;
      }
      ASSERT_TRUE(got.has_value()) << i;
      EXPECT_EQ(got->AsSmallGanz(), i);
    }
    EXPECT_EQ(m.Entries().back().Key->View(), "neu");
    EXPECT_EQ(m.Entries()[4710].Key->View(), "k4712");
  };
  Value v = NewMap();
  check(*v.AsMap());
  Map onStack;
  check(onStack);
}

TEST(Instance, KeepsFieldsInOrderAtEverySizeAndRoom) {
  // Room of up to 8 fields has no word for an index, more has one: the
  // hints and counts cross that edge both at creation and on growing.
  for (size_t hint : {size_t{0}, size_t{2}, size_t{8}, size_t{9}, size_t{200}}) {
    for (int n : {0, 3, 8, 9, 17, 70}) {
      SCOPED_TRACE(std::to_string(hint) + " " + std::to_string(n));
      Class* k = newClass("K");
      k->FieldsHint = hint;
      Value v = NewInstance(k);
      Instance& inst = *v.AsInstance();
      for (int i = 0; i < n; i++) inst.SetField("f" + std::to_string(i), ganzValue(i));
      for (int i = 0; i < n; i += 2) inst.SetField("f" + std::to_string(i), ganzValue(-i));
      ASSERT_EQ(inst.Fields.Len(), static_cast<size_t>(n));
      int i = 0;
      for (const FieldTable::Entry& e : inst.Fields.Entries()) {
        EXPECT_EQ(e.Key, FieldKey("f" + std::to_string(i)));
        EXPECT_EQ(e.Val.AsSmallGanz(), i % 2 == 0 ? -i : i);
        i++;
      }
      for (i = 0; i < n; i++) {
        const std::string name = "f" + std::to_string(i);
        EXPECT_EQ(inst.Fields.IndexOf(name), i);
        EXPECT_EQ(inst.Fields.IndexOfKey(FieldKey(name)), i);
      }
      EXPECT_EQ(inst.Fields.Find("f"), nullptr);
      EXPECT_EQ(inst.Fields.IndexOfKey(FieldKey("g")), -1);
    }
  }
}

TEST(FieldKey, OneRecordPerNameWhereverItsBytesLie) {
  // The same bytes' place holding another name, and the same name elsewhere.
  char place[2] = "x";
  const String* x = FieldKey(std::string_view(place, 1));
  place[0] = 'y';
  const String* y = FieldKey(std::string_view(place, 1));
  EXPECT_NE(x, y);
  EXPECT_EQ(x->View(), "x");
  EXPECT_EQ(y->View(), "y");
  EXPECT_EQ(FieldKey(std::string("x")), x);
  EXPECT_EQ(FieldKey(std::string_view(place, 1)), y);
}

TEST(Instance, NotesAFieldNamedLikeAMethodOnItsClass) {
  Class* eltern = newClass("Eltern");
  Function* fn = GcNew<Function>();
  eltern->SetMethod("laut", fn);
  Class* kind = newClass("Kind");
  kind->Parent = eltern;
  Value v = NewInstance(kind);
  v.AsInstance()->SetField("name", ganzValue(1));
  EXPECT_FALSE(kind->FieldShadowsMethod);
  v.AsInstance()->SetField("laut", ganzValue(2));
  EXPECT_TRUE(kind->FieldShadowsMethod);
  EXPECT_FALSE(eltern->FieldShadowsMethod);
}

TEST(NewStringJoined, JoinsOnceAndRefusesTheImpossible) {
  auto ab = NewStringJoined("grü", "ße\r\n");
  ASSERT_TRUE(ab.has_value());
  EXPECT_EQ(ab->Text(), "grüße\r\n");
  EXPECT_EQ(GraphemeCount(*ab->AsString()), 6);
  auto ascii = NewStringJoined("a\r", "\nb");
  EXPECT_EQ(GraphemeCount(*ascii->AsString()), 3);  // the joint makes one cluster
  EXPECT_EQ(NewStringJoined("", "")->Text(), "");
  // A view longer than any memory is never read: the size check comes first.
  std::string_view huge("x", 1);
  huge = std::string_view(huge.data(), uint64_t{1} << 62);
  EXPECT_EQ(NewStringJoined(huge, huge), std::nullopt);
}

TEST(NewStringJoined, RecordsGetTheFlagsOfAFreshText) {
  struct Case {
    std::string_view a, b;
  };
  const Case cases[] = {
      {"ab", "cd"},    {"a\r", "\nb"}, {"a\r", "b"}, {"grü", "ße"},
      {"e", "\u0301"}, {"", "x\r\n"},  {"\r", ""},   {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "|" + std::string(c.b));
    auto joined = NewStringJoined(*NewStringRecord(c.a), *NewStringRecord(c.b));
    ASSERT_TRUE(joined.has_value());
    const String* got = joined->AsString();
    const String* want = NewStringRecord(std::string(c.a) + std::string(c.b));
    EXPECT_EQ(got->View(), want->View());
    EXPECT_EQ(got->Ascii, want->Ascii);
    EXPECT_EQ(got->Latin, want->Latin);
    EXPECT_EQ(got->OneByteClusters, want->OneByteClusters);
    EXPECT_EQ(got->ClusterCount, want->ClusterCount);
  }
}

TEST(NewStringJoined, GrowingTextsKeepEveryEarlierStateAndFreshFlags) {
  // Pieces that cross the flag edges: CR then LF across a joint, a
  // combining mark, non-ASCII Latin letters.
  const std::string_view pieces[] = {"ab", "\r", "\n", "cd", "ä", "\r", "x", "e\u0301", "yz"};
  std::vector<std::pair<const String*, std::string>> states;
  Value t = NewString("");
  std::string want;
  for (int round = 0; round < 40; ++round) {
    for (std::string_view p : pieces) {
      t = *NewStringJoined(*t.AsString(), *NewStringRecord(p));
      want += p;
      states.emplace_back(t.AsString(), want);
    }
    // A second join onto an older state must not overwrite the newer one.
    Value branch = *NewStringJoined(*states[states.size() / 2].first, *NewStringRecord("#"));
    EXPECT_EQ(branch.Text(), states[states.size() / 2].second + "#");
  }
  for (const auto& [got, text] : states) {
    ASSERT_EQ(got->View(), text);
    const String* fresh = NewStringRecord(text);
    EXPECT_EQ(got->Ascii, fresh->Ascii);
    EXPECT_EQ(got->Latin, fresh->Latin);
    EXPECT_EQ(got->OneByteClusters, fresh->OneByteClusters);
    EXPECT_EQ(GraphemeCount(*got), GraphemeCount(*fresh));
  }
  EXPECT_TRUE(t.AsString()->Buffered);
}

TEST(TypeValueFor, SharedForBuiltinKindsNewForOthers) {
  EXPECT_TRUE(TypeValueFor(NewString("a")).Identical(TypeValueFor(NewString("b"))));
  EXPECT_EQ(Display(TypeValueFor(NewBuiltin("x", nullptr))), "funktion");
  Value t = TypeValueFor(NewInstance(newClass("Punkt")));
  EXPECT_EQ(Display(t), "Punkt");
  EXPECT_EQ(Display(TypeValueFor(NewFehler("m", 1, 1))), "Fehler");
  ASSERT_EQ(TypeConstants().size(), 17u);
  EXPECT_EQ(TypeConstants()[16].ConstantName, "Antwort");
}

}  // namespace
}  // namespace brumo::runtime
