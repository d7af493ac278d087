// The CSV reader and writer. The reader walks the whole text once; fields
// without quotes are handed over as views into it, quoted ones as views
// into a scratch buffer.
#include "internal/stdlib/csv/csv_core.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/stdlib/csv/messages.h"

#include <cstring>
#include <vector>

namespace brumo::stdlib::csv {

// Reads CSV text record by record into a handler and writes records into a growing output string.
// Read sets up a Reader whose Run checks the delimiters, skips empty and comment lines and leaves
// every other line to parseRecord. That collects field positions, and deliver checks their number,
// turns them into views and calls the handler. A false return at any of these steps ends the read
// with the result already filled in. Writer is independent of the reader and keeps all its output
// until the caller takes it through Text.
RecordHandler::~RecordHandler() = default;

namespace {

// Used for the separator and the comment character alike. Quotes and line ends already have a
// meaning of their own in the format, and surrogates or values above 0x10FFFF have no valid UTF-8
// form.
bool validDelimiter(char32_t r) {
  return r != '"' && r != '\r' && r != '\n' && r != base::ReplacementChar && r <= 0x10FFFF &&
         !(r >= 0xD800 && r <= 0xDFFF);
}

std::string utf8Of(char32_t c) {
  std::string s;
  base::AppendUTF8(s, c);
  return s;
}

// Good for one Run: the position, line counters and expected field count are never reset.
class Reader {
 public:
  Reader(std::string_view text, const ReadOptions& o, RecordHandler& h)
      : text(text), o(o), h(h), sep(utf8Of(o.Separator)) {}
  ReadResult Run();

 private:
  // Fields are kept as offsets because `scratch` may move its storage while later fields of the
  // record are added. Views into it are made only once the record is complete.
  struct FieldRef {
    bool InScratch;
    size_t Start, Size;
  };

  // Bytes of the line end at `at`: "\n", "\r\n", or a "\r" that ends the
  // text; 0 when no line ends there. The end of the text counts as 0.
  size_t lineEndAt(size_t at) const {
    if (at >= text.size()) return 0;
    if (text[at] == '\n') return 1;
    if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] == '\n')) {
      return at + 1 == text.size() ? 1 : 2;
    }
    return 0;
  }
  bool sepAt(size_t at) const { return text.compare(at, sep.size(), sep) == 0; }
  // End of an unquoted field starting at `at`: the separator or "\n".
  size_t unquotedEnd(size_t at) const;
  bool fault(std::string_view cause, size_t at);
  bool parseRecord();
  bool deliver();

  std::string_view text;
  // A reference, so the options must live until Run returns; a temporary in the call to Read does.
  const ReadOptions& o;
  RecordHandler& h;
  std::string sep;
  size_t pos = 0;
  int64_t line = 1;
  // Line on which the current record began; it falls behind `line` when a quoted field spans line
  // ends.
  int64_t recordLine = 1;
  size_t expectedFields = 0;  // 0 until the first record
  std::string scratch;
  std::vector<FieldRef> refs;
  std::vector<std::string_view> views;
  ReadResult result;
};

size_t Reader::unquotedEnd(size_t at) const {
  // A one-byte separator needs a single scan that stops at whichever byte comes first. Longer ones
  // are searched as a byte sequence: in "a€b\n" the separator is found at 1 and the line end at 5,
  // so the field ends at 1.
  if (sep.size() == 1) {
    const char s = sep[0];
    const char* p = text.data() + at;
    const char* end = text.data() + text.size();
    while (p < end && *p != s && *p != '\n') p++;
    return static_cast<size_t>(p - text.data());
  }
  size_t nl = text.find('\n', at);
  size_t sp = text.find(sep, at);
  return std::min(nl == std::string_view::npos ? text.size() : nl,
                  sp == std::string_view::npos ? text.size() : sp);
}

