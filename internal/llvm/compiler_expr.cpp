// compiler_expr.cpp — expressions and operators: literals, variables,
// arithmetic with its overflow and division checks, and assignment.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// Picks the generator by the node's kind and hands back a typed value or a CompileError. Operands
// are generated left before right, and the first error is returned at once, so nothing more is
// generated for an expression that already failed.
ExprResult Compiler::compileExpression(const parser::Expression& e) {
  switch (e.Kind) {
    case NodeKind::NumberLiteral:
      return compileNumber(*As<parser::NumberLiteral>(e));
    case NodeKind::StringLiteral:
      return compileString(As<parser::StringLiteral>(e)->Value);
    case NodeKind::BooleanLiteral:
      return Typed{b.getInt1(As<parser::BooleanLiteral>(e)->Value), infer::TypBoolI1};
    case NodeKind::Identifier:
      return compileIdentifier(*As<parser::Identifier>(e));
    case NodeKind::BinaryOp: {
      auto* op = As<parser::BinaryOp>(e);
      // compileComparison takes the node, not finished operands. It must therefore be chosen
      // before the operands are compiled below, or their code would be emitted twice.
      if (zahltyp::IstVergleich(op->Code)) return compileComparison(*op);
      // The test asks for any binary operation on the left, not for an addition. a * b + c thus
      // goes this way too, as a chain of one addition whose front is a * b.
      if (op->Code == parser::Operator::Add && As<parser::BinaryOp>(*op->Left) != nullptr)
        return compileSumChain(*op);
      auto l = compileExpression(*op->Left);
      if (!l) return l;
      auto r = compileExpression(*op->Right);
      if (!r) return r;
      return compileBinary(e, op->Code, *l, *r);
    }
    case NodeKind::UnaryOp:
      // A negated truth value is left to compileCondition; compileUnary knows only the arithmetic
      // minus and refuses the rest.
      if (As<parser::UnaryOp>(e)->Code == parser::Operator::Not) return compileCondition(e);
      return compileUnary(*As<parser::UnaryOp>(e));
    case NodeKind::LogicalOp:
      return compileLogical(*As<parser::LogicalOp>(e));
    case NodeKind::InterpolatedString:
      return compileInterpolation(*As<parser::InterpolatedString>(e));
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
      return compileListLiteral(e);
    case NodeKind::IndexExpression:
      return compileIndex(*As<parser::IndexExpression>(e));
    case NodeKind::MapLiteral:
      return compileMapLiteral(*As<parser::MapLiteral>(e));
    case NodeKind::CoalesceOp:
      return compileMapCoalesce(*As<parser::CoalesceOp>(e));
    case NodeKind::CallExpression:
      return compileCall(*As<parser::CallExpression>(e));
    case NodeKind::Assignment:
      return compileAssignment(*As<parser::Assignment>(e));
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(e);
      // The order counts: compileMemberRead takes whatever is left, so the special forms are asked
      // first. compileAntwortFieldRead answers with an empty optional when the access is not its
      // business.
      if (m->Safe) return compileSafeAccess(*m, nullptr);
      if (isStdlibConstAccess(*m)) return compileStdlibConstAccess(*m);
      if (auto field = compileAntwortFieldRead(*m)) return std::move(*field);
      return compileMemberRead(*m);
    }
    case NodeKind::NewExpression:
      return compileNewExpression(*As<parser::NewExpression>(e));
    case NodeKind::SuperCallExpression:
      return compileSuperCall(*As<parser::SuperCallExpression>(e));
    case NodeKind::FunctionLiteral:
      return compileFunctionLiteral(*As<parser::FunctionLiteral>(e));
    case NodeKind::ThisExpression: {
      // The instance is kept like a variable under the name "dies". Where that name has no
      // storage, the expression stands outside a method and is refused.
      Storage st = storageOf("dies");
      if (st.place == nullptr) return CompileError{e.Pos(), std::string(msg::ThisOutsideMethod)};
      return Typed{load(b.getInt64Ty(), st.place, "dies"), infer::TypClassInstance};
    }
    // These kinds are spelled out instead of using a default label, so a C++ compiler that warns
    // about unhandled enum values can point at a newly added kind. They leave the switch and are
    // reported as unsupported. A nil literal has no value by itself here; compileAssignment deals
    // with it before it would get this far.
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NilLiteral:
    case NodeKind::MembershipExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return unsupported(e, base::Format(msg::ExpressionForm, e.TypeName()));
}

