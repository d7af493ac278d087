// The syntax tree: every node kind with its fields, the root Program, number
// kinds and the parse error. The parser builds a tree once; nobody changes it
// afterwards, and it lives for the whole run (function values point into it),
// so nodes are owned by unique_ptr from the Program down and never copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/parser/node_kinds.def"
#include "internal/parser/operators.h"
#include "internal/parser/varint.h"

namespace brumo::parser {

// Every node kind in the order of NodeKind: NODE(type name, kind text).
#define BRUMO_ALL_NODES(NODE) \
  BRUMO_STATEMENT_NODES(NODE, ) BRUMO_EXPRESSION_NODES(NODE, ) BRUMO_PATTERN_NODES(NODE, )

#define BRUMO_NODE_ENUMERATOR(type, text) type,
enum class NodeKind : uint8_t { BRUMO_ALL_NODES(BRUMO_NODE_ENUMERATOR) };
#undef BRUMO_NODE_ENUMERATOR

// Every kind of one family as one case label: `case BRUMO_EXPRESSION_KINDS:`.
// Only for a switch that sends the whole family to one place, the kinds
// added later included; where the kinds of a family part ways, the switch
// names each, so that the compiler points at it when a kind is added.
#define BRUMO_NODE_KIND_NAME(type, text) ::brumo::parser::NodeKind::type
#define BRUMO_STATEMENT_KINDS BRUMO_STATEMENT_NODES(BRUMO_NODE_KIND_NAME, : case)
#define BRUMO_EXPRESSION_KINDS BRUMO_EXPRESSION_NODES(BRUMO_NODE_KIND_NAME, : case)
#define BRUMO_PATTERN_KINDS BRUMO_PATTERN_NODES(BRUMO_NODE_KIND_NAME, : case)

#define BRUMO_NODE_COUNT(type, text) +1
inline constexpr size_t NodeKindCount = 0 BRUMO_ALL_NODES(BRUMO_NODE_COUNT);
#undef BRUMO_NODE_COUNT

enum class NodeFamily : uint8_t { Statement, Expression, Pattern };

// The short kind text ("If", "Call").
std::string_view KindText(NodeKind kind);
// The type name ("IfStatement", "CoalesceOp"): what %T of a node prints.
std::string_view TypeName(NodeKind kind);
NodeFamily FamilyOf(NodeKind kind);

// The number the next node of `kind` takes: unique among the nodes of that
// kind this process makes, and dense, so that an engine can keep what it
// learns about a node in a table of its own indexed by it. Each thread takes
// the numbers in blocks, so a parse pays no atomic operation per node. The
// numbers wrap after 2^32 nodes of one kind, far more than a run makes.
uint32_t NextNodeNumber(NodeKind kind);
// How many numbers of `kind` are taken: every node of that kind made so far
// has a smaller one.
uint32_t NodeNumbersTaken(NodeKind kind);

struct Node {
  lexer::Position Position;
  // Kind and Number fill the word behind the position, which matters for
  // the millions of literals of a large source.
  const NodeKind Kind;
  const uint32_t Number;  // see NextNodeNumber

  const lexer::Position& Pos() const { return Position; }
  std::string_view nodeKind() const { return KindText(Kind); }
  std::string_view TypeName() const { return parser::TypeName(Kind); }

  // Nodes come from per-thread pools of traced memory: a parse makes tens of
  // thousands of them, and one lock-taking allocation each dominated its
  // time. Freed nodes go back to the pool of the thread that frees them.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

 protected:
  Node(NodeKind kind, lexer::Position pos)
      : Position(pos), Kind(kind), Number(NextNodeNumber(kind)) {}
  // Not virtual: a node has no table pointer (8 bytes of each of millions of
  // literals). Owners through a family pointer delete with DeleteNode, which
  // dispatches on the kind; std::default_delete does so below.
  ~Node() = default;
};

struct Statement : Node {
  void statementNode() const {}

 protected:
  using Node::Node;
  ~Statement() = default;
};
struct Expression : Node {
  void expressionNode() const {}

 protected:
  using Node::Node;
  ~Expression() = default;
};
struct Pattern : Node {
  void patternNode() const {}

 protected:
  using Node::Node;
  ~Pattern() = default;
};

// Destroys and frees a node of any kind through its concrete type.
void DeleteNode(Node* node);

// Where the node pools take their chunks: memory the collector scans and
// never frees, whose contents need not be cleared. The global operator new
// until a program sets a cheaper source at start-up, before any parse.
void SetNodeChunkSource(void* (*source)(size_t bytes), size_t slack);

}  // namespace brumo::parser

