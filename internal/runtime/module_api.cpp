// Module records, member registration and the argument readers of the
// standard library's modules.
#include "internal/runtime/module_api.h"

#include "internal/numbers/dezimal.h"
#include "internal/numbers/mpz.h"
#include "internal/parser/ast.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/interpreter.h"

#include <charconv>
#include <cmath>

namespace brumo::runtime {

using namespace numbers;

// DefineFunction stored this full name, so it carries the module prefix; use Member for the short
// form that the message formats expect.
std::string_view MemberCall::Name() const { return self.Name; }

// Cuts at the first dot, so "a.b.c" would give "b.c"; a name without a dot comes back whole. The
// result is a view into the record's name, not a copy.
std::string_view MemberCall::Member() const {
  std::string_view n = self.Name;
  size_t dot = n.find('.');
  return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

EvalResult<Value> MemberCall::Call(Value callee, std::span<const Value> args) const {
  // Without a position from the engine, the callback gets a default one, so the pointer is not
  // followed when null.
  return interp.CallValue(callee, args, pos != nullptr ? *pos : lexer::Position{});
}

const std::vector<std::string>& MemberCall::UserArgs() const { return interp.UserArgs(); }

CachedRegex MemberCall::RegexCompile(std::string_view pattern) const {
  // Bound by reference on purpose: the result borrows the expression and the error text from the
  // cache entry, and a local copy of the entry would leave both dangling.
  const Interpreter::CompiledRegex& entry = interp.RegexCompile(pattern);
  return CachedRegex{entry.Regex.get(), entry.Error};
}

Module* NewStdlibModule(std::string_view name, std::string_view doc) {
  auto* m = GcNew<Module>();
  m->Name = name;
  // The path is put together in a temporary string that ends with this statement, so its
  // characters are copied to the heap first. `name` and `doc` are stored as they come.
  m->Path = CopyToHeap("<stdlib:" + std::string(name) + ">");
  m->Env = NewEnvironment();
  m->Doc = doc;
  return m;
}

void DefineMember(Module* m, std::string_view name, Value v) {
  // Needs the environment that NewStdlibModule set up. Defining without exporting would leave the
  // name private to the module.
  m->Env->Define(name, v);
  m->AddExport(name);
}

void DefineFunction(Module* m, std::string_view name, MemberFn fn, void* state) {
  std::string full(m->Name);
  full += '.';
  full += name;
  auto* b = GcNew<Builtin>();
  // `full` is a local string, so the record needs a heap copy of it.
  b->Name = CopyToHeap(full);
  b->Member = fn;
  b->State = state;
  // The module lists the function under its short name, while the record keeps the full one for
  // messages and for Member.
  DefineMember(m, name, Value::Object(ValueKind::Builtin, b));
}

base::Result<std::string_view> TextArg(const Value& v, std::string_view typeFormat,
                                       std::string_view member) {
  if (!v.IsString()) return Fail(typeFormat, member, TypeName(v));
  // The view points to the value's own text, so it must not be used after that value is gone.
  return v.Text();
}

base::Result<List*> ListArg(const Value& v, std::string_view typeFormat, std::string_view member) {
  if (!v.IsList()) return Fail(typeFormat, member, TypeName(v));
  return v.AsList();
}

Value NewGanzUint64(uint64_t n) {
  // Values up to 9223372036854775807 take the small form; from 9223372036854775808 on a GMP
  // integer is needed. The readers below depend on this split, since they treat a ganz that is not
  // small as out of range.
  if (n <= static_cast<uint64_t>(INT64_MAX)) return Value::SmallGanz(static_cast<int64_t>(n));
  numbers::TempMpz z;
  mpz_set_ui(z, n);
  // release() gives the number up to NewGanz, so the temporary no longer clears it at the end of
  // the scope.
  return NewGanz(z.release());
}

std::optional<int64_t> GanzInt64(const Value& v) {
  if (v.IsSmallGanz()) return v.AsSmallGanz();
  // A large ganz and a value of another kind look the same to the caller here; Int64Arg tells them
  // apart.
  return std::nullopt;
}

base::Result<int64_t> Int64Arg(const Value& v, std::string_view typeFormat,
                               std::string_view rangeFormat, std::string_view member) {
  // The kind is checked first, so a text gets the type message and the range message is left for a
  // ganz that is too large.
  if (!v.IsGanz()) return Fail(typeFormat, member, TypeName(v));
  if (!v.IsSmallGanz()) return Fail(rangeFormat, member);
  return v.AsSmallGanz();
}

base::Result<double> NumberArg(const Value& v, std::string_view typeFormat,
                               std::string_view member) {
  std::optional<double> d = AsFloat(v);
  if (!d) return Fail(typeFormat, member, TypeName(v));
  return *d;
}

std::optional<Value> ParseGanzText(std::string_view text) {
  // The sign is taken off before the digit check, which makes "-" alone empty and "--5" a
  // non-digit; both give nullopt.
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // ParseGanzRaw would take a base prefix; outside text is plain decimal.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::optional<Value> v = ParseGanzRaw(text);
  // A failed read and a number without a sign are returned as they are. The sign is applied last,
  // so -9223372036854775808 is first read as a magnitude beyond int64.
  if (!v || !negative) return v;
  return NegateNumber(*v);
}

base::Result<double, std::string> ParseKommaText(std::string_view text) {
  return ParseKommaRaw(text);
}

base::Result<Value, std::string> ParseDezimalText(std::string_view text) {
  auto d = ParseDezimal(text);
  // Only the description is passed on; the caller adds member name and context.
  if (!d) return d.error();
  return NewDezimal(*d);
}

base::Result<void> CheckArgCount(std::span<const Value> args, size_t want, std::string_view format,
                                 std::string_view member) {
  // Checks for an exact count, so it does not suit members with optional arguments. Call it before
  // any args[i] is read.
  if (args.size() != want) return Fail(format, member, want, args.size());
  return {};
}

bool IsCallable(const Value& v) {
  // The kinds are spelled out without a default, so that a compiler with switch warnings on
  // reports a new kind that has not been sorted into either group.
  switch (v.Kind()) {
    case ValueKind::Function:
    case ValueKind::BoundMethod:
    case ValueKind::Builtin:
      return true;
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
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
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::Module:
      break;
  }
  return false;
}

std::optional<CallableParams> ParamsOf(const Value& callee) {
  const Function* fn = nullptr;
  if (callee.Kind() == ValueKind::Function) fn = callee.AsFunction();
  if (callee.Kind() == ValueKind::BoundMethod) fn = callee.AsBoundMethod()->Method;
  // A built-in leaves `fn` null and ends here, as does a function record without a parameter list.
  // Callers must not read nullopt as "takes no parameters".
  if (fn == nullptr || fn->Params == nullptr) return std::nullopt;
  CallableParams out;
  out.Count = fn->Params->size();
  for (const parser::FunctionParam& p : *fn->Params) {
    // One special parameter is enough to clear the flag, and it still counts: a plain and a rest
    // parameter give Count 2 and AllPlain false.
    if (p.IsRest || p.Pattern != nullptr || p.Default != nullptr) out.AllPlain = false;
  }
  return out;
}

std::optional<Value> KommaToDezimal(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  // The shortest digits that read back as `d`; 32 bytes hold every double.
  char buf[32];
  // Without a precision, to_chars writes the shortest form that reads back as the same double, so
  // 0.1 gives "0.1". It adds no terminating zero, hence the length taken from res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  auto r = ParseDezimal(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  // Finite input can still end in nullopt if the dezimal reader refuses the digits or exponent, so
  // callers have to test the result even after their own NaN check.
  if (!r) return std::nullopt;
  return NewDezimal(*r);
}

}  // namespace brumo::runtime
