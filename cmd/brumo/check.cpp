// The command check: lexical and syntax errors and lint warnings as JSON.
#include "cmd/brumo/check_lint.h"
#include "cmd/brumo/commands.h"
#include "cmd/brumo/frontend.h"
#include "cmd/brumo/messages.h"
#include "cmd/brumo/source.h"
#include "internal/base/json_writer.h"
#include "internal/lexer/lexer.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

#include <cstdlib>

namespace brumo::cmd {

namespace {
struct Diagnostic {
  std::string_view phase;
  std::string_view severity;
  int64_t line;
  int64_t column;
  std::string message;
};
}  // namespace

static base::Result<void> writeResult(bool ok, const std::vector<Diagnostic>& diagnostics) {
  base::JsonWriter w(true);
  w.BeginObject();
  w.Key("ok");
  w.Bool(ok);
  w.Key("diagnostics");
  w.BeginArray();
  for (const Diagnostic& d : diagnostics) {
    w.BeginObject();
    w.Key("phase");
    w.String(d.phase);
    w.Key("severity");
    w.String(d.severity);
    w.Key("line");
    w.Int(d.line);
    w.Key("column");
    w.Int(d.column);
    w.Key("endLine");
    w.Int(d.line);
    w.Key("endColumn");
    w.Int(d.column + 1);
    w.Key("message");
    w.String(d.message);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  std::string out = w.Take();
  out += '\n';
  return platform::WriteStdout(out);
}

base::Result<void> runCheck(Args args) {
  FlagSet flags("check");
  // The IDE checks a copy of an unsaved buffer in the temporary folder and
  // names the edited file's folder here, where its modules lie.
  std::string* baseDir = flags.Text("base-dir", "", std::string(msg::CheckBaseDirHelp));
  auto path = FlagsAndPath(flags, args, msg::CheckUsage);
  if (!path) return std::move(path).error();
  auto source = ReadSource(*path);
  if (!source) return std::move(source).error();

  std::vector<Diagnostic> diagnostics;
  bool ok = false;
  lexer::Lexer lex(*path, *source);
  parser::Parser parse(*path, lex);
  auto program = parse.Parse();
  if (const auto& e = parse.LexFailure()) {
    diagnostics.push_back({"lex", "error", e->Pos.Line, e->Pos.Column, e->Message});
  } else if (!program) {
    const parser::ParseError& e = program.error();
    diagnostics.push_back({"parse", "error", e.Pos.Line, e.Pos.Column, e.Message});
  } else {
    ok = true;
    for (LintWarning& w : LintProgram(**program)) {
      diagnostics.push_back({"lint", "warning", w.Line, w.Column, std::move(w.Message)});
    }
    for (LintWarning& w : ShadowWarnings(**program, *path, *baseDir)) {
      diagnostics.push_back({"lint", "warning", w.Line, w.Column, std::move(w.Message)});
    }
    // Trees live for the whole run; tearing this one down node by node
    // would only delay the exit.
    (void)program->release();
  }
  if (auto written = writeResult(ok, diagnostics); !written) return written;
  // A failed check ends with exit code 1 but no error line: the findings
  // are in the JSON. Output is unbuffered, so nothing is lost.
  if (!ok) std::_Exit(1);
  return {};
}

}  // namespace brumo::cmd
