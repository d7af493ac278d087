// The wert module. In the interpreter every value carries its type, so a
// cast is the identity after a type test and a constructor returns its
// argument; only `dezimal` reads a text.
#include "internal/stdlib/wert/wert.h"

#include "internal/numbers/dezimal.h"
#include "internal/runtime/module_api.h"
#include "internal/stdlib/wert/messages.h"

#include <cstdint>

namespace brumo::stdlib::wert {

using Result = base::Result<runtime::Value>;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;
using runtime::ValueKind;

// The module's own type words: "bool" and "bytes" where the interpreter
// says "wahrheit" and "Bytes", and "?" for every kind without a cast.
static std::string_view typName(const Value& v) {
  // The switch has no default, so a compiler that warns about unhandled enumerators can point here
  // when a kind is added.
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return "ganz";
    case ValueKind::Komma:
      return "komma";
    case ValueKind::Dezimal:
      return "dezimal";
    case ValueKind::String:
      return "text";
    case ValueKind::Boolean:
      return "bool";
    case ValueKind::List:
      return "liste";
    case ValueKind::Map:
      return "karte";
    case ValueKind::Bytes:
      return "bytes";
    case ValueKind::Nil:
      return "nichts";
    case ValueKind::Geld:
    case ValueKind::Range:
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
      return "?";
  }
  // Reached only if the kind holds a value outside the enumerators above.
  return "?";
}

// Comes first in every member but nichts, since they read args[0] right after it.
static base::Result<void> einArg(std::string_view name, std::span<const Value> args) {
  if (args.size() != 1) return Fail(msg::OneArg, name, args.size());
  return {};
}

namespace {
// One cast: its type word and the one value kind it accepts.
struct Cast {
  std::string_view Word;
  std::string_view Member;  // "als_" + Word
  ValueKind Accepts;
};
}  // namespace

// Build hands out pointers to these entries as function state, so the table needs static storage.
// A further cast that returns its argument unchanged needs just a row here.
static const Cast casts[] = {
    {"ganz", "als_ganz", ValueKind::Ganz},    {"komma", "als_komma", ValueKind::Komma},
    {"text", "als_text", ValueKind::String},  {"bool", "als_bool", ValueKind::Boolean},
    {"liste", "als_liste", ValueKind::List},  {"karte", "als_karte", ValueKind::Map},
    {"bytes", "als_bytes", ValueKind::Bytes},
};

// One function serves the whole table; the entry attached in Build tells it which kind to accept.
// Nothing is converted: als_komma given the ganz 3 fails instead of returning 3.0.
static Result cast(MemberCall& call, std::span<const Value> args) {
  const Cast* c = call.State<const Cast>();
  if (auto r = einArg(c->Member, args); !r) return r.error();
  if (args[0].Kind() != c->Accepts)
    return Fail(msg::CastFailed, c->Word, c->Word, typName(args[0]));
  return args[0];
}

// Stands outside the table because its result differs from its argument: a dezimal goes in and its
// text comes out.
static Result alsDezimal(MemberCall& call, std::span<const Value> args) {
  if (auto r = einArg(call.Member(), args); !r) return r.error();
  if (args[0].Kind() != ValueKind::Dezimal) {
    return Fail(msg::CastFailed, "dezimal", "dezimal", typName(args[0]));
  }
  return runtime::NewString(runtime::DezimalText(*args[0].AsDezimal()));
}

// Answers for any kind of value; only a wrong argument count is an error.
static Result istNichts(MemberCall& call, std::span<const Value> args) {
  if (auto r = einArg(call.Member(), args); !r) return r.error();
  return runtime::BoolValue(args[0].IsNil());
}

// Shared by seven constructor names and tests no type, so wert.ganz given a text hands that text
// back. A program that wants the type tested uses the als_ casts.
static Result konstruktor(MemberCall& call, std::span<const Value> args) {
  if (auto r = einArg(call.Member(), args); !r) return r.error();
  return args[0];
}

// Reads a text in two stages: the form is tested first, then the value is parsed. Either failure
// gives the same message quoting the text, and an argument that isn't a text is refused before
// both.
static Result dezimal(MemberCall& call, std::span<const Value> args) {
  if (auto r = einArg(call.Member(), args); !r) return r.error();
  if (!args[0].IsString()) return Fail(msg::DezimalNotText, typName(args[0]));
  std::string_view text = args[0].Text();
  if (!numbers::WellFormedDezimalText(text)) return Fail(msg::DezimalInvalid, text);
  auto d = runtime::ParseDezimalText(text);
  if (!d) return Fail(msg::DezimalInvalid, text);
  return *d;
}

// Needs neither the call nor an argument; it exists so that a script can obtain the empty value by
// name.
static Result nichts(MemberCall&, std::span<const Value> args) {
  if (!args.empty()) return Fail(msg::NichtsArity, args.size());
  return runtime::Nichts;
}

runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* m = runtime::NewStdlibModule("wert", msg::Doc);
  // The loop variable has to be a reference, as its address is kept as the function's state; a
  // copy would be gone after the iteration. The const_cast only suits the parameter type, since
  // cast reads the entry back as const.
  for (const Cast& c : casts) {
    runtime::DefineFunction(m, c.Member, runtime::PlainMember<cast>, const_cast<Cast*>(&c));
  }
  runtime::DefineFunction(m, "als_dezimal", runtime::PlainMember<alsDezimal>);
  runtime::DefineFunction(m, "ist_nichts", runtime::PlainMember<istNichts>);
  // These names share konstruktor, while dezimal and nichts are registered on their own because
  // they do different work.
  for (std::string_view name : {"ganz", "komma", "text", "bool", "bytes", "karte", "liste"}) {
    runtime::DefineFunction(m, name, runtime::PlainMember<konstruktor>);
  }
  runtime::DefineFunction(m, "dezimal", runtime::PlainMember<dezimal>);
  runtime::DefineFunction(m, "nichts", runtime::PlainMember<nichts>);
  return m;
}

}  // namespace brumo::stdlib::wert
