// Fuzz target: the JSON reader on any bytes. It must end in a value or a
// described fault, never a crash; and a value written back by the writer
// must read again to the same events.
#include "internal/stdlib/json/json_reader.h"
#include "internal/stdlib/json/json_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace brumo::stdlib::json;

namespace {

// Records the events and writes them back as JSON at the same time.
class Echo final : public ReadHandler {
 public:
  Echo() : w(false, "") {}
  bool Null() override {
    trace += 'N';
    w.Null();
    return true;
  }
  bool Bool(bool b) override {
    trace += b ? 'T' : 'F';
    w.Bool(b);
    return true;
  }
  bool Number(std::string_view t) override {
    add('#', t);
    w.Number(t);
    return true;
  }
  bool String(std::string_view s) override {
    add('"', s);
    w.String(s);
    return true;
  }
  bool BeginArray() override {
    trace += '[';
    w.BeginArray();
    return true;
  }
  bool EndArray() override {
    trace += ']';
    w.EndArray();
    return true;
  }
  bool BeginObject() override {
    trace += '{';
    w.BeginObject();
    return true;
  }
  bool Key(std::string_view k) override {
    add(':', k);
    w.Key(k);
    return true;
  }
  bool EndObject() override {
    trace += '}';
    w.EndObject();
    return true;
  }

  std::string trace;
  Writer w;

 private:
  void add(char tag, std::string_view s) {
    trace += tag;
    trace += std::to_string(s.size());
    trace += ':';
    trace += s;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Echo first;
  ReadResult r = Read(text, first);
  if (r.Status == ReadStatus::Syntax && r.Message.empty()) __builtin_trap();
  if (r.Status == ReadStatus::Stopped) __builtin_trap();
  if (r.Status != ReadStatus::Ok) return 0;
  Echo second;
  if (Read(first.w.Text(), second).Status != ReadStatus::Ok) __builtin_trap();
  if (second.trace != first.trace) __builtin_trap();
  return 0;
}
