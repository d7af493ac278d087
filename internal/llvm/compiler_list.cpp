// compiler_list.cpp — the lists of ganz, wahrheit, komma and text: list
// literals, index reads and wiederhole over a list. Lists live in the
// runtime; generated code holds their handles.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

static bool isLeafList(BrumoType t) {
  return t >= infer::TypBoxedListGanz && t <= infer::TypBoxedListText;
}

// [Ausdruck {, Ausdruck}]: a new list, its elements appended in order.
ExprResult Compiler::compileListLiteral(const parser::Expression& e) {
  const parser::ListLiteral* l = parser::AsListLiteral(&e);
  if (l == nullptr || l->Elements.empty()) {
    return unsupported(e, base::Format(msg::ExpressionForm, e.TypeName()));
  }
  ::llvm::Value* list = b.CreateCall(br.listCreate);
  BrumoType listType = infer::TypUnbekannt;
  for (const parser::ExpressionPtr& x : l->Elements) {
    auto v = compileExpression(*x);
    if (!v) return v;
    if (listType == infer::TypUnbekannt) listType = infer::listTypeFor(v->T).value_or(v->T);
    if (!isLeafList(listType)) return notGenerated(e, "Liste vom Typ " + infer::userName(listType));
    BrumoType elem = *infer::elementTypeOfList(listType);
    ::llvm::Value* item = convertTo(elem, *v);
    if (elem == infer::TypBoolI1) item = b.CreateZExt(item, b.getInt8Ty());
    b.CreateCall(br.listAppend[leafIndex(listType)], {list, item});
  }
  return Typed{list, listType};
}

Typed Compiler::listGet(Typed list, ::llvm::Value* index, const lexer::Position& pos) {
  int k = leafIndex(list.T);
  ::llvm::Value* v = b.CreateCall(br.listGet[k], {list.V, index, line(pos), column(pos)});
  checkPending();
  BrumoType elem = *infer::elementTypeOfList(list.T);
  if (elem == infer::TypBoolI1) v = b.CreateICmpNE(v, b.getInt8(0));
  return Typed{v, elem};
}

// Liste[Index]: positions count from 0; one outside the list raises.
ExprResult Compiler::compileIndex(const parser::IndexExpression& ix) {
  auto list = compileExpression(*ix.Target);
  if (!list) return list;
  if (!isLeafList(list->T)) return notGenerated(ix, "Index auf " + infer::userName(list->T));
  auto index = compileExpression(*ix.Index);
  if (!index) return index;
  if (index->T != infer::TypGanzI64) {
    return notGenerated(ix, "Index vom Typ " + infer::userName(index->T));
  }
  return listGet(*list, index->V, ix.Pos());
}

// wiederhole Name in Liste Block: the length is read once, so elements the
// body appends are not visited; an element is read as the list holds it in
// its round, and a read past a list the body shortened unwinds at once.
StmtResult Compiler::compileForEach(const parser::ForEachStatement& s) {
  auto list = compileExpression(*s.Collection);
  if (!list) return list.error();
  if (!isLeafList(list->T) || !s.Value.empty()) {
    return unsupported(s, base::Format(msg::StatementForm, s.TypeName()));
  }
  BrumoType elem = *infer::elementTypeOfList(list->T);
  ::llvm::Value* slot = loopSlotFor(s.Key, elem);
  if (slot == nullptr) return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Key)};
  ::llvm::Value* length = b.CreateCall(br.listLaenge, {list->V});
  ::llvm::Value* index =
      slotFor(base::Format("__foreach_iter_%d", blockCounter + 1), infer::TypGanzI64);
  store(b.getInt64(0), index);
  ::llvm::BasicBlock* head = newBlock("foreach.head");
  ::llvm::BasicBlock* body = newBlock("foreach.body");
  ::llvm::BasicBlock* exit = newBlock("foreach.exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  ::llvm::Value* i = load(b.getInt64Ty(), index);
  b.CreateCondBr(b.CreateICmpSLT(i, length), body, exit);
  b.SetInsertPoint(body);
  store(listGet(*list, i, s.Pos()).V, slot);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  store(b.CreateAdd(load(b.getInt64Ty(), index), b.getInt64(1)), index);
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

}  // namespace brumo::llvm
