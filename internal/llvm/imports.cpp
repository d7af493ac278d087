// imports.cpp — user modules on the native path: every module a program
// imports is read and parsed once and spliced into the one program at the
// place of its first `nutze`, its top-level names prefixed with the module
// name and "$" (a character no written identifier has), and every `m.name`
// and `neu m.K(…)` of an imported module replaced by the prefixed name.
#include "internal/llvm/imports.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/lexer/lexer.h"
#include "internal/llvm/imports_internal.h"
#include "internal/llvm/messages.h"
#include "internal/modpath/modpath.h"
#include "internal/parser/parser.h"
#include "internal/parser/walk.h"
#include "internal/platform/platform.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace brumo::llvm {

using parser::As;
using parser::NodeKind;

namespace {

struct UserModule {
  std::string name;
  std::string path;
  std::unique_ptr<parser::Program> prog;
  std::unordered_set<std::string> topNames;
  std::unordered_set<std::string> exports;
  std::unordered_map<std::string, UserModule*> imports;
};

using ImportMap = std::unordered_map<std::string, UserModule*>;

struct TopLevel {
  std::unordered_set<std::string> names;
  std::unordered_set<std::string> exports;
};

// The declaration a top-level statement makes, with `teile` unwrapped.
const parser::Statement* unwrapExport(const parser::Statement* s, bool& exported) {
  exported = false;
  if (auto* e = As<parser::ExportStatement>(s)) {
    exported = true;
    return e->Inner.get();
  }
  return s;
}

// What a top-level block, loop or catch block declares: it belongs to the
// module's scope like a declaration beside it.
void nestedTopLevel(const parser::Statement& s, std::unordered_set<std::string>& names) {
  struct Declarations : parser::Visitor {
    std::unordered_set<std::string>& names;
    explicit Declarations(std::unordered_set<std::string>& names) : names(names) {}
    void add(const std::string& n) {
      if (!n.empty()) names.insert(n);
    }
    parser::Visit Pre(const parser::Node& n) {
      parser::ForEachDeclaredName(n, [&](const std::string& name) { add(name); });
      return parser::IsOwnScope(n.Kind) ? parser::Visit::Skip : parser::Visit::Children;
    }
  };
  Declarations d(names);
  parser::Walk(&s, d);
}

base::Result<TopLevel, CompileError> collectTopLevel(const parser::Program& prog,
                                                     const std::string& modName) {
  TopLevel out;
  for (const parser::StatementPtr& st : prog.Statements) {
    bool exported = false;
    const parser::Statement* s = unwrapExport(st.get(), exported);
    std::string name;
    if (auto* v = As<parser::VarDecl>(s)) {
      if (v->Name.empty()) {
        return CompileError{s->Pos(), base::Format(msg::ModuleDestructuring, modName)};
      }
      name = v->Name;
    } else if (auto* c = As<parser::ConstDecl>(s)) {
      if (c->Name.empty()) {
        return CompileError{s->Pos(), base::Format(msg::ModuleDestructuring, modName)};
      }
      name = c->Name;
    } else if (auto* f = As<parser::FunctionDecl>(s)) {
      name = f->Name;
    } else if (auto* k = As<parser::ClassDecl>(s)) {
      name = k->Name;
    } else {
      if (parser::IsNestingStatement(s->Kind)) nestedTopLevel(*s, out.names);
      continue;
    }
    out.names.insert(name);
    if (exported) out.exports.insert(name);
  }
  return out;
}

std::string mangle(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "$" + name;
}

}  // namespace

std::string_view writtenName(std::string_view name) {
  // A name that starts with "$" (the temporary of a prüfe) has no prefix.
  size_t at = name.find('$');
  return at == std::string_view::npos || at == 0 ? name : name.substr(at + 1);
}

std::string withWrittenNames(std::string_view message) {
  std::string out;
  size_t word = 0;  // where the name before the current byte starts in out
  bool inName = false;
  for (size_t i = 0; i < message.size();) {
    size_t len = 1;
    char32_t c = base::DecodeRune(message, i, len);
    if (c == '$' && inName && i + 1 < message.size()) {
      size_t nextLen = 1;
      if (lexer::IsIdentStart(base::DecodeRune(message, i + 1, nextLen))) {
        out.resize(word);  // the prefix and its "$" go
        inName = false;
        i += len;
        continue;
      }
    }
    if (!inName && lexer::IsIdentStart(c)) {
      word = out.size();
      inName = true;
    } else if (inName && !lexer::IsIdentPart(c)) {
      inName = false;
    }
    out.append(message.substr(i, len));
    i += len;
  }
  return out;
}

