// The geld module's members. Amounts stay exact decimals throughout; a
// komma enters only as an amount or step, through its 15-digit text.
#include "internal/stdlib/geld/geld.h"

#include "internal/numbers/dezimal.h"
#include "internal/numbers/geld_format.h"
#include "internal/platform/heap.h"
#include "internal/runtime/module_api.h"
#include "internal/stdlib/geld/messages.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace brumo::stdlib::geld {

using Result = base::Result<runtime::Value>;
using runtime::Dezimal;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;
using runtime::ValueKind;

static bool isGeld(const Value& v) { return v.Kind() == ValueKind::Geld; }

// Members index into args only after this check has succeeded, so a new member must call it first
// too.
static base::Result<void> arity(MemberCall& call, std::span<const Value> args, size_t want) {
  return runtime::CheckArgCount(args, want, msg::Arity, call.Member());
}

// An amount or step as an exact decimal: ganz and dezimal exactly, a komma
// through its "%.15g" text (so 0.1 + 0.2 becomes 0.3).
static base::Result<const Dezimal*> toDecimal(std::string_view fn, const Value& v) {
  // Exact kinds leave here and skip the text step below, which would cut them to 15 digits.
  if (v.IsGanz() || v.Kind() == ValueKind::Dezimal) return runtime::ToDezimal(v);
  if (!v.IsKomma()) return Fail(msg::AmountNotNumber, fn, runtime::TypeName(v));
  double d = v.AsKomma();
  // Infinity and NaN would print as words rather than digits, so they get their own message before
  // the text is made.
  if (!std::isfinite(d)) return Fail(msg::AmountNotFinite, fn);
  char text[32];
  // The longest result has a sign, 15 digits, a point and an exponent such as e-308: 22 characters
  // and the terminator, which fits in 32. Digits past the fifteenth are rounded away, so
  // 1234567890.1234567 becomes 1234567890.12346.
  std::snprintf(text, sizeof text, "%.15g", d);
  auto parsed = numbers::ParseDezimal(text);
  if (!parsed) return Fail(msg::AmountUnreadable, fn, parsed.error());
  return *parsed;
}

// Shared by the members that take one geld value and nothing else; the error carries the name of
// the member that was called.
static base::Result<const runtime::Geld*> requireGeld(MemberCall& call,
                                                      std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  if (!isGeld(args[0])) return Fail(msg::NotGeld, call.Member(), runtime::TypeName(args[0]));
  return args[0].AsGeld();
}

// Checks run in the order count, amount, currency, and the first failure decides the message. The
// currency is only checked for being a text here; NewGeld gets it as given, and its result is
// returned unchanged.
static Result neu(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto amount = toDecimal(call.Member(), args[0]);
  if (!amount) return amount.error();
  if (!args[1].IsString()) return Fail(msg::CurrencyNotText, runtime::TypeName(args[1]));
  return runtime::NewGeld(*amount, args[1].Text());
}

static Result betrag(MemberCall& call, std::span<const Value> args) {
  auto g = requireGeld(call, args);
  if (!g) return g.error();
  return runtime::NewDezimal((*g)->Betrag);
}

static Result waehrung(MemberCall& call, std::span<const Value> args) {
  auto g = requireGeld(call, args);
  if (!g) return g.error();
  return runtime::NewString((*g)->Waehrung);
}

// A value of another kind gives false, not an error; only a wrong argument count fails.
static Result istGeld(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  return runtime::BoolValue(isGeld(args[0]));
}

