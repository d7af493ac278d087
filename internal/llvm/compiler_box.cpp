// compiler_box.cpp — values of type beliebig: boxing typed values where a
// beliebig place takes them, casting boxed values back with the runtime's
// error test, unboxing for typed and nullable parameters, and the static
// type of an expression that these decisions need before code is made.
#include "internal/llvm/compiler_internal.h"

#include <cassert>
#include <optional>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

base::Result<::llvm::Value*, CompileError> Compiler::boxValueForHeterogeneousMap(
    BrumoType vT, ::llvm::Value* v, const lexer::Position& pos) {
  switch (vT) {
    case infer::TypBoxedValue:
      return v;
    case infer::TypGanzI64:
      return b.CreateCall(cb.wertGanz, {v});
    case infer::TypKommaF64:
      return b.CreateCall(cb.wertKomma, {v});
    case infer::TypBoolI1:
      return b.CreateCall(cb.wertBool, {b.CreateZExt(v, b.getInt8Ty())});
    case infer::TypBoxedString:
      return b.CreateCall(cb.wertText, {v});
    case infer::TypBoxedBytes:
      return b.CreateCall(cb.wertBytes, {v});
    case infer::TypNichts:
      return b.CreateCall(cb.wertNichts);
    case infer::TypBoxedListGanz:
    case infer::TypBoxedListBool:
    case infer::TypBoxedListKomma:
    case infer::TypBoxedListText: {
      // A boxed copy: later changes of the typed list do not reach it.
      ::llvm::Value* any = b.CreateCall(cb.listPromote[vT - infer::TypBoxedListGanz], {v});
      return b.CreateCall(cb.wertListe, {any});
    }
    case infer::TypBoxedListAny:
    case infer::TypBoxedListListText:
    case infer::TypBoxedListMapAny:
      return b.CreateCall(cb.wertListe, {v});
    default:
      break;
  }
  if (infer::isNestedListType(vT)) return b.CreateCall(cb.wertListe, {v});
  if (infer::isBoxedMap(vT)) return b.CreateCall(cb.wertKarte, {v});
  return CompileError{pos, base::Format(msg::NotBoxable, infer::String(vT))};
}

ExprResult Compiler::emitBoxedValueCast(BrumoType targetT, ::llvm::Value* bvVal,
                                        const lexer::Position& pos) {
  ::llvm::Function* cast = nullptr;
  switch (targetT) {
    case infer::TypGanzI64:
      cast = cb.alsGanz;
      break;
    case infer::TypKommaF64:
      cast = cb.alsKomma;
      break;
    case infer::TypBoolI1:
      cast = cb.alsBool;
      break;
    case infer::TypBoxedString:
      cast = cb.alsText;
      break;
    case infer::TypBoxedBytes:
      cast = cb.alsBytes;
      break;
    case infer::TypBoxedListAny:
      cast = cb.alsListe;
      break;
    case infer::TypBoxedMapAny:
      cast = cb.alsKarte;
      break;
    default:
      return CompileError{pos, base::Format(msg::NoCast, infer::String(targetT))};
  }
  ::llvm::Value* v = b.CreateCall(cast, {bvVal, line(pos), column(pos)});
  checkPending();
  if (targetT == infer::TypBoolI1) v = b.CreateTrunc(v, b.getInt1Ty());
  return Typed{v, targetT};
}

ExprResult Compiler::unboxValueForTypedParam(BrumoType targetT, ::llvm::Value* bvVal,
                                             const lexer::Position& pos) {
  if (!infer::isNullable(targetT)) return emitBoxedValueCast(targetT, bvVal, pos);
  BrumoType elem = infer::elementTypeOfNullable(targetT);
  ::llvm::Value* some = b.CreateICmpEQ(b.CreateCall(cb.wertIstNichts, {bvVal}), b.getInt8(0));
  int n = ++unboxCounter;
  auto block = [&](std::string_view name) {
    return ::llvm::BasicBlock::Create(ctx, base::Format("%s.%d", name, n), current);
  };
  ::llvm::BasicBlock* val = block("unbox.val");
  ::llvm::BasicBlock* nil = block("unbox.nil");
  ::llvm::BasicBlock* merge = block("unbox.merge");
  b.CreateCondBr(some, val, nil);
  b.SetInsertPoint(val);
  auto cast = emitBoxedValueCast(elem, bvVal, pos);
  if (!cast) return cast;
  ::llvm::Value* full = nullableOf(targetT, cast->V);
  ::llvm::BasicBlock* valEnd = b.GetInsertBlock();
  b.CreateBr(merge);
  b.SetInsertPoint(nil);
  ::llvm::Value* empty =
      b.CreateInsertValue(::llvm::UndefValue::get(slotType(targetT)), b.getInt8(0), 0);
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(slotType(targetT), 2);
  phi->addIncoming(full, valEnd);
  phi->addIncoming(empty, nil);
  return Typed{phi, targetT};
}

