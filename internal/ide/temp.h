// Temporary files and folders of the IDE's runs and checks, in the system's
// temporary folder (TMPDIR, else /tmp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"

namespace brumo::ide {

// Creates a new empty file named prefix + a unique random part + suffix and
// returns its path.
base::Result<std::string> CreateTempFile(std::string_view prefix, std::string_view suffix);
// Creates a new folder named prefix + a unique random part.
base::Result<std::string> CreateTempDir(std::string_view prefix);
// Writes the bytes into the file (made with mode 0600 when missing),
// replacing its content.
base::Result<void> WriteWholeFile(const std::string& path, std::string_view bytes);
// This process's environment with NAME=value set once, as the last entry.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value);

}  // namespace brumo::ide
