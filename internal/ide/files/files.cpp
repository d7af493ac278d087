// Single files through the shell's dialogs.
#include "internal/ide/files/files.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/files/messages.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"

namespace brumo::ide::files {

static std::string absolute(const std::string& path) {
  auto abs = platform::AbsolutePath(path);
  return abs ? *abs : path;
}

static Json cancelledResult() { return Json{{"path", ""}, {"content", ""}, {"cancelled", true}}; }

// Every save goes to a new file beside the old one, which is renamed over
// it once written whole: a save that fails (a full disk) leaves the old
// text, and a new file gets 0644, an old one keeps its mode.
static base::Result<void> writeBytes(const std::string& path, const std::string& content) {
  return platform::WriteFileAtomic(path, content, 0644);
}

base::Result<void> Files::guarded(const std::string& path) const {
  if (guard) return guard->Check(path);
  return {};
}

base::Result<Json> Files::OpenFileDialog() {
  if (!ctx) return base::Error(std::string(msg::NotInitialised));
  FileDialogSpec spec{std::string(msg::OpenTitle),
                      "",
                      {{std::string(msg::FilterBrumoBoth), "*.brm;*.brmd"},
                       {std::string(msg::FilterDesigns), "*.brmd"},
                       {std::string(msg::FilterAll), "*.*"}}};
  auto chosen = ctx->OpenFileDialog(spec);
  if (!chosen) return chosen.error();
  if (!*chosen) return cancelledResult();
  return ReadFile(**chosen);
}

base::Result<Json> Files::SaveFileDialog(const std::string& defaultName,
                                         const std::string& content) {
  if (!ctx) return base::Error(std::string(msg::NotInitialised));
  std::string name = defaultName.empty() ? std::string(msg::DefaultName) : defaultName;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  FileFilter brm{std::string(msg::FilterBrumo), "*.brm"};
  FileFilter brmd{std::string(msg::FilterDesigns), "*.brmd"};
  FileFilter all{std::string(msg::FilterAll), "*.*"};
  const bool design = lower.size() >= 5 && lower.compare(lower.size() - 5, 5, ".brmd") == 0;
  FileDialogSpec spec{
      std::string(msg::SaveTitle), name,
      design ? std::vector<FileFilter>{brmd, brm, all} : std::vector<FileFilter>{brm, brmd, all}};
  auto chosen = ctx->SaveFileDialog(spec);
  if (!chosen) return chosen.error();
  if (!*chosen) return cancelledResult();
  if (auto g = guarded(**chosen); !g) return g.error();
  if (auto w = writeBytes(**chosen, content); !w) {
    return base::Error(base::Format(msg::NotWritable, w.error().Text()));
  }
  std::string path = absolute(**chosen);
  if (symbols) symbols->Invalidate(path);
  return Json{{"path", path}, {"content", content}, {"cancelled", false}};
}

base::Result<Json> Files::ReadFile(const std::string& path) {
  // The page names files by UTF-8 texts: another name would come back as a
  // different path, so saving would write elsewhere.
  if (!base::ValidUTF8(path)) return base::Error(base::Format(msg::NameNotUtf8, path));
  if (auto g = guarded(path); !g) return g.error();
  auto bytes = platform::ReadFile(path);
  if (!bytes) return base::Error(base::Format(msg::NotReadable, bytes.error().Text()));
  Json result{{"path", absolute(path)}, {"cancelled", false}};
  if (base::ValidUTF8(*bytes)) {
    result["content"] = std::move(*bytes);
    return result;
  }
  // The page holds UTF-8 text only: it gets U+FFFD for each byte it cannot
  // hold and opens the file read-only, since saving that text would replace
  // the bytes for good.
  std::string shown;
  base::AppendReplacingInvalid(shown, *bytes);
  result["content"] = std::move(shown);
  result["readOnly"] = true;
  return result;
}

// Whether a file is there whose bytes are not UTF-8. Any text the page
// sends for it went through U+FFFD, so writing it would lose the bytes.
static bool holdsOtherEncoding(const std::string& path) {
  if (platform::StatPath(path) != platform::FileKind::File) return false;
  auto bytes = platform::ReadFile(path);
  return bytes && !base::ValidUTF8(*bytes);
}

base::Result<void> Files::WriteFile(const std::string& path, const std::string& content) {
  if (path.empty()) return base::Error(std::string(msg::PathMissing));
  if (auto g = guarded(path); !g) return g.error();
  if (holdsOtherEncoding(path)) {
    return base::Error(base::Format(msg::KeptNotUtf8, path.substr(path.rfind('/') + 1)));
  }
  if (auto w = writeBytes(path, content); !w) return w;
  if (symbols) symbols->Invalidate(absolute(path));
  return {};
}

void Bind(Dispatcher& d, Files& f) {
  const std::string p = "files.Files.";
  d.Bind(p + "OpenFileDialog", [&f](const Json&) { return f.OpenFileDialog(); });
  d.Bind(p + "SaveFileDialog", [&f](const Json& a) -> base::Result<Json> {
    auto name = TextArg(a, 0);
    if (!name) return name.error();
    auto content = TextArg(a, 1);
    if (!content) return content.error();
    return f.SaveFileDialog(*name, *content);
  });
  d.Bind(p + "ReadFile", [&f](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    return f.ReadFile(*path);
  });
  d.Bind(p + "WriteFile", [&f](const Json& a) -> base::Result<Json> {
    auto path = TextArg(a, 0);
    if (!path) return path.error();
    auto content = TextArg(a, 1);
    if (!content) return content.error();
    return Answer(f.WriteFile(*path, *content));
  });
}

}  // namespace brumo::ide::files
