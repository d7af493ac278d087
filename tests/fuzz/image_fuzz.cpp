// Fuzz target: any bytes through the image decoders (chosen by their
// leading bytes). Decoding must end in a raster or an error, never a crash
// or an allocation beyond what the callback grants: the decoders' own
// buffers count against the fuzzer's memory limit, so one that trusts a
// forged size shows up as out-of-memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "internal/stdlib/bild/codecs.h"

using namespace brumo::stdlib::bild;

constexpr uint64_t Limit = 64u << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> block;  // freed on errors too
  auto r = DecodeImage({data, size}, [&block](uint64_t n) -> uint8_t* {
    if (n > Limit) return nullptr;
    block.reset(new uint8_t[n]);
    return block.get();
  });
  if (r) {
    // Every pixel must be inside the block the decoder was given.
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < r->Bytes(); ++i) sum = static_cast<uint8_t>(sum + r->Pix[i]);
  }
  return 0;
}
