// The built-in conversions between number kinds, texts and truth values,
// rounding, and the tolerant comparison.
#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/mpz.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/builtins.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace brumo::runtime {

using namespace numbers;

namespace imsg = msg::interp;

template <class... Args>
static base::Error conversionError(std::string_view format, const Args&... args) {
  return base::Error(base::Format(format, args...));
}

// Moves the text out of an error from the number layer, so the script sees that layer's own
// message.
static base::Error numberFail(NumberError&& e) { return base::Error(std::move(e.Message)); }

// Drops each underscore without looking at its position: "1_000" becomes "1000", and "1__0_"
// becomes "10".
static std::string withoutUnderscores(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '_') out += c;
  }
  return out;
}

// Fractions of a komma are cut toward zero, so -2.7 gives -2. Text must be an optional sign
// followed by decimal digits; "1.5" and " 7" are refused instead of being cut or trimmed. Truth
// values give 1 or 0.
EvalResult<Value> AlsGanz(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return conversionError(imsg::AlsGanzArgs, args.size());
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return v;
    case ValueKind::Boolean:
      return Value::SmallGanz(v.AsBool() ? 1 : 0);
    case ValueKind::Dezimal: {
      auto r = DezimalToGanz(*v.AsDezimal());
      if (!r) return numberFail(std::move(r.error()));
      return *r;
    }
    case ValueKind::Komma: {
      const double d = v.AsKomma();
      // NaN and the infinities have no whole part. They must be stopped here because neither the
      // cast to int64 nor mpz_set_d can take them.
      if (std::isnan(d) || std::isinf(d)) return conversionError(imsg::AlsGanzNaN);
      const double t = std::trunc(d);
      // The bound lies a little below 2^63, about 9.223e18, so the cast cannot overflow. INT64_MAX
      // itself would be a poor bound: it has no exact double and rounds up to 2^63. Values between
      // the bound and 2^63 simply take the GMP path.
      if (t >= -9.2e18 && t <= 9.2e18) return Value::SmallGanz(static_cast<int64_t>(t));
      TempMpz z;
      mpz_set_d(z, t);  // exact: a whole double
      return NewGanz(z.release());
    }
    case ValueKind::String: {
      const std::string s = withoutUnderscores(v.Text());
      // i steps over one sign. For an empty text or a lone sign it equals the size, so ok starts
      // out false. For "-12" it is 1 and the loop checks the "1" and the "2".
      size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
      bool ok = i < s.size();
      for (size_t j = i; j < s.size(); ++j) ok = ok && s[j] >= '0' && s[j] <= '9';
      // The message quotes the text as the script passed it, underscores included.
      if (!ok) return conversionError(imsg::AlsGanzText, v.Text());
      TempMpz z;
      // mpz_set_str accepts a leading minus but not a plus, so a plus is skipped. The characters
      // were checked above, so its return code is not needed.
      mpz_set_str(z, s.c_str() + (s[0] == '+' ? 1 : 0), 10);
      return NewGanz(z.release());
    }
    case ValueKind::Nil:
    case ValueKind::Geld:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return conversionError(imsg::AlsGanzKind, TypeName(v));
}

// A ganz or dezimal with more digits than a double holds loses the excess. Unlike in AlsGanz and
// AlsDezimal, text goes to KommaFromText with its underscores still in place.
EvalResult<Value> AlsKomma(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return conversionError(imsg::AlsKommaArgs, args.size());
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Komma:
      return v;
    case ValueKind::Ganz:
      return NewKomma(GanzToFloat(v));
    case ValueKind::Dezimal:
      return NewKomma(DezimalToDouble(*v.AsDezimal()));
    case ValueKind::Boolean:
      return NewKomma(v.AsBool() ? 1.0 : 0.0);
    case ValueKind::String: {
      auto d = KommaFromText(v.Text());
      if (!d) return conversionError(imsg::AlsKommaText, v.Text());
      return NewKomma(*d);
    }
    case ValueKind::Nil:
    case ValueKind::Geld:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return conversionError(imsg::AlsKommaKind, TypeName(v));
}

