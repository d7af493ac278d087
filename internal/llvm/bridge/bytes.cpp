// The bytes module of built programs: byte sequences built, converted,
// indexed, sliced, searched and joined on the codecs the interpreter's
// module uses, so that both give the same bytes.
#include "internal/llvm/bridge/bytes.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/stdlib/bytes/codec.h"
#include "internal/stdlib/bytes/messages.h"

#include <cstring>

namespace bytesmsg = brumo::stdlib::bytes::msg;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

static std::span<const uint8_t> octets(uintptr_t h) {
  std::string_view v = LookupString(h);
  return {reinterpret_cast<const uint8_t*>(v.data()), v.size()};
}

uintptr_t brumo_bytes_von_text(uintptr_t s) { return RegisterBytes(LookupString(s)); }

// Stores one byte per list element, filling the result in place. A value outside 0 to 255 raises
// an error and gives 0, not the partly filled object.
uintptr_t brumo_bytes_von_ganzen(uintptr_t listH, int64_t line, int64_t col) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  int64_t n = l == nullptr ? 0 : l->len;
  // The kind is tested only when there are elements, since an empty list may not have taken one
  // yet.
  if (n > 0 && l->elemKind != BRUMO_ELEM_GANZ) {
    Raise(Format(msg::BytesElementNotGanz, 0), line, col);
    return 0;
  }
  char* data = nullptr;
  uintptr_t out = NewTagged(BRUMO_TAG_BYTES, static_cast<size_t>(n), data);
  if (out == 0) return 0;
  for (int64_t i = 0; i < n; i++) {
    auto v = static_cast<int64_t>(l->dataPtr[i]);
    if (v < 0 || v > 255) {
      Raise(Format(bytesmsg::ElementRange, v), line, col);
      return 0;
    }
    data[i] = static_cast<char>(v);
  }
  return out;
}

uintptr_t brumo_bytes_aus_hex(uintptr_t s, int64_t line, int64_t col) {
  std::string_view t = LookupString(s);
  // Two digits make one byte, so the length must be even before it is halved: 6 digits give 3
  // bytes, 5 are refused.
  if (t.size() % 2 != 0) {
    Raise(Format(bytesmsg::HexOdd, t.size()), line, col);
    return 0;
  }
  char* data = nullptr;
  uintptr_t out = NewTagged(BRUMO_TAG_BYTES, t.size() / 2, data);
  if (out == 0) return 0;
  std::string fault;
  if (!brumo::stdlib::bytes::HexDecode(t, reinterpret_cast<uint8_t*>(data), fault)) {
    Raise(Format(bytesmsg::HexInvalid, fault), line, col);
    return 0;
  }
  return out;
}

uintptr_t brumo_bytes_aus_base64(uintptr_t s, int64_t line, int64_t col) {
  std::string_view t = LookupString(s);
  // The exact length is known only after decoding, so the text is decoded into a buffer of the
  // maximum size and just the first n bytes are registered.
  std::string buf(brumo::stdlib::bytes::Base64DecodedMax(t.size()), '\0');
  std::string fault;
  auto n = brumo::stdlib::bytes::Base64Decode(t, reinterpret_cast<uint8_t*>(buf.data()), fault);
  if (!n) {
    Raise(Format(bytesmsg::Base64Invalid, fault), line, col);
    return 0;
  }
  return RegisterBytes(std::string_view(buf.data(), *n));
}

uintptr_t brumo_bytes_als_text(uintptr_t b, int64_t line, int64_t col) {
  std::string_view v = LookupString(b);
  if (!brumo::stdlib::bytes::ValidUTF8(v)) {
    Raise(bytesmsg::NotUTF8, line, col);
    return 0;
  }
  return RegisterString(v);
}

// Takes no position because it raises nothing: def is looked up and used when the bytes are not
// valid UTF-8.
uintptr_t brumo_bytes_als_text_oder(uintptr_t b, uintptr_t def) {
  std::string_view v = LookupString(b);
  return RegisterString(brumo::stdlib::bytes::ValidUTF8(v) ? v : LookupString(def));
}

