// Fuzz target: any bytes as the text of a date column. Reading must end in
// a display form or nothing, never a crash, and a display form must read
// back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "internal/stdlib/db/sqlite_time.h"

using namespace brumo::stdlib::db;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (auto t = NormalizeTimeText(in)) {
    auto again = NormalizeTimeText(*t);
    if (!again || *again != *t) std::abort();
  }
  return 0;
}
