// POSIX implementation of the platform layer.
#include "internal/platform/platform.h"

#include "internal/platform/path_rules.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace brumo::platform {

static std::string errnoText(int err) { return std::strerror(err); }

// What a read of content of unknown size takes first; it doubles from there.
static constexpr size_t UnknownSizeReadBytes = size_t{16} << 10;
// The least room of a first read: the kernel's own files (/proc, /sys) say
// they are empty and then fit this in one read. With the string's final
// zero it is the collector's largest small object (larger ones take whole
// pages, cleared).
static constexpr size_t MinReadBytes = 2047;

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
  // The bytes go straight into the string: a buffer on the stack as large
  // as a good read would take every caller some sixteen fresh stack pages.
  // A file of known size gets one byte of room more, so that the read that
  // finds its end needs no second buffer.
  std::string data;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) < maxBytes) {
    data.reserve(std::max(static_cast<size_t>(st.st_size) + 1, MinReadBytes));
  } else {
    data.reserve(UnknownSizeReadBytes);
  }
  // One byte past the bound shows that the content is too large.
  const uint64_t limit = maxBytes == UINT64_MAX ? maxBytes : maxBytes + 1;
  for (;;) {
    const size_t have = data.size();
    uint64_t size = data.capacity() > have ? data.capacity() : uint64_t{have} * 2;
    size = std::min(size, limit);
    if (size <= have) {
      if (tooLarge != nullptr) *tooLarge = true;
      return base::Error("read " + path + ": " + errnoText(EFBIG));
    }
    data.resize(static_cast<size_t>(size));
    const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    const int err = errno;
    data.resize(have + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) break;
    if (n < 0) {
      if (err == EINTR) continue;
      return base::Error("read " + path + ": " + errnoText(err));
    }
  }
  if (data.size() > maxBytes) {
    if (tooLarge != nullptr) *tooLarge = true;
    return base::Error("read " + path + ": " + errnoText(EFBIG));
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

// Writes all bytes; the errno of a failed write, or 0.
static int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

base::Result<void> WriteStdout(std::string_view bytes) {
  const int err = writeAll(1, bytes);
  // A reader that has gone (`prog | head -1`) is no failure of the program.
  if (err == 0 || err == EPIPE) return {};
  return base::Error("write /dev/stdout: " + errnoText(err));
}

void WriteStderr(std::string_view bytes) { (void)writeAll(2, bytes); }

void WriteProgramOutput(std::string_view bytes) {
  auto written = WriteStdout(bytes);
  if (written) return;
  WriteStderr(written.error().Text() + "\n");
  ::_exit(1);
}

void IgnoreBrokenPipe() { ::signal(SIGPIPE, SIG_IGN); }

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
