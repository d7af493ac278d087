// Commands whose subsystems this build does not contain yet.
#include "cmd/brumo/commands.h"

namespace brumo::cmd {

base::Result<void> runToolchain(Args) { return NotAvailable("toolchain"); }

}  // namespace brumo::cmd
