// Start-up: fills the read-only tables of the subsystems.
#include "cmd/brumo/startup.h"

#include "internal/lexer/token.h"

namespace brumo::cmd {

void Startup() {
  // The subsystems register their tables here as they arrive.
  lexer::InitKeywords();
}

}  // namespace brumo::cmd