namespace {

// The first `nutze` of a user module below the top level of `stmts`: in a
// function, a method or a block. A built program runs a module's top-level
// statements where the expansion splices them in, at a `nutze` of the top
// level; one in a function would run them when the call first reaches it.
const parser::ImportStatement* nestedUserImport(const std::vector<parser::StatementPtr>& stmts,
                                                bool (*isStdlib)(std::string_view)) {
  const parser::ImportStatement* found = nullptr;
  for (const parser::StatementPtr& s : stmts) {
    if (s->Kind == NodeKind::ImportStatement) continue;
    parser::ForEachNode(s.get(), [&](const parser::Node* n) {
      if (found != nullptr) return false;
      auto* imp = As<parser::ImportStatement>(*n);
      if (imp != nullptr && !isStdlib(imp->Module)) found = imp;
      return found == nullptr;
    });
    if (found != nullptr) return found;
  }
  return nullptr;
}

class Loader {
 public:
  Loader(std::string baseDir, bool (*isStdlib)(std::string_view))
      : baseDir(std::move(baseDir)), isStdlib(isStdlib) {}

  // The user modules of `prog`'s top-level `nutze` statements, loaded.
  base::Result<ImportMap, CompileError> collectImports(const parser::Program& prog) {
    ImportMap out;
    for (const parser::StatementPtr& s : prog.Statements) {
      auto* imp = As<parser::ImportStatement>(s.get());
      if (imp == nullptr || isStdlib(imp->Module)) continue;
      auto m = load(imp->Module, imp->Pos());
      if (!m) return m.error();
      out.emplace(imp->Module, *m);
    }
    return out;
  }

  bool isStdlibName(std::string_view name) const { return isStdlib(name); }

  // The files of the modules loaded, in byte order.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& [path, m] : byPath) out.push_back(path);
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  base::Result<UserModule*, CompileError> load(const std::string& name,
                                               const lexer::Position& from) {
    auto path = modpath::Resolve(baseDir, modpath::BibliothekNebenExe(), name);
    if (!path) {
      return CompileError{from, base::Format(msg::ModuleNotFound, name, name, baseDir)};
    }
    if (auto it = byPath.find(*path); it != byPath.end()) return it->second.get();
    if (loading.contains(*path)) {
      return CompileError{from, base::Format(msg::ModuleCycle, *path)};
    }
    loading.insert(*path);
    auto m = read(name, *path, from);
    loading.erase(*path);
    return m;
  }

  base::Result<UserModule*, CompileError> read(const std::string& name, const std::string& path,
                                               const lexer::Position& from) {
    auto bytes = platform::ReadFile(path);
    if (!bytes) {
      return CompileError{from, base::Format(msg::ModuleUnreadable, name, bytes.error().Text())};
    }
    const std::string_view file = lexer::InternFileName(path);
    lexer::Lexer lex(file, *bytes);
    parser::Parser parse(file, lex);
    auto prog = parse.Parse();
    if (const auto& lexError = parse.LexFailure()) {
      return CompileError{from, base::Format(msg::ModuleLexFailed, name, lexError->Error())};
    }
    if (!prog) {
      return CompileError{from, base::Format(msg::ModuleParseFailed, name, prog.error().Error())};
    }
    if (auto* nested = nestedUserImport((*prog)->Statements, isStdlib)) {
      return CompileError{nested->Pos(), base::Format(msg::ModuleNested, nested->Module)};
    }
    auto top = collectTopLevel(**prog, name);
    if (!top) return top.error();
    auto m = std::make_unique<UserModule>();
    m->name = name;
    m->path = path;
    m->prog = std::move(*prog);
    m->topNames = std::move(top->names);
    m->exports = std::move(top->exports);
    auto imports = collectImports(*m->prog);
    if (!imports) return imports.error();
    m->imports = std::move(*imports);
    UserModule* raw = m.get();
    byPath.emplace(path, std::move(m));
    return raw;
  }

