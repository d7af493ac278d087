// The json module of built programs on the interpreter's value-free JSON
// reader and writer: documents become trees of boxed values, and trees of
// boxed values (and the typed lists and maps inside them) become text.
#include "internal/llvm/bridge/json.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/numbers/dezimal.h"
#include "internal/numbers/numbers.h"
#include "internal/stdlib/json/json_reader.h"
#include "internal/stdlib/json/json_writer.h"
#include "internal/stdlib/json/messages.h"

#include <gc/gc_allocator.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace jsonmsg = brumo::stdlib::json::msg;
namespace core = brumo::stdlib::json;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// Handles kept only by the runtime while a function runs live in traced
// memory, so that a collection in between keeps their objects.
using HandleStack = std::vector<uintptr_t, traceable_allocator<uintptr_t>>;

// Builds the boxed tree of one document from the reader's events; values
// under construction wait on `stack`, an object's keys (text handles)
// between its values.
class BoxedBuilder final : public core::ReadHandler {
 public:
  bool Null() override { return push(NewBoxed(BRUMO_IV_NICHTS, 0)); }
  bool Bool(bool b) override { return push(NewBoxed(BRUMO_IV_BOOL, b ? 1 : 0)); }
  bool Number(std::string_view text) override;
  bool String(std::string_view s) override {
    return push(NewBoxed(BRUMO_IV_TEXT, RegisterString(s)));
  }
  bool BeginArray() override {
    frames.push_back(stack.size());
    return true;
  }
  bool EndArray() override;
  bool BeginObject() override {
    frames.push_back(stack.size());
    return true;
  }
  bool Key(std::string_view key) override { return push(RegisterString(key)); }
  bool EndObject() override;

  uintptr_t Result() const { return stack.back(); }
  std::string Failure;  // why a number stopped the read

 private:
  bool push(uintptr_t h) {
    stack.push_back(h);
    return true;
  }
  HandleStack stack;
  std::vector<size_t> frames;  // where each open container's items start
  std::vector<size_t> order;   // scratch for sorting an object's keys
};

bool BoxedBuilder::Number(std::string_view text) {
  bool fraction = false;
  for (char c : text) {
    if (c == 'e' || c == 'E') {
      // The reader has checked the syntax; only the range can fail.
      bool overflow = false;
      double d = brumo::numbers::DecimalTextToDouble(text, overflow);
      if (overflow) {
        Failure = Format(jsonmsg::BadKomma, text, msg::KommaOutOfRange);
        return false;
      }
      return push(NewBoxed(BRUMO_IV_KOMMA, std::bit_cast<uint64_t>(d)));
    }
    if (c == '.') fraction = true;
  }
  if (fraction) {
    auto d = brumo::numbers::ParseDezimal(text);
    if (!d) {
      Failure = Format(jsonmsg::BadDezimal, text, d.error());
      return false;
    }
    return push(NewBoxed(BRUMO_IV_DEZIMAL, RegisterString(brumo::numbers::DezimalText(**d))));
  }
  int64_t v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    Failure = Format(msg::JsonGanzRange, text);
    return false;
  }
  if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) {
    Failure = Format(jsonmsg::BadGanz, text);
    return false;
  }
  return push(NewBoxed(BRUMO_IV_GANZ, static_cast<uint64_t>(v)));
}

bool BoxedBuilder::EndArray() {
  size_t start = frames.back();
  frames.pop_back();
  int64_t n = static_cast<int64_t>(stack.size() - start);
  uintptr_t list = n == 0 ? brumo_list_create() : AllocTypedList(BRUMO_ELEM_HANDLE, n);
  auto* l = reinterpret_cast<brumo_list*>(list);
  for (int64_t i = 0; i < n; i++) l->dataPtr[i] = stack[start + static_cast<size_t>(i)];
  stack.resize(start);
  return push(NewBoxed(BRUMO_IV_LISTE, list));
}

