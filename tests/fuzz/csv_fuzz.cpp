// Fuzz target: the CSV reader on any bytes with options taken from the
// first byte. It must end in records or a described fault, never a crash;
// records written back by the writer must read again to the same records.
#include "internal/stdlib/csv/csv_core.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace brumo::stdlib::csv;

namespace {

class Collect final : public RecordHandler {
 public:
  bool Record(std::span<const std::string_view> fields) override {
    records.emplace_back(fields.begin(), fields.end());
    return true;
  }
  std::vector<std::vector<std::string>> records;
};

constexpr char32_t Separators[] = {',', ';', '\t', U'€', '|', '\n', '"', 0xFFFD};
constexpr char32_t Comments[] = {0, '#', ';', U'€'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t sel = data[0];
  ReadOptions o;
  o.Separator = Separators[sel & 7];
  o.Comment = Comments[(sel >> 3) & 3];
  o.KeepEmptyLines = (sel >> 5) & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Collect first;
  ReadResult r = Read(text, o, first);
  if (!r.Ok) {
    if (r.Message.empty() || r.Stopped) __builtin_trap();
    return 0;
  }
  bool crlf = ((sel >> 6) & 1) != 0;
  Writer w(WriteOptions{o.Separator, crlf});
  std::string fault;
  for (const auto& rec : first.records) {
    std::vector<std::string_view> views(rec.begin(), rec.end());
    if (!w.Record(views, fault)) __builtin_trap();
  }
  // Written text has no comment lines; empty records come back as empty lines.
  ReadOptions back{o.Separator, 0, true};
  Collect second;
  if (!Read(w.Text(), back, second).Ok) __builtin_trap();
  // A "\r\n" inside a quoted field reads as "\n"; with crlf every carriage
  // return inside a field is dropped when it is written.
  for (auto& rec : first.records) {
    for (auto& f : rec) {
      if (crlf) {
        std::erase(f, '\r');
        continue;
      }
      for (size_t i = f.find("\r\n"); i != std::string::npos; i = f.find("\r\n", i)) f.erase(i, 1);
    }
  }
  if (second.records != first.records) __builtin_trap();
  return 0;
}