// Returns false so that callers can pass the result on directly. `line` must already be that of
// `at`, because only the column is worked out here. It counts code points from 1: a fault at
// offset 3 of `a,b"c` is column 4.
bool Reader::fault(std::string_view cause, size_t at) {
  size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
  lineStart = (lineStart == std::string_view::npos || at == 0) ? 0 : lineStart + 1;
  int64_t column = 1;
  for (size_t i = lineStart; i < at && i < text.size();) {
    size_t len;
    base::DecodeRune(text, i, len);
    i += len;
    column++;
  }
  result.Ok = false;
  if (recordLine != line) {
    result.Message = base::Format(msg::ReadFaultInRecord, recordLine, line, column, cause);
  } else {
    result.Message = base::Format(msg::ReadFault, line, column, cause);
  }
  return false;
}

bool Reader::deliver() {
  // Zero can stand for "no record yet" because a record always has at least one field. The count
  // is checked before the handler runs, so the handler never sees a record of another width.
  if (expectedFields == 0) {
    expectedFields = refs.size();
  } else if (refs.size() != expectedFields) {
    result.Ok = false;
    result.Message = base::Format(msg::ReadFieldCount, recordLine);
    return false;
  }
  views.clear();
  for (const FieldRef& r : refs) {
    views.push_back(r.InScratch ? std::string_view(scratch).substr(r.Start, r.Size)
                                : text.substr(r.Start, r.Size));
  }
  // A stop by the handler sets Stopped and leaves Message empty.
  if (!h.Record(views)) {
    result.Ok = false;
    result.Stopped = true;
    return false;
  }
  return true;
}

// Expects `pos` at the start of a record and leaves it behind the record's line end. After a
// trailing separator the loop runs once more and adds an empty field, so "a," has two fields.
bool Reader::parseRecord() {
  refs.clear();
  scratch.clear();
  for (;;) {
    // Only a quote as the very first byte opens a quoted field; after a leading space it counts as
    // a bare quote.
    if (pos < text.size() && text[pos] == '"') {
      size_t start = scratch.size();
      pos++;
      for (;;) {
        size_t q = text.find('"', pos);
        if (q == std::string_view::npos) {
          // The fault is placed at the end of the text, so the line ends in the unclosed field are
          // counted first.
          for (size_t i = pos; i < text.size(); i++) line += text[i] == '\n';
          return fault(msg::ReadQuote, text.size());
        }
        // Copy up to the quote; a line end "\r\n" inside becomes "\n".
        for (size_t i = pos; i < q; i++) {
          char c = text[i];
          if (c == '\r' && i + 1 < q && text[i + 1] == '\n') continue;
          if (c == '\n') line++;
          scratch += c;
        }
        pos = q + 1;
        // A doubled quote adds one quote and the field goes on: `"q""q"` collects q, then the
        // quote, then q.
        if (pos < text.size() && text[pos] == '"') {
          scratch += '"';
          pos++;
          continue;
        }
        refs.push_back({true, start, scratch.size() - start});
        if (pos < text.size() && sepAt(pos)) {
          pos += sep.size();
          break;  // next field
        }
        size_t eol = lineEndAt(pos);
        if (eol > 0 || pos == text.size()) {
          pos += eol;
          line++;
          return deliver();
        }
        // Something other than a separator or line end follows the closing quote, as the c at
        // offset 4, column 5, of `"ab"c`.
        return fault(msg::ReadQuote, pos);
      }
      continue;
    }
    size_t end = unquotedEnd(pos);
    // A separator is never '\n', so this byte alone tells which of the two ended the field.
    bool atSep = end < text.size() && text[end] != '\n';
    size_t fieldEnd = end;
    // The "\r" of a "\r\n" line end, or of a text that ends in "\r".
    if (!atSep && fieldEnd > pos && text[fieldEnd - 1] == '\r') fieldEnd--;
    const void* quote = std::memchr(text.data() + pos, '"', fieldEnd - pos);
    if (quote != nullptr) {
      return fault(msg::ReadBareQuote,
                   static_cast<size_t>(static_cast<const char*>(quote) - text.data()));
    }
    refs.push_back({false, pos, fieldEnd - pos});
    if (atSep) {
      pos = end + sep.size();
      continue;
    }
    pos = end < text.size() ? end + 1 : end;
    line++;
    return deliver();
  }
}

