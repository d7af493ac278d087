// Folder chains below a root, descriptor writes and folder walks on POSIX.
#include "internal/platform/file_tree.h"

#include "internal/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brumo::platform {

static std::string cause(const char* op, const std::string& path, int err) {
  return std::string(op) + " " + path + ": " + std::strerror(err);
}

base::Result<void> WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return base::Error(cause("write", path, errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

base::Result<void> CloseFile(int fd, const std::string& path) {
  if (::close(fd) != 0) return base::Error(cause("close", path, errno));
  return {};
}

base::Result<void> MakeFoldersBelow(const std::string& root, const std::string& path,
                                    uint32_t mode) {
  // The root and its parents may be anything, links included: the caller
  // named them. Below the root, walk down creating what is missing.
  // A zero byte would end the name early and make another folder.
  if (path.find('\0') != std::string::npos) return base::Error(cause("mkdir", path, EINVAL));
  if (auto r = MakeDirAll(root, mode); !r) return r;
  // A cleaned path below "." does not repeat the root: "x/y", not "./x/y".
  std::string rel;
  if (root == ".") {
    rel = path;
  } else if (path.size() > root.size()) {
    rel = path.substr(root.size());
  }
  std::string at = root;
  size_t pos = 0;
  while (pos <= rel.size()) {
    size_t slash = rel.find('/', pos);
    if (slash == std::string::npos) slash = rel.size();
    std::string part = rel.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    at += (at.empty() || at.back() == '/') ? part : "/" + part;
    struct stat st;
    if (::lstat(at.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) return base::Error(cause("mkdir", at, ELOOP));
      if (!S_ISDIR(st.st_mode)) return base::Error(cause("mkdir", at, ENOTDIR));
      continue;
    }
    if (::mkdir(at.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
      return base::Error(cause("mkdir", at, errno));
  }
  return {};
}

base::Result<int> CreateFileNoFollow(const std::string& path, uint32_t mode) {
  // A zero byte would end the name early and create another file.
  if (path.find('\0') != std::string::npos) return base::Error(cause("open", path, EINVAL));
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
  if (fd < 0) return base::Error(cause("open", path, errno));
  return fd;
}

static base::Result<void> walk(
    const std::string& full, const std::string& rel,
    const std::function<base::Result<void>(const std::string&, const std::string&)>& visit) {
  auto names = ListDir(full);
  if (!names) return names.error();
  for (const std::string& n : *names) {
    std::string childFull = full + (full.back() == '/' ? "" : "/") + n;
    std::string childRel = rel.empty() ? n : rel + "/" + n;
    struct stat st;
    if (::lstat(childFull.c_str(), &st) != 0) return base::Error(cause("lstat", childFull, errno));
    if (S_ISDIR(st.st_mode)) {
      auto r = walk(childFull, childRel, visit);
      if (!r) return r;
      continue;
    }
    auto r = visit(childRel, childFull);
    if (!r) return r;
  }
  return {};
}

base::Result<void> WalkFiles(
    const std::string& root,
    const std::function<base::Result<void>(const std::string&, const std::string&)>& visit) {
  return walk(root, "", visit);
}

}  // namespace brumo::platform
