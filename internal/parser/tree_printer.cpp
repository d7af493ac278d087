// The tree text of `brumo parse`: one line per node, drawn with box lines.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/parser/messages.h"
#include "internal/platform/memory.h"

namespace brumo::parser {

// Walks a parsed program depth first and writes it as indented text, handing the text to a sink in
// large pieces. printNode records how long the prefix is for the node itself, extends it for the
// children and dispatches by family to statement or expression. Those write the node's own line
// first and then recurse, through heading, headedBlock or children, back into printNode. The
// prefix and the output buffer are shared by the whole walk, so the order of calls matters: own
// reads a length that the next printNode overwrites. Whatever is still buffered goes out when the
// printer is destroyed.
static constexpr std::string_view midConn = "├── ";
static constexpr std::string_view lastConn = "└── ";
// The continuations match the connectors in display width, four columns, but not in bytes: the box
// character takes three bytes in UTF-8, so this one is six bytes long and lastCont is four. Code
// that shortens the prefix therefore can't subtract a fixed width.
static constexpr std::string_view midCont = "│   ";
static constexpr std::string_view lastCont = "    ";

static std::string_view conn(bool last) { return last ? lastConn : midConn; }

// Gives a destructuring pattern in one line, so it can sit inside the label of a declaration or a
// parameter list. Names a and b with the rest name c become "[a, b, ...c]"; a map pattern with the
// keys a and b becomes "{a, b}".
static std::string formatPattern(const Pattern* p) {
  if (auto* list = As<ListPattern>(p)) {
    std::string out = "[";
    bool first = true;
    for (const std::string& n : list->Names) {
      if (!first) out += ", ";
      out += n;
      first = false;
    }
    if (!list->Rest.empty()) {
      // `first` is still true when the pattern has no plain names, which gives "[...c]" without a
      // leading comma.
      if (!first) out += ", ";
      out += "..." + list->Rest;
    }
    return out + "]";
  }
  if (auto* map = As<MapPattern>(p)) {
    std::string out = "{";
    for (size_t i = 0; i < map->Keys.size(); ++i) {
      if (i > 0) out += ", ";
      out += map->Keys[i];
    }
    return out + "}";
  }
  // Reached for a pattern that is neither a list nor a map.
  return std::string(msg::TreeUnknownPattern);
}

static std::string formatParams(const std::vector<FunctionParam>& params) {
  // A function without parameters gets its own message instead of a pair of brackets built here.
  if (params.empty()) return std::string(msg::TreeNoParams);
  std::string out = "(";
  for (size_t i = 0; i < params.size(); ++i) {
    const FunctionParam& p = params[i];
    if (i > 0) out += ", ";
    // The order of the tests decides what is shown: a pattern wins over the rest marker, and that
    // over a default. A parameter with a default is shown by its name through the message; the
    // default expression itself isn't printed.
    if (p.Pattern) {
      out += formatPattern(p.Pattern.get());
    } else if (p.IsRest) {
      out += "..." + p.Name;
    } else if (p.Default) {
      out += base::Format(msg::TreeParamDefault, p.Name);
    } else {
      out += p.Name;
    }
  }
  return out + ")";
}

namespace {
// Writes the lines of one tree. The prefix before the connectors is one
// buffer that grows and shrinks with the depth, and full chunks of output go
// to the sink, so printing a large tree allocates little.
class TreePrinter {
 public:
  // The sink is kept by reference, so it must outlive the printer, including the last call from
  // the destructor.
  explicit TreePrinter(const TreeSink& sink) : sink(sink) {}
  // Hands on the remainder that didn't fill a chunk. Output is complete only once the printer is
  // gone.
  ~TreePrinter() {
    if (!out.empty()) sink(out);
  }

  void printNode(const Node& node, bool last);
  void printBlockBody(const Block* block);
  // Appends the text as given, without a line break, and then checks whether a chunk is full.
  // Helpers that build a line in several steps append to `out` directly and call this last, so a
  // chunk ends after a finished line and not in the middle of one.
  void line(std::string_view text) {
    out += text;
    if (out.size() >= chunkSize) {
      // The sink gets a view of the buffer that is cleared right after, so it has to use or copy
      // the text during the call.
      sink(out);
      out.clear();
    }
  }