bool BoxedBuilder::EndObject() {
  size_t start = frames.back();
  frames.pop_back();
  size_t n = (stack.size() - start) / 2;
  auto keyOf = [&](size_t i) { return LookupString(stack[start + 2 * i]); };
  order.resize(n);
  for (size_t i = 0; i < n; i++) order[i] = i;
  // Keys in byte order; stable, so that of equal keys the later member is
  // stored last and its value counts.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return keyOf(a) < keyOf(b); });
  uintptr_t map = brumo_map_create();
  for (size_t j : order)
    MapSet(map, stack[start + 2 * j], BRUMO_ELEM_HANDLE, stack[start + 2 * j + 1]);
  stack.resize(start);
  return push(NewBoxed(BRUMO_IV_KARTE, map));
}

// The decoded tree, or 0 with the message in `failure`.
uintptr_t decode(std::string_view text, std::string& failure) {
  if (core::IsBlank(text)) {
    failure = std::string(jsonmsg::EmptyInput);
    return 0;
  }
  BoxedBuilder builder;
  core::ReadResult r = core::Read(text, builder);
  switch (r.Status) {
    case core::ReadStatus::Ok:
      return builder.Result();
    case core::ReadStatus::Empty:
      failure = std::string(jsonmsg::EmptyInput);
      return 0;
    case core::ReadStatus::Syntax:
      failure = Format(jsonmsg::Syntax, r.Message);
      return 0;
    case core::ReadStatus::Trailing:
      failure = std::string(jsonmsg::Trailing);
      return 0;
    case core::ReadStatus::Stopped:
      failure = builder.Failure;
      return 0;
  }
  return 0;
}

// Containers deeper than this are refused by the writer: its walk is
// recursive, and the reader accepts no deeper document either.
constexpr size_t MaxWriteDepth = core::MaxReadDepth;

// One call of erzeugt or erzeugt_schön: walks boxed values and raw slots
// into the shared writer, remembering the open containers against cycles.
class Encoder {
 public:
  Encoder(bool pretty, std::string_view indent) : w(pretty, indent) {}
  // False with `failure` set on the first value JSON cannot hold.
  bool Boxed(uintptr_t h);
  std::string& Text() { return w.Text(); }
  std::string failure;

 private:
  bool slot(uint32_t kind, uint64_t raw);
  bool handle(uintptr_t h);
  bool list(uintptr_t h);
  bool map(uintptr_t h);
  bool komma(double d);
  bool fail(std::string text) {
    failure = std::move(text);
    return false;
  }
  bool enter(uintptr_t h);

  core::Writer w;
  std::vector<uintptr_t> path;  // open containers; each is also held by the caller's tree
};

bool Encoder::komma(double d) {
  if (std::isnan(d)) return fail(std::string(jsonmsg::NaN));
  if (std::isinf(d)) return fail(std::string(jsonmsg::Inf));
  w.Double(d);
  return true;
}

bool Encoder::enter(uintptr_t h) {
  if (std::find(path.begin(), path.end(), h) != path.end())
    return fail(std::string(jsonmsg::Cycle));
  if (path.size() >= MaxWriteDepth) return fail(Format(jsonmsg::WriteTooDeep, MaxWriteDepth));
  path.push_back(h);
  return true;
}

bool Encoder::Boxed(uintptr_t h) {
  const brumo_boxed* b = LookupBoxed(h);
  if (b == nullptr) {
    w.Null();
    return true;
  }
  switch (b->inner) {
    case BRUMO_IV_NICHTS:
      w.Null();
      return true;
    case BRUMO_IV_GANZ: {
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, b->ganzVal);
      w.Number(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
      return true;
    }
    case BRUMO_IV_KOMMA:
      return komma(b->kommaVal);
    case BRUMO_IV_DEZIMAL:
      w.Number(LookupString(b->dezimalHandle));
      return true;
    case BRUMO_IV_BOOL:
      w.Bool(b->boolVal != 0);
      return true;
    case BRUMO_IV_TEXT:
      w.String(LookupString(b->textHandle));
      return true;
    case BRUMO_IV_LISTE:
      return list(b->listHandle);
    case BRUMO_IV_KARTE:
      return map(b->mapHandle);
    case BRUMO_IV_BYTES:
      return fail(Format(jsonmsg::NotSerializable, BoxedKindWord(b)));
    default:
      return fail(Format(msg::JsonUnknownInner, static_cast<int64_t>(b->inner)));
  }
}

