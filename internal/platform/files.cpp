// POSIX implementation of the file-system operations in files.h.
#include "internal/platform/files.h"

#include "internal/platform/file_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace brumo::platform {

static base::Error opError(std::string_view op, std::string_view path, int err) {
  std::string text(op);
  text += ' ';
  text += path;
  text += ": ";
  text += std::strerror(err);
  return base::Error(std::move(text));
}

// A path with a zero byte would reach the system cut short and name another
// file; it is refused as the system refuses malformed names.
static bool hasZeroByte(const std::string& path) { return path.find('\0') != std::string::npos; }

namespace {

// The temporary files of replacements in progress, for a signal handler to
// remove. A slot is Free, Writing (being filled or emptied) or Held (the
// handler may read it); a replacement that finds every slot taken goes
// unregistered (more than this many at once is not expected).
constexpr int PendingSlots = 16;
enum : int { SlotFree, SlotWriting, SlotHeld };
struct PendingReplacement {
  std::atomic<int> state;
  char path[PATH_MAX];
};
constinit PendingReplacement pending[PendingSlots] = {};

// The slot that now holds `path`, or -1.
int registerPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < PendingSlots; i++) {
    int expected = SlotFree;
    if (!pending[i].state.compare_exchange_strong(expected, SlotWriting)) continue;
    std::memcpy(pending[i].path, path.c_str(), path.size() + 1);
    pending[i].state.store(SlotHeld);
    return i;
  }
  return -1;
}

// Set by the signal handler: the process is ending, and a replacement
// created after the handler looked removes its file itself.
constinit std::atomic<bool> pendingEnding{false};

void releasePending(int slot) {
  if (slot >= 0) pending[slot].state.store(SlotFree);
}

// Closes a descriptor it owns when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Get() const { return fd; }
  // Closes now and reports the error of close.
  int Close() {
    const int r = ::close(fd);
    fd = -1;
    return r;
  }

 private:
  int fd;
};

// A new file beside the target that replaces it on Commit; removed again if
// it is never committed.
class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile() {
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    releasePending(slot);
  }

  // `shown` is the path named in errors (the caller's spelling).
  base::Result<void> Open(const std::string& path, const std::string& shown, uint32_t mode) {
    this->shown = shown;
    std::optional<std::string> resolved = resolveLink(path);
    if (!resolved) return opError("open", shown, ELOOP);
    target = std::move(*resolved);
    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return opError("open", shown, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) return openInPlace();  // a device, pipe or socket
    // A file we may not write stays as it is, although its folder would let
    // us replace it.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return opError("open", shown, errno);
    }
    // A replacement would leave the file's other names with the old content
    // and could not keep another user's ownership: such files are written
    // in place.
    if (exists && (st.st_nlink > 1 || (::geteuid() != 0 && st.st_uid != ::geteuid()))) {
      return openInPlace();
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    static std::atomic<uint64_t> counter{0};
    for (int attempt = 0; attempt < 100; attempt++) {
      tmp = folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" +
            std::to_string(counter.fetch_add(1));
      // Named before it exists: a signal handled on another thread from
      // here on removes it, or it is removed right after its creation.
      slot = registerPending(tmp);
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      const int err = errno;
      if (fd >= 0) {
        if (pendingEnding.load()) ::unlink(tmp.c_str());
        break;
      }
      releasePending(slot);
      slot = -1;
      if (err != EEXIST) {
        tmp.clear();
        // A writable file in a folder that takes no new files is written
        // in place, without the safety of the replacement.
        if (exists && (err == EACCES || err == EPERM || err == EROFS)) return openInPlace();
        return opError("open", shown, err);
      }
    }
    if (fd < 0) {
      tmp.clear();
      return opError("open", shown, EEXIST);
    }
    if (exists) {
      // The replacement keeps the old file's owner and mode where allowed.
      (void)::fchown(fd, st.st_uid, st.st_gid);
      (void)::fchmod(fd, st.st_mode & 07777);
    }
    return {};
  }

  base::Result<void> Write(std::string_view bytes) { return WriteAll(fd, bytes, shown); }

  // Flushes the new file to disk and renames it over the target (a target
  // written in place is only closed).
  base::Result<void> Commit() {
    if (direct) {
      const int r = ::close(fd);
      fd = -1;
      if (r != 0) return opError("close", shown, errno);
      return {};
    }
    if (::fsync(fd) != 0) return opError("sync", shown, errno);
    const int r = ::close(fd);
    fd = -1;
    if (r != 0) return opError("close", shown, errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return opError("rename", shown, errno);
    tmp.clear();
    releasePending(slot);
    slot = -1;
    return {};
  }

  const std::string& Target() const { return target; }

 private:
  // Writes into the existing target itself instead of replacing it.
  base::Result<void> openInPlace() {
    fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return opError("open", shown, errno);
    direct = true;
    return {};
  }

  // A symbolic link is written through: its target file gets the content,
  // and a link to a missing file makes that file, as a plain write would.
  static std::optional<std::string> resolveLink(const std::string& path) {
    std::string at = path;
    // The system's own limit of links followed in one lookup.
    for (int hops = 0; hops < 40; hops++) {
      struct stat st;
      if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
      char buf[PATH_MAX];
      const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf - 1);
      if (n < 0) return at;
      std::string next(buf, static_cast<size_t>(n));
      if (next.empty()) return at;
      if (next[0] != '/') {
        const size_t slash = at.rfind('/');
        if (slash != std::string::npos) next = at.substr(0, slash + 1) + next;
      }
      at = std::move(next);
    }
    return std::nullopt;  // a loop of links
  }

  int fd = -1;
  bool direct = false;  // writing into the target in place
  int slot = -1;        // where a signal handler finds `tmp`
  std::string tmp;
  std::string target;
  std::string shown;
};

}  // namespace