// unique_ptr of a node family (and of Node) deletes through DeleteNode, and
// converts from the pointers of the family's kinds as the plain deleter does.
#define BRUMO_NODE_FAMILY_DELETER(family)                                                  \
  template <>                                                                              \
  struct std::default_delete<brumo::parser::family> {                                      \
    constexpr default_delete() noexcept = default;                                         \
    template <class U,                                                                     \
              class = std::enable_if_t<std::is_convertible_v<U*, brumo::parser::family*>>> \
    default_delete(const default_delete<U>&) noexcept {}                                   \
    void operator()(brumo::parser::family* p) const { brumo::parser::DeleteNode(p); }      \
  };
BRUMO_NODE_FAMILY_DELETER(Node)
BRUMO_NODE_FAMILY_DELETER(Statement)
BRUMO_NODE_FAMILY_DELETER(Expression)
BRUMO_NODE_FAMILY_DELETER(Pattern)
#undef BRUMO_NODE_FAMILY_DELETER

namespace brumo::parser {

using StatementPtr = std::unique_ptr<Statement>;
using ExpressionPtr = std::unique_ptr<Expression>;
using PatternPtr = std::unique_ptr<Pattern>;

// The checked downcasts: null when the node is of another kind.
template <class T>
const T* As(const Node& n) {
  return n.Kind == T::ThisKind ? static_cast<const T*>(&n) : nullptr;
}
template <class T>
T* As(Node& n) {
  return n.Kind == T::ThisKind ? static_cast<T*>(&n) : nullptr;
}
template <class T>
const T* As(const Node* n) {
  return n != nullptr && n->Kind == T::ThisKind ? static_cast<const T*>(n) : nullptr;
}
template <class T>
T* As(Node* n) {
  return n != nullptr && n->Kind == T::ThisKind ? static_cast<T*>(n) : nullptr;
}

#define BRUMO_NODE_HEAD(type, family)                  \
  static constexpr NodeKind ThisKind = NodeKind::type; \
  explicit type(lexer::Position pos) : family(ThisKind, pos) {}

enum NumberKind : int32_t {
  NumberKindGanz = 0,
  NumberKindDezimal = 1,
  NumberKindKomma = 2,
};

struct Block;
struct FunctionDecl;

// ---- auxiliary records (parts of nodes, not nodes) ----

struct FunctionParam {
  std::string Name;       // empty for a pattern parameter
  PatternPtr Pattern;     // a MapPattern for a pattern parameter, else null
  ExpressionPtr Default;  // null without "= value"
  bool IsRest = false;
  lexer::Position Position;
};

struct SwitchCase {
  std::vector<ExpressionPtr> Values;  // one or more
  std::unique_ptr<Block> Body;
  lexer::Position Position;  // the fall token
};

struct MapPair {
  ExpressionPtr Key;
  ExpressionPtr Value;
};

// One part of an interpolated text as its readers see it. It views into the
// node and is valid while the node lives.
struct InterpolationPart {
  bool IsText = false;
  std::string_view Text;             // a text part's text; empty for an expression part
  const Expression* Expr = nullptr;  // an expression part's expression; null for text
};

// The parts of an interpolated text, packed: besides the texts and the
// expressions, a part takes about one byte, so a text of millions of parts
// stays near its source's size.
class InterpolationParts {
 public:
  // Room for `parts` parts whose texts hold `textBytes` bytes in all.
  void Reserve(size_t parts, size_t textBytes);
  void AddText(std::string_view text);
  // Adds an expression part; gives its index for AddRepeat.
  uint32_t AddExpression(ExpressionPtr e);
  // Adds the expression at `index` once more. The parser shares the node of
  // a bare name that comes back, which reads the same at every place in one
  // text.
  void AddRepeat(uint32_t index);
  // Gives back the room kept for more parts.
  void Finish();

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  // The expression parts, each once even where a part repeats one: for a
  // pass that rewrites them in place.
  std::vector<ExpressionPtr>& Expressions() { return exprs; }

  // Reads the parts in order. A part is made on each `*`, from three
  // pointers, so a loop keeps little besides them.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = InterpolationPart;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = InterpolationPart;

