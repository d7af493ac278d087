// Start-up: fills the read-only tables of the subsystems.
#include "cmd/brumo/startup.h"

namespace brumo::cmd {

void Startup() {
  // The subsystems register their tables here as they arrive.
}

}  // namespace brumo::cmd
