// The module-file search.
#include "internal/modpath/modpath.h"

#include "internal/platform/platform.h"

namespace brumo::modpath {

// Joins parts, dropping empty ones, and cleans the result.
static std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return platform::CleanPath(b);
  return platform::JoinPath(a, b);
}

std::vector<std::string> Candidates(const std::string& base, const std::string& lib,
                                    const std::string& name) {
  const std::string file = name + ".brm";
  // The order is the precedence, since Resolve stops at the first hit: for "m", base/m.brm hides
  // base/m/m.brm, and both hide the lib pair.
  std::vector<std::string> out = {join(base, file), join(join(base, name), file)};
  if (!lib.empty()) {
    out.push_back(join(lib, file));
    out.push_back(join(join(lib, name), file));
  }
  return out;
}

std::string BibliothekNebenExe() {
  auto exe = platform::ExecutablePath();
  // Passed on as `lib`, the empty string makes Candidates leave out the lib pair.
  if (!exe) return "";
  return platform::JoinPath(platform::DirName(*exe), "lib");
}

std::optional<std::string> Resolve(const std::string& base, const std::string& lib,
                                   const std::string& name) {
  for (const std::string& c : Candidates(base, lib, name)) {
    const platform::FileKind k = platform::StatPath(c);
    if (k == platform::FileKind::Missing || k == platform::FileKind::Folder) continue;
    auto abs = platform::AbsolutePath(c);
    // The search ends at this candidate even when AbsolutePath fails; falling through to the next
    // one would pick a file of lower precedence.
    return abs ? *abs : c;
  }
  return std::nullopt;
}

}  // namespace brumo::modpath
