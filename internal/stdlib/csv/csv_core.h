// The CSV reader and writer (RFC 4180 with a chosen separator, comment
// lines and line ends), over plain C++ types, so that the native runtime
// links them too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brumo::stdlib::csv {

// The option keys of the members' options maps, for reading and writing.
inline constexpr std::string_view KeyTrenner = "trenner";
inline constexpr std::string_view KeyKommentar = "kommentar";
inline constexpr std::string_view KeyBehalte = "behalte_leere_zeilen";
inline constexpr std::string_view KeyCrlf = "crlf_zeilenumbrüche";
inline constexpr std::string_view ReadAllowed[] = {KeyTrenner, KeyKommentar, KeyBehalte};
inline constexpr std::string_view WriteAllowed[] = {KeyTrenner, KeyCrlf};

// "[a b c]": names as the messages list them.
std::string BracketList(std::span<const std::string_view> items);

struct ReadOptions {
  char32_t Separator = ',';
  char32_t Comment = 0;  // 0: no comment lines
  // An empty line becomes a record of one empty field (which then counts
  // for the field-count rule) instead of being skipped.
  bool KeepEmptyLines = false;
};

// Receives each record; the views last only for the call. Returning false
// stops the read.
class RecordHandler {
 public:
  virtual ~RecordHandler();
  virtual bool Record(std::span<const std::string_view> fields) = 0;
};

struct ReadResult {
  bool Ok = true;
  bool Stopped = false;  // the handler returned false
  std::string Message;   // the German description of the fault
};

// Reads every record of `text`. Records end at "\n" or "\r\n" (a last one
// may lack it); empty lines are skipped unless kept, comment lines always.
// A field that begins with a double quote runs to the closing quote ("" is
// one quote, "\r\n" inside becomes "\n") and must be followed by the
// separator or the line end; a quote inside an unquoted field is a fault.
// Every record must have as many fields as the first. An invalid separator
// or comment character is refused before anything is read.
ReadResult Read(std::string_view text, const ReadOptions& options, RecordHandler& handler);

struct WriteOptions {
  char32_t Separator = ',';
  bool CRLF = false;  // "\r\n" after each record instead of "\n"
};

class Writer {
 public:
  explicit Writer(const WriteOptions& options);
  // Appends one record and its line end. Fails (with a German description)
  // when the separator is a line end or U+FFFD.
  bool Record(std::span<const std::string_view> fields, std::string& fault);
  std::string& Text() { return out; }

 private:
  bool needsQuotes(std::string_view field) const;

  WriteOptions options;
  std::string separator;  // its UTF-8 form
  std::string out;
};

}  // namespace brumo::stdlib::csv