 private:
  // Output is handed on in pieces of about this size.
  static constexpr size_t chunkSize = 64 * 1024;

  // Adds one level of continuation to the prefix for the scope's lifetime.
  class Indent {
   public:
    // Remembers the length in bytes before extending. `last` is the flag of the line above: below
    // a last child there is no vertical bar to continue.
    Indent(std::string& prefix, bool last) : prefix(prefix), size(prefix.size()) {
      prefix += last ? lastCont : midCont;
    }
    // Cuts back to the remembered length. This works because the scopes nest: each inner Indent
    // has restored its own part before the outer one ends.
    ~Indent() { prefix.resize(size); }
    Indent(const Indent&) = delete;
    Indent& operator=(const Indent&) = delete;

   private:
    std::string& prefix;
    size_t size;
  };

  // Writes a line that belongs to no node of its own, at the full current prefix. Inside statement
  // and expression that is the children's level, so the line appears as a child of the node being
  // printed.
  void label(bool last, std::string_view text) {
    out += prefix;
    out += conn(last);
    out += text;
    line("\n");
  }
  // A heading line with one node below it.
  void heading(bool last, std::string_view text, const Node& node) {
    label(last, text);
    Indent in(prefix, last);
    // The node is the heading's single child, hence `true`.
    printNode(node, true);
  }
  // Like heading, but lists the block's statements directly below the text, without the extra line
  // that printNode would write for the block. A null block is allowed here.
  void headedBlock(bool last, std::string_view text, const Block* block) {
    label(last, text);
    Indent in(prefix, last);
    printBlockBody(block);
  }
  // Uses the middle connector whatever comes next, so callers print it ahead of their other
  // children. An empty doc adds no line.
  void docLine(const std::string& doc) {
    if (doc.empty()) return;
    label(false, base::Format(msg::TreeDoc, doc));
  }
  // For a fixed set of operands, printed in the order given. The pointers are dereferenced
  // unchecked and must not be null.
  void children(std::initializer_list<const Expression*> list) {
    size_t i = 0;
    for (const Expression* e : list) printNode(*e, ++i == list.size());
  }
  void children(const std::vector<ExpressionPtr>& items) {
    for (size_t i = 0; i < items.size(); ++i) printNode(*items[i], i + 1 == items.size());
  }
  // The node's own line, before the prefix that printNode has already
  // extended for its children.
  void own(bool last, std::string_view text) {
    // Takes only the first ownPrefix bytes. For a last node at the top level, ownPrefix is 0 while
    // prefix already holds four spaces: its line starts with "└── ", and its child's line with
    // those four spaces. Must run before any child is printed, because the child's printNode
    // changes ownPrefix.
    out.append(prefix, 0, ownPrefix);
    out += conn(last);
    out += text;
    line("\n");
  }
  void unknown(const Node& node, bool last) {
    // The message builds the whole line from the node's own prefix, its connector and its type
    // name, so the prefix is cut to ownPrefix here as in own.
    out += base::Format(msg::UnknownNode, std::string_view(prefix).substr(0, ownPrefix), conn(last),
                        node.TypeName());
    // Adds nothing, but runs the check for a full chunk.
    line("");
  }
  void statement(const Statement& node, bool last);
  void expression(const Expression& node, bool last);

