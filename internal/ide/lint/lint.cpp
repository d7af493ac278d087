// `brumo check` on a copy of the buffer, its JSON reduced to the records the
// editor shows.
#include "internal/ide/lint/lint.h"

#include "internal/base/format.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/lint/messages.h"
#include "internal/ide/runner/runner.h"
#include "internal/ide/temp.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

namespace brumo::ide::lint {

namespace {
// Removes the temporary file whatever the outcome.
struct RemoveOnExit {
  std::string path;
  ~RemoveOnExit() { (void)platform::Remove(path); }
};
}  // namespace

// The fields of one diagnostic the front end gets ("severity" stays behind).
static base::Result<Json> decode(const std::string& out) {
  auto parsed = ParseJson(out);
  if (!parsed || !parsed->is_object()) {
    return base::Error(base::Format(msg::BadJson, msg::NoObject));
  }
  Json& doc = *parsed;
  Json result{{"ok", BoolField(doc, "ok")}, {"diagnostics", nullptr}};
  const Json& list = doc.contains("diagnostics") ? doc["diagnostics"] : Json();
  if (list.is_array()) {
    result["diagnostics"] = Json::array();
    for (const Json& d : list) {
      if (!d.is_object()) return base::Error(base::Format(msg::BadJson, msg::NoObject));
      result["diagnostics"].push_back(Json{{"phase", TextField(d, "phase")},
                                           {"line", IntField(d, "line")},
                                           {"column", IntField(d, "column")},
                                           {"endLine", IntField(d, "endLine")},
                                           {"endColumn", IntField(d, "endColumn")},
                                           {"message", TextField(d, "message")}});
    }
  }
  return result;
}

base::Result<Json> Linter::CheckCode(const std::string& code, const std::string& originPath) {
  auto brumo = runner.LocateBrumo();
  if (!brumo) return brumo.error();
  auto file = platform::MakeTempFile("brumo-check-", ".brm");
  if (!file) return base::Error(base::Format(msg::TempFile, file.error().Text()));
  RemoveOnExit remove{*file};
  if (auto w = WriteWholeFile(*file, code); !w) return w.error();

  platform::ProgramSpec spec;
  spec.Args = {*brumo, "check"};
  if (!originPath.empty()) {
    auto abs = platform::AbsolutePath(originPath);
    spec.Args.push_back("--base-dir=" + platform::DirName(abs ? *abs : originPath));
  }
  spec.Args.push_back(*file);
  spec.TimeoutMs = deadline.count();
  auto ran = platform::RunProgram(spec);
  if (!ran) {
    // Killed at the deadline: nothing usable was printed.
    if (ran.error().Kind == platform::RunFailure::TimedOut) {
      return base::Error(base::Format(msg::CheckFailed, ""));
    }
    return base::Error(ran.error().Text);
  }
  if (ran->ExitCode != 0 && ran->Stdout.empty()) {
    return base::Error(base::Format(msg::CheckFailed, ran->Stderr));
  }
  return decode(ran->Stdout);
}

void Bind(Dispatcher& d, Linter& l) {
  d.Bind("linter.Linter.CheckCode", [&l](const Json& a) -> base::Result<Json> {
    auto code = TextArg(a, 0);
    if (!code) return code.error();
    auto origin = OptionalTextArg(a, 1);
    if (!origin) return origin.error();
    return l.CheckCode(*code, *origin);
  });
}

}  // namespace brumo::ide::lint
