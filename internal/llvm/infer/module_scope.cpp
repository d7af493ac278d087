// module_scope.cpp — where a module's name is known to the interpreters:
// which uses of a standard-library module's name some `nutze` brings in.
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/walk.h"

#include <string>
#include <string_view>
#include <unordered_map>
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
      auto caught = catchImports.find(&n);
      blocks.push_back(caught != catchImports.end() ? caught->second : Imports{});
    } else if (auto* f = parser::As<parser::FunctionDecl>(n)) {
      enterFunction(*f);
    } else if (n.Kind == parser::NodeKind::FunctionLiteral) {
      ++functionDepth;
    } else if (n.Kind == parser::NodeKind::ClassDecl) {
      ++classDepth;
    } else if (auto* imp = parser::As<parser::ImportStatement>(n)) {
      if (blocks.empty()) {
        topSoFar.insert(topImportKey(imp->Pos().File, imp->Module));
      } else {
        blocks.back().insert(imp->Module);
      }
    } else if (auto* id = parser::As<parser::Identifier>(n)) {
      if (isStdlibModule(id->Name)) use(*id);
    } else if (auto* c = parser::As<parser::CallExpression>(n)) {
      if (auto* callee = parser::As<parser::Identifier>(c->Target.get())) call(callee->Name);
    } else {
      if (auto* t = parser::As<parser::TryStatement>(n)) enterTry(*t);
      if (current != nullptr) declared(n);
    }
    return parser::Visit::Children;
  }

  void Post(const parser::Node& n) {
    if (n.Kind == parser::NodeKind::Block) {
      blocks.pop_back();
    } else if (n.Kind == parser::NodeKind::FunctionDecl ||
               n.Kind == parser::NodeKind::FunctionLiteral) {
      if (--functionDepth == 0) current = nullptr;
    } else if (n.Kind == parser::NodeKind::ClassDecl) {
      --classDepth;
    }
  }

  // A top-level call that runs a function before the `nutze` its body
  // needs: that use is unknown when the call runs it.
  void forgetEarlyUses() {
    for (const TopCall& c : topCalls) {
      std::vector<std::string> todo{c.callee};
      std::unordered_set<std::string> seen;
      while (!todo.empty()) {
        std::string name = std::move(todo.back());
        todo.pop_back();
        auto it = topFunctions.find(name);
        if (it == topFunctions.end() || !seen.insert(name).second) continue;
        for (const parser::Identifier* id : it->second.late) {
          if (!imported(c.before, *id)) known.erase(id);
        }
        for (const std::string& callee : it->second.calls) {
          if (!it->second.own.contains(callee)) todo.push_back(callee);
        }
      }
    }
  }

 private:
  // A function of a file's top level: the module uses in its own body that
  // only a top-level `nutze` brings in, the names it calls, and the names
  // it declares itself, which hide a function of the same name.
  struct TopFunction {
    std::vector<const parser::Identifier*> late;
    std::vector<std::string> calls;
    std::unordered_set<std::string> own;
  };
  // A call by name in a file's top-level code, with the modules imported at
  // the top level before it.
  struct TopCall {
    std::string callee;
    TopImports before;
  };

  // The `nutze` lines a versuche body opens with have run before anything
  // in it can fail, so both interpreters know those modules in its fange
  // block too. A later one may not have run when fange runs.
  void enterTry(const parser::TryStatement& t) {
    Imports leading;
    for (const parser::StatementPtr& s : t.Body->Statements) {
      auto* imp = parser::As<parser::ImportStatement>(s.get());
      if (imp == nullptr) break;
      leading.insert(imp->Module);
    }
    if (!leading.empty()) catchImports.emplace(t.CatchBlock.get(), std::move(leading));
  }

  void enterFunction(const parser::FunctionDecl& f) {
    if (functionDepth == 0 && blocks.empty() && classDepth == 0) {
      current = &topFunctions[f.Name];
      for (const parser::FunctionParam& p : f.Params) current->own.insert(p.Name);
    } else if (current != nullptr) {
      current->own.insert(f.Name);
    }
    ++functionDepth;
  }

  void declared(const parser::Node& n) {
    if (auto* d = parser::As<parser::VarDecl>(n)) {
      current->own.insert(d->Name);
    } else if (auto* d = parser::As<parser::ConstDecl>(n)) {
      current->own.insert(d->Name);
    } else if (auto* l = parser::As<parser::ForStatement>(n)) {
      current->own.insert(l->Var);
    } else if (auto* l = parser::As<parser::ForEachStatement>(n)) {
      current->own.insert(l->Key);
      current->own.insert(l->Value);
    } else if (auto* t = parser::As<parser::TryStatement>(n)) {
      current->own.insert(t->CatchVarName);
    } else if (auto* p = parser::As<parser::ListPattern>(n)) {
      current->own.insert(p->Names.begin(), p->Names.end());
      current->own.insert(p->Rest);
    } else if (auto* p = parser::As<parser::MapPattern>(n)) {
      current->own.insert(p->Keys.begin(), p->Keys.end());
    }
  }

  void use(const parser::Identifier& id) {
    for (const Imports& b : blocks) {
      if (b.contains(id.Name)) {
        known.insert(&id);
        return;
      }
    }
    if (imported(topSoFar, id)) {
      known.insert(&id);
      return;
    }
    // A function's body runs when it is called, which may be after a
    // `nutze` below it; whether it is, only a call by name from the top
    // level shows before the run (forgetEarlyUses).
    if (functionDepth == 0 || !imported(topAnywhere, id)) return;
    known.insert(&id);
    if (current != nullptr && functionDepth == 1) current->late.push_back(&id);
  }

  void call(const std::string& callee) {
    if (functionDepth == 0) {
      topCalls.push_back(TopCall{callee, topSoFar});
    } else if (current != nullptr && functionDepth == 1) {
      current->calls.push_back(callee);
    }
  }

  // Whether a top-level `nutze` of `imports` binds the module `id` names
  // where the use is: in its own file, or in the program as a global.
  bool imported(const TopImports& imports, const parser::Identifier& id) const {
    return imports.contains(topImportKey(id.Pos().File, id.Name)) ||
           imports.contains(topImportKey(mainFile, id.Name));
  }

  std::string_view mainFile;
  const TopImports& topAnywhere;
  ModuleUses& known;
  TopImports topSoFar;
  using Imports = std::unordered_set<std::string>;
  std::vector<Imports> blocks;
  // The modules a fange block knows from the start, by its block.
  std::unordered_map<const parser::Node*, Imports> catchImports;
  int functionDepth = 0;
  int classDepth = 0;
  std::unordered_map<std::string, TopFunction> topFunctions;
  TopFunction* current = nullptr;
  std::vector<TopCall> topCalls;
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
  scopes.forgetEarlyUses();
  return known;
}

}  // namespace brumo::llvm::infer