uintptr_t brumo_bytes_als_ganze(uintptr_t b) {
  uintptr_t list = brumo_list_create();
  for (uint8_t x : octets(b)) brumo_list_append_ganz(list, x);
  return list;
}

uintptr_t brumo_bytes_als_hex(uintptr_t b) {
  std::span<const uint8_t> in = octets(b);
  char* data = nullptr;
  uintptr_t out = NewTagged(BRUMO_TAG_TEXT, in.size() * 2, data);
  if (out != 0) brumo::stdlib::bytes::HexEncode(in, data);
  return out;
}

uintptr_t brumo_bytes_als_base64(uintptr_t b) {
  std::span<const uint8_t> in = octets(b);
  char* data = nullptr;
  uintptr_t out =
      NewTagged(BRUMO_TAG_TEXT, brumo::stdlib::bytes::Base64EncodedSize(in.size()), data);
  if (out != 0) brumo::stdlib::bytes::Base64Encode(in, data);
  return out;
}

int64_t brumo_bytes_byte_bei(uintptr_t b, int64_t idx, int64_t line, int64_t col) {
  std::span<const uint8_t> in = octets(b);
  auto n = static_cast<int64_t>(in.size());
  // A negative index counts from the end: with 5 bytes, -1 becomes 4, while -6 becomes -1 and is
  // refused. The messages carry the index as the caller gave it.
  int64_t i = idx < 0 ? idx + n : idx;
  if (i < 0 || i >= n) {
    if (n == 0) {
      Raise(Format(bytesmsg::IndexEmpty, idx), line, col);
    } else {
      Raise(Format(bytesmsg::IndexRange, idx, n), line, col);
    }
    return 0;
  }
  return in[static_cast<size_t>(i)];
}

// The start is included and the end is not; negative bounds count from the end. With 5 bytes, -3
// and -1 become 2 and 4 and give the bytes at 2 and 3.
uintptr_t brumo_bytes_scheibe(uintptr_t b, int64_t startArg, int64_t endArg, int64_t line,
                              int64_t col) {
  std::string_view in = LookupString(b);
  auto n = static_cast<int64_t>(in.size());
  int64_t e = endArg < 0 ? endArg + n : endArg;
  if (e > n) e = n;
  int64_t s = startArg < 0 ? startArg + n : startArg;
  if (s < 0) s = 0;
  // Here e is at most n and s at least 0, so this one test also refuses a start past the last byte
  // and an end that is still negative. Equal bounds give an empty slice.
  if (e < s) {
    Raise(Format(bytesmsg::SliceOrder, startArg, endArg), line, col);
    return 0;
  }
  return RegisterBytes(in.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
}

// An empty sub is found in every sequence, even in an empty one.
int8_t brumo_bytes_enthält(uintptr_t a, uintptr_t sub) {
  return LookupString(a).find(LookupString(sub)) != std::string_view::npos ? 1 : 0;
}

int8_t brumo_bytes_ist_gleich(uintptr_t a, uintptr_t b) {
  return LookupString(a) == LookupString(b) ? 1 : 0;
}

// Works in two passes: the first sums the sizes so that the result is allocated once, the second
// copies the parts in list order. A null list gives empty bytes.
uintptr_t brumo_bytes_verkettet(uintptr_t listH) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  int64_t n = l == nullptr ? 0 : l->len;
  size_t total = 0;
  for (int64_t i = 0; i < n; i++) total += LookupString(l->dataPtr[i]).size();
  char* data = nullptr;
  uintptr_t out = NewTagged(BRUMO_TAG_BYTES, total, data);
  if (out == 0) return 0;
  for (int64_t i = 0; i < n; i++) {
    std::string_view part = LookupString(l->dataPtr[i]);
    // An empty view may carry a null pointer, which memcpy must not be given even for size 0.
    if (!part.empty()) std::memcpy(data, part.data(), part.size());
    data += part.size();
  }
  return out;
}
