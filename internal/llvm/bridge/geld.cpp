// geld.cpp — money values of built programs: the module geld, the operators
// on money, and its printed and text forms.
//
// A money object holds a dezimal object and a text; both are decoded afresh
// on every use, so no cache can hand out the amount of an object that once
// lived at the same address.
#include "internal/llvm/bridge/geld.h"

#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/geld_format.h"
#include "internal/numbers/numbers.h"
#include "internal/platform/heap.h"

#include <cstring>
#include <optional>
#include <string>

namespace brumo::llvm::bridge {
namespace {

// Turns money handles into short-lived values (amount, view of the currency text, currency
// handle), works on those with the number layer, and returns new objects rather than changing an
// operand. The two-money operators check the currencies first, then any divisor, then pass the
// number layer's result through `checked`. Results that stay in the operand's currency go through
// `sameCurrency`. Errors are reported through `Raise` with the source position, after which the
// function still returns 0. Handle 0 also reads as a zero amount, so the return value alone does
// not show a failure.
struct Money {
  numbers::Dezimal Betrag;
  std::string_view Waehrung;
  uintptr_t WaehrungH = 0;
};

// Handle 0 reads as 0 in no currency.
Money decode(uintptr_t h) {
  if (h == 0) return {LookupDezimal(0), {}, 0};
  auto* g = reinterpret_cast<const brumo_geld*>(h);
  return {LookupDezimal(g->betragHandle), LookupString(g->waehrungHandle), g->waehrungHandle};
}

// Stores both handles as given, without looking at what they refer to. Several money objects can
// therefore share one currency text.
uintptr_t newGeld(uintptr_t betragH, uintptr_t waehrungH) {
  auto* g = static_cast<brumo_geld*>(AllocScanned(sizeof(brumo_geld)));
  // `brumo_geld_ist_geld_bv` recognizes a money object by this tag alone.
  g->tag = BRUMO_TAG_GELD;
  g->betragHandle = betragH;
  g->waehrungHandle = waehrungH;
  return reinterpret_cast<uintptr_t>(g);
}

// Passes on the operand's currency handle instead of registering its text again. This is what lets
// the handle comparison in `currenciesAgree` succeed for computed values. Handle 0 has no object
// to read from, so it gets a newly registered text.
uintptr_t sameCurrency(uintptr_t of, const numbers::Dezimal& betrag) {
  uintptr_t cur =
      of == 0 ? RegisterString("") : reinterpret_cast<const brumo_geld*>(of)->waehrungHandle;
  return newGeld(RegisterDezimal(betrag), cur);
}

// False after raising the currency message with the operator's verb.
bool currenciesAgree(const Money& a, const Money& b, std::string_view verb, int64_t line,
                     int64_t col) {
  // Results share their operand's currency text: the same handle is the
  // same currency without reading the bytes.
  if (a.WaehrungH == b.WaehrungH || a.Waehrung == b.Waehrung) return true;
  // The left currency fills two places of the message: the arguments are verb, left, right, left.
  Raise(base::Format(msg::GeldCurrencies, verb, a.Waehrung, b.Waehrung, a.Waehrung), line, col);
  return false;
}

// The number layer's result, or nullopt after raising its message.
std::optional<const numbers::Dezimal*> checked(
    const numbers::NumberResult<const numbers::Dezimal*>& r, int64_t line, int64_t col) {
  if (r) return *r;
  Raise(r.error().Message, line, col);
  return std::nullopt;
}

// -2 after raising (different currencies), else the comparison.
int compareMoney(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  Money a = decode(aH), b = decode(bH);
  // Callers recognize a refused comparison only by -2, so the real comparison must never yield
  // that value.
  if (!currenciesAgree(a, b, "verglichen", line, col)) return -2;
  return numbers::DezimalCompare(a.Betrag, b.Betrag);
}

std::string geldText(uintptr_t h) {
  Money m = decode(h);
  std::string out = numbers::GeldBetragText(m.Betrag);
  out += ' ';
  out += m.Waehrung;
  return out;
}

// A text option of `formatiert`: absent keeps `out`; false after raising.
bool textOption(uintptr_t optsH, std::string_view key, std::string& out, bool& present,
                int64_t line, int64_t col) {
  // Cleared before anything else, so an absent option and a failed one both leave it false.
  present = false;
  // A missing map and a missing key both end up as a negative slot and count as "not given". The
  // key is registered first because the lookup takes a text handle.
  int64_t i = optsH == 0 ? -1 : MapFindSlot(optsH, RegisterString(key));
  if (i < 0) return true;
  auto* m = reinterpret_cast<const brumo_map*>(optsH);
  const brumo_boxed* b = LookupBoxed(m->valsPtr[i]);
  if (b == nullptr) {
    Raise(base::Format(msg::GeldOptionInvalid, key), line, col);
    return false;
  }
  if (b->inner != BRUMO_IV_TEXT) {
    Raise(base::Format(msg::GeldOptionNotText, base::Format(msg::GeldOptionPrefix, key)), line,
          col);
    return false;
  }
  // Copies the text, so `out` no longer depends on the map entry. The default the caller put there
  // is overwritten only here, once the value is known to be a text.
  out = LookupString(b->textHandle);
  present = true;
  return true;
}

}  // namespace
}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;
namespace numbers = brumo::numbers;
namespace base = brumo::base;

