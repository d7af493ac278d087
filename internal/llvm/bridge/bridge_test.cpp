// The runtime's C interface, linked from the packed archive as programs link
// it: layouts, texts, lists and maps, decimals and conversions, raising and
// the try frames.
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/bild.h"
#include "internal/llvm/bridge/bild_raster.h"
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/liste.h"

#include <gtest/gtest.h>

#include <setjmp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Handle 0 reads as "<0>" here, which keeps a missing text apart from an empty one: the
// concatenation of two zero handles must give "", and a comparison with "" would fail if the call
// returned 0. Other handles are copied into a std::string, so the result no longer depends on the
// object.
static std::string text(uintptr_t h) {
  if (h == 0) return "<0>";
  return std::string(brumo::llvm::bridge::LookupString(h));
}

// The length is passed on its own, so zero bytes and invalid UTF-8 reach the runtime unchanged.
// std::string(3, '\0') becomes a text of three bytes, which the map test needs for its keys. A
// plain literal still ends at its first zero byte, since the string_view measures it that way.
static uintptr_t str(std::string_view s) {
  return brumo_string_create(s.data(), static_cast<int64_t>(s.size()));
}

// The pending error's message, cleared; "" when nothing is pending.
static std::string takeError() {
  // The flag decides, not the handle: a program may raise handle 0, and that is a pending error
  // too.
  if (brumo_thrown_active_load() == 0) return "";
  // The message is copied before the clear, because clearing resets the pending handle to 0 and
  // the error could not be reached through it afterwards.
  std::string m = text(brumo_fehler_nachricht(brumo_thrown_handle_load()));
  brumo_thrown_clear();
  return m;
}

// The program body that brumo_run_with_unwind runs; each test sets its own.
static void (*body)() = nullptr;
// brumo_run_with_unwind calls this inside its root frame, so an error that leaves the body lands
// there. The pointer keeps its value from one test to the next; a test that runs the program must
// set it first, and a null body simply returns.
extern "C" void brumo_main_body(void) {
  if (body != nullptr) body();
}

// The static_asserts stop the build when a field moves, before any test can run. The checks after
// them read live objects through the same raw offsets, so a list that had the right struct but was
// filled differently would be noticed as well.
TEST(BridgeLayout, OffsetsThatGeneratedCodeReads) {
  static_assert(offsetof(brumo_text, len) == 8 &&
                offsetof(brumo_text, bytes) == BRUMO_BYTES_OFFSET);
  static_assert(sizeof(brumo_list) == 32 && offsetof(brumo_list, elemKind) == 4);
  static_assert(offsetof(brumo_list, len) == BRUMO_LIST_LEN_OFFSET);
  static_assert(offsetof(brumo_list, cap) == BRUMO_LIST_CAP_OFFSET);
  static_assert(offsetof(brumo_list, dataPtr) == BRUMO_LIST_DATA_OFFSET);
  static_assert(offsetof(brumo_map, len) == 8 && offsetof(brumo_map, keysPtr) == 24 &&
                offsetof(brumo_map, valsPtr) == 32);
  static_assert(sizeof(brumo_fehler) == BRUMO_FEHLER_OBJECT_SIZE);
  static_assert(offsetof(brumo_fehler, message) == BRUMO_FEHLER_NACHRICHT_OFFSET);
  static_assert(offsetof(brumo_fehler, line) == BRUMO_FEHLER_ZEILE_OFFSET);
  static_assert(offsetof(brumo_fehler, col) == BRUMO_FEHLER_SPALTE_OFFSET);
  static_assert(sizeof(brumo_antwort) == 64 && offsetof(brumo_antwort, urlHandle) == 56);
  static_assert(sizeof(brumo_boxed) == 72 && offsetof(brumo_boxed, inner) == 4);
  static_assert(offsetof(brumo_boxed, boolVal) == 24 && offsetof(brumo_boxed, dezimalHandle) == 64);
  static_assert(sizeof(brumo_geld) == 24 && offsetof(brumo_geld, waehrungHandle) == 16);

  // And the objects the runtime builds carry their tags where code reads them.
  uintptr_t list = brumo_list_create();
  // One known element gives both reads below a value to find: the length word must be 1, and the
  // first slot behind the data pointer must be 42.
  brumo_list_append_ganz(list, 42);
  auto* l = reinterpret_cast<const brumo_list*>(list);
  EXPECT_EQ(l->tag, 10u);
  EXPECT_EQ(*reinterpret_cast<const int64_t*>(list + BRUMO_LIST_LEN_OFFSET), 1);
  EXPECT_EQ((*reinterpret_cast<int64_t* const*>(list + BRUMO_LIST_DATA_OFFSET))[0], 42);
  // The tag is the first 32-bit word of an object, so the handle itself can be read as a pointer
  // to it, whatever the kind of object.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(str("a")), 1u);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(brumo_map_create()), 20u);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(brumo_dezimal_from_ganz(1)), 9u);
}

TEST(BridgeText, LengthEqualityAndOrder) {
  // Three bytes and two code points count as one: length is measured in characters as a reader
  // sees them, neither in bytes nor in code points.
  EXPECT_EQ(brumo_string_länge(str("e\xcc\x81")), 1);  // e + combining acute
  // The literal is split because a hex escape takes every hex digit that follows: written
  // together, \x9fe would be one escape and the final e would be lost. The seven bytes spell five
  // characters.
  EXPECT_EQ(brumo_string_länge(str("gr\xc3\xb6\xc3\x9f"
                                   "e")),
            5);
  EXPECT_EQ(brumo_string_länge(0), 0);
  // Split for the same reason, as b is a hex digit too.
  EXPECT_EQ(brumo_string_länge(str("a\xff"
                                   "b")),
            3);  // an invalid byte counts once
  // Both sides show as é and have length 1, yet they are unequal: the texts are not normalised
  // before they are compared.
  EXPECT_EQ(brumo_string_equal(str("\xc3\xa9"), str("e\xcc\x81")), 0);
  // Handle 0 stands for the empty text, so it must equal a text object that has no bytes.
  EXPECT_EQ(brumo_string_equal(str(""), 0), 1);
  EXPECT_EQ(brumo_string_compare(str("a"), str("b")), -1);
  // The first byte of é is 0xC3, 195 unsigned and greater than 122 for z. Read as a signed char it
  // would be -61 and the order would turn round.
  EXPECT_EQ(brumo_string_compare(str("\xc3\xa9"), str("z")), 1);  // bytes compare unsigned
  // Joining two zero handles still gives a real object, so the result of a concatenation can be
  // used without a check for 0.
  uintptr_t empty = brumo_string_concat(0, 0);
  EXPECT_NE(empty, 0u);
  EXPECT_EQ(text(empty), "");
  EXPECT_EQ(text(brumo_string_concat(str("ab"), str("cd"))), "abcd");
}

