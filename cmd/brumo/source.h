// Reading a source file: the first front-end step that every command shares.
#pragma once

#include <string>

#include "internal/base/result.h"

namespace brumo::cmd {

// The file at `path` decoded into code points, one U+FFFD per invalid byte;
// fails with "Datei kann nicht gelesen werden: …".
base::Result<std::u32string> ReadSource(const std::string& path);

}  // namespace brumo::cmd
