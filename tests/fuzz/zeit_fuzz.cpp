// Fuzz target: any bytes as an RFC 3339 text, and split at the first NUL
// into an input and a pattern for the date pattern reader and writer. Each
// must end in a value or a message, never a crash; what parses must format
// and parse back to the same instant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "internal/stdlib/zeit/calendar.h"
#include "internal/stdlib/zeit/pattern.h"

using namespace brumo::stdlib::zeit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (auto t = ParseRfc3339(in)) {
    auto back = ParseRfc3339(FormatRfc3339(*t));
    if (!back || back->Seconds != t->Seconds || back->OffsetSeconds != t->OffsetSeconds) {
      std::abort();
    }
  }
  size_t nul = in.find('\0');
  std::string_view input = in.substr(0, nul);
  std::string_view pattern = nul == std::string_view::npos ? in : in.substr(nul + 1);
  if (auto s = ParseZeit(input, pattern)) {
    (void)FormatZeit(FieldsOf(Instant{*s, 0, 0}), pattern);
  }
  (void)FormatZeit(FieldsOf(Instant{static_cast<int64_t>(size) * 1000003, 0, 0}), in);
  return 0;
}
