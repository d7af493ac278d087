// compiler_bytelist.cpp — truth-value lists private to one function. A
// liste<wahrheit> that a function makes with liste.gefüllt and then uses
// only through its own index reads and writes and its length is never seen
// by the runtime or by other code, so its elements need not sit in the
// 8-byte slots of a list object: it gets one byte per element in a
// pointer-free block, and its length in a slot of the function. A sieve
// then moves an eighth of the memory. Any other use of the name, and any
// doubt, keeps the list object.
#include "internal/llvm/compiler_internal.h"

#include <algorithm>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

static bool isName(const parser::Node* e, const std::string& name) {
  auto* id = As<parser::Identifier>(e);
  return id != nullptr && id->Name == name;
}

// Whether a name occurs anywhere below n.
static bool mentions(const parser::Node* n, const std::string& name) {
  bool found = false;
  auto visit = [&](const parser::Node* x) {
    if (isName(x, name)) found = true;
    return !found;
  };
  parser::ForEachNode(n, visit);
  return found;
}

bool Compiler::isByteListFill(const parser::Expression* e) {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr || c->Args.size() != 2) return false;
  auto* m = As<parser::MemberExpression>(c->Target.get());
  if (m == nullptr || m->Name != "gefüllt" || stdlibTarget(*m) != "liste") return false;
  return inferExprType(*c->Args[0]) == infer::TypGanzI64 &&
         inferExprType(*c->Args[1]) == infer::TypBoolI1;
}

// länge(name) or liste.länge(name), decided as compileCall decides.
bool Compiler::isByteListLength(const parser::CallExpression& c, const std::string& name) {
  if (c.Args.size() != 1 || !isName(c.Args[0].get(), name)) return false;
  if (auto* id = As<parser::Identifier>(c.Target.get())) {
    const infer::VarInfo* v = varInfo(id->Name);
    return id->Name == "länge" && (v == nullptr || v->Type != infer::TypFunktion) &&
           infer::lookupBuiltinCall(pi, id->Name) != nullptr;
  }
  auto* m = As<parser::MemberExpression>(c.Target.get());
  return m != nullptr && !m->Safe && m->Name == "länge" && stdlibTarget(*m) == "liste";
}

// Every occurrence of `name` in the body, in source order, must be one of:
// its declaration or a plain assignment from liste.gefüllt(ganz, wahrheit)
// as a statement of its own; an index read or a plain index write with a
// ganz index and a wahrheit value; the argument of länge or liste.länge;
// the collection of a wiederhole with one name.
// The name must not be used before its first declaration, nor anywhere in
// a nested function, closure or class, nor be bound by a loop, a fange, a
// parameter or a pattern.
bool Compiler::byteListAdmitted(const std::string& name,
                                const std::vector<parser::StatementPtr>& body) {
  bool ok = true;
  bool declared = false;
  std::function<bool(const parser::Node*)> visit;
  auto scan = [&](const parser::Node* n) { parser::ForEachNode(n, visit); };
  auto refuse = [&] {
    ok = false;
    return false;
  };
  auto isGanz = [&](const parser::Expression& e) { return inferExprType(e) == infer::TypGanzI64; };
  // The fill call's arguments are ordinary code that may use the name.
  auto fill = [&](const parser::Expression* value) {
    if (!isByteListFill(value)) return refuse();
    for (const parser::ExpressionPtr& arg : As<parser::CallExpression>(value)->Args) {
      scan(arg.get());
    }
    declared = true;
    return false;
  };
  visit = [&](const parser::Node* n) -> bool {
    if (!ok) return false;
    switch (n->Kind) {
      case NodeKind::VarDecl: {
        auto* d = As<parser::VarDecl>(*n);
        if (d->Pattern != nullptr) return refuse();
        return d->Name == name ? fill(d->Value.get()) : true;
      }
      case NodeKind::ConstDecl: {
        auto* d = As<parser::ConstDecl>(*n);
        if (d->Pattern != nullptr) return refuse();
        return d->Name == name ? fill(d->Value.get()) : true;
      }
      case NodeKind::ExpressionStatement: {
        auto* a = As<parser::Assignment>(As<parser::ExpressionStatement>(*n)->Expression.get());
        if (a == nullptr || !isName(a->Target.get(), name)) return true;
        if (!declared || a->Code != parser::Operator::Assign) return refuse();
        return fill(a->Value.get());
      }
      case NodeKind::Assignment: {
        auto* a = As<parser::Assignment>(*n);
        if (isName(a->Target.get(), name)) return refuse();
        auto* ix = As<parser::IndexExpression>(a->Target.get());
        if (ix == nullptr || !isName(ix->Target.get(), name)) return true;
        if (!declared || a->Code != parser::Operator::Assign || !isGanz(*ix->Index) ||
            inferExprType(*a->Value) != infer::TypBoolI1) {
          return refuse();
        }
        scan(ix->Index.get());
        scan(a->Value.get());
        return false;
      }
      case NodeKind::IndexExpression: {
        auto* ix = As<parser::IndexExpression>(*n);
        if (!isName(ix->Target.get(), name)) return true;
        if (!declared || !isGanz(*ix->Index)) return refuse();
        scan(ix->Index.get());
        return false;
      }
      case NodeKind::CallExpression:
        if (!isByteListLength(*As<parser::CallExpression>(*n), name)) return true;
        return declared ? false : refuse();
      case NodeKind::Identifier:
        return isName(n, name) ? refuse() : true;
      case NodeKind::ForStatement:
        return As<parser::ForStatement>(*n)->Var == name ? refuse() : true;
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(*n);
        if (f->Key == name || f->Value == name) return refuse();
        if (!isName(f->Collection.get(), name)) return true;
        // wiederhole w in name: the loop reads the bytes itself.
        if (!declared || !f->Value.empty()) return refuse();
        scan(f->Body.get());
        return false;
      }
      case NodeKind::TryStatement:
        return As<parser::TryStatement>(*n)->CatchVarName == name ? refuse() : true;
      case NodeKind::FunctionDecl:
        if (As<parser::FunctionDecl>(*n)->Name == name) return refuse();
        [[fallthrough]];
      case NodeKind::FunctionLiteral:
      case NodeKind::ClassDecl:
        return mentions(n, name) ? refuse() : false;
      case NodeKind::Block:
      case NodeKind::IfStatement:
      case NodeKind::WhileStatement:
      case NodeKind::BreakStatement:
      case NodeKind::ContinueStatement:
      case NodeKind::SwitchStatement:
      case NodeKind::ReturnStatement:
      case NodeKind::ImportStatement:
      case NodeKind::ExportStatement:
      case NodeKind::ThrowStatement:
      case NodeKind::NumberLiteral:
      case NodeKind::StringLiteral:
      case NodeKind::InterpolatedString:
      case NodeKind::BooleanLiteral:
      case NodeKind::NilLiteral:
      case NodeKind::ListLiteral:
      case NodeKind::ConstListLiteral:
      case NodeKind::MapLiteral:
      case NodeKind::BinaryOp:
      case NodeKind::LogicalOp:
      case NodeKind::CoalesceOp:
      case NodeKind::UnaryOp:
      case NodeKind::MemberExpression:
      case NodeKind::MembershipExpression:
      case NodeKind::NewExpression:
      case NodeKind::ThisExpression:
      case NodeKind::SuperCallExpression:
      case NodeKind::RangeExpression:
      case NodeKind::SliceExpression:
      case NodeKind::SpreadExpression:
      case NodeKind::ListPattern:
      case NodeKind::MapPattern:
        break;
    }
    return true;
  };
  for (const parser::StatementPtr& s : body) {
    scan(s.get());
    if (!ok) return false;
  }
  return declared;
}

