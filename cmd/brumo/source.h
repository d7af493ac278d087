// Reading a source file: the first front-end step that every command shares.
#pragma once

#include <string>

#include "internal/base/result.h"

namespace brumo::cmd {

// The bytes of the file at `path`, which the lexer reads as UTF-8; fails
// with "Datei kann nicht gelesen werden: …".
base::Result<std::string> ReadSource(const std::string& path);

}  // namespace brumo::cmd
