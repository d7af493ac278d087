// Index reads and writes, slices, lengths and spreads with their errors.
#include "internal/runtime/index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumo::runtime {
namespace {

// Runs tables of cases through index reads and writes, slices, lengths and spreads, and compares
// either the displayed value or the exact error text and whether it is catchable. Every call
// passes this one position, which is why the expected errors start with p.brm:2:5. Expected texts
// are full messages, so a change of wording in the message tables shows up here. The write test
// also looks at its list and map after all rows have run, since the rows share them.
const lexer::Position at{"p.brm", 2, 5};

static Value ganz(int64_t i) { return Value::SmallGanz(i); }
// Builds a new list on each call, so a row that uses it cannot disturb another row.
static Value xs() { return NewList(std::vector<Value>{ganz(10), ganz(20), ganz(30)}); }

// The error's printed text, and whether `fange` may catch it.
struct Outcome {
  std::string text;
  bool catchable = false;
};

// A template, because the checked functions return results of different types, such as Value and
// int64_t. The value itself is dropped; success becomes the text "ok".
template <class T>
static Outcome outcome(const EvalResult<T>& r) {
  if (r.ok()) return {"ok", false};
  return {r.error().Text(), r.error().IsCatchable()};
}

// Calls the inline ReadFromIndex, so valid small list positions take the short path while -1 and 3
// go on to ReadFromIndexSlow. Both paths are covered by one table.
TEST(Index, ReadsAndItsErrors) {
  Value m = NewMap();
  m.AsMap()->Set("k", ganz(1));
  struct Case {
    std::string name;
    Value target, index;
    std::string want;  // display of the element, or the error text
    bool catchable = false;
  };
  const Case cases[] = {
      {"erstes Element", xs(), ganz(0), "10"},
      {"letztes Element", xs(), ganz(2), "30"},
      {"hinter dem Ende", xs(), ganz(3), "p.brm:2:5: Listen-Index 3 außerhalb der Länge 3", true},
      {"negativ", xs(), ganz(-1), "p.brm:2:5: Listen-Index -1 außerhalb der Länge 3", true},
      {"komma als Index", xs(), Value::Komma(1.0),
       "p.brm:2:5: Listen-Index erwartet ganz, bekam komma"},
      {"text-Cluster", NewString("he\u0301!"), ganz(1), "e\u0301"},
      {"text zu weit", NewString("he\u0301!"), ganz(3),
       "p.brm:2:5: Text-Index 3 außerhalb der Länge 3", true},
      {"text-Index text", NewString("ab"), NewString("0"),
       "p.brm:2:5: Text-Index erwartet ganz, bekam text"},
      {"Karte vorhanden", m, NewString("k"), "1"},
      {"Karte fehlt", m, NewString("x"), "nichts"},
      {"Karte ganz-Index", m, ganz(1), "p.brm:2:5: Karten-Index muss text sein, ist ganz"},
      {"Bytes", NewBytes(std::vector<uint8_t>{1}), ganz(0),
       "p.brm:2:5: Index-Zugriff auf Bytes nicht möglich"},
      {"nichts", Nichts, ganz(0), "p.brm:2:5: Index-Zugriff auf nichts nicht möglich"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = ReadFromIndex(c.target, c.index, at);
    if (r.ok()) {
      // An error row that unexpectedly succeeds fails here too, because its displayed value
      // differs from the expected message.
      EXPECT_EQ(Display(*r), c.want);
      continue;
    }
    EXPECT_EQ(r.error().Text(), c.want);
    EXPECT_EQ(r.error().IsCatchable(), c.catchable);
  }
}

TEST(Index, WritesChangeInPlaceOrNothing) {
  Value list = xs();
  Value m = NewMap();
  m.AsMap()->Set("a", ganz(1));
  struct Case {
    std::string name;
    Value target, index;
    std::string error;  // empty: the write succeeds
    bool catchable = false;
  };
  // The rows hold list and m themselves, not fresh copies, so their writes add up and the checks
  // after the loop see the result of all of them.
  const Case cases[] = {
      {"Liste", list, ganz(1), ""},
      {"Liste zu weit", list, ganz(3), "p.brm:2:5: Listen-Index 3 außerhalb der Länge 3", true},
      {"neuer Schlüssel", m, NewString("b"), ""},
      {"alter Schlüssel", m, NewString("a"), ""},
      {"Karte ganz", m, ganz(0), "p.brm:2:5: Karten-Index muss text sein, ist ganz"},
      {"text", NewString("abc"), ganz(0), "p.brm:2:5: Index-Zuweisung auf text nicht möglich"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = AssignToIndex(c.target, c.index, ganz(99), at);
    Outcome o = outcome(r);
    EXPECT_EQ(o.text, c.error.empty() ? "ok" : c.error);
    EXPECT_EQ(o.catchable, c.catchable);
  }
  // Only the middle item has changed: the write to position 3 was refused and did not lengthen the
  // list.
  EXPECT_EQ(Display(list), "[10, 99, 30]");
  // The new key b stands last, and a has a new value but keeps its place.
  EXPECT_EQ(Display(m), "{\"a\": 99, \"b\": 99}");
}

TEST(Slice, BoundsAndResults) {
  struct Case {
    Value target;
    // The end as a program writes it; the loop turns it into the exclusive end that the functions
    // expect.
    int64_t start, endInclusive;
    std::string want;
    bool catchable = false;
  };
  // Rows 2..1, 3..2 and 0..-1 have an exclusive end equal to start and give an empty list, while
  // 2..0 ends before its start and is an error. In the last row two regional indicators form one
  // flag cluster, so the text has length 3 and 1..2 covers the flag and the y.
  const Case cases[] = {
      {xs(), 1, 2, "[20, 30]"},
      {xs(), 0, 1, "[10, 20]"},
      {xs(), 2, 1, "[]"},
      {xs(), 3, 2, "[]"},
      {xs(), 0, -1, "[]"},
      {xs(), 2, 0, "p.brm:2:5: Slice-Grenzen außerhalb des gültigen Bereichs (Länge 3, Slice 2..0)",
       true},
      {xs(), 0, 3, "p.brm:2:5: Slice-Grenzen außerhalb des gültigen Bereichs (Länge 3, Slice 0..3)",
       true},
      {xs(), -1, 2,
       "p.brm:2:5: Slice-Grenzen außerhalb des gültigen Bereichs (Länge 3, Slice -1..2)", true},
      {xs(), 0, INT64_MAX,
       "p.brm:2:5: Slice-Grenzen außerhalb des gültigen Bereichs (Länge 3, Slice "
       "0..9223372036854775807)",
       true},
      {NewString("abc"), 1, 1, "b"},
      {NewString("abc"), 1, 0, ""},
      {NewString("x\U0001F1E9\U0001F1EAy"), 1, 2, "\U0001F1E9\U0001F1EAy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Display(c.target) + " " + std::to_string(c.start) + ".." +
                 std::to_string(c.endInclusive));
    auto n = LengthOf(c.target, at);
    ASSERT_TRUE(n.ok());
    // The 1 is added unsigned, since INT64_MAX + 1 would overflow a signed number. It becomes
    // INT64_MIN, and the expected message still shows 9223372036854775807.
    int64_t end = static_cast<int64_t>(static_cast<uint64_t>(c.endInclusive) + 1);
    auto ok = CheckSliceBounds(*n, c.start, end, at);
    if (!ok) {
      EXPECT_EQ(ok.error().Text(), c.want);
      EXPECT_EQ(ok.error().IsCatchable(), c.catchable);
      continue;
    }
    auto r = SliceOf(c.target, c.start, end, at);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(Display(*r), c.want);
  }
  Value m = NewMap();
  // A map has a length but cannot be sliced, so SliceOf is called directly and its own kind error
  // is checked.
  EXPECT_EQ(outcome(SliceOf(m, 0, 0, at)).text,
            "p.brm:2:5: Slice nur auf liste oder text möglich, nicht auf karte");
  EXPECT_EQ(outcome(LengthOf(Nichts, at)).text, "p.brm:2:5: Länge nicht definiert für nichts");
  EXPECT_EQ(outcome(LengthOf(NewBytes(std::vector<uint8_t>{}), at)).text,
            "p.brm:2:5: Länge nicht definiert für Bytes");
}

TEST(Spread, ListsAndClosedRanges) {
  struct Case {
    Value v;
    std::string want;
    bool catchable = false;
  };
  // The range ending at INT64_MAX checks that no step is taken after the last item. 0..INT64_MAX
  // would need 2^63 items and is refused by the size test, whereas INT64_MAX..INT64_MIN is refused
  // earlier, because its item count does not even fit 64 bits.
  const Case cases[] = {
      {xs(), "[10, 20, 30]"},
      {NewRange(Range{true, true, 1, 3}), "[1, 2, 3]"},
      {NewRange(Range{true, true, 3, 1}), "[3, 2, 1]"},
      {NewRange(Range{true, true, 3, 3}), "[3]"},
      {NewRange(Range{true, true, INT64_MAX - 1, INT64_MAX}),
       "[9223372036854775806, 9223372036854775807]"},
      {NewRange(Range{true, false, 1, 0}),
       "p.brm:2:5: Spread (...) eines offenen Bereichs nicht möglich"},
      {NewString("abc"), "p.brm:2:5: Spread (...) erwartet liste oder bereich, bekam text"},
      {NewRange(Range{true, true, 0, INT64_MAX}),
       "p.brm:2:5: Spread (...) des Bereichs 0..9223372036854775807 braucht mehr Speicher als "
       "vorhanden",
       true},
      {NewRange(Range{true, true, INT64_MAX, INT64_MIN}),
       "p.brm:2:5: Spread (...) des Bereichs 9223372036854775807..-9223372036854775808 braucht "
       "mehr "
       "Speicher als vorhanden",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    auto r = SpreadToItems(c.v, at);
    // No row allocates a huge range: the size is tested before the first item is appended.
    if (r.ok()) {
      EXPECT_EQ(Display(NewList(std::move(*r))), c.want);
      continue;
    }
    EXPECT_EQ(r.error().Text(), c.want);
    EXPECT_EQ(r.error().IsCatchable(), c.catchable);
  }
}

}  // namespace
}  // namespace brumo::runtime
