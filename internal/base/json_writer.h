// JsonWriter: the JSON form that brumo writes (HTML-safe escapes, members in
// the order written, two-space indentation or compact).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::base {

// `s` as a JSON string: <, > and & as \u003c, \u003e, \u0026, U+2028 and
// U+2029 escaped, control characters escaped, invalid UTF-8 as \ufffd.
std::string JsonQuote(std::string_view s);
void AppendJsonQuoted(std::string& out, std::string_view s);

// Builds one JSON document. With indentation, every member and element
// stands on its own line, indented two spaces per level, with a blank after
// each colon; an empty object or array stays "{}" or "[]". Compact writes no
// blanks at all. The caller keeps the calls balanced.
class JsonWriter {
 public:
  explicit JsonWriter(bool indent) : indent(indent) {}

  void BeginObject() { open('{'); }
  void EndObject() { close('}'); }
  void BeginArray() { open('['); }
  void EndArray() { close(']'); }
  void Key(std::string_view key);
  void String(std::string_view s);
  void Int(int64_t v);
  void Bool(bool v);
  void Null();
  // Writes already-encoded JSON as one value.
  void Raw(std::string_view json);

  const std::string& Text() const { return out; }
  std::string Take() { return std::move(out); }

 private:
  void open(char c);
  void close(char c);
  void beforeValue();
  void newline();

  std::string out;
  std::vector<int> counts;  // values written so far at each open level
  bool indent;
  bool afterKey = false;
};

}  // namespace brumo::base
