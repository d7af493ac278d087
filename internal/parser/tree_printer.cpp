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
static std::string cont(const std::string& prefix, bool last) {
  std::string out = prefix;
  out += last ? lastCont : midCont;
  return out;
}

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
// Appends the lines of one tree to `out`.
class TreePrinter {
 public:
  explicit TreePrinter(std::string& out) : out(out) {}

  void printNode(const Node& node, const std::string& prefix, bool last);
  void printBlockBody(const Block* block, const std::string& prefix);

 private:
  void label(const std::string& prefix, bool last, std::string_view text) {
    out += prefix;
    out += conn(last);
    out += text;
    out += '\n';
  }
  // A heading line under a node, with one node below it.
  void heading(const std::string& child, bool last, std::string_view text, const Node& node) {
    label(child, last, text);
    printNode(node, cont(child, last), true);
  }
  void headedBlock(const std::string& child, bool last, std::string_view text, const Block* block) {
    label(child, last, text);
    printBlockBody(block, cont(child, last));
  }
  void docLine(const std::string& child, const std::string& doc) {
    if (doc.empty()) return;
    out += child;
    out += midConn;
    out += "Doku: ";
    out += base::Quote(doc);
    out += '\n';
  }
  void statement(const Statement& node, const std::string& prefix, bool last);
  void expression(const Expression& node, const std::string& prefix, bool last);

  std::string& out;
};
}  // namespace

void TreePrinter::printBlockBody(const Block* block, const std::string& prefix) {
  if (block == nullptr || block->Statements.empty()) {
    out += prefix;
    out += "└── (leer)\n";
    return;
  }
  for (size_t i = 0; i < block->Statements.size(); ++i) {
    printNode(*block->Statements[i], prefix, i + 1 == block->Statements.size());
  }
}

void TreePrinter::printNode(const Node& node, const std::string& prefix, bool last) {
  switch (FamilyOf(node.Kind)) {
    case NodeFamily::Statement: return statement(static_cast<const Statement&>(node), prefix, last);
    case NodeFamily::Expression: return expression(static_cast<const Expression&>(node), prefix, last);
    case NodeFamily::Pattern: break;
  }
  out += base::Format(msg::UnknownNode, prefix, conn(last), node.TypeName());
}

