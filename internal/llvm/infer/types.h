// types.h — the static types of the native path: one small integer code per
// type, the list/map/nullable algebra over the codes, their printed names and
// the bridge to the shared number kinds. Everything here is pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "internal/zahltyp/zahltyp.h"

namespace brumo::llvm::infer {

using BrumoType = int64_t;

// The codes are printed in messages of other tools and stored in facts that
// code generation reads: never renumber them.
enum : BrumoType {
  TypUnbekannt = 0,
  TypGanzI64 = 1,
  TypKommaF64 = 2,
  TypBoolI1 = 3,
  TypBoxedString = 4,
  TypBoxedBytes = 5,
  TypBoxedZeit = 6,
  TypBoxedAntwort = 7,
  TypBoxedDezimal = 8,
  TypBoxedGeld = 9,
  TypBoxedValue = 10,
  TypBoxedListAny = 11,
  TypBoxedMapAny = 12,
  TypBoxedListGanz = 13,
  TypBoxedListBool = 14,
  TypBoxedListKomma = 15,
  TypBoxedListText = 16,
  TypBoxedListListText = 17,
  TypBoxedListMapAny = 18,
  TypBoxedListClass = 19,
  TypBoxedMapGanz = 20,
  TypBoxedMapBool = 21,
  TypBoxedMapKomma = 22,
  TypBoxedMapText = 23,
  TypNullableGanz = 24,
  TypNullableBool = 25,
  TypNullableKomma = 26,
  TypNullableText = 27,
  TypNullableClass = 28,
  TypNichts = 29,
  TypClassInstance = 30,
  TypUnspezialisierbar = 31,
  TypFunktion = 32,
};

// Nested typed lists (depth 2 to 17) of the four leaves get the codes from
// nestedListBase on, nestedListMaxDepth codes per leaf.
inline constexpr BrumoType nestedListBase = 1000;
inline constexpr int nestedListMaxDepth = 16;
// The deepest list a code can name.
inline constexpr int maxListDepth = nestedListMaxDepth + 1;

struct ListShape {
  int Leaf = 0;   // 0 ganz, 1 truth value, 2 komma, 3 text
  int Depth = 0;  // list levels around the leaf, from 1
};

std::optional<int> leafIndexOfListType(BrumoType t);
std::optional<ListShape> decomposeListType(BrumoType t);
std::optional<BrumoType> makeListType(int leaf, int depth);
bool isNestedListType(BrumoType t);
// The list whose elements have type `elem`; none where no code exists.
std::optional<BrumoType> listTypeFor(BrumoType elem);
std::optional<BrumoType> elementTypeOfList(BrumoType t);
bool isBoxedList(BrumoType t);
bool isBoxedMap(BrumoType t);
std::optional<BrumoType> mapTypeFor(BrumoType v);
// The value type of a map code; TypUnbekannt for every other code.
BrumoType valueTypeOfMap(BrumoType t);
// The type of a read from a map (a missing key gives nichts): the nullable
// value type of a typed map, a boxed value for a map of any values;
// TypUnbekannt for every other code.
BrumoType mapReadType(BrumoType map);
bool isBoxableMapValue(BrumoType t);
bool isBoxableToWert(BrumoType t);

std::optional<BrumoType> nullableTypeFor(BrumoType t);
bool isNullable(BrumoType t);
// The plain type inside a nullable code; TypUnbekannt for other codes.
BrumoType elementTypeOfNullable(BrumoType t);
bool isImplicitUnboxTarget(BrumoType t);

inline bool isGanz(BrumoType t) { return t == TypGanzI64; }
inline bool isBool(BrumoType t) { return t == TypBoolI1; }
inline bool isNumberType(BrumoType t) {
  return t == TypGanzI64 || t == TypKommaF64 || t == TypBoxedDezimal;
}

// Lists of the four leaves at depth 1.
bool isHomogeneousBoxedList(BrumoType t);

// The technical name ("ganz-i64"); "BrumoType(%d)" outside the table.
std::string String(BrumoType t);
// The name in user messages ("Ganz", "liste<text>"); String outside the table.
std::string userName(BrumoType t);
// The lower-case label of class, field and throw messages; "unbekannt" for
// every type without one.
std::string_view brumoTypeUserName(BrumoType t);

// Number-kind bridge.
zahltyp::Kind numKind(BrumoType t);
BrumoType brumoFromNumKind(zahltyp::Kind k);

struct NumResult {
  BrumoType res = TypUnbekannt;
  bool ok = false;
  bool isZahlPaar = false;
  bool operator==(const NumResult&) const = default;
};
NumResult numWidenKonkret(BrumoType a, BrumoType b);
NumResult numArithErgebnis(parser::Operator op, BrumoType a, BrumoType b);

}  // namespace brumo::llvm::infer