    Iterator(const char* code, const char* text, const ExpressionPtr* exprs)
        : code(code), text(text), exprs(exprs) {}
    InterpolationPart operator*() const {
      const char* at = code;
      const uint64_t v = ReadVarint(at);
      if ((v & 1) != 0) return InterpolationPart{true, std::string_view(text, v >> 1), nullptr};
      return InterpolationPart{false, {}, exprs[v >> 1].get()};
    }
    Iterator& operator++() {
      const uint64_t v = ReadVarint(code);
      if ((v & 1) != 0) text += v >> 1;
      return *this;
    }
    bool operator==(const Iterator& o) const { return code == o.code; }

   private:
    const char* code;
    const char* text;
    const ExpressionPtr* exprs;
  };
  Iterator begin() const { return Iterator(codes.data(), texts.data(), exprs.data()); }
  Iterator end() const { return Iterator(codes.data() + codes.size(), nullptr, nullptr); }

 private:
  // Per part one varint: a text's length times two plus one, or an
  // expression's index times two. The texts follow each other in `texts`.
  std::string codes;
  std::string texts;
  std::vector<ExpressionPtr> exprs;
  size_t count = 0;
};

// ---- statements ----

struct VarDecl final : Statement {
  BRUMO_NODE_HEAD(VarDecl, Statement)
  std::string Name;    // empty when a pattern is given
  PatternPtr Pattern;  // null when a name is given
  ExpressionPtr Value;
  std::string Doc;
};

struct ConstDecl final : Statement {
  BRUMO_NODE_HEAD(ConstDecl, Statement)
  std::string Name;
  PatternPtr Pattern;
  ExpressionPtr Value;
  std::string Doc;
};

struct ExpressionStatement final : Statement {
  BRUMO_NODE_HEAD(ExpressionStatement, Statement)
  ExpressionPtr Expression;
};

struct Block final : Statement {
  BRUMO_NODE_HEAD(Block, Statement)
  std::vector<StatementPtr> Statements;
};

struct IfStatement final : Statement {
  BRUMO_NODE_HEAD(IfStatement, Statement)
  ExpressionPtr Condition;
  std::unique_ptr<parser::Block> Then;
  StatementPtr Else;  // null, a Block, or an IfStatement for sonstwenn
};

struct WhileStatement final : Statement {
  BRUMO_NODE_HEAD(WhileStatement, Statement)
  ExpressionPtr Condition;
  std::unique_ptr<parser::Block> Body;
};

struct ForStatement final : Statement {
  BRUMO_NODE_HEAD(ForStatement, Statement)
  std::string Var;
  ExpressionPtr Start;
  ExpressionPtr End;
  ExpressionPtr Step;  // null without schritt
  std::unique_ptr<parser::Block> Body;
};

struct ForEachStatement final : Statement {
  BRUMO_NODE_HEAD(ForEachStatement, Statement)
  std::string Key;
  std::string Value;  // empty when only one name is given
  ExpressionPtr Collection;
  std::unique_ptr<parser::Block> Body;
};

struct BreakStatement final : Statement {
  BRUMO_NODE_HEAD(BreakStatement, Statement)
};

struct ContinueStatement final : Statement {
  BRUMO_NODE_HEAD(ContinueStatement, Statement)
};

struct SwitchStatement final : Statement {
  BRUMO_NODE_HEAD(SwitchStatement, Statement)
  ExpressionPtr Subject;
  std::vector<SwitchCase> Cases;
  std::unique_ptr<parser::Block> Default;  // null without standard
};

struct FunctionDecl final : Statement {
  BRUMO_NODE_HEAD(FunctionDecl, Statement)
  std::string Name;  // "neu" for a class constructor
  std::vector<FunctionParam> Params;
  std::unique_ptr<parser::Block> Body;
  bool IsExported = false;
  std::string Doc;
};

struct ReturnStatement final : Statement {
  BRUMO_NODE_HEAD(ReturnStatement, Statement)
  ExpressionPtr Value;  // null for a bare gib
};

struct ImportStatement final : Statement {
  BRUMO_NODE_HEAD(ImportStatement, Statement)
  std::string Module;
};

struct ExportStatement final : Statement {
  BRUMO_NODE_HEAD(ExportStatement, Statement)
  StatementPtr Inner;  // VarDecl, ConstDecl, FunctionDecl or ClassDecl
};

struct TryStatement final : Statement {
  BRUMO_NODE_HEAD(TryStatement, Statement)
  std::unique_ptr<parser::Block> Body;
  std::string CatchVarName;
  std::unique_ptr<parser::Block> CatchBlock;
};

