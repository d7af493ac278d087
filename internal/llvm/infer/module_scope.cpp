// module_scope.cpp — where a module's name is known to the interpreters:
// which uses of a standard-library module's name some `nutze` brings in.
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace brumo::llvm::infer {

using TopImports = std::unordered_set<std::string>;

// A module imported at the top level of one file. The imported modules'
// statements stand in the program's top level, each in its own file.
static std::string topImportKey(std::string_view file, std::string_view module) {
  std::string key(file);
  key += '\n';
  key += module;
  return key;
}

namespace {

// Walks the program in source order with the modules each enclosing block
// has imported so far. The bytecode machine gives every block a scope of its
// own and binds a module there; only a `nutze` of a file's top level binds a
// name that functions read when they are called: the program's own as a
// global, seen by every file, an imported module's in that module's scope.
class ModuleScopes : public parser::Visitor {
 public:
  static constexpr bool WalkDefaults = true;

  ModuleScopes(std::string_view mainFile, const TopImports& topAnywhere, ModuleUses& known)
      : mainFile(mainFile), topAnywhere(topAnywhere), known(known) {}

  parser::Visit Pre(const parser::Node& n) {
    if (n.Kind == parser::NodeKind::Block) {
      blocks.emplace_back();
    } else if (n.Kind == parser::NodeKind::FunctionDecl ||
               n.Kind == parser::NodeKind::FunctionLiteral) {
      ++functionDepth;
    } else if (auto* imp = parser::As<parser::ImportStatement>(n)) {
      if (blocks.empty()) {
        topSoFar.insert(topImportKey(imp->Pos().File, imp->Module));
      } else {
        blocks.back().insert(imp->Module);
      }
    } else if (auto* id = parser::As<parser::Identifier>(n)) {
      if (isStdlibModule(id->Name) && brought(*id)) known.insert(id);
    }
    return parser::Visit::Children;
  }

  void Post(const parser::Node& n) {
    if (n.Kind == parser::NodeKind::Block) {
      blocks.pop_back();
    } else if (n.Kind == parser::NodeKind::FunctionDecl ||
               n.Kind == parser::NodeKind::FunctionLiteral) {
      --functionDepth;
    }
  }

 private:
  bool brought(const parser::Identifier& id) const {
    for (const std::unordered_set<std::string>& b : blocks) {
      if (b.contains(id.Name)) return true;
    }
    std::string own = topImportKey(id.Pos().File, id.Name);
    std::string global = topImportKey(mainFile, id.Name);
    if (topSoFar.contains(own) || topSoFar.contains(global)) return true;
    // A function's body runs when it is called, which may be after a
    // `nutze` below it; whether it is cannot be told before the run.
    return functionDepth > 0 && (topAnywhere.contains(own) || topAnywhere.contains(global));
  }

  std::string_view mainFile;
  const TopImports& topAnywhere;
  ModuleUses& known;
  TopImports topSoFar;
  std::vector<std::unordered_set<std::string>> blocks;
  int functionDepth = 0;
};

}  // namespace

ModuleUses importedModuleUses(const parser::Program& prog) {
  TopImports topAnywhere;
  for (const parser::StatementPtr& s : prog.Statements) {
    if (auto* imp = parser::As<parser::ImportStatement>(s.get())) {
      topAnywhere.insert(topImportKey(imp->Pos().File, imp->Module));
    }
  }
  ModuleUses known;
  ModuleScopes scopes(prog.Pos().File, topAnywhere, known);
  parser::Walk(prog.Statements, scopes);
  return known;
}

}  // namespace brumo::llvm::infer