static Result inWaehrung(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 3); !r) return r.error();
  if (!isGeld(args[0])) return Fail(msg::InWaehrungNotGeld, runtime::TypeName(args[0]));
  if (!args[1].IsString()) return Fail(msg::TargetNotText, runtime::TypeName(args[1]));
  const Value& rate = args[2];
  // The rate does not go through toDecimal, which would accept a komma. Testing for komma before
  // the general kind check gives it its own message.
  if (rate.IsKomma()) return Fail(msg::RateKomma);
  if (!rate.IsGanz() && rate.Kind() != ValueKind::Dezimal) {
    return Fail(msg::RateNotNumber, runtime::TypeName(rate));
  }
  // Exact: the exponents add, so 10.00 × 1.1 keeps three places.
  auto product = numbers::DezimalMul(*args[0].AsGeld()->Betrag, *runtime::ToDezimal(rate));
  if (!product) return Fail(msg::NumberFailed, call.Member(), product.error().Message);
  // The target text replaces the old currency, and the product is passed on without rounding;
  // gerundet_auf is the separate step for that.
  return runtime::NewGeld(*product, args[1].Text());
}

// The amount rounded to a multiple of the step (halves of a step to even).
static Result gerundetAuf(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  if (!isGeld(args[0])) return Fail(msg::GerundetNotGeld, runtime::TypeName(args[0]));
  auto step = toDecimal(call.Member(), args[1]);
  // The error from toDecimal is wrapped, so the message tells that the step and not the amount was
  // at fault.
  if (!step) return Fail(msg::StepFailed, step.error().Text());
  // Zero has no multiples to round to, and a negative step is refused along with it.
  if (numbers::DezimalSign(**step) <= 0) {
    return Fail(msg::StepNotPositive, runtime::DezimalText(**step));
  }
  const runtime::Geld* g = args[0].AsGeld();
  // With a step of 0.05, 10.025 is 200.5 steps and goes to the even 200, giving 10.00, while
  // 10.075 is 201.5 steps and goes to 202, giving 10.10.
  auto product = numbers::GeldRoundToStep(*g->Betrag, **step);
  if (!product) return Fail(msg::NumberFailed, call.Member(), product.error().Message);
  return runtime::NewGeld(*product, g->Waehrung);
}

namespace {
// The options of `formatiert` after their checks.
struct FormatOptions {
  // The text options are views that own no characters, so this struct must not outlive the option
  // values.
  std::string_view Trenner;
  std::string_view DezimalZeichen = ".";
  // Empty means the amount keeps its usual text; 0 is a real request for no places.
  std::optional<int64_t> Nachkommastellen;
  bool Vorne = false;
  // Empty means the currency of the amount is shown; a symbol that is present replaces it, even
  // when it is an empty text.
  std::optional<std::string_view> Symbol;
  std::string_view Luecke = " ";
};
}  // namespace

// A present option must be a text; an absent one leaves `out` alone.
static base::Result<void> textOption(const runtime::Map& opts, std::string_view key,
                                     std::string_view complaint, std::string_view& out) {
  std::optional<Value> v = opts.Get(key);
  // Absence counts as success, so the default the caller put into `out` beforehand stays in force.
  if (!v) return {};
  if (!v->IsString()) return Fail(complaint, runtime::TypeName(*v));
  out = v->Text();
  return {};
}

// The options in the order of their table; keys not in it are ignored.
static base::Result<FormatOptions> readOptions(const runtime::Map& opts) {
  FormatOptions o;
  if (auto r = textOption(opts, "trenner", msg::TrennerNotText, o.Trenner); !r) return r.error();
  if (auto r = textOption(opts, "dezimal_zeichen", msg::DezimalZeichenNotText, o.DezimalZeichen);
      !r) {
    return r.error();
  }
  if (std::optional<Value> n = opts.Get("nachkommastellen")) {
    if (!n->IsGanz()) return Fail(msg::StellenNotGanz, runtime::TypeName(*n));
    std::optional<int64_t> count = runtime::GanzInt64(*n);
    if (!count) return Fail(msg::StellenTooBig);
    // fixedPlaces tests only the upper bound and casts to unsigned, so a negative count has to
    // stop here.
    if (*count < 0) return Fail(msg::StellenNegative, *count);
    o.Nachkommastellen = *count;
  }
  // The position is read as a text with its default and only then turned into the flag; the match
  // is exact, so "Vorne" is refused.
  std::string_view position = "hinten";
  if (auto r = textOption(opts, "währung_position", msg::PositionNotText, position); !r) {
    return r.error();
  }
  if (position != "vorne" && position != "hinten") return Fail(msg::PositionInvalid, position);
  o.Vorne = position == "vorne";
  std::string_view symbol;
  if (auto r = textOption(opts, "symbol", msg::SymbolNotText, symbol); !r) return r.error();
  // The view is empty both for a missing option and for an empty text, so a second lookup tells
  // them apart.
  if (opts.Get("symbol")) o.Symbol = symbol;
  if (auto r = textOption(opts, "währung_lücke", msg::LueckeNotText, o.Luecke); !r) {
    return r.error();
  }
  return o;
}

