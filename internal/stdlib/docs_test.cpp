// The member documentation in docs/mitglieder.json, which the pages of docs/
// and the IDE share, names every member of every built-in module in
// registration order, with the module's doc text and its kind.
#include "internal/runtime/environment.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/module_registry.h"
#include "internal/stdlib/stdlib.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace brumo::stdlib {
namespace {

nlohmann::json ReadMembers() {
  std::ifstream in(std::string(BRUMO_SOURCE_DIR) + "/docs/mitglieder.json");
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

TEST(MemberDocs, NameEveryMemberOfEveryModuleInOrder) {
  RegisterAll();
  nlohmann::json docs = ReadMembers();
  ASSERT_FALSE(docs.is_discarded()) << "docs/mitglieder.json is not JSON";
  // The modules of the interpreters, whose pages the file holds.
  const std::vector<std::string> modules = {
#define BRUMO_MODULE(name, where) BRUMO_MODULE_##where(name)
#define BRUMO_MODULE_Everywhere(name) #name,
#define BRUMO_MODULE_BuiltOnly(name)
#include "internal/modpath/modules.def"
#undef BRUMO_MODULE_BuiltOnly
#undef BRUMO_MODULE_Everywhere
  };
  // The modules of built programs only follow; they have no interpreter
  // module to compare with.
  const std::vector<std::string> builtOnly = {
#define BRUMO_MODULE_Everywhere(name)
#define BRUMO_MODULE_BuiltOnly(name) #name,
#include "internal/modpath/modules.def"
#undef BRUMO_MODULE_BuiltOnly
#undef BRUMO_MODULE_Everywhere
#undef BRUMO_MODULE
  };
  ASSERT_EQ(docs["modules"].size(), modules.size() + builtOnly.size());
  for (size_t i = 0; i < builtOnly.size(); ++i) {
    EXPECT_EQ(docs["modules"][modules.size() + i]["name"], builtOnly[i]);
  }
  for (size_t i = 0; i < modules.size(); ++i) {
    const nlohmann::json& doc = docs["modules"][i];
    SCOPED_TRACE(modules[i]);
    ASSERT_EQ(doc["name"], modules[i]);
    runtime::ModuleBuilder build = runtime::LookupStdlibModule(modules[i]);
    ASSERT_NE(build, nullptr);
    runtime::Interpreter interp;
    runtime::Module* m = build(interp);
    EXPECT_EQ(doc["doc"].get<std::string>(), m->Doc);
    std::vector<std::string> documented;
    for (const nlohmann::json& member : doc["members"]) {
      std::string name = member["name"];
      documented.push_back(name);
      auto v = m->Env->Get(name);
      if (!v) continue;  // the list comparison below names it
      bool function = v->Kind() == runtime::ValueKind::Builtin;
      EXPECT_EQ(member["kind"], function ? "function" : "constant") << name;
    }
    std::vector<std::string> registered;
    for (std::string_view name : m->Env->Names()) registered.emplace_back(name);
    EXPECT_EQ(documented, registered);
  }
}

}  // namespace
}  // namespace brumo::stdlib
