// types.cpp — codes, algebra and names of the static types.
#include "internal/llvm/infer/types.h"

#include "internal/base/format.h"

namespace brumo::llvm::infer {

// Maps each static type to its code and back, so that type questions become range checks, switches
// and arithmetic on small integers. Codes 0 to 32 index the name table; nested lists from 1000 on
// are computed from a leaf and a depth. decomposeListType turns a list code into that pair and
// makeListType builds a code from it, and list wrapping, unwrapping and printing go through this
// pair. The number helpers at the end translate codes to the shared number kinds, let those
// decide, and translate back. The tables here share one leaf order: ganz, bool, komma, text.
static constexpr BrumoType leafListTypes[4] = {TypBoxedListGanz, TypBoxedListBool,
                                               TypBoxedListKomma, TypBoxedListText};
// Follows the leaf order, not the numeric one: among the scalar codes komma (2) comes before bool
// (3), so a leaf index cannot be turned into a scalar code by adding 1.
static constexpr BrumoType leafElemTypes[4] = {TypGanzI64, TypBoolI1, TypKommaF64, TypBoxedString};
static constexpr std::string_view leafElemUserNames[4] = {"Ganz", "Bool", "Komma", "text"};
static constexpr std::string_view leafElemDebugNames[4] = {"ganz", "bool", "komma", "text"};

struct NamedType {
  std::string_view technical;
  std::string_view user;
};
// Indexed directly by the code, so the position of a row is its meaning. A new code needs its row
// at exactly that index, or all later names shift; row 17, for example, must stay the list of
// lists of text.
static constexpr NamedType namedTypes[] = {
    {"unbekannt", "unbekannt"},
    {"ganz-i64", "Ganz"},
    {"komma-f64", "Komma"},
    {"bool-i1", "Bool"},
    {"text-handle", "text"},
    {"bytes-handle", "bytes"},
    {"zeit-handle", "Zeit"},
    {"antwort-handle", "Antwort"},
    {"dezimal-handle", "Dezimal"},
    {"geld-handle", "Geld"},
    {"boxed-value-handle", "beliebig"},
    {"liste-beliebig-handle", "liste<beliebig>"},
    {"karte-beliebig-handle", "karte<beliebig>"},
    {"liste-ganz-handle", "liste<Ganz>"},
    {"liste-bool-handle", "liste<Bool>"},
    {"liste-komma-handle", "liste<Komma>"},
    {"liste-text-handle", "liste<text>"},
    {"liste-liste-text-handle", "liste<liste<text>>"},
    {"liste-karte-beliebig-handle", "liste<karte<beliebig>>"},
    {"liste-klasse-handle", "liste<Klasse>"},
    {"karte-ganz-handle", "karte<Ganz>"},
    {"karte-bool-handle", "karte<Bool>"},
    {"karte-komma-handle", "karte<Komma>"},
    {"karte-text-handle", "karte<text>"},
    {"nullable-ganz", "?Ganz"},
    {"nullable-bool", "?Bool"},
    {"nullable-komma", "?Komma"},
    {"nullable-text", "?text"},
    {"nullable-klasse", "?Klasse"},
    {"nichts", "nichts"},
    {"klasse-instance-handle", "Klasse"},
    {"unspezialisierbar", "unspezialisierbar"},
    {"funktion-pointer", "Funktion"},
};
static constexpr BrumoType namedTypeCount = sizeof(namedTypes) / sizeof(namedTypes[0]);

// Relies on the four codes 13 to 16 being adjacent and in leaf order: TypBoxedListKomma (15) gives
// 15 - 13 = 2.
std::optional<int> leafIndexOfListType(BrumoType t) {
  if (t >= TypBoxedListGanz && t <= TypBoxedListText) return static_cast<int>(t - TypBoxedListGanz);
  return std::nullopt;
}

std::optional<ListShape> decomposeListType(BrumoType t) {
  if (auto leaf = leafIndexOfListType(t)) return ListShape{*leaf, 1};
  // The list of lists of text has a code of its own in the table, outside the computed block.
  if (t == TypBoxedListListText) return ListShape{3, 2};
  if (t >= nestedListBase && t < nestedListBase + 4 * nestedListMaxDepth) {
    BrumoType off = t - nestedListBase;
    // Each leaf owns 16 consecutive codes, the first of them for depth 2. Code 1017 has offset 17,
    // so leaf 17 / 16 = 1 (bool) and depth 17 % 16 + 2 = 3.
    return ListShape{static_cast<int>(off / nestedListMaxDepth),
                     static_cast<int>(off % nestedListMaxDepth) + 2};
  }
  return std::nullopt;
}

std::optional<BrumoType> makeListType(int leaf, int depth) {
  if (leaf < 0 || leaf > 3 || depth < 1) return std::nullopt;
  if (depth == 1) return leafListTypes[leaf];
  // Must come before the formula, which would give 1048 for the same type. Code 1048 can still be
  // decomposed, but it is not produced here, so that equal types get equal codes.
  if (leaf == 3 && depth == 2) return TypBoxedListListText;
  // Without this limit a depth of 18 would run into the codes of the next leaf: leaf 0 would yield
  // 1016, which means a bool list of depth 2.
  if (depth - 2 >= nestedListMaxDepth) return std::nullopt;
  return nestedListBase + nestedListMaxDepth * leaf + depth - 2;
}

bool isNestedListType(BrumoType t) {
  auto shape = decomposeListType(t);
  return shape && shape->Depth >= 2;
}

std::optional<BrumoType> listTypeFor(BrumoType elem) {
  switch (elem) {
    case TypGanzI64:
      return TypBoxedListGanz;
    case TypKommaF64:
      return TypBoxedListKomma;
    case TypBoolI1:
      return TypBoxedListBool;
    case TypBoxedString:
      return TypBoxedListText;
    case TypBoxedMapAny:
    case TypBoxedMapGanz:
    case TypBoxedMapBool:
    case TypBoxedMapKomma:
    case TypBoxedMapText:
      // A typed map loses its value type inside a list: the list of karte<Ganz> is the list of
      // maps of any values, and elementTypeOfList gives TypBoxedMapAny back.
      return TypBoxedListMapAny;
    case TypClassInstance:
      return TypBoxedListClass;
    default:
      break;
  }
  // A typed list gains one level, so TypBoxedListListText becomes {3, 3}, code 1049. At depth 17
  // makeListType gives none; lists of any values, of maps or of class instances have no shape and
  // end at the final return.
  if (auto shape = decomposeListType(elem)) return makeListType(shape->Leaf, shape->Depth + 1);
  return std::nullopt;
}

std::optional<BrumoType> elementTypeOfList(BrumoType t) {
  if (t == TypBoxedListAny) return TypBoxedValue;
  if (t == TypBoxedListMapAny) return TypBoxedMapAny;
  if (t == TypBoxedListClass) return TypClassInstance;
  auto shape = decomposeListType(t);
  if (!shape) return std::nullopt;
  // The last level is peeled off to a scalar; deeper lists stay lists, so 1000 (depth 2) becomes
  // TypBoxedListGanz.
  if (shape->Depth == 1) return leafElemTypes[shape->Leaf];
  return makeListType(shape->Leaf, shape->Depth - 1);
}

bool isBoxedList(BrumoType t) { return elementTypeOfList(t).has_value(); }

bool isBoxedMap(BrumoType t) {
  // The map of any values has code 12, apart from the typed maps at 20 to 23, hence the separate
  // test.
  return t == TypBoxedMapAny || (t >= TypBoxedMapGanz && t <= TypBoxedMapText);
}

std::optional<BrumoType> mapTypeFor(BrumoType v) {
  switch (v) {
    case TypGanzI64:
      return TypBoxedMapGanz;
    case TypKommaF64:
      return TypBoxedMapKomma;
    case TypBoolI1:
      return TypBoxedMapBool;
    case TypBoxedString:
      return TypBoxedMapText;
    default:
      return std::nullopt;
  }
}

// Differs from valueTypeOfMap in that the read may miss: karte<Ganz> reads as ?Ganz here, while
// its value type there is plain Ganz.
BrumoType mapReadType(BrumoType map) {
  switch (map) {
    case TypBoxedMapAny:
      return TypBoxedValue;
    case TypBoxedMapGanz:
      return TypNullableGanz;
    case TypBoxedMapBool:
      return TypNullableBool;
    case TypBoxedMapKomma:
      return TypNullableKomma;
    case TypBoxedMapText:
      return TypNullableText;
    default:
      return TypUnbekannt;
  }
}

BrumoType valueTypeOfMap(BrumoType t) {
  switch (t) {
    case TypBoxedMapAny:
      return TypBoxedValue;
    case TypBoxedMapGanz:
      return TypGanzI64;
    case TypBoxedMapBool:
      return TypBoolI1;
    case TypBoxedMapKomma:
      return TypKommaF64;
    case TypBoxedMapText:
      return TypBoxedString;
    default:
      return TypUnbekannt;
  }
}

// Narrower than isBoxableToWert: Dezimal, nichts, lists of lists and lists of maps are refused
// here but accepted there. The ranges depend on the numeric order of the codes.
bool isBoxableMapValue(BrumoType t) {
  return (t >= TypGanzI64 && t <= TypBoxedBytes) || (t >= TypBoxedValue && t <= TypBoxedListText) ||
         (t >= TypBoxedMapGanz && t <= TypBoxedMapText);
}

bool isBoxableToWert(BrumoType t) {
  if ((t >= TypGanzI64 && t <= TypBoxedBytes) || t == TypBoxedDezimal) return true;
  // The range ends at 18 on purpose of the codes: the list of class instances (19) lies just
  // behind it and is not boxable.
  if (t >= TypBoxedValue && t <= TypBoxedListMapAny) return true;
  if (t >= TypBoxedMapGanz && t <= TypBoxedMapText) return true;
  if (t == TypNichts) return true;
  return t >= nestedListBase && t < nestedListBase + 4 * nestedListMaxDepth;
}

std::optional<BrumoType> nullableTypeFor(BrumoType t) {
  switch (t) {
    case TypGanzI64:
      return TypNullableGanz;
    case TypKommaF64:
      return TypNullableKomma;
    case TypBoolI1:
      return TypNullableBool;
    case TypBoxedString:
      return TypNullableText;
    case TypClassInstance:
      return TypNullableClass;
    default:
      return std::nullopt;
  }
}

bool isNullable(BrumoType t) { return t >= TypNullableGanz && t <= TypNullableClass; }

BrumoType elementTypeOfNullable(BrumoType t) {
  switch (t) {
    case TypNullableGanz:
      return TypGanzI64;
    case TypNullableBool:
      return TypBoolI1;
    case TypNullableKomma:
      return TypKommaF64;
    case TypNullableText:
      return TypBoxedString;
    case TypNullableClass:
      return TypClassInstance;
    default:
      return TypUnbekannt;
  }
}

bool isImplicitUnboxTarget(BrumoType t) {
  // The nullable range stops at ?text, so a nullable class instance is no target although
  // isNullable accepts it. Typed lists and typed maps are no targets either.
  return (t >= TypGanzI64 && t <= TypBoxedBytes) || t == TypBoxedListAny || t == TypBoxedMapAny ||
         (t >= TypNullableGanz && t <= TypNullableText);
}

bool isHomogeneousBoxedList(BrumoType t) { return t >= TypBoxedListGanz && t <= TypBoxedListText; }

std::string String(BrumoType t) {
  // The lower bound matters because the code is signed: a negative value must not reach the table.
  if (t >= 0 && t < namedTypeCount) return std::string(namedTypes[t].technical);
  if (auto shape = decomposeListType(t)) {
    std::string out;
    for (int i = 0; i < shape->Depth; i++) out += "liste-";
    out += leafElemDebugNames[shape->Leaf];
    out += "-handle";
    return out;
  }
  // Reached by codes in the gaps, such as 33 or 999, and by negative ones, so a printed name
  // always exists.
  return base::Format("BrumoType(%d)", t);
}

std::string userName(BrumoType t) {
  if (t >= 0 && t < namedTypeCount) return std::string(namedTypes[t].user);
  if (auto shape = decomposeListType(t)) {
    std::string out;
    for (int i = 0; i < shape->Depth; i++) out += "liste<";
    out += leafElemUserNames[shape->Leaf];
    // Closes as many brackets as the loop opened; depth 3 over Ganz gives
    // liste<liste<liste<Ganz>>>.
    out.append(shape->Depth, '>');
    return out;
  }
  return String(t);
}

std::string_view brumoTypeUserName(BrumoType t) {
  switch (t) {
    case TypGanzI64:
      return "ganz";
    case TypKommaF64:
      return "komma";
    case TypBoolI1:
      return "bool";
    case TypBoxedString:
      return "text";
    case TypBoxedListGanz:
      return "liste<ganz>";
    case TypBoxedListBool:
      return "liste<bool>";
    case TypBoxedListKomma:
      return "liste<komma>";
    case TypBoxedListText:
      return "liste<text>";
    case TypBoxedMapGanz:
      return "karte<ganz>";
    case TypBoxedMapBool:
      return "karte<bool>";
    case TypBoxedMapKomma:
      return "karte<komma>";
    case TypBoxedMapText:
      return "karte<text>";
    case TypNullableGanz:
      return "?ganz";
    case TypNullableBool:
      return "?bool";
    case TypNullableKomma:
      return "?komma";
    case TypNullableText:
      return "?text";
    case TypNullableClass:
      return "?klasse";
    case TypNichts:
      return "nichts";
    case TypClassInstance:
      return "klasse";
    // Also covers types that userName can print, such as Geld, Dezimal and nested lists.
    default:
      return "unbekannt";
  }
}

zahltyp::Kind numKind(BrumoType t) {
  switch (t) {
    case TypUnbekannt:
      // An unknown type keeps a kind of its own, distinct from a known type that is no number,
      // which becomes Anderes.
      return zahltyp::Unbekannt;
    case TypGanzI64:
      return zahltyp::Ganz;
    case TypKommaF64:
      return zahltyp::Komma;
    case TypBoolI1:
      return zahltyp::Bool;
    case TypBoxedDezimal:
      return zahltyp::Dezimal;
    default:
      return zahltyp::Anderes;
  }
}

BrumoType brumoFromNumKind(zahltyp::Kind k) {
  switch (k) {
    case zahltyp::Ganz:
      return TypGanzI64;
    case zahltyp::Komma:
      return TypKommaF64;
    case zahltyp::Dezimal:
      return TypBoxedDezimal;
    case zahltyp::Bool:
      return TypBoolI1;
    default:
      // Anderes and Unbekannt both end here, so going through a kind and back loses types such as
      // text.
      return TypUnbekannt;
  }
}

static bool bothNumbers(zahltyp::Kind a, zahltyp::Kind b) {
  return zahltyp::IstZahl(a) && zahltyp::IstZahl(b);
}

static NumResult fromKind(zahltyp::KindResult r) {
  // The pair consists of numbers but has no common result; the last flag stays true so that
  // callers can tell this from an operand that is no number.
  if (!r.Ok) return {TypUnbekannt, false, true};
  return {brumoFromNumKind(r.K), true, true};
}

NumResult numWidenKonkret(BrumoType a, BrumoType b) {
  zahltyp::Kind ka = numKind(a), kb = numKind(b);
  // The empty result has both flags false, meaning the question does not concern numbers.
  if (!bothNumbers(ka, kb)) return {};
  return fromKind(zahltyp::Join(ka, kb));
}

NumResult numArithErgebnis(parser::Operator op, BrumoType a, BrumoType b) {
  zahltyp::Kind ka = numKind(a), kb = numKind(b);
  if (!bothNumbers(ka, kb)) return {};
  // The operator takes part in the decision: dividing Ganz by Ganz gives Dezimal, whereas joining
  // the two would not consult an operator at all.
  return fromKind(zahltyp::ArithResult(ka, kb, op));
}

}  // namespace brumo::llvm::infer
