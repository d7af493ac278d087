// Writing the IDE's temporary files, and the environment of children.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"

namespace brumo::ide {

// Writes the bytes into the file (made with mode 0600 when missing),
// replacing its content.
base::Result<void> WriteWholeFile(const std::string& path, std::string_view bytes);
// This process's environment with NAME=value set once, as the last entry.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value);

}  // namespace brumo::ide
