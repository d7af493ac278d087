// Whole-file writes, folder chains and folder walks on POSIX.
#include "internal/platform/file_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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

base::Result<void> WriteFileWhole(const std::string& path, std::string_view bytes, uint32_t mode) {
  std::string tmp = path + ".brumo-tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return base::Error(cause("open", path, errno));
  // mkstemp makes 0600; give the file the mode a plain create would.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, static_cast<mode_t>(mode) & ~mask);
  auto w = WriteAll(fd, bytes, path);
  auto c = CloseFile(fd, path);
  if (!w || !c) {
    ::unlink(tmp.c_str());
    return !w ? w : c;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return base::Error(cause("rename", path, err));
  }
  return {};
}

static base::Result<void> makeChain(const std::string& path, uint32_t mode) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) == 0) return {};
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (auto r = makeChain(path.substr(0, slash), mode); !r) return r;
  }
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
    return base::Error(cause("mkdir", path, errno));
  return {};
}

base::Result<void> MakeFoldersBelow(const std::string& root, const std::string& path,
                                    uint32_t mode) {
  // The root and its parents may be anything, links included: the caller
  // named them. Below the root, walk down creating what is missing.
  if (auto r = makeChain(root, mode); !r) return r;
  std::string rel = path.size() > root.size() ? path.substr(root.size()) : "";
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
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
  if (fd < 0) return base::Error(cause("open", path, errno));
  return fd;
}

static base::Result<void> walk(
    const std::string& full, const std::string& rel,
    const std::function<base::Result<void>(const std::string&, const std::string&)>& visit) {
  DIR* d = ::opendir(full.c_str());
  if (d == nullptr) return base::Error(cause("open", full, errno));
  std::vector<std::string> names;
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    names.emplace_back(n);
  }
  const int err = errno;
  ::closedir(d);
  if (err != 0) return base::Error(cause("readdirent", full, err));
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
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
