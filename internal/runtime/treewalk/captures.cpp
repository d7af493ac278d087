// Syntactic facts about function bodies: whether a body can make a value
// that outlives the call and refers to the call's scope (a function literal,
// a nested function or a class), so that its scope may live in the native
// stack frame; and whether it mentions `super` at all.
#include "internal/parser/ast.h"
#include "internal/parser/walk.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

using parser::NodeKind;

using Hit = bool (*)(NodeKind);

// Whether any node below the body's statements is of a kind `hit` names.
static bool contains(const parser::Block* b, Hit hit) {
  struct Finder : parser::Visitor {
    Hit hit;
    bool found = false;
    parser::Visit Pre(const parser::Node& n) {
      if (!hit(n.Kind)) return parser::Visit::Children;
      found = true;
      return parser::Visit::Stop;
    }
  };
  if (b == nullptr) return false;
  Finder f;
  f.hit = hit;
  parser::Walk(b->Statements, f);
  return f.found;
}

// Nodes that let a value outlive the call while referring to its scope.
static bool capturingKind(NodeKind k) {
  return k == NodeKind::FunctionLiteral || k == NodeKind::FunctionDecl || k == NodeKind::ClassDecl;
}

static bool superKind(NodeKind k) { return k == NodeKind::SuperCallExpression; }

const TreeWalker::BodyInfo& TreeWalker::bodyInfo(const parser::Block& body) {
  std::unique_ptr<BodyInfo>& info = bodies[body.Number];
  if (info == nullptr) {
    info = std::make_unique<BodyInfo>(
        BodyInfo{gibtWertZurück(body), contains(&body, capturingKind), contains(&body, superKind)});
  }
  return *info;
}

bool TreeWalker::bodyCaptures(const parser::Block& body) { return bodyInfo(body).captures; }

bool TreeWalker::bodyUsesSuper(const parser::Block& body) { return bodyInfo(body).usesSuper; }

}  // namespace brumo::runtime::treewalk
