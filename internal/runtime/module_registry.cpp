// The registry of standard-library module builders.
#include "internal/runtime/module_registry.h"

#include <map>

namespace brumo::runtime {

// Written only during start-up, before any command runs; read-only after.
static std::map<std::string, ModuleBuilder, std::less<>>& registry() {
  static auto* table = new std::map<std::string, ModuleBuilder, std::less<>>();
  return *table;
}

void RegisterStdlibModule(std::string_view name, ModuleBuilder builder) {
  registry()[std::string(name)] = builder;
}

bool IsStdlibModule(std::string_view name) { return registry().count(name) > 0; }

ModuleBuilder LookupStdlibModule(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

}  // namespace brumo::runtime
