// The built-in functions for output and input, sizes, types, documentation,
// lists and maps, and their registration with the type constants.
#include "internal/runtime/builtins.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/numbers/mpz.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"
#include "internal/runtime/text.h"

namespace brumo::runtime {

using namespace numbers;

namespace imsg = msg::interp;

// Wraps a formatted message as a base::Error. The built-ins below return it directly, and it
// converts to their EvalResult.
template <class... Args>
static base::Error fail(std::string_view format, const Args&... args) {
  return base::Error(base::Format(format, args...));
}

// Collects the whole line first and writes it with a single WriteOut. If a later argument cannot
// be displayed, the error returns before any of the line has gone out. Without arguments only the
// newline is written.
static EvalResult<Value> sag(Interpreter& interp, std::span<const Value> args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ' ';
    const Value& v = args[i];
    if (v.IsString()) {
      line += v.Text();
      continue;
    }
    // Strings and small whole numbers are added directly. The other kinds go through
    // DisplayWithMagic, which can fail and so has to be checked.
    if (v.IsSmallGanz()) {
      line += GanzText(v.AsSmallGanz());
      continue;
    }
    auto t = interp.DisplayWithMagic(v, lexer::Position{});
    if (!t) return std::move(t).error();
    line += *t;
  }
  line += '\n';
  interp.WriteOut(line);
  return Nichts;
}

// The prompt is optional and is written without a newline, so input continues on the same line. It
// goes through Display rather than DisplayWithMagic, so showing it has no error path here. A
// failed ReadLine becomes the error of the call.
static EvalResult<Value> frage(Interpreter& interp, std::span<const Value> args) {
  if (args.size() > 1) return fail(imsg::FrageArgs, args.size());
  if (args.size() == 1) interp.WriteOut(Display(args[0]));
  // The marker has to go out after the prompt and before ReadLine starts to wait for input.
  if (interp.IdeModus()) interp.WriteOut(imsg::InputMarker);
  auto line = interp.ReadLine();
  if (!line) return line.error();
  return NewString(*line);
}

// Takes the same cases in the same order as sag. A string is handed back as the same value,
// without building a new one.
EvalResult<Value> AlsText(Interpreter& interp, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::AlsTextArgs, args.size());
  if (args[0].IsString()) return args[0];
  if (args[0].IsSmallGanz()) return NewGanzText(args[0].AsSmallGanz());
  auto t = interp.DisplayWithMagic(args[0], lexer::Position{});
  if (!t) return std::move(t).error();
  return NewString(*t);
}

// A ganz from an unsigned magnitude that may pass int64.
static Value ganzFromU64(uint64_t n) {
  // 9223372036854775807 still fits the small form; 9223372036854775808 is the first value that
  // needs GMP.
  if (n <= static_cast<uint64_t>(INT64_MAX)) return Value::SmallGanz(static_cast<int64_t>(n));
  TempMpz z;
  mpz_set_ui(z, n);
  return NewGanz(z.release());
}

// The unit depends on the kind: entries for maps and lists, bytes for byte values, graphemes for
// strings, and for ranges the whole numbers from start to end with both ends counted. An instance
// answers through its own länge method. Kinds that break out of the switch share the error at the
// end.
static EvalResult<Value> laenge(Interpreter& interp, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::LaengeArgs, args.size());
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Map:
      return NewGanzInt64(static_cast<int64_t>(v.AsMap()->Len()));
    case ValueKind::List:
      return NewGanzInt64(static_cast<int64_t>(v.AsList()->Len()));
    case ValueKind::Bytes:
      return NewGanzInt64(static_cast<int64_t>(v.AsBytes()->Size));
    case ValueKind::String:
      return NewGanzInt64(GraphemeCount(*v.AsString()));
    case ValueKind::Range: {
      const Range* r = v.AsRange();
      if (!r->HasStart || !r->HasEnd) return fail(imsg::LaengeOpenRange);
      // The distance is taken unsigned because a signed subtraction can overflow when the ends lie
      // far apart. From -3 to 4 the wrapped difference is 7, so the length is 8. A falling range
      // swaps the operands: from 5 to 2 the distance is 3 and the length 4.
      const uint64_t a = static_cast<uint64_t>(r->Start), b = static_cast<uint64_t>(r->End);
      const uint64_t dist = r->End >= r->Start ? b - a : a - b;
      // Only the range over all of int64 gets here. Adding 1 in uint64 would wrap to 0, so GMP
      // does the addition and gives 18446744073709551616.
      if (dist == UINT64_MAX) {
        TempMpz z;
        mpz_set_ui(z, dist);
        mpz_add_ui(z, z, 1);
        return NewGanz(z.release());
      }
      return ganzFromU64(dist + 1);
    }
    case ValueKind::Instance: {
      Instance* inst = v.AsInstance();
      // A class without this method ends in the same error as a kind that has no length.
      Function* m = LookupMethod(inst->Class, "länge");
      if (m == nullptr) break;
      const BoundMethod bm{inst, m, "länge"};
      auto r = interp.CallBoundMethod(bm, {}, interp.BuiltinCallPos());
      if (!r) return std::move(r).error();
      std::string_view cls = inst->Class->Name;
      // The method is script code and may return anything. Checking for a ganz that is not
      // negative gives callers of länge the same guarantee for instances as for the built-in
      // kinds.
      if (!r->IsGanz()) return fail(imsg::LaengeMagicKind, cls, TypeName(*r));
      // GMP keeps the sign of a number in its size field, so a negative size means a negative big
      // ganz.
      const bool negative = r->IsSmallGanz() ? r->AsSmallGanz() < 0 : r->AsBigGanz()->Mpz.Size < 0;
      if (negative) return fail(imsg::LaengeMagicNegative, cls, Display(*r));
      return *r;
    }
    // The remaining kinds are listed instead of using a default label, so a compiler that warns
    // about unhandled enum values can point here when a kind is added.
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return fail(imsg::LaengeUndefined, TypeName(v));
}

