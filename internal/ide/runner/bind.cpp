// The runner's methods as the front end calls them.
#include "internal/ide/dispatcher.h"
#include "internal/ide/runner/runner.h"

namespace brumo::ide::runner {

// Registers the runner's operations with the dispatcher under names that begin with
// "runner.Runner.", so that a call by name ends in a call on one Runner. Handlers that need text
// take it by position, return the first argument error before the runner is touched, and otherwise
// hand the method's result through Answer. The handlers hold the runner by reference, so it must
// outlive every call the dispatcher can still make.
void Bind(Dispatcher& d, Runner& r) {
  const std::string p = "runner.Runner.";
  d.Bind(p + "RunFileStreaming", [&r](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    return Answer(r.RunFileStreaming(*path));
  });
  d.Bind(p + "RunCodeStreaming", [&r](const Json& a) -> base::Result<Json> {
    auto code = TextArg(a, 0);
    if (!code) return code.error();
    // Position 1 is the path the code came from. The runner takes an empty origin as "no file yet"
    // and then uses the temporary copy's folder as base folder.
    auto origin = OptionalTextArg(a, 1);
    if (!origin) return origin.error();
    return Answer(r.RunCodeStreaming(*code, *origin));
  });
  d.Bind(p + "RunBuildFileStreaming", [&r](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    return Answer(r.RunBuildFileStreaming(*path));
  });
  d.Bind(p + "RunCodeBuildStreaming", [&r](const Json& a) -> base::Result<Json> {
    auto code = TextArg(a, 0);
    if (!code) return code.error();
    auto origin = OptionalTextArg(a, 1);
    if (!origin) return origin.error();
    return Answer(r.RunCodeBuildStreaming(*code, *origin));
  });
  d.Bind(p + "BuildFileToDist", [&r](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    return Answer(r.BuildFileToDist(*path));
  });
  d.Bind(p + "SendInput", [&r](const Json& a) -> base::Result<Json> {
    auto line = TextArg(a, 0);
    if (!line) return line.error();
    return Answer(r.SendInput(*line));
  });
  d.Bind(p + "Cancel", [&r](const Json&) { return Answer(r.Cancel()); });
  d.Bind(p + "LocateBrumo", [&r](const Json&) { return Answer(r.LocateBrumo()); });
  d.Bind(p + "ShowInFolder", [&r](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    return Answer(r.ShowInFolder(*path));
  });
}

}  // namespace brumo::ide::runner
