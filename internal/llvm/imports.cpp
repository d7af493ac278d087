// imports.cpp — user modules on the native path: every module a program
// imports is read and parsed once and spliced into the one program at the
// place of its first `nutze`, its top-level names prefixed with the module
// name and "$" (a character no written identifier has), and every `m.name`
// and `neu m.K(…)` of an imported module replaced by the prefixed name.
#include "internal/llvm/imports.h"

#include "internal/base/format.h"
#include "internal/lexer/lexer.h"
#include "internal/llvm/messages.h"
#include "internal/modpath/modpath.h"
#include "internal/parser/parser.h"
#include "internal/platform/platform.h"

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
// names from the statement that binds them on.
class Rewriter {
 public:
  Rewriter(std::string prefix, const std::unordered_set<std::string>& topNames,
           const ImportMap& imports)
      : prefix(std::move(prefix)), topNames(topNames), imports(imports) {
    scopes.emplace_back();  // the top level, which binds nothing
  }

  base::Result<void, CompileError> stmt(parser::StatementPtr& s);
  base::Result<void, CompileError> expr(parser::ExpressionPtr& e);

 private:
  bool atTopLevel() const { return scopes.size() == 1; }
  void push() { scopes.emplace_back(); }
  void pop() { scopes.pop_back(); }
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
  base::Result<void, CompileError> block(parser::Block* b, bool scope = true);
  base::Result<void, CompileError> func(std::vector<parser::FunctionParam>& params,
                                        parser::Block* body);
  base::Result<void, CompileError> exprs(std::vector<parser::ExpressionPtr>& list) {
    for (parser::ExpressionPtr& e : list) {
      if (auto r = expr(e); !r) return r;
    }
    return {};
  }

  std::string prefix;
  const std::unordered_set<std::string>& topNames;
  const ImportMap& imports;
  std::vector<std::unordered_set<std::string>> scopes;
};

base::Result<void, CompileError> Rewriter::block(parser::Block* b, bool scope) {
  if (b == nullptr) return {};
  if (scope) push();
  for (parser::StatementPtr& s : b->Statements) {
    if (auto r = stmt(s); !r) return r;
  }
  if (scope) pop();
  return {};
}

base::Result<void, CompileError> Rewriter::func(std::vector<parser::FunctionParam>& params,
                                                parser::Block* body) {
  for (parser::FunctionParam& p : params) {
    if (p.Default) {
      if (auto r = expr(p.Default); !r) return r;
    }
  }
  push();
  for (parser::FunctionParam& p : params) {
    bind(p.Name);
    bindPattern(p.Pattern.get());
  }
  auto r = block(body, false);
  pop();
  return r;
}

base::Result<void, CompileError> Rewriter::stmt(parser::StatementPtr& sp) {
  parser::Statement* s = sp.get();
  switch (s->Kind) {
    case NodeKind::ExpressionStatement:
      return expr(As<parser::ExpressionStatement>(*s)->Expression);
    case NodeKind::ReturnStatement: {
      auto* r = As<parser::ReturnStatement>(*s);
      return r->Value ? expr(r->Value) : base::Result<void, CompileError>{};
    }
    case NodeKind::ThrowStatement: {
      auto* t = As<parser::ThrowStatement>(*s);
      return t->Value ? expr(t->Value) : base::Result<void, CompileError>{};
    }
    case NodeKind::ExportStatement:
      return stmt(As<parser::ExportStatement>(*s)->Inner);
    case NodeKind::FunctionDecl: {
      auto* f = As<parser::FunctionDecl>(*s);
      if (atTopLevel()) {
        f->Name = mangle(prefix, f->Name);
      } else {
        bind(f->Name);
      }
      return func(f->Params, f->Body.get());
    }
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl: {
      auto* v = As<parser::VarDecl>(*s);
      auto* c = As<parser::ConstDecl>(*s);
      std::string& name = v ? v->Name : c->Name;
      parser::ExpressionPtr& value = v ? v->Value : c->Value;
      const parser::Pattern* pattern = v ? v->Pattern.get() : c->Pattern.get();
      if (value) {
        if (auto r = expr(value); !r) return r;
      }
      if (atTopLevel()) {
        if (!name.empty()) name = mangle(prefix, name);
      } else {
        bind(name);
        bindPattern(pattern);
      }
      return {};
    }
    case NodeKind::Block:
      return block(As<parser::Block>(*s));
    case NodeKind::IfStatement: {
      auto* i = As<parser::IfStatement>(*s);
      if (auto r = expr(i->Condition); !r) return r;
      if (auto r = block(i->Then.get()); !r) return r;
      return i->Else ? stmt(i->Else) : base::Result<void, CompileError>{};
    }
    case NodeKind::WhileStatement: {
      auto* w = As<parser::WhileStatement>(*s);
      if (auto r = expr(w->Condition); !r) return r;
      return block(w->Body.get());
    }
    case NodeKind::ForStatement: {
      auto* f = As<parser::ForStatement>(*s);
      if (auto r = expr(f->Start); !r) return r;
      if (auto r = expr(f->End); !r) return r;
      if (f->Step) {
        if (auto r = expr(f->Step); !r) return r;
      }
      push();
      bind(f->Var);
      auto r = block(f->Body.get(), false);
      pop();
      return r;
    }
    case NodeKind::ForEachStatement: {
      auto* f = As<parser::ForEachStatement>(*s);
      if (auto r = expr(f->Collection); !r) return r;
      push();
      bind(f->Key);
      bind(f->Value);
      auto r = block(f->Body.get(), false);
      pop();
      return r;
    }
    case NodeKind::SwitchStatement: {
      auto* sw = As<parser::SwitchStatement>(*s);
      if (auto r = expr(sw->Subject); !r) return r;
      for (parser::SwitchCase& c : sw->Cases) {
        if (auto r = exprs(c.Values); !r) return r;
        if (auto r = block(c.Body.get()); !r) return r;
      }
      return block(sw->Default.get());
    }
    case NodeKind::TryStatement: {
      auto* t = As<parser::TryStatement>(*s);
      if (auto r = block(t->Body.get()); !r) return r;
      push();
      bind(t->CatchVarName);
      auto r = block(t->CatchBlock.get(), false);
      pop();
      return r;
    }
    case NodeKind::ClassDecl: {
      auto* k = As<parser::ClassDecl>(*s);
      if (atTopLevel()) {
        k->Name = mangle(prefix, k->Name);
        if (topNames.contains(k->Parent)) k->Parent = mangle(prefix, k->Parent);
      }
      for (auto& m : k->Methods) {
        if (auto r = func(m->Params, m->Body.get()); !r) return r;
      }
      return {};
    }
    default:
      return {};
  }
}

