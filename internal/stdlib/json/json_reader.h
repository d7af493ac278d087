// The JSON reader (RFC 8259): one value from a text, handed over as events
// of plain C++ types. It knows nothing of script values, so the module and
// the native runtime share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::stdlib::json {

// Deepest nesting of arrays and objects a document may have; deeper input
// is refused before it can exhaust the stack or memory of a consumer.
inline constexpr int MaxReadDepth = 10000;

// Receives the parts of one JSON value in document order. Returning false
// stops the read; the handler keeps its own reason.
class ReadHandler {
 public:
  virtual ~ReadHandler();
  virtual bool Null() = 0;
  virtual bool Bool(bool b) = 0;
  // The number's source text, as written ("-4.20e3").
  virtual bool Number(std::string_view text) = 0;
  // Decoded, valid UTF-8; the view lasts only for the call.
  virtual bool String(std::string_view s) = 0;
  virtual bool BeginArray() = 0;
  virtual bool EndArray() = 0;
  virtual bool BeginObject() = 0;
  // An object's key, decoded like String; the member's value follows.
  virtual bool Key(std::string_view key) = 0;
  virtual bool EndObject() = 0;
};

enum class ReadStatus {
  Ok,
  Empty,     // nothing but Unicode white space
  Syntax,    // Message says what and where
  Trailing,  // something other than JSON white space after the value
  Stopped,   // the handler returned false
};

struct ReadResult {
  ReadStatus Status = ReadStatus::Ok;
  std::string Message;  // for Syntax: the German description of the fault
};

// Reads one value of any kind from the start of `text`, then checks that
// only JSON white space follows. String escapes are decoded (surrogate
// pairs joined); invalid UTF-8 bytes and unpaired surrogates become U+FFFD.
ReadResult Read(std::string_view text, ReadHandler& handler);

// Whether `text` is empty or holds only Unicode White_Space characters.
bool IsBlank(std::string_view text);

}  // namespace brumo::stdlib::json
