// Loading modules: the registry's builders for standard-library names,
// otherwise module files searched from the base folder and the lib folder.
#include "internal/runtime/module_loader.h"

#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/lexer/lexer.h"
#include "internal/modpath/modpath.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/module_registry.h"

#include <cassert>

namespace brumo::runtime {

namespace imsg = msg::interp;

ModuleLoader::ModuleLoader(Interpreter& interp, std::string baseDir)
    : interp(interp), baseDir(std::move(baseDir)) {}

ModuleLoader::~ModuleLoader() = default;

base::Result<std::string> ModuleLoader::resolve(std::string_view name) const {
  auto found = modpath::Resolve(baseDir, modpath::BibliothekNebenExe(), std::string(name));
  if (found) return *found;
  return base::Error(base::Format(imsg::ModuleFileMissing, name, baseDir));
}

// The syntax tree of a module file's bytes, or the loader's error. The
// parser takes the tokens from the lexer as it goes, so a large module never
// has its whole token list in memory, and the source is gone before the
// module runs. A lexical error anywhere wins over a syntax error, as if
// lexing had come first.
static EvalResult<std::unique_ptr<parser::Program>> parseModule(std::string bytes,
                                                                std::string_view path,
                                                                std::string_view quoted,
                                                                const lexer::Position& pos) {
  const std::string_view file = lexer::InternFileName(path);
  lexer::Lexer lex(file, bytes);
  parser::Parser parse(file, lex);
  auto program = parse.Parse();
  if (const auto& lexError = parse.LexFailure())
    return Errorf(pos, base::Format(imsg::ModuleLexFailed, quoted, lexError->Error()));
  if (!program)
    return Errorf(pos, base::Format(imsg::ModuleParseFailed, quoted, program.error().Error()));
  return std::move(*program);
}

// Leaves a set when the load returns, whatever the outcome.
class LoadingGuard {
 public:
  LoadingGuard(std::unordered_set<std::string>& set, std::string key)
      : set(set), key(std::move(key)) {
    this->set.insert(this->key);
  }
  ~LoadingGuard() { set.erase(key); }
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;

 private:
  std::unordered_set<std::string>& set;
  std::string key;
};

EvalResult<Module*> ModuleLoader::Load(std::string_view name, const lexer::Position& pos) {
  if (ModuleBuilder builder = LookupStdlibModule(name)) {
    std::string key = "<stdlib:" + std::string(name) + ">";
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Module* m = builder(interp);
    cache.emplace(std::move(key), m);
    return m;
  }
  std::string_view quoted = name;
  auto path = resolve(name);
  if (!path) return Errorf(pos, base::Format(imsg::ModuleNotFound, quoted, path.error().Text()));
  if (auto it = cache.find(*path); it != cache.end()) return it->second;
  if (loading.count(*path) != 0) return Errorf(pos, base::Format(imsg::ModuleCycle, *path));
  LoadingGuard guard(loading, *path);

  auto bytes = platform::ReadFile(*path);
  if (!bytes)
    return Errorf(pos, base::Format(imsg::ModuleUnreadable, quoted, bytes.error().Text()));
  auto program = parseModule(std::move(*bytes), *path, quoted, pos);
  if (!program) return std::move(program).error();
  programs.push_back(std::move(*program));
  const parser::Program& prog = *programs.back();

  auto* m = GcNew<Module>();
  m->Name = CopyToHeap(name);
  m->Path = CopyToHeap(*path);
  m->Env = interp.Globals()->NewChild();
  m->Doc = prog.Doc;
  Engine* engine = interp.ScriptEngine();
  assert(engine != nullptr && "a file module needs an engine to run it");
  interp.PushLoadingModule(m);
  for (const parser::StatementPtr& s : prog.Statements) {
    auto r = engine->RunModuleStatement(*s, m->Env);
    if (r) continue;
    interp.PopLoadingModule();
    // The message ends in the inner error's text; the wrapper appends it.
    static_assert(imsg::ModuleFailed.view().ends_with("%w"));
    return EvalError::Wrap(base::Format(imsg::ModuleFailed, quoted, ""), r.error());
  }
  interp.PopLoadingModule();
  cache.emplace(*path, m);
  return m;
}

}  // namespace brumo::runtime
