// Start-up: fills the read-only tables of the subsystems.
#include "cmd/brumo/startup.h"

#include "internal/lexer/token.h"
#include "internal/parser/ast.h"
#include "internal/platform/heap.h"
#include "internal/runtime/numbers.h"
#include "internal/stdlib/stdlib.h"

namespace brumo::cmd {

void Startup() {
  // Before any number operation: GMP must allocate from the collector.
  runtime::InitNumbers();
  // The subsystems register their tables here as they arrive.
  lexer::InitKeywords();
  // Node chunks uncleared: clearing touched every page of them up front.
  parser::SetNodeChunkSource(platform::GcAllocPermanentUncleared, platform::GcPermanentSlack);
  stdlib::RegisterAll();
}

}  // namespace brumo::cmd