void Compiler::findByteLists(const std::vector<parser::StatementPtr>& body) {
  byteLists.clear();
  if (currentInfo == nullptr) return;
  std::vector<std::string> names;
  auto gather = [&](const parser::Node* n) {
    if (n->Kind == NodeKind::FunctionDecl || n->Kind == NodeKind::FunctionLiteral ||
        n->Kind == NodeKind::ClassDecl) {
      return false;
    }
    const std::string* name = nullptr;
    const parser::Expression* value = nullptr;
    if (auto* d = As<parser::VarDecl>(n)) {
      name = &d->Name;
      value = d->Value.get();
    } else if (auto* d = As<parser::ConstDecl>(n)) {
      name = &d->Name;
      value = d->Value.get();
    }
    if (name != nullptr && std::find(names.begin(), names.end(), *name) == names.end() &&
        isByteListFill(value)) {
      names.push_back(*name);
    }
    return true;
  };
  for (const parser::StatementPtr& s : body) parser::ForEachNode(s.get(), gather);
  const std::vector<std::string>& params = currentInfo->ParamNames;
  for (const std::string& name : names) {
    const infer::VarInfo* v = currentInfo->Vars.find(name);
    if (v == nullptr || v->Type != infer::TypBoxedListBool) continue;
    if (std::find(params.begin(), params.end(), name) != params.end()) continue;
    if (currentInfo == &pi.Top && globals.contains(name)) continue;
    if (!byteListAdmitted(name, body)) continue;
    ::llvm::IRBuilder<> head(entry, entry->begin());
    ByteList l;
    l.data = head.CreateAlloca(::llvm::PointerType::get(ctx, 0), nullptr, name + ".bytes");
    head.CreateStore(::llvm::ConstantPointerNull::get(::llvm::PointerType::get(ctx, 0)), l.data);
    l.len = head.CreateAlloca(b.getInt64Ty(), nullptr, name + ".len");
    head.CreateStore(b.getInt64(0), l.len);
    byteLists[name] = l;
  }
}

const Compiler::ByteList* Compiler::byteListOf(const parser::Expression& e) {
  if (byteLists.empty()) return nullptr;
  auto* id = As<parser::Identifier>(e);
  if (id == nullptr) return nullptr;
  auto it = byteLists.find(id->Name);
  return it == byteLists.end() ? nullptr : &it->second;
}

