// The lint walk of `brumo check` and the shadowing rule.
#include "cmd/brumo/check_lint.h"

#include "cmd/brumo/messages.h"
#include "internal/base/format.h"
#include "internal/modpath/modpath.h"
#include "internal/platform/platform.h"
#include "internal/runtime/module_registry.h"

namespace brumo::cmd {

using namespace parser;

static bool isKommaLiteral(const Expression* e) {
  if (auto* n = As<NumberLiteral>(e)) return n->Kind == NumberKindKomma;
  if (auto* u = As<UnaryOp>(e)) return u->Op == "-" && isKommaLiteral(u->Operand.get());
  return false;
}

namespace {
class LintWalker {
 public:
  std::vector<LintWarning> warnings;

  void walkStmt(const Statement* s);
  void walkExpr(const Expression* e);

 private:
  void walkBlock(const Block* b) {
    if (b == nullptr) return;
    for (const auto& s : b->Statements) walkStmt(s.get());
  }
  void walkExprs(const std::vector<ExpressionPtr>& list) {
    for (const auto& e : list) walkExpr(e.get());
  }
  void emit(const lexer::Position& pos, std::string message) {
    warnings.push_back(LintWarning{pos.Line, pos.Column, std::move(message)});
  }
};
}  // namespace

void LintWalker::walkStmt(const Statement* s) {
  if (s == nullptr) return;
  switch (s->Kind) {
    case NodeKind::ExpressionStatement:
      return walkExpr(static_cast<const ExpressionStatement*>(s)->Expression.get());
    case NodeKind::ReturnStatement:
      return walkExpr(static_cast<const ReturnStatement*>(s)->Value.get());
    case NodeKind::ThrowStatement:
      return walkExpr(static_cast<const ThrowStatement*>(s)->Value.get());
    case NodeKind::VarDecl:
      return walkExpr(static_cast<const VarDecl*>(s)->Value.get());
    case NodeKind::ConstDecl:
      return walkExpr(static_cast<const ConstDecl*>(s)->Value.get());
    case NodeKind::IfStatement: {
      auto* n = static_cast<const IfStatement*>(s);
      walkExpr(n->Condition.get());
      walkBlock(n->Then.get());
      return walkStmt(n->Else.get());
    }
    case NodeKind::WhileStatement: {
      auto* n = static_cast<const WhileStatement*>(s);
      walkExpr(n->Condition.get());
      return walkBlock(n->Body.get());
    }
    case NodeKind::ForStatement: {
      auto* n = static_cast<const ForStatement*>(s);
      walkExpr(n->Start.get());
      walkExpr(n->End.get());
      walkExpr(n->Step.get());
      return walkBlock(n->Body.get());
    }
    case NodeKind::ForEachStatement: {
      auto* n = static_cast<const ForEachStatement*>(s);
      walkExpr(n->Collection.get());
      return walkBlock(n->Body.get());
    }
    case NodeKind::SwitchStatement: {
      auto* n = static_cast<const SwitchStatement*>(s);
      walkExpr(n->Subject.get());
      for (const SwitchCase& c : n->Cases) {
        walkExprs(c.Values);
        walkBlock(c.Body.get());
      }
      return walkBlock(n->Default.get());
    }
    case NodeKind::TryStatement: {
      auto* n = static_cast<const TryStatement*>(s);
      walkBlock(n->Body.get());
      return walkBlock(n->CatchBlock.get());
    }
    case NodeKind::FunctionDecl:
      return walkBlock(static_cast<const FunctionDecl*>(s)->Body.get());
    case NodeKind::ClassDecl:
      for (const auto& m : static_cast<const ClassDecl*>(s)->Methods) walkBlock(m->Body.get());
      return;
    case NodeKind::ExportStatement:
      return walkStmt(static_cast<const ExportStatement*>(s)->Inner.get());
    case NodeKind::Block:
      return walkBlock(static_cast<const Block*>(s));
    default:
      return;  // springe, weiter and nutze hold no expressions
  }
}

void LintWalker::walkExpr(const Expression* e) {
  if (e == nullptr) return;
  switch (e->Kind) {
    case NodeKind::BinaryOp: {
      auto* n = static_cast<const BinaryOp*>(e);
      if ((n->Op == "==" || n->Op == "!=") &&
          (isKommaLiteral(n->Left.get()) || isKommaLiteral(n->Right.get()))) {
        emit(n->Position, base::Format(msg::KommaComparison, n->Op));
      }
      walkExpr(n->Left.get());
      return walkExpr(n->Right.get());
    }
    case NodeKind::LogicalOp: {
      auto* n = static_cast<const LogicalOp*>(e);
      walkExpr(n->Left.get());
      return walkExpr(n->Right.get());
    }
    case NodeKind::Assignment: {
      auto* n = static_cast<const Assignment*>(e);
      walkExpr(n->Target.get());
      return walkExpr(n->Value.get());
    }
    case NodeKind::UnaryOp:
      return walkExpr(static_cast<const UnaryOp*>(e)->Operand.get());
    case NodeKind::IndexExpression: {
      auto* n = static_cast<const IndexExpression*>(e);
      walkExpr(n->Target.get());
      return walkExpr(n->Index.get());
    }
    case NodeKind::SliceExpression: {
      auto* n = static_cast<const SliceExpression*>(e);
      walkExpr(n->Target.get());
      return walkExpr(n->Range.get());
    }
    case NodeKind::RangeExpression: {
      auto* n = static_cast<const RangeExpression*>(e);
      walkExpr(n->Start.get());
      return walkExpr(n->End.get());
    }
    case NodeKind::CallExpression: {
      auto* n = static_cast<const CallExpression*>(e);
      walkExpr(n->Target.get());
      return walkExprs(n->Args);
    }
    case NodeKind::NewExpression:
      return walkExprs(static_cast<const NewExpression*>(e)->Args);
    case NodeKind::MemberExpression:
      return walkExpr(static_cast<const MemberExpression*>(e)->Target.get());
    case NodeKind::SpreadExpression:
      return walkExpr(static_cast<const SpreadExpression*>(e)->Value.get());
    case NodeKind::MembershipExpression: {
      auto* n = static_cast<const MembershipExpression*>(e);
      walkExpr(n->Value.get());
      return walkExpr(n->Collection.get());
    }
    case NodeKind::ListLiteral:
      return walkExprs(static_cast<const ListLiteral*>(e)->Elements);
    case NodeKind::MapLiteral:
      for (const MapPair& p : static_cast<const MapLiteral*>(e)->Pairs) {
        walkExpr(p.Key.get());
        walkExpr(p.Value.get());
      }
      return;
    case NodeKind::InterpolatedString:
      for (const InterpolationPart& p : static_cast<const InterpolatedString*>(e)->Parts)
        walkExpr(p.Expr);
      return;
    case NodeKind::FunctionLiteral:
      return walkBlock(static_cast<const FunctionLiteral*>(e)->Body.get());
    default:
      // Names, literals, dies, ?? (neither side) and super calls (not their
      // arguments) are not entered.
      return;
  }
}

std::vector<LintWarning> LintProgram(const Program& program) {
  LintWalker walker;
  for (const auto& s : program.Statements) walker.walkStmt(s.get());
  return std::move(walker.warnings);
}

std::vector<LintWarning> ShadowWarnings(const Program& program, const std::string& sourcePath,
                                        const std::string& baseDir) {
  std::vector<LintWarning> out;
  std::string base = ".";
  if (!baseDir.empty()) {
    auto abs = platform::AbsolutePath(baseDir);
    base = abs ? *abs : baseDir;
  } else if (auto abs = platform::AbsolutePath(sourcePath)) {
    base = platform::DirName(*abs);
  }
  for (const auto& s : program.Statements) {
    auto* import = As<ImportStatement>(s.get());
    if (import == nullptr || !runtime::IsStdlibModule(import->Module)) continue;
    for (const std::string& candidate : modpath::Candidates(base, "", import->Module)) {
      platform::FileKind kind = platform::StatPath(candidate);
      if (kind == platform::FileKind::Missing || kind == platform::FileKind::Folder) continue;
      out.push_back(LintWarning{import->Position.Line, import->Position.Column,
                                base::Format(msg::ShadowedModuleFile, candidate, import->Module)});
      break;
    }
  }
  return out;
}

}  // namespace brumo::cmd