bool Encoder::slot(uint32_t kind, uint64_t raw) {
  switch (kind) {
    case BRUMO_ELEM_GANZ: {
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(raw));
      w.Number(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
      return true;
    }
    case BRUMO_ELEM_BOOL:
      w.Bool(raw != 0);
      return true;
    case BRUMO_ELEM_KOMMA:
      return komma(std::bit_cast<double>(raw));
    case BRUMO_ELEM_HANDLE:
      return handle(raw);
    default:
      return fail(Format(msg::JsonUnknownSlot, static_cast<int64_t>(kind)));
  }
}

// A handle in a container's slot, by its object's tag.
bool Encoder::handle(uintptr_t h) {
  if (h == 0) {
    w.Null();
    return true;
  }
  uint32_t tag = 0;
  if (!TagOfHandle(h, tag)) return fail(std::string(msg::JsonBadHandle));
  switch (tag) {
    case BRUMO_TAG_BOXED:
      return Boxed(h);
    case BRUMO_TAG_TEXT:
      w.String(LookupString(h));
      return true;
    case BRUMO_TAG_DEZIMAL:
      w.Number(DezimalForm(h));
      return true;
    case BRUMO_TAG_LIST:
      return list(h);
    case BRUMO_TAG_MAP:
      return map(h);
    case BRUMO_TAG_BYTES:
      return fail(Format(jsonmsg::NotSerializable, SlotKindWord(BRUMO_ELEM_HANDLE, h)));
    case BRUMO_TAG_GELD:
      return fail(std::string(jsonmsg::Geld));
    default:
      return fail(Format(jsonmsg::NotSerializable, "Wert"));
  }
}

bool Encoder::list(uintptr_t h) {
  auto* l = reinterpret_cast<const brumo_list*>(h);
  if (h == 0 || l->len == 0) {
    w.BeginArray();
    w.EndArray();
    return true;
  }
  if (!enter(h)) return false;
  w.BeginArray();
  // Length and slots read afresh each step: the list object is the truth.
  for (int64_t i = 0; i < l->len; i++) {
    if (!slot(l->elemKind, l->dataPtr[i])) return false;
  }
  w.EndArray();
  path.pop_back();
  return true;
}

bool Encoder::map(uintptr_t h) {
  auto* m = reinterpret_cast<const brumo_map*>(h);
  if (h == 0 || m->len == 0) {
    w.BeginObject();
    w.EndObject();
    return true;
  }
  if (!enter(h)) return false;
  w.BeginObject();
  for (int64_t i = 0; i < m->len; i++) {
    w.Key(LookupString(m->keysPtr[i]));
    if (!slot(m->elemKind, m->valsPtr[i])) return false;
  }
  w.EndObject();
  path.pop_back();
  return true;
}

}  // namespace

bool brumo::llvm::bridge::JsonCompact(uintptr_t boxed, std::string& out, std::string& failure) {
  Encoder e(false, {});
  if (!e.Boxed(boxed)) {
    failure = std::move(e.failure);
    return false;
  }
  out = std::move(e.Text());
  return true;
}

namespace {

uintptr_t encode(uintptr_t vH, bool pretty, std::string_view indent, int64_t line, int64_t col) {
  Encoder e(pretty, indent);
  if (!e.Boxed(vH)) {
    Raise(e.failure, line, col);
    return 0;
  }
  return RegisterString(e.Text());
}

}  // namespace

uintptr_t brumo_json_geparst(uintptr_t tH, int64_t line, int64_t col) {
  std::string failure;
  uintptr_t v = decode(LookupString(tH), failure);
  if (v == 0) Raise(failure, line, col);
  return v;
}

uintptr_t brumo_json_versucht_geparst(uintptr_t tH) {
  std::string failure;
  uintptr_t v = decode(LookupString(tH), failure);
  return v != 0 ? v : NichtsBoxed();
}

uintptr_t brumo_json_erzeugt(uintptr_t vH, int64_t line, int64_t col) {
  return encode(vH, false, {}, line, col);
}

uintptr_t brumo_json_erzeugt_schön(uintptr_t vH, uintptr_t indH, int8_t argCount, int64_t line,
                                   int64_t col) {
  std::string_view indent = argCount < 2 ? std::string_view("  ") : LookupString(indH);
  return encode(vH, true, indent, line, col);
}
