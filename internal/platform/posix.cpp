// POSIX implementation of the platform layer.
#include "internal/platform/platform.h"

#include "internal/base/bounded.h"
#include "internal/platform/path_rules.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace brumo::platform {

static std::string errnoText(int err) { return std::strerror(err); }

// Reads the whole file, stopping once the content passes `maxBytes`.
static base::Result<std::string> readFile(const std::string& path, uint64_t maxBytes,
                                          bool* tooLarge) {
  // A zero byte would cut the name short and open another file.
  if (path.find('\0') != std::string::npos) {
    return base::Error("open " + path + ": " + errnoText(EINVAL));
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return base::Error("open " + path + ": " + errnoText(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::string data;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) <= maxBytes) {
    data.reserve(static_cast<size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return base::Error("read " + path + ": " + errnoText(errno));
    }
    if (!base::AppendWithin(data, {buf, static_cast<size_t>(n)}, maxBytes)) {
      *tooLarge = true;
      return base::Error("read " + path + ": " + errnoText(EFBIG));
    }
  }
  return data;
}

base::Result<std::string> ReadFile(const std::string& path) {
  return readFile(path, UINT64_MAX, nullptr);
}

base::Result<std::string> ReadFileBounded(const std::string& path, uint64_t maxBytes,
                                          bool& tooLarge) {
  tooLarge = false;
  return readFile(path, maxBytes, &tooLarge);
}

static void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a closed pipe or full disk: the output is lost, as with any program
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void WriteStdout(std::string_view bytes) { writeAll(1, bytes); }
void WriteStderr(std::string_view bytes) { writeAll(2, bytes); }

std::string CleanPath(const std::string& path) { return PosixPathRules().Clean(path); }

base::Result<std::string> AbsolutePath(const std::string& path) {
  // A zero byte cannot reach the system in a path: the name would end there.
  if (path.find('\0') != std::string::npos) return base::Error(errnoText(EINVAL));
  if (!path.empty() && path[0] == '/') return CleanPath(path);
  std::vector<char> buf(PATH_MAX);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return base::Error("getwd: " + errnoText(errno));
  return CleanPath(std::string(buf.data()) + "/" + path);
}

std::string DirName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return CleanPath(path.substr(0, slash));
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return CleanPath(b);
  if (b.empty()) return CleanPath(a);
  return CleanPath(a + "/" + b);
}

base::Result<std::string> ExecutablePath() {
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), PATH_MAX);
  if (n < 0) return base::Error("readlink /proc/self/exe: " + errnoText(errno));
  return std::string(buf.data(), static_cast<size_t>(n));
}

FileKind StatPath(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::File;
  if (S_ISDIR(st.st_mode)) return FileKind::Folder;
  return FileKind::Other;
}

}  // namespace brumo::platform
