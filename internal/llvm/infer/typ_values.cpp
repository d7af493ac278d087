// typ_values.cpp — where a program uses what `typ` gives. The interpreters
// give a type value, which prints like its name but is no text; a built
// program holds the name as a text. A comparison with a class or a type
// constant is compared by that name; a use that treats the value as a text
// (joined with +, a map's key, compared with a text) is refused, since the
// interpreters stop there or compare it unequal to every text.
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/infer/steps.h"
#include "internal/parser/predeclared.h"
#include "internal/parser/walk.h"

#include <unordered_set>
#include <vector>

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// The word a value of the type constant `name` gives as its type: the name
// in lower case, except for the four types whose word keeps its capital.
static std::string typeConstantWord(std::string_view name) {
  std::string word(name);
  if (name != "Geld" && name != "Zeit" && name != "Bytes" && name != "Antwort") {
    word[0] = static_cast<char>(word[0] - 'A' + 'a');
  }
  return word;
}

namespace {
struct TypUses : parser::Visitor {
  ProgramInfo& pi;
  // The names bound to a typ result, one set per callable being walked.
  std::vector<std::unordered_set<std::string>> typVars{{}};
  std::optional<InferenceError> refused;

  explicit TypUses(ProgramInfo& pi) : pi(pi) {}

  bool isTypCall(const parser::Expression* e) const {
    auto* c = As<parser::CallExpression>(e);
    if (c == nullptr) return false;
    auto* id = As<parser::Identifier>(c->Target.get());
    return id != nullptr && id->Name == "typ" && lookupBuiltinCall(pi, "typ") != nullptr;
  }
  bool isTypValue(const parser::Expression* e) const {
    if (isTypCall(e)) return true;
    auto* id = As<parser::Identifier>(e);
    return id != nullptr && typVars.back().count(id->Name) > 0;
  }
  // The name a type value equals when `e` names a class or a type constant
  // (and no variable of the program's top level).
  std::optional<std::string> typeName(const parser::Expression* e) const {
    auto* id = As<parser::Identifier>(e);
    if (id == nullptr || pi.Top.Vars.find(id->Name) != nullptr) return std::nullopt;
    if (pi.Classes.contains(id->Name)) return id->Name;
    for (std::string_view name : parser::TypeConstantNames) {
      if (id->Name == name) return typeConstantWord(name);
    }
    return std::nullopt;
  }
  void refuse(const parser::Node& at) {
    if (!refused) refused = InferenceError{at.Pos(), std::string(msg::TypAsText)};
  }
  void binary(const parser::BinaryOp& b) {
    bool l = isTypValue(b.Left.get()), r = isTypValue(b.Right.get());
    if (!l && !r) return;
    if (l) pi.TypValues.insert(b.Left.get());
    if (r) pi.TypValues.insert(b.Right.get());
    if (b.Code != parser::Operator::Eq && b.Code != parser::Operator::NotEq) return refuse(b);
    if (l && r) return;
    if (auto name = typeName(l ? b.Right.get() : b.Left.get())) {
      pi.TypNameComparisons[&b] = TypNameComparison{l, std::move(*name)};
    }
  }

  parser::Visit Pre(const parser::Node& n) {
    if (refused) return parser::Visit::Stop;
    if (n.Kind == NodeKind::FunctionDecl || n.Kind == NodeKind::FunctionLiteral) {
      typVars.emplace_back();
    }
    if (auto* d = As<parser::VarDecl>(n); d != nullptr && isTypCall(d->Value.get())) {
      typVars.back().insert(d->Name);
    }
    if (auto* b = As<parser::BinaryOp>(n)) binary(*b);
    if (auto* ix = As<parser::IndexExpression>(n); ix != nullptr && isTypValue(ix->Index.get())) {
      refuse(*ix);
    }
    return parser::Visit::Children;
  }
  void Post(const parser::Node& n) {
    if (n.Kind == NodeKind::FunctionDecl || n.Kind == NodeKind::FunctionLiteral) typVars.pop_back();
  }
};
}  // namespace

ClosureStep checkTypUses(ProgramInfo& pi) {
  TypUses uses(pi);
  parser::Walk(pi.topStatements(), uses);
  if (uses.refused) return *uses.refused;
  return {};
}

}  // namespace brumo::llvm::infer
