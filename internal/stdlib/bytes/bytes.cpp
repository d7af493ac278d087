// The bytes module's members. Every Bytes result gets a buffer of its own,
// allocated once at its final size and filled in place.
#include "internal/stdlib/bytes/bytes.h"

#include "internal/stdlib/bytes/codec.h"
#include "internal/stdlib/bytes/messages.h"

#include <algorithm>
#include <cstring>

namespace brumo::stdlib::bytes {

using runtime::Fail;
using runtime::Value;

namespace {

using Args = std::span<const Value>;

// A new Bytes value of `n` bytes, not yet filled; `data` points at them.
Value newBytes(size_t n, uint8_t*& data) {
  auto* rec = runtime::GcNew<runtime::Bytes>();
  rec->Size = n;
  // An empty value still gets one byte of storage, so Data has a block of its own while Size stays
  // 0.
  rec->Data = static_cast<uint8_t*>(runtime::GcAllocAtomic(n == 0 ? 1 : n));
  data = rec->Data;
  return Value::Object(runtime::ValueKind::Bytes, rec);
}

Value copyBytes(std::span<const uint8_t> b) {
  uint8_t* data;
  Value v = newBytes(b.size(), data);
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!b.empty()) std::memcpy(data, b.data(), b.size());
  return v;
}

std::span<const uint8_t> asSpan(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string_view asText(std::span<const uint8_t> b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// Members with a fixed argument count call this first, since they index args directly afterwards.
base::Result<void> arity(runtime::MemberCall& call, Args args, size_t want) {
  return runtime::CheckArgCount(args, want, msg::Arity, call.Member());
}

// The span returned points into the value's own buffer and copies nothing, so it is good only as
// long as that buffer lives. `format` has to take the member name and then the type name.
base::Result<std::span<const uint8_t>> bytesArg(const Value& v, std::string_view format,
                                                std::string_view member) {
  if (v.Kind() != runtime::ValueKind::Bytes) return Fail(format, member, runtime::TypeName(v));
  return v.AsBytes()->View();
}

// Called before an allocation whose size is larger than the input. The size is 64 bits wide so
// that it can be computed first and judged afterwards.
base::Result<void> fits(uint64_t size, std::string_view member) {
  if (!runtime::FitsInMemory(size)) return Fail(msg::TooLarge, member);
  return {};
}

base::Result<Value> vonText(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto t = runtime::TextArg(args[0], msg::NotText, call.Member());
  if (!t) return t.error();
  return copyBytes(asSpan(*t));
}

// The buffer is sized for the whole list up front and filled while checking. The first bad element
// ends the call with an error, and the half-filled value is not returned.
base::Result<Value> vonGanzen(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  if (!args[0].IsList()) return Fail(msg::NotList, runtime::TypeName(args[0]));
  const runtime::ValueVector& items = args[0].AsList()->Values();
  uint8_t* data;
  Value out = newBytes(items.size(), data);
  for (size_t i = 0; i < items.size(); i++) {
    const Value& e = items[i];
    if (!e.IsGanz()) return Fail(msg::ElementNotGanz, i, runtime::TypeName(e));
    // Must come before AsSmallGanz, which is read only for a small integer. A larger one is
    // reported by its position, counted from 0, and one that is merely out of range, such as 256
    // or -1, by its value.
    if (!e.IsSmallGanz()) return Fail(msg::ElementTooBig, i);
    int64_t b = e.AsSmallGanz();
    if (b < 0 || b > 255) return Fail(msg::ElementRange, b);
    data[i] = static_cast<uint8_t>(b);
  }
  return out;
}

base::Result<Value> ausHex(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto t = runtime::TextArg(args[0], msg::NotText, call.Member());
  if (!t) return t.error();
  // HexDecode works on pairs and would drop a lone last digit without a fault, so "abc" has to be
  // refused here. The check also makes size / 2 the exact result size.
  if (t->size() % 2 != 0) return Fail(msg::HexOdd, t->size());
  uint8_t* data;
  Value out = newBytes(t->size() / 2, data);
  std::string fault;
  if (!HexDecode(*t, data, fault)) return Fail(msg::HexInvalid, fault);
  return out;
}

base::Result<Value> ausBase64(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto t = runtime::TextArg(args[0], msg::NotText, call.Member());
  if (!t) return t.error();
  // The exact length is known only after decoding, because padding and line breaks yield no bytes.
  // "YQ==" gets room for 6 bytes and produces 1, so the result is decoded into a scratch buffer
  // and then copied at its true size.
  std::string buf(Base64DecodedMax(t->size()), '\0');
  std::string fault;
  auto n = Base64Decode(*t, reinterpret_cast<uint8_t*>(buf.data()), fault);
  if (!n) return Fail(msg::Base64Invalid, fault);
  return copyBytes(asSpan(std::string_view(buf.data(), *n)));
}

base::Result<Value> alsText(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  // Checked before the string is made, so bytes that are not valid UTF-8 end in an error and not
  // in a text.
  if (!ValidUTF8(asText(*b))) return Fail(msg::NotUTF8);
  return runtime::NewString(asText(*b));
}

base::Result<Value> alsTextOder(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  // The default's type is checked even when the bytes turn out to be valid and it is not needed,
  // so a wrong call fails on any input.
  if (!args[1].IsString()) return Fail(msg::DefaultNotText, runtime::TypeName(args[1]));
  // Hands back the caller's default value as it is. Only invalid UTF-8 leads here; wrong argument
  // types are still errors.
  if (!ValidUTF8(asText(*b))) return args[1];
  return runtime::NewString(asText(*b));
}

base::Result<Value> alsGanze(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  // Each byte grows into a whole Value, so the list needs sizeof(Value) times the input. This has
  // to be settled before reserve asks for the memory.
  if (auto r = fits(uint64_t{b->size()} * sizeof(Value), call.Member()); !r) return r.error();
  runtime::ValueVector items;
  items.reserve(b->size());
  for (uint8_t x : *b) items.push_back(Value::SmallGanz(x));
  return runtime::NewList(std::move(items));
}

base::Result<Value> alsHex(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  if (auto r = fits(uint64_t{b->size()} * 2, call.Member()); !r) return r.error();
  // HexEncode writes without knowing the room it has, so the string must already have its full
  // length, two characters per byte.
  std::string out(b->size() * 2, '\0');
  HexEncode(*b, out.data());
  return runtime::NewString(out);
}

base::Result<Value> alsBase64(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  if (auto r = fits(Base64EncodedSize(b->size()), call.Member()); !r) return r.error();
  // The string needs its final length before encoding, padding included: 5 bytes give (5 + 2) / 3
  // * 4 = 8 characters.
  std::string out(Base64EncodedSize(b->size()), '\0');
  Base64Encode(*b, out.data());
  return runtime::NewString(out);
}

base::Result<Value> byteBei(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  auto pos = runtime::Int64Arg(args[1], msg::NotGanz, msg::TooBig, call.Member());
  if (!pos) return pos.error();
  int64_t n = static_cast<int64_t>(b->size());
  // A negative position counts from the end. With 4 bytes, -1 becomes 3, while -5 becomes -1 and
  // fails the range check.
  int64_t i = *pos < 0 ? *pos + n : *pos;
  if (i < 0 || i >= n) {
    // Empty Bytes have no valid index at all, so they get a text without a length. Both errors
    // show the position as the caller gave it, before n was added.
    if (n == 0) return Fail(msg::IndexEmpty, *pos);
    return Fail(msg::IndexRange, *pos, n);
  }
  return Value::SmallGanz((*b)[static_cast<size_t>(i)]);
}

base::Result<Value> scheibe(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 3); !r) return r.error();
  auto b = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!b) return b.error();
  auto start = runtime::Int64Arg(args[1], msg::NotGanz, msg::TooBig, call.Member());
  if (!start) return start.error();
  auto end = runtime::Int64Arg(args[2], msg::NotGanz, msg::TooBig, call.Member());
  if (!end) return end.error();
  int64_t n = static_cast<int64_t>(b->size());
  // The end is clamped at the length, the start at 0: nothing more.
  int64_t e = *end < 0 ? *end + n : *end;
  if (e > n) e = n;
  // Negative bounds count from the end, as in byteBei. With 5 bytes, start -3 and end 10 become s
  // = 2 and e = 5, which yields 3 bytes.
  int64_t s = *start < 0 ? *start + n : *start;
  if (s < 0) s = 0;
  // From here on 0 <= s <= e <= n holds, which subspan needs. A start beyond the length fails here
  // because e was clamped to n, and so does an end that is still negative after adding n. Equal
  // bounds give empty Bytes.
  if (e < s) return Fail(msg::SliceOrder, *start, *end);
  return copyBytes(b->subspan(static_cast<size_t>(s), static_cast<size_t>(e - s)));
}

