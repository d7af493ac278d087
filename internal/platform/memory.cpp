// How much memory this process may still take, from every limit the host
// sets, and what happens when an allocation fails all the same.
#include "internal/platform/memory.h"

#include "internal/platform/platform.h"

#define GC_THREADS
#include <fcntl.h>
#include <gc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace brumo::platform {

static constexpr uint64_t Unlimited = UINT64_MAX;

// The first whole number in `text` after `key` (the number of kB for the
// lines of /proc/meminfo), or nullopt.
static std::optional<uint64_t> numberAfter(std::string_view text, std::string_view key) {
  size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  while (at < text.size() && text[at] == ' ') at++;
  uint64_t n = 0;
  auto [end, err] = std::from_chars(text.data() + at, text.data() + text.size(), n);
  if (err != std::errc() || end == text.data() + at) return std::nullopt;
  return n;
}

// The content of one of the kernel's small files (/proc, /sys), or nullopt.
// Every start reads several of them, some missing: no error text is made.
static std::optional<std::string> readKernelFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    ::close(fd);
    if (n < 0) return std::nullopt;
    return text;
  }
}

// The first bytes of a kernel file, at most `size`, from a single read: the
// count read, or -1 when the file cannot be read.
static ssize_t readHead(const char* path, char* buf, size_t size) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t n;
  do {
    n = ::read(fd, buf, size);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  return n;
}

// A file that holds one number (a limit or a usage of a control group):
// the kernel hands such a file over in one read, so a short read ends it
// and no second call is made to see the end.
static std::optional<uint64_t> readNumber(const std::string& path) {
  char buf[64];
  const ssize_t n = readHead(path.c_str(), buf, sizeof buf);
  if (n < 0) return std::nullopt;
  // A full buffer is no single number; read it all the usual way.
  if (static_cast<size_t>(n) == sizeof buf) {
    auto text = readKernelFile(path);
    if (!text) return std::nullopt;
    return numberAfter(*text, "");
  }
  return numberAfter(std::string_view(buf, static_cast<size_t>(n)), "");
}

static uint64_t pageSize() {
  static const uint64_t size = [] {
    long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<uint64_t>(n) : uint64_t{4096};
  }();
  return size;
}

// What the process holds: its whole address space (the reserved stack of the
// command's thread included) and its data segment, from /proc/self/statm.
struct Held {
  uint64_t addressSpace = 0;
  uint64_t data = 0;
};

static Held held() {
  Held h;
  auto statm = readKernelFile("/proc/self/statm");
  if (!statm) return h;
  // size resident shared text lib data dt, in pages
  uint64_t fields[6] = {};
  const char* p = statm->data();
  const char* end = p + statm->size();
  for (uint64_t& f : fields) {
    while (p < end && *p == ' ') p++;
    auto [next, err] = std::from_chars(p, end, f);
    if (err != std::errc()) return h;
    p = next;
  }
  h.addressSpace = fields[0] * pageSize();
  h.data = fields[5] * pageSize();
  return h;
}

static uint64_t headroom(uint64_t limit, uint64_t used) { return limit > used ? limit - used : 0; }

// A limit of the process, or Unlimited.
static uint64_t rlimitOf(int resource) {
  struct rlimit lim;
  if (getrlimit(resource, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return Unlimited;
  return static_cast<uint64_t>(lim.rlim_cur);
}

// What the limits on address space and data segment leave, when `more` is
// still to be taken. What the process holds is read only when one is set.
static uint64_t processHeadroom(uint64_t more) {
  const uint64_t as = rlimitOf(RLIMIT_AS);
  const uint64_t data = rlimitOf(RLIMIT_DATA);
  if (as == Unlimited && data == Unlimited) return Unlimited;
  const Held h = held();
  uint64_t room = Unlimited;
  if (as != Unlimited) room = headroom(as, h.addressSpace + more);
  if (data != Unlimited) room = std::min(room, headroom(data, h.data + more));
  return room;
}

// Limits of the control groups the process is in, from its own group up to
// the root: version 2 (memory.max, memory.current) and version 1
// (memory.limit_in_bytes, memory.usage_in_bytes).
static uint64_t cgroupHeadroom() {
  auto groups = readKernelFile("/proc/self/cgroup");
  if (!groups) return Unlimited;
  uint64_t best = Unlimited;
  auto walk = [&](const std::string& root, std::string_view path, const char* limitFile,
                  const char* usageFile) {
    // Each ancestor's limit holds too. The root group itself has none
    // (version 1 refuses one, version 2 has no memory.max there).
    for (std::string dir = root + std::string(path == "/" ? "" : path); dir.size() > root.size();
         dir.resize(dir.rfind('/'))) {
      // "max" (version 2) reads as no number; version 1 writes a huge one.
      // Without a limit the usage is not read.
      auto limit = readNumber(dir + "/" + limitFile);
      std::optional<uint64_t> usage;
      if (limit && *limit < (uint64_t{1} << 62)) usage = readNumber(dir + "/" + usageFile);
      if (usage) {
        best = std::min(best, headroom(*limit, *usage));
      }
    }
  };
  std::string_view text = *groups;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.starts_with("0::")) {
      walk("/sys/fs/cgroup", line.substr(3), "memory.max", "memory.current");
    } else if (size_t at = line.find(":memory:"); at != std::string_view::npos) {
      walk("/sys/fs/cgroup/memory", line.substr(at + 8), "memory.limit_in_bytes",
           "memory.usage_in_bytes");
    }
  }
  return best;
}