void RemovePendingReplacementsInSignalHandler() {
  pendingEnding.store(true);
  for (PendingReplacement& p : pending) {
    if (p.state.load() == SlotHeld) ::unlink(p.path);
  }
}

extern "C" void endWithoutPendingReplacements(int sig) {
  RemovePendingReplacementsInSignalHandler();
  // The handler was reset on entry: the signal ends the process as usual.
  ::raise(sig);
}

void RemovePendingReplacementsOnEndSignals() {
  const int ends[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction act {};
  act.sa_handler = endWithoutPendingReplacements;
  act.sa_flags = SA_RESETHAND;
  sigemptyset(&act.sa_mask);
  for (int sig : ends) sigaddset(&act.sa_mask, sig);
  for (int sig : ends) {
    struct sigaction old {};
    // A signal that this process ignores (nohup) stays ignored.
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &act, nullptr);
  }
}

FileLock::~FileLock() {
  if (fd >= 0) ::close(fd);  // closing the last descriptor releases the lock
}

base::Result<bool> FileLock::TryTake(const std::string& path) {
  if (hasZeroByte(path)) return opError("open", path, EINVAL);
  this->path = path;
  if (fd < 0) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return opError("open", path, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  return opError("flock", path, errno);
}

base::Result<void> FileLock::Take() {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return opError("flock", path, errno);
  }
  return {};
}

base::Result<FileInfo> Stat(const std::string& path, bool followLinks) {
  if (hasZeroByte(path)) return opError(followLinks ? "stat" : "lstat", path, EINVAL);
  struct stat st;
  const int r = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (r != 0) return opError(followLinks ? "stat" : "lstat", path, errno);
  FileInfo info;
  info.Kind = S_ISREG(st.st_mode)   ? FileKind::File
              : S_ISDIR(st.st_mode) ? FileKind::Folder
                                    : FileKind::Other;
  info.Size = static_cast<int64_t>(st.st_size);
  info.ModSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  info.ModNanos = static_cast<int32_t>(st.st_mtim.tv_nsec);
  return info;
}

base::Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes, uint32_t mode) {
  if (hasZeroByte(path)) return opError("open", path, EINVAL);
  AtomicFile f;
  if (auto r = f.Open(path, path, mode); !r) return r;
  if (auto r = f.Write(bytes); !r) return r;
  return f.Commit();
}

