// The interpreter's creation, the run of a program, declaration positions,
// and its standard streams.
#include "internal/runtime/interpreter.h"

#include "internal/base/format.h"
#include "internal/parser/ast.h"
#include "internal/platform/platform.h"
#include "internal/runtime/builtins.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/module_loader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brumo::runtime {

namespace imsg = msg::interp;

// The size of the read-ahead buffer of `frage`.
static constexpr size_t StdinBufferSize = 4096;

Interpreter::Interpreter() : globals(NewEnvironment()) {
  auto cwd = platform::AbsolutePath(".");
  if (cwd) baseDir = *cwd;
  RegisterBuiltins(globals, *this);
}

Interpreter::~Interpreter() = default;

ModuleLoader& Interpreter::Loader() {
  if (!loader) loader = std::make_unique<ModuleLoader>(*this, baseDir);
  return *loader;
}

EvalResult<Module*> Interpreter::LoadModule(std::string_view name, const lexer::Position& pos) {
  return Loader().Load(name, pos);
}

base::Error Interpreter::PassError(EvalError err) {
  std::string text = err.Text();
  pendingError = std::move(err);
  return base::Error(std::move(text));
}

void Interpreter::WriteOut(std::string_view bytes) { platform::WriteStdout(bytes); }

base::Result<std::string> Interpreter::ReadLine() {
  std::string line;
  bool readAny = false;
  while (true) {
    if (stdinPos == stdinBuffer.size()) {
      if (stdinEof) break;
      stdinBuffer.resize(StdinBufferSize);
      ssize_t n;
      do {
        n = ::read(0, stdinBuffer.data(), StdinBufferSize);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        stdinBuffer.clear();
        stdinPos = 0;
        stdinEof = true;
        if (n < 0 && !readAny) {
          return base::Error(base::Format(imsg::InputError, std::string(strerror(errno))));
        }
        break;
      }
      stdinBuffer.resize(static_cast<size_t>(n));
      stdinPos = 0;
    }
    const size_t start = stdinPos;
    const size_t nl = stdinBuffer.find('\n', start);
    readAny = true;
    if (nl != std::string::npos) {
      line.append(stdinBuffer, start, nl + 1 - start);
      stdinPos = nl + 1;
      break;
    }
    line.append(stdinBuffer, start, std::string::npos);
    stdinPos = stdinBuffer.size();
  }
  // A last line without a line break still counts; only an input that ended
  // before anything was read is an error.
  if (!readAny) return base::Error(base::Format(imsg::InputError, imsg::Eof));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The names that a list or map pattern declares, in order.
static void patternNames(const parser::Pattern& p, std::vector<std::string_view>& out) {
  if (auto* lp = parser::As<parser::ListPattern>(p)) {
    for (const std::string& n : lp->Names) out.push_back(n);
    if (!lp->Rest.empty()) out.push_back(lp->Rest);
  } else if (auto* mp = parser::As<parser::MapPattern>(p)) {
    for (const std::string& k : mp->Keys) out.push_back(k);
  }
}

void Interpreter::recordOrigin(const parser::Statement& s) {
  std::vector<std::string_view> names;
  const parser::Statement* st = &s;
  if (auto* ex = parser::As<parser::ExportStatement>(s)) {
    if (ex->Inner == nullptr) return;
    st = ex->Inner.get();
  }
  if (auto* v = parser::As<parser::VarDecl>(*st)) {
    if (v->Pattern)
      patternNames(*v->Pattern, names);
    else
      names.push_back(v->Name);
  } else if (auto* c = parser::As<parser::ConstDecl>(*st)) {
    if (c->Pattern)
      patternNames(*c->Pattern, names);
    else
      names.push_back(c->Name);
  } else if (auto* f = parser::As<parser::FunctionDecl>(*st)) {
    names.push_back(f->Name);
  } else if (auto* k = parser::As<parser::ClassDecl>(*st)) {
    names.push_back(k->Name);
  } else if (auto* i = parser::As<parser::ImportStatement>(*st)) {
    names.push_back(i->Module);
  } else if (auto* fo = parser::As<parser::ForStatement>(*st)) {
    names.push_back(fo->Var);
  } else if (auto* fe = parser::As<parser::ForEachStatement>(*st)) {
    if (!fe->Key.empty()) names.push_back(fe->Key);
    if (!fe->Value.empty()) names.push_back(fe->Value);
  }
  for (std::string_view n : names) originOfTopLevel.insert_or_assign(n, s.Pos());
}

base::Result<void, EvalError> Interpreter::Run(const parser::Program& program) {
  for (const parser::StatementPtr& s : program.Statements) {
    recordOrigin(*s);
    auto r = evalStatement(*s, globals);
    if (r) continue;
    EvalError err = std::move(r).error();
    if (RuntimeError* re = err.Runtime(); re != nullptr && re->Stacktrace.empty()) {
      re->Stacktrace.push_back(StackFrame{imsg::TopLevel, re->Pos});
    }
    return err;
  }
  return {};
}

}  // namespace brumo::runtime