struct ThrowStatement final : Statement {
  BRUMO_NODE_HEAD(ThrowStatement, Statement)
  ExpressionPtr Value;
};

struct ClassDecl final : Statement {
  BRUMO_NODE_HEAD(ClassDecl, Statement)
  std::string Name;
  std::string Parent;  // empty without erbt
  std::vector<std::unique_ptr<FunctionDecl>> Methods;
  std::string Doc;
};

// ---- expressions ----

struct NumberLiteral final : Expression {
  BRUMO_NODE_HEAD(NumberLiteral, Expression)
  // Hides Node::Kind inside this type on purpose: the field's name is fixed.
  // Read the node tag through a Node reference.
  NumberKind Kind = NumberKindGanz;
  std::string Raw;  // without "_" and, unless base-prefixed, without the f suffix
};

struct StringLiteral final : Expression {
  BRUMO_NODE_HEAD(StringLiteral, Expression)
  std::string Value;
};

struct InterpolatedString final : Expression {
  BRUMO_NODE_HEAD(InterpolatedString, Expression)
  InterpolationParts Parts;
};

struct BooleanLiteral final : Expression {
  BRUMO_NODE_HEAD(BooleanLiteral, Expression)
  bool Value = false;
};

struct NilLiteral final : Expression {
  BRUMO_NODE_HEAD(NilLiteral, Expression)
};

struct Identifier final : Expression {
  BRUMO_NODE_HEAD(Identifier, Expression)
  std::string Name;
};

struct ListLiteral final : Expression {
  BRUMO_NODE_HEAD(ListLiteral, Expression)
  std::vector<ExpressionPtr> Elements;
};

// A list literal of many plain number and text literals, kept packed: one
// node per element cost about a hundred bytes for each of the millions of
// elements a generated source can hold. Each element keeps its literal text
// and position, so it reads back as the very node the parser would have
// made, and every engine and tool sees the same list as before.
struct ConstListLiteral final : Expression {
  BRUMO_NODE_HEAD(ConstListLiteral, Expression)
  // Fewer elements than this stay ordinary nodes: small lists gain nothing.
  static constexpr size_t MinElements = 32;

  // Whether `e` is an element the packed form holds.
  static bool Packable(const Expression& e);
  // Appends `e`, which must be Packable and must not stand before the last
  // element appended.
  void Append(const Expression& e);
  // Gives back the room kept for more elements, once the list is complete.
  void Finish() { packed.shrink_to_fit(); }
  size_t Count() const { return count; }
  // Calls `f(const Expression&)` with each element, in order, rebuilt as a
  // short-lived NumberLiteral or StringLiteral; stops at the first false.
  template <class F>
  bool ForEach(F&& f) const;
  // The same list as ordinary nodes, built on first use and kept with this
  // node (readers that keep node pointers find the same nodes each time).
  const ListLiteral& Expanded() const;
  // A fresh copy of the list as ordinary nodes.
  std::unique_ptr<ListLiteral> Unpacked() const;

 private:
  struct Cursor {
    size_t at = 0;
    int32_t line = 0;
    int32_t column = 0;
  };
  // Reads the element at `c` into a number or text node; returns which.
  const Expression& read(Cursor& c, NumberLiteral& num, StringLiteral& str) const;

  // Per element: a tag (a NumberKind, or textTag), then varints of the line
  // step, the column (the step from the element before on the same line)
  // and the text length, then the text.
  std::string packed;
  size_t count = 0;
  int32_t lastLine = 0;
  int32_t lastColumn = 0;
  mutable std::unique_ptr<ListLiteral> expanded;
};

template <class F>
bool ConstListLiteral::ForEach(F&& f) const {
  NumberLiteral num(Position);
  StringLiteral str(Position);
  Cursor c{0, Position.Line, Position.Column};
  for (size_t i = 0; i < count; ++i) {
    if (!f(read(c, num, str))) return false;
  }
  return true;
}

// A list literal, or the ordinary form of a packed one; null for other kinds.
const ListLiteral* AsListLiteral(const Node* n);

struct MapLiteral final : Expression {
  BRUMO_NODE_HEAD(MapLiteral, Expression)
  std::vector<MapPair> Pairs;
};

