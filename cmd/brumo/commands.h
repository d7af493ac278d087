// The sub-commands of brumo. Each takes the arguments after the command word
// and returns an error, empty on success; main prints the error's text.
#pragma once

#include <span>
#include <string>

#include "internal/base/result.h"

namespace brumo::cmd {

using Args = std::span<const std::string>;

base::Result<void> runLex(Args args);
base::Result<void> runParse(Args args);
base::Result<void> runCheck(Args args);
base::Result<void> runRun(Args args);
base::Result<void> runCompile(Args args);
base::Result<void> runBuild(Args args);
base::Result<void> runToolchain(Args args);

// The error of a command whose subsystem this build does not contain.
base::Error NotAvailable(std::string_view command);

}  // namespace brumo::cmd
