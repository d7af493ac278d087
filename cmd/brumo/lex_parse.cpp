// The commands lex (token listing as text or JSON) and parse (tree text).
#include "cmd/brumo/commands.h"
#include "cmd/brumo/frontend.h"
#include "cmd/brumo/messages.h"
#include "internal/base/json_writer.h"
#include "internal/base/quote.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

// Output is written in pieces of about this size.
static constexpr size_t outputChunk = 64 * 1024;

// Each line is "%s:%d:%d  %-12s  %q", built by hand: one Format call per
// token cost more than lexing.
static base::Result<void> printTokensText(const std::vector<lexer::Token>& tokens) {
  std::string out;
  out.reserve(outputChunk + 256);
  for (const lexer::Token& t : tokens) {
    out += t.Pos.File;
    out += ':';
    out += std::to_string(t.Pos.Line);
    out += ':';
    out += std::to_string(t.Pos.Column);
    out += "  ";
    std::string_view name = lexer::PrintedName(t.Type);
    out += name;
    if (name.size() < 12) out.append(12 - name.size(), ' ');
    out += "  ";
    out += base::Quote(t.Value);
    out += '\n';
    if (out.size() >= outputChunk) {
      if (auto written = platform::WriteStdout(out); !written) return written;
      out.clear();
    }
  }
  return platform::WriteStdout(out);
}

static base::Result<void> printTokensJSON(const std::vector<lexer::Token>& tokens) {
  base::JsonWriter w(true);
  w.BeginArray();
  for (const lexer::Token& t : tokens) {
    w.BeginObject();
    w.Key("type");
    w.String(lexer::PrintedName(t.Type));
    w.Key("value");
    w.String(t.Value);
    w.Key("file");
    w.String(t.Pos.File);
    w.Key("line");
    w.Int(t.Pos.Line);
    w.Key("column");
    w.Int(t.Pos.Column);
    w.EndObject();
  }
  w.EndArray();
  std::string out = w.Take();
  out += '\n';
  return platform::WriteStdout(out);
}

base::Result<void> runLex(Args args) {
  FlagSet flags("lex");
  bool* json = flags.Bool("json", false, std::string(msg::LexJsonHelp));
  auto path = FlagsAndPath(flags, args, msg::LexUsage);
  if (!path) return std::move(path).error();
  auto file = LexFile(*path);
  if (!file) return std::move(file).error();
  return *json ? printTokensJSON(file->tokens) : printTokensText(file->tokens);
}

base::Result<void> runParse(Args args) {
  FlagSet flags("parse");
  auto path = FlagsAndPath(flags, args, msg::ParseUsage);
  if (!path) return std::move(path).error();
  auto program = ParseFile(*path);
  if (!program) return std::move(program).error();
  // The first failed write is the command's error; later chunks are not
  // written.
  base::Result<void> written;
  parser::PrintTree(**program, [&written](std::string_view chunk) {
    if (written) written = platform::WriteStdout(chunk);
  });
  // Trees live for the whole run; tearing this one down node by node would
  // only delay the exit.
  (void)program->release();
  return written;
}

}  // namespace brumo::cmd