// Takes any number of arguments, so there is no arity check, and no arguments give empty Bytes.
// The first pass checks the types and adds up the sizes, the second copies. Nothing is allocated
// until every argument has passed.
base::Result<Value> verkettet(runtime::MemberCall& call, Args args) {
  uint64_t total = 0;
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i].Kind() != runtime::ValueKind::Bytes) {
      return Fail(msg::ConcatNotBytes, i, runtime::TypeName(args[i]));
    }
    total += args[i].AsBytes()->Size;
  }
  if (auto r = fits(total, call.Member()); !r) return r.error();
  uint8_t* data;
  Value out = newBytes(total, data);
  for (const Value& a : args) {
    const runtime::Bytes* part = a.AsBytes();
    if (part->Size != 0) std::memcpy(data, part->Data, part->Size);
    // Moves the write position on. `out` keeps the start of the buffer, so advancing this local
    // pointer does not disturb the result.
    data += part->Size;
  }
  return out;
}

base::Result<Value> enthaelt(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto hay = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!hay) return hay.error();
  if (args[1].Kind() != runtime::ValueKind::Bytes) {
    return Fail(msg::ContainsNotBytes, runtime::TypeName(args[1]));
  }
  std::string_view needle = asText(args[1].AsBytes()->View());
  // An empty needle is found in every value, even in an empty one, as string_view::find defines
  // it.
  return runtime::BoolValue(asText(*hay).find(needle) != std::string_view::npos);
}