// For a komma this gives the decimal a reader would expect, not the exact value of the double;
// AlsDezimalExakt keeps more digits. The other accepted kinds do not pass through a double here.
EvalResult<Value> AlsDezimal(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return conversionError(imsg::AlsDezimalArgs, args.size());
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Dezimal:
      return v;
    case ValueKind::Ganz:
      return NewDezimal(ToDezimal(v));
    case ValueKind::Boolean:
      return NewDezimal(MakeDezimal(v.AsBool() ? 1 : 0, 0));
    case ValueKind::Komma: {
      const double d = v.AsKomma();
      if (std::isnan(d) || std::isinf(d)) return conversionError(imsg::AlsDezimalNaN);
      char buf[64];
      // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is stored as
      // 0.30000000000000004 and printed as "0.3". Large and small values come out with an
      // exponent, such as "1e+20", so ParseDezimal has to read that form too.
      std::snprintf(buf, sizeof buf, "%.15g", d);
      auto r = ParseDezimal(buf);
      if (!r) return conversionError(imsg::AlsDezimalRead, r.error());
      return NewDezimal(*r);
    }
    case ValueKind::String: {
      auto r = ParseDezimal(withoutUnderscores(v.Text()));
      // Here the text came from the script, so the message quotes it. In the komma case the text
      // was made above, so the parser's own error is reported.
      if (!r) return conversionError(imsg::AlsDezimalText, v.Text());
      return NewDezimal(*r);
    }
    case ValueKind::Nil:
    case ValueKind::Geld:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return conversionError(imsg::AlsDezimalKind, TypeName(v));
}

EvalResult<Value> AlsDezimalExakt(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return conversionError(imsg::ExaktArgs, args.size());
  if (!args[0].IsKomma()) return conversionError(imsg::ExaktKind, TypeName(args[0]));
  const double d = args[0].AsKomma();
  if (std::isnan(d) || std::isinf(d)) return conversionError(imsg::ExaktNaN);
  char buf[64];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double. That is at most 24 characters, so the buffer suffices and res.ec is not checked. No
  // terminator is written, so the length comes from res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  auto r = ParseDezimal(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  if (!r) return conversionError(imsg::AlsDezimalRead, r.error());
  return NewDezimal(*r);
}

// There is no notion of truthy values here: 0, an empty text and Nichts are all errors, and only a
// boolean passes.
EvalResult<Value> AlsWahrheit(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return conversionError(imsg::AlsWahrheitArgs, args.size());
  if (args[0].IsBool()) return args[0];
  return conversionError(imsg::AlsWahrheit, TypeName(args[0]));
}

// Komma and dezimal both round halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The
// place count defaults to 0 and is checked before the value, so a bad one fails even for a ganz. A
// ganz comes back as it is, whatever the count. NaN and the infinities also come back unchanged.
EvalResult<Value> Runden(Interpreter&, std::span<const Value> args) {
  if (args.empty() || args.size() > 2) return conversionError(imsg::RundenArgs, args.size());
  int64_t places = 0;
  if (args.size() == 2) {
    const Value& p = args[1];
    if (!p.IsSmallGanz()) return conversionError(imsg::RundenPlaces, TypeName(p));
    places = p.AsSmallGanz();
    // A place count is used as 32 bits; a larger one is refused rather than
    // cut to its low bits.
    if (places < INT32_MIN || places > INT32_MAX)
      return conversionError(imsg::RundenPlacesRange, GanzText(places));
  }
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return v;
    case ValueKind::Komma: {
      const double x = v.AsKomma();
      const double s = std::pow(10.0, static_cast<double>(places));
      const double y = x * s;
      // Far past a double's digits the scaled value overflows: there is
      // nothing left to round. A scale that underflows to 0 rounds every
      // finite value to 0. Either way the plain formula would give NaN or Inf.
      if (!std::isfinite(x) || !std::isfinite(y)) return NewKomma(x);
      // copysign keeps the sign of zero: -3.5 at -400 places gives -0.0.
      if (s == 0) return NewKomma(std::copysign(0.0, x));
      // nearbyint follows the current rounding mode, which by default sends halves to even. For
      // 0.25 at 1 place, y is 2.5, which rounds to 2 and gives 0.2.
      return NewKomma(std::nearbyint(y) / s);
    }
    case ValueKind::Dezimal: {
      auto r = DezimalRoundHalfEven(*v.AsDezimal(), static_cast<int32_t>(places));
      if (!r) return numberFail(std::move(r).error());
      return NewDezimal(*r);
    }
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return conversionError(imsg::RundenKind, TypeName(v));
}