// The test limit of BRUMO_MEMORY_LIMIT (MiB), or Unlimited.
static uint64_t testLimit() {
  static const uint64_t limit = [] {
    const char* v = std::getenv("BRUMO_MEMORY_LIMIT");
    if (v == nullptr) return Unlimited;
    uint64_t mib = 0;
    std::string_view s(v);
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), mib);
    if (err != std::errc() || end != s.data() + s.size() || mib == 0) return Unlimited;
    return mib << 20;
  }();
  return limit;
}

static uint64_t memAvailable() {
  static constexpr std::string_view Key = "MemAvailable:";
  // The line is near the top: the first read nearly always holds it whole,
  // and the rest of the file is then not asked for.
  std::optional<uint64_t> kib;
  char buf[1024];
  const ssize_t n = readHead("/proc/meminfo", buf, sizeof buf);
  const std::string_view head(buf, n > 0 ? static_cast<size_t>(n) : 0);
  if (size_t at = head.find(Key);
      at != std::string_view::npos && head.find('\n', at) != std::string_view::npos) {
    kib = numberAfter(head, Key);
  }
  if (!kib) {
    auto info = readKernelFile("/proc/meminfo");
    if (!info) return Unlimited;
    kib = numberAfter(*info, Key);
  }
  return kib ? *kib * 1024 : Unlimited;
}

// Left for what is not the collector's heap: the collector's own tables and
// mark stack, libraries that use malloc, thread stacks beyond the command's.
// A quarter of a small limit.
static uint64_t reserveOutsideHeap(uint64_t limit) {
  return std::min(uint64_t{64} << 20, limit / 4);
}

uint64_t AvailableMemoryBytes() {
  // The limits of the process keep the same reserve as the heap limit, so
  // that what fits here also fits under the collector's limit.
  uint64_t limited = processHeadroom(0);
  limited = std::min(limited, cgroupHeadroom());
  if (uint64_t t = testLimit(); t != Unlimited) {
    limited = std::min(limited, headroom(t, GC_get_heap_size() + reserveOutsideHeap(t)));
  } else if (limited != Unlimited) {
    limited = headroom(limited, reserveOutsideHeap(limited));
  }
  uint64_t room = std::min(memAvailable(), limited);
  // Free blocks of the collector's heap are not counted: a large request
  // needs one contiguous block, which the gaps between live objects seldom
  // offer, and the heap cannot move objects to make one.
  return room;
}

uint64_t ProcessHeadroomBytes() {
  const uint64_t room = processHeadroom(0);
  if (room == Unlimited || rlimitOf(RLIMIT_AS) == Unlimited) return room;
  const uint64_t left = headroom(rlimitOf(RLIMIT_AS), held().addressSpace);
  // Where the whole room for them would leave the stack less than this,
  // the libraries get half of what is left (libcrypto, libzip and libtiff
  // then still load under 20 MiB, libcurl from 32 MiB on).
  static constexpr uint64_t LeastStackRoom = uint64_t{4} << 20;
  const uint64_t late = left >= LateLibraryBytes + LeastStackRoom ? LateLibraryBytes : left / 2;
  return std::min(room, left - late);
}

uint64_t HeapLimitBytes(uint64_t reservedLater) {
  uint64_t room = processHeadroom(reservedLater);
  room = std::min(room, cgroupHeadroom());
  room = std::min(room, testLimit());
  // Without a limit of the process, what the system has available now: a
  // heap beyond it would end in the kernel's out-of-memory kill.
  room = std::min(room, memAvailable());
  if (room == Unlimited) return 0;
  return std::max<uint64_t>(headroom(room, reserveOutsideHeap(room)), 1);
}

}  // namespace brumo::platform