// liste.gefüllt(n, w) into the list's block and length, with the list
// function's own errors at the call's position.
ExprResult Compiler::storeByteListFill(const ByteList& l, const parser::Expression& value) {
  auto* c = As<parser::CallExpression>(value);
  auto n = compileExpression(*c->Args[0]);
  if (!n) return n;
  auto v = compileExpression(*c->Args[1]);
  if (!v) return v;
  if (n->T != infer::TypGanzI64 || v->T != infer::TypBoolI1) {
    return CompileError{c->Pos(), std::string(msg::ByteListTypes)};
  }
  ::llvm::Value* bytes = b.CreateCall(
      cb.byteListFill, {n->V, b.CreateZExt(v->V, b.getInt8Ty()), line(c->Pos()), column(c->Pos())});
  checkPending();
  store(bytes, l.data);
  store(n->V, l.len);
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

::llvm::Value* Compiler::byteListLength(const ByteList& l) { return load(b.getInt64Ty(), l.len); }

// The address of the byte at `index`; outside the list the index error of
// a list of that length is raised at `pos`, negative indices included.
base::Result<::llvm::Value*, CompileError> Compiler::byteListSlot(const ByteList& l, Typed index,
                                                                  const lexer::Position& pos) {
  if (index.T != infer::TypGanzI64) return CompileError{pos, std::string(msg::ByteListTypes)};
  ::llvm::Value* len = byteListLength(l);
  int n = ++nativeReadCounter;
  auto* fast = ::llvm::BasicBlock::Create(ctx, base::Format("bslot.fast.%d", n), current);
  auto* slow = ::llvm::BasicBlock::Create(ctx, base::Format("bslot.slow.%d", n), current);
  b.CreateCondBr(b.CreateICmpULT(index.V, len), fast, slow);
  b.SetInsertPoint(slow);
  b.CreateCall(cb.byteListIndexError, {index.V, len, line(pos), column(pos)});
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(fast);
  ::llvm::Value* data = load(::llvm::PointerType::get(ctx, 0), l.data);
  return b.CreateInBoundsGEP(b.getInt8Ty(), data, index.V);
}

ExprResult Compiler::compileByteListRead(const ByteList& l, const parser::IndexExpression& ix) {
  auto index = compileExpression(*ix.Index);
  if (!index) return index;
  auto slot = byteListSlot(l, *index, ix.Pos());
  if (!slot) return slot.error();
  ::llvm::Value* byte = b.CreateLoad(b.getInt8Ty(), *slot);
  return Typed{b.CreateICmpNE(byte, b.getInt8(0)), infer::TypBoolI1};
}

// As for a list object: index and value first, then the check, so a bad
// index unwinds before anything is stored.
ExprResult Compiler::compileByteListWrite(const ByteList& l, const parser::IndexExpression& ix,
                                          const parser::Assignment& a) {
  auto index = compileExpression(*ix.Index);
  if (!index) return index;
  auto value = compileExpression(*a.Value);
  if (!value) return value;
  if (value->T != infer::TypBoolI1) return CompileError{a.Pos(), std::string(msg::ByteListTypes)};
  auto slot = byteListSlot(l, *index, a.Pos());
  if (!slot) return slot.error();
  b.CreateStore(b.CreateZExt(value->V, b.getInt8Ty()), *slot);
  return value;
}

// wiederhole w in name: the elements of the block the list had when the
// loop started, as a loop over a list object visits the list it started
// with when the body makes a new one.
StmtResult Compiler::compileForEachByteList(const parser::ForEachStatement& s, const ByteList& l) {
  if (!s.Value.empty()) return CompileError{s.Pos(), std::string(msg::ForEachNotList)};
  enterRetypedLoopVars(s);
  ::llvm::Value* slot = loopSlotFor(s.Key, infer::TypBoolI1);
  if (slot == nullptr) return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Key)};
  ::llvm::Value* index =
      slotFor(base::Format("__foreach_iter_%d", nextInFamily("foreach")), infer::TypGanzI64);
  store(b.getInt64(0), index);
  ::llvm::Value* data = load(::llvm::PointerType::get(ctx, 0), l.data);
  ::llvm::Value* length = byteListLength(l);
  BlockFamily fam = blocks("bforeach");
  ::llvm::BasicBlock* head = fam("head");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  ::llvm::Value* i = load(b.getInt64Ty(), index);
  b.CreateCondBr(b.CreateICmpSLT(i, length), body, exit);
  b.SetInsertPoint(body);
  ::llvm::Value* byte = b.CreateLoad(b.getInt8Ty(), b.CreateInBoundsGEP(b.getInt8Ty(), data, i));
  store(b.CreateICmpNE(byte, b.getInt8(0)), loopPlace(s.Key, slot));
  markDeclared(s.Key);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  store(b.CreateAdd(load(b.getInt64Ty(), index), b.getInt64(1)), index);
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

}  // namespace brumo::llvm
