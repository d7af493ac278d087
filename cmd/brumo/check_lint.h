// The two lint rules of `brumo check`: comparisons with a komma literal, and
// local module files that a standard-library module of the same name hides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "internal/parser/ast.h"

namespace brumo::cmd {

struct LintWarning {
  int64_t Line = 0;
  int64_t Column = 0;
  std::string Message;
};

// The komma-comparison warnings of the whole program, in walk order.
std::vector<LintWarning> LintProgram(const parser::Program& program);

// One warning per top-level `nutze` of a registered standard-library module
// whose name also has a module file beside the source (base/NAME.brm or
// base/NAME/NAME.brm, base being `baseDir` made absolute, or the folder of
// the source's absolute path when it is empty).
std::vector<LintWarning> ShadowWarnings(const parser::Program& program,
                                        const std::string& sourcePath,
                                        const std::string& baseDir = "");

}  // namespace brumo::cmd