  const TreeSink& sink;
  std::string out;
  // Holds the continuation of every open level; label and printBlockBody write it as it is.
  std::string prefix;
  size_t ownPrefix = 0;  // length of the current node's own prefix
};
}  // namespace

// Prints the statements at the current prefix; the caller has written the heading and indented. A
// missing block and an empty one give the same placeholder line, which gets the prefix but no
// connector from here.
void TreePrinter::printBlockBody(const Block* block) {
  if (block == nullptr || block->Statements.empty()) {
    out += prefix;
    line(msg::TreeEmptyBlock);
    return;
  }
  for (size_t i = 0; i < block->Statements.size(); ++i) {
    printNode(*block->Statements[i], i + 1 == block->Statements.size());
  }
}

void TreePrinter::printNode(const Node& node, bool last) {
  // A long chain of operators nests as deep as it is long.
  platform::EnsureStack();
  // Has to be read before the Indent below extends the prefix. The Indent then lives until
  // statement, expression or unknown has returned, so all children are printed inside it.
  ownPrefix = prefix.size();
  Indent in(prefix, last);
  switch (FamilyOf(node.Kind)) {
    case NodeFamily::Statement:
      return statement(static_cast<const Statement&>(node), last);
    case NodeFamily::Expression:
      return expression(static_cast<const Expression&>(node), last);
    case NodeFamily::Pattern:
      break;
  }
  // Patterns are shown within the labels of their declarations and parameters, so one that arrives
  // here as a node gets the line for unknown nodes.
  unknown(node, last);
}

// The kind has been matched to the family by printNode, and each case casts to the class of its
// kind without a further check. Every case writes the own line before its children.
void TreePrinter::statement(const Statement& node, bool last) {
  switch (node.Kind) {
    case NodeKind::IfStatement: {
      auto& n = static_cast<const IfStatement&>(node);
      own(last, msg::TreeIf);
      heading(false, msg::TreeCondition, *n.Condition);
      // The then part is the last child only when there is no else.
      headedBlock(!n.Else, msg::TreeThen, n.Then.get());
      if (n.Else) {
        // An else block is listed directly under its heading. Any other node, such as a chained
        // if, is printed as a node below it and so nests one level deeper per link.
        if (auto* b = As<Block>(n.Else.get())) {
          headedBlock(true, msg::TreeElse, b);
        } else {
          heading(true, msg::TreeElse, *n.Else);
        }
      }
      return;
    }
    case NodeKind::WhileStatement: {
      auto& n = static_cast<const WhileStatement&>(node);
      own(last, msg::TreeWhile);
      heading(false, msg::TreeCondition, *n.Condition);
      headedBlock(true, msg::TreeBody, n.Body.get());
      return;
    }
    case NodeKind::ForStatement: {
      auto& n = static_cast<const ForStatement&>(node);
      own(last, base::Format(msg::TreeFor, n.Var));
      heading(false, msg::TreeStart, *n.Start);
      heading(false, msg::TreeEnd, *n.End);
      // The step is optional; the body follows in either case and closes the list.
      if (n.Step) heading(false, msg::TreeStep, *n.Step);
      headedBlock(true, msg::TreeBody, n.Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      auto& n = static_cast<const ForEachStatement&>(node);
      // With one loop variable its name is in Key and Value is empty.
      own(last, n.Value.empty() ? base::Format(msg::TreeForEach, n.Key)
                                : base::Format(msg::TreeForEachPair, n.Key, n.Value));
      heading(false, msg::TreeIn, *n.Collection);
      headedBlock(true, msg::TreeBody, n.Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      auto& n = static_cast<const SwitchStatement&>(node);
      own(last, msg::TreeSwitch);
      heading(false, msg::TreeSubject, *n.Subject);
      for (size_t i = 0; i < n.Cases.size(); ++i) {
        const SwitchCase& c = n.Cases[i];
        // The final case closes the list only if no default follows. Of two cases, the second gets
        // the last connector without a default and the middle one with it.
        bool lastCase = i + 1 == n.Cases.size() && !n.Default;
        label(lastCase, base::Format(msg::TreeCase, c.Values.size()));
        // A case has several children, its values and its body, so it is indented by hand instead
        // of through heading. The scope ends with each pass of the loop.
        Indent in(prefix, lastCase);
        for (size_t v = 0; v < c.Values.size(); ++v) {
          // Values are numbered from 1, and none is the last child because the body comes after
          // them.
          heading(false, base::Format(msg::TreeCaseValue, v + 1), *c.Values[v]);
        }
        headedBlock(true, msg::TreeBody, c.Body.get());
      }
      if (n.Default) headedBlock(true, msg::TreeDefault, n.Default.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto& n = static_cast<const TryStatement&>(node);
      own(last, msg::TreeTry);
      headedBlock(false, msg::TreeTryBody, n.Body.get());
      headedBlock(true, base::Format(msg::TreeCatch, n.CatchVarName), n.CatchBlock.get());
      return;
    }
    case NodeKind::VarDecl: {
      auto& n = static_cast<const VarDecl&>(node);
      own(last,
          base::Format(msg::TreeVarDecl, n.Pattern ? formatPattern(n.Pattern.get()) : n.Name));
      docLine(n.Doc);
      printNode(*n.Value, true);
      return;
    }
    case NodeKind::ConstDecl: {
      auto& n = static_cast<const ConstDecl&>(node);
      own(last,
          base::Format(msg::TreeConstDecl, n.Pattern ? formatPattern(n.Pattern.get()) : n.Name));
      docLine(n.Doc);
      printNode(*n.Value, true);
      return;
    }
    case NodeKind::FunctionDecl: {
      auto& n = static_cast<const FunctionDecl&>(node);
      own(last, base::Format(msg::TreeFunctionDecl, n.Name,
                             n.IsExported ? msg::TreeExported.view() : ""));
      docLine(n.Doc);
      label(false, base::Format(msg::TreeParams, formatParams(n.Params)));
      headedBlock(true, msg::TreeBody, n.Body.get());
      return;
    }
    case NodeKind::ClassDecl: {
      auto& n = static_cast<const ClassDecl&>(node);
      own(last, n.Parent.empty() ? base::Format(msg::TreeClassDecl, n.Name)
                                 : base::Format(msg::TreeClassDeclParent, n.Name, n.Parent));
      docLine(n.Doc);
      for (size_t i = 0; i < n.Methods.size(); ++i) {
        printNode(*n.Methods[i], i + 1 == n.Methods.size());
      }
      return;
    }
    case NodeKind::ExportStatement: {
      auto& n = static_cast<const ExportStatement&>(node);
      own(last, msg::TreeExport);
      // Without an inner statement the line stands alone.
      if (n.Inner) printNode(*n.Inner, true);
      return;
    }
    case NodeKind::ImportStatement:
      own(last, base::Format(msg::TreeImport, static_cast<const ImportStatement&>(node).Module));
      return;
    case NodeKind::ReturnStatement: {
      auto& n = static_cast<const ReturnStatement&>(node);
      own(last, msg::TreeReturn);
      // A return without a value has no child.
      if (n.Value) printNode(*n.Value, true);
      return;
    }
    case NodeKind::ThrowStatement: {
      auto& n = static_cast<const ThrowStatement&>(node);
      own(last, msg::TreeThrow);
      if (n.Value) printNode(*n.Value, true);
      return;
    }
    case NodeKind::BreakStatement:
      own(last, msg::TreeBreak);
      return;
    case NodeKind::ContinueStatement:
      own(last, msg::TreeContinue);
      return;
    case NodeKind::ExpressionStatement:
      own(last, msg::TreeExpressionStatement);
      printNode(*static_cast<const ExpressionStatement&>(node).Expression, true);
      return;
    case NodeKind::Block: {
      auto& n = static_cast<const Block&>(node);
      own(last, msg::TreeBlock);
      for (size_t i = 0; i < n.Statements.size(); ++i) {
        printNode(*n.Statements[i], i + 1 == n.Statements.size());
      }
      return;
    }
    // The remaining kinds are listed instead of covered by a default label, so a compiler that
    // warns about unhandled enumerators can point out a newly added kind here.
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
      break;
  }
  unknown(node, last);
}

// Picks the label from which bounds are present, so an open side can be told from the node's own
// line, before its children.
static std::string_view rangeLabel(const RangeExpression& r) {
  if (r.Start && r.End) return msg::TreeRangeBoth;
  if (r.Start) return msg::TreeRangeStart;
  if (r.End) return msg::TreeRangeEnd;
  return msg::TreeRangeOpen;
}

void TreePrinter::expression(const Expression& node, bool last) {
  switch (node.Kind) {
    case NodeKind::NumberLiteral:
      own(last, base::Format(msg::TreeNumber, static_cast<const NumberLiteral&>(node).Raw));
      return;
    case NodeKind::StringLiteral:
      own(last, base::Format(msg::TreeString, static_cast<const StringLiteral&>(node).Value));
      return;
    case NodeKind::InterpolatedString: {
      auto& n = static_cast<const InterpolatedString&>(node);
      own(last, base::Format(msg::TreeInterpolated, n.Parts.size()));
      size_t i = 0;
      for (const InterpolationPart& part : n.Parts) {
        // `i` is advanced here once per part, so it equals the size exactly on the final one. Text
        // parts are plain labels, while expression parts get a subtree.
        bool lastPart = ++i == n.Parts.size();
        if (part.IsText) {
          label(lastPart, base::Format(msg::TreeTextPart, part.Text));
        } else {
          heading(lastPart, msg::TreeExpressionPart, *part.Expr);
        }
      }
      return;
    }
    case NodeKind::BooleanLiteral:
      own(last,
          static_cast<const BooleanLiteral&>(node).Value ? msg::TreeTrue.view() : msg::TreeFalse);
      return;
    case NodeKind::NilLiteral:
      own(last, msg::TreeNil);
      return;
    case NodeKind::Identifier:
      own(last, base::Format(msg::TreeIdent, static_cast<const Identifier&>(node).Name));
      return;
    case NodeKind::ThisExpression:
      own(last, msg::TreeThis);
      return;
    case NodeKind::ListLiteral: {
      auto& n = static_cast<const ListLiteral&>(node);
      own(last, base::Format(msg::TreeList, n.Elements.size()));
      children(n.Elements);
      return;
    }
    case NodeKind::ConstListLiteral: {
      auto& n = static_cast<const ConstListLiteral&>(node);
      // Uses the same label as ListLiteral, so both forms of a list look alike in the output.
      own(last, base::Format(msg::TreeList, n.Count()));
      size_t i = 0;
      // The elements arrive through a callback, so the position is counted in a variable captured
      // by reference to find the last one.
      n.ForEach([&](const Expression& e) {
        printNode(e, ++i == n.Count());
        return true;
      });
      return;
    }
    case NodeKind::MapLiteral: {
      auto& n = static_cast<const MapLiteral&>(node);
      own(last, base::Format(msg::TreeMap, n.Pairs.size()));
      for (size_t i = 0; i < n.Pairs.size(); ++i) {
        bool lastPair = i + 1 == n.Pairs.size();
        label(lastPair, msg::TreeMapEntry);
        // Key and value hang below the entry's line, one level deeper than the entry itself.
        Indent in(prefix, lastPair);
        heading(false, msg::TreeMapKey, *n.Pairs[i].Key);
        heading(true, msg::TreeValue, *n.Pairs[i].Value);
      }
      return;
    }
    case NodeKind::UnaryOp: {
      auto& n = static_cast<const UnaryOp&>(node);
      own(last, base::Format(msg::TreeUnary, n.Op));
      children({n.Operand.get()});
      return;
    }
    case NodeKind::BinaryOp: {
      auto& n = static_cast<const BinaryOp&>(node);
      own(last, base::Format(msg::TreeBinary, n.Op));
      children({n.Left.get(), n.Right.get()});
      return;
    }
    case NodeKind::LogicalOp: {
      auto& n = static_cast<const LogicalOp&>(node);
      own(last, base::Format(msg::TreeLogical, n.Op));
      children({n.Left.get(), n.Right.get()});
      return;
    }
    case NodeKind::MembershipExpression: {
      auto& n = static_cast<const MembershipExpression&>(node);
      own(last, msg::TreeMembership);
      children({n.Value.get(), n.Collection.get()});
      return;
    }
    case NodeKind::Assignment: {
      auto& n = static_cast<const Assignment&>(node);
      own(last, base::Format(msg::TreeAssignment, n.Op));
      heading(false, msg::TreeTarget, *n.Target);
      heading(true, msg::TreeValue, *n.Value);
      return;
    }
    case NodeKind::MemberExpression: {
      auto& n = static_cast<const MemberExpression&>(node);
      own(last, base::Format(msg::TreeMember, n.Name));
      children({n.Target.get()});
      return;
    }
    case NodeKind::IndexExpression: {
      auto& n = static_cast<const IndexExpression&>(node);
      own(last, msg::TreeIndex);
      heading(false, msg::TreeTarget, *n.Target);
      heading(true, msg::TreeIndexValue, *n.Index);
      return;
    }
    case NodeKind::SliceExpression: {
      auto& n = static_cast<const SliceExpression&>(node);
      own(last, msg::TreeSlice);
      heading(false, msg::TreeTarget, *n.Target);
      heading(true, msg::TreeSliceRange, *n.Range);
      return;
    }
    case NodeKind::RangeExpression: {
      auto& n = static_cast<const RangeExpression&>(node);
      own(last, rangeLabel(n));
      // The start is last only when no end follows. A range with neither bound has no children.
      if (n.Start) heading(!n.End, msg::TreeStart, *n.Start);
      if (n.End) heading(true, msg::TreeEnd, *n.End);
      return;
    }
    case NodeKind::CallExpression: {
      auto& n = static_cast<const CallExpression&>(node);
      own(last, base::Format(msg::TreeCall, n.Args.size()));
      // The target comes first and is the last child only for a call without arguments. With two
      // arguments, the target and argument 1 get the middle connector and argument 2 the last one.
      heading(n.Args.empty(), msg::TreeTarget, *n.Target);
      for (size_t i = 0; i < n.Args.size(); ++i) {
        heading(i + 1 == n.Args.size(), base::Format(msg::TreeArg, i + 1), *n.Args[i]);
      }
      return;
    }
    case NodeKind::NewExpression: {
      auto& n = static_cast<const NewExpression&>(node);
      // A class reached through a module is shown qualified: module m and class K give "m.K".
      std::string name = n.Module.empty() ? n.ClassName : n.Module + "." + n.ClassName;
      own(last, base::Format(msg::TreeNew, name, n.Args.size()));
      children(n.Args);
      return;
    }
    case NodeKind::SpreadExpression:
      own(last, msg::TreeSpread);
      children({static_cast<const SpreadExpression&>(node).Value.get()});
      return;
    case NodeKind::FunctionLiteral: {
      auto& n = static_cast<const FunctionLiteral&>(node);
      own(last, msg::TreeFunctionLiteral);
      label(false, base::Format(msg::TreeParams, formatParams(n.Params)));
      headedBlock(true, msg::TreeBody, n.Body.get());
      return;
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::CoalesceOp:
    case NodeKind::SuperCallExpression:
      break;
  }
  // CoalesceOp and SuperCallExpression have no line of their own.
  unknown(node, last);
}

// The program and module doc lines go out without prefix or connector. The statements follow at
// the top level with an empty prefix. The printer is local, so its destructor delivers the rest
// before this returns.
void PrintTree(const Program& program, const TreeSink& sink) {
  TreePrinter printer(sink);
  printer.line(msg::TreeProgram);
  if (!program.Doc.empty()) printer.line(base::Format(msg::TreeModuleDoc, program.Doc));
  for (size_t i = 0; i < program.Statements.size(); ++i) {
    printer.printNode(*program.Statements[i], i + 1 == program.Statements.size());
  }
}

std::string PrintTree(const Program& program) {
  std::string out;
  // The call above has flushed its printer by the time it returns, so `out` holds the full text.
  PrintTree(program, [&out](std::string_view chunk) { out += chunk; });
  return out;
}

}  // namespace brumo::parser
