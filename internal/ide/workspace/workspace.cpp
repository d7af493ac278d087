// The workspace folder: the path guard, listings, and changes inside it.
#include "internal/ide/workspace/workspace.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/workspace/messages.h"
#include "internal/ide/workspace/search.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace brumo::ide::workspace {

// Keeps one root folder and carries out listings, searches and changes for the page, which reaches
// them through the handlers bound at the end. Paths are first made absolute and then compared with
// the root, by name and again with links resolved; changes go through Guard, and new names also
// through the name rule. The path handed on is the one by name, not the resolved one, so the page
// sees the paths it knows. Failures come back as results with a German text or the platform's own
// error.
bool Inside(const std::string& root, const std::string& path) {
  if (path == root) return true;
  // The general test would look for a second slash after "/" and refuse "/etc".
  if (root == "/") return !path.empty() && path[0] == '/';
  // The slash after the root matters: without it "/work2/a" would count as inside "/work".
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

// Renaming or deleting a link acts on the link, not on what it points to:
// hence the last part only with followLast.
std::string Resolved(const std::string& abs, bool followLast) {
  // Without followLast the last part is set aside in tail and put back unresolved.
  std::string head = followLast ? abs : platform::DirName(abs);
  std::string tail = followLast ? "" : "/" + abs.substr(abs.rfind('/') + 1);
  // realpath fails on a path that does not exist yet, so parts move from head to tail until an
  // existing folder is found. With "/w/link/new/a.txt" and no "new", head becomes "/w/link" and
  // tail "/new/a.txt"; the result is the link's target plus that tail.
  while (true) {
    // With a null buffer realpath allocates the result, which has to be freed here once it is
    // copied.
    if (char* real = ::realpath(head.c_str(), nullptr)) {
      std::string r(real);
      std::free(real);
      // Keeps "/" plus "/x" from becoming "//x", which Inside would not match with other paths.
      if (r == "/" && !tail.empty()) return tail;
      return r + tail;
    }
    if (head == "/" || head.empty()) return abs;
    tail = "/" + head.substr(head.rfind('/') + 1) + tail;
    head = platform::DirName(head);
  }
}

// Inside the workspace by name and, with every link resolved, in fact.
static bool insideReally(const std::string& root, const std::string& abs, bool followLast) {
  if (!Inside(root, abs)) return false;
  // The root may be a link itself. Without followLast it would stay unresolved and so seem to lie
  // outside its own resolved path.
  if (abs == root) return true;
  // Both sides are resolved, so a root reached through a link still matches its contents.
  return Inside(Resolved(root, true), Resolved(abs, followLast));
}

// Returns the absolute path by name. With followLast a link as the last part must lead inside too;
// without it only the folder that holds the link is tested.
base::Result<std::string> Workspace::Guard(const std::string& path, bool followLast) const {
  if (root.empty()) return base::Error(std::string(msg::NoWorkspace));
  // AbsolutePath cleans the path lexically, so "root/sub/.." is the root and
  // "root/../x" lies outside before the test is made.
  auto abs = platform::AbsolutePath(path);
  if (!abs) return abs.error();
  if (!insideReally(root, *abs, followLast)) return base::Error(std::string(msg::Outside));
  return *abs;
}

// Refuses just one case: a path that is inside the root by name but leads out of it through a
// link. Without a workspace, or for a path outside by name, it has no objection.
base::Result<void> Workspace::Check(const std::string& path) const {
  if (root.empty()) return {};
  auto abs = platform::AbsolutePath(path);
  if (!abs || !Inside(root, *abs)) return {};
  if (!insideReally(root, *abs, true)) return base::Error(std::string(msg::Outside));
  return {};
}

// Hidden from listings: dot names, dependency and build folders.
static bool hiddenInListing(const std::string& name) {
  return name.empty() || name[0] == '.' || name == "node_modules" || name == "build";
}

// Lets a new name be one path part only, so that joining it to a folder gives a direct child of
// that folder. Names of blanks alone count as empty.
static base::Result<void> nameRule(const std::string& name) {
  if (base::TrimWhiteSpace(name).empty()) return base::Error(std::string(msg::NameEmpty));
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    return base::Error(std::string(msg::NameSeparator));
  }
  // A zero byte would end the name where the system reads it, so the file
  // made would be another one than the path answered.
  if (name == "." || name == ".." || name.find('\0') != std::string::npos) {
    return base::Error(std::string(msg::NameInvalid));
  }
  return {};
}

static std::string baseName(const std::string& path) {
  if (path == "/") return "/";
  return path.substr(path.rfind('/') + 1);
}

