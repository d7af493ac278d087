// The workspace service: the folder the user opened, and listing, creating,
// renaming, deleting and searching inside it.
#pragma once

#include <string>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::ide {
class Dispatcher;
}

namespace brumo::ide::workspace {

// Limits of the text search.
inline constexpr size_t MaxSearchFiles = 5000;
inline constexpr size_t MaxMatches = 500;
inline constexpr int64_t MaxSearchFileBytes = 2 * 1024 * 1024;
inline constexpr size_t BinaryProbeBytes = 1024;  // a zero byte here: not text
inline constexpr size_t MaxLineTextRunes = 250;

// Entry: {"name", "path", "isDir", "children" (left out when empty)}; a
// listing also has "skippedNames", the number of names left out because
// they are not UTF-8 (left out when 0).
// As the PathGuard of the file service it refuses a file that lies in the
// workspace by name but leads out of it through a link, as ListDir refuses
// such a folder; a file outside the workspace (opened through the dialog)
// passes.
class Workspace : public PathGuard {
 public:
  base::Result<Json> OpenWorkspaceDialog();
  base::Result<Json> SetRoot(const std::string& path);
  std::string Root() const { return root; }
  base::Result<Json> ListDir(const std::string& path);
  base::Result<std::string> CreateFile(const std::string& parentDir, const std::string& name);
  base::Result<std::string> CreateDir(const std::string& parentDir, const std::string& name);
  // The renamed pairs {"oldPath", "newPath"}, the partner .brm/.brmd file's
  // second; null when the name is unchanged.
  base::Result<Json> Rename(const std::string& path, const std::string& newName);
  base::Result<void> Delete(const std::string& path);
  // {"matches": [{"path", "line", "column", "lineText"}], "truncated", "files"}
  base::Result<Json> Search(const std::string& query);
  base::Result<Json> SearchIn(const std::string& dir, const std::string& query);
  void SetContext(Context* c) { ctx = c; }

  // The absolute, normalised path when it lies inside the workspace (the
  // root itself included); "kein Workspace geöffnet" or "Pfad liegt
  // außerhalb des Workspace" otherwise. ".." parts are resolved first, and
  // links are followed for the test (the last part only with followLast,
  // for a folder that something is made in).
  base::Result<std::string> Guard(const std::string& path, bool followLast = false) const;
  base::Result<void> Check(const std::string& path) const override;

 private:
  Context* ctx = nullptr;
  std::string root;  // changed only by the front end, one call at a time
};

// Whether the absolute, normalised path equals root or lies below it.
bool Inside(const std::string& root, const std::string& path);

// The absolute path with its links resolved: the real path of its nearest
// existing ancestor, joined with the parts that do not exist yet. The last
// part stays as it is unless followLast.
std::string Resolved(const std::string& abs, bool followLast);

// Binds "workspace.Workspace.<Method>".
void Bind(Dispatcher& d, Workspace& w);

}  // namespace brumo::ide::workspace
