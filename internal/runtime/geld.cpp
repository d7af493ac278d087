// geld: money arithmetic and ordering. Currencies stay apart, komma is
// never a factor, and a plain number only scales an amount.
#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/messages_numbers.h"

#include <string>

namespace brumo::runtime {

using namespace numbers;

// Computes with and compares money amounts, each a decimal with a currency text. GeldArith first
// sorts out which side is Geld, refuses the combinations that have no meaning, and leaves the
// calculation to the decimal functions; geldWith then joins the new amount to the operand's
// currency. GeldCompare demands Geld of one currency on both sides. Refusals made here cannot be
// caught by a script, while division by zero can, and errors of the decimal functions are passed
// on.
static NumberError uncatchable(std::string message) {
  return NumberError{std::move(message), false};
}

// A Geld result that shares the currency text of `from` (both immutable).
static NumberResult<Value> geldWith(NumberResult<const Dezimal*> amount, const Geld& from) {
  // A failed calculation is passed on before anything is allocated.
  if (!amount) return std::move(amount).error();
  auto* g = static_cast<Geld*>(GcAlloc(sizeof(Geld)));
  g->Betrag = *amount;
  g->Waehrung = from.Waehrung;
  return Value::Object(ValueKind::Geld, g);
}

// Multiplying two amounts is refused before this is asked, so the default stands for division.
static std::string_view verb(NumOp op) {
  switch (op) {
    case NumOp::Add:
      return msg::VerbAdd;
    case NumOp::Sub:
      return msg::VerbSub;
    default:
      return msg::VerbDiv;
  }
}

static NumberError mixedCurrencyError(NumOp op, std::string_view left, std::string_view right) {
  return uncatchable(base::Format(msg::GeldMixedCurrency, verb(op), left, right, left));
}

static NumberError geldPlusNumberError(NumOp op, std::string_view currency, const Value& other) {
  return uncatchable(base::Format(msg::GeldPlusNumber, TypeName(other), verb(op), currency));
}

// A ganz or dezimal as an exact factor; komma and everything else refused.
static NumberResult<const Dezimal*> requireScalarFactor(NumOp op, const Value& v) {
  if (v.IsGanz() || v.Kind() == ValueKind::Dezimal) return ToDezimal(v);
  if (v.IsKomma()) return uncatchable(base::Format(msg::GeldKommaFactor, OpText(op)));
  return uncatchable(base::Format(msg::GeldBadFactor, OpText(op), TypeName(v)));
}

static NumberError divisionByZero() { return NumberError{std::string(msg::DivisionByZero), true}; }

// At least one operand must be Geld: once the left is ruled out, the right is read as Geld without
// a test.
NumberResult<Value> GeldArith(NumOp op, const Value& l, const Value& r) {
  if (op == NumOp::Mod || op == NumOp::Pow) {
    return uncatchable(base::Format(msg::GeldOperatorUndefined, OpText(op)));
  }
  bool leftGeld = l.Kind() == ValueKind::Geld;
  bool rightGeld = r.Kind() == ValueKind::Geld;
  if (leftGeld && rightGeld) {
    const Geld& a = *l.AsGeld();
    const Geld& b = *r.AsGeld();
    if (op == NumOp::Mul) return uncatchable(base::Format(msg::GeldTimesGeld, a.Waehrung));
    // This holds for division too, and even when an amount is zero.
    if (a.Waehrung != b.Waehrung) return mixedCurrencyError(op, a.Waehrung, b.Waehrung);
    switch (op) {
      case NumOp::Add:
        return geldWith(DezimalAdd(*a.Betrag, *b.Betrag), a);
      case NumOp::Sub:
        return geldWith(DezimalSub(*a.Betrag, *b.Betrag), a);
      default:
        break;
    }
    // Dividing amounts of one currency gives a plain dezimal: 10 by 4 is 2.5, with no currency.
    if (DezimalIsZero(*b.Betrag)) return divisionByZero();
    auto ratio = DezimalDiv(*a.Betrag, *b.Betrag);
    if (!ratio) return ratio.error();
    return NewDezimal(*ratio);
  }
  if (leftGeld) {
    const Geld& a = *l.AsGeld();
    // A bare number is never taken to be in the amount's currency, not even 0.
    if (op == NumOp::Add || op == NumOp::Sub) return geldPlusNumberError(op, a.Waehrung, r);
    auto factor = requireScalarFactor(op, r);
    if (!factor) return factor.error();
    if (op == NumOp::Mul) return geldWith(DezimalMul(*a.Betrag, **factor), a);
    if (DezimalIsZero(**factor)) return divisionByZero();
    return geldWith(DezimalDiv(*a.Betrag, **factor), a);
  }
  const Geld& b = *r.AsGeld();
  if (op == NumOp::Add || op == NumOp::Sub) return geldPlusNumberError(op, b.Waehrung, l);
  // Tested before the factor, so this message appears whatever type the left side has.
  if (op == NumOp::Div) return uncatchable(std::string(msg::NumberDividedByGeld));
  auto factor = requireScalarFactor(op, l);
  if (!factor) return factor.error();
  // The factor stands on the left here, but the currency still comes from the amount: 3 times 2 is
  // 6 in b's currency.
  return geldWith(DezimalMul(*b.Betrag, **factor), b);
}

// The left side is checked first, so its type is the one named if neither is Geld.
NumberResult<Value> GeldCompare(NumOp op, const Value& l, const Value& r) {
  bool leftGeld = l.Kind() == ValueKind::Geld;
  bool rightGeld = r.Kind() == ValueKind::Geld;
  if (!leftGeld) {
    return uncatchable(base::Format(msg::NonGeldComparedWithGeld, TypeName(l), TypeName(l)));
  }
  if (!rightGeld) {
    return uncatchable(base::Format(msg::GeldComparedWithNonGeld, TypeName(r), TypeName(r)));
  }
  const Geld& a = *l.AsGeld();
  const Geld& b = *r.AsGeld();
  if (a.Waehrung != b.Waehrung) {
    return uncatchable(base::Format(msg::GeldCompareCurrency, a.Waehrung, b.Waehrung));
  }
  int c = DezimalCompare(*a.Betrag, *b.Betrag);
  switch (op) {
    case NumOp::Less:
      return Value::Bool(c < 0);
    case NumOp::Greater:
      return Value::Bool(c > 0);
    case NumOp::LessEq:
      return Value::Bool(c <= 0);
    // Any operator not listed above is answered as >=, so callers must pass only the four
    // orderings.
    default:
      return Value::Bool(c >= 0);
  }
}

}  // namespace brumo::runtime