// Lists one level; deeper folders need a call of their own. A folder with nothing to show has no
// "children" field, and "skippedNames" appears only when it is above 0.
static base::Result<Json> listing(const std::string& folder) {
  auto info = platform::Stat(folder);
  if (!info) return info.error();
  if (info->Kind != platform::FileKind::Folder) {
    return base::Error(base::Format(msg::NotADir, folder));
  }
  auto names = platform::ListDir(folder);
  if (!names) return names.error();
  struct Item {
    std::string lower;
    Json entry;
    bool dir;
  };
  std::vector<Item> items;
  // The page names entries by UTF-8 texts: another name would come back as
  // a different path, so it could be neither opened, renamed nor deleted.
  // Such names are left out and counted for the explorer's notice.
  int64_t skipped = 0;
  for (const std::string& name : *names) {
    if (hiddenInListing(name)) continue;
    if (!base::ValidUTF8(name)) {
      ++skipped;
      continue;
    }
    std::string path = platform::JoinPath(folder, name);
    bool dir = platform::StatPath(path) == platform::FileKind::Folder;
    items.push_back({LowerText(name), Json{{"name", name}, {"path", path}, {"isDir", dir}}, dir});
  }
  // Folders come first, then names without regard to case. Names that differ in case alone, such
  // as "A" and "a", keep the order in which ListDir gave them.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.dir != b.dir) return a.dir;
    return a.lower < b.lower;
  });
  Json result{{"name", baseName(folder)}, {"path", folder}, {"isDir", true}};
  if (!items.empty()) {
    Json children = Json::array();
    for (Item& i : items) children.push_back(std::move(i.entry));
    result["children"] = std::move(children);
  }
  if (skipped > 0) result["skippedNames"] = skipped;
  return result;
}

base::Result<Json> Workspace::OpenWorkspaceDialog() {
  if (!ctx) return base::Error(std::string(msg::NotInitialised));
  auto chosen = ctx->FolderDialog(std::string(msg::DialogTitle));
  if (!chosen) return chosen.error();
  // A cancelled dialog is not an error: the answer has an empty path and the old root stays.
  if (!*chosen) return Json{{"name", ""}, {"path", ""}, {"isDir", false}};
  return SetRoot(**chosen);
}

base::Result<Json> Workspace::SetRoot(const std::string& path) {
  auto abs = platform::AbsolutePath(path);
  if (!abs) return abs.error();
  // Tested before root is set, so a refused folder leaves the open workspace as it was.
  if (!base::ValidUTF8(*abs)) return base::Error(base::Format(msg::FolderNotUtf8, *abs));
  root = *abs;
  return listing(root);
}

base::Result<Json> Workspace::ListDir(const std::string& path) {
  auto abs = platform::AbsolutePath(path);
  if (!abs) return abs.error();
  // The guard applies only while a workspace is open; before that, folders can be listed anywhere.
  if (!root.empty() && !insideReally(root, *abs, true)) {
    return base::Error(std::string(msg::Outside));
  }
  return listing(*abs);
}

// The guarded parent joined with a name that passes the name rule.
static base::Result<std::string> target(const Workspace& w, const std::string& parent,
                                        const std::string& name) {
  // The parent's last link is followed because the new entry is made in the folder behind it.
  auto dir = w.Guard(parent, true);
  if (!dir) return dir.error();
  if (auto ok = nameRule(name); !ok) return ok.error();
  return platform::JoinPath(*dir, name);
}

// Gives texts like "open /w/a.txt: Permission denied". The caller passes errno along, as later
// calls may change it.
static base::Error sysError(std::string_view op, const std::string& path, int err) {
  return base::Error(std::string(op) + " " + path + ": " + std::strerror(err));
}

base::Result<std::string> Workspace::CreateFile(const std::string& parentDir,
                                                const std::string& name) {
  auto path = target(*this, parentDir, name);
  if (!path) return path.error();
  // O_EXCL makes the test for an existing entry and the creation one step, so a file that appears
  // in between is neither opened nor emptied.
  int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return base::Error(base::Format(msg::Exists, name));
    return base::Error(base::Format(msg::FileCreate, sysError("open", *path, errno).Text()));
  }
  ::close(fd);
  return path;
}

base::Result<std::string> Workspace::CreateDir(const std::string& parentDir,
                                               const std::string& name) {
  auto path = target(*this, parentDir, name);
  if (!path) return path.error();
  // Looks at the entry itself, so a link that leads nowhere also takes the name.
  if (platform::Stat(*path, false)) return base::Error(base::Format(msg::Exists, name));
  if (auto made = platform::MakeDir(*path, 0755); !made) {
    return base::Error(base::Format(msg::DirCreate, made.error().Text()));
  }
  return path;
}

static std::string lowerExtension(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return LowerText(name.substr(dot));
}