ExprResult Compiler::coerce(BrumoType target, Typed v, const lexer::Position& pos) {
  if (target == v.T || target == infer::TypUnbekannt) return v;
  if (target == infer::TypBoxedValue) {
    auto boxed = boxValueForHeterogeneousMap(v.T, v.V, pos);
    if (!boxed) return boxed.error();
    return Typed{*boxed, target};
  }
  if (target == infer::TypBoxedListAny && v.T >= infer::TypBoxedListGanz &&
      v.T <= infer::TypBoxedListText) {
    // A liste<beliebig> assigned from a typed list holds a boxed copy.
    return Typed{b.CreateCall(cb.listPromote[v.T - infer::TypBoxedListGanz], {v.V}), target};
  }
  if (v.T == infer::TypBoxedValue) return unboxValueForTypedParam(target, v.V, pos);
  return Typed{convertTo(target, v), target};
}

// The type of a variable: the current function's, then the top level's.
static BrumoType varType(const infer::ProgramInfo& pi, const infer::FuncInfo* fn,
                         const std::string& name) {
  if (const infer::VarInfo* v = fn->Vars.find(name)) return v->Type;
  if (const infer::VarInfo* v = pi.Top.Vars.find(name)) return v->Type;
  return infer::TypGanzI64;
}

static BrumoType mapLiteralType(BrumoType first, bool same) {
  if (first == infer::TypBoxedValue || !same) return infer::TypBoxedMapAny;
  switch (first) {
    case infer::TypGanzI64:
      return infer::TypBoxedMapGanz;
    case infer::TypKommaF64:
      return infer::TypBoxedMapKomma;
    case infer::TypBoolI1:
      return infer::TypBoxedMapBool;
    case infer::TypBoxedString:
      return infer::TypBoxedMapText;
    default:
      return infer::TypUnbekannt;
  }
}

BrumoType Compiler::inferExprType(const parser::Expression& e) {
  std::optional<BrumoType> recorded = pi.ExprTypes.find(e);
  // The derivation below still serves the forms the walker leaves untyped:
  // a debug build checks that it agrees wherever the walker decided, so a
  // program on which they part shows up (and gets a case).
  assert((!recorded || *recorded == deriveExprType(e)) && "the walker recorded another type");
  if (recorded) return *recorded;
  return deriveExprType(e);
}

