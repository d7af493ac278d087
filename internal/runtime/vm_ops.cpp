// The operations the bytecode machine hands over: operators, member, index
// and slice access, membership and interpolation on values it has already
// evaluated, so that both ways of running share one semantics.
#include "internal/base/utf8.h"
#include "internal/numbers/dezimal.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/index.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/messages.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/messages_numbers.h"

namespace brumo::runtime {

namespace imsg = msg::interp;

// The bound magic method of an instance, if its class chain has one.
static std::optional<BoundMethod> magicMethod(const Value& v, std::string_view name) {
  // Other kinds have no class to search; callers take the empty result as a sign to go on with the
  // built-in rules.
  if (v.Kind() != ValueKind::Instance) return std::nullopt;
  Instance* inst = v.AsInstance();
  Function* f = LookupMethod(inst->Class, name);
  if (f == nullptr) return std::nullopt;
  return BoundMethod{inst, f, name};
}

// Gives error messages a usable word even when the receiver or its class is null.
static std::string_view classNameOf(const Instance* inst) {
  if (inst == nullptr || inst->Class == nullptr) return imsg::InstanceWord;
  return inst->Class->Name;
}

// vergleicht_mit's answer as -1, 0 or 1.
static EvalResult<int> callCompareMagic(Interpreter& interp, const BoundMethod& bm,
                                        const Value& other, const lexer::Position& pos) {
  const Value args[] = {other};
  auto r = interp.CallBoundMethod(bm, args, pos);
  // A failure inside the called method is handed on unchanged, so it is not reported as a wrong
  // result type.
  if (!r) return std::move(r).error();
  const Value v = *r;
  switch (v.Kind()) {
    case ValueKind::Ganz:
      // Only the sign of the answer counts: 17 becomes 1, -3 becomes -1.
      if (v.IsSmallGanz()) return v.AsSmallGanz() < 0 ? -1 : (v.AsSmallGanz() > 0 ? 1 : 0);
      // The sign of the Size field is the sign of the number. There is no zero case, so this
      // relies on zero being held as a small ganz.
      return v.AsBigGanz()->Mpz.Size < 0 ? -1 : 1;
    case ValueKind::Dezimal:
      return DezimalSign(*v.AsDezimal());
    case ValueKind::Komma: {
      // The sign is read from the double itself; converting to an integer first would turn 0.3
      // into 0 and so into "equal".
      const double d = v.AsKomma();
      return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    // The refused kinds are spelled out instead of using a default, so a compiler that warns about
    // unhandled enumerators points here when a kind is added. A truth value is refused as well:
    // the answer must be a number.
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
  return Fail(pos, imsg::MagicCompareResult, classNameOf(bm.Receiver), TypeName(v));
}

// Only the left operand can bring its own ordering. An instance on the right of a number goes to
// ApplyBinaryInline like any other value.
EvalResult<Value> Interpreter::BinaryNumOp(NumOp op, const Value& l, const Value& r,
                                           const lexer::Position& pos) {
  if (IsOrdering(op) && l.Kind() == ValueKind::Instance) {
    if (auto c = magicMethod(l, "vergleicht_mit")) {
      auto cmp = callCompareMagic(*this, *c, r, pos);
      if (!cmp) return std::move(cmp).error();
      const int v = *cmp;
      if (op == NumOp::Less) return BoolValue(v < 0);
      if (op == NumOp::Greater) return BoolValue(v > 0);
      if (op == NumOp::LessEq) return BoolValue(v <= 0);
      // What remains after the three tests is greater-or-equal, which holds only while IsOrdering
      // admits just these four operators. With v = 0 both "or equal" forms are true and the strict
      // ones false.
      return BoolValue(v >= 0);
    }
  }
  return AtPos(ApplyBinaryInline(op, l, r), pos);
}

// Tries the cheapest and most specific rule first: small ganz, built-in kinds, nichts, gleicht,
// vergleicht_mit, and last the plain comparison. Only the left side's methods are asked, so
// swapping the operands can call different code.
EvalResult<bool> Interpreter::EqualValues(const Value& l, const Value& r,
                                          const lexer::Position& pos) {
  if (l.IsSmallGanz() && r.IsSmallGanz()) return l.AsSmallGanz() == r.AsSmallGanz();
  if (l.Kind() != ValueKind::Instance) {
    // The checked form reports values nested too deeply, such as two lists that contain
    // themselves, where ValuesEqual would just answer false.
    auto eq = ValuesEqualChecked(l, r);
    if (!eq) return Errorf(pos, eq.error().Text());
    return *eq;
  }
  // Decided before any method runs, so a comparison with nichts never reaches gleicht or
  // vergleicht_mit from here.
  if (r.IsNil()) return false;
  if (auto g = magicMethod(l, "gleicht")) {
    const Value args[] = {r};
    auto res = CallBoundMethod(*g, args, pos);
    if (!res) return std::move(res).error();
    // The answer must be a truth value; a number such as 1 is not converted but ends in the error
    // below.
    if (res->IsBool()) return res->AsBool();
    return Fail(pos, imsg::MagicEqualsResult, classNameOf(l.AsInstance()), TypeName(*res));
  }
  // Reached only without gleicht; a class that has both is compared by gleicht alone.
  if (auto c = magicMethod(l, "vergleicht_mit")) {
    auto cmp = callCompareMagic(*this, *c, r, pos);
    if (!cmp) return std::move(cmp).error();
    return *cmp == 0;
  }
  // With neither method an instance equals only itself; two instances of the same class are
  // unequal.
  return ValuesEqual(l, r);
}

static bool validUtf8(std::string_view s) {
  // Steps by the byte length DecodeRune reports: for "aä" i goes 0, 1, 3. The validity check comes
  // first, so only well-formed sequences are decoded. An empty text is valid.
  for (size_t i = 0; i < s.size();) {
    if (!base::ValidRuneAt(s, i)) return false;
    size_t len = 0;
    base::DecodeRune(s, i, len);
    i += len;
  }
  return true;
}

EvalResult<Value> AntwortMember(Antwort& a, std::string_view name, const lexer::Position& pos) {
  if (name == "status") return NewGanzInt64(a.Status);
  if (name == "inhalt") {
    // The text record is built on the first successful access and then reused, which spares later
    // ones the check and the conversion. A body that fails the check leaves the cache null, so the
    // next access checks it again. The cached text would not follow a later change to Bytes.
    if (a.inhaltCache != nullptr) return Value::Object(ValueKind::String, a.inhaltCache);
    std::string_view body(reinterpret_cast<const char*>(a.Bytes->Data), a.Bytes->Size);
    // The body comes from outside, as a module function's failures do: the
    // program can catch it and read .bytes instead.
    if (!validUtf8(body)) {
      return CatchableErrorf(pos,
                             base::Format(imsg::AntwortNotUtf8, static_cast<int64_t>(body.size())));
    }
    a.inhaltCache = NewStringRecord(body);
    return Value::Object(ValueKind::String, a.inhaltCache);
  }
  if (name == "bytes") return Value::Object(ValueKind::Bytes, a.Bytes);
  if (name == "header") return Value::Object(ValueKind::Map, a.Header);
  if (name == "dauer_ms") return NewGanzInt64(a.DauerMs);
  if (name == "url") return Value::Object(ValueKind::String, a.URL);
  if (name == "erfolgreich") return BoolValue(a.Erfolgreich);
  // An unknown field is an error here, whereas a missing key of a map or field of an instance
  // reads as nichts.
  return Fail(pos, imsg::AntwortNoField, name);
}

EvalResult<Value> Interpreter::UnaryOpValues(parser::Operator op, const Value& v,
                                             const lexer::Position& pos) {
  if (op == parser::Operator::Neg) return AtPos(Negate(v), pos);
  if (op == parser::Operator::Not) {
    auto b = CheckBool(v, pos, imsg::SubjectNot);
    if (!b) return std::move(b).error();
    // The test above asks whether CheckBool failed; this one negates the truth value it delivered.
    return BoolValue(!*b);
  }
  return Fail(pos, imsg::UnknownUnary, parser::OperatorText(op));
}

EvalResult<Value> Interpreter::MemberGet(const Value& target, std::string_view name, bool,
                                         const lexer::Position& pos) {
  switch (target.Kind()) {
    case ValueKind::Nil:
      // Reading a member of nichts gives nichts again, so a chain of accesses over a missing value
      // runs through without an error.
      return Nichts;
    case ValueKind::Instance: {
      Instance* inst = target.AsInstance();
      // Fields come before methods, so a field set under a method's name hides that method for
      // this instance.
      if (const Value* f = inst->Fields.Find(name)) return *f;
      // The method is returned together with its instance, so it still knows its receiver when it
      // is called later.
      if (Function* m = LookupMethod(inst->Class, name)) return NewBoundMethod(inst, m, name);
      return Nichts;
    }
    case ValueKind::Map: {
      if (const Value* v = target.AsMap()->Find(name)) return *v;
      return Nichts;
    }
    case ValueKind::Fehler:
      return FehlerMember(*target.AsFehler(), name, pos);
    case ValueKind::Module: {
      // Only the exact exported name: no "ss" for "ß" here.
      Module* m = target.AsModule();
      // Asked before the environment, so a name that is defined in the module but not exported
      // gets the same error as one that does not exist.
      if (m->HasExport(name)) {
        if (auto v = m->Env->Get(name)) return *v;
      }
      return Fail(pos, imsg::ModuleNoExport, m->Name, name);
    }
    case ValueKind::Antwort:
      return AntwortMember(*target.AsAntwort(), name, pos);
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::BoundMethod:
      break;
  }
  return Fail(pos, imsg::MemberAccessKind, name, TypeName(target));
}

EvalResult<Value> Interpreter::MemberSet(const Value& target, const String* key, Value v,
                                         const lexer::Position& pos) {
  // Returns the assigned value on success. Unlike MemberGet, nichts is no silent case here:
  // writing to it fails.
  if (target.IsMap()) {
    target.AsMap()->Set(key, v);
    return v;
  }
  if (target.Kind() == ValueKind::Instance) {
    target.AsInstance()->SetField(key, v);
    return v;
  }
  return Fail(pos, imsg::MemberAssignKind, TypeName(target));
}

EvalResult<Value> Interpreter::IndexGet(const Value& target, const Value& index,
                                        const lexer::Position& pos) {
  // The index is not looked at in this case, so even one of an unsuitable kind raises no error.
  if (target.IsNil()) return Nichts;
  return ReadFromIndex(target, index, pos);
}

EvalResult<Value> Interpreter::IndexSet(const Value& target, const Value& index, Value v,
                                        const lexer::Position& pos) {
  return AssignToIndex(target, index, v, pos);
}

// The end is inclusive for the program but exclusive from here on: start 1 and end 3 become 1 and
// 4, which covers three items. A missing bound falls back to 0 or the length, and its value
// argument is then ignored.
EvalResult<Value> Interpreter::SliceGet(const Value& target, const Value& startV, const Value& endV,
                                        bool hasStart, bool hasEnd, const lexer::Position& pos) {
  auto n = LengthOf(target, pos);
  if (!n) return std::move(n).error();
  int64_t start = 0;
  int64_t end = *n;
  if (hasStart) {
    auto s = CheckGanzInt64(startV, pos, msg::SliceStartWord);
    if (!s) return std::move(s).error();
    start = *s;
  }
  if (hasEnd) {
    auto s = CheckGanzInt64(endV, pos, msg::SliceEndWord);
    if (!s) return std::move(s).error();
    // Adds in unsigned arithmetic because INT64_MAX + 1 would be undefined in int64_t. It wraps to
    // INT64_MIN instead, which the bounds check below then receives as the end.
    end = static_cast<int64_t>(static_cast<uint64_t>(*s) + 1);
  }
  auto ok = CheckSliceBounds(*n, start, end, pos);
  if (!ok) return std::move(ok).error();
  return SliceOf(target, start, end, pos);
}

EvalResult<Value> Interpreter::MembershipTest(const Value& v, const Value& c,
                                              const lexer::Position& pos) {
  switch (c.Kind()) {
    case ValueKind::Map:
      // Looks among the keys, not the values. Anything but a text is simply not contained, without
      // an error.
      return BoolValue(v.IsString() && c.AsMap()->Find(v.Text()) != nullptr);
    case ValueKind::Range: {
      const Range* r = c.AsRange();
      if (!r->HasStart || !r->HasEnd) return Errorf(pos, imsg::VmMembershipOpenRange);
      // Only small ganz values can lie in a range: 2.0 is not in 1..3, although it equals 2.
      if (!v.IsSmallGanz()) return False;
      const int64_t i = v.AsSmallGanz();
      // The ends may come in either order and both belong to the range: 5..1 gives lo 1 and hi 5,
      // so 1, 3 and 5 are all contained.
      const int64_t lo = std::min(r->Start, r->End);
      const int64_t hi = std::max(r->Start, r->End);
      return BoolValue(i >= lo && i <= hi);
    }
    case ValueKind::List:
      for (size_t i = 0; i < c.AsList()->Len(); i++) {
        // Uses ValuesEqualChecked rather than EqualValues, which is where gleicht and
        // vergleicht_mit are tried. The first match ends the search, so an item nested too deeply
        // causes an error only if it comes before the match.
        auto eq = ValuesEqualChecked(c.AsList()->At(i), v);
        if (!eq) return Errorf(pos, eq.error().Text());
        if (*eq) return True;
      }
      return False;
    case ValueKind::String:
      // Searches for the bytes of the text; the empty text is found in every text.
      return BoolValue(v.IsString() && c.Text().find(v.Text()) != std::string_view::npos);
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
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
  return Fail(pos, imsg::VmMembershipKind, TypeName(c));
}

EvalResult<bool> Interpreter::RequireBool(const Value& v, const lexer::Position& pos,
                                          std::string_view what) {
  return CheckBool(v, pos, what);
}

EvalResult<Value> Interpreter::FormatInterpolated(std::span<const Value> parts,
                                                  const lexer::Position& pos) {
  for (size_t i = 0; i < parts.size(); ++i) {
    // Parts must already have been turned into text. This error names the zero-based part and its
    // kind, but is built without the position.
    if (!parts[i].IsString()) {
      return EvalError(
          base::Error(base::Format(imsg::InterpolationPartKind, i, TypeName(parts[i]))));
    }
  }
  // An empty result is reported as a text too big to build, which the program can catch, unlike a
  // wrong part above.
  if (auto joined = NewStringConcat(parts)) return *joined;
  return CatchableErrorf(pos, msg::TextTooBig);
}

}  // namespace brumo::runtime
