// The JSON writer of the json module: compact or indented text built in one
// growing buffer, from calls of plain C++ types. It knows nothing of script
// values; the caller walks its data and refuses what JSON cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::stdlib::json {

class Writer {
 public:
  // Indented: every element on a line of its own, `indent` written once per
  // nesting level, a blank after each key's colon. Compact: no white space.
  // An empty array or object is "[]" or "{}" in both forms.
  Writer(bool pretty, std::string_view indent) : pretty(pretty), indent(indent) {}

  void Null() {
    beforeValue();
    out += "null";
  }
  void Bool(bool b) {
    beforeValue();
    out += b ? "true" : "false";
  }
  // Number text the caller has already formed ("-12", "4.2").
  void Number(std::string_view digits) {
    beforeValue();
    out += digits;
  }
  // A finite double in its shortest form (see AppendShortestDouble).
  void Double(double d);
  void String(std::string_view s) {
    beforeValue();
    AppendQuoted(out, s);
  }
  void BeginArray() { open('['); }
  void EndArray() { close(']'); }
  void BeginObject() { open('{'); }
  // The next object member's key; its value follows.
  void Key(std::string_view key);
  void EndObject() { close('}'); }

  // Nesting of the open arrays and objects.
  size_t Depth() const { return counts.size(); }
  std::string& Text() { return out; }

  // `s` as a JSON string: ", \ and control characters escaped (\b \t \n \f
  // \r, others as \u00xx), invalid UTF-8 bytes as U+FFFD, everything else
  // as it is (no HTML escaping).
  static void AppendQuoted(std::string& out, std::string_view s);
  // The fewest digits that read back as `d`: plain for decimal exponents
  // -4..5 ("0.0001", "123456.7", "1", "-0"), otherwise "1e+06", "1.5e-05".
  static void AppendShortestDouble(std::string& out, double d);

 private:
  void beforeValue();
  void open(char c);
  void close(char c);
  void newline();

  std::string out;
  // Elements written so far in each open container, innermost last.
  std::vector<int64_t> counts;
  bool pretty;
  std::string_view indent;
  bool afterKey = false;
};

}  // namespace brumo::stdlib::json
