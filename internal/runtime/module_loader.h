// The module loader of one interpreter: builds standard-library modules,
// reads and runs module files, caches every module once and refuses cycles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal/base/result.h"
#include "internal/lexer/token.h"
#include "internal/runtime/errors.h"

namespace brumo::parser {
struct Program;
}

namespace brumo::runtime {

class Interpreter;
struct Module;

class ModuleLoader {
 public:
  // `baseDir` is fixed now: later changes of the interpreter's base folder
  // do not reach this loader.
  ModuleLoader(Interpreter& interp, std::string baseDir);
  ~ModuleLoader();

  // The module named `name`: a standard-library module when one is
  // registered under the name, else the first module file found from the
  // base folder, then the lib folder beside the executable. Every failure
  // is an error that `fange` cannot catch.
  EvalResult<Module*> Load(std::string_view name, const lexer::Position& pos);

 private:
  // The absolute path of the module file, or the German reason.
  base::Result<std::string> resolve(std::string_view name) const;

  Interpreter& interp;
  std::string baseDir;
  // Modules by key ("<stdlib:name>" or the absolute path). Held in C++ heap
  // memory, which the collector scans, so the modules stay alive.
  std::unordered_map<std::string, Module*> cache;
  std::unordered_set<std::string> loading;
  // The syntax trees of module files: function values point into them, so
  // they live as long as the interpreter.
  std::vector<std::unique_ptr<parser::Program>> programs;
};

}  // namespace brumo::runtime