base::Result<void, CompileError> Rewriter::expr(parser::ExpressionPtr& ep) {
  parser::Expression* e = ep.get();
  if (e == nullptr) return {};
  switch (e->Kind) {
    case NodeKind::Identifier:
      mangleRef(As<parser::Identifier>(*e)->Name);
      return {};
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(*e);
      const UserModule* mod = m->Safe ? nullptr : importedModule(m->Target.get());
      if (mod == nullptr) return expr(m->Target);
      if (!mod->exports.contains(m->Name)) {
        return CompileError{m->Pos(), base::Format(msg::ModuleNoExport, mod->name, m->Name)};
      }
      auto id = std::make_unique<parser::Identifier>(m->Pos());
      id->Name = mangle(mod->name, m->Name);
      ep = std::move(id);
      return {};
    }
    case NodeKind::NewExpression: {
      auto* n = As<parser::NewExpression>(*e);
      if (auto r = exprs(n->Args); !r) return r;
      if (n->Module.empty()) {
        mangleRef(n->ClassName);
        return {};
      }
      auto it = bound(n->Module) ? imports.end() : imports.find(n->Module);
      if (it == imports.end()) return {};
      if (!it->second->exports.contains(n->ClassName)) {
        return CompileError{n->Pos(),
                            base::Format(msg::ModuleNoExport, it->second->name, n->ClassName)};
      }
      n->ClassName = mangle(it->second->name, n->ClassName);
      n->Module.clear();
      return {};
    }
    case NodeKind::FunctionLiteral: {
      auto* f = As<parser::FunctionLiteral>(*e);
      return func(f->Params, f->Body.get());
    }
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(*e);
      if (auto r = expr(c->Target); !r) return r;
      return exprs(c->Args);
    }
    case NodeKind::SuperCallExpression:
      return exprs(As<parser::SuperCallExpression>(*e)->Args);
    case NodeKind::BinaryOp: {
      auto* b = As<parser::BinaryOp>(*e);
      if (auto r = expr(b->Left); !r) return r;
      return expr(b->Right);
    }
    case NodeKind::LogicalOp: {
      auto* l = As<parser::LogicalOp>(*e);
      if (auto r = expr(l->Left); !r) return r;
      return expr(l->Right);
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(*e);
      if (auto r = expr(c->Left); !r) return r;
      return expr(c->Right);
    }
    case NodeKind::UnaryOp:
      return expr(As<parser::UnaryOp>(*e)->Operand);
    case NodeKind::Assignment: {
      auto* a = As<parser::Assignment>(*e);
      if (auto r = expr(a->Target); !r) return r;
      return expr(a->Value);
    }
    case NodeKind::IndexExpression: {
      auto* i = As<parser::IndexExpression>(*e);
      if (auto r = expr(i->Target); !r) return r;
      return expr(i->Index);
    }
    case NodeKind::SliceExpression: {
      auto* sl = As<parser::SliceExpression>(*e);
      if (auto r = expr(sl->Target); !r) return r;
      if (auto r = expr(sl->Range->Start); !r) return r;
      return expr(sl->Range->End);
    }
    case NodeKind::RangeExpression: {
      auto* r = As<parser::RangeExpression>(*e);
      if (auto x = expr(r->Start); !x) return x;
      return expr(r->End);
    }
    case NodeKind::MembershipExpression: {
      auto* m = As<parser::MembershipExpression>(*e);
      if (auto r = expr(m->Value); !r) return r;
      return expr(m->Collection);
    }
    case NodeKind::SpreadExpression:
      return expr(As<parser::SpreadExpression>(*e)->Value);
    case NodeKind::ListLiteral:
      return exprs(As<parser::ListLiteral>(*e)->Elements);
    case NodeKind::MapLiteral:
      for (parser::MapPair& p : As<parser::MapLiteral>(*e)->Pairs) {
        if (auto r = expr(p.Key); !r) return r;
        if (auto r = expr(p.Value); !r) return r;
      }
      return {};
    case NodeKind::InterpolatedString:
      return exprs(As<parser::InterpolatedString>(*e)->Parts.Expressions());
    default:
      return {};
  }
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
      Rewriter inner(m->name, m->topNames, m->imports);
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
                                                bool (*isStdlib)(std::string_view)) {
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