base::Result<void> AppendFile(const std::string& path, std::string_view bytes, uint32_t mode) {
  if (hasZeroByte(path)) return opError("open", path, EINVAL);
  Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, mode));
  if (fd.Get() < 0) return opError("open", path, errno);
  if (auto r = WriteAll(fd.Get(), bytes, path); !r) return r;
  if (fd.Close() != 0) return opError("close", path, errno);
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  if (hasZeroByte(a) || hasZeroByte(b)) return false;
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Bytes moved per read while copying, so a large file is never held whole.
static constexpr size_t CopyChunkBytes = 1 << 16;

base::Result<void, CopyError> CopyFile(const std::string& src, const std::string& dst,
                                       uint32_t mode) {
  if (hasZeroByte(src)) return CopyError{CopyStep::Source, opError("open", src, EINVAL)};
  if (hasZeroByte(dst)) return CopyError{CopyStep::Target, opError("open", dst, EINVAL)};
  Fd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) return CopyError{CopyStep::Source, opError("open", src, errno)};
  if (SameFile(src, dst)) return CopyError{CopyStep::SameFile, base::Error(dst)};
  AtomicFile out;
  if (auto r = out.Open(dst, dst, mode); !r) return CopyError{CopyStep::Target, r.error()};
  std::vector<char> buf(CopyChunkBytes);
  for (;;) {
    const ssize_t n = ::read(in.Get(), buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return CopyError{CopyStep::Copy, opError("read", src, errno)};
    }
    if (auto r = out.Write({buf.data(), static_cast<size_t>(n)}); !r) {
      return CopyError{CopyStep::Copy, r.error()};
    }
  }
  if (auto r = out.Commit(); !r) return CopyError{CopyStep::Copy, r.error()};
  return {};
}

// Flushes a folder's entries so that a rename in it survives a crash.
static void syncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) (void)::fsync(fd.Get());
}

base::Result<void> MoveFile(const std::string& src, const std::string& dst, uint32_t copyMode) {
  if (hasZeroByte(src) || hasZeroByte(dst)) {
    return base::Error("rename " + src + " " + dst + ": " + std::strerror(EINVAL));
  }
  if (::rename(src.c_str(), dst.c_str()) == 0) return {};
  const int err = errno;
  base::Error moveError("rename " + src + " " + dst + ": " + std::strerror(err));
  struct stat st;
  if (err != EXDEV || ::lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return moveError;
  // Another file system: the source goes only once its copy is on disk.
  if (!CopyFile(src, dst, copyMode)) return moveError;
  // The copy replaced the old file with its mode; a rename would have kept
  // the source's (an executable stays executable).
  struct stat out;
  const mode_t mode = st.st_mode & 07777;
  if (::stat(dst.c_str(), &out) == 0 && (out.st_mode & 07777) != mode &&
      ::chmod(dst.c_str(), mode) != 0) {
    return opError("chmod", dst, errno);
  }
  syncFolderOf(dst);
  if (::unlink(src.c_str()) != 0) return moveError;
  return {};
}

base::Result<void> Remove(const std::string& path) {
  if (hasZeroByte(path)) return opError("remove", path, EINVAL);
  if (::unlink(path.c_str()) == 0) return {};
  int err = errno;
  if (::rmdir(path.c_str()) == 0) return {};
  if (errno != ENOTDIR) err = errno;
  return opError("remove", path, err);
}

base::Result<void> MakeDir(const std::string& path, uint32_t mode) {
  if (hasZeroByte(path)) return opError("mkdir", path, EINVAL);
  if (::mkdir(path.c_str(), mode) != 0) return opError("mkdir", path, errno);
  return {};
}

base::Result<void> MakeDirAll(const std::string& path, uint32_t mode) {
  if (hasZeroByte(path)) return opError("mkdir", path, EINVAL);
  // The system refuses such a path anyway; walking up its parents one by one
  // would cost time quadratic in its length.
  if (path.size() >= PATH_MAX) return opError("mkdir", path, ENAMETOOLONG);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return opError("mkdir", path, ENOTDIR);
  }
  std::string_view p = path;
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  const size_t slash = p.rfind('/');
  if (slash != std::string_view::npos && slash > 0) {
    if (auto r = MakeDirAll(std::string(p.substr(0, slash)), mode); !r) return r;
  }
  if (::mkdir(path.c_str(), mode) != 0) {
    const int err = errno;
    // Made meanwhile by someone else: fine if it is a folder now.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return opError("mkdir", path, err);
  }
  return {};
}