  std::string baseDir;
  bool (*isStdlib)(std::string_view);
  std::unordered_map<std::string, std::unique_ptr<UserModule>> byPath;
  std::unordered_set<std::string> loading;
};

// The prefixing walk over one module's statements (or the main program's,
// whose names keep theirs). Local scopes shadow the module's top-level
// names from the statement that binds them on. Inside a function or a
// fange block, blocks and loops open no scope: what they declare stays a
// local to the end of that body, as the interpreters run it. Inside a
// module's bodies, whether a name is the local or the module's follows the
// statements that can have run (ClassifyModuleNames).
class Rewriter : public parser::Visitor {
 public:
  // Defaults run in the scope around their function.
  static constexpr bool WalkDefaults = true;

  Rewriter(std::string prefix, const std::unordered_set<std::string>& topNames,
           const ImportMap& imports, NameUses uses = {})
      : prefix(std::move(prefix)), topNames(topNames), imports(imports), uses(std::move(uses)) {
    scopes.emplace_back();  // the top level, which binds nothing
  }

  // Rewrites one top-level statement; stops at the first error.
  base::Result<void, CompileError> stmt(parser::StatementPtr& s) {
    parser::Rewrite(s.get(), *this);
    if (failure) return *failure;
    return {};
  }

  parser::Visit Pre(parser::Node& n);
  void Post(parser::Node& n);
  void EnterBody(const parser::Node& owner);
  void LeaveBody(const parser::Node& owner) {
    pop();
    bodies--;
    if (owner.Kind != NodeKind::TryStatement) functions--;
  }
  parser::Visit Replace(parser::ExpressionPtr& e);

 private:
  bool atTopLevel() const { return scopes.size() == 1; }
  // A module's code outside its functions runs in the module's scope, also
  // in blocks, loops and catch blocks: what it declares there is the
  // module's, not the program's.
  bool moduleLevel() const { return !prefix.empty() && functions == 0; }
  void push() { scopes.emplace_back(); }
  void pop() { scopes.pop_back(); }
  // Only blocks and loops outside every body keep a scope of their own.
  bool blockScope() const { return bodies == 0; }
  void bind(const std::string& name) {
    if (!atTopLevel() && !name.empty()) scopes.back().insert(name);
  }
  bool bound(const std::string& name) const {
    for (size_t i = 1; i < scopes.size(); i++) {
      if (scopes[i].contains(name)) return true;
    }
    return false;
  }
  void mangleRef(std::string& name) const {
    if (!prefix.empty() && topNames.contains(name) && !bound(name)) name = mangle(prefix, name);
  }
  void bindPattern(const parser::Pattern* p) {
    if (auto* l = As<parser::ListPattern>(p)) {
      for (const std::string& n : l->Names) bind(n);
      bind(l->Rest);
    } else if (auto* m = As<parser::MapPattern>(p)) {
      for (const std::string& k : m->Keys) bind(k);
    }
  }
  // The imported module `target` names, unless a local shadows it.
  const UserModule* importedModule(const parser::Expression* target) const {
    auto* id = As<parser::Identifier>(target);
    if (id == nullptr || bound(id->Name)) return nullptr;
    auto it = imports.find(id->Name);
    return it == imports.end() ? nullptr : it->second;
  }
  // A loop's variables are bound after its head and before its body: the
  // walk goes through the loop itself. Gives Skip, or Stop on an error.
  parser::Visit loop(std::initializer_list<parser::ExpressionPtr*> head,
                     std::initializer_list<std::string*> vars, parser::Block* body);
  void newExpression(parser::NewExpression& n);
  void identifier(parser::Identifier& id);