ReadResult Reader::Run() {
  // Checked before the loop, so bad delimiters are refused even for an empty text.
  if (!validDelimiter(o.Separator) || (o.Comment != 0 && !validDelimiter(o.Comment)) ||
      o.Comment == o.Separator) {
    result.Ok = false;
    result.Message = std::string(msg::ReadInvalidDelimiter);
    return result;
  }
  std::string comment = o.Comment != 0 ? utf8Of(o.Comment) : std::string();
  while (pos < text.size()) {
    recordLine = line;
    size_t eol = lineEndAt(pos);
    if (eol > 0) {
      pos += eol;
      line++;
      // Skipped lines still count in `line`. A kept one has a single field, so between records of
      // two fields it breaks the field-count rule.
      if (!o.KeepEmptyLines) continue;
      refs.clear();
      refs.push_back({false, pos, 0});
      if (!deliver()) return result;
      continue;
    }
    // The empty() test is needed because an empty prefix would match at every line and skip the
    // whole text.
    if (!comment.empty() && text.compare(pos, comment.size(), comment) == 0) {
      size_t nl = text.find('\n', pos);
      pos = nl == std::string_view::npos ? text.size() : nl + 1;
      line++;
      continue;
    }
    if (!parseRecord()) return result;
  }
  return result;
}

}  // namespace

ReadResult Read(std::string_view text, const ReadOptions& options, RecordHandler& handler) {
  Reader r(text, options, handler);
  return r.Run();
}

Writer::Writer(const WriteOptions& options)
    : options(options), separator(utf8Of(options.Separator)) {}

// Only leading white space forces quotes, so " lead" is quoted and "tail " is not. An empty field
// returns early, before its first code point would be decoded.
bool Writer::needsQuotes(std::string_view field) const {
  if (field.empty()) return false;
  if (field == "\\.") return true;
  if (field.find_first_of("\"\r\n") != std::string_view::npos) return true;
  if (field.find(separator) != std::string_view::npos) return true;
  size_t len;
  return base::IsWhiteSpace(base::DecodeRune(field, 0, len));
}

bool Writer::Record(std::span<const std::string_view> fields, std::string& fault) {
  char32_t s = options.Separator;
  // Tested before anything is appended, so a refused record leaves the output as it was.
  if (s == '\r' || s == '\n' || s == base::ReplacementChar || s > 0x10FFFF ||
      (s >= 0xD800 && s <= 0xDFFF)) {
    fault = std::string(msg::WriteInvalidSeparator);
    return false;
  }
  for (size_t n = 0; n < fields.size(); n++) {
    if (n > 0) out += separator;
    std::string_view f = fields[n];
    if (!needsQuotes(f)) {
      out += f;
      continue;
    }
    out += '"';
    while (!f.empty()) {
      size_t i = f.find_first_of("\"\r\n");
      if (i == std::string_view::npos) i = f.size();
      out.append(f.substr(0, i));
      f.remove_prefix(i);
      if (f.empty()) break;
      switch (f[0]) {
        case '"':
          out += "\"\"";
          break;
        case '\r':
          // With CRLF each '\r' is left out and each '\n' becomes "\r\n", so a "\r\n" in the field
          // does not turn into "\r\r\n".
          if (!options.CRLF) out += '\r';
          break;
        case '\n':
          out += options.CRLF ? "\r\n" : "\n";
          break;
        default:
          break;
      }
      f.remove_prefix(1);
    }
    out += '"';
  }
  out += options.CRLF ? "\r\n" : "\n";
  return true;
}

std::string BracketList(std::span<const std::string_view> items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); i++) {
    if (i > 0) out += ' ';
    out += items[i];
  }
  return out + "]";
}

}  // namespace brumo::stdlib::csv