TEST(BridgeText, DisplayForms) {
  struct Case {
    double v;
    std::string_view want;
  };
  // Whole values keep their plain digits and gain ".0", even 1e17, and take the exponent form by
  // 1e21. Values with a fraction change much earlier: 123456.5 is plain, 1234567.5 is not. At the
  // small end 0.0001 is plain and 1e-5 is not. Negative zero loses its sign.
  const Case kommas[] = {
      {3, "3.0"},          {1234567.5, "1.2345675e+06"},
      {1e21, "1e+21"},     {-0.0, "0.0"},
      {0.1, "0.1"},        {123456.5, "123456.5"},
      {0.0001, "0.0001"},  {1e-5, "1e-05"},
      {-12, "-12.0"},      {std::nan(""), "NaN"},
      {-INFINITY, "-Inf"}, {1e17, "100000000000000000.0"},
      {INFINITY, "+Inf"},  {0.1 + 0.2, "0.30000000000000004"},
      {2.0, "2.0"},
  };
  for (const Case& c : kommas) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(text(brumo_text_komma(c.v)), c.want);
  }
  EXPECT_EQ(text(brumo_text_ganz(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
  // A value other than 0 counts as true, so 2 shows the same as 1.
  EXPECT_EQ(text(brumo_text_bool(2)), "wahr");
  EXPECT_EQ(text(brumo_text_bytes(0)), "bytes()");
  std::string seventeen(17, '\x0f');
  // There is no byte-string constructor in use here: a text of 17 bytes is made and its tag
  // overwritten, which is enough for the display function to read it as bytes.
  uintptr_t b = brumo_string_create(seventeen.data(), 17);
  *reinterpret_cast<uint32_t*>(b) = BRUMO_TAG_BYTES;
  // The first 16 bytes appear as hex, then an ellipsis and the full count. Seventeen is therefore
  // the shortest value that is cut.
  EXPECT_EQ(text(brumo_text_bytes(b)),
            "bytes(0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f\xe2\x80\xa6 17 bytes)");
  // Zero is the first moment of year 1, not the Unix epoch.
  EXPECT_EQ(text(brumo_text_zeit(0)), "0001-01-01T00:00:00Z");
}

TEST(BridgeList, GrowthAndIndexError) {
  uintptr_t h = brumo_list_create();
  // This pointer stays good while the list grows: the header keeps its place and only the element
  // storage behind dataPtr is replaced. Code that holds dataPtr itself across an append has no
  // such promise.
  auto* l = reinterpret_cast<const brumo_list*>(h);
  // A new list owns no storage until something is appended, so dataPtr must not be read while cap
  // is 0.
  EXPECT_EQ(l->cap, 0);
  EXPECT_EQ(l->dataPtr, nullptr);
  // Capacity after each append: the first takes four slots, and a full list doubles. The fifth
  // append (i = 4) finds four of four used and goes to 8, the ninth goes to 16.
  const int64_t capAfter[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
  for (int64_t i = 0; i < 9; i++) {
    brumo_list_append_komma(h, 0.5 * static_cast<double>(i));
    EXPECT_EQ(l->cap, capAfter[i]);
  }
  EXPECT_EQ(l->elemKind, static_cast<uint32_t>(BRUMO_ELEM_KOMMA));
  // Index 8 was written last, after the second doubling, as 0.5 * 8 = 4.0. The two trailing
  // numbers are the line and column an error would carry.
  EXPECT_EQ(brumo_list_get_komma(h, 8, 1, 1), 4.0);
  EXPECT_EQ(brumo_list_länge(h), 9);

  uintptr_t three = brumo_list_create();
  for (int64_t i = 0; i < 3; i++) brumo_list_append_ganz(three, i);
  // A failed read returns 0 and leaves the error pending with the given position. It does not
  // jump, so this works without a try frame, and the caller has to look at the pending flag to
  // tell the 0 from an element.
  EXPECT_EQ(brumo_list_get_ganz(three, -1, 2, 5), 0);
  EXPECT_EQ(brumo_fehler_zeile(brumo_thrown_handle_load()), 2);
  EXPECT_EQ(brumo_fehler_spalte(brumo_thrown_handle_load()), 5);
  EXPECT_EQ(takeError(), "Index -1 außerhalb der Liste der Länge 3");
  // Handle 0 behaves as a list of length 0, so even index 0 is outside it and the same error is
  // raised instead of a read through null.
  EXPECT_EQ(brumo_list_get_text(0, 0, 1, 1), 0u);
  EXPECT_EQ(takeError(), "Index 0 außerhalb der Liste der Länge 0");
}

TEST(BridgeMap, OrderDefaultsAndSnapshots) {
  uintptr_t m = brumo_map_create();
  brumo_map_set_ganz(m, str("b"), 1);
  brumo_map_set_ganz(m, str("a"), 2);
  brumo_map_set_ganz(m, str("b"), 3);                          // keeps its place
  EXPECT_EQ(brumo_map_set_if_absent_ganz(m, str("a"), 9), 2);  // what it holds stays
  // The snapshot is a list of its own. The key c, added on the next line, raises the map's length
  // to 3 while the snapshot stays at 2, so a loop over the keys may change the map.
  uintptr_t keys = brumo_map_keys_snapshot(m);
  brumo_map_set_ganz(m, str("c"), 4);
  EXPECT_EQ(brumo_list_länge(keys), 2);
  EXPECT_EQ(text(brumo_list_get_text(keys, 0, 1, 1)), "b");
  EXPECT_EQ(brumo_map_länge(m), 3);
  EXPECT_EQ(brumo_map_get_ganz_unchecked(m, str("b")), 3);
  EXPECT_EQ(brumo_map_get_ganz_or(m, str("x"), 7), 7);
  // Starting at 9 shows that the call writes the flag in both cases: 1 for a key that is there, 0
  // for one that is not. The returned 0 alone could also be a stored value.
  int8_t has = 9;
  EXPECT_EQ(brumo_map_get_ganz_optional(m, str("a"), &has), 2);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(brumo_map_get_ganz_optional(m, str("x"), &has), 0);
  EXPECT_EQ(has, 0);
  // Without keys nothing sets an element kind, so it stays 0.
  EXPECT_EQ(
      reinterpret_cast<const brumo_list*>(brumo_map_keys_snapshot(brumo_map_create()))->elemKind,
      0u);

  testing::internal::CaptureStdout();
  brumo_sag_map_ganz(m);
  uintptr_t texts = brumo_list_create();
  brumo_list_append_text(texts, str("a\nb"));
  brumo_list_append_text(texts, str("\""));
  brumo_sag_list_text(texts);
  brumo_sag_list_bool(0);
  // Texts inside a container are quoted and escaped, so the newline in a\nb appears as a backslash
  // and an n and the list stays on one line. Handle 0 prints as an empty list.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "{\"b\": 3, \"a\": 2, \"c\": 4}\n[\"a\\nb\", \"\\\"\"]\n[]\n");
}

// Past the small maps that are scanned, lookups go through the hash index;
// order, replacement in place and misses stay as before.
TEST(BridgeMap, ManyKeysKeepOrderAndAreFound) {
  uintptr_t m = brumo_map_create();
  const int64_t n = 20000;
  for (int64_t i = 0; i < n; i++) brumo_map_set_ganz(m, str("k" + std::to_string(i)), i);
  // Every seventh key is written again with its negated number, so k14 now holds -14 while k15
  // still holds 15. A replacement that added a second entry would show in the length check below.
  for (int64_t i = 0; i < n; i += 7) brumo_map_set_ganz(m, str("k" + std::to_string(i)), -i);
  // 5 is no multiple of 7, so k5 still has its first value; the 99 is ignored and the held value
  // comes back. For the new key on the next line the 99 is stored and returned.
  EXPECT_EQ(brumo_map_set_if_absent_ganz(m, str("k5"), 99), 5);
  EXPECT_EQ(brumo_map_set_if_absent_ganz(m, str("neu"), 99), 99);
  EXPECT_EQ(brumo_map_länge(m), n + 1);
  for (int64_t i = 0; i < n; i++) {
    int64_t want = i % 7 == 0 ? -i : i;
    // ASSERT ends the test at the first wrong key, where EXPECT could report thousands of failures
    // from one broken index.
    ASSERT_EQ(brumo_map_get_ganz_or(m, str("k" + std::to_string(i)), 12345), want) << i;
  }
  // k20000 is one past the last key, and the empty key has not been stored in this map yet, so
  // both lookups must reach the default.
  EXPECT_EQ(brumo_map_get_ganz_or(m, str("k20000"), 12345), 12345);
  EXPECT_EQ(brumo_map_get_ganz_or(m, str(""), 12345), 12345);
  uintptr_t keys = brumo_map_keys_snapshot(m);
  EXPECT_EQ(text(brumo_list_get_text(keys, 0, 1, 1)), "k0");
  // Rewriting did not move anything: k19999 is still at n - 1, and the one new key follows it at
  // n.
  EXPECT_EQ(text(brumo_list_get_text(keys, n - 1, 1, 1)), "k19999");
  EXPECT_EQ(text(brumo_list_get_text(keys, n, 1, 1)), "neu");
  // Keys that differ only after their first eight bytes, and the empty key.
  uintptr_t t = brumo_map_create();
  // The shared beginning is 16 bytes long, so the first eight bytes are the same in all forty
  // keys. An index that compared nothing further would take them for one key.
  for (int i = 0; i < 40; i++)
    brumo_map_set_ganz(t, str("gleicher-anfang-" + std::to_string(i)), i);
  brumo_map_set_ganz(t, str(""), -1);
  EXPECT_EQ(brumo_map_get_ganz_or(t, str("gleicher-anfang-39"), 0), 39);
  EXPECT_EQ(brumo_map_get_ganz_or(t, str(""), 0), -1);
  // Keys of every length around the eight bytes that short keys fit in,
  // zero bytes included: each is found, and a key one byte longer or of
  // the same length with another last byte is not.
  uintptr_t z = brumo_map_create();
  std::vector<std::string> words;
  // Each length gives a key of x, a key of zero bytes and, from length 1, a key whose last byte is
  // y. Zero-byte keys of different lengths differ in nothing but length, so a lookup that pads
  // short keys with zeros must also compare the length.
  for (size_t len = 0; len <= 10; len++) {
    words.push_back(std::string(len, 'x'));
    words.push_back(std::string(len, '\0'));
    if (len > 0) words.push_back(std::string(len - 1, 'x') + "y");
  }
  for (size_t i = 0; i < words.size(); i++) brumo_map_set_ganz(z, str(words[i]), int64_t(i));
  // Length 0 adds the empty string twice, once from each of the first two lines of the loop. The
  // 32 words therefore make 31 keys.
  EXPECT_EQ(brumo_map_länge(z), int64_t(words.size()) - 1);  // the empty key twice
  for (const std::string& k : words) {
    // A repeated word holds the index of its last write, so the search runs from the back and the
    // distance is turned into a forward index. The empty key sits at 0 and 1 and must read 1.
    int64_t last = words.rend() - std::find(words.rbegin(), words.rend(), k) - 1;
    EXPECT_EQ(brumo_map_get_ganz_or(z, str(k), -1), last) << k.size();
    // No stored key contains z, so a hit here would mean that a longer key was matched by its
    // beginning.
    EXPECT_EQ(brumo_map_get_ganz_or(z, str(k + "z"), -1), -1) << k.size();
    if (!k.empty()) {
      // Dropping the first byte and adding z keeps the length, for example xxx becomes xxz. The
      // empty key is left out because substr(1) throws on it.
      EXPECT_EQ(brumo_map_get_ganz_or(z, str(k.substr(1) + "z"), -1), -1) << k.size();
    }
  }
}

// A list built from values whose first is a number and a later one a handle
// is a list of the handle kind, so its slots are scanned: the text stays.
TEST(BridgeList, RegisteredValuesWithALaterHandleAreScanned) {
  using brumo::llvm::bridge::Slot;
  // Each slot states its own kind. Taking the list's kind from the first slot alone would make
  // this a number list, whose slots the collector need not look through, and the text could be
  // freed while the list still refers to it.
  const Slot values[] = {{BRUMO_ELEM_GANZ, 7}, {BRUMO_ELEM_HANDLE, str("spät")}};
  uintptr_t list = brumo::llvm::bridge::RegisterList(values);
  EXPECT_EQ(reinterpret_cast<const brumo_list*>(list)->elemKind, uint32_t{BRUMO_ELEM_HANDLE});
  EXPECT_EQ(brumo_list_länge(list), 2);
  EXPECT_EQ(text(brumo_list_get_text(list, 1, 1, 1)), "spät");
  // With no handle among the values the list keeps the plain number kind.
  const Slot numbers[] = {{BRUMO_ELEM_KOMMA, 0}, {BRUMO_ELEM_KOMMA, 0}};
  EXPECT_EQ(
      reinterpret_cast<const brumo_list*>(brumo::llvm::bridge::RegisterList(numbers))->elemKind,
      uint32_t{BRUMO_ELEM_KOMMA});
}

TEST(BridgeBoxed, CastsAndKinds) {
  struct Case {
    uintptr_t boxed;
    std::string_view typ;
  };
  uintptr_t list = brumo_list_create();
  // The checks after the loop pick entries by position: 1 is the ganz, 3 the wahrheit, 4 the text
  // and 5 the list. A new entry belongs at the end.
  const Case cases[] = {
      {brumo_wert_nichts(), "nichts"},
      {brumo_wert_ganz(3), "ganz"},
      {brumo_wert_komma(1.5), "komma"},
      {brumo_wert_bool(7), "wahrheit"},
      {brumo_wert_text(str("a")), "text"},
      {brumo_wert_liste(list), "liste"},
      {brumo_wert_karte(brumo_map_create()), "karte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typ);
    EXPECT_EQ(text(brumo_wert_typ(c.boxed)), c.typ);
    EXPECT_EQ(brumo_wert_ist_nichts(c.boxed), c.typ == "nichts" ? 1 : 0);
  }
  EXPECT_EQ(brumo_wert_als_ganz(cases[1].boxed, 1, 1), 3);
  // The value was boxed from 7 and comes back as 1, so a boxed truth value can be compared with 1.
  EXPECT_EQ(brumo_wert_als_bool(cases[3].boxed, 1, 1), 1);
  // The same handle comes out that went in: boxing a list does not copy it, and changes made
  // through either are seen by both.
  EXPECT_EQ(brumo_wert_als_liste(cases[5].boxed, 1, 1), list);
  EXPECT_EQ(takeError(), "");
  // A cast does not convert. A ganz asked for as komma gives 0.0 and an error, although a ganz
  // written into a komma list is widened.
  EXPECT_EQ(brumo_wert_als_komma(cases[1].boxed, 4, 2), 0.0);
  EXPECT_EQ(brumo_fehler_zeile(brumo_thrown_handle_load()), 4);
  EXPECT_EQ(takeError(), "wert.als_komma: erwartet komma, gefunden ganz");
  EXPECT_EQ(brumo_wert_als_ganz(cases[4].boxed, 1, 1), 0);
  EXPECT_EQ(takeError(), "wert.als_ganz: erwartet ganz, gefunden text");
  // A plain text object is not a boxed text. The cast refuses it, and the message shows ? because
  // there is no inner kind to name.
  EXPECT_EQ(brumo_wert_als_text(str("roh"), 1, 1), 0u);
  EXPECT_EQ(takeError(), "wert.als_text: erwartet text, gefunden ?");
  // Handle 0 and a text that is no boxed value count as nichts.
  EXPECT_EQ(brumo_wert_ist_nichts(0), 1);
  EXPECT_EQ(brumo_wert_ist_nichts(str("x")), 1);
}

TEST(BridgeBoxed, PromotionsAndMapReads) {
  uintptr_t ganz = brumo_list_create();
  brumo_list_append_ganz(ganz, 1);
  brumo_list_append_ganz(ganz, 2);
  // Promotion builds a second list in which each number is boxed. That is why its kind is the
  // handle kind and why the append after it leaves its length at 2.
  uintptr_t any = brumo_list_promote_ganz_to_any(ganz);
  brumo_list_append_ganz(ganz, 3);  // the copy does not follow
  EXPECT_EQ(brumo_list_länge(any), 2);
  EXPECT_EQ(reinterpret_cast<const brumo_list*>(any)->elemKind, uint32_t{BRUMO_ELEM_HANDLE});
  // Two steps are needed to read a promoted element: the slot is fetched as a handle, through the
  // getter for texts, and the boxed value behind it is then cast.
  EXPECT_EQ(brumo_wert_als_ganz(brumo_list_get_text(any, 1, 1, 1), 1, 1), 2);
  // A missing list stays missing; promotion does not turn 0 into an empty list.
  EXPECT_EQ(brumo_list_promote_text_to_any(0), 0u);

  uintptr_t m = brumo_map_create();
  brumo_map_set_komma(m, str("k"), 2.5);
  // The map stores a bare double, and the value is boxed only as it is read.
  EXPECT_EQ(brumo_wert_als_komma(brumo_map_get_boxed_or_nichts(m, str("k")), 1, 1), 2.5);
  uintptr_t missing = brumo_map_get_boxed_or_nichts(m, str("x"));
  EXPECT_EQ(missing, brumo_map_get_boxed_or_nichts(0, str("x")));  // the shared nichts
  EXPECT_EQ(brumo_wert_ist_nichts(missing), 1);
  uintptr_t texts = brumo_map_create();
  brumo_map_set_text(texts, str("t"), str("wert"));
  uintptr_t promoted = brumo_map_promote_text_to_any(texts);
  EXPECT_EQ(text(brumo_wert_als_text(brumo_map_get_boxed_or_nichts(promoted, str("t")), 1, 1)),
            "wert");
  EXPECT_EQ(takeError(), "");
}

// A value written where the code expects boxed storage goes into the
// slots the list or map really holds: a value of their kind in their form,
// any other kind refused with an error and nothing stored.
TEST(BridgeStore, WritesTakeTheKindTheSlotsHold) {
  // The ways a value can be written. The first three carry a source position and can raise; the
  // other three take none. IndexStore and Append ask for the slot form first and then store it in
  // a second step, as the switch below shows.
  enum Road { IndexStore, Append, MapSetBoxed, MapSetHandle, MapSetGanz, AppendGanz };
  struct Case {
    const char* name;
    uintptr_t (*container)();
    Road road;
    uintptr_t (*value)();
    const char* shown;
    const char* error;
  };
  // The unary plus turns a lambda without captures into a plain function pointer, the type that
  // Case holds. Containers are built anew for each case, so one case's write cannot show up in the
  // next.
  auto ganzList = +[] {
    uintptr_t l = brumo_list_create();
    brumo_list_append_ganz(l, 1);
    return l;
  };
  auto kommaList = +[] {
    uintptr_t l = brumo_list_create();
    brumo_list_append_komma(l, 1.5);
    return l;
  };
  auto boolList = +[] {
    uintptr_t l = brumo_list_create();
    brumo_list_append_bool(l, 1);
    return l;
  };
  auto textList = +[] {
    uintptr_t l = brumo_list_create();
    brumo_list_append_text(l, str("a"));
    return l;
  };
  // Made with the same append call as textList, but the element is a boxed text. Both lists have
  // handle slots, so the runtime must look at what they hold: this one accepts a ganz, textList
  // refuses it.
  auto boxedList = +[] {
    uintptr_t l = brumo_list_create();
    brumo_list_append_text(l, brumo_wert_text(str("a")));
    return l;
  };
  // The element is the map itself, not a boxed one. A boxed map written here has to be unwrapped
  // first, so that all slots keep the same form.
  auto mapList = +[] {
    uintptr_t m = brumo_map_create();
    brumo_map_set_ganz(m, str("a"), 1);
    uintptr_t l = brumo_list_create();
    brumo_list_append_text(l, m);
    return l;
  };
  auto ganzMap = +[] {
    uintptr_t m = brumo_map_create();
    brumo_map_set_ganz(m, str("a"), 1);
    return m;
  };
  auto textMap = +[] {
    uintptr_t m = brumo_map_create();
    brumo_map_set_text(m, str("a"), str("x"));
    return m;
  };
  auto boxedMap = +[] {
    uintptr_t m = brumo_map_create();
    brumo_map_set_text(m, str("a"), brumo_wert_ganz(1));
    return m;
  };
  auto emptyMap = +[] { return brumo_map_create(); };
  auto ganz5 = +[] { return brumo_wert_ganz(5); };
  auto komma = +[] { return brumo_wert_komma(2.5); };
  // This is the value false. Next to the true already in the list it gives [wahr, falsch], which
  // shows which of the two was appended.
  auto wahr = +[] { return brumo_wert_bool(0); };
  auto textB = +[] { return brumo_wert_text(str("b")); };
  auto mapB = +[] {
    uintptr_t m = brumo_map_create();
    brumo_map_set_ganz(m, str("z"), 2);
    return brumo_wert_karte(m);
  };
  // A bare number, not a handle. It goes with AppendGanz and MapSetGanz alone; the other roads
  // would take 7 for the address of an object.
  auto raw7 = +[] { return uintptr_t{7}; };
  // The same rule runs through the table: ganz into komma is widened, so 5 shows as 5.0, while
  // komma into ganz would lose the fraction and is refused. A refused write expects the
  // container's first contents, for example [1]. An empty map has no kind yet and takes what
  // comes.
  const Case cases[] = {
      {"ganz list, ganz", ganzList, IndexStore, ganz5, "[5]", ""},
      {"ganz list, text", ganzList, IndexStore, textB, "[1]",
       "Liste mit Elementen der Art ganz kann keinen Wert der Art text aufnehmen"},
      {"ganz list, komma", ganzList, Append, komma, "[1]",
       "Liste mit Elementen der Art ganz kann keinen Wert der Art komma aufnehmen"},
      {"ganz list, appended ganz", ganzList, Append, ganz5, "[1, 5]", ""},
      {"komma list, ganz", kommaList, Append, ganz5, "[1.5, 5.0]", ""},
      {"komma list, komma", kommaList, IndexStore, komma, "[2.5]", ""},
      {"bool list, bool", boolList, Append, wahr, "[wahr, falsch]", ""},
      {"bool list, ganz", boolList, IndexStore, ganz5, "[wahr]",
       "Liste mit Elementen der Art wahrheit kann keinen Wert der Art ganz aufnehmen"},
      {"text list, text", textList, IndexStore, textB, "[\"b\"]", ""},
      {"text list, ganz", textList, Append, ganz5, "[\"a\"]",
       "Liste mit Elementen der Art text kann keinen Wert der Art ganz aufnehmen"},
      {"boxed list, ganz", boxedList, Append, ganz5, "[\"a\", 5]", ""},
      {"boxed list, raw ganz", boxedList, AppendGanz, raw7, "[\"a\", 7]", ""},
      {"map list, map", mapList, IndexStore, mapB, "[{\"z\": 2}]", ""},
      {"map list, text", mapList, Append, textB, "[{\"a\": 1}]",
       "Liste mit Elementen der Art karte kann keinen Wert der Art text aufnehmen"},
      {"ganz map, ganz", ganzMap, MapSetBoxed, ganz5, "{\"a\": 1, \"k\": 5}", ""},
      {"ganz map, text", ganzMap, MapSetBoxed, textB, "{\"a\": 1}",
       "Karte mit Werten der Art ganz kann keinen Wert der Art text aufnehmen"},
      {"ganz map, unchecked boxed ganz", ganzMap, MapSetHandle, ganz5, "{\"a\": 1, \"k\": 5}", ""},
      {"text map, text", textMap, MapSetBoxed, textB, "{\"a\": \"x\", \"k\": \"b\"}", ""},
      {"text map, ganz", textMap, MapSetBoxed, ganz5, "{\"a\": \"x\"}",
       "Karte mit Werten der Art text kann keinen Wert der Art ganz aufnehmen"},
      {"boxed map, raw ganz", boxedMap, MapSetGanz, raw7, "{\"a\": 1, \"k\": 7}", ""},
      {"boxed map, text", boxedMap, MapSetBoxed, textB, "{\"a\": 1, \"k\": \"b\"}", ""},
      {"empty map, ganz", emptyMap, MapSetBoxed, ganz5, "{\"k\": 5}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uintptr_t h = c.container();
    uintptr_t v = c.value();
    bool map = c.road == MapSetBoxed || c.road == MapSetHandle || c.road == MapSetGanz;
    switch (c.road) {
      case IndexStore: {
        // Turns the boxed value into the 64 bits that this list's slots use: the bare number for a
        // ganz list, the bits of the double for a komma list, a handle for the others. On a
        // mismatch it raises at 3:4 and the result must not be stored.
        uint64_t raw = brumo_list_slot_of(h, v, 3, 4);
        // Slot 0 exists because the list makers above each append one element. Without the check a
        // refused value would still overwrite it.
        if (brumo_thrown_active_load() == 0) reinterpret_cast<brumo_list*>(h)->dataPtr[0] = raw;
        break;
      }
      case Append: {
        uint64_t raw = brumo_list_slot_of(h, v, 3, 4);
        if (brumo_thrown_active_load() == 0) brumo_liste_hänge_an(h, raw);
        break;
      }
      case AppendGanz:
        // The list decides the form: this list holds boxed values, so the bare 7 must be boxed on
        // its way in to be shown as a number.
        brumo_list_append_ganz(h, static_cast<int64_t>(v));
        break;
      case MapSetBoxed:
        brumo_map_set_boxed(h, str("k"), v, 3, 4);
        break;
      case MapSetHandle:
        // The handle passed is a boxed ganz although the call is the one for texts. The ganz map
        // must store the number 5, not the address of the box.
        brumo_map_set_text(h, str("k"), v);
        break;
      case MapSetGanz:
        brumo_map_set_ganz(h, str("k"), static_cast<int64_t>(v));
        break;
    }
    // The error is taken before the contents are shown, so nothing stays pending for the display
    // or for the next case.
    std::string error = takeError();
    EXPECT_EQ(error, c.error);
    uintptr_t whole = map ? brumo_wert_karte(h) : brumo_wert_liste(h);
    // Showing the whole container checks the stored value and the untouched neighbours at once. A
    // slot in the wrong form would appear as another value or as a strange number.
    EXPECT_EQ(text(brumo_text_boxed_value(whole)), c.shown);
  }
}

// The writers that take no position cannot raise: a value of another kind
// there comes from a compiler fault and ends the program before it is
// stored.
TEST(BridgeStoreDeathTest, UncheckedWritersEndTheProgram) {
  uintptr_t ganz = brumo_map_create();
  brumo_map_set_ganz(ganz, str("a"), 1);
  // EXPECT_EXIT runs the statement in a child process and compares the child's exit code and its
  // error output. The map in this process is not changed by it.
  EXPECT_EXIT(brumo_map_set_text(ganz, str("k"), brumo_wert_text(str("b"))),
              testing::ExitedWithCode(1),
              "interner Fehler: Karte mit Werten der Art ganz kann keinen Wert der Art text "
              "aufnehmen");
  uintptr_t texts = brumo_list_create();
  brumo_list_append_text(texts, str("a"));
  EXPECT_EXIT(brumo_list_append_ganz(texts, 7), testing::ExitedWithCode(1),
              "interner Fehler: Liste mit Elementen der Art text kann keinen Wert der Art ganz "
              "aufnehmen");
}

TEST(BridgeBoxed, DisplayForms) {
  uintptr_t list = brumo_list_create();
  brumo_list_append_text(list, brumo_wert_text(str("a")));
  brumo_list_append_text(list, brumo_wert_ganz(1));
  // A raw text among boxed values, to check that display looks at each slot and does not judge the
  // list by its first element.
  brumo_list_append_text(list, str("kein boxed"));
  uintptr_t map = brumo_map_create();
  brumo_map_set_text(map, str("k"), brumo_wert_bool(1));
  brumo_map_set_text(map, str("l"), brumo_wert_liste(list));
  brumo_map_set_text(map, str("n"), brumo_wert_nichts());
  brumo_map_set_text(map, str("z"), brumo_wert_komma(2.0));
  // A text shown on its own has no quotes; the same text inside the list below has them.
  EXPECT_EQ(text(brumo_text_boxed_value(brumo_wert_text(str("a")))), "a");
  // A slot that holds no boxed value shows by its object: a list boxed as a
  // whole keeps its raw texts and inner lists.
  EXPECT_EQ(text(brumo_text_boxed_value(brumo_wert_liste(list))), "[\"a\", 1, \"kein boxed\"]");
  // On its own a raw text counts as nichts, yet as an element of the list it was shown in full:
  // only a container falls back to the kind of the object in the slot.
  EXPECT_EQ(text(brumo_text_boxed_value(str("kein boxed"))), "nichts");

  uintptr_t nested = brumo_list_create();
  brumo_list_append_text(nested, list);
  uintptr_t inner = brumo_list_create();
  brumo_list_append_komma(inner, 0.5);
  uintptr_t outer = brumo_list_create();
  brumo_list_append_text(outer, inner);
  uintptr_t maps = brumo_list_create();
  brumo_list_append_text(maps, map);
  testing::internal::CaptureStdout();
  brumo_sag_map_any(map);
  brumo_sag_list_nested(outer);
  brumo_sag_list_map_any(maps);
  brumo_sag_boxed_value(brumo_wert_dezimal(str("1.5"), 0, 0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "{\"k\": wahr, \"l\": [\"a\", 1, \"kein boxed\"], \"n\": nichts, \"z\": 2.0}\n"
            "[[0.5]]\n"
            "[{\"k\": wahr, \"l\": [\"a\", 1, \"kein boxed\"], \"n\": nichts, \"z\": 2.0}]\n"
            "1.5\n");

  // A list that holds itself is shown once, its place inside itself as
  // "[...]", not until the stack runs out; the same list twice side by side
  // is no cycle. Deep data is shown whole.
  uintptr_t self = brumo_list_create();
  // The box is made first and appended to the very list it holds, which closes the circle.
  brumo_list_append_text(self, brumo_wert_liste(self));
  EXPECT_EQ(text(brumo_text_boxed_value(brumo_wert_liste(self))), "[[...]]");
  uintptr_t one = brumo_list_create();
  brumo_list_append_text(one, brumo_wert_ganz(1));
  // The same inner list twice, but never inside itself. A check that remembered each list seen so
  // far, and not just those still open, would wrongly cut the second one short.
  uintptr_t twice = brumo_list_create();
  brumo_list_append_text(twice, brumo_wert_liste(one));
  brumo_list_append_text(twice, brumo_wert_liste(one));
  EXPECT_EQ(text(brumo_text_boxed_value(brumo_wert_liste(twice))), "[[1], [1]]");
  uintptr_t deep = brumo_wert_ganz(7);
  constexpr int Levels = 1000;
  for (int i = 0; i < Levels; i++) {
    uintptr_t l = brumo_list_create();
    brumo_list_append_text(l, deep);
    // Each round wraps the value so far in a list and boxes that list, so the next round again has
    // a boxed value to append. After 1000 rounds the 7 lies behind 1000 brackets.
    deep = brumo_wert_liste(l);
  }
  EXPECT_EQ(text(brumo_text_boxed_value(deep)),
            std::string(Levels, '[') + "7" + std::string(Levels, ']'));
}

TEST(BridgeClass, Allocation) {
  // A pointer value that is neither null nor real, so that the null expected below can only have
  // been written by the call.
  int8_t* payload = reinterpret_cast<int8_t*>(1);
  // An instance without fields still gets a block, for its tag and identity, but no payload.
  uintptr_t h = brumo_class_alloc(0, 1003, &payload);
  EXPECT_NE(h, 0u);
  EXPECT_EQ(payload, nullptr);
  h = brumo_class_alloc(16, 1004, &payload);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(h), 1004u);
  EXPECT_EQ(payload, brumo_class_payload(h));
  // The fields start 8 bytes into the block, behind the tag, and the same address must come from
  // the out parameter and from the lookup by handle.
  EXPECT_EQ(payload, reinterpret_cast<int8_t*>(h) + 8);
  EXPECT_EQ(brumo_class_payload(0), nullptr);
}

// Generated code takes the constructors' blocks as 16-byte aligned and
// zero-filled behind the tag, small ones from the batches and large ones
// from the collector, whether or not they are scanned.
TEST(BridgeClass, NewBlocksAreAlignedAndCleared) {
  for (bool plain : {false, true}) {
    // The size counts the fields alone; the block is 8 bytes longer, so the field bytes run from 8
    // up to size + 8.
    for (int64_t size : {8, 24, 40, 248, 256, 4096}) {
      SCOPED_TRACE(std::to_string(size) + (plain ? " plain" : ""));
      for (int round = 0; round < 3; round++) {
        auto* block = static_cast<uint8_t*>(plain ? brumo_class_new_plain(size, 1007)
                                                  : brumo_class_new(size, 1007));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_EQ(*reinterpret_cast<const uint32_t*>(block), 1007u);
        // The bytes are gathered into one flag, so a dirty block gives one failure and not up to
        // 4096.
        bool cleared = true;
        for (int64_t i = 8; i < size + 8; i++) cleared = cleared && block[i] == 0;
        EXPECT_TRUE(cleared);
        // The block is filled with a pattern before the next round. If a later block overlapped
        // this one or reused it without clearing, the pattern would show where zeros are required.
        std::memset(block + 8, 0xAB, static_cast<size_t>(size));
      }
    }
  }
}

// The lenient way in: text that is no decimal becomes zero and raises nothing. Where a bad text
// must raise, the tests call brumo_dezimal_from_text.
static uintptr_t dez(std::string_view s) { return brumo_dezimal_from_string(str(s)); }

TEST(BridgeDezimal, ArithmeticAndTexts) {
  struct Case {
    uintptr_t got;
    std::string_view want;
  };
  // The calls all run while the table is being built, before the loop starts, and one check after
  // the loop covers their errors. Division gives 16 digits with the last one rounded, so 2/3 ends
  // in 7. The remainder takes the sign of the dividend: -7 mod 2 is -1, 7 mod -2 is 1. A double
  // converts with 15 digits, which is why 0.1 comes out as 0.1.
  const Case cases[] = {
      {dez("1.50"), "1.5"},
      {dez("2.00"), "2"},
      {dez("1E3"), "1000"},
      {dez("-0.000"), "0"},
      {dez("1,5"), "0"},  // no decimal: zero without an error
      {brumo_dezimal_div(dez("1"), dez("3"), 1, 1), "0.3333333333333333"},
      {brumo_dezimal_div(dez("2"), dez("3"), 1, 1), "0.6666666666666667"},
      {brumo_dezimal_div(dez("-2"), dez("3"), 1, 1), "-0.6666666666666667"},
      {brumo_dezimal_mod(dez("-7"), dez("2"), 1, 1), "-1"},
      {brumo_dezimal_mod(dez("7"), dez("-2"), 1, 1), "1"},
      {brumo_dezimal_mod(dez("7.5"), dez("2"), 1, 1), "1.5"},
      {brumo_dezimal_add(dez("0.1"), dez("0.2"), 0, 0), "0.3"},
      {brumo_dezimal_sub(dez("1"), dez("1.25"), 0, 0), "-0.25"},
      {brumo_dezimal_mul(dez("1.5"), dez("-4"), 0, 0), "-6"},
      {brumo_dezimal_neg(dez("2.5")), "-2.5"},
      {brumo_dezimal_from_ganz(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {brumo_dezimal_from_komma(0.1, 1, 1), "0.1"},
      {brumo_dezimal_from_komma(1.0 / 3.0, 1, 1), "0.333333333333333"},
      {brumo_dezimal_from_komma(1e20, 1, 1), "100000000000000000000"},
      {brumo_dezimal_from_text(str("+2.5e3"), 1, 1), "2500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(text(brumo_text_dezimal(c.got)), c.want);
  }
  EXPECT_EQ(takeError(), "");
  EXPECT_EQ(brumo_dezimal_eq(dez("1.50"), dez("1.5")), 1);
  EXPECT_EQ(brumo_dezimal_lt(dez("-1"), dez("0.5")), 1);
  EXPECT_EQ(brumo_dezimal_ge(dez("1e2"), dez("100.0")), 1);
  // Handle 0 counts as the number zero, so it is not greater than 0.0.
  EXPECT_EQ(brumo_dezimal_gt(0, dez("0.0")), 0);
  EXPECT_EQ(brumo_komma_from_dezimal(dez("0.1")), 0.1);
  // The fraction is cut off toward zero: -2.7 gives -2, where rounding down would give -3.
  EXPECT_EQ(brumo_ganz_from_dezimal(dez("-2.7"), 1, 1), -2);
  // The fraction is dropped before the range is checked. The value lies above the largest int64,
  // but its whole part is exactly that number, so no error is raised.
  EXPECT_EQ(brumo_ganz_from_dezimal(dez("9223372036854775807.9"), 1, 1),
            std::numeric_limits<int64_t>::max());
  testing::internal::CaptureStdout();
  brumo_sag_dezimal(dez("12.50"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "12.5\n");
}

TEST(BridgeDezimal, Errors) {
  struct Case {
    // A function, not a result: each error must be raised inside the loop, where it is taken
    // before the next call. Values computed in the table would all raise before the first check.
    uintptr_t (*call)();
    std::string_view want;
  };
  const Case cases[] = {
      {[] { return brumo_dezimal_div(dez("1"), dez("0.0"), 1, 1); }, "Division durch Null"},
      {[] { return brumo_dezimal_mod(dez("1"), 0, 1, 1); }, "Modulo durch Null"},
      {[] { return brumo_dezimal_from_komma(std::nan(""), 1, 1); },
       "als_dezimal: NaN nicht erlaubt"},
      {[] { return brumo_dezimal_from_komma(-INFINITY, 1, 1); }, "als_dezimal: Inf nicht erlaubt"},
      {[] { return brumo_dezimal_from_text(str("1 5"), 1, 1); },
       "als_dezimal: kann \"1 5\" nicht als Dezimalzahl parsen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // A failed operation returns handle 0, which other operations would read as zero, so the
    // pending error is the only sign of failure.
    EXPECT_EQ(c.call(), 0u);
    EXPECT_EQ(takeError(), c.want);
  }
  EXPECT_EQ(brumo_ganz_from_dezimal(dez("1E19"), 1, 1), 0);
  EXPECT_EQ(takeError(),
            "als_ganz: Dezimal-Wert 10000000000000000000 überschreitet ganz-Bereich (±9.2e18)");
  EXPECT_EQ(brumo_ganz_from_dezimal(dez("1E400000"), 1, 1), 0);
  // With an exponent this large the wording is left open; it matters that an error is raised and
  // no wrong number comes back silently.
  EXPECT_NE(takeError(), "");
}

TEST(BridgeConvert, TextToGanz) {
  struct Case {
    std::string_view in;
    int64_t want;
    std::string_view error;
  };
  // The magnitude 9223372036854775808 is valid with a minus sign and too large without one, so the
  // sign must be known when the range is checked. Range errors and malformed texts have different
  // messages, and both repeat the input as written, underscores included.
  const Case cases[] = {
      {"1_000", 1000, ""},
      {"+42", 42, ""},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min(), ""},
      {"9223372036854775807", std::numeric_limits<int64_t>::max(), ""},
      {"9223372036854775808", 0, "ganz-Zahl 9223372036854775808 außerhalb int64-Bereich"},
      {"-99_999_999_999_999_999_999", 0,
       "ganz-Zahl -99_999_999_999_999_999_999 außerhalb int64-Bereich"},
      {" 1", 0, "kann \" 1\" nicht in ganz umwandeln"},
      {"", 0, "kann \"\" nicht in ganz umwandeln"},
      {"0x10", 0, "kann \"0x10\" nicht in ganz umwandeln"},
      {"-", 0, "kann \"-\" nicht in ganz umwandeln"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(brumo_str_als_ganz(str(c.in), 1, 1), c.want);
    // An empty expected text means that nothing may be pending, so a valid 0 and a failed
    // conversion cannot be confused.
    EXPECT_EQ(takeError(), c.error);
  }
}

TEST(BridgeConvert, TextToKommaAndKommaToGanz) {
  struct Case {
    std::string_view in;
    double want;
    bool ok;
  };
  // The accepted spellings are exact: -INF and -Infinity pass, -Inf does not. A hex number needs
  // its binary exponent: 0x1p-2 is 1 * 2^-2 = 0.25, while 0x10 is refused. A value too small
  // becomes 0.0, a value too large is an error.
  const Case cases[] = {
      {"2.5f", 2.5, true},
      {"1_000.5", 1000.5, true},
      {"-Infinity", -INFINITY, true},
      {"-INF", -INFINITY, true},
      {"+INF", INFINITY, true},
      {"0x1p-2", 0.25, true},
      {"1e-400", 0.0, true},
      {"-Inf", 0, false},
      {"inf", 0, false},
      {"1e400", 0, false},
      {"abc", 0, false},
      {" 1", 0, false},
      {"0x10", 0, false},
      {"", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(brumo_str_als_komma(str(c.in), 1, 1), c.want);
    EXPECT_EQ(takeError(),
              c.ok ? "" : "kann \"" + std::string(c.in) + "\" nicht in komma umwandeln");
  }
  // NaN is unequal to itself, so it cannot be a row in the table above, where results are compared
  // with ==.
  EXPECT_TRUE(std::isnan(brumo_str_als_komma(str("NaN"), 1, 1)));
  EXPECT_EQ(brumo_ganz_from_komma(2.9, 1, 1), 2);
  EXPECT_EQ(brumo_ganz_from_komma(-2.9, 1, 1), -2);
  // -2^63 is exactly a double and exactly the smallest int64, so it must pass; a range check with
  // <= at this end would refuse it.
  EXPECT_EQ(brumo_ganz_from_komma(-9223372036854775808.0, 1, 1),
            std::numeric_limits<int64_t>::min());
  // The largest double below 2^63, which is 2^63 - 1024. The next one up is 2^63 itself and no
  // longer fits.
  EXPECT_EQ(brumo_ganz_from_komma(9223372036854774784.0, 1, 1), 9223372036854774784);
  EXPECT_EQ(takeError(), "");
  EXPECT_EQ(brumo_ganz_from_komma(1e300, 1, 1), 0);
  EXPECT_EQ(takeError(), "als_ganz: Komma-Wert 1e+300 überschreitet ganz-Bereich (±9.2e18)");
  // The first double below -2^63, 2048 further down, and so the nearest value that must fail.
  EXPECT_EQ(brumo_ganz_from_komma(-9223372036854777856.0, 1, 1), 0);
  EXPECT_EQ(takeError(),
            "als_ganz: Komma-Wert -9.223372036854778e+18 überschreitet ganz-Bereich (±9.2e18)");
  EXPECT_EQ(brumo_ganz_from_komma(std::nan(""), 1, 1), 0);
  EXPECT_EQ(takeError(), "als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln");
}

// The accessor other modules read bild images through: the table's own
// pixels, changed in place by later calls, and no image for an unknown id.
TEST(BridgeBild, RasterGivesTheTablesPixels) {
  const int64_t id = brumo_bild_neu(2, 1, 0, 0);
  brumo_bild_setze_pixel(id, 1, 0, 10, 20, 30, 0, 0);
  brumo::stdlib::bild::Raster r;
  ASSERT_TRUE(brumo_bild_raster(id, &r));
  EXPECT_EQ(r.Width, 2);
  EXPECT_EQ(r.Height, 1);
  // Four bytes a pixel: red, green, blue, alpha. The untouched left pixel is zero throughout;
  // setting the right one also made it opaque, hence the 255.
  const uint8_t want[8] = {0, 0, 0, 0, 10, 20, 30, 255};
  // The views are given their length, because the data starts with zero bytes and a comparison as
  // C strings would stop at once.
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(r.Pix), 8),
            std::string_view(reinterpret_cast<const char*>(want), 8));
  brumo_bild_setze_pixel(id, 0, 0, 1, 2, 3, 0, 0);
  // The raster was fetched before this write and not again, so the new blue value of the left
  // pixel is visible only if Pix points at the image's own storage.
  EXPECT_EQ(r.Pix[2], 3);
  // Filled with 7s so that a failed lookup can be seen to leave the caller's struct alone.
  brumo::stdlib::bild::Raster none{7, 7, nullptr};
  EXPECT_FALSE(brumo_bild_raster(id + 1, &none));
  EXPECT_FALSE(brumo_bild_raster(0, &none));
  EXPECT_EQ(none.Width, 7);
}

TEST(BridgeErrors, AccessorsOfOtherValues) {
  int local = 0;
  // Null, an address on the stack that no runtime object has, and a live object of another kind.
  // The accessors must recognise all three before they read a field of an error.
  const uintptr_t others[] = {0, reinterpret_cast<uintptr_t>(&local), str("x")};
  for (uintptr_t h : others) {
    EXPECT_EQ(text(brumo_fehler_nachricht(h)), "<Fehler>");
    EXPECT_EQ(text(brumo_text_fehler(h)), "<Fehler>");
    EXPECT_EQ(brumo_fehler_zeile(h), 0);
    EXPECT_EQ(brumo_fehler_spalte(h), 0);
  }
  brumo_throw_division_by_zero(4, 9);
  uintptr_t e = brumo_thrown_handle_load();
  // The handles are compared, not the texts: the accessor returns the message the error object
  // already holds.
  EXPECT_EQ(brumo_fehler_nachricht(e),
            reinterpret_cast<const brumo_fehler*>(e)->message);  // no copy
  testing::internal::CaptureStdout();
  brumo_sag_fehler(e);
  brumo_sag_fehler(0);
  // Printing an error gives its message and a newline. The position 4:9 is left out, unlike in the
  // report for an uncaught error.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Division durch Null bei /\n<Fehler>\n");
  brumo_thrown_clear();
  EXPECT_EQ(brumo_thrown_active_load(), 0);
  EXPECT_EQ(brumo_thrown_handle_load(), 0u);
}

// Nested frames as generated code builds them: the inner handler runs, an
// error raised inside it reaches the outer frame, and pops leave the root.
static std::string trace;

// Control passes through here three times: the first run raises the modulo error, which returns to
// the inner _setjmp; that handler raises the overflow, which returns to the outer one. The frames'
// _setjmp calls must stand in this function, since a jump is valid only while the function that
// saved the registers is still running.
static void nestedFrames() {
  jmp_buf* outer = static_cast<jmp_buf*>(brumo_try_push());
  if (_setjmp(*outer) == 0) {
    jmp_buf* inner = static_cast<jmp_buf*>(brumo_try_push());
    if (_setjmp(*inner) == 0) {
      brumo_throw_modulo_by_zero(1, 2);
      brumo_longjmp_top();
    }
    // The handler must unlink its own frame before it raises again. brumo_longjmp_top goes to the
    // top frame, so with the inner one still there the second error would come back to this
    // handler without end.
    brumo_try_pop();
    trace += "inner:" + text(brumo_fehler_nachricht(brumo_thrown_handle_load())) + ";";
    brumo_thrown_clear();
    brumo_throw_overflow("*", 3, 4);
    brumo_longjmp_top();
  }
  brumo_try_pop();
  trace += "outer:" + text(brumo_fehler_nachricht(brumo_thrown_handle_load())) + ";";
  brumo_thrown_clear();
  brumo_try_pop();  // only the root is left: nothing happens
}

TEST(BridgeFrames, NestedTryFrames) {
  trace.clear();
  body = nestedFrames;
  brumo_run_with_unwind();
  EXPECT_EQ(trace, "inner:Modulo durch Null;outer:Überlauf in Ganz-Arithmetik bei *;");
}

// With no frame of its own on the stack, the jump lands in the root frame of
// brumo_run_with_unwind, which reports the pending error and ends the process.
static void uncaughtOverflow() {
  brumo_throw_overflow("+", 3, 7);
  brumo_longjmp_top();
}

static void uncaughtText() {
  brumo_throw(str("x"));
  brumo_longjmp_top();
}

// The block carries a class tag and not the tag of an error object, so the final report has no
// message to read from it.
static void uncaughtInstance() {
  int8_t* payload = nullptr;
  brumo_throw(brumo_class_alloc(8, 1000, &payload));
  brumo_longjmp_top();
}

TEST(BridgeFrames, UncaughtErrorsEndTheProgram) {
  body = uncaughtOverflow;
  // The process ends in a child, so this one goes on. The pattern is anchored at both ends, so
  // nothing else may be written to the error output.
  EXPECT_EXIT(brumo_run_with_unwind(), testing::ExitedWithCode(1),
              "^Überlauf in Ganz-Arithmetik bei \\+ \\(Zeile 3, Spalte 7\\)\n$");
  body = uncaughtText;
  EXPECT_EXIT(brumo_run_with_unwind(), testing::ExitedWithCode(1),
              "^Unbekannter Fehler \\(ungültiger Handle\\)\n$");
  body = uncaughtInstance;
  EXPECT_EXIT(brumo_run_with_unwind(), testing::ExitedWithCode(1),
              "^Unbehandelte Klassen-Instance geworfen\n$");
  body = [] {
    brumo_throw(0);
    brumo_longjmp_top();
  };
  EXPECT_EXIT(brumo_run_with_unwind(), testing::ExitedWithCode(1),
              "^Unbekannter Fehler \\(kein Handle\\)\n$");
}

TEST(BridgeFrames, ClosuresThroughTrampolines) {
  // The layout a trampoline expects: the code address in the first word, captured values after it.
  // The code gets the block's address as its first argument and finds its captures from there.
  struct Closure {
    void* code;
    int64_t cell;
  };
  static Closure add{reinterpret_cast<void*>(+[](uintptr_t env, int64_t a, int64_t b) -> int64_t {
                       return a + b + reinterpret_cast<Closure*>(env)->cell;
                     }),
                     100};
  static Closure both{
      reinterpret_cast<void*>(+[](uintptr_t, int8_t a, int8_t b) -> int8_t { return a & b; }), 0};
  // 2 + 3 from the arguments and 100 from the captured cell: the sum is right only if the block
  // itself arrived as the first argument.
  EXPECT_EQ(brumo_invoke_env_i64_i64(reinterpret_cast<uintptr_t>(&add), 2, 3), 105);
  // The trampoline passes truth values on as 0 or 1, so the code receives 1 and 1, not 5 and 1.
  EXPECT_EQ(brumo_invoke_env_i1_i1_to_i8(reinterpret_cast<uintptr_t>(&both), 5, 1), 1);
}

// A function value that raises, as generated code does: the error becomes
// pending and the code jumps to the innermost frame, which must be the
// trampoline's own, so the runtime function that called back returns.
TEST(BridgeFrames, ErrorInCallbackReturnsThroughTheTrampoline) {
  struct Closure {
    void* code;
  };
  static Closure raising{reinterpret_cast<void*>(+[](uintptr_t, int64_t) -> int64_t {
    brumo_throw(brumo_string_create("kaputt", 6));
    brumo_longjmp_top();
    // Never reached, as the jump does not return; it is there to satisfy the return type.
    return 1;
  })};
  // These are static because the body is a lambda without captures, and each starts at a value
  // other than the one expected, so a body that stopped early would be noticed.
  static int64_t result = -1;
  static int8_t pending = 0;
  static bool after = false;
  body = [] {
    // The error jumps to the trampoline's frame, which unlinks itself and returns 0, and the next
    // line can run with the error still pending. A jump to the root would end the program here.
    result = brumo_invoke_env_i64(reinterpret_cast<uintptr_t>(&raising), 5);
    pending = brumo_thrown_active_load();
    brumo_thrown_clear();
    // The trampoline's frame is gone: a later error reaches this frame.
    jmp_buf* env = static_cast<jmp_buf*>(brumo_try_push());
    if (_setjmp(*env) == 0) {
      // This time a frame of the caller is open. If the error skipped the trampoline it would land
      // in that frame, _setjmp would return nonzero and after would stay false.
      brumo_invoke_env_void(reinterpret_cast<uintptr_t>(&raising), 1);
      after = brumo_thrown_active_load() == 1;
      brumo_thrown_clear();
    }
    brumo_try_pop();
  };
  brumo_run_with_unwind();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pending, 1);
  EXPECT_TRUE(after);
}

TEST(Bridge, Texts) {
  // The length argument counts bytes: ü and ß take two each, so the parts have 4 and 3. The joined
  // text has 7 bytes but a length of 5 characters.
  uintptr_t a = brumo_string_create("Grü", 4);
  uintptr_t b = brumo_string_create("ße", 3);
  uintptr_t ab = brumo_string_concat(a, b);
  EXPECT_EQ(text(ab), "Grüße");
  EXPECT_EQ(brumo_string_länge(ab), 5);
  EXPECT_EQ(brumo_string_länge(0), 0);
  // Handle 0 adds nothing, so an unset text can be joined without a check.
  EXPECT_EQ(text(brumo_string_concat(0, b)), "ße");
  EXPECT_EQ(text(brumo_text_ganz(-42)), "-42");
  EXPECT_EQ(text(brumo_text_bool(1)), "wahr");
  EXPECT_EQ(text(brumo_text_bool(0)), "falsch");
  EXPECT_EQ(reinterpret_cast<const brumo_text*>(ab)->tag, static_cast<uint32_t>(BRUMO_TAG_TEXT));
  EXPECT_EQ(offsetof(brumo_text, len), 8u);
  EXPECT_EQ(offsetof(brumo_text, bytes), static_cast<size_t>(BRUMO_BYTES_OFFSET));
}

TEST(Bridge, PendingErrorAndAccessors) {
  // The pending error is shared by all tests in the process, so a test that raises must also
  // clear; one left over would fail here.
  EXPECT_EQ(brumo_thrown_active_load(), 0);
  brumo_throw_overflow("div", 3, 7);
  ASSERT_EQ(brumo_thrown_active_load(), 1);
  uintptr_t e = brumo_thrown_handle_load();
  // The operator's name is passed in by the caller and ends the message, which is how one function
  // serves +, * and div.
  EXPECT_EQ(text(brumo_fehler_nachricht(e)), "Überlauf in Ganz-Arithmetik bei div");
  EXPECT_EQ(brumo_fehler_zeile(e), 3);
  EXPECT_EQ(brumo_fehler_spalte(e), 7);
  brumo_thrown_clear();
  EXPECT_EQ(brumo_thrown_active_load(), 0);
  EXPECT_EQ(brumo_thrown_handle_load(), 0u);

  brumo_throw_modulo_by_zero(1, 2);
  EXPECT_EQ(text(brumo_fehler_nachricht(brumo_thrown_handle_load())), "Modulo durch Null");
  brumo_thrown_clear();
  brumo_throw_division_by_zero(1, 2);
  EXPECT_EQ(text(brumo_fehler_nachricht(brumo_thrown_handle_load())), "Division durch Null bei /");
  brumo_thrown_clear();

  // Anything that is no error object reads as "<Fehler>" at 0:0.
  uintptr_t notAnError = brumo_string_create("x", 1);
  EXPECT_EQ(text(brumo_fehler_nachricht(notAnError)), "<Fehler>");
  EXPECT_EQ(text(brumo_fehler_nachricht(0)), "<Fehler>");
  EXPECT_EQ(brumo_fehler_zeile(notAnError), 0);
  EXPECT_EQ(brumo_fehler_spalte(0), 0);
}

TEST(Bridge, TryFramesBelowTheRootAreIgnoredByPop) {
  // The stack is either empty or, after a test that ran the program, still holds the root frame.
  // Pop leaves both alone; the root is static storage and must not reach GC_free.
  brumo_try_pop();  // no frame at all: nothing happens
  void* env = brumo_try_push();
  EXPECT_NE(env, nullptr);
  brumo_try_pop();
  // One pop more than pushes: the first freed the frame and made its parent the top again, so this
  // one finds nothing it may remove.
  brumo_try_pop();
}