ExprResult Compiler::compileNumber(const parser::NumberLiteral& n) {
  switch (n.Kind) {
    case parser::NumberKindGanz: {
      auto v = infer::parseGanzLiteral(n);
      if (!v) return v.error();
      // INT64_MIN fits into 64 bits but is refused as well, which leaves a range symmetric around
      // zero: 9223372036854775807 is accepted, 9223372036854775808 is not.
      if (!v->FitsInt64() || v->Int64() == INT64_MIN)
        return CompileError{n.Pos(), std::string(msg::GanzRange)};
      return Typed{b.getInt64(static_cast<uint64_t>(v->Int64())), infer::TypGanzI64};
    }
    case parser::NumberKindKomma: {
      auto v = infer::parseKommaLiteral(n);
      if (!v) return v.error();
      return Typed{::llvm::ConstantFP::get(b.getDoubleTy(), *v), infer::TypKommaF64};
    }
    case parser::NumberKindDezimal:
      return compileDezimalLiteral(n);
  }
  return notGenerated(n, msg::FormNumber);
}

::llvm::Value* Compiler::emitMadeOnce(std::string_view name,
                                      const std::function<::llvm::Value*()>& make) {
  ::llvm::Type* i64 = b.getInt64Ty();
  // The slot starts at 0, which means "not made yet". make must therefore yield something other
  // than 0; a 0 would be stored and the object made again at the next evaluation.
  auto* slot = new ::llvm::GlobalVariable(*mod, i64, false, ::llvm::GlobalValue::InternalLinkage,
                                          b.getInt64(0), std::string(name));
  ::llvm::Value* cached = b.CreateLoad(i64, slot);
  ::llvm::BasicBlock* before = b.GetInsertBlock();
  BlockFamily fam = blocks(name);
  ::llvm::BasicBlock* makeBlock = fam("make");
  ::llvm::BasicBlock* done = fam("done");
  b.CreateCondBr(b.CreateICmpEQ(cached, b.getInt64(0)), makeBlock, done);
  b.SetInsertPoint(makeBlock);
  ::llvm::Value* made = make();
  b.CreateStore(made, slot);
  ::llvm::BasicBlock* madeEnd = b.GetInsertBlock();
  b.CreateBr(done);
  b.SetInsertPoint(done);
  ::llvm::PHINode* v = b.CreatePHI(i64, 2);
  v->addIncoming(cached, before);
  // make may open blocks of its own, as a check does, so the second edge comes from the block
  // where the builder stood after make and not necessarily from makeBlock. A phi has to name its
  // real predecessors, or the module is invalid.
  v->addIncoming(made, madeEnd);
  return v;
}

ExprResult Compiler::compileString(std::string_view text) {
  // The last argument appends a zero byte to the constant, while the length handed to the runtime
  // leaves it out: "abc" becomes an array of 4 bytes with length 3.
  auto* init =
      ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(text.data(), text.size()), true);
  // The counter gives each literal its own constant, and emitMadeOnce its own slot. Equal texts at
  // two places are not looked up and shared here.
  auto* g =
      new ::llvm::GlobalVariable(*mod, init->getType(), true, ::llvm::GlobalValue::PrivateLinkage,
                                 init, base::Format(".brumo_str.%d", ++stringCounter));
  // Text objects never change: each literal is made on its first
  // evaluation only, not on every pass of a loop.
  ::llvm::Value* h = emitMadeOnce("brumo.text.literal", [&] {
    return b.CreateCall(br.stringCreate, {g, b.getInt64(static_cast<int64_t>(text.size()))});
  });
  return Typed{h, infer::TypBoxedString};
}