struct BinaryOp final : Expression {
  BRUMO_NODE_HEAD(BinaryOp, Expression)
  Operator Code = Operator::Add;  // of the Binary family
  std::string_view Op;            // OperatorText(Code), for printers and messages
  ExpressionPtr Left;
  ExpressionPtr Right;
};

struct LogicalOp final : Expression {
  BRUMO_NODE_HEAD(LogicalOp, Expression)
  Operator Code = Operator::And;  // And or Or
  std::string_view Op;            // OperatorText(Code): "und" or "oder"
  ExpressionPtr Left;
  ExpressionPtr Right;
  bool Parenthesized = false;
};

struct CoalesceOp final : Expression {
  BRUMO_NODE_HEAD(CoalesceOp, Expression)
  ExpressionPtr Left;
  ExpressionPtr Right;
  bool Parenthesized = false;
};

struct UnaryOp final : Expression {
  BRUMO_NODE_HEAD(UnaryOp, Expression)
  Operator Code = Operator::Neg;  // Neg or Not
  std::string_view Op;            // OperatorText(Code): "-" or "nicht"
  ExpressionPtr Operand;
};

struct Assignment final : Expression {
  BRUMO_NODE_HEAD(Assignment, Expression)
  Operator Code = Operator::Assign;  // of the Assign family
  std::string_view Op;               // OperatorText(Code), for printers and messages
  ExpressionPtr Target;              // Identifier, IndexExpression or MemberExpression
  ExpressionPtr Value;
};

struct IndexExpression final : Expression {
  BRUMO_NODE_HEAD(IndexExpression, Expression)
  ExpressionPtr Target;
  ExpressionPtr Index;
};

struct MemberExpression final : Expression {
  BRUMO_NODE_HEAD(MemberExpression, Expression)
  ExpressionPtr Target;
  std::string Name;
  bool Safe = false;
};

struct CallExpression final : Expression {
  BRUMO_NODE_HEAD(CallExpression, Expression)
  ExpressionPtr Target;
  std::vector<ExpressionPtr> Args;
};

struct MembershipExpression final : Expression {
  BRUMO_NODE_HEAD(MembershipExpression, Expression)
  ExpressionPtr Value;
  ExpressionPtr Collection;
};

struct FunctionLiteral final : Expression {
  BRUMO_NODE_HEAD(FunctionLiteral, Expression)
  std::vector<FunctionParam> Params;
  std::unique_ptr<parser::Block> Body;
};

struct NewExpression final : Expression {
  BRUMO_NODE_HEAD(NewExpression, Expression)
  std::string Module;  // empty without a module
  std::string ClassName;
  std::vector<ExpressionPtr> Args;
};

struct ThisExpression final : Expression {
  BRUMO_NODE_HEAD(ThisExpression, Expression)
};

struct SuperCallExpression final : Expression {
  BRUMO_NODE_HEAD(SuperCallExpression, Expression)
  std::string Method;
  std::vector<ExpressionPtr> Args;
};

struct RangeExpression final : Expression {
  BRUMO_NODE_HEAD(RangeExpression, Expression)
  ExpressionPtr Start;  // null when nothing stands before ..
  ExpressionPtr End;    // null when no end follows
};

struct SliceExpression final : Expression {
  BRUMO_NODE_HEAD(SliceExpression, Expression)
  ExpressionPtr Target;
  std::unique_ptr<RangeExpression> Range;  // always present
};

struct SpreadExpression final : Expression {
  BRUMO_NODE_HEAD(SpreadExpression, Expression)
  ExpressionPtr Value;
};

// ---- patterns ----

struct ListPattern final : Pattern {
  BRUMO_NODE_HEAD(ListPattern, Pattern)
  std::vector<std::string> Names;
  std::string Rest;  // empty without ...rest
};

struct MapPattern final : Pattern {
  BRUMO_NODE_HEAD(MapPattern, Pattern)
  std::vector<std::string> Keys;
};

#undef BRUMO_NODE_HEAD

// The root of one parsed file. It is not a node of any family.
struct Program {
  std::vector<StatementPtr> Statements;
  std::string Doc;           // the module doc comment, empty if none
  lexer::Position Position;  // the first token's position

  const lexer::Position& Pos() const { return Position; }
  std::string_view nodeKind() const { return "Program"; }
};

// A syntax error: the first one ends the parse.
struct ParseError {
  lexer::Position Pos;
  std::string Message;
  std::string Error() const;  // "file:line:column: message"
};

}  // namespace brumo::parser
