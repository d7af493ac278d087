// The json module's members: the reader's events become script values, and
// script values are walked into the writer.
#include "internal/stdlib/json/json.h"

#include "internal/stdlib/json/json_reader.h"
#include "internal/stdlib/json/json_writer.h"
#include "internal/stdlib/json/messages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace brumo::stdlib::json {

using runtime::Value;
using runtime::ValueKind;

namespace {

// Builds the value of one document from the reader's events. Values under
// construction sit on `stack` (an object's keys as texts between its
// values); the vector's memory is traced, so they stay reachable.
class ValueBuilder final : public ReadHandler {
 public:
  bool Null() override { return push(runtime::Nichts); }
  bool Bool(bool b) override { return push(runtime::BoolValue(b)); }
  bool Number(std::string_view text) override;
  bool String(std::string_view s) override { return push(runtime::NewString(s)); }
  bool BeginArray() override {
    frames.push_back(stack.size());
    return true;
  }
  bool EndArray() override;
  bool BeginObject() override {
    frames.push_back(stack.size());
    return true;
  }
  bool Key(std::string_view key) override { return push(runtime::NewString(key)); }
  bool EndObject() override;

  Value Result() const { return stack.back(); }
  // The failure that stopped the read.
  std::string Failure;

 private:
  bool push(Value v) {
    stack.push_back(v);
    return true;
  }

  std::vector<Value> stack;
  std::vector<size_t> frames;  // where each open container's items start
  std::vector<size_t> order;   // scratch for sorting an object's keys
};

// Decimal digits that surely fit in int64 (19 digits may not).
constexpr size_t MaxInlineDigits = 18;

bool ValueBuilder::Number(std::string_view text) {
  bool fraction = false;
  for (char c : text) {
    if (c == 'e' || c == 'E') {
      auto d = runtime::ParseKommaText(text);
      if (!d) {
        Failure = base::Format(msg::BadKomma, text, d.error());
        return false;
      }
      return push(Value::Komma(*d));
    }
    if (c == '.') fraction = true;
  }
  if (fraction) {
    auto d = runtime::ParseDezimalText(text);
    if (!d) {
      Failure = base::Format(msg::BadDezimal, text, d.error());
      return false;
    }
    return push(*d);
  }
  bool negative = text[0] == '-';
  if (text.size() - (negative ? 1 : 0) <= MaxInlineDigits) {
    int64_t v = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); i++) v = v * 10 + (text[i] - '0');
    return push(Value::SmallGanz(negative ? -v : v));
  }
  std::optional<Value> g = runtime::ParseGanzText(text);
  if (!g) {
    Failure = base::Format(msg::BadGanz, text);
    return false;
  }
  return push(*g);
}

bool ValueBuilder::EndArray() {
  size_t start = frames.back();
  frames.pop_back();
  Value list = runtime::NewList(std::span<const Value>(stack.data() + start, stack.size() - start));
  stack.resize(start);
  return push(list);
}

bool ValueBuilder::EndObject() {
  size_t start = frames.back();
  frames.pop_back();
  size_t n = (stack.size() - start) / 2;
  auto keyOf = [&](size_t i) { return stack[start + 2 * i].Text(); };
  order.resize(n);
  for (size_t i = 0; i < n; i++) order[i] = i;
  bool sorted = true;
  for (size_t i = 1; i < n && sorted; i++) sorted = keyOf(i - 1) < keyOf(i);
  if (!sorted) {
    // Stable, so that of equal keys the last one written comes last.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keyOf(a) < keyOf(b); });
  }
  Value mapValue = runtime::NewMap();
  runtime::Map* map = mapValue.AsMap();
  map->Reserve(n);
  for (size_t j = 0; j < n; j++) {
    // Of several equal keys the last one wins.
    if (j + 1 < n && keyOf(order[j]) == keyOf(order[j + 1])) continue;
    size_t i = order[j];
    map->Set(stack[start + 2 * i].AsString(), stack[start + 2 * i + 1]);
  }
  stack.resize(start);
  return push(mapValue);
}

