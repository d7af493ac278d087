// The lint walk of `brumo check` and the shadowing rule.
#include "cmd/brumo/check_lint.h"

#include "cmd/brumo/messages.h"
#include "internal/base/format.h"
#include "internal/modpath/modpath.h"
#include "internal/parser/walk.h"
#include "internal/platform/platform.h"
#include "internal/runtime/module_registry.h"

namespace brumo::cmd {

using namespace parser;

static bool isKommaLiteral(const Expression* e) {
  if (auto* n = As<NumberLiteral>(e)) return n->Kind == NumberKindKomma;
  if (auto* u = As<UnaryOp>(e)) return u->Code == Operator::Neg && isKommaLiteral(u->Operand.get());
  return false;
}

namespace {
// Warns where == or != compares with a komma literal: binary fractions
// rarely compare equal to what the literal reads as.
struct LintVisitor : Visitor {
  std::vector<LintWarning> warnings;

  Visit Pre(const Node& n) {
    switch (n.Kind) {
      case NodeKind::BinaryOp: {
        auto* b = static_cast<const BinaryOp*>(&n);
        if ((b->Code == Operator::Eq || b->Code == Operator::NotEq) &&
            (isKommaLiteral(b->Left.get()) || isKommaLiteral(b->Right.get()))) {
          warnings.push_back(LintWarning{b->Position.Line, b->Position.Column,
                                         base::Format(msg::KommaComparison, b->Op)});
        }
        return Visit::Children;
      }
      // Neither side of ?? nor the arguments of a super call are linted.
      case NodeKind::CoalesceOp:
      case NodeKind::SuperCallExpression:
        return Visit::Skip;
      default:  // no other kind compares by itself; its children are linted
        return Visit::Children;
    }
  }
};
}  // namespace

std::vector<LintWarning> LintProgram(const Program& program) {
  LintVisitor v;
  Walk(program.Statements, v);
  return std::move(v.warnings);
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