extern "C" {

// The amount handle is stored unchecked, but a currency handle of 0 is replaced so that the object
// holds a registered text.
uintptr_t brumo_geld_neu(uintptr_t betragH, uintptr_t waehrungH) {
  return newGeld(betragH, waehrungH != 0 ? waehrungH : RegisterString(""));
}

uintptr_t brumo_geld_betrag(uintptr_t g) { return RegisterDezimal(decode(g).Betrag); }
uintptr_t brumo_geld_waehrung(uintptr_t g) { return RegisterString(decode(g).Waehrung); }

// `tag` is compared only when `TagOfHandle` reports success; otherwise the answer is 0.
int8_t brumo_geld_ist_geld_bv(uintptr_t h) {
  uint32_t tag = 0;
  return TagOfHandle(h, tag) && tag == BRUMO_TAG_GELD ? 1 : 0;
}

// Multiplies the amount by the rate and attaches `zielH` instead of the old currency, so an amount
// of 10 at a rate of 1.5 becomes 15 in the target currency.
uintptr_t brumo_geld_in_waehrung(uintptr_t gH, uintptr_t zielH, uintptr_t kursH, int64_t line,
                                 int64_t col) {
  // A product the number layer refuses is an error, never the old amount.
  auto r = checked(numbers::DezimalMul(decode(gH).Betrag, LookupDezimal(kursH)), line, col);
  return r ? newGeld(RegisterDezimal(**r), zielH) : 0;
}

uintptr_t brumo_geld_gerundet_auf(uintptr_t gH, uintptr_t schrittH, int64_t line, int64_t col) {
  numbers::Dezimal step = LookupDezimal(schrittH);
  // Zero and negative steps stop here, so the rounding below only sees a positive step.
  if (numbers::DezimalSign(step) <= 0) {
    Raise(base::Format(msg::GeldStepNotPositive, DezimalForm(schrittH)), line, col);
    return 0;
  }
  auto product = checked(numbers::GeldRoundToStep(decode(gH).Betrag, step), line, col);
  return product ? sameCurrency(gH, **product) : 0;
}

// Options are read in a fixed order and the first bad one raises and ends the call, so at most one
// option error is reported. The amount is decoded only after all options have passed.
uintptr_t brumo_geld_formatiert(uintptr_t gH, uintptr_t optsH, int64_t line, int64_t col) {
  // These initial values are the defaults, since `textOption` leaves its target alone when the key
  // is absent.
  std::string trenner, zeichen = ".", position = "hinten", symbol, luecke = " ";
  bool present = false, hasSymbol = false;
  if (!textOption(optsH, "trenner", trenner, present, line, col) ||
      !textOption(optsH, "dezimal_zeichen", zeichen, present, line, col)) {
    return 0;
  }
  // Empty means the option was not given and the amount keeps its own text form; 0 is a valid
  // request and must stay distinct from that.
  std::optional<int64_t> places;
  if (int64_t i = optsH == 0 ? -1 : MapFindSlot(optsH, RegisterString("nachkommastellen"));
      i >= 0) {
    const brumo_boxed* b = LookupBoxed(reinterpret_cast<const brumo_map*>(optsH)->valsPtr[i]);
    if (b == nullptr) {
      Raise(base::Format(msg::GeldOptionInvalid, "nachkommastellen"), line, col);
      return 0;
    }
    if (b->inner != BRUMO_IV_GANZ) {
      Raise(msg::GeldPlacesNotGanz, line, col);
      return 0;
    }
    if (b->ganzVal < 0) {
      Raise(base::Format(msg::GeldPlacesNegative, b->ganzVal), line, col);
      return 0;
    }
    places = b->ganzVal;
  }
  if (!textOption(optsH, "währung_position", position, present, line, col)) return 0;
  // Only these two words pass, so the assembly at the end can treat everything but "vorne" as
  // "hinten".
  if (position != "vorne" && position != "hinten") {
    Raise(base::Format(msg::GeldPositionInvalid, position), line, col);
    return 0;
  }
  if (!textOption(optsH, "symbol", symbol, hasSymbol, line, col) ||
      !textOption(optsH, "währung_lücke", luecke, present, line, col)) {
    return 0;
  }
  Money m = decode(gH);
  std::string amount;
  if (places) {
    // The text holds at least `places` digits; beyond 32 bits the number
    // layer cannot even express the rounding.
    if (*places > INT32_MAX ||
        !brumo::platform::FitsInMemory(static_cast<uint64_t>(*places) + 64)) {
      Raise(base::Format(msg::GeldPlacesNoMemory, *places), line, col);
      return 0;
    }
    // The cast loses nothing: negative counts were refused while reading the option, and counts
    // above INT32_MAX just before.
    auto fixed = numbers::GeldFixedPlaces(m.Betrag, static_cast<int32_t>(*places));
    if (!fixed) {
      Raise(fixed.error().Message, line, col);
      return 0;
    }
    amount = std::move(*fixed);
  } else {
    amount = numbers::GeldBetragText(m.Betrag);
  }
  std::string number = numbers::GeldNumberText(amount, trenner, zeichen);
  // Decided by whether the option was given, not by its content: a symbol given as an empty text
  // hides the currency, while the gap is still written. The view points into `symbol` or the
  // money's text, and both outlive the assembly below.
  std::string_view cur = hasSymbol ? std::string_view(symbol) : m.Waehrung;
  // With the number text 12.50, the currency EUR and the default gap, "hinten" gives "12.50 EUR"
  // and "vorne" gives "EUR 12.50".
  std::string out =
      position == "vorne" ? std::string(cur) + luecke + number : number + luecke + std::string(cur);
  return RegisterString(out);
}

// The sum carries the left operand's currency handle; after the check both texts are equal, so
// either would do.
uintptr_t brumo_geld_add(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  Money a = decode(aH), b = decode(bH);
  if (!currenciesAgree(a, b, "addiert", line, col)) return 0;
  auto r = checked(numbers::DezimalAdd(a.Betrag, b.Betrag), line, col);
  return r ? sameCurrency(aH, **r) : 0;
}

uintptr_t brumo_geld_sub(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  Money a = decode(aH), b = decode(bH);
  if (!currenciesAgree(a, b, "subtrahiert", line, col)) return 0;
  auto r = checked(numbers::DezimalSub(a.Betrag, b.Betrag), line, col);
  return r ? sameCurrency(aH, **r) : 0;
}

uintptr_t brumo_geld_mul_scalar(uintptr_t gH, uintptr_t scalarH, int64_t line, int64_t col) {
  // A product the number layer refuses is an error, never a zero amount.
  auto r = checked(numbers::DezimalMul(decode(gH).Betrag, LookupDezimal(scalarH)), line, col);
  return r ? sameCurrency(gH, **r) : 0;
}

// The divisor is tested here so that a zero raises the runtime's own division message before the
// number layer is asked.
uintptr_t brumo_geld_div_scalar(uintptr_t gH, uintptr_t scalarH, int64_t line, int64_t col) {
  numbers::Dezimal d = LookupDezimal(scalarH);
  if (numbers::DezimalIsZero(d)) {
    Raise(msg::DivisionByZero, line, col);
    return 0;
  }
  auto r = checked(numbers::DezimalDiv(decode(gH).Betrag, d), line, col);
  return r ? sameCurrency(gH, **r) : 0;
}

// The quotient of two amounts in one currency has no currency, so a plain dezimal comes back: 10
// EUR by 4 EUR is 2.5. Differing currencies are reported before a zero divisor.
uintptr_t brumo_geld_div_geld(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  Money a = decode(aH), b = decode(bH);
  if (!currenciesAgree(a, b, "geteilt", line, col)) return 0;
  if (numbers::DezimalIsZero(b.Betrag)) {
    Raise(msg::DivisionByZero, line, col);
    return 0;
  }
  auto r = checked(numbers::DezimalDiv(a.Betrag, b.Betrag), line, col);
  return r ? RegisterDezimal(**r) : 0;
}

// Takes no source position because nothing here raises: the negation hands back its pointer
// directly, not a result that must be checked.
uintptr_t brumo_geld_neg(uintptr_t gH) {
  return sameCurrency(gH, *numbers::DezimalNeg(decode(gH).Betrag));
}

int8_t brumo_geld_lt(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  int c = compareMoney(aH, bH, line, col);
  // -2 is itself below zero, so without the explicit test a refused comparison would count as
  // "less".
  return c != -2 && c < 0 ? 1 : 0;
}
int8_t brumo_geld_le(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  int c = compareMoney(aH, bH, line, col);
  return c != -2 && c <= 0 ? 1 : 0;
}
int8_t brumo_geld_gt(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  int c = compareMoney(aH, bH, line, col);
  // A refused comparison needs no test of its own here, as -2 is not above zero.
  return c > 0 ? 1 : 0;
}
int8_t brumo_geld_ge(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col) {
  int c = compareMoney(aH, bH, line, col);
  return c >= 0 ? 1 : 0;
}
// Unlike the ordering operators this never raises: amounts in different currencies are simply
// unequal. The currencies are compared by text, so separately registered handles with the same
// bytes still match.
int8_t brumo_geld_eq(uintptr_t aH, uintptr_t bH) {
  Money a = decode(aH), b = decode(bH);
  return a.Waehrung == b.Waehrung && numbers::DezimalCompare(a.Betrag, b.Betrag) == 0 ? 1 : 0;
}

void brumo_sag_geld(uintptr_t h) { WriteOut(geldText(h) + "\n"); }
uintptr_t brumo_text_geld(uintptr_t h) { return RegisterString(geldText(h)); }

}  // extern "C"