// Containers deeper than this are refused by the writer: its walk is
// recursive, and the reader accepts no deeper document either.
constexpr size_t MaxWriteDepth = MaxReadDepth;
// Open containers up to this depth are checked for cycles by a scan of the
// path; deeper ones also go into a hash set.
constexpr size_t PathScanDepth = 64;

// Output size at which memory is checked first, doubled at each check: a
// value that shares one big text many times can make a text too large.
constexpr size_t FirstGrowthCheck = size_t{1} << 24;

// One call of erzeugt or erzeugt_schön.
class Encoder {
 public:
  Encoder(bool pretty, std::string_view indent) : w(pretty, indent) {}
  base::Result<void> Write(const Value& v);
  std::string& Text() { return w.Text(); }

 private:
  base::Result<void> enter(const void* container);
  void leave(const void* container);
  base::Result<void> writeList(runtime::List* list);
  base::Result<void> writeMap(runtime::Map* map);
  // Fails once the text has grown so far that doubling it would not fit.
  base::Result<void> checkGrowth();

  Writer w;
  std::vector<const void*> path;         // the open containers, outermost first
  std::unordered_set<const void*> deep;  // those of them beyond PathScanDepth
  size_t nextCheck = FirstGrowthCheck;
};

base::Result<void> Encoder::checkGrowth() {
  if (w.Text().size() < nextCheck) return {};
  if (!runtime::FitsInMemory(uint64_t{nextCheck} * 2)) return runtime::Fail(msg::TooLarge);
  nextCheck *= 2;
  return {};
}

base::Result<void> Encoder::enter(const void* container) {
  for (size_t i = 0; i < path.size() && i < PathScanDepth; i++) {
    if (path[i] == container) return runtime::Fail(msg::Cycle);
  }
  if (path.size() > PathScanDepth && deep.count(container) != 0) return runtime::Fail(msg::Cycle);
  if (path.size() >= MaxWriteDepth) return runtime::Fail(msg::WriteTooDeep, MaxWriteDepth);
  if (path.size() >= PathScanDepth) deep.insert(container);
  path.push_back(container);
  return {};
}

void Encoder::leave(const void* container) {
  path.pop_back();
  if (path.size() >= PathScanDepth) deep.erase(container);
}

base::Result<void> Encoder::writeList(runtime::List* list) {
  if (list->Empty()) {
    if (path.size() >= MaxWriteDepth) return runtime::Fail(msg::WriteTooDeep, MaxWriteDepth);
    w.BeginArray();
    w.EndArray();
    return {};
  }
  if (auto r = enter(list); !r) return r;
  w.BeginArray();
  // Index, not iterator: a callback cannot run here, but stay safe anyway.
  for (size_t i = 0; i < list->Len(); i++) {
    base::Result<void> r = Write(list->At(i));
    if (r) r = checkGrowth();
    if (!r) {
      leave(list);
      return r;
    }
  }
  w.EndArray();
  leave(list);
  return {};
}

base::Result<void> Encoder::writeMap(runtime::Map* map) {
  if (map->Len() == 0) {
    if (path.size() >= MaxWriteDepth) return runtime::Fail(msg::WriteTooDeep, MaxWriteDepth);
    w.BeginObject();
    w.EndObject();
    return {};
  }
  if (auto r = enter(map); !r) return r;
  w.BeginObject();
  for (const runtime::Map::Entry& e : map->Entries()) {
    w.Key(e.Key->View());
    base::Result<void> r = Write(e.Val);
    if (r) r = checkGrowth();
    if (!r) {
      leave(map);
      return r;
    }
  }
  w.EndObject();
  leave(map);
  return {};
}

