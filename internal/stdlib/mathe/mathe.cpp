// The mathe module: constants, the one-argument double functions, powers
// and roots, logarithms, extremes, absolute value, sign and the three komma
// tests. No member reports a domain error: the IEEE result comes back.
#include "internal/stdlib/mathe/mathe.h"

#include "internal/runtime/arith.h"
#include "internal/runtime/module_api.h"
#include "internal/stdlib/mathe/messages.h"

#include <cmath>
#include <limits>

namespace brumo::stdlib::mathe {

using Result = base::Result<runtime::Value>;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

namespace {
// The double function behind one member of the one-argument family.
struct UnaryDef {
  const char* Name;
  double (*Fn)(double);
};
}  // namespace

static constexpr double Pi = 3.141592653589793;

// The member's name goes only into a complaint, so it is found only then.
static base::Result<void> arity(MemberCall& call, std::span<const Value> args, size_t want) {
  if (args.size() == want) return {};
  return runtime::CheckArgCount(args, want, msg::Arity, call.Member());
}

static base::Result<double> toFloat(MemberCall& call, const Value& v) {
  // A komma is already a double and is taken as it is; other values go through NumberArg, which
  // converts them or fails with a text naming the member.
  if (v.IsKomma()) return v.AsKomma();
  return runtime::NumberArg(v, msg::NotNumber, call.Member());
}

static double sinus(double x) { return std::sin(x); }
static double kosinus(double x) { return std::cos(x); }
static double tangens(double x) { return std::tan(x); }
static double arkussinus(double x) { return std::asin(x); }
static double arkuskosinus(double x) { return std::acos(x); }
static double arkustangens(double x) { return std::atan(x); }
static double alsRadian(double x) { return x * Pi / 180; }
static double alsGrad(double x) { return x * 180 / Pi; }
static double wurzel(double x) { return std::sqrt(x); }
static double expFn(double x) { return std::exp(x); }
// The natural logarithm: 0 gives minus infinity and a negative x gives NaN, and both reach the
// script as values.
static double ln(double x) { return std::log(x); }
static double log10Fn(double x) { return std::log10(x); }
static double log2Fn(double x) { return std::log2(x); }

// The one-argument members in registration order, in three runs: Build
// registers the two-argument members between them.
static const UnaryDef unaryTrig[] = {
    {"sinus", sinus},           {"kosinus", kosinus},           {"tangens", tangens},
    {"arkussinus", arkussinus}, {"arkuskosinus", arkuskosinus}, {"arkustangens", arkustangens},
};
static const UnaryDef unaryAngle[] = {
    {"als_radian", alsRadian}, {"als_grad", alsGrad}, {"wurzel", wurzel}};
static const UnaryDef unaryLog[] = {
    {"exp", expFn}, {"ln", ln}, {"log10", log10Fn}, {"log2", log2Fn}};

// One handler serves the whole family: the state registered with the member points to its
// UnaryDef, and the call goes through that entry's Fn. A member registered with this handler
// therefore has to carry a UnaryDef as its state.
static Result unary(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto x = toFloat(call, args[0]);
  if (!x) return x.error();
  return Value::Komma(call.State<const UnaryDef>()->Fn(*x));
}

// Takes y before x, as std::atan2 does: (1, 0) gives about 1.5708, half of pi.
static Result arkustangens2(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto y = toFloat(call, args[0]);
  if (!y) return y.error();
  auto x = toFloat(call, args[1]);
  if (!x) return x.error();
  return Value::Komma(std::atan2(*y, *x));
}

// Raises x to 1/n: x = 16 and n = 4 give pow(16, 0.25) = 2. For a negative finite x, an n of 2 or
// more makes the exponent fractional, so pow returns NaN.
static Result nTeWurzel(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto x = toFloat(call, args[0]);
  if (!x) return x.error();
  if (!args[1].IsGanz()) return Fail(msg::RootNotGanz, runtime::TypeName(args[1]));
  std::optional<int64_t> n = runtime::GanzInt64(args[1]);
  // An empty n means the ganz has no int64_t form, so this test has to come before the range test
  // dereferences it.
  if (!n) return Fail(msg::RootTooBig);
  if (*n < 1) return Fail(msg::RootBelowOne, *n);
  return Value::Komma(std::pow(*x, 1.0 / static_cast<double>(*n)));
}

// -1, 0 or 1 for a ganz or dezimal, exactly, whatever its size.
static int exactSign(const Value& v) {
  // Comparing with zero avoids a conversion to double, which could round or overflow. A failed
  // comparison counts as 0, so callers make sure beforehand that v is a number.
  auto order = runtime::CompareValues(v, Value::SmallGanz(0));
  return order ? *order : 0;
}

// Two ganz values with an exponent of at least 0 take the exact path, so hoch(2, 10) is the ganz
// 1024; other pairs of numbers go through doubles, so hoch(2, -1) is the komma 0.5.
static Result hoch(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  const Value& base = args[0];
  const Value& exponent = args[1];
  if (base.IsGanz() && exponent.IsGanz() && exactSign(exponent) >= 0) {
    // The exact path takes only an exponent in the small ganz form, even for base 0 or 1, where
    // the result itself would stay small.
    if (!exponent.IsSmallGanz()) return Fail(msg::PowExponentTooBig);
    auto power = runtime::ApplyBinary(runtime::NumOp::Pow, base, exponent);
    if (!power) return Fail(msg::PowFailed, power.error().Message);
    return *power;
  }
  auto b = toFloat(call, base);
  if (!b) return b.error();
  auto e = toFloat(call, exponent);
  if (!e) return e.error();
  return Value::Komma(std::pow(*b, *e));
}

static Result logFn(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto x = toFloat(call, args[0]);
  if (!x) return x.error();
  auto b = toFloat(call, args[1]);
  if (!b) return b.error();
  // Dividing two rounded logarithms can miss a whole result: log(1000, 10) may come out just below
  // 3, while the member log10 uses std::log10 directly. Base 1 divides by zero and gives an
  // infinity or NaN.
  return Value::Komma(std::log(*x) / std::log(*b));
}

// maximum and minimum: every argument must be a number and a NaN ends the
// walk; of equal values the earliest stays. The state says which.
static Result extremum(MemberCall& call, std::span<const Value> args) {
  bool pickGreater = *call.State<const bool>();
  if (args.size() < 2) return Fail(msg::ExtremumArity, call.Member(), args.size());
  for (size_t i = 0; i < args.size(); i++) {
    if (!runtime::IsNumber(args[i])) {
      return Fail(msg::ExtremumNotNumber, call.Member(), i + 1, runtime::TypeName(args[i]));
    }
    // Kind and NaN are checked argument by argument, so position decides: (NaN, text) gives NaN,
    // but (text, NaN) gives the error for argument 1.
    if (runtime::IsNaN(args[i])) return Value::Komma(std::numeric_limits<double>::quiet_NaN());
  }
  Value best = args[0];
  for (size_t i = 1; i < args.size(); i++) {
    auto order = runtime::CompareValues(args[i], best);
    if (!order) return Fail(msg::ExtremumCompare, call.Member(), order.error().Text());
    // The strict comparison keeps the earlier of two equal values with its own kind: if 1 and 1.0
    // compare equal, maximum(1, 1.0) returns the ganz 1.
    if (pickGreater ? *order > 0 : *order < 0) best = args[i];
  }
  return best;
}

static Result absolut(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  const Value& x = args[0];
  if (x.IsKomma()) return Value::Komma(std::fabs(x.AsKomma()));
  if (!runtime::IsNumber(x)) return Fail(msg::AbsNotNumber, runtime::TypeName(x));
  // Negates only below zero and otherwise returns x itself, so a ganz or dezimal does not pass
  // through a double and large values keep their digits.
  return exactSign(x) < 0 ? runtime::NegateNumber(x) : x;
}

static Result vorzeichen(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  const Value& x = args[0];
  if (x.IsKomma()) {
    double d = x.AsKomma();
    // NaN fails both comparisons and so gives 0, as do 0.0 and -0.0; the result is a ganz even for
    // a komma.
    return Value::SmallGanz(d > 0 ? 1 : d < 0 ? -1 : 0);
  }
  if (!runtime::IsNumber(x)) return Fail(msg::SignNotNumber, runtime::TypeName(x));
  return Value::SmallGanz(exactSign(x));
}

namespace {
// One of the three komma tests with its own complaint.
struct KommaTest {
  // The text already names its member, so kommaTest adds only the kind of value it received.
  std::string_view NotKomma;
  bool (*Test)(double);
};
}  // namespace

static bool isNan(double d) { return std::isnan(d); }
static bool isInf(double d) { return std::isinf(d); }
static bool isFinite(double d) { return std::isfinite(d); }

static const KommaTest istNan = {msg::IsNanNotKomma, isNan};
static const KommaTest istUnendlich = {msg::IsInfNotKomma, isInf};
static const KommaTest istEndlich = {msg::IsFiniteNotKomma, isFinite};

// The state selects the test and its text. A ganz or dezimal is an error here, not a false result.
static Result kommaTest(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  const KommaTest* t = call.State<const KommaTest>();
  if (!args[0].IsKomma()) return Fail(t->NotKomma, runtime::TypeName(args[0]));
  return runtime::BoolValue(t->Test(args[0].AsKomma()));
}

// Hands out pointers into the given array as member state, so the array must live as long as the
// members can be called; the three tables are static for that reason. The const_cast only suits
// the parameter type: unary reads the entry as const.
static void defineUnary(runtime::Module* m, std::span<const UnaryDef> defs) {
  for (const UnaryDef& d : defs) {
    runtime::DefineFunction(m, d.Name, runtime::PlainMember<unary>, const_cast<UnaryDef*>(&d));
  }
}

static const bool greater = true;
static const bool smaller = false;

// The sequence of calls is the registration order, so a new member belongs at the place where it
// should be listed. extremum and kommaTest are registered under several names and told apart by
// their state, which points to static objects.
runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* m = runtime::NewStdlibModule("mathe", msg::Doc);
  runtime::DefineMember(m, "PI", Value::Komma(Pi));
  runtime::DefineMember(m, "E", Value::Komma(2.718281828459045));
  runtime::DefineMember(m, "TAU", Value::Komma(6.283185307179586));
  runtime::DefineMember(m, "UNENDLICH", Value::Komma(std::numeric_limits<double>::infinity()));
  runtime::DefineMember(m, "NEG_UNENDLICH", Value::Komma(-std::numeric_limits<double>::infinity()));
  runtime::DefineMember(m, "NAN", Value::Komma(std::numeric_limits<double>::quiet_NaN()));
  defineUnary(m, unaryTrig);
  runtime::DefineFunction(m, "arkustangens2", runtime::PlainMember<arkustangens2>);
  defineUnary(m, unaryAngle);
  runtime::DefineFunction(m, "n_te_wurzel", runtime::PlainMember<nTeWurzel>);
  runtime::DefineFunction(m, "hoch", runtime::PlainMember<hoch>);
  defineUnary(m, unaryLog);
  runtime::DefineFunction(m, "log", runtime::PlainMember<logFn>);
  runtime::DefineFunction(m, "maximum", runtime::PlainMember<extremum>,
                          const_cast<bool*>(&greater));
  runtime::DefineFunction(m, "minimum", runtime::PlainMember<extremum>,
                          const_cast<bool*>(&smaller));
  runtime::DefineFunction(m, "absolut", runtime::PlainMember<absolut>);
  runtime::DefineFunction(m, "vorzeichen", runtime::PlainMember<vorzeichen>);
  runtime::DefineFunction(m, "ist_nan", runtime::PlainMember<kommaTest>,
                          const_cast<KommaTest*>(&istNan));
  runtime::DefineFunction(m, "ist_unendlich", runtime::PlainMember<kommaTest>,
                          const_cast<KommaTest*>(&istUnendlich));
  runtime::DefineFunction(m, "ist_endlich", runtime::PlainMember<kommaTest>,
                          const_cast<KommaTest*>(&istEndlich));
  return m;
}

}  // namespace brumo::stdlib::mathe
