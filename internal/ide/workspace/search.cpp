// A bounded, case-blind text search over a folder tree.
#include "internal/ide/workspace/search.h"

#include "internal/base/utf8.h"
#include "internal/ide/workspace/messages.h"
#include "internal/ide/workspace/workspace.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"

#include <utf8proc.h>

#include <array>
#include <vector>

namespace brumo::ide::workspace {

std::string LowerText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    char32_t c = base::DecodeRune(text, i, len);
    base::AppendUTF8(out, static_cast<char32_t>(utf8proc_tolower(static_cast<int32_t>(c))));
    i += len;
  }
  return out;
}

namespace {

constexpr std::array<std::string_view, 15> SkippedExtensions = {
    ".exe", ".dll", ".a",   ".o",   ".so",  ".png", ".jpg", ".jpeg",
    ".gif", ".ico", ".wav", ".mp3", ".ogg", ".zip", ".pdf"};

bool skippedFolder(const std::string& name) {
  return name.empty() || name[0] == '.' || name == "node_modules" || name == "build" ||
         name == "dist";
}

bool skippedExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = LowerText(name.substr(dot));
  for (std::string_view s : SkippedExtensions) {
    if (ext == s) return true;
  }
  return false;
}

struct Search {
  std::string needle;
  std::string realFolder;  // the searched folder with its links resolved
  Json matches = Json::array();
  bool truncated = false;
  int64_t files = 0;

  // Looks for the needle in each line until the result is full.
  void searchText(const std::string& path, const std::string& content) {
    size_t begin = 0;
    int64_t lineNo = 0;
    while (begin <= content.size() && !truncated) {
      size_t nl = content.find('\n', begin);
      if (nl == std::string::npos) nl = content.size();
      std::string line = content.substr(begin, nl - begin);
      begin = nl + 1;
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      searchLine(path, lineNo, line);
      if (nl == content.size()) break;
    }
  }

  void searchLine(const std::string& path, int64_t lineNo, const std::string& line) {
    // Lower-case code point by code point, remembering where each began,
    // so that the hit's column counts code points of the original line.
    std::string lowered;
    std::vector<int64_t> runeAt;
    int64_t runes = 0;
    for (size_t i = 0; i < line.size(); ++runes) {
      size_t len = 1;
      char32_t c = base::DecodeRune(line, i, len);
      base::AppendUTF8(lowered, static_cast<char32_t>(utf8proc_tolower(static_cast<int32_t>(c))));
      runeAt.resize(lowered.size(), runes);
      i += len;
    }
    size_t at = lowered.find(needle);
    if (at == std::string::npos) return;
    std::string text = line;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    std::u32string cps = base::DecodeUTF8(text);
    if (cps.size() > MaxLineTextRunes) {
      text = base::EncodeUTF8(std::u32string_view(cps).substr(0, MaxLineTextRunes)) +
             std::string(msg::Ellipsis);
    }
    matches.push_back(Json{{"path", path},
                           {"line", lineNo},
                           {"column", runeAt[at] + 1},
                           {"lineText", std::move(text)}});
    if (matches.size() >= MaxMatches) truncated = true;
  }

  // Reads `from` (the entry itself, or the file its link leads to) and
  // reports the hits under the entry's path.
  void searchFile(const std::string& path, const std::string& from, const std::string& name) {
    if (skippedExtension(name)) return;
    auto info = platform::Stat(from);
    if (!info || info->Size > MaxSearchFileBytes) return;
    auto content = platform::ReadFile(from);
    if (!content) return;
    if (content->substr(0, BinaryProbeBytes).find('\0') != std::string::npos) return;
    if (static_cast<size_t>(files) >= MaxSearchFiles) {
      truncated = true;
      return;
    }
    ++files;
    searchText(path, *content);
  }

  void walk(const std::string& folder) {
    auto names = platform::ListDir(folder);  // sorted by bytes
    if (!names) return;
    for (const std::string& name : *names) {
      if (truncated) return;
      // A hit's path must be a UTF-8 text that the page can open: the
      // explorer leaves such names out too.
      if (!base::ValidUTF8(name)) continue;
      std::string path = platform::JoinPath(folder, name);
      auto info = platform::Stat(path, false);
      if (!info) continue;
      if (info->Kind == platform::FileKind::Folder) {
        if (!skippedFolder(name)) walk(path);
        continue;
      }
      if (info->Kind == platform::FileKind::File) {
        searchFile(path, path, name);
        continue;
      }
      // A link is searched when it leads to a file inside the searched
      // folder: the search shows nothing that the path guard would refuse.
      // Linked folders are not entered, so a loop of links cannot trap the
      // walk.
      std::string real = Resolved(path, true);
      if (Inside(realFolder, real) && platform::StatPath(real) == platform::FileKind::File) {
        searchFile(path, real, name);
      }
    }
  }
};

}  // namespace

base::Result<Json> SearchFolder(const std::string& folder, const std::string& query) {
  std::string trimmed(base::TrimWhiteSpace(query));
  if (base::DecodeUTF8(trimmed).size() < 2) return base::Error(std::string(msg::QueryTooShort));
  Search s;
  s.needle = LowerText(trimmed);
  s.realFolder = Resolved(folder, true);
  s.walk(folder);
  return Json{{"matches", std::move(s.matches)}, {"truncated", s.truncated}, {"files", s.files}};
}

}  // namespace brumo::ide::workspace