  std::string prefix;
  const std::unordered_set<std::string>& topNames;
  const ImportMap& imports;
  // What the module's names mean inside its bodies, where a local declared
  // in a branch or loop makes that depend on the statements that ran.
  NameUses uses;
  std::vector<std::unordered_set<std::string>> scopes;
  int bodies = 0;     // function and fange bodies around the walk
  int functions = 0;  // function bodies around the walk
  // Methods keep their names: they are neither prefixed nor bound.
  std::unordered_set<const parser::Node*> methods;
  std::optional<CompileError> failure;
};

parser::Visit Rewriter::Pre(parser::Node& n) {
  if (failure) return parser::Visit::Stop;
  switch (n.Kind) {
    case NodeKind::Block:
      if (blockScope()) push();
      return parser::Visit::Children;
    case NodeKind::Identifier:
      identifier(*As<parser::Identifier>(n));
      return parser::Visit::Children;
    case NodeKind::FunctionDecl: {
      auto* f = As<parser::FunctionDecl>(n);
      if (methods.contains(f)) return parser::Visit::Children;
      if (atTopLevel() || moduleLevel()) {
        f->Name = mangle(prefix, f->Name);
      } else {
        bind(f->Name);
      }
      return parser::Visit::Children;
    }
    case NodeKind::ClassDecl: {
      auto* k = As<parser::ClassDecl>(n);
      if (atTopLevel()) {
        k->Name = mangle(prefix, k->Name);
        if (topNames.contains(k->Parent)) k->Parent = mangle(prefix, k->Parent);
      }
      for (const auto& m : k->Methods) methods.insert(m.get());
      return parser::Visit::Children;
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(n);
      if (moduleLevel() && !t->CatchVarName.empty()) {
        t->CatchVarName = mangle(prefix, t->CatchVarName);
      }
      return parser::Visit::Children;
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(n);
      return loop({&f->Start, &f->End, &f->Step}, {&f->Var}, f->Body.get());
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(n);
      return loop({&f->Collection}, {&f->Key, &f->Value}, f->Body.get());
    }
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl:
    case NodeKind::ExpressionStatement:
    case NodeKind::IfStatement:
    case NodeKind::WhileStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::ReturnStatement:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::BinaryOp:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
    case NodeKind::ListPattern:
    case NodeKind::MapPattern:
      break;
  }
  return parser::Visit::Children;
}

parser::Visit Rewriter::loop(std::initializer_list<parser::ExpressionPtr*> head,
                             std::initializer_list<std::string*> vars, parser::Block* body) {
  for (parser::ExpressionPtr* e : head) {
    if (!parser::Rewrite(*e, *this)) return parser::Visit::Stop;
  }
  const bool scoped = blockScope();
  if (scoped) push();
  for (std::string* v : vars) {
    if (moduleLevel()) {
      if (!v->empty()) *v = mangle(prefix, *v);
    } else {
      bind(*v);
    }
  }
  bool finished = parser::Rewrite(body, *this);
  if (scoped) pop();
  return finished ? parser::Visit::Skip : parser::Visit::Stop;
}

void Rewriter::Post(parser::Node& n) {
  if (failure) return;
  switch (n.Kind) {
    case NodeKind::Block:
      if (blockScope()) pop();
      return;
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl: {
      auto* v = As<parser::VarDecl>(n);
      auto* c = As<parser::ConstDecl>(n);
      std::string& name = v ? v->Name : c->Name;
      const parser::Pattern* pattern = v ? v->Pattern.get() : c->Pattern.get();
      if (atTopLevel() || moduleLevel()) {
        if (!name.empty()) name = mangle(prefix, name);
      } else {
        bind(name);
        bindPattern(pattern);
      }
      return;
    }
    case NodeKind::NewExpression:
      newExpression(*As<parser::NewExpression>(n));
      return;
    case NodeKind::ExpressionStatement:
    case NodeKind::IfStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForEachStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::FunctionDecl:
    case NodeKind::ReturnStatement:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::TryStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::ClassDecl:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::BinaryOp:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
    case NodeKind::ListPattern:
    case NodeKind::MapPattern:
      return;
  }
}

void Rewriter::identifier(parser::Identifier& id) {
  auto it = uses.find(&id);
  if (it == uses.end()) {
    mangleRef(id.Name);
    return;
  }
  switch (it->second.kind) {
    case NameUse::Module:
      id.Name = mangle(prefix, id.Name);
      return;
    case NameUse::Local:
      return;
    case NameUse::Unclear:
      failure = CompileError{
          id.Pos(),
          it->second.outerLocal
              ? base::Format(msg::ModuleNameUnclearOuter, id.Name, it->second.decl.Line, id.Name)
              : base::Format(msg::ModuleNameUnclear, id.Name, it->second.decl.Line, id.Name)};
      return;
  }
}

// After its arguments: the class of neu, prefixed or taken from the module
// it names.
void Rewriter::newExpression(parser::NewExpression& n) {
  if (n.Module.empty()) {
    mangleRef(n.ClassName);
    return;
  }
  auto it = bound(n.Module) ? imports.end() : imports.find(n.Module);
  if (it == imports.end()) return;
  if (!it->second->exports.contains(n.ClassName)) {
    failure =
        CompileError{n.Pos(), base::Format(msg::ModuleNoExport, it->second->name, n.ClassName)};
    return;
  }
  n.ClassName = mangle(it->second->name, n.ClassName);
  n.Module.clear();
}

void Rewriter::EnterBody(const parser::Node& owner) {
  push();
  bodies++;
  if (auto* t = As<parser::TryStatement>(owner)) {
    bind(t->CatchVarName);
    return;
  }
  functions++;
  auto* d = As<parser::FunctionDecl>(owner);
  const std::vector<parser::FunctionParam>& params =
      d != nullptr ? d->Params : As<parser::FunctionLiteral>(owner)->Params;
  for (const parser::FunctionParam& p : params) {
    bind(p.Name);
    bindPattern(p.Pattern.get());
  }
}

// m.name of an imported module becomes the prefixed name itself.
parser::Visit Rewriter::Replace(parser::ExpressionPtr& e) {
  if (failure) return parser::Visit::Stop;
  auto* m = As<parser::MemberExpression>(e.get());
  const UserModule* mod = m == nullptr || m->Safe ? nullptr : importedModule(m->Target.get());
  if (mod == nullptr) return parser::Visit::Children;
  if (!mod->exports.contains(m->Name)) {
    failure = CompileError{m->Pos(), base::Format(msg::ModuleNoExport, mod->name, m->Name)};
    return parser::Visit::Stop;
  }
  auto id = std::make_unique<parser::Identifier>(m->Pos());
  id->Name = mangle(mod->name, m->Name);
  e = std::move(id);
  return parser::Visit::Skip;
}

// Appends the rewritten statements of `stmts` to `out`, splicing in each
// user module once, at its first `nutze` in a depth-first walk.
base::Result<void, CompileError> expand(std::vector<parser::StatementPtr>& stmts, Rewriter& rw,
                                        const ImportMap& imports, const Loader& loader,
                                        std::unordered_set<std::string>& emitted,
                                        std::vector<parser::StatementPtr>& out) {
  for (parser::StatementPtr& s : stmts) {
    if (auto* imp = As<parser::ImportStatement>(s.get())) {
      if (loader.isStdlibName(imp->Module)) {
        out.push_back(std::move(s));
        continue;
      }
      if (!emitted.insert(imp->Module).second) continue;
      auto it = imports.find(imp->Module);
      if (it == imports.end()) {
        return CompileError{imp->Pos(), base::Format(msg::ModuleUnresolved, imp->Module)};
      }
      UserModule* m = it->second;
      Rewriter inner(m->name, m->topNames, m->imports,
                     ClassifyModuleNames(m->prog->Statements, m->topNames));
      if (auto r = expand(m->prog->Statements, inner, m->imports, loader, emitted, out); !r) {
        return r;
      }
      continue;
    }
    if (auto r = rw.stmt(s); !r) return r;
    if (auto* e = As<parser::ExportStatement>(s.get())) {
      out.push_back(std::move(e->Inner));
      continue;
    }
    out.push_back(std::move(s));
  }
  return {};
}

}  // namespace

