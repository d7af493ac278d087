// The zufall module's members on its generator. Every argument test comes
// before the first draw, so a failing call leaves the generator alone.
#include "internal/stdlib/zufall/zufall.h"

#include "internal/runtime/module_api.h"
#include "internal/stdlib/zufall/messages.h"
#include "internal/stdlib/zufall/pcg.h"

#include <cmath>
#include <utility>

namespace brumo::stdlib::zufall {

using Result = base::Result<runtime::Value>;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

// Komma bounds of `dezimal` beyond this size are refused like infinities.
static constexpr double MaxKommaBound = 1e308;

// The state is the Pcg pointer that Build passes to DefineFunction. Returning a reference matters:
// a draw through a copy would not advance the generator the members share.
static Pcg& rng(MemberCall& call) { return *call.State<Pcg>(); }

static Result zahl(MemberCall& call, std::span<const Value> args) {
  if (!args.empty()) return Fail(msg::ZahlArity, args.size());
  return Value::Komma(rng(call).Fraction());
}

// Draws a whole number from min to max, both included, by adding a bounded draw to min. Both
// bounds must fit int64, although a Ganz itself can be larger.
static Result ganz(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::GanzArity, args.size());
  if (!args[0].IsGanz()) return Fail(msg::GanzMinType, runtime::TypeName(args[0]));
  if (!args[1].IsGanz()) return Fail(msg::GanzMaxType, runtime::TypeName(args[1]));
  std::optional<int64_t> lo = runtime::GanzInt64(args[0]);
  std::optional<int64_t> hi = runtime::GanzInt64(args[1]);
  if (!lo || !hi) return Fail(msg::GanzRange);
  if (*lo > *hi) return Fail(msg::GanzOrder, *lo, *hi);
  // The count hi - lo + 1 must itself be a positive int64.
  int64_t span;
  // From -1 to INT64_MAX the subtraction overflows; from 0 to INT64_MAX it fits, but adding 1
  // would not. From 1 to INT64_MAX the count is 2^63 - 1, the largest that Below accepts.
  if (__builtin_sub_overflow(*hi, *lo, &span) || span > INT64_MAX - 1) return Fail(msg::GanzRange);
  uint64_t draw = rng(call).Below(static_cast<uint64_t>(span) + 1);
  // The draw is at most span, so the sum stays within max and cannot overflow. For -3 and 3, span
  // is 6, Below(7) gives 0 to 6, and the result runs from -3 to 3.
  return Value::SmallGanz(*lo + static_cast<int64_t>(draw));
}

// A bound of `dezimal` as an exact decimal value.
static Result toDezimal(MemberCall& call, const Value& v) {
  // These kinds skip the size test below, which concerns only Komma values.
  if (v.IsGanz() || v.Kind() == runtime::ValueKind::Dezimal) {
    return runtime::NewDezimal(runtime::ToDezimal(v));
  }
  if (v.IsKomma()) {
    double d = v.AsKomma();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused along
    // with the infinities.
    if (!(d >= -MaxKommaBound && d <= MaxKommaBound)) return Fail(msg::NotFinite, call.Member());
    return *runtime::KommaToDezimal(d);
  }
  return Fail(msg::NotNumber, call.Member(), runtime::TypeName(v));
}

// Computes min + (max - min) × fraction in the runtime's decimal arithmetic. With bounds 1 and 3
// and a fraction of 0.25, the width is 2, the scaled part 0.5 and the result 1.5. Equal bounds
// still use up one draw.
static Result dezimal(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::DezimalArity, args.size());
  auto lo = toDezimal(call, args[0]);
  if (!lo) return lo.error();
  auto hi = toDezimal(call, args[1]);
  if (!hi) return hi.error();
  auto order = runtime::CompareValues(*lo, *hi);
  if (!order) return order.error();
  if (*order > 0) return Fail(msg::DezimalOrder);
  double f = rng(call).Fraction();
  // Fraction gives a finite value in [0, 1), so the conversion is dereferenced without a test.
  Value fraction = *runtime::KommaToDezimal(f);
  auto width = runtime::ApplyBinary(runtime::NumOp::Sub, *hi, *lo);
  if (!width) return Fail(msg::DezimalFailed, width.error().Message);
  auto scaled = runtime::ApplyBinary(runtime::NumOp::Mul, *width, fraction);
  if (!scaled) return Fail(msg::DezimalFailed, scaled.error().Message);
  auto sum = runtime::ApplyBinary(runtime::NumOp::Add, *lo, *scaled);
  if (!sum) return Fail(msg::DezimalFailed, sum.error().Message);
  return *sum;
}