base::Result<void> Encoder::Write(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Nil:
      w.Null();
      return {};
    case ValueKind::Boolean:
      w.Bool(v.AsBool());
      return {};
    case ValueKind::Ganz:
      if (v.IsSmallGanz()) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, v.AsSmallGanz());
        w.Number(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
      } else {
        w.Number(runtime::GanzText(*v.AsBigGanz()));
      }
      return {};
    case ValueKind::Komma: {
      double d = v.AsKomma();
      if (std::isnan(d)) return runtime::Fail(msg::NaN);
      if (std::isinf(d)) return runtime::Fail(msg::Inf);
      w.Double(d);
      return {};
    }
    case ValueKind::Dezimal:
      w.Number(runtime::DezimalText(*v.AsDezimal()));
      return {};
    case ValueKind::String:
      w.String(v.Text());
      return {};
    case ValueKind::List:
      return writeList(v.AsList());
    case ValueKind::Map:
      return writeMap(v.AsMap());
    case ValueKind::Geld:
      return runtime::Fail(msg::Geld);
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
  return runtime::Fail(msg::NotSerializable, runtime::TypeName(v));
}

base::Result<Value> arity(runtime::MemberCall& call, std::span<const Value> args, size_t want) {
  if (args.size() != want) return runtime::Fail(msg::Arity, call.Member(), want, args.size());
  return Value();
}

runtime::EvalResult<Value> geparst(runtime::MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto text = runtime::TextArg(args[0], msg::ArgNotText, call.Member());
  if (!text) return text.error();
  auto v = Decode(*text);
  if (!v) return v.error();
  return *v;
}

runtime::EvalResult<Value> versuchtGeparst(runtime::MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto text = runtime::TextArg(args[0], msg::ArgNotText, call.Member());
  if (!text) return text.error();
  auto v = Decode(*text);
  if (!v) return runtime::Nichts;
  return *v;
}

runtime::EvalResult<Value> erzeugt(runtime::MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto text = Encode(args[0], false, {});
  if (!text) return text.error();
  return runtime::NewString(*text);
}

constexpr std::string_view DefaultIndent = "  ";

runtime::EvalResult<Value> erzeugtSchoen(runtime::MemberCall& call, std::span<const Value> args) {
  if (args.size() != 1 && args.size() != 2) return runtime::Fail(msg::PrettyArity, args.size());
  std::string_view indent = DefaultIndent;
  if (args.size() == 2) {
    if (!args[1].IsString()) return runtime::Fail(msg::IndentNotText, runtime::TypeName(args[1]));
    indent = args[1].Text();
  }
  auto text = Encode(args[0], true, indent);
  if (!text) return text.error();
  return runtime::NewString(*text);
}

}  // namespace

base::Result<std::string> Encode(const Value& v, bool pretty, std::string_view indent) {
  Encoder e(pretty, indent);
  if (auto r = e.Write(v); !r) return r.error();
  return std::move(e.Text());
}

base::Result<Value> Decode(std::string_view text) {
  ValueBuilder b;
  ReadResult r = Read(text, b);
  switch (r.Status) {
    case ReadStatus::Ok:
      return b.Result();
    case ReadStatus::Empty:
      return runtime::Fail(msg::EmptyInput);
    case ReadStatus::Syntax:
      return runtime::Fail(msg::Syntax, r.Message);
    case ReadStatus::Trailing:
      return runtime::Fail(msg::Trailing);
    case ReadStatus::Stopped:
      break;
  }
  return base::Error(std::move(b.Failure));
}

runtime::Module* Build(runtime::Interpreter& interp) {
  runtime::Module* m = runtime::NewStdlibModule("json", msg::Doc);
  runtime::DefineFunction(m, "geparst", geparst);
  runtime::DefineFunction(m, "versucht_geparst", versuchtGeparst);
  runtime::DefineFunction(m, "erzeugt", erzeugt);
  runtime::DefineFunction(m, "erzeugt_schön", erzeugtSchoen);
  return m;
}

}  // namespace brumo::stdlib::json
