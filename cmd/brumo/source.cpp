// Reading and decoding source files.
#include "cmd/brumo/source.h"

#include "cmd/brumo/messages.h"
#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/platform/platform.h"

namespace brumo::cmd {

base::Result<std::u32string> ReadSource(const std::string& path) {
  auto bytes = platform::ReadFile(path);
  if (!bytes) return base::Error(base::Format(msg::FileUnreadable, bytes.error().Text()));
  return base::DecodeUTF8(*bytes);
}

}  // namespace brumo::cmd
