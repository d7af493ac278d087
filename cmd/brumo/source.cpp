// Reading source files.
#include "cmd/brumo/source.h"

#include "cmd/brumo/messages.h"
#include "internal/base/format.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

// Reads a whole file for the front end and turns a platform read error into the German message the
// command fails with.
base::Result<std::string> ReadSource(const std::string& path) {
  auto bytes = platform::ReadFile(path);
  if (!bytes) return base::Error(base::Format(msg::FileUnreadable, bytes.error().Text()));
  return std::move(*bytes);
}

}  // namespace brumo::cmd