// Resolves a name in a fixed order: a byte list is refused because it cannot be used as a value,
// then a variable's storage is tried, then a top-level function. A variable therefore hides a
// function of the same name.
ExprResult Compiler::compileIdentifier(const parser::Identifier& id) {
  if (byteListOf(id) != nullptr)
    return CompileError{id.Pos(), base::Format(msg::ByteListAsValue, id.Name)};
  Storage st = storageOf(id.Name);
  // The check has to come before the load below. It leaves the builder in the block reached when
  // the declaration did run, so the slot's initial zero is not taken for a value.
  if (st.place != nullptr) checkDeclared(id, false);
  if (st.place == nullptr) {
    if (::llvm::Value* f = topLevelFunctionValue(id.Name)) return Typed{f, infer::TypFunktion};
    return CompileError{id.Pos(), base::Format(msg::UnknownVariable, id.Name)};
  }
  return Typed{load(slotType(st.info->Type), st.place, id.Name), st.info->Type};
}

// Splits the current block: the bad path calls the thrower and unwinds, and the builder continues
// in the ok block. Code emitted afterwards thus runs only when cond is false. The caller builds
// args before the branch, so they are available on the bad path.
void Compiler::raiseIf(::llvm::Value* cond, std::string_view name, ::llvm::Function* thrower,
                       std::vector<::llvm::Value*> args) {
  BlockFamily fam = blocks(name);
  ::llvm::BasicBlock* bad = fam("bad");
  ::llvm::BasicBlock* ok = fam("ok");
  b.CreateCondBr(cond, bad, ok);
  b.SetInsertPoint(bad);
  b.CreateCall(thrower, args);
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

// The counterpart of raiseIf for runtime calls that record an error and return normally. It must
// directly follow such a call, before its result is used, because the result means nothing once an
// error is recorded.
void Compiler::checkPending() {
  BlockFamily fam = blocks("throw");
  ::llvm::BasicBlock* bad = fam("unwind");
  ::llvm::BasicBlock* ok = fam("ok");
  ::llvm::Value* active = b.CreateCall(br.thrownActiveLoad);
  b.CreateCondBr(b.CreateICmpNE(active, b.getInt8(0)), bad, ok);
  b.SetInsertPoint(bad);
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

::llvm::Value* Compiler::ganzWithOverflow(::llvm::Intrinsic::ID id, ::llvm::Value* l,
                                          ::llvm::Value* r, ::llvm::Value* op,
                                          const lexer::Position& pos, bool accumulate) {
  ::llvm::Value* pair = b.CreateBinaryIntrinsic(id, l, r);
  // Past the check the result is the plain operation that cannot wrap;
  // said so, the optimiser knows more of it (a sum of non-negative
  // numbers stays non-negative, so a later % needs no sign fix-up). Only
  // the path without overflow uses it. An accumulator (summe += x in a
  // loop, each branch its own amount) takes the checked result itself:
  // the optimiser would merge the branches' plain sums behind them and
  // leave every branch adding twice.
  ::llvm::Value* value = nullptr;
  // compileBinary sets accumulate for += and -= on ganz; the other callers leave it at its
  // default.
  if (accumulate) {
    value = b.CreateExtractValue(pair, 0);
  } else if (id == ::llvm::Intrinsic::sadd_with_overflow) {
    value = b.CreateNSWAdd(l, r);
  } else if (id == ::llvm::Intrinsic::ssub_with_overflow) {
    value = b.CreateNSWSub(l, r);
  } else if (id == ::llvm::Intrinsic::smul_with_overflow) {
    value = b.CreateNSWMul(l, r);
  } else {
    value = b.CreateExtractValue(pair, 0);
  }
  // The plain operation above was emitted ahead of this branch. On overflow its result is poison,
  // which LLVM tolerates as long as nothing uses it, and the raising path ends without touching
  // it. op tells the thrower which operator failed.
  raiseIf(b.CreateExtractValue(pair, 1), "ov", br.throwOverflow, {op, line(pos), column(pos)});
  return value;
}

::llvm::Value* Compiler::ganzDiv(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos) {
  // Both tests must precede the division, since LLVM leaves sdiv undefined for a zero divisor and
  // for INT64_MIN / -1, whose true result 2^63 does not fit. The quotient is cut towards zero: -7
  // by 2 gives -3.
  raiseIf(b.CreateICmpEQ(r, b.getInt64(0)), "idiv.zero", br.throwDivZero, {line(pos), column(pos)});
  ::llvm::Value* overflow =
      b.CreateAnd(b.CreateICmpEQ(l, b.getInt64(static_cast<uint64_t>(INT64_MIN))),
                  b.CreateICmpEQ(r, b.getInt64(static_cast<uint64_t>(-1))));
  raiseIf(overflow, "idiv.ovf", br.throwOverflow, {br.opDiv, line(pos), column(pos)});
  return b.CreateSDiv(l, r);
}

// The Euclidean remainder: never negative.
::llvm::Value* Compiler::ganzMod(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos) {
  raiseIf(b.CreateICmpEQ(r, b.getInt64(0)), "imod.zero", br.throwModZero, {line(pos), column(pos)});
  // x % -1 is 0; srem would trap on the most negative value.
  ::llvm::Value* minusOne = b.CreateICmpEQ(r, b.getInt64(static_cast<uint64_t>(-1)));
  ::llvm::Value* divisor = b.CreateSelect(minusOne, b.getInt64(1), r);
  ::llvm::Value* rem = b.CreateSRem(l, divisor);
  ::llvm::Value* negative = b.CreateICmpSLT(rem, b.getInt64(0));
  ::llvm::Value* adjusted = b.CreateSelect(b.CreateICmpSLT(divisor, b.getInt64(0)),
                                           b.CreateSub(rem, divisor), b.CreateAdd(rem, divisor));
  // srem takes the sign of the dividend, so a negative remainder is moved up by the size of the
  // divisor. -7 % 3 leaves -1 and becomes -1 + 3 = 2; -7 % -3 leaves -1 and becomes -1 - (-3) = 2;
  // 7 % -3 leaves 1, which stays.
  return b.CreateSelect(negative, adjusted, rem);
}

// The walker settled the result's type: the operands are brought to it and
// combined by that type's operation (money by its operands' kinds).
ExprResult Compiler::compileBinary(const parser::Expression& at, parser::Operator op, Typed l,
                                   Typed r) {
  const lexer::Position& pos = at.Pos();
  // Money is settled before the result type is looked at. Past this line neither side is money, so
  // the branches below need not consider it.
  if (l.T == infer::TypBoxedGeld || r.T == infer::TypBoxedGeld)
    return compileGeldBinary(at, op, l, r);
  BrumoType result = inferExprType(at);
  // This also takes the division of two ganz numbers whose result is a dezimal, which is why the
  // ganz branch below has DivGanz but no Div.
  if (result == infer::TypBoxedDezimal) return compileDezimalBinary(at, op, l, r);
  if (result == infer::TypGanzI64 && l.T == infer::TypGanzI64 && r.T == infer::TypGanzI64) {
    // compileAssignment passes its own node for a compound assignment, so summe += x counts as an
    // accumulation, while summe = summe + x arrives as a binary operation and does not.
    bool accumulate = at.Kind == NodeKind::Assignment;
    if (op == parser::Operator::Add)
      return Typed{ganzWithOverflow(::llvm::Intrinsic::sadd_with_overflow, l.V, r.V, br.opPlus, pos,
                                    accumulate),
                   result};
    if (op == parser::Operator::Sub)
      return Typed{ganzWithOverflow(::llvm::Intrinsic::ssub_with_overflow, l.V, r.V, br.opMinus,
                                    pos, accumulate),
                   result};
    if (op == parser::Operator::Mul)
      return Typed{
          ganzWithOverflow(::llvm::Intrinsic::smul_with_overflow, l.V, r.V, br.opStar, pos),
          result};
    if (op == parser::Operator::DivGanz) return Typed{ganzDiv(l.V, r.V, pos), result};
    if (op == parser::Operator::Mod) return Typed{ganzMod(l.V, r.V, pos), result};
  }
  if (result == infer::TypKommaF64) {
    ::llvm::Value* x = toKomma(l);
    ::llvm::Value* y = toKomma(r);
    if (op == parser::Operator::Add) return Typed{b.CreateFAdd(x, y), result};
    if (op == parser::Operator::Sub) return Typed{b.CreateFSub(x, y), result};
    if (op == parser::Operator::Mul) return Typed{b.CreateFMul(x, y), result};
    ::llvm::Value* zero = b.CreateFCmpOEQ(y, ::llvm::ConstantFP::get(b.getDoubleTy(), 0.0));
    if (op == parser::Operator::Div) {
      // The comparison is an ordered one: it holds for 0.0 and -0.0 but not for NaN, so a NaN
      // divisor does not raise and the result is NaN.
      raiseIf(zero, "div", br.throwDivZero, {line(pos), column(pos)});
      return Typed{b.CreateFDiv(x, y), result};
    }
    if (op == parser::Operator::Mod) {
      raiseIf(zero, "kmod", br.throwModZero, {line(pos), column(pos)});
      // frem keeps the sign of the dividend, unlike the ganz remainder: -7.5 % 2.0 gives -1.5.
      return Typed{b.CreateFRem(x, y), result};
    }
  }
  if (op == parser::Operator::Add && result == infer::TypBoxedString)
    return Typed{b.CreateCall(br.stringConcat, {l.V, r.V}), result};
  return notGenerated(at, base::Format(msg::FormOperator, parser::OperatorText(op),
                                       infer::userName(l.T), infer::userName(r.T)));
}

// a + b + c …: the operands from left to right, as the nested additions
// evaluate them; a run of texts is joined in one step instead of copying
// the growing front once per operand.
ExprResult Compiler::compileSumChain(const parser::BinaryOp& top) {
  // Walking down the left sides finds the additions from the outside in, and inserting at the
  // front turns them round. For a + b + c the spine is [a + b, (a + b) + c]; the left side of its
  // first entry is a, and each entry adds its right side.
  std::vector<const parser::BinaryOp*> spine;  // innermost addition first
  for (const parser::BinaryOp* op = &top; op != nullptr && op->Code == parser::Operator::Add;
       op = As<parser::BinaryOp>(*op->Left)) {
    spine.insert(spine.begin(), op);
  }
  auto acc = compileExpression(*spine.front()->Left);
  if (!acc) return acc;
  std::vector<::llvm::Value*> texts;         // a run of texts not joined yet
  const parser::BinaryOp* joined = nullptr;  // the addition that ends the run
  // While a run is open, acc still holds the value of the run's first text, though its type is
  // already right. flush must run before acc->V is used again. An open run has at least two texts,
  // because the first one is pushed together with its neighbour.
  auto flush = [&] {
    if (texts.size() > 1) acc = Typed{joinTexts(texts), inferExprType(*joined)};
    texts.clear();
  };
  for (const parser::BinaryOp* op : spine) {
    // The next operand is generated before an open run is joined. The operands still run in source
    // order, and the delayed join gives the same text because text objects never change.
    auto r = compileExpression(*op->Right);
    if (!r) return r;
    // For three texts a + b + c, the first pass collects a and b, the second adds c, and the flush
    // after the loop joins all three. For three ganz numbers no run is opened, and each addition
    // goes through compileBinary with its own overflow check.
    if (acc->T == infer::TypBoxedString && r->T == infer::TypBoxedString) {
      if (texts.empty()) texts.push_back(acc->V);
      texts.push_back(r->V);
      joined = op;
      continue;
    }
    flush();
    acc = compileBinary(*op, op->Code, *acc, *r);
    if (!acc) return acc;
  }
  flush();
  return acc;
}

::llvm::Value* Compiler::joinTexts(const std::vector<::llvm::Value*>& texts) {
  if (texts.size() == 2) return b.CreateCall(br.stringConcat, {texts[0], texts[1]});
  ::llvm::Type* i64 = b.getInt64Ty();
  // The parts sit in a stack array, where the collector sees them.
  ::llvm::ArrayType* arrayType = ::llvm::ArrayType::get(i64, texts.size());
  ::llvm::IRBuilder<> head(entry, entry->begin());
  ::llvm::Value* parts = head.CreateAlloca(arrayType, nullptr, "text.parts");
  // The array is reserved in the function's entry block, so a sum inside a loop reuses the same
  // space instead of growing the stack on each pass. The stores stay here, where the texts have
  // been computed.
  for (size_t i = 0; i < texts.size(); i++) {
    b.CreateStore(texts[i], b.CreateConstInBoundsGEP2_64(arrayType, parts, 0, i));
  }
  return b.CreateCall(br.stringConcatN, {parts, b.getInt64(static_cast<int64_t>(texts.size()))});
}

ExprResult Compiler::compileUnary(const parser::UnaryOp& u) {
  if (u.Code != parser::Operator::Neg) return notGenerated(u, msg::FormNot);
  auto v = compileExpression(*u.Operand);
  if (!v) return v;
  BrumoType result = inferExprType(u);
  if (v->T == infer::TypGanzI64) {
    // Negation is computed as 0 - v, so it shares the overflow check of subtraction. Only the most
    // negative value trips it, since 2^63 is one more than the largest ganz.
    return Typed{ganzWithOverflow(::llvm::Intrinsic::ssub_with_overflow, b.getInt64(0), v->V,
                                  br.opMinus, u.Pos()),
                 result};
  }
  // fneg flips the sign bit alone, so 0.0 becomes -0.0; a subtraction from zero would give 0.0.
  if (v->T == infer::TypKommaF64) return Typed{b.CreateFNeg(v->V), result};
  if (v->T == infer::TypBoxedDezimal) return Typed{b.CreateCall(br.dezimalNeg, {v->V}), result};
  if (v->T == infer::TypBoxedGeld) {
    ::llvm::Function* neg = declare(RuntimeFn::brumo_geld_neg);
    return Typed{b.CreateCall(neg, {v->V}), result};
  }
  return notGenerated(u, base::Format(msg::FormNegation, infer::userName(v->T)));
}

// Arithmetic on money: two amounts of one currency added, subtracted or
// divided, an amount times or divided by a ganz or dezimal. The runtime
// raises on different currencies and a zero divisor.
ExprResult Compiler::compileGeldBinary(const parser::Expression& at, parser::Operator op, Typed l,
                                       Typed r) {
  // Emits one runtime call with the source position, then the test for a recorded error, so no
  // branch below can forget it. The result type comes from the inference, because dividing two
  // amounts need not give an amount.
  auto raising = [&](RuntimeFn name, ::llvm::Value* x, ::llvm::Value* y) {
    ::llvm::Function* fn = declare(name);
    ::llvm::Value* v = b.CreateCall(fn, {x, y, line(at.Pos()), column(at.Pos())});
    checkPending();
    return Typed{v, inferExprType(at)};
  };
  bool both = l.T == infer::TypBoxedGeld && r.T == infer::TypBoxedGeld;
  // Brings a ganz or dezimal factor to dezimal, so one runtime function serves both. For another
  // type it gives null, and the operation falls through to the error at the end.
  auto scalar = [&](Typed v) -> ::llvm::Value* {
    return v.T == infer::TypGanzI64 || v.T == infer::TypBoxedDezimal
               ? convertTo(infer::TypBoxedDezimal, v)
               : nullptr;
  };
  if (both && op == parser::Operator::Add) return raising(RuntimeFn::brumo_geld_add, l.V, r.V);
  if (both && op == parser::Operator::Sub) return raising(RuntimeFn::brumo_geld_sub, l.V, r.V);
  if (both && op == parser::Operator::Div) return raising(RuntimeFn::brumo_geld_div_geld, l.V, r.V);
  if (op == parser::Operator::Mul && !both) {
    // The amount goes first in the call whichever side it stood on: 3 * g and g * 3 make the same
    // call. Division has no such swap; the amount must be on the left.
    Typed g = l.T == infer::TypBoxedGeld ? l : r;
    ::llvm::Value* k = scalar(l.T == infer::TypBoxedGeld ? r : l);
    if (k != nullptr) return raising(RuntimeFn::brumo_geld_mul_scalar, g.V, k);
  }
  if (op == parser::Operator::Div && l.T == infer::TypBoxedGeld) {
    if (::llvm::Value* k = scalar(r)) return raising(RuntimeFn::brumo_geld_div_scalar, l.V, k);
  }
  return notGenerated(at, base::Format(msg::FormOperator, parser::OperatorText(op),
                                       infer::userName(l.T), infer::userName(r.T)));
}

// The canonical text of a dezimal literal: no exponent, no leading zeros
// before the point, no trailing zeros after it, no point with nothing after.
static std::string canonicalDezimal(std::string raw) {
  // For example, "+007.50" loses its plus sign, "007" shrinks to "7" and "50" to "5", giving
  // "7.5"; "1_000.00" gives "1000".
  std::string digits;
  for (char ch : raw) {
    if (ch != '_') digits += ch;
  }
  std::string sign;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    if (digits[0] == '-') sign = "-";
    digits.erase(0, 1);
  }
  size_t point = digits.find('.');
  // Without a point, find returns npos and substr takes the whole text.
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  // A literal such as ".5" has nothing before the point and becomes "0.5".
  if (whole.empty()) whole = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = whole + (fraction.empty() ? "" : "." + fraction);
  // Zero carries no sign: "-0.00" is reduced to "0" and returned without its minus.
  return out == "0" ? out : sign + out;
}

ExprResult Compiler::compileDezimalLiteral(const parser::NumberLiteral& n) {
  // The parsed number is not kept; the call only rejects an invalid literal while compiling. The
  // object itself is built at run time from the canonical text.
  if (auto r = infer::parseDezimalLiteral(n); !r) return r.error();
  std::string text = canonicalDezimal(n.Raw);
  auto* init = ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(text), true);
  auto* g = new ::llvm::GlobalVariable(*mod, init->getType(), false,
                                       ::llvm::GlobalValue::PrivateLinkage, init);
  // A dezimal object never changes: each literal is made once, on its first
  // evaluation.
  ::llvm::Value* v = emitMadeOnce("brumo.dezimal.literal", [&] {
    ::llvm::Value* h =
        b.CreateCall(br.stringCreate, {g, b.getInt64(static_cast<int64_t>(text.size()))});
    return b.CreateCall(br.dezimalFromString, {h});
  });
  return Typed{v, infer::TypBoxedDezimal};
}

