// JSON encoding with the escapes brumo's readers expect.
#include "internal/base/json_writer.h"

#include "internal/base/utf8.h"

#include <array>

namespace brumo::base {

// Builds JSON text in a single growing string. Whatever is written as a value, an opening bracket
// included, first goes through beforeValue, which adds the comma and line break its place calls
// for. The stack in counts has one entry per open level: its depth gives the indentation, and its
// top entry tells a first value from a later one. A key passes through the same step and then sets
// afterKey, so that its value follows the colon directly. Keys and strings share one escaping
// routine.
static const char escapeHexDigits[] = "0123456789abcdef";

// The ASCII bytes that stand for themselves in a quoted text.
static constexpr auto plainBytes = [] {
  // Control characters stay false and so get escaped, while 0x7F counts as plain because JSON
  // allows it unescaped.
  std::array<bool, 128> plain{};
  for (int b = 0x20; b < 0x80; ++b) plain[b] = true;
  for (char c : {'"', '\\', '<', '>', '&'}) plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

void AppendJsonQuoted(std::string& out, std::string_view s) {
  out.push_back('"');
  for (size_t i = 0; i < s.size();) {
    // A run of plain bytes, most of a text, goes in with one append.
    size_t end = i;
    while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80 &&
           plainBytes[static_cast<unsigned char>(s[end])]) {
      ++end;
    }
    if (end > i) {
      out.append(s.data() + i, end - i);
      i = end;
      // The text may end with the run, and reading s[i] below would then be past its end.
      if (i == s.size()) break;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      switch (b) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '<':
        case '>':
        case '&':
          out += "\\u00";
          out.push_back(escapeHexDigits[b >> 4]);
          out.push_back(escapeHexDigits[b & 0xF]);
          break;
        default:
          if (b < 0x20) {
            out += "\\u00";
            out.push_back(escapeHexDigits[b >> 4]);
            out.push_back(escapeHexDigits[b & 0xF]);
          } else {
            out.push_back(static_cast<char>(b));
          }
      }
      i++;
      continue;
    }
    size_t len;
    const char32_t c = DecodeRune(s, i, len);
    // Length 1 marks an invalid byte. A real U+FFFD takes three bytes and is copied unchanged
    // further down.
    if (c == ReplacementChar && len == 1) {
      out += "\\ufffd";
    } else if (c == 0x2028) {
      out += "\\u2028";
    } else if (c == 0x2029) {
      out += "\\u2029";
    } else {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  out.push_back('"');
}

std::string JsonQuote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  AppendJsonQuoted(out, s);
  return out;
}

void JsonWriter::newline() {
  out.push_back('\n');
  out.append(counts.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  // A value at the top level belongs to no array or object, so it gets neither comma nor line
  // break.
  if (counts.empty()) return;
  // The count is compared before it rises: the first value sees 0 and gets no comma, the second
  // sees 1.
  if (counts.back()++ > 0) out.push_back(',');
  if (indent) newline();
}

void JsonWriter::open(char c) {
  // Must run before the push, so that the new container is counted in its parent's level and not
  // in its own.
  beforeValue();
  out.push_back(c);
  counts.push_back(0);
}

void JsonWriter::close(char c) {
  // Needs a matching open, since the stack must not be empty here. Popping before newline puts the
  // bracket at the parent's indentation.
  const int n = counts.back();
  counts.pop_back();
  if (indent && n > 0) newline();
  out.push_back(c);
}

void JsonWriter::Key(std::string_view key) {
  // The key is what counts as the member; its value returns early from beforeValue and is not
  // counted again.
  beforeValue();
  AppendJsonQuoted(out, key);
  out += indent ? ": " : ":";
  afterKey = true;
}

void JsonWriter::String(std::string_view s) {
  beforeValue();
  AppendJsonQuoted(out, s);
}

void JsonWriter::Int(int64_t v) {
  beforeValue();
  out += std::to_string(v);
}

void JsonWriter::Bool(bool v) {
  beforeValue();
  out += v ? "true" : "false";
}

void JsonWriter::Null() {
  beforeValue();
  out += "null";
}

// The text is neither checked nor indented anew, so it must be exactly one complete value.
void JsonWriter::Raw(std::string_view json) {
  beforeValue();
  out.append(json);
}

}  // namespace brumo::base
