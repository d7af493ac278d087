// Kind texts and type names of the node kinds, and the parse error's text.
#include "internal/parser/ast.h"

namespace brumo::parser {

struct KindInfo {
  std::string_view typeName;
  std::string_view kindText;
  NodeFamily family;
};
static constexpr KindInfo kindInfos[] = {
#define BRUMO_NODE(type, text, family) {#type, text, NodeFamily::family},
#include "internal/parser/node_kinds.def"
#undef BRUMO_NODE
};

std::string_view KindText(NodeKind kind) { return kindInfos[static_cast<size_t>(kind)].kindText; }
std::string_view TypeName(NodeKind kind) { return kindInfos[static_cast<size_t>(kind)].typeName; }
NodeFamily FamilyOf(NodeKind kind) { return kindInfos[static_cast<size_t>(kind)].family; }

Node::~Node() = default;

std::string ParseError::Error() const { return Pos.String() + ": " + Message; }

}  // namespace brumo::parser
