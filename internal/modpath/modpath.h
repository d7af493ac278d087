// The module-file search that the interpreter, `check` and the native
// compiler share: which files `nutze NAME` may mean, in which order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brumo::modpath {

// The paths to try, in order: base/NAME.brm, base/NAME/NAME.brm, and, when
// `lib` is not empty, lib/NAME.brm, lib/NAME/NAME.brm. Each is joined and
// cleaned; with an empty base the first two are relative.
std::vector<std::string> Candidates(const std::string& base, const std::string& lib,
                                    const std::string& name);

// The folder "lib" beside the running executable, or empty when the
// executable's path is unknown.
std::string BibliothekNebenExe();

// The first candidate that exists and is no folder (links followed), made
// absolute against the working folder (as it stands if that fails); nullopt
// when none exists.
std::optional<std::string> Resolve(const std::string& base, const std::string& lib,
                                   const std::string& name);

}  // namespace brumo::modpath