base::Result<Value> istGleich(runtime::MemberCall& call, Args args) {
  if (auto r = arity(call, args, 2); !r) return r.error();
  auto a = bytesArg(args[0], msg::NotBytes, call.Member());
  if (!a) return a.error();
  if (args[1].Kind() != runtime::ValueKind::Bytes) {
    return Fail(msg::EqualNotBytes, runtime::TypeName(args[1]));
  }
  // Compares length and content. Zero bytes count like any others, because the views carry their
  // sizes.
  return runtime::BoolValue(asText(*a) == asText(args[1].AsBytes()->View()));
}

}  // namespace

// The member functions are local to this source file, so scripts reach them only through the names
// bound here. A new member needs its own line, and the module's Doc text lists the names as well.
runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("bytes", msg::Doc);
  runtime::DefineFunction(m, "von_text", PlainMember<vonText>);
  runtime::DefineFunction(m, "von_ganzen", PlainMember<vonGanzen>);
  runtime::DefineFunction(m, "aus_hex", PlainMember<ausHex>);
  runtime::DefineFunction(m, "aus_base64", PlainMember<ausBase64>);
  runtime::DefineFunction(m, "als_text", PlainMember<alsText>);
  runtime::DefineFunction(m, "als_text_oder", PlainMember<alsTextOder>);
  runtime::DefineFunction(m, "als_ganze", PlainMember<alsGanze>);
  runtime::DefineFunction(m, "als_hex", PlainMember<alsHex>);
  runtime::DefineFunction(m, "als_base64", PlainMember<alsBase64>);
  runtime::DefineFunction(m, "byte_bei", PlainMember<byteBei>);
  runtime::DefineFunction(m, "scheibe", PlainMember<scheibe>);
  runtime::DefineFunction(m, "verkettet", PlainMember<verkettet>);
  runtime::DefineFunction(m, "enthält", PlainMember<enthaelt>);
  runtime::DefineFunction(m, "ist_gleich", PlainMember<istGleich>);
  return m;
}

}  // namespace brumo::stdlib::bytes
