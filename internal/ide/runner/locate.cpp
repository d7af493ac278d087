// Finding `brumo`, and the variable records forwarded from its snapshot.
#include "internal/base/format.h"
#include "internal/ide/runner/messages.h"
#include "internal/ide/runner/runner.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

namespace brumo::ide::runner {

// The program's name on this host (no ".exe" on Linux).
constexpr std::string_view BrumoName = "brumo";

// Finds the brumo program and reduces the variable records of a snapshot to the fields the front
// end gets. Locate tries fixed places in order and returns the first hit, which
// Runner::LocateBrumo then keeps. FilterVarEntries rebuilds the records by recursion through
// filterChild, so a field not copied by name there does not reach the front end.
static bool isFileThere(const std::string& path) {
  platform::FileKind kind = platform::StatPath(path);
  return kind != platform::FileKind::Missing && kind != platform::FileKind::Folder;
}

// Tries the folder of the running executable, then ../brumo-lang beside the working folder, then
// the program search. A missing path or a folder of that name does not count as a hit.
base::Result<std::string> Locate() {
  if (auto exe = platform::ExecutablePath()) {
    std::string candidate = platform::JoinPath(platform::DirName(*exe), std::string(BrumoName));
    if (isFileThere(candidate)) return candidate;
  }
  if (auto wd = platform::WorkingDir()) {
    std::string candidate = platform::JoinPath(*wd, "../brumo-lang/" + std::string(BrumoName));
    if (isFileThere(candidate)) return candidate;
  }
  if (auto found = platform::FindProgram(BrumoName)) {
    auto abs = platform::AbsolutePath(*found);
    // A path that cannot be made absolute is still returned as found.
    return abs ? *abs : *found;
  }
  return base::Error(std::string(msg::NotFound));
}

static Json filterChild(const Json& c, bool top) {
  Json out = Json::object();
  if (!c.is_object()) return out;
  auto copy = [&](const char* key, Json fallback) {
    // The fallback stands in for an absent key; a key present with null keeps its null.
    out[key] = c.contains(key) ? c[key] : fallback;
  };
  // Top-level records are variables with a name; nested ones are identified by key and carry
  // neither "konstante" nor an origin.
  if (top) {
    copy("name", "");
  } else {
    copy("key", "");
  }
  copy("type", "");
  copy("size", nullptr);
  copy("value", "");
  if (top) {
    copy("konstante", false);
    const Json origin = c.value("origin", Json());
    if (origin.is_object()) {
      out["origin"] = Json{{"line", origin.value("line", Json(0))},
                           {"column", origin.value("column", Json(0))}};
    } else {
      out["origin"] = nullptr;
    }
  }
  // An empty list is left out, so "children" in the result means at least one child.
  if (c.contains("children") && c["children"].is_array() && !c["children"].empty()) {
    Json children = Json::array();
    for (const Json& child : c["children"]) children.push_back(filterChild(child, false));
    out["children"] = std::move(children);
  }
  if (c.contains("childrenTruncated") && c["childrenTruncated"] == true) {
    out["childrenTruncated"] = true;
  }
  return out;
}

// Expects an array, which readStdout checks before the call; an element that is not an object
// becomes an empty object.
Json FilterVarEntries(const Json& entries) {
  Json out = Json::array();
  for (const Json& e : entries) out.push_back(filterChild(e, true));
  return out;
}

}  // namespace brumo::ide::runner