// Uses the same dot rule as lowerExtension but keeps the case: "/w/Main.BRM" gives "/w/Main".
static std::string withoutExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// Answers with the list of old and new paths that really moved, so that the caller can follow both
// files of a pair. An unchanged name gives a null value instead.
base::Result<Json> Workspace::Rename(const std::string& path, const std::string& newName) {
  auto old = Guard(path);
  if (!old) return old.error();
  if (*old == root) return base::Error(std::string(msg::RenameRoot));
  auto to = target(*this, platform::DirName(*old), newName);
  if (!to) return to.error();
  // Has to come before the test for an existing entry, which would find the entry itself.
  if (*to == *old) return Json();
  // rename() silently replaces an existing file, so the name must be free first.
  if (platform::Stat(*to, false)) return base::Error(base::Format(msg::Exists, newName));
  if (::rename(old->c_str(), to->c_str()) != 0) {
    return base::Error(
        base::Format(msg::RenameFailed, sysError("rename", *old + " " + *to, errno).Text()));
  }
  Json pairs = Json::array({Json{{"oldPath", *old}, {"newPath", *to}}});
  // The design file travels with its source file and back.
  const std::string oldExt = lowerExtension(*old), newExt = lowerExtension(*to);
  // Renaming "/w/a.brm" to "/w/b.brm" also moves "/w/a.brmd" to "/w/b.brmd". The partner stays
  // behind when the extension changes, when there is none or when its new name is taken. If its
  // move fails, the main rename still counts and only that pair is reported.
  if (oldExt == newExt && (oldExt == ".brm" || oldExt == ".brmd")) {
    const std::string partnerExt = oldExt == ".brm" ? ".brmd" : ".brm";
    const std::string from = withoutExtension(*old) + partnerExt;
    const std::string into = withoutExtension(*to) + partnerExt;
    if (platform::Stat(from, false) && !platform::Stat(into, false) &&
        ::rename(from.c_str(), into.c_str()) == 0) {
      pairs.push_back(Json{{"oldPath", from}, {"newPath", into}});
    }
  }
  return pairs;
}

base::Result<void> Workspace::Delete(const std::string& path) {
  auto abs = Guard(path);
  if (!abs) return abs.error();
  if (*abs == root) return base::Error(std::string(msg::DeleteRoot));
  // The link itself is examined, so a link to a folder goes to Remove below and the folder's
  // contents are kept.
  auto info = platform::Stat(*abs, false);
  if (!info) return base::Error(base::Format(msg::NotFound, info.error().Text()));
  if (info->Kind == platform::FileKind::Folder) {
    if (auto r = platform::RemoveAll(*abs); !r) {
      return base::Error(base::Format(msg::DirDelete, r.error().Text()));
    }
    return {};
  }
  if (auto r = platform::Remove(*abs); !r) {
    return base::Error(base::Format(msg::FileDelete, r.error().Text()));
  }
  return {};
}

base::Result<Json> Workspace::Search(const std::string& query) {
  if (root.empty()) return base::Error(std::string(msg::NoWorkspace));
  return SearchFolder(root, query);
}

// Searches the given folder independently of root, so no workspace has to be open. The error names
// the folder as the caller wrote it.
base::Result<Json> Workspace::SearchIn(const std::string& dir, const std::string& query) {
  auto abs = platform::AbsolutePath(dir);
  if (!abs) return abs.error();
  if (platform::StatPath(*abs) != platform::FileKind::Folder) {
    return base::Error(base::Format(msg::NotSearchable, dir));
  }
  return SearchFolder(*abs, query);
}

void Bind(Dispatcher& d, Workspace& w) {
  const std::string p = "workspace.Workspace.";
  // fn is copied into the handler because the handler outlives this call, whereas p is needed only
  // while binding. The workspace is held by reference and must live as long as the dispatcher can
  // call it.
  auto one = [&d, &p](const std::string& name, auto fn) {
    d.Bind(p + name, [fn](const Json& a) -> base::Result<Json> {
      auto x = TextArg(a, 0);
      if (!x) return x.error();
      return fn(*x);
    });
  };
  auto two = [&d, &p](const std::string& name, auto fn) {
    d.Bind(p + name, [fn](const Json& a) -> base::Result<Json> {
      auto x = TextArg(a, 0);
      if (!x) return x.error();
      // Arguments are read in order and the first bad one ends the call, so fn runs only with both
      // texts.
      auto y = TextArg(a, 1);
      if (!y) return y.error();
      return fn(*x, *y);
    });
  };
  d.Bind(p + "OpenWorkspaceDialog", [&w](const Json&) { return w.OpenWorkspaceDialog(); });
  d.Bind(p + "Root", [&w](const Json&) -> base::Result<Json> { return Json(w.Root()); });
  one("SetRoot", [&w](const std::string& x) { return w.SetRoot(x); });
  one("ListDir", [&w](const std::string& x) { return w.ListDir(x); });
  // Answer turns a result without a value, or with a path, into the JSON result a handler returns.
  one("Delete", [&w](const std::string& x) { return Answer(w.Delete(x)); });
  one("Search", [&w](const std::string& x) { return w.Search(x); });
  two("CreateFile",
      [&w](const std::string& x, const std::string& y) { return Answer(w.CreateFile(x, y)); });
  two("CreateDir",
      [&w](const std::string& x, const std::string& y) { return Answer(w.CreateDir(x, y)); });
  two("Rename", [&w](const std::string& x, const std::string& y) { return w.Rename(x, y); });
  two("SearchIn", [&w](const std::string& x, const std::string& y) { return w.SearchIn(x, y); });
}

}  // namespace brumo::ide::workspace
