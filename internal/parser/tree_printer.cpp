// The tree text of `brumo parse`: one line per node, drawn with box lines.
#include "internal/parser/parser.h"

#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/parser/messages.h"

namespace brumo::parser {

static constexpr std::string_view midConn = "├── ";
static constexpr std::string_view lastConn = "└── ";
static constexpr std::string_view midCont = "│   ";
static constexpr std::string_view lastCont = "    ";

static std::string_view conn(bool last) { return last ? lastConn : midConn; }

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
  return "<pattern?>";
}

static std::string formatParams(const std::vector<FunctionParam>& params) {
  if (params.empty()) return "(keine)";
  std::string out = "(";
  for (size_t i = 0; i < params.size(); ++i) {
    const FunctionParam& p = params[i];
    if (i > 0) out += ", ";
    if (p.Pattern) {
      out += formatPattern(p.Pattern.get());
    } else if (p.IsRest) {
      out += "..." + p.Name;
    } else if (p.Default) {
      out += p.Name + "=…";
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
  explicit TreePrinter(const TreeSink& sink) : sink(sink) {}
  ~TreePrinter() {
    if (!out.empty()) sink(out);
  }

  void printNode(const Node& node, bool last);
  void printBlockBody(const Block* block);
  void line(std::string_view text) {
    out += text;
    if (out.size() >= chunkSize) {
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
    Indent(std::string& prefix, bool last) : prefix(prefix), size(prefix.size()) {
      prefix += last ? lastCont : midCont;
    }
    ~Indent() { prefix.resize(size); }
    Indent(const Indent&) = delete;
    Indent& operator=(const Indent&) = delete;

   private:
    std::string& prefix;
    size_t size;
  };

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
    printNode(node, true);
  }
  void headedBlock(bool last, std::string_view text, const Block* block) {
    label(last, text);
    Indent in(prefix, last);
    printBlockBody(block);
  }
  void docLine(const std::string& doc) {
    if (doc.empty()) return;
    label(false, "Doku: " + base::Quote(doc));
  }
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
    out.append(prefix, 0, ownPrefix);
    out += conn(last);
    out += text;
    line("\n");
  }
  void unknown(const Node& node, bool last) {
    out += base::Format(msg::UnknownNode, std::string_view(prefix).substr(0, ownPrefix), conn(last),
                        node.TypeName());
    line("");
  }
  void statement(const Statement& node, bool last);
  void expression(const Expression& node, bool last);

  const TreeSink& sink;
  std::string out;
  std::string prefix;
  size_t ownPrefix = 0;  // length of the current node's own prefix
};
}  // namespace

void TreePrinter::printBlockBody(const Block* block) {
  if (block == nullptr || block->Statements.empty()) {
    out += prefix;
    line("└── (leer)\n");
    return;
  }
  for (size_t i = 0; i < block->Statements.size(); ++i) {
    printNode(*block->Statements[i], i + 1 == block->Statements.size());
  }
}

void TreePrinter::printNode(const Node& node, bool last) {
  ownPrefix = prefix.size();
  Indent in(prefix, last);
  switch (FamilyOf(node.Kind)) {
    case NodeFamily::Statement: return statement(static_cast<const Statement&>(node), last);
    case NodeFamily::Expression: return expression(static_cast<const Expression&>(node), last);
    case NodeFamily::Pattern: break;
  }
  unknown(node, last);
}