// Counts the bytes of the stored text, so a precomposed "ä" gives 2 in UTF-8. It accepts strings
// only; byte values are measured by länge.
static EvalResult<Value> bytesLaenge(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::BytesLaengeArgs, args.size());
  if (!args[0].IsString()) return fail(imsg::BytesLaengeKind, TypeName(args[0]));
  return NewGanzInt64(static_cast<int64_t>(args[0].Text().size()));
}

// Counts code points, which lies between the other two measures. An "e" followed by a combining
// accent is 3 bytes, 2 code points and 1 grapheme.
static EvalResult<Value> zeichenLaenge(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::ZeichenLaengeArgs, args.size());
  if (!args[0].IsString()) return fail(imsg::ZeichenLaengeKind, TypeName(args[0]));
  std::string_view s = args[0].Text();
  int64_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    // DecodeRune reports the width of the rune through len. The loop ends only because each step
    // moves i forward by at least one byte.
    size_t len = 1;
    base::DecodeRune(s, i, len);
    i += len;
  }
  return NewGanzInt64(count);
}

static EvalResult<Value> typ(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::TypArgs, args.size());
  return TypeValueFor(args[0]);
}

// A missing doc text and an empty one look the same to the script: both give Nichts.
static Value docText(std::string_view doc) { return doc.empty() ? Nichts : NewString(doc); }

// Only a wrong argument count is an error. A value of a kind that carries no doc text gives
// Nichts, and so does an instance, even if its class is documented.
static EvalResult<Value> doku(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::DokuArgs, args.size());
  const Value& v = args[0];
  switch (v.Kind()) {
    case ValueKind::Module:
      return docText(v.AsModule()->Doc);
    case ValueKind::Function:
      return docText(v.AsFunction()->Doc);
    case ValueKind::Class:
      return docText(v.AsClass()->Doc);
    case ValueKind::BoundMethod: {
      const Function* m = v.AsBoundMethod()->Method;
      return m == nullptr ? Nichts : docText(m->Doc);
    }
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
    case ValueKind::Builtin:
    case ValueKind::Instance:
      break;
  }
  return Nichts;
}

static EvalResult<Value> kopiere(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::KopiereArgs, args.size());
  auto copy = DeepCopy(args[0]);
  if (!copy) return std::move(copy).error();
  return std::move(*copy);
}

// Appends to the list in place and returns that same list, not a copy, so calls can be nested and
// other holders of the list see the new element.
static EvalResult<Value> fuegeHinzu(Interpreter&, std::span<const Value> args) {
  if (args.size() != 2) return fail(imsg::FuegeHinzuArgs, args.size());
  if (!args[0].IsList()) return fail(imsg::FuegeHinzuKind, TypeName(args[0]));
  args[0].AsList()->Append(args[1]);
  return args[0];
}

static EvalResult<Value> entferneLetztes(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::EntferneArgs, args.size());
  if (!args[0].IsList()) return fail(imsg::EntferneKind, TypeName(args[0]));
  ValueVector& items = args[0].AsList()->Values();
  if (items.empty()) return fail(imsg::EntferneLeer);
  // The element is copied out before pop_back destroys it; a reference from back() would dangle.
  Value last = items.back();
  items.pop_back();
  return last;
}

// The result is a new list, so adding to it or removing from it leaves the map alone. The keys
// come in the order of the map's entries.
static EvalResult<Value> schluessel(Interpreter&, std::span<const Value> args) {
  if (args.size() != 1) return fail(imsg::SchluesselArgs, args.size());
  if (!args[0].IsMap()) return fail(imsg::SchluesselKind, TypeName(args[0]));
  const Map* m = args[0].AsMap();
  ValueVector keys;
  keys.reserve(m->Len());
  for (const Map::Entry& e : m->Entries()) keys.push_back(Value::Object(ValueKind::String, e.Key));
  return NewList(std::move(keys));
}

// A new built-in needs a row in the table, and its name is what scripts call. The result of
// DefineConst is dropped below, so a row must not reuse the name of a type constant: the clash
// would go unnoticed.
void RegisterBuiltins(Environment* globals, Interpreter&) {
  struct Entry {
    std::string_view name;
    BuiltinFn fn;
  };
  // The names are views of string literals, which live as long as the program, so they stay valid
  // after this function returns.
  static constexpr Entry table[] = {
      {"sag", sag},
      {"frage", frage},
      {"länge", laenge},
      {"bytes_länge", bytesLaenge},
      {"zeichen_länge", zeichenLaenge},
      {"typ", typ},
      {"als_ganz", AlsGanz},
      {"als_komma", AlsKomma},
      {"als_dezimal", AlsDezimal},
      {"als_dezimal_exakt", AlsDezimalExakt},
      {"als_text", AlsText},
      {"als_wahrheit", AlsWahrheit},
      {"runden", Runden},
      {"aufrunden", Aufrunden},
      {"abrunden", Abrunden},
      {"abschneiden", Abschneiden},
      {"fast_gleich", FastGleich},
      {"kopiere", kopiere},
      {"füge_hinzu", fuegeHinzu},
      {"entferne_letztes", entferneLetztes},
      {"doku", doku},
      {"schluessel", schluessel},
  };
  for (const Entry& e : table) globals->Define(e.name, NewBuiltin(e.name, e.fn));
  for (const TypeConstant& t : TypeConstants()) {
    // Cannot fail: the scope is new and the names differ.
    (void)globals->DefineConst(t.ConstantName, t.TypeValue, lexer::Position{});
  }
}

}  // namespace brumo::runtime