// The amount with exactly `places` places, within what the number layer
// can express and memory holds.
static base::Result<std::string> fixedPlaces(const Dezimal& amount, int64_t places) {
  // The text holds at least `places` digits; beyond 32 bits the number
  // layer cannot even express the rounding.
  if (places > INT32_MAX || !platform::FitsInMemory(static_cast<uint64_t>(places) + 64)) {
    return Fail(msg::StellenNoMemory, places);
  }
  // The cast loses nothing: readOptions refused negative counts and the check above refused those
  // beyond INT32_MAX.
  auto fixed = numbers::GeldFixedPlaces(amount, static_cast<int32_t>(places));
  if (!fixed) return Fail(msg::NumberFailed, "formatiert", fixed.error().Message);
  return std::move(*fixed);
}

// All options are checked before any text is built. The amount becomes plain text first, then gets
// its separators, and is joined with the symbol last: 5.00 with the symbol "€" gives "5.00 €", or
// "€ 5.00" with the position "vorne".
static Result formatiert(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  if (!isGeld(args[0])) return Fail(msg::FormatiertNotGeld, runtime::TypeName(args[0]));
  if (!args[1].IsMap()) return Fail(msg::OptionsNotMap, runtime::TypeName(args[1]));
  auto opts = readOptions(*args[1].AsMap());
  if (!opts) return opts.error();
  const runtime::Geld* g = args[0].AsGeld();

  std::string amount;
  if (opts->Nachkommastellen) {
    auto fixed = fixedPlaces(*g->Betrag, *opts->Nachkommastellen);
    if (!fixed) return fixed.error();
    amount = std::move(*fixed);
  } else {
    amount = runtime::GeldBetragText(*g->Betrag);
  }
  std::string number = numbers::GeldNumberText(amount, opts->Trenner, opts->DezimalZeichen);
  // Only the shown text changes; the currency stored in the value is untouched.
  std::string_view symbol = opts->Symbol ? *opts->Symbol : g->Waehrung;
  std::string out;
  if (opts->Vorne) {
    out.append(symbol).append(opts->Luecke).append(number);
  } else {
    out.append(number).append(opts->Luecke).append(symbol);
  }
  return runtime::NewString(out);
}

// The order of these calls matters: the member documentation test compares the registered names,
// in order, with docs/mitglieder.json. Adding, renaming or moving a member, or changing the doc
// text, needs the same change there.
runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* m = runtime::NewStdlibModule("geld", msg::Doc);
  runtime::DefineFunction(m, "neu", runtime::PlainMember<neu>);
  runtime::DefineFunction(m, "betrag", runtime::PlainMember<betrag>);
  runtime::DefineFunction(m, "währung", runtime::PlainMember<waehrung>);
  runtime::DefineFunction(m, "ist_geld", runtime::PlainMember<istGeld>);
  runtime::DefineFunction(m, "in_währung", runtime::PlainMember<inWaehrung>);
  runtime::DefineFunction(m, "gerundet_auf", runtime::PlainMember<gerundetAuf>);
  runtime::DefineFunction(m, "formatiert", runtime::PlainMember<formatiert>);
  return m;
}

}  // namespace brumo::stdlib::geld