using DezimalStep = NumberResult<const Dezimal*> (*)(const Dezimal&);

// Shared body of Aufrunden, Abrunden and Abschneiden, which differ only in their messages and in
// one step function for each of the two fractional kinds. The result keeps the kind of the
// argument: a komma stays a komma, unlike in AlsGanz. NaN and the infinities pass through, since
// ceil, floor and trunc return them unchanged.
static EvalResult<Value> roundWhole(std::span<const Value> args, std::string_view argsMsg,
                                    std::string_view kindMsg, double (*komma)(double),
                                    DezimalStep dezimal) {
  if (args.size() != 1) return conversionError(argsMsg, args.size());
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return v;
    case ValueKind::Komma:
      return NewKomma(komma(v.AsKomma()));
    case ValueKind::Dezimal: {
      auto r = dezimal(*v.AsDezimal());
      if (!r) return numberFail(std::move(r).error());
      return NewDezimal(*r);
    }
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return conversionError(kindMsg, TypeName(v));
}

// Rounds toward positive infinity, so -2.5 gives -2 and 2.5 gives 3.
EvalResult<Value> Aufrunden(Interpreter&, std::span<const Value> args) {
  // A lambda without captures converts to the plain function pointer that roundWhole takes, and
  // its double parameter settles which overload of std::ceil is called.
  return roundWhole(
      args, imsg::AufrundenArgs, imsg::AufrundenKind, [](double d) { return std::ceil(d); },
      DezimalCeil);
}

// Rounds toward negative infinity, so -2.5 gives -3 and 2.5 gives 2.
EvalResult<Value> Abrunden(Interpreter&, std::span<const Value> args) {
  return roundWhole(
      args, imsg::AbrundenArgs, imsg::AbrundenKind, [](double d) { return std::floor(d); },
      DezimalFloor);
}

// Cuts toward zero, so -2.5 gives -2 and 2.5 gives 2.
EvalResult<Value> Abschneiden(Interpreter&, std::span<const Value> args) {
  return roundWhole(
      args, imsg::AbschneidenArgs, imsg::AbschneidenKind, [](double d) { return std::trunc(d); },
      DezimalTrunc);
}

// The arguments are converted from left to right, so the message names the first one that is not a
// number.
EvalResult<Value> FastGleich(Interpreter&, std::span<const Value> args) {
  if (args.size() != 3) return conversionError(imsg::FastGleichArgs, args.size());
  auto a = AsFloat(args[0]);
  if (!a) return conversionError(imsg::FastGleichFirst, TypeName(args[0]));
  auto b = AsFloat(args[1]);
  if (!b) return conversionError(imsg::FastGleichSecond, TypeName(args[1]));
  auto tol = AsFloat(args[2]);
  if (!tol) return conversionError(imsg::FastGleichTolerance, TypeName(args[2]));
  // The tolerance is inclusive: 1.0 and 1.5 are equal at 0.5. The result is false if NaN is
  // involved or the tolerance is negative, even for identical values. Two equal infinities also
  // give false, because their difference is NaN.
  return BoolValue(*tol >= std::fabs(*a - *b));
}

}  // namespace brumo::runtime