BrumoType Compiler::deriveExprType(const parser::Expression& e) {
  if (auto t = classExprType(e)) return *t;
  switch (e.Kind) {
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::BooleanLiteral:
      return infer::literalType(&e);
    case NodeKind::InterpolatedString:
      return infer::TypBoxedString;
    case NodeKind::LogicalOp:
      return infer::TypBoolI1;
    case NodeKind::NilLiteral:
      return infer::TypNichts;
    case NodeKind::FunctionLiteral:
      return infer::TypFunktion;
    case NodeKind::Identifier:
      return varType(pi, currentInfo, As<parser::Identifier>(e)->Name);
    case NodeKind::Assignment: {
      auto* id = As<parser::Identifier>(As<parser::Assignment>(e)->Target.get());
      const infer::VarInfo* v = id != nullptr ? currentInfo->Vars.find(id->Name) : nullptr;
      return v != nullptr ? v->Type : infer::TypGanzI64;
    }
    case NodeKind::UnaryOp: {
      auto* u = As<parser::UnaryOp>(e);
      return u->Code == parser::Operator::Not ? infer::TypBoolI1 : inferExprType(*u->Operand);
    }
    case NodeKind::BinaryOp: {
      auto* op = As<parser::BinaryOp>(e);
      if (zahltyp::IstVergleich(op->Code)) return infer::TypBoolI1;
      BrumoType l = inferExprType(*op->Left), r = inferExprType(*op->Right);
      if (l == infer::TypBoxedDezimal || r == infer::TypBoxedDezimal ||
          (op->Code == parser::Operator::Div && l == infer::TypGanzI64 && r == infer::TypGanzI64)) {
        return infer::TypBoxedDezimal;
      }
      if (l == infer::TypKommaF64 || r == infer::TypKommaF64) return infer::TypKommaF64;
      return l;
    }
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral: {
      const parser::ListLiteral* l = parser::AsListLiteral(&e);
      if (l == nullptr || l->Elements.empty()) return infer::TypUnbekannt;
      return infer::listTypeFor(inferExprType(*l->Elements[0])).value_or(infer::TypUnbekannt);
    }
    case NodeKind::MapLiteral: {
      auto* m = As<parser::MapLiteral>(e);
      if (m->Pairs.empty()) return infer::TypUnbekannt;
      BrumoType first = inferExprType(*m->Pairs[0].Value);
      bool same = true;
      for (size_t i = 1; i < m->Pairs.size(); i++) {
        same = same && inferExprType(*m->Pairs[i].Value) == first;
      }
      return mapLiteralType(first, same);
    }
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(e);
      BrumoType t = inferExprType(*ix->Target);
      if (t == infer::TypBoxedValue) return t;
      if (BrumoType confined = confinedElemType(*ix->Target); confined != infer::TypUnbekannt) {
        return confined;
      }
      if (auto elem = infer::elementTypeOfList(t)) return *elem;
      return infer::mapReadType(t);
    }
    case NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(e);
      if (auto* ix = As<parser::IndexExpression>(c->Left.get())) {
        BrumoType mt = inferExprType(*ix->Target);
        if (mt >= infer::TypBoxedMapGanz && mt <= infer::TypBoxedMapText) {
          return infer::valueTypeOfMap(mt);
        }
      }
      BrumoType l = inferExprType(*c->Left);
      if (l == infer::TypBoxedValue) return inferExprType(*c->Right);
      if (infer::isNullable(l)) return infer::elementTypeOfNullable(l);
      return infer::TypUnbekannt;
    }
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(e);
      // A module constant (mathe.PI, grafik.TASTE_A) has its table's type.
      if (isStdlibConstAccess(*m)) {
        auto* mod = As<parser::Identifier>(m->Target.get());
        return infer::lookupStdlibConst(mod->Name, m->Name)->Type;
      }
      if (m->Name == "zeile" || m->Name == "spalte") return infer::TypGanzI64;
      if (m->Name == "nachricht") return infer::TypBoxedString;
      return infer::TypUnbekannt;
    }
    case NodeKind::CallExpression: {
      auto* c = As<parser::CallExpression>(e);
      // A module call has the type the check gave it (a liste function's
      // result follows its arguments), which this derivation cannot repeat.
      if (auto* m = As<parser::MemberExpression>(c->Target.get())) {
        if (auto t = pi.ExprTypes.find(*c)) return *t;
        if (auto module = stdlibTarget(*m)) {
          if (auto sig = infer::lookupStdlibFunc(*module, m->Name)) {
            return infer::resolveStdlibOverload(*sig, c->Args.size()).ReturnType;
          }
        }
      }
      auto* id = As<parser::Identifier>(c->Target.get());
      if (id == nullptr) return infer::TypGanzI64;
      if (const infer::BuiltinSpec* spec = infer::lookupBuiltin(id->Name)) {
        std::vector<BrumoType> args;
        for (const parser::ExpressionPtr& a : c->Args) args.push_back(inferExprType(*a));
        return spec->ResolveType(*spec, args, c->Pos()).Type;
      }
      if (const infer::VarInfo* v = varInfo(id->Name);
          v != nullptr && v->Type == infer::TypFunktion) {
        const infer::FuncInfo* f = pi.Funcs.find(v->FuncName);
        return f != nullptr ? f->ReturnTyp : infer::TypUnbekannt;
      }
      if (const infer::FuncInfo* f = pi.Funcs.find(id->Name)) return f->ReturnTyp;
      return infer::TypGanzI64;
    }
    case NodeKind::VarDecl:
    case NodeKind::ConstDecl:
    case NodeKind::ExpressionStatement:
    case NodeKind::Block:
    case NodeKind::IfStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForEachStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
    case NodeKind::SwitchStatement:
    case NodeKind::FunctionDecl:
    case NodeKind::ReturnStatement:
    case NodeKind::ImportStatement:
    case NodeKind::ExportStatement:
    case NodeKind::TryStatement:
    case NodeKind::ThrowStatement:
    case NodeKind::ClassDecl:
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
  return infer::TypGanzI64;
}

}  // namespace brumo::llvm