// Arithmetic with a dezimal side, or ganz / ganz: a ganz operand becomes a
// dezimal first (left before right); every operation can fail (a division
// by zero, an exponent outside the decimal's range).
ExprResult Compiler::compileDezimalBinary(const parser::Expression& at, parser::Operator op,
                                          Typed l, Typed r) {
  ::llvm::Value* x = convertTo(infer::TypBoxedDezimal, l);
  ::llvm::Value* y = convertTo(infer::TypBoxedDezimal, r);
  const lexer::Position& pos = at.Pos();
  ::llvm::Function* fn = op == parser::Operator::Add   ? br.dezimalAdd
                         : op == parser::Operator::Sub ? br.dezimalSub
                         : op == parser::Operator::Mul ? br.dezimalMul
                         : op == parser::Operator::Div ? br.dezimalDiv
                         : op == parser::Operator::Mod ? br.dezimalMod
                                                       : nullptr;
  // The operators without a dezimal function are refused while compiling.
  if (fn == nullptr)
    return notGenerated(at, base::Format(msg::FormDezimalOperator, parser::OperatorText(op)));
  ::llvm::Value* v = b.CreateCall(fn, {x, y, line(pos), column(pos)});
  checkPending();
  return Typed{v, inferExprType(at)};
}

ExprResult Compiler::compileAssignment(const parser::Assignment& a) {
  if (auto* m = As<parser::MemberExpression>(a.Target.get());
      m != nullptr && a.Code == parser::Operator::Assign) {
    // The value is generated before compileMemberWrite emits anything for the target. A compound
    // assignment to a member does not enter here and ends in the error for unsupported targets
    // below.
    auto value = compileExpression(*a.Value);
    if (!value) return value;
    return compileMemberWrite(*m, *value);
  }
  auto* id = As<parser::Identifier>(a.Target.get());
  auto* ix = As<parser::IndexExpression>(a.Target.get());
  // The helpers receive the whole node with its value not yet compiled, so they can decide where
  // the value's code goes. This has to happen before the general path, which evaluates the value
  // unconditionally.
  if (a.Code == parser::Operator::CoalesceAssign) {
    if (id != nullptr) return compileNullableCoalesceAssign(*id, a);
    if (ix != nullptr) return compileMapCoalesceAssign(*ix, a);
  }
  if (ix != nullptr) {
    // A byte list is recognised by its name's own record and so is asked before the inferred type.
    // A list or a boxed value goes to the list path, and the rest is treated as a map.
    if (const ByteList* l = byteListOf(*ix->Target)) return compileByteListWrite(*l, *ix, a);
    BrumoType t = inferExprType(*ix->Target);
    if (infer::elementTypeOfList(t) || t == infer::TypBoxedValue)
      return compileListIndexAssign(*ix, a, t);
    return compileMapIndexAssign(*ix, a);
  }
  if (id == nullptr) return notGenerated(a, base::Format(msg::FormAssignment, a.Op));
  if (const ByteList* l = byteListOf(*id)) return storeByteListFill(*l, *a.Value);
  Storage st = storageOf(id->Name);
  // Unlike a read, an assignment does not fall back to a top-level function of that name.
  if (st.place == nullptr)
    return CompileError{id->Pos(), base::Format(msg::UnknownVariable, id->Name)};
  const infer::VarInfo* v = st.info;
  // nil has to be caught before the general path, because compileExpression gives it no value. It
  // takes its form from the variable's type.
  if (a.Code == parser::Operator::Assign && a.Value->Kind == NodeKind::NilLiteral &&
      infer::isNullable(v->Type)) {
    checkDeclared(*id, true);
    ::llvm::Value* none = nullableOf(v->Type, nullptr);
    store(none, st.place);
    return Typed{none, v->Type};
  }
  // xs = [] gives a liste<beliebig> a new empty list.
  auto* empty = parser::AsListLiteral(a.Value.get());
  if (a.Code == parser::Operator::Assign && empty != nullptr && empty->Elements.empty() &&
      v->Type == infer::TypBoxedListAny) {
    checkDeclared(*id, true);
    ::llvm::Value* list = b.CreateCall(cb.listCreate);
    store(list, st.place);
    return Typed{list, v->Type};
  }
  auto value = compileExpression(*a.Value);
  if (!value) return value;
  Typed result = *value;
  // The test follows the value's code, so the value's effects and errors come first, and precedes
  // the load of a compound assignment. Only a plain = is reported as an assignment; += reads the
  // variable first and counts as a read.
  checkDeclared(*id, a.Code == parser::Operator::Assign);
  if (a.Code != parser::Operator::Assign) {
    // The old value is loaded after the new operand's code has run. If that code changes the
    // variable, the operation starts from the changed value.
    Typed current{load(slotType(v->Type), st.place), v->Type};
    auto r = compileBinary(a, *parser::CompoundBase(a.Code), current, *value);
    if (!r) return r;
    result = *r;
  }
  // The question is asked with the value's own type, before coerce below brings it to the
  // variable's type.
  if (a.Code == parser::Operator::Assign) {
    if (auto shared = copiesSharedList(v->Type, result.T, *a.Value))
      return CompileError{a.Value->Pos(),
                          base::Format(msg::SharedListCopy, id->Name, infer::userName(*shared))};
  }
  auto stored = coerce(v->Type, result, a.Pos());
  if (!stored) return stored;
  store(stored->V, st.place);
  // The assignment's own value is what was stored, after coercion and with the variable's type, so
  // an enclosing expression sees the same as a later read.
  return Typed{stored->V, v->Type};
}

}  // namespace brumo::llvm
