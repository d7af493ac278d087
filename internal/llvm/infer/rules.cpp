// rules.cpp — the typing rules that the checking walker, the quick local
// typing and the class analysis share, so that each form of expression has
// one rule: binary operators, map literals and index reads.
#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/services.h"

namespace brumo::llvm::infer {

// Maps an operator and its two operand types to a result type or a refusal text, and gives map
// literals and index reads their types. binaryOpType handles beliebig operands first, then goes
// through the operators group by group; within a group the order of the tests matters, since
// same-type pairs are settled before mixed numbers, and those before geld and text. The functions
// keep no state and only compute from their arguments, so callers asking about the same types get
// the same answer.
static bool orUnknown(BrumoType t, BrumoType want) { return t == want || t == TypUnbekannt; }
// Unknown matches on either side, so two unknown operands pass here too. As the arithmetic
// branches ask bothG first, unknown + unknown is typed as ganz.
static bool bothG(BrumoType l, BrumoType r) {
  return orUnknown(l, TypGanzI64) && orUnknown(r, TypGanzI64);
}
static bool bothK(BrumoType l, BrumoType r) {
  return orUnknown(l, TypKommaF64) && orUnknown(r, TypKommaF64);
}
static bool bothD(BrumoType l, BrumoType r) {
  return orUnknown(l, TypBoxedDezimal) && orUnknown(r, TypBoxedDezimal);
}
static bool numbers(BrumoType l, BrumoType r) { return isNumberType(l) && isNumberType(r); }
static bool kommaDezimalMix(BrumoType l, BrumoType r) {
  return (l == TypKommaF64 && r == TypBoxedDezimal) || (l == TypBoxedDezimal && r == TypKommaF64);
}

static std::string mixMessage(std::string_view op) {
  return base::Format(msg::KommaDezimalMix, op, op, op);
}

static std::string geldNumberOpMessage(std::string_view op, BrumoType l, BrumoType r) {
  // Names the operand that is not geld; with geld on the left that is r, otherwise l.
  BrumoType other = l == TypBoxedGeld ? r : l;
  return base::Format(msg::GeldNumberOp, op, userName(other), op);
}

// The refusal of a beliebig operand, for the operators that have one.
static std::optional<std::string> boxedValueDirectOpDiagnose(parser::Operator code,
                                                             std::string_view op, BrumoType l,
                                                             BrumoType r) {
  using parser::Operator;
  // Operators outside this set get no special text, and binaryOpType carries on with its ordinary
  // rules for them.
  bool known = parser::IsComparison(code) || code == Operator::Add || code == Operator::Sub ||
               code == Operator::Mul || code == Operator::Div || code == Operator::Mod;
  if (!known) return std::nullopt;
  // With beliebig on both sides, other is beliebig as well and the general hints apply.
  BrumoType other = l == TypBoxedValue ? r : l;
  std::string hint;
  // Equality picks a whole hint sentence by the other operand's type, while the remaining
  // operators share one sentence with a conversion filled in.
  if (code == parser::Operator::Eq || code == parser::Operator::NotEq) {
    std::string_view form = other == TypGanzI64        ? msg::BoxedHintGanz.view()
                            : other == TypKommaF64     ? msg::BoxedHintKomma.view()
                            : other == TypBoolI1       ? msg::BoxedHintBool.view()
                            : other == TypBoxedString  ? msg::BoxedHintText.view()
                            : other == TypBoxedDezimal ? msg::BoxedHintDezimal.view()
                                                       : msg::BoxedHintOther;
    hint = base::Format(form, op);
  } else {
    // The conversion follows the other operand: beliebig + text suggests wert.als_text(bv), but
    // beliebig - text falls to wert.als_ganz(bv), since only Add joins texts.
    std::string_view cast = other == TypKommaF64       ? "wert.als_komma(bv)"
                            : other == TypBoxedDezimal ? "als_dezimal(wert.als_dezimal(bv))"
                            : (code == parser::Operator::Add && other == TypBoxedString)
                                ? "wert.als_text(bv)"
                                : "wert.als_ganz(bv)";
    hint = base::Format(msg::BoxedHintArith, cast, op);
  }
  return base::Format(msg::BoxedDirectOp, op, hint);
}

// Both equality operators accept these pairs.
static bool typesCompatibleForEquality(BrumoType a, BrumoType b) {
  if (a == TypUnbekannt || b == TypUnbekannt) return true;
  // Two number types of different kinds may be compared for equality, without the komma and
  // dezimal check that ordering applies.
  if (isNumberType(a) && isNumberType(b)) return true;
  return a == b;
}

static base::Result<BrumoType, std::string> refused(std::string message) { return message; }

base::Result<BrumoType, std::string> binaryOpType(parser::Operator code, std::string_view op,
                                                  BrumoType l, BrumoType r) {
  // Must come before the other rules: equality would otherwise accept two beliebig operands as
  // equal types.
  if (l == TypBoxedValue || r == TypBoxedValue) {
    if (auto message = boxedValueDirectOpDiagnose(code, op, l, r)) return refused(*message);
  }
  bool geld = l == TypBoxedGeld || r == TypBoxedGeld;
  if (code == parser::Operator::Add || code == parser::Operator::Sub ||
      code == parser::Operator::Mul) {
    if (bothG(l, r)) return TypGanzI64;
    if (bothK(l, r)) return TypKommaF64;
    if (bothD(l, r)) return TypBoxedDezimal;
    // Only pairs of different number types get this far. The komma and dezimal mix has to be
    // refused before numWidenKonkret is asked for a common type.
    if (numbers(l, r)) {
      if (kommaDezimalMix(l, r)) return refused(mixMessage(op));
      return numWidenKonkret(l, r).res;
    }
    if (geld) {
      if (code == parser::Operator::Mul) {
        // Multiplication scales an amount, so one factor must be a plain number: geld * ganz and
        // dezimal * geld give geld, geld * geld is refused.
        if (l == TypBoxedGeld && r == TypBoxedGeld) return refused(std::string(msg::GeldTimesGeld));
        BrumoType other = l == TypBoxedGeld ? r : l;
        if (other == TypGanzI64 || other == TypBoxedDezimal || other == TypUnbekannt) {
          return TypBoxedGeld;
        }
        // Komma gets its own message; the other types, such as text, share the general one below.
        if (other == TypKommaF64) return refused(base::Format(msg::GeldKomma, op, op));
        return refused(base::Format(msg::GeldOpUndefined, op, userName(l), userName(r)));
      }
      if (l == TypBoxedGeld && r == TypBoxedGeld) return TypBoxedGeld;
      return refused(geldNumberOpMessage(op, l, r));
    }
    if (code == parser::Operator::Add && l == TypBoxedString && r == TypBoxedString)
      return TypBoxedString;
    return refused(base::Format(msg::ArithUndefined, op, userName(l), userName(r)));
  }
  if (code == parser::Operator::Div) {
    // Unlike the arithmetic above, ganz / ganz is typed as dezimal, so 1 / 2 keeps its fraction.
    // DivGanz is the division that stays in ganz.
    if (bothG(l, r)) return TypBoxedDezimal;
    if (bothK(l, r)) return TypKommaF64;
    if (bothD(l, r)) return TypBoxedDezimal;
    if (numbers(l, r)) {
      if (kommaDezimalMix(l, r)) return refused(mixMessage(op));
      return numWidenKonkret(l, r).res;
    }
    if (geld) {
      // Two amounts divide to a plain ratio, while an amount divided by ganz or dezimal remains an
      // amount.
      if (l == TypBoxedGeld && r == TypBoxedGeld) return TypBoxedDezimal;
      if (l == TypBoxedGeld) {
        if (r == TypGanzI64 || r == TypBoxedDezimal || r == TypUnbekannt) return TypBoxedGeld;
        if (r == TypKommaF64) return refused(base::Format(msg::GeldKomma, op, op));
      }
      // Also reached with geld only on the right, as in ganz / geld, where the refusal names the
      // left operand.
      return refused(geldNumberOpMessage(op, l, r));
    }
    return refused(base::Format(msg::DivUndefined, userName(l), userName(r)));
  }
  if (code == parser::Operator::Mod) {
    if (bothG(l, r)) return TypGanzI64;
    if (bothK(l, r)) return TypKommaF64;
    if (bothD(l, r)) return TypBoxedDezimal;
    // No widening here: ganz with komma is refused although Add accepts that pair.
    return refused(base::Format(msg::ModUndefined, userName(l), userName(r)));
  }
  if (code == parser::Operator::DivGanz) {
    if (bothG(l, r)) return TypGanzI64;
    return refused(base::Format(msg::IntDivUndefined, userName(l), userName(r)));
  }
  if (parser::IsOrdering(code)) {
    if ((l == TypClassInstance && r == TypClassInstance) || bothG(l, r) || bothK(l, r) ||
        bothD(l, r)) {
      return TypBoolI1;
    }
    // The common type does not matter for an ordering, only that the pair is not komma with
    // dezimal.
    if (numbers(l, r)) {
      if (kommaDezimalMix(l, r)) return refused(mixMessage(op));
      return TypBoolI1;
    }
    if (l == TypBoxedGeld && r == TypBoxedGeld) return TypBoolI1;
    // Geld is ordered only against geld; this has to follow the test for two amounts.
    if (geld) return refused(geldNumberOpMessage(op, l, r));
    if (l == TypBoxedString && r == TypBoxedString) return TypBoolI1;
    return refused(base::Format(msg::OrderUndefined, op, userName(l), userName(r)));
  }
  if (code == parser::Operator::Eq || code == parser::Operator::NotEq) {
    if ((l == TypClassInstance && r == TypClassInstance) || typesCompatibleForEquality(l, r)) {
      return TypBoolI1;
    }
    return refused(base::Format(msg::EqualityUndefined, op, userName(l), userName(r)));
  }
  // Reached by an operator that none of the branches above handles.
  return refused(std::string(msg::Unsupported) + std::string(msg::OperatorDetailHead) +
                 std::string(op) + std::string(msg::OperatorDetailTail));
}

std::optional<BrumoType> mapLiteralType(std::span<const BrumoType> values) {
  if (values.empty()) return std::nullopt;
  BrumoType first = values[0];
  for (BrumoType v : values) {
    // One differing type is enough: values of ganz, ganz, text give karte<beliebig>. An unknown
    // type among known ones counts as different too.
    if (v != first) return TypBoxedMapAny;
  }
  // Values can agree on a type that has no typed map of its own; these also become
  // karte<beliebig>.
  if (auto t = mapTypeFor(first)) return *t;
  return TypBoxedMapAny;
}

std::optional<BrumoType> indexReadType(BrumoType target) {
  // An entry of beliebig is again beliebig, so chained reads such as a[0][1] keep a type at each
  // step.
  if (target == TypBoxedValue) return TypBoxedValue;
  if (isBoxedMap(target)) return mapReadType(target);
  return elementTypeOfList(target);
}

}  // namespace brumo::llvm::infer
