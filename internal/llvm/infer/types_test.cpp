// Unit tests of the static type model, the integer ranges and the services
// without a command-line face: names, list algebra, number bridge, range
// arithmetic, name suggestions and literal parsing.
#include "internal/llvm/infer/types.h"
#include "internal/llvm/infer/range.h"
#include "internal/llvm/infer/services.h"

#include <gtest/gtest.h>

namespace brumo::llvm::infer {
namespace {

// Checks the type codes, the integer ranges, the field suggestions and the literal parsers, mostly
// through tables of cases run in a loop. Each loop sets a trace with the current input, so a
// failure names its row. The helpers build long expected names, exact big integers and closed
// ranges. Codes from 1000 on are written as plain numbers, which pins the encoding itself and not
// just the functions' agreement with each other.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

TEST(Types, Names) {
  struct Case {
    BrumoType t;
    std::string technical, user;
  };
  // Codes 17 and 1048 must print alike, since both mean a list of lists of text. 1063 is the last
  // nested code (leaf 3, depth 17), and 33, 999, 1064 and -1 lie just outside the valid ranges,
  // where both functions fall back to the number.
  const Case cases[] = {
      {TypUnbekannt, "unbekannt", "unbekannt"},
      {TypGanzI64, "ganz-i64", "Ganz"},
      {TypBoxedListListText, "liste-liste-text-handle", "liste<liste<text>>"},
      {TypNullableClass, "nullable-klasse", "?Klasse"},
      {TypFunktion, "funktion-pointer", "Funktion"},
      {1000, "liste-liste-ganz-handle", "liste<liste<Ganz>>"},
      {1048, "liste-liste-text-handle", "liste<liste<text>>"},
      {1063, repeat("liste-", 17) + "text-handle", repeat("liste<", 17) + "text" + repeat(">", 17)},
      {33, "BrumoType(33)", "BrumoType(33)"},
      {999, "BrumoType(999)", "BrumoType(999)"},
      {1064, "BrumoType(1064)", "BrumoType(1064)"},
      {-1, "BrumoType(-1)", "BrumoType(-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(String(c.t), c.technical);
    EXPECT_EQ(userName(c.t), c.user);
  }
  EXPECT_EQ(brumoTypeUserName(TypBoxedListGanz), "liste<ganz>");
  // Geld has a name in the table but no lower-case label, which shows that the two naming
  // functions are not interchangeable.
  EXPECT_EQ(brumoTypeUserName(TypBoxedGeld), "unbekannt");
}

TEST(Types, ListAlgebra) {
  struct Case {
    BrumoType in;
    std::optional<BrumoType> listOf, elementOf;
  };
  // Wrapping and unwrapping are checked on the same code. Text takes a detour: its lists run 16,
  // 17, 1049, 1050, skipping 1048, while ganz runs 13, 1000, 1001. Both map rows give the same
  // list type because a list does not keep the value type of its maps.
  const Case cases[] = {
      {TypGanzI64, TypBoxedListGanz, std::nullopt},
      {TypBoxedString, TypBoxedListText, std::nullopt},
      {TypBoxedListText, TypBoxedListListText, TypBoxedString},
      {TypBoxedListListText, 1049, TypBoxedListText},
      {TypBoxedListGanz, 1000, TypGanzI64},
      {1000, 1001, TypBoxedListGanz},
      {1016, 1017, TypBoxedListBool},
      {1049, 1050, TypBoxedListListText},
      {1015, std::nullopt, 1014},  // depth 17 is the deepest
      {TypBoxedValue, std::nullopt, std::nullopt},
      {TypBoxedListAny, std::nullopt, TypBoxedValue},
      {TypBoxedMapBool, TypBoxedListMapAny, std::nullopt},
      {TypBoxedMapAny, TypBoxedListMapAny, std::nullopt},
      {TypClassInstance, TypBoxedListClass, std::nullopt},
      {TypBoxedListClass, std::nullopt, TypClassInstance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(listTypeFor(c.in), c.listOf);
    EXPECT_EQ(elementTypeOfList(c.in), c.elementOf);
  }
  EXPECT_FALSE(isNestedListType(TypBoxedListText));
  EXPECT_TRUE(isNestedListType(TypBoxedListListText));
  // 1048 is not built by makeListType but must still be recognised as nested.
  EXPECT_TRUE(isNestedListType(1048));
  // Depth 18 is one past the deepest list, and leaf 4 is one past the last leaf.
  EXPECT_FALSE(makeListType(0, 18).has_value());
  EXPECT_FALSE(makeListType(4, 1).has_value());
}

TEST(Types, MapReads) {
  struct Case {
    BrumoType map, read;
  };
  // Typed maps read as nullable because the key may be missing; the map of any values reads as a
  // boxed value instead. The last two rows are no maps.
  const Case cases[] = {
      {TypBoxedMapGanz, TypNullableGanz},   {TypBoxedMapBool, TypNullableBool},
      {TypBoxedMapKomma, TypNullableKomma}, {TypBoxedMapText, TypNullableText},
      {TypBoxedMapAny, TypBoxedValue},      {TypBoxedListGanz, TypUnbekannt},
      {TypBoxedValue, TypUnbekannt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    EXPECT_EQ(mapReadType(c.map), c.read);
  }
}

TEST(Types, NumberBridge) {
  struct Case {
    parser::Operator op;
    BrumoType a, b;
    NumResult want;
  };
  // The expected flags separate three outcomes: a result type, a pair of numbers the operator
  // rejects (true only in the last flag), and a pair with an operand that is no number (both
  // false).
  const Case arith[] = {
      {parser::Operator::Div, TypGanzI64, TypGanzI64, {TypBoxedDezimal, true, true}},
      {parser::Operator::Mod, TypGanzI64, TypKommaF64, {TypUnbekannt, false, true}},
      {parser::Operator::DivGanz, TypKommaF64, TypKommaF64, {TypUnbekannt, false, true}},
      {parser::Operator::Sub, TypGanzI64, TypKommaF64, {TypKommaF64, true, true}},
      {parser::Operator::Add, TypGanzI64, TypBoolI1, {TypUnbekannt, false, false}},
  };
  for (const Case& c : arith) {
    SCOPED_TRACE(parser::OperatorText(c.op));
    EXPECT_EQ(numArithErgebnis(c.op, c.a, c.b), c.want);
  }
  EXPECT_EQ(numWidenKonkret(TypGanzI64, TypBoolI1), (NumResult{TypUnbekannt, false, false}));
  // Komma and Dezimal are both numbers yet have no common type, while Ganz widens to Dezimal.
  EXPECT_EQ(numWidenKonkret(TypKommaF64, TypBoxedDezimal), (NumResult{TypUnbekannt, false, true}));
  EXPECT_EQ(numWidenKonkret(TypGanzI64, TypBoxedDezimal), (NumResult{TypBoxedDezimal, true, true}));
}

// For values that do not fit an int64_t literal. The result is dereferenced unchecked, so the
// digits must form a valid decimal number.
BigInt big(std::string_view digits) { return *BigInt::FromDecimal(digits); }
// Both ends closed and the flag set to true; cases with an open end or the flag false spell the
// Range out.
Range rng(int64_t lo, int64_t hi) { return Range{BigInt(lo), BigInt(hi), true}; }

TEST(Ranges, Arithmetic) {
  struct Case {
    std::string_view what;
    Range got, want;
  };
  // With mixed signs the extremes can come from any pair of ends: -3 * -5 = 15 is the largest and
  // -3 * 4 = -12 the smallest. One open end in a product opens both ends of the result, whereas a
  // union keeps the closed lower end. A sum past INT64_MAX must be kept exactly, not wrapped.
  const Case cases[] = {
      {"mul mixed signs", rangeMul(rng(-3, 2), rng(-5, 4)), rng(-12, 15)},
      {"mul open", rangeMul(rng(2, 3), Range{BigInt(1), std::nullopt, true}),
       Range{std::nullopt, std::nullopt, true}},
      {"sub", rangeSub(rng(0, 10), rng(1, 1)), rng(-1, 9)},
      {"add", rangeAdd(rng(1, 2), rng(10, 20)), rng(11, 22)},
      {"union open", rangeUnion(rng(0, 5), Range{BigInt(3), std::nullopt, true}),
       Range{BigInt(0), std::nullopt, true}},
      {"neg", rangeNeg(rng(1, 5)), rng(-5, -1)},
      {"add beyond 64 bits", rangeAdd(rng(INT64_MAX, INT64_MAX), rng(1, 1)),
       Range{big("9223372036854775808"), big("9223372036854775808"), true}},
      {"definite only from definite", rangeAdd(rng(1, 1), Range{BigInt(1), BigInt(1), false}),
       Range{BigInt(2), BigInt(2), false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(Ranges, ProvableOverflow) {
  // One bound outside 64 bits is enough, here the upper one, although the lower one still fits.
  EXPECT_TRUE((Range{BigInt(INT64_MAX), big("9223372036854775808"), true}).ProvablyOverflowsI64());
  // The lower bound is one below INT64_MIN; neither the open upper end nor the false flag prevents
  // the answer.
  EXPECT_TRUE((Range{big("-9223372036854775809"), std::nullopt, false}).ProvablyOverflowsI64());
  // The full 64-bit range itself, both ends included, is no overflow.
  EXPECT_FALSE(rng(INT64_MIN, INT64_MAX).ProvablyOverflowsI64());
  EXPECT_FALSE(Range().ProvablyOverflowsI64());
  // Products grow past 64 bits and back without losing the exact value.
  BigInt huge = big("9223372036854775807") * big("9223372036854775807");
  EXPECT_EQ(huge.ToString(), "85070591730234615847396907784232501249");
  // The difference must shrink back to a plain zero that fits 64 bits again.
  EXPECT_EQ(Compare(huge - huge, BigInt(0)), 0);
  EXPECT_TRUE((huge - huge).FitsInt64());
}

TEST(Ranges, ErrorText) {
  lexer::Position pos{lexer::InternFileName("a.brm"), 3, 7};
  EXPECT_EQ((InferenceError{pos, "m"}).Error(), "a.brm:3:7  m");
  // A default position drops the whole place prefix and leaves the bare message.
  EXPECT_EQ((InferenceError{lexer::Position{}, "m"}).Error(), "m");
}

TEST(Services, SuggestField) {
  struct Case {
    std::string_view typed;
    std::vector<std::string> candidates;
    std::optional<std::string> want;
  };
  // Swapped letters cost two edits, which is too many for the short "nmae" but accepted for the
  // long "geschwindigkeit". With two candidates one edit away, the earlier one wins. Distances
  // count bytes: replacing the one-byte s by the two-byte ß takes two edits. An exact match is
  // returned as well, and an empty input gets no suggestion although "a" is one edit away.
  const Case cases[] = {
      {"nmae", {"name", "nahme"}, std::nullopt},
      {"farbe", {"farben", "farbe2"}, "farben"},
      {"geschwindigkeit", {"geschwindigkiet"}, "geschwindigkiet"},
      {"gröse", {"größe"}, std::nullopt},  // two bytes apart
      {"", {"a"}, std::nullopt},
      {"abc", {}, std::nullopt},
      {"wert", {"wert"}, "wert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(suggestField(c.typed, c.candidates), c.want);
  }
  EXPECT_EQ(levenshtein("", "abc"), 3u);
  EXPECT_EQ(levenshtein("abc", ""), 3u);
  EXPECT_EQ(levenshtein("kitten", "sitting"), 3u);
  // Long inputs that differ only in the last byte.
  EXPECT_EQ(levenshtein(std::string(100, 'a'), std::string(99, 'a') + "b"), 1u);
}

TEST(Services, Literals) {
  struct Case {
    parser::NumberKind kind;
    std::string raw;
    bool ok;
    std::string ganz;  // the value of an accepted ganz literal
  };
  // A leading zero does not mean octal: "017" is 17, and only "0o17" is 15. Ganz literals have no
  // 64-bit limit at this stage, so twenty nines are accepted. A prefix without digits or with a
  // digit outside its base is refused. For Komma, 1e400 exceeds the range of a double, and a
  // hexadecimal fraction needs its p exponent.
  const Case cases[] = {
      {parser::NumberKindGanz, "0x1F", true, "31"},
      {parser::NumberKindGanz, "0X1f", true, "31"},
      {parser::NumberKindGanz, "0b101", true, "5"},
      {parser::NumberKindGanz, "0o17", true, "15"},
      {parser::NumberKindGanz, "017", true, "17"},
      {parser::NumberKindGanz, "1_000", true, "1000"},
      {parser::NumberKindGanz, "99999999999999999999", true, "99999999999999999999"},
      {parser::NumberKindGanz, "0x", false, ""},
      {parser::NumberKindGanz, "0b102", false, ""},
      {parser::NumberKindKomma, "1e400", false, ""},
      {parser::NumberKindKomma, "1.5", true, ""},
      {parser::NumberKindKomma, "2.5e-3", true, ""},
      {parser::NumberKindKomma, "0x1p3", true, ""},
      {parser::NumberKindKomma, "0x1.8", false, ""},
      {parser::NumberKindKomma, "inf", true, ""},
      {parser::NumberKindDezimal, "1.50", true, ""},
      {parser::NumberKindDezimal, "1.5e3", true, ""},
      {parser::NumberKindDezimal, "1.2.3", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    parser::NumberLiteral lit(lexer::Position{});
    lit.Kind = c.kind;
    lit.Raw = c.raw;
    switch (c.kind) {
      case parser::NumberKindGanz: {
        auto r = parseGanzLiteral(lit);
        // Stops the test on a mismatch, since the branches below choose between value and error by
        // the parser's answer; the other two kinds only record the failure and go on.
        ASSERT_EQ(r.ok(), c.ok);
        if (r) {
          EXPECT_EQ(r->ToString(), c.ganz);
        } else {
          EXPECT_EQ(r.error().Message, "ungültiger Ganz-Literal: " + c.raw);
        }
        break;
      }
      case parser::NumberKindKomma: {
        auto r = parseKommaLiteral(lit);
        EXPECT_EQ(r.ok(), c.ok);
        if (!r) {
          // The message quotes the literal exactly as written, so the raw text must reach the
          // error unchanged.
          EXPECT_EQ(r.error().Message, "ungültiger Komma-Literal: " + c.raw);
        }
        break;
      }
      case parser::NumberKindDezimal: {
        auto r = parseDezimalLiteral(lit);
        EXPECT_EQ(r.ok(), c.ok);
        if (!r) {
          EXPECT_EQ(r.error().Message, "ungültiger Dezimal-Literal: " + c.raw);
        }
        break;
      }
    }
  }
}

}  // namespace
}  // namespace brumo::llvm::infer
