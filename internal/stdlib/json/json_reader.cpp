// The JSON reader: an iterative scanner with an explicit nesting stack, so
// that deep input costs heap, not native stack.
#include "internal/stdlib/json/json_reader.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/stdlib/json/messages.h"

#include <vector>

namespace brumo::stdlib::json {

// A handler's destructor calls this one, so it needs a body although the rest of the interface is
// pure.
ReadHandler::~ReadHandler() = default;

// Decodes code points instead of testing bytes, since blanks such as U+3000 take several bytes.
// Empty text counts as blank.
bool IsBlank(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t len;
    char32_t c = base::DecodeRune(text, i, len);
    i += len;
    if (!base::IsWhiteSpace(c)) return false;
  }
  return true;
}

namespace {

class Reader {
 public:
  Reader(std::string_view text, ReadHandler& handler) : text(text), h(handler) {}
  ReadResult Run();

 private:
  enum class Step { Ok, Fail };

  // Skips just the four characters JSON allows between tokens. Wider Unicode blanks are accepted
  // only when the whole input consists of them.
  void skipSpace() {
    while (pos < text.size()) {
      char c = text[pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      pos++;
    }
  }
  // Line and column (from 1, in code points) of byte offset `at`.
  void lineColumn(size_t at, int64_t& line, int64_t& column) const;
  // Formats with line and column alone, so only messages with exactly those two slots may come
  // through here. Others build their result themselves.
  Step fail(std::string_view format, size_t at);
  Step unexpected(size_t at);
  // Leaves Message empty, as the handler keeps its own reason. Returns Fail so that callers can
  // end on one check.
  Step stopped() {
    result.Status = ReadStatus::Stopped;
    return Step::Fail;
  }
  Step literal(std::string_view word);
  Step number();
  // Reads a string at pos (the opening quote) into a view of the input or
  // of `scratch`.
  Step string(std::string_view& out);
  Step escape();

  std::string_view text;
  ReadHandler& h;
  size_t pos = 0;
  std::string scratch;
  ReadResult result;
};

// Counts from the start of the text, which costs a full scan but happens only once a read has
// failed. An é moves the column by one although it has two bytes.
void Reader::lineColumn(size_t at, int64_t& line, int64_t& column) const {
  line = 1;
  column = 1;
  for (size_t i = 0; i < at && i < text.size();) {
    size_t len;
    char32_t c = base::DecodeRune(text, i, len);
    i += len;
    if (c == '\n') {
      line++;
      column = 1;
    } else {
      column++;
    }
  }
}

Reader::Step Reader::fail(std::string_view format, size_t at) {
  int64_t line, column;
  lineColumn(at, line, column);
  result.Status = ReadStatus::Syntax;
  result.Message = base::Format(format, line, column);
  return Step::Fail;
}

Reader::Step Reader::unexpected(size_t at) {
  // At or past the end there is no character to show, so the fault becomes an unexpected end
  // placed just after the last one.
  if (at >= text.size()) return fail(msg::ReadUnexpectedEnd, text.size());
  int64_t line, column;
  lineColumn(at, line, column);
  size_t len;
  char32_t c = base::DecodeRune(text, at, len);
  result.Status = ReadStatus::Syntax;
  result.Message = base::Format(msg::ReadUnexpectedChar, c, line, column);
  return Step::Fail;
}

Reader::Step Reader::literal(std::string_view word) {
  // Compares byte by byte so that the fault names the first wrong character: in "tru]" that is the
  // bracket, not the t.
  for (size_t i = 0; i < word.size(); i++) {
    if (pos + i >= text.size() || text[pos + i] != word[i]) return unexpected(pos + i);
  }
  pos += word.size();
  return Step::Ok;
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
Reader::Step Reader::number() {
  // Run calls this only with a minus sign or a digit at pos, so the first read needs no bounds
  // check.
  size_t start = pos;
  if (text[pos] == '-') pos++;
  if (pos >= text.size()) return unexpected(pos);
  // A leading zero ends the integer part. In "01" the 1 is left over: Trailing at top level, an
  // unexpected character inside an array.
  if (text[pos] == '0') {
    pos++;
  } else if (isDigit(text[pos])) {
    while (pos < text.size() && isDigit(text[pos])) pos++;
  } else {
    return unexpected(pos);
  }
  if (pos < text.size() && text[pos] == '.') {
    pos++;
    // At least one digit must follow the point, so "1." fails at the end of the input.
    if (pos >= text.size() || !isDigit(text[pos])) return unexpected(pos);
    while (pos < text.size() && isDigit(text[pos])) pos++;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    pos++;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) pos++;
    if (pos >= text.size() || !isDigit(text[pos])) return unexpected(pos);
    while (pos < text.size() && isDigit(text[pos])) pos++;
  }
  // Hands over the source text, so no precision is lost and no range applies here. The handler
  // picks the numeric type.
  if (!h.Number(text.substr(start, pos - start))) return stopped();
  return Step::Ok;
}

static int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at `at`, or -1.
static int32_t hex4(std::string_view text, size_t at) {
  // Checked before the loop, which then indexes without bounds checks.
  if (at + 4 > text.size()) return -1;
  int32_t v = 0;
  for (size_t i = 0; i < 4; i++) {
    int d = hexValue(text[at + i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// pos is at the backslash; appends the decoded character to scratch.
Reader::Step Reader::escape() {
  // A backslash as the last byte is an unterminated string, not a bad escape.
  if (pos + 1 >= text.size()) return fail(msg::ReadUnexpectedEnd, text.size());
  char c = text[pos + 1];
  switch (c) {
    case '"':
    case '\\':
    case '/':
      scratch += c;
      pos += 2;
      return Step::Ok;
    case 'b':
      scratch += '\b';
      pos += 2;
      return Step::Ok;
    case 'f':
      scratch += '\f';
      pos += 2;
      return Step::Ok;
    case 'n':
      scratch += '\n';
      pos += 2;
      return Step::Ok;
    case 'r':
      scratch += '\r';
      pos += 2;
      return Step::Ok;
    case 't':
      scratch += '\t';
      pos += 2;
      return Step::Ok;
    case 'u':
      break;
    default:
      return fail(msg::ReadBadEscape, pos);
  }
  // Until the digits are known to be good pos stays at the backslash, which is where a bad escape
  // is reported.
  int32_t u = hex4(text, pos + 2);
  if (u < 0) return fail(msg::ReadBadEscape, pos);
  pos += 6;
  char32_t rune = static_cast<char32_t>(u);
  if (u >= 0xD800 && u <= 0xDBFF) {
    // A high surrogate counts only with a low one right behind it.
    int32_t low = -1;
    if (pos + 1 < text.size() && text[pos] == '\\' && text[pos + 1] == 'u')
      low = hex4(text, pos + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      rune = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
             (static_cast<char32_t>(low) - 0xDC00);
      pos += 6;
    } else {
      rune = base::ReplacementChar;
    }
  } else if (u >= 0xDC00 && u <= 0xDFFF) {
    rune = base::ReplacementChar;
  }
  base::AppendUTF8(scratch, rune);
  return Step::Ok;
}

// On success pos is past the closing quote. A result in `scratch` holds only until the next string
// is read, so the caller must hand it on before reading further.
Reader::Step Reader::string(std::string_view& out) {
  size_t start = ++pos;  // past the opening quote
  // Fast path: plain ASCII up to the closing quote is handed over in place.
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '"') {
      out = text.substr(start, pos - start);
      pos++;
      return Step::Ok;
    }
    // An escape, a control character or a non-ASCII byte needs the slow path, which starts from
    // the plain part read so far.
    if (c == '\\' || c < 0x20 || c >= 0x80) break;
    pos++;
  }
  // Assigning also clears what an earlier string left behind. An unterminated plain string passes
  // through here too and fails below the loop.
  scratch.assign(text.substr(start, pos - start));
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '"') {
      out = scratch;
      pos++;
      return Step::Ok;
    }
    if (c == '\\') {
      if (escape() == Step::Fail) return Step::Fail;
      continue;
    }
    // Raw control characters must be escaped in JSON. The message has a slot for the character, so
    // it can't go through fail.
    if (c < 0x20) {
      int64_t line, column;
      lineColumn(pos, line, column);
      result.Status = ReadStatus::Syntax;
      result.Message = base::Format(msg::ReadControlChar, static_cast<char32_t>(c), line, column);
      return Step::Fail;
    }
    if (c < 0x80) {
      // Appends a whole run of plain ASCII at once instead of byte by byte.
      size_t run = pos;
      while (run < text.size()) {
        unsigned char d = static_cast<unsigned char>(text[run]);
        if (d == '"' || d == '\\' || d < 0x20 || d >= 0x80) break;
        run++;
      }
      scratch.append(text.substr(pos, run - pos));
      pos = run;
      continue;
    }
    size_t len;
    char32_t rune = base::DecodeRune(text, pos, len);
    // Length 1 marks an undecodable byte. A U+FFFD really present in the input is three bytes long
    // and is copied like other text.
    if (rune == base::ReplacementChar && len == 1) {
      base::AppendUTF8(scratch, base::ReplacementChar);
    } else {
      scratch.append(text.substr(pos, len));
    }
    pos += len;
  }
  return fail(msg::ReadUnexpectedEnd, text.size());
}

// A loop with two states: either a value is due, or one has just ended and a comma, a closing
// bracket or the end of the text must follow. Events go out as they are read, so a handler may
// have received part of a value, or for Trailing a whole one, before a fault shows.
ReadResult Reader::Run() {
  // Tested first, so that blank input is reported as Empty and not as an unexpected end.
  if (IsBlank(text)) {
    result.Status = ReadStatus::Empty;
    return result;
  }
  // Open containers, innermost last: true for an object.
  std::vector<bool> open;
  bool wantValue = true;
  skipSpace();
  for (;;) {
    if (wantValue) {
      if (pos >= text.size()) {
        unexpected(pos);
        return result;
      }
      char c = text[pos];
      Step s = Step::Ok;
      switch (c) {
        case '{':
        case '[':
          // Tested before the handler sees the bracket. With 10000 containers open, the next
          // opening is refused.
          if (static_cast<int>(open.size()) >= MaxReadDepth) {
            int64_t line, column;
            lineColumn(pos, line, column);
            result.Status = ReadStatus::Syntax;
            result.Message = base::Format(msg::ReadTooDeep, MaxReadDepth, line, column);
            return result;
          }
          pos++;
          if (!(c == '{' ? h.BeginObject() : h.BeginArray())) {
            stopped();
            return result;
          }
          open.push_back(c == '{');
          skipSpace();
          if (c == '{') {
            // An object member starts with its key, or the object ends.
            if (pos < text.size() && text[pos] == '}') {
              // The closing bracket is not consumed here. The code for the state after a value
              // closes empty containers too, so EndObject and EndArray are sent from one place.
              wantValue = false;
              break;
            }
            goto key;
          }
          if (pos < text.size() && text[pos] == ']') {
            wantValue = false;
            break;
          }
          // Still wants a value: the array's first element.
          continue;
        case '"': {
          std::string_view sv;
          s = string(sv);
          if (s == Step::Ok && !h.String(sv)) s = stopped();
          break;
        }
        case 't':
          s = literal("true");
          if (s == Step::Ok && !h.Bool(true)) s = stopped();
          break;
        case 'f':
          s = literal("false");
          if (s == Step::Ok && !h.Bool(false)) s = stopped();
          break;
        case 'n':
          s = literal("null");
          if (s == Step::Ok && !h.Null()) s = stopped();
          break;
        default:
          if (c == '-' || isDigit(c)) {
            s = number();
          } else {
            s = unexpected(pos);
          }
          break;
      }
      if (s == Step::Fail) return result;
      wantValue = false;
    }
    // After a value (or right after an empty container's opening).
    skipSpace();
    // Must come before the end-of-input check, because a finished top-level value may well end the
    // text.
    if (open.empty()) break;
    if (pos >= text.size()) {
      unexpected(pos);
      return result;
    }
    {
      char c = text[pos];
      bool isObject = open.back();
      // Only the innermost container's own bracket closes it, so "[1}" fails at the brace.
      if (c == (isObject ? '}' : ']')) {
        pos++;
        open.pop_back();
        if (!(isObject ? h.EndObject() : h.EndArray())) {
          stopped();
          return result;
        }
        continue;  // still after a value
      }
      if (c != ',') {
        unexpected(pos);
        return result;
      }
      pos++;
      skipSpace();
      // After a comma an array needs a value and an object needs a key. A closing bracket fits
      // neither, so trailing commas fail.
      if (!isObject) {
        wantValue = true;
        continue;
      }
    }
  key:
    if (pos >= text.size() || text[pos] != '"') {
      unexpected(pos);
      return result;
    }
    {
      std::string_view k;
      if (string(k) == Step::Fail) return result;
      // The key may lie in `scratch`, so it is handed over before the member's value is read.
      if (!h.Key(k)) {
        stopped();
        return result;
      }
    }
    skipSpace();
    if (pos >= text.size() || text[pos] != ':') {
      unexpected(pos);
      return result;
    }
    pos++;
    skipSpace();
    wantValue = true;
  }
  // The last skipSpace has passed over trailing white space, so a remaining byte is foreign. Its
  // position is not reported.
  if (pos != text.size()) result.Status = ReadStatus::Trailing;
  return result;
}

}  // namespace

ReadResult Read(std::string_view text, ReadHandler& handler) {
  Reader r(text, handler);
  return r.Run();
}

}  // namespace brumo::stdlib::json
