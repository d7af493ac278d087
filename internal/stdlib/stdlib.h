// The standard library: one start-up call enters every module's builder
// into the runtime's registry.
#pragma once

namespace brumo::stdlib {

// Registers the builders of all built-in modules. Call once at start-up,
// before the first command runs.
void RegisterAll();

}  // namespace brumo::stdlib