// Fisher–Yates from the end: a bounded draw in [0, i] for each i from the
// last position down to 1.
static void shuffle(Pcg& g, runtime::ValueVector& items) {
  // The test sees i before the decrement, the body after it: three items give i = 2, then 1. Lists
  // of zero or one item skip the body and draw nothing.
  for (size_t i = items.size(); i-- > 1;) {
    // The + 1 lets j equal i, so an item may stay where it is; without it some orders could never
    // come up.
    size_t j = static_cast<size_t>(g.Below(static_cast<uint64_t>(i) + 1));
    std::swap(items[i], items[j]);
  }
}

static Result element(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 1) return Fail(msg::ElementArity, args.size());
  if (!args[0].IsList()) return Fail(msg::ElementType, runtime::TypeName(args[0]));
  const runtime::List& items = *args[0].AsList();
  // Below needs n >= 1, so the empty list has to be refused before the draw.
  if (items.Empty()) return Fail(msg::ElementEmpty);
  return items.At(static_cast<size_t>(rng(call).Below(items.Len())));
}

static Result gemischt(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 1) return Fail(msg::GemischtArity, args.size());
  if (!args[0].IsList()) return Fail(msg::GemischtType, runtime::TypeName(args[0]));
  // The shuffle works on this copy, so the caller's list keeps its order.
  runtime::ValueVector copy = args[0].AsList()->Values();
  shuffle(rng(call), copy);
  return runtime::NewList(std::move(copy));
}

// Shuffles the caller's own list in place and returns Nichts. From the same generator state and
// the same items it yields the order gemischt would, since both use shuffle.
static Result mische(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 1) return Fail(msg::MischeArity, args.size());
  if (!args[0].IsList()) return Fail(msg::MischeType, runtime::TypeName(args[0]));
  shuffle(rng(call), args[0].AsList()->Values());
  return runtime::Nichts;
}

// Resets the generator shared by the module's members, so the same seed followed by the same calls
// repeats the same results.
static Result setzeSaat(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 1) return Fail(msg::SaatArity, args.size());
  if (!args[0].IsGanz()) return Fail(msg::SaatType, runtime::TypeName(args[0]));
  std::optional<int64_t> seed = runtime::GanzInt64(args[0]);
  if (!seed) return Fail(msg::SaatRange);
  rng(call).Seed(*seed);
  return runtime::Nichts;
}

// Each call creates its own generator, so seeding one module instance leaves the others alone.
runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* m = runtime::NewStdlibModule("zufall", msg::Doc);
  // The generator holds no pointers; the module's members keep it alive.
  Pcg* g = platform::GcNew<Pcg>(Pcg::FromSystem());
  // Every member gets the same g, which rng reads back; one registered with a different state
  // would neither follow setze_saat nor share the sequence.
  runtime::DefineFunction(m, "zahl", runtime::PlainMember<zahl>, g);
  runtime::DefineFunction(m, "ganz", runtime::PlainMember<ganz>, g);
  runtime::DefineFunction(m, "dezimal", runtime::PlainMember<dezimal>, g);
  runtime::DefineFunction(m, "element", runtime::PlainMember<element>, g);
  runtime::DefineFunction(m, "gemischt", runtime::PlainMember<gemischt>, g);
  runtime::DefineFunction(m, "mische", runtime::PlainMember<mische>, g);
  runtime::DefineFunction(m, "setze_saat", runtime::PlainMember<setzeSaat>, g);
  return m;
}

}  // namespace brumo::stdlib::zufall
