// desugar.cpp — `prüfe` as a block of a temporary and a chain of `wenn`.
#include "internal/base/format.h"
#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/services.h"

namespace brumo::llvm::infer {

std::string switchTempName(const lexer::Position& pos) {
  std::string name = base::Format("$prüfe_%d_%d", pos.Line, pos.Column);
  // A module's statements join the program's top level: the file keeps two
  // prüfe at the same place of two files apart.
  if (!pos.File.empty()) name += "_" + std::string(pos.File);
  return name;
}

// Cases 1, 2 and then 3 become `wenn` temp == 1 or temp == 2, else `wenn` temp == 3, else the
// default. Subject, values and bodies stay the property of `s`, so `s` must outlive this object.
DesugaredSwitch::DesugaredSwitch(const parser::SwitchStatement& s) {
  auto& sw = const_cast<parser::SwitchStatement&>(s);
  std::string temp = switchTempName(s.Pos());
  result = std::make_unique<parser::Block>(s.Pos());

  auto decl = std::make_unique<parser::VarDecl>(s.Pos());
  decl->Name = temp;
  // Two owners now hold the same node. The slot is remembered so that the destructor can release
  // it; it lies in the heap node and keeps its address when `decl` is moved.
  decl->Value.reset(sw.Subject.get());
  borrowedExpressions.push_back(&decl->Value);
  result->Statements.push_back(std::move(decl));

  parser::StatementPtr elsePart;
  if (sw.Default) {
    elsePart.reset(sw.Default.get());
    // Remembered once it has found its final slot below.
  }
  bool elseIsBorrowedDefault = elsePart != nullptr;
  // Built from the last case to the first, so that each finished `wenn` can become the Else of the
  // case before it.
  for (size_t i = sw.Cases.size(); i-- > 0;) {
    parser::SwitchCase& c = sw.Cases[i];
    parser::ExpressionPtr cond;
    for (parser::ExpressionPtr& value : c.Values) {
      auto ident = std::make_unique<parser::Identifier>(s.Pos());
      ident->Name = temp;
      auto cmp = std::make_unique<parser::BinaryOp>(c.Position);
      cmp->Code = parser::Operator::Eq;
      cmp->Op = parser::OperatorText(cmp->Code);
      cmp->Left = std::move(ident);
      cmp->Right.reset(value.get());
      borrowedExpressions.push_back(&cmp->Right);
      // Values a, b, c join to the left: (a or b) or c.
      if (!cond) {
        cond = std::move(cmp);
        continue;
      }
      auto joined = std::make_unique<parser::LogicalOp>(c.Position);
      joined->Code = parser::Operator::Or;
      joined->Op = parser::OperatorText(joined->Code);
      joined->Left = std::move(cond);
      joined->Right = std::move(cmp);
      cond = std::move(joined);
    }
    auto ifs = std::make_unique<parser::IfStatement>(c.Position);
    ifs->Condition = std::move(cond);
    ifs->Then.reset(c.Body.get());
    borrowedBlocks.push_back(&ifs->Then);
    ifs->Else = std::move(elsePart);
    // Only the last case, handled first, takes the default; its Else is the slot to release.
    if (elseIsBorrowedDefault) {
      borrowedStatements.push_back(&ifs->Else);
      elseIsBorrowedDefault = false;
    }
    elsePart = std::move(ifs);
  }
  if (elsePart) {
    result->Statements.push_back(std::move(elsePart));
    // Without cases the default itself is the block's second statement.
    if (elseIsBorrowedDefault) borrowedStatements.push_back(&result->Statements.back());
  }
}

// The slots are still alive here, since members are destroyed after this body; a slot left out
// would have its node deleted twice.
DesugaredSwitch::~DesugaredSwitch() {
  // Hand back what belongs to the `prüfe` statement before the rest goes.
  for (parser::ExpressionPtr* p : borrowedExpressions) (void)p->release();
  for (std::unique_ptr<parser::Block>* p : borrowedBlocks) (void)p->release();
  for (parser::StatementPtr* p : borrowedStatements) (void)p->release();
}

// Built on the first request and kept per statement address, so later callers get the same nodes.
const parser::Block& desugaredSwitch(ProgramInfo& pi, const parser::SwitchStatement& s) {
  std::shared_ptr<const DesugaredSwitch>& d = pi.Switches[&s];
  if (!d) d = std::make_shared<const DesugaredSwitch>(s);
  return d->block();
}

}  // namespace brumo::llvm::infer