// Removes `name` inside the open folder `dirFd`; `shown` is its full path
// for messages. Folders are opened with O_NOFOLLOW, so a link is never
// followed even if it replaces a folder while this runs.
static base::Result<void> removeAt(int dirFd, const char* name, const std::string& shown) {
  if (::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT) return {};
  if (errno != EISDIR && errno != EPERM) return opError("remove", shown, errno);
  Fd fd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0) return opError("open", shown, errno);
  const int listFd = ::dup(fd.Get());
  if (listFd < 0) return opError("open", shown, errno);
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return opError("open", shown, errno);
  }
  std::vector<std::string> names;
  while (struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const std::string& n : names) {
    if (auto r = removeAt(fd.Get(), n.c_str(), shown + "/" + n); !r) return r;
  }
  if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
    return opError("remove", shown, errno);
  }
  return {};
}

base::Result<void> RemoveAll(const std::string& path) {
  if (hasZeroByte(path)) return opError("remove", path, EINVAL);
  // "link/" names the link itself, not the folder it points to; "link/."
  // and "x/.." would reach through a link or above the path named, so they
  // are refused.
  std::string_view named = path;
  while (named.size() > 1 && named.back() == '/') named.remove_suffix(1);
  const size_t slash = named.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? named : named.substr(slash + 1);
  if (last == "." || last == "..") return opError("remove", path, EINVAL);
  const std::string target(named);
  return removeAt(AT_FDCWD, target.c_str(), path);
}

// Folders below the one cleared that the signal handler's removal still
// enters; this bounds its recursion and so its stack.
constexpr int MaxSignalRemovalDepth = 4;
// Bytes of folder entries read per call in the signal handler.
constexpr size_t SignalDirentBytes = 4096;

// Removes everything below the open folder `dir`. Entries are read again
// until none is left, as removing while reading may skip some.
static void clearInSignalHandler(int dir, int depth) {
  alignas(struct dirent64) char buf[SignalDirentBytes];
  for (bool removed = true; removed;) {
    removed = false;
    if (::lseek(dir, 0, SEEK_SET) < 0) return;
    for (;;) {
      const ssize_t n = ::getdents64(dir, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        // The kernel's records, read by the fields' offsets.
        decltype(dirent64::d_reclen) length;
        std::memcpy(&length, buf + at + offsetof(struct dirent64, d_reclen), sizeof length);
        const char* name = buf + at + offsetof(struct dirent64, d_name);
        if (length == 0) return;
        at += length;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (::unlinkat(dir, name, 0) == 0) {
          removed = true;
          continue;
        }
        if (depth >= MaxSignalRemovalDepth) continue;
        const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        clearInSignalHandler(sub, depth + 1);
        ::close(sub);
        if (::unlinkat(dir, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
  }
}

void RemoveAllInSignalHandler(const char* path) {
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
    clearInSignalHandler(dir, 0);
    ::close(dir);
  }
  ::rmdir(path);
}

std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string("/tmp");
}

base::Result<std::string> MakeTempDir(std::string_view prefix) {
  std::string pattern = TempDir() + "/" + std::string(prefix) + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return opError("mkdir", pattern, errno);
  return pattern;
}

base::Result<std::string> MakeTempFile(std::string_view prefix, std::string_view suffix) {
  std::string pattern = TempDir() + "/" + std::string(prefix) + "XXXXXX";
  pattern += suffix;
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return opError("open", pattern, errno);
  ::close(fd);
  return pattern;
}

base::Result<std::vector<std::string>> ListDir(const std::string& path) {
  if (hasZeroByte(path)) return opError("open", path, EINVAL);
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return opError("open", path, errno);
  std::vector<std::string> names;
  errno = 0;
  while (struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) return opError("readdirent", path, err);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace brumo::platform