void TreePrinter::statement(const Statement& node, bool last) {
  switch (node.Kind) {
    case NodeKind::IfStatement: {
      auto& n = static_cast<const IfStatement&>(node);
      own(last, "If");
      heading(false, "Bedingung:", *n.Condition);
      headedBlock(!n.Else, "Dann:", n.Then.get());
      if (n.Else) {
        if (auto* b = As<Block>(n.Else.get())) {
          headedBlock(true, "Sonst:", b);
        } else {
          heading(true, "Sonst:", *n.Else);
        }
      }
      return;
    }
    case NodeKind::WhileStatement: {
      auto& n = static_cast<const WhileStatement&>(node);
      own(last, "While");
      heading(false, "Bedingung:", *n.Condition);
      headedBlock(true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::ForStatement: {
      auto& n = static_cast<const ForStatement&>(node);
      own(last, "For: " + n.Var);
      heading(false, "Start:", *n.Start);
      heading(false, "Ende:", *n.End);
      if (n.Step) heading(false, "Schritt:", *n.Step);
      headedBlock(true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      auto& n = static_cast<const ForEachStatement&>(node);
      own(last, "ForEach: " + n.Key + (n.Value.empty() ? "" : ", " + n.Value));
      heading(false, "In:", *n.Collection);
      headedBlock(true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      auto& n = static_cast<const SwitchStatement&>(node);
      own(last, "Switch (prüfe)");
      heading(false, "Subject:", *n.Subject);
      for (size_t i = 0; i < n.Cases.size(); ++i) {
        const SwitchCase& c = n.Cases[i];
        bool lastCase = i + 1 == n.Cases.size() && !n.Default;
        label(lastCase, base::Format("Fall (%d Wert(e))", c.Values.size()));
        Indent in(prefix, lastCase);
        for (size_t v = 0; v < c.Values.size(); ++v) {
          heading(false, base::Format("Wert %d:", v + 1), *c.Values[v]);
        }
        headedBlock(true, "Body:", c.Body.get());
      }
      if (n.Default) headedBlock(true, "Standard:", n.Default.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto& n = static_cast<const TryStatement&>(node);
      own(last, "Try (versuche/fange)");
      headedBlock(false, "Versuche:", n.Body.get());
      headedBlock(true, "Fange (" + n.CatchVarName + "):", n.CatchBlock.get());
      return;
    }
    case NodeKind::VarDecl: {
      auto& n = static_cast<const VarDecl&>(node);
      own(last, "VarDecl: nimm " + (n.Pattern ? formatPattern(n.Pattern.get()) : n.Name));
      docLine(n.Doc);
      printNode(*n.Value, true);
      return;
    }
    case NodeKind::ConstDecl: {
      auto& n = static_cast<const ConstDecl&>(node);
      own(last, "ConstDecl: fest " + (n.Pattern ? formatPattern(n.Pattern.get()) : n.Name));
      docLine(n.Doc);
      printNode(*n.Value, true);
      return;
    }
    case NodeKind::FunctionDecl: {
      auto& n = static_cast<const FunctionDecl&>(node);
      own(last, "FunctionDecl: funktion " + n.Name + (n.IsExported ? " (geteilt)" : ""));
      docLine(n.Doc);
      label(false, "Params: " + formatParams(n.Params));
      headedBlock(true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::ClassDecl: {
      auto& n = static_cast<const ClassDecl&>(node);
      own(last, "ClassDecl: klasse " + n.Name + (n.Parent.empty() ? "" : " erbt " + n.Parent));
      docLine(n.Doc);
      for (size_t i = 0; i < n.Methods.size(); ++i) {
        printNode(*n.Methods[i], i + 1 == n.Methods.size());
      }
      return;
    }
    case NodeKind::ExportStatement: {
      auto& n = static_cast<const ExportStatement&>(node);
      own(last, "Export (teile)");
      if (n.Inner) printNode(*n.Inner, true);
      return;
    }
    case NodeKind::ImportStatement:
      own(last, "Import: nutze " + static_cast<const ImportStatement&>(node).Module);
      return;
    case NodeKind::ReturnStatement: {
      auto& n = static_cast<const ReturnStatement&>(node);
      own(last, "Return (gib)");
      if (n.Value) printNode(*n.Value, true);
      return;
    }
    case NodeKind::ThrowStatement: {
      auto& n = static_cast<const ThrowStatement&>(node);
      own(last, "Throw (wirf)");
      if (n.Value) printNode(*n.Value, true);
      return;
    }
    case NodeKind::BreakStatement: own(last, "Break (springe)"); return;
    case NodeKind::ContinueStatement: own(last, "Continue (weiter)"); return;
    case NodeKind::ExpressionStatement:
      own(last, "Ausdruck");
      printNode(*static_cast<const ExpressionStatement&>(node).Expression, true);
      return;
    case NodeKind::Block: {
      auto& n = static_cast<const Block&>(node);
      own(last, "Block");
      for (size_t i = 0; i < n.Statements.size(); ++i) {
        printNode(*n.Statements[i], i + 1 == n.Statements.size());
      }
      return;
    }
    default:
      unknown(node, last);
      return;
  }
}

static std::string_view rangeLabel(const RangeExpression& r) {
  if (r.Start && r.End) return "Range (start..end)";
  if (r.Start) return "Range (start..)";
  if (r.End) return "Range (..end)";
  return "Range (..)";
}

void TreePrinter::expression(const Expression& node, bool last) {
  switch (node.Kind) {
    case NodeKind::NumberLiteral:
      own(last, "Number: " + static_cast<const NumberLiteral&>(node).Raw);
      return;
    case NodeKind::StringLiteral:
      own(last, "String: " + base::Quote(static_cast<const StringLiteral&>(node).Value));
      return;
    case NodeKind::InterpolatedString: {
      auto& n = static_cast<const InterpolatedString&>(node);
      own(last, base::Format("InterpolatedString (%d Teile)", n.Parts.size()));
      for (size_t i = 0; i < n.Parts.size(); ++i) {
        const InterpolationPart& part = n.Parts[i];
        bool lastPart = i + 1 == n.Parts.size();
        if (part.IsText) {
          label(lastPart, "Text: " + base::Quote(part.Text));
        } else {
          heading(lastPart, "Ausdruck:", *part.Expr);
        }
      }
      return;
    }
    case NodeKind::BooleanLiteral:
      own(last, static_cast<const BooleanLiteral&>(node).Value ? "Boolean: wahr" : "Boolean: falsch");
      return;
    case NodeKind::NilLiteral: own(last, "Nil: nichts"); return;
    case NodeKind::Identifier:
      own(last, "Ident: " + static_cast<const Identifier&>(node).Name);
      return;
    case NodeKind::ThisExpression: own(last, "This: dies"); return;
    case NodeKind::ListLiteral: {
      auto& n = static_cast<const ListLiteral&>(node);
      own(last, base::Format("List (%d Elemente)", n.Elements.size()));
      children(n.Elements);
      return;
    }
    case NodeKind::MapLiteral: {
      auto& n = static_cast<const MapLiteral&>(node);
      own(last, base::Format("Map (%d Einträge)", n.Pairs.size()));
      for (size_t i = 0; i < n.Pairs.size(); ++i) {
        bool lastPair = i + 1 == n.Pairs.size();
        label(lastPair, "Eintrag");
        Indent in(prefix, lastPair);
        heading(false, "Schlüssel:", *n.Pairs[i].Key);
        heading(true, "Wert:", *n.Pairs[i].Value);
      }
      return;
    }
    case NodeKind::UnaryOp: {
      auto& n = static_cast<const UnaryOp&>(node);
      own(last, "UnaryOp(" + n.Op + ")");
      children({n.Operand.get()});
      return;
    }
    case NodeKind::BinaryOp: {
      auto& n = static_cast<const BinaryOp&>(node);
      own(last, "BinaryOp(" + n.Op + ")");
      children({n.Left.get(), n.Right.get()});
      return;
    }
    case NodeKind::LogicalOp: {
      auto& n = static_cast<const LogicalOp&>(node);
      own(last, "LogicalOp(" + n.Op + ")");
      children({n.Left.get(), n.Right.get()});
      return;
    }
    case NodeKind::MembershipExpression: {
      auto& n = static_cast<const MembershipExpression&>(node);
      own(last, "Membership (in)");
      children({n.Value.get(), n.Collection.get()});
      return;
    }
    case NodeKind::Assignment: {
      auto& n = static_cast<const Assignment&>(node);
      own(last, "Assignment(" + n.Op + ")");
      heading(false, "Ziel:", *n.Target);
      heading(true, "Wert:", *n.Value);
      return;
    }
    case NodeKind::MemberExpression: {
      auto& n = static_cast<const MemberExpression&>(node);
      own(last, "Member: ." + n.Name);
      children({n.Target.get()});
      return;
    }
    case NodeKind::IndexExpression: {
      auto& n = static_cast<const IndexExpression&>(node);
      own(last, "Index");
      heading(false, "Ziel:", *n.Target);
      heading(true, "Index:", *n.Index);
      return;
    }
    case NodeKind::SliceExpression: {
      auto& n = static_cast<const SliceExpression&>(node);
      own(last, "Slice");
      heading(false, "Ziel:", *n.Target);
      heading(true, "Bereich:", *n.Range);
      return;
    }
    case NodeKind::RangeExpression: {
      auto& n = static_cast<const RangeExpression&>(node);
      own(last, rangeLabel(n));
      if (n.Start) heading(!n.End, "Start:", *n.Start);
      if (n.End) heading(true, "Ende:", *n.End);
      return;
    }
    case NodeKind::CallExpression: {
      auto& n = static_cast<const CallExpression&>(node);
      own(last, base::Format("Call (%d Argumente)", n.Args.size()));
      heading(n.Args.empty(), "Ziel:", *n.Target);
      for (size_t i = 0; i < n.Args.size(); ++i) {
        heading(i + 1 == n.Args.size(), base::Format("Arg %d:", i + 1), *n.Args[i]);
      }
      return;
    }
    case NodeKind::NewExpression: {
      auto& n = static_cast<const NewExpression&>(node);
      std::string name = n.Module.empty() ? n.ClassName : n.Module + "." + n.ClassName;
      own(last, base::Format("New: neu %s (%d Argumente)", name, n.Args.size()));
      children(n.Args);
      return;
    }
    case NodeKind::SpreadExpression:
      own(last, "Spread (...)");
      children({static_cast<const SpreadExpression&>(node).Value.get()});
      return;
    case NodeKind::FunctionLiteral: {
      auto& n = static_cast<const FunctionLiteral&>(node);
      own(last, "FunctionLiteral");
      label(false, "Params: " + formatParams(n.Params));
      headedBlock(true, "Body:", n.Body.get());
      return;
    }
    default:
      // CoalesceOp and SuperCallExpression have no line of their own.
      unknown(node, last);
      return;
  }
}

void PrintTree(const Program& program, const TreeSink& sink) {
  TreePrinter printer(sink);
  printer.line("Programm\n");
  if (!program.Doc.empty()) printer.line("├── Doku (Modul): " + base::Quote(program.Doc) + "\n");
  for (size_t i = 0; i < program.Statements.size(); ++i) {
    printer.printNode(*program.Statements[i], i + 1 == program.Statements.size());
  }
}

std::string PrintTree(const Program& program) {
  std::string out;
  PrintTree(program, [&out](std::string_view chunk) { out += chunk; });
  return out;
}

}  // namespace brumo::parser
