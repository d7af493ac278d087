// Fuzz target: the hex and Base64 decoders of the bytes module on any text.
// A decode must end in bytes or a described fault, never a crash or a write
// past the room the callers reserve; decoded bytes encoded again must decode
// to the same bytes.
#include "internal/stdlib/bytes/codec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace brumo::stdlib::bytes;

static void checkHex(std::string_view text) {
  // Callers refuse odd lengths before decoding.
  if (text.size() % 2 != 0) text.remove_suffix(1);
  std::vector<uint8_t> out(text.size() / 2);
  std::string fault;
  if (!HexDecode(text, out.data(), fault)) {
    if (fault.empty()) __builtin_trap();
    return;
  }
  std::string again(out.size() * 2, '\0');
  HexEncode(out, again.data());
  std::vector<uint8_t> back(out.size());
  if (!HexDecode(again, back.data(), fault) || back != out) __builtin_trap();
}

static void checkBase64(std::string_view text) {
  std::vector<uint8_t> out(Base64DecodedMax(text.size()));
  std::string fault;
  auto n = Base64Decode(text, out.data(), fault);
  if (!n) {
    if (fault.empty()) __builtin_trap();
    return;
  }
  if (*n > out.size()) __builtin_trap();
  out.resize(*n);
  std::string again(Base64EncodedSize(out.size()), '\0');
  Base64Encode(out, again.data());
  std::vector<uint8_t> back(Base64DecodedMax(again.size()));
  auto m = Base64Decode(again, back.data(), fault);
  if (!m) __builtin_trap();
  back.resize(*m);
  if (back != out) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the decoder, the rest is the text.
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    checkBase64(text);
  } else {
    checkHex(text);
  }
  return 0;
}