void TreePrinter::statement(const Statement& node, const std::string& prefix, bool last) {
  const std::string child = cont(prefix, last);
  switch (node.Kind) {
    case NodeKind::IfStatement: {
      auto& n = static_cast<const IfStatement&>(node);
      label(prefix, last, "If");
      heading(child, false, "Bedingung:", *n.Condition);
      headedBlock(child, !n.Else, "Dann:", n.Then.get());
      if (n.Else) {
        if (auto* b = As<Block>(n.Else.get())) {
          headedBlock(child, true, "Sonst:", b);
        } else {
          heading(child, true, "Sonst:", *n.Else);
        }
      }
      return;
    }
    case NodeKind::WhileStatement: {
      auto& n = static_cast<const WhileStatement&>(node);
      label(prefix, last, "While");
      heading(child, false, "Bedingung:", *n.Condition);
      headedBlock(child, true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::ForStatement: {
      auto& n = static_cast<const ForStatement&>(node);
      label(prefix, last, "For: " + n.Var);
      heading(child, false, "Start:", *n.Start);
      heading(child, false, "Ende:", *n.End);
      if (n.Step) heading(child, false, "Schritt:", *n.Step);
      headedBlock(child, true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::ForEachStatement: {
      auto& n = static_cast<const ForEachStatement&>(node);
      label(prefix, last, "ForEach: " + n.Key + (n.Value.empty() ? "" : ", " + n.Value));
      heading(child, false, "In:", *n.Collection);
      headedBlock(child, true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::SwitchStatement: {
      auto& n = static_cast<const SwitchStatement&>(node);
      label(prefix, last, "Switch (prüfe)");
      heading(child, false, "Subject:", *n.Subject);
      for (size_t i = 0; i < n.Cases.size(); ++i) {
        const SwitchCase& c = n.Cases[i];
        bool lastCase = i + 1 == n.Cases.size() && !n.Default;
        label(child, lastCase, base::Format("Fall (%d Wert(e))", c.Values.size()));
        const std::string casePrefix = cont(child, lastCase);
        for (size_t v = 0; v < c.Values.size(); ++v) {
          heading(casePrefix, false, base::Format("Wert %d:", v + 1), *c.Values[v]);
        }
        headedBlock(casePrefix, true, "Body:", c.Body.get());
      }
      if (n.Default) headedBlock(child, true, "Standard:", n.Default.get());
      return;
    }
    case NodeKind::TryStatement: {
      auto& n = static_cast<const TryStatement&>(node);
      label(prefix, last, "Try (versuche/fange)");
      headedBlock(child, false, "Versuche:", n.Body.get());
      headedBlock(child, true, "Fange (" + n.CatchVarName + "):", n.CatchBlock.get());
      return;
    }
    case NodeKind::VarDecl: {
      auto& n = static_cast<const VarDecl&>(node);
      label(prefix, last, "VarDecl: nimm " + (n.Pattern ? formatPattern(n.Pattern.get()) : n.Name));
      docLine(child, n.Doc);
      printNode(*n.Value, child, true);
      return;
    }
    case NodeKind::ConstDecl: {
      auto& n = static_cast<const ConstDecl&>(node);
      label(prefix, last, "ConstDecl: fest " + (n.Pattern ? formatPattern(n.Pattern.get()) : n.Name));
      docLine(child, n.Doc);
      printNode(*n.Value, child, true);
      return;
    }
    case NodeKind::FunctionDecl: {
      auto& n = static_cast<const FunctionDecl&>(node);
      label(prefix, last, "FunctionDecl: funktion " + n.Name + (n.IsExported ? " (geteilt)" : ""));
      docLine(child, n.Doc);
      label(child, false, "Params: " + formatParams(n.Params));
      headedBlock(child, true, "Body:", n.Body.get());
      return;
    }
    case NodeKind::ClassDecl: {
      auto& n = static_cast<const ClassDecl&>(node);
      label(prefix, last, "ClassDecl: klasse " + n.Name + (n.Parent.empty() ? "" : " erbt " + n.Parent));
      docLine(child, n.Doc);
      for (size_t i = 0; i < n.Methods.size(); ++i) {
        printNode(*n.Methods[i], child, i + 1 == n.Methods.size());
      }
      return;
    }
    case NodeKind::ExportStatement: {
      auto& n = static_cast<const ExportStatement&>(node);
      label(prefix, last, "Export (teile)");
      if (n.Inner) printNode(*n.Inner, child, true);
      return;
    }
    case NodeKind::ImportStatement:
      label(prefix, last, "Import: nutze " + static_cast<const ImportStatement&>(node).Module);
      return;
    case NodeKind::ReturnStatement: {
      auto& n = static_cast<const ReturnStatement&>(node);
      label(prefix, last, "Return (gib)");
      if (n.Value) printNode(*n.Value, child, true);
      return;
    }
    case NodeKind::ThrowStatement: {
      auto& n = static_cast<const ThrowStatement&>(node);
      label(prefix, last, "Throw (wirf)");
      if (n.Value) printNode(*n.Value, child, true);
      return;
    }
    case NodeKind::BreakStatement: label(prefix, last, "Break (springe)"); return;
    case NodeKind::ContinueStatement: label(prefix, last, "Continue (weiter)"); return;
    case NodeKind::ExpressionStatement:
      label(prefix, last, "Ausdruck");
      printNode(*static_cast<const ExpressionStatement&>(node).Expression, child, true);
      return;
    case NodeKind::Block: {
      auto& n = static_cast<const Block&>(node);
      label(prefix, last, "Block");
      for (size_t i = 0; i < n.Statements.size(); ++i) {
        printNode(*n.Statements[i], child, i + 1 == n.Statements.size());
      }
      return;
    }
    default:
      out += base::Format(msg::UnknownNode, prefix, conn(last), node.TypeName());
      return;
  }
}

static std::string_view rangeLabel(const RangeExpression& r) {
  if (r.Start && r.End) return "Range (start..end)";
  if (r.Start) return "Range (start..)";
  if (r.End) return "Range (..end)";
  return "Range (..)";
}

void TreePrinter::expression(const Expression& node, const std::string& prefix, bool last) {
  const std::string child = cont(prefix, last);
  auto children = [&](std::initializer_list<const Expression*> list) {
    size_t i = 0;
    for (const Expression* e : list) printNode(*e, child, ++i == list.size());
  };
  auto list = [&](const std::vector<ExpressionPtr>& items) {
    for (size_t i = 0; i < items.size(); ++i) printNode(*items[i], child, i + 1 == items.size());
  };
  switch (node.Kind) {
    case NodeKind::NumberLiteral:
      label(prefix, last, "Number: " + static_cast<const NumberLiteral&>(node).Raw);
      return;
    case NodeKind::StringLiteral:
      label(prefix, last, "String: " + base::Quote(static_cast<const StringLiteral&>(node).Value));
      return;
    case NodeKind::InterpolatedString: {
      auto& n = static_cast<const InterpolatedString&>(node);
      label(prefix, last, base::Format("InterpolatedString (%d Teile)", n.Parts.size()));
      for (size_t i = 0; i < n.Parts.size(); ++i) {
        const InterpolationPart& part = n.Parts[i];
        bool lastPart = i + 1 == n.Parts.size();
        if (part.IsText) {
          label(child, lastPart, "Text: " + base::Quote(part.Text));
        } else {
          heading(child, lastPart, "Ausdruck:", *part.Expr);
        }
      }
      return;
    }
    case NodeKind::BooleanLiteral:
      label(prefix, last, static_cast<const BooleanLiteral&>(node).Value ? "Boolean: wahr" : "Boolean: falsch");
      return;
    case NodeKind::NilLiteral: label(prefix, last, "Nil: nichts"); return;
    case NodeKind::Identifier:
      label(prefix, last, "Ident: " + static_cast<const Identifier&>(node).Name);
      return;
    case NodeKind::ThisExpression: label(prefix, last, "This: dies"); return;
    case NodeKind::ListLiteral: {
      auto& n = static_cast<const ListLiteral&>(node);
      label(prefix, last, base::Format("List (%d Elemente)", n.Elements.size()));
      list(n.Elements);
      return;
    }
    case NodeKind::MapLiteral: {
      auto& n = static_cast<const MapLiteral&>(node);
      label(prefix, last, base::Format("Map (%d Einträge)", n.Pairs.size()));
      for (size_t i = 0; i < n.Pairs.size(); ++i) {
        bool lastPair = i + 1 == n.Pairs.size();
        label(child, lastPair, "Eintrag");
        const std::string entry = cont(child, lastPair);
        heading(entry, false, "Schlüssel:", *n.Pairs[i].Key);
        heading(entry, true, "Wert:", *n.Pairs[i].Value);
      }
      return;
    }
    case NodeKind::UnaryOp: {
      auto& n = static_cast<const UnaryOp&>(node);
      label(prefix, last, "UnaryOp(" + n.Op + ")");
      children({n.Operand.get()});
      return;
    }
    case NodeKind::BinaryOp: {
      auto& n = static_cast<const BinaryOp&>(node);
      label(prefix, last, "BinaryOp(" + n.Op + ")");
      children({n.Left.get(), n.Right.get()});
      return;
    }
    case NodeKind::LogicalOp: {
      auto& n = static_cast<const LogicalOp&>(node);
      label(prefix, last, "LogicalOp(" + n.Op + ")");
      children({n.Left.get(), n.Right.get()});
      return;
    }
    case NodeKind::MembershipExpression: {
      auto& n = static_cast<const MembershipExpression&>(node);
      label(prefix, last, "Membership (in)");
      children({n.Value.get(), n.Collection.get()});
      return;
    }
    case NodeKind::Assignment: {
      auto& n = static_cast<const Assignment&>(node);
      label(prefix, last, "Assignment(" + n.Op + ")");
      heading(child, false, "Ziel:", *n.Target);
      heading(child, true, "Wert:", *n.Value);
      return;
    }
    case NodeKind::MemberExpression: {
      auto& n = static_cast<const MemberExpression&>(node);
      label(prefix, last, "Member: ." + n.Name);
      children({n.Target.get()});
      return;
    }
    case NodeKind::IndexExpression: {
      auto& n = static_cast<const IndexExpression&>(node);
      label(prefix, last, "Index");
      heading(child, false, "Ziel:", *n.Target);
      heading(child, true, "Index:", *n.Index);
      return;
    }
    case NodeKind::SliceExpression: {
      auto& n = static_cast<const SliceExpression&>(node);
      label(prefix, last, "Slice");
      heading(child, false, "Ziel:", *n.Target);
      heading(child, true, "Bereich:", *n.Range);
      return;
    }
    case NodeKind::RangeExpression: {
      auto& n = static_cast<const RangeExpression&>(node);
      label(prefix, last, rangeLabel(n));
      if (n.Start) heading(child, !n.End, "Start:", *n.Start);
      if (n.End) heading(child, true, "Ende:", *n.End);
      return;
    }
    case NodeKind::CallExpression: {
      auto& n = static_cast<const CallExpression&>(node);
      label(prefix, last, base::Format("Call (%d Argumente)", n.Args.size()));
      heading(child, n.Args.empty(), "Ziel:", *n.Target);
      for (size_t i = 0; i < n.Args.size(); ++i) {
        heading(child, i + 1 == n.Args.size(), base::Format("Arg %d:", i + 1), *n.Args[i]);
      }
      return;
    }
    case NodeKind::NewExpression: {
      auto& n = static_cast<const NewExpression&>(node);
      std::string name = n.Module.empty() ? n.ClassName : n.Module + "." + n.ClassName;
      label(prefix, last, base::Format("New: neu %s (%d Argumente)", name, n.Args.size()));
      list(n.Args);
      return;
    }
    case NodeKind::SpreadExpression:
      label(prefix, last, "Spread (...)");
      children({static_cast<const SpreadExpression&>(node).Value.get()});
      return;
    case NodeKind::FunctionLiteral: {
      auto& n = static_cast<const FunctionLiteral&>(node);
      label(prefix, last, "FunctionLiteral");
      label(child, false, "Params: " + formatParams(n.Params));
      headedBlock(child, true, "Body:", n.Body.get());
      return;
    }
    default:
      // CoalesceOp and SuperCallExpression have no line of their own.
      out += base::Format(msg::UnknownNode, prefix, conn(last), node.TypeName());
      return;
  }
}

std::string PrintTree(const Program& program) {
  std::string out = "Programm\n";
  if (!program.Doc.empty()) {
    out += "├── Doku (Modul): ";
    out += base::Quote(program.Doc);
    out += '\n';
  }
  TreePrinter printer(out);
  const std::string prefix;
  for (size_t i = 0; i < program.Statements.size(); ++i) {
    printer.printNode(*program.Statements[i], prefix, i + 1 == program.Statements.size());
  }
  return out;
}

}  // namespace brumo::parser