base::Result<void, CompileError> resolveImports(parser::Program& prog, const std::string& baseDir,
                                                bool (*isStdlib)(std::string_view),
                                                std::vector<std::string>* moduleFiles) {
  if (auto* nested = nestedUserImport(prog.Statements, isStdlib)) {
    return CompileError{nested->Pos(), base::Format(msg::ModuleNested, nested->Module)};
  }
  bool needed = false;
  for (const parser::StatementPtr& s : prog.Statements) {
    if (s->Kind == NodeKind::ExportStatement) needed = true;
    if (auto* imp = As<parser::ImportStatement>(s.get()); imp && !isStdlib(imp->Module)) {
      needed = true;
    }
  }
  if (!needed) return {};
  Loader loader(baseDir, isStdlib);
  auto imports = loader.collectImports(prog);
  if (!imports) return imports.error();
  if (moduleFiles != nullptr) *moduleFiles = loader.files();
  auto top = collectTopLevel(prog, "");
  if (!top) return top.error();
  Rewriter rw("", top->names, *imports);
  std::unordered_set<std::string> emitted;
  std::vector<parser::StatementPtr> out;
  if (auto r = expand(prog.Statements, rw, *imports, loader, emitted, out); !r) return r;
  prog.Statements = std::move(out);
  return {};
}

}  // namespace brumo::llvm
