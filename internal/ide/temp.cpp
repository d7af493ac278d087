// Writing temporary files, and the environment of children.
#include "internal/ide/temp.h"

#include "internal/platform/platform.h"
#include "internal/platform/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brumo::ide {

static base::Error sysError(std::string_view op, const std::string& path, int err) {
  return base::Error(std::string(op) + " " + path + ": " + std::strerror(err));
}

base::Result<void> WriteWholeFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return sysError("open", path, errno);
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return sysError("write", path, err);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0) return sysError("close", path, errno);
  return {};
}

std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
  // POSIX lookups take the first of two equal names, so the inherited
  // entry goes rather than standing before ours.
  std::vector<std::string> env;
  for (std::string& entry : platform::Environment()) {
    if (entry.compare(0, name.size() + 1, name + "=") == 0) continue;
    env.push_back(std::move(entry));
  }
  env.push_back(name + "=" + value);
  return env;
}

}  // namespace brumo::ide
