// Finding a module's file in the workspace and scanning its exports.
#include "internal/ide/symbols/symbols.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/symbols/messages.h"
#include "internal/ide/workspace/workspace.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"

#include <utf8proc.h>

#include <algorithm>

namespace brumo::ide::symbols {

// Finds the file of a module in the workspace and lists the names it exports, as JSON. A request
// checks the module name, tries the cache, then looks in the root folder and after that through
// its subfolders, and hands the file's text to a line scanner that keeps no state between calls.
// The scanner collects `///` lines and attaches them to the `teile` declaration right below.
// Results are cached by module name and reused while the file's modification time is unchanged;
// invalidation drops them by path. Both operations take the same lock, which a lookup holds
// through search and reading.
static bool isLetter(char32_t c) {
  switch (utf8proc_category(static_cast<int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

// Wider than the decimal digits: letter-like and other numbers count too, such as "Ⅳ" or "²".
static bool isNumber(char32_t c) {
  switch (utf8proc_category(static_cast<int32_t>(c))) {
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// The length in bytes of the module-name form at the start of s; 0 if none.
static size_t nameLength(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Malformed UTF-8 ends the name instead of being decoded into a replacement character.
    if (!base::ValidRuneAt(s, i)) break;
    size_t len = 1;
    char32_t c = base::DecodeRune(s, i, len);
    // A number may not come first: "x2" gives 2 bytes, "2x" gives 0.
    bool ok = c == '_' || isLetter(c) || (i > 0 && isNumber(c));
    if (!ok) break;
    i += len;
  }
  return i;
}

// The form must cover the whole text. "a.b" stops after 1 of 3 bytes and is refused, so no dot or
// separator gets into the file name built from it.
bool ValidModuleName(const std::string& name) {
  return !name.empty() && nameLength(name) == name.size();
}

static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\r'; }

// "teile" blank kind blank name at the line's start (after blanks); the
// kind and name, or nothing.
static std::optional<std::pair<std::string, std::string>> declaration(std::string_view line) {
  // Both helpers eat from the front of `line`; on a mismatch they leave it untouched, which lets
  // the kinds be tried in turn.
  auto skipBlanks = [&](bool required) {
    size_t n = 0;
    while (n < line.size() && isBlank(line[n])) ++n;
    if (required && n == 0) return false;
    line.remove_prefix(n);
    return true;
  };
  auto word = [&](std::string_view w) {
    if (line.substr(0, w.size()) != w) return false;
    line.remove_prefix(w.size());
    return true;
  };
  skipBlanks(false);
  if (!word("teile") || !skipBlanks(true)) return std::nullopt;
  std::string kind;
  for (std::string_view k : {"funktion", "klasse", "fest"}) {
    if (word(k)) {
      kind = k;
      break;
    }
  }
  // The required blank rejects longer words: "klassen X" matches "klasse" but then meets "n".
  if (kind.empty() || !skipBlanks(true)) return std::nullopt;
  // Whatever follows the name is ignored, so "doppelt(x) {" yields "doppelt".
  size_t n = nameLength(line);
  if (n == 0) return std::nullopt;
  return std::make_pair(kind, std::string(line.substr(0, n)));
}

static std::string trimBlanks(std::string_view s) { return std::string(base::TrimWhiteSpace(s)); }

base::Result<Json> ExtractSymbols(const std::string& source) {
  Json found = Json::array();
  std::vector<std::string> pending;
  size_t begin = 0;
  int64_t lineNo = 0;
  while (begin < source.size()) {
    size_t nl = source.find('\n', begin);
    if (nl == std::string::npos) nl = source.size();
    std::string_view line(source.data() + begin, nl - begin);
    // Steps past the newline. A last line without one is still scanned, and a final newline does
    // not produce an extra empty line.
    begin = nl + 1;
    ++lineNo;
    // One overlong line fails the whole scan; symbols found before it are not returned.
    if (line.size() > MaxLineBytes) return base::Error(base::Format(msg::LineTooLong, lineNo));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string t = trimBlanks(line);
    if (t.rfind("///", 0) == 0) {
      pending.push_back(trimBlanks(std::string_view(t).substr(3)));
      continue;
    }
    if (!t.empty()) {
      if (auto decl = declaration(line)) {
        std::string doc;
        // Doc lines are joined with newlines and none at the end: "/// A" and "/// B" become
        // "A\nB".
        for (size_t i = 0; i < pending.size(); ++i) doc += (i ? "\n" : "") + pending[i];
        found.push_back(Json{{"name", decl->second},
                             {"kind", decl->first},
                             {"doc", std::move(doc)},
                             {"line", lineNo}});
      }
    }
    // Any line other than a doc line ends the block, so a blank line between comment and
    // declaration detaches the comment.
    pending.clear();
  }
  // No exports is reported as null, not as an empty array.
  if (found.empty()) return Json();
  return found;
}

namespace {
// Depth-first in lexical order, skipping dependency, build and dot folders
// and folders too deep below the root.
struct Finder {
  std::string root, wanted;
  std::optional<std::string> found;

  void walk(const std::string& folder, int depth) {
    auto names = platform::ListDir(folder);
    if (!names) return;
    for (const std::string& name : *names) {
      // Checked for each entry so that a hit deep down also stops the loops of the folders above
      // it.
      if (found) return;
      std::string path = platform::JoinPath(folder, name);
      auto info = platform::Stat(path, false);
      if (!info) continue;
      if (info->Kind == platform::FileKind::Folder) {
        if (name[0] == '.' || name == "node_modules" || name == "build") continue;
        // The folder's path below the root holds depth separators.
        if (depth >= MaxFolderDepth) continue;
        // The root is walked at depth 0, so folders down to MaxFolderDepth are still searched but
        // their subfolders are not.
        walk(path, depth + 1);
        continue;
      }
      if (name == wanted) found = path;
    }
  }
};
}  // namespace

base::Result<Json> Symbols::ListUserModuleSymbols(const std::string& module) {
  if (!ValidModuleName(module)) return base::Error(std::string(msg::BadModuleName));
  std::lock_guard<std::mutex> lock(mu);
  if (auto it = cache.find(module); it != cache.end()) {
    auto info = platform::Stat(it->second.path);
    if (info && info->ModSeconds == it->second.modSeconds &&
        info->ModNanos == it->second.modNanos) {
      return it->second.symbols;
    }
    // The file changed or is gone, so the search starts afresh and can find it in a new place.
    cache.erase(it);
  }
  const std::string root = ws.Root();
  if (root.empty()) return Json();
  std::string path = platform::JoinPath(root, module + ".brm");
  // A file directly in the root wins over one of the same name deeper down and saves the walk.
  if (!platform::Stat(path, false)) {
    Finder f{root, module + ".brm", std::nullopt};
    f.walk(root, 0);
    // Not found is null, not an error, and is not cached, so a file created later is found by the
    // next call.
    if (!f.found) return Json();
    path = *f.found;
  }
  // The time is taken before reading: if the file is written in between, the stored time is the
  // older one and the next call scans again.
  auto info = platform::Stat(path);
  if (!info) return info.error();
  auto source = platform::ReadFile(path);
  if (!source) return source.error();
  auto symbols = ExtractSymbols(*source);
  if (!symbols) return symbols.error();
  cache[module] = CacheEntry{path, info->ModSeconds, info->ModNanos, *symbols};
  return symbols;
}

static std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void Symbols::Invalidate(const std::string& path) {
  if (path.empty()) return;
  auto abs = platform::AbsolutePath(path);
  const std::string key = lower(abs ? *abs : path);
  std::lock_guard<std::mutex> lock(mu);
  // Matches the file's path, not the module name. Case is ignored, so a path spelled differently
  // still hits; dropping an entry too many only costs a new scan.
  std::erase_if(cache, [&](const auto& entry) { return lower(entry.second.path) == key; });
}

// The handlers keep a reference to `s`, so it must outlive their use by the dispatcher.
void Bind(Dispatcher& d, Symbols& s) {
  d.Bind("symbols.Symbols.ListUserModuleSymbols", [&s](const Json& a) -> base::Result<Json> {
    auto name = TextArg(a, 0);
    if (!name) return name.error();
    return s.ListUserModuleSymbols(*name);
  });
  d.Bind("symbols.Symbols.Invalidate", [&s](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    s.Invalidate(*path);
    return Json();
  });
}

}  // namespace brumo::ide::symbols
