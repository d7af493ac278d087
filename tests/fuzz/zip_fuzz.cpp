// Fuzz target: any bytes as a ZIP archive and as a gzip stream. Reading
// must end in entries or an error, never a crash or a read past a forged
// size; gzip output is bounded by the memory callback.
#include <cstddef>
#include <cstdint>
#include <string>

#include "internal/stdlib/pack/gzip.h"
#include "internal/stdlib/pack/zip.h"

using namespace brumo::stdlib::pack;

// Far below real memory, so a bomb shows as a refusal, not an OOM kill.
constexpr uint64_t Limit = 64u << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  auto reader = ZipReader::FromBytes(in);
  if (reader) {
    for (size_t i = 0; i < reader->Entries().size(); ++i) {
      uint64_t total = 0;
      auto r = reader->Read(i, [&](std::string_view chunk) -> brumo::base::Result<void> {
        total += chunk.size();
        if (total > Limit) return brumo::base::Error("limit");
        return {};
      });
      (void)r;
    }
  }
  auto g = GzipDecompress(in, [](uint64_t n) { return n < Limit; });
  (void)g;
  return 0;
}
