// The registry of standard-library module builders: filled once at start-up
// by the driver, read by the module loader and by the lint of `check`.
#pragma once

#include <string>
#include <string_view>

namespace brumo::runtime {

class Interpreter;
struct Module;

// Builds the module for one interpreter; cannot fail.
using ModuleBuilder = Module* (*)(Interpreter& interp);

// Enters a builder under `name`; a later call for the same name replaces it.
// Only call before the first command runs.
void RegisterStdlibModule(std::string_view name, ModuleBuilder builder);

// True when `name` is a registered standard-library module.
bool IsStdlibModule(std::string_view name);

// The builder of `name`, or null.
ModuleBuilder LookupStdlibModule(std::string_view name);

}  // namespace brumo::runtime
