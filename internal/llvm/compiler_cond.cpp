// compiler_cond.cpp — conditions, comparisons and the logical operators:
// every result is an i1.
#include "internal/llvm/compiler_internal.h"

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// Looks at the syntax alone: a variable that holds nichts at run time does not count, so a
// comparison of two such variables goes on to compareValues and compareNullables.
static bool isNil(const parser::Expression& e) { return e.Kind == NodeKind::NilLiteral; }

// Handles that == compares by identity.
// "Operator '<' als Bedingung": an operator this kind of comparison lacks.
static CompileError operatorRefused(const parser::Node& at, parser::Operator op,
                                    std::string_view kind) {
  // The refusal is a CompileError handed back to the caller, which returns it in place of a value
  // once none of its own operator cases has matched.
  return unsupported(at, base::Format(msg::CompareOperator, parser::OperatorText(op), kind));
}

// These types are compared by handle alone, without a look at the contents, so two lists with the
// same elements in separate objects are unequal. Class instances are not among them;
// compileComparison hands those to compileInstanceComparison.
static bool isIdentityHandle(BrumoType t) {
  return infer::isBoxedList(t) || infer::isBoxedMap(t) || t == infer::TypBoxedBytes ||
         t == infer::TypBoxedZeit;
}

// Logical operators, comparisons and nicht are built here, and the rest goes through
// compileExpression. Whatever succeeds has the type TypBoolI1, so callers can branch on the value
// without testing it again.
ExprResult Compiler::compileCondition(const parser::Expression& e) {
  switch (e.Kind) {
    case NodeKind::LogicalOp:
      return compileLogical(*As<parser::LogicalOp>(e));
    case NodeKind::BinaryOp: {
      auto* op = As<parser::BinaryOp>(e);
      // Arithmetic is a BinaryOp as well; it leaves the switch and is compiled as an ordinary
      // expression, whose type is then checked below.
      if (!zahltyp::IstVergleich(op->Code)) break;
      return compileComparison(*op);
    }
    case NodeKind::UnaryOp: {
      auto* u = As<parser::UnaryOp>(e);
      if (u->Code != parser::Operator::Not)
        return unsupported(e, base::Format(msg::UnaryCondition, u->Op));
      // The operand must itself be a condition, so the recursion applies the same type check to
      // it. The xor with true then flips the bit: 1 becomes 0 and 0 becomes 1.
      auto v = compileCondition(*u->Operand);
      if (!v) return v;
      return Typed{b.CreateXor(v->V, b.getTrue()), infer::TypBoolI1};
    }
    // The remaining kinds are listed instead of caught by a default label, so a compiler that
    // warns about incomplete switches points here when a new NodeKind is added.
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NumberLiteral:
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
    case NodeKind::BooleanLiteral:
    case NodeKind::NilLiteral:
    case NodeKind::Identifier:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::CoalesceOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  auto v = compileExpression(e);
  if (!v) return v;
  // There is no conversion to a truth value: a ganz such as 1 is refused as a condition, not read
  // as true.
  if (v->T != infer::TypBoolI1)
    return CompileError{e.Pos(), base::Format(msg::ConditionNotBool, infer::userName(v->T))};
  return v;
}

// Operand Vergleich Operand: a comparison with the literal nichts tests the
// other side's flag; every other one evaluates both sides, left first.
ExprResult Compiler::compileComparison(const parser::BinaryOp& op) {
  // Both == and != pass through the nichts branch; eq remembers which one, and the result is
  // inverted accordingly. With another operator, a nichts literal is compiled like any other
  // operand.
  bool eq = op.Code == parser::Operator::Eq;
  if ((eq || op.Code == parser::Operator::NotEq) && (isNil(*op.Left) || isNil(*op.Right))) {
    // If the left side is the literal, the right one is tested. When both are literals, tested is
    // itself nichts and the answer is the constant eq: true for ==, false for !=.
    const parser::Expression& tested = isNil(*op.Left) ? *op.Right : *op.Left;
    // nichts == nichts needs no code.
    if (isNil(tested)) return Typed{b.getInt1(eq), infer::TypBoolI1};
    auto v = compileExpression(tested);
    if (!v) return v;
    if (v->T == infer::TypBoxedValue) {
      // A beliebig value is nichts when it holds nichts or is no boxed value.
      ::llvm::Value* none = b.CreateICmpNE(b.CreateCall(cb.wertIstNichts, {v->V}), b.getInt8(0));
      return Typed{eq ? none : b.CreateNot(none), infer::TypBoolI1};
    }
    // A type that is neither beliebig nor nullable has no flag to test, so the comparison is
    // reported as not generated instead of being folded to a constant.
    if (!infer::isNullable(v->T)) {
      return notGenerated(op, base::Format(msg::FormCompareWithNichts, infer::userName(v->T)));
    }
    ::llvm::Value* has = b.CreateICmpNE(b.CreateExtractValue(v->V, 0), b.getInt8(0));
    // Field 0 of the pair is the flag, and nonzero means a value is present. For x == nichts with
    // flag 1, has is true and the result is false; the payload in field 1 is not read.
    return Typed{eq ? b.CreateNot(has) : has, infer::TypBoolI1};
  }
  // typ(x) == Klasse and typ(v) == Ganz: the type's name against the name
  // of the class or the type constant's word.
  if (auto it = pi.TypNameComparisons.find(&op); it != pi.TypNameComparisons.end()) {
    // Only the side that holds the typ expression is compiled. The other side names a class or a
    // type and is replaced by a string made from cmp.Name, so the test becomes an ordinary text
    // comparison.
    const infer::TypNameComparison& cmp = it->second;
    auto typ = compileExpression(cmp.TypLeft ? *op.Left : *op.Right);
    if (!typ) return typ;
    ::llvm::Value* name = b.CreateCall(
        br.stringCreate, {cString(cmp.Name), b.getInt64(static_cast<int64_t>(cmp.Name.size()))});
    return compareValues(op, op.Code, *typ, Typed{name, infer::TypBoxedString});
  }
  auto l = compileExpression(*op.Left);
  if (!l) return l;
  auto r = compileExpression(*op.Right);
  if (!r) return r;
  // Class instances have to be taken out here, because compareValues has no case for a pair of
  // them and would report it as not generated.
  if (l->T == infer::TypClassInstance) return compileInstanceComparison(op, *l, *r);
  return compareValues(op, op.Code, *l, *r);
}

::llvm::Value* Compiler::predicate(::llvm::Function* fn, ::llvm::Value* l, ::llvm::Value* r,
                                   bool negate) {
  ::llvm::Value* v = b.CreateICmpNE(b.CreateCall(fn, {l, r}), b.getInt8(0));
  // The runtime function answers with an i8, which the test against 0 turns into an i1. Inverting
  // that bit lets != share the function for ==.
  return negate ? b.CreateNot(v) : v;
}

// Money: equal in the same currency and amount; an order only within one
// currency, which the runtime checks.
ExprResult Compiler::compareGeld(const parser::Node& at, parser::Operator op, Typed l, Typed r) {
  // Equality needs neither a source position nor a check for a pending error, unlike the order
  // comparisons below.
  if (op == parser::Operator::Eq || op == parser::Operator::NotEq) {
    ::llvm::Function* eq = declare(RuntimeFn::brumo_geld_eq);
    return Typed{predicate(eq, l.V, r.V, op == parser::Operator::NotEq), infer::TypBoolI1};
  }
  // An operator that is not one of the four order comparisons leaves the optional empty and is
  // refused before any call is emitted.
  std::optional<RuntimeFn> order = op == parser::Operator::Less        ? RuntimeFn::brumo_geld_lt
                                   : op == parser::Operator::LessEq    ? RuntimeFn::brumo_geld_le
                                   : op == parser::Operator::Greater   ? RuntimeFn::brumo_geld_gt
                                   : op == parser::Operator::GreaterEq ? RuntimeFn::brumo_geld_ge
                                                                       : std::optional<RuntimeFn>();
  if (!order) return operatorRefused(at, op, msg::CompareGeld);
  ::llvm::Function* fn = declare(*order);
  ::llvm::Value* v = b.CreateCall(fn, {l.V, r.V, line(at.Pos()), column(at.Pos())});
  // The order functions get line and column because they can raise an error for differing
  // currencies. The check has to follow the call directly, before its answer is used as a result.
  checkPending();
  return Typed{b.CreateICmpNE(v, b.getInt8(0)), infer::TypBoolI1};
}

// Expects both operands already evaluated and picks the comparison by their types. The order of
// the tests matters: nullables are split off before the text, dezimal, komma and plain cases,
// which work on bare values. compareNullables calls back into this method with the payloads.
ExprResult Compiler::compareValues(const parser::Node& at, parser::Operator op, Typed l, Typed r) {
  auto result = [](::llvm::Value* v) { return Typed{v, infer::TypBoolI1}; };
  bool dezimal = l.T == infer::TypBoxedDezimal || r.T == infer::TypBoxedDezimal;
  bool komma = l.T == infer::TypKommaF64 || r.T == infer::TypKommaF64;
  if (dezimal && komma) {
    // A komma never equals a dezimal; the inference admits only == and !=.
    return result(b.getInt1(op != parser::Operator::Eq));
  }
  if (infer::isNullable(l.T) || infer::isNullable(r.T)) return compareNullables(at, op, l, r);
  if (l.T == infer::TypBoxedGeld && r.T == infer::TypBoxedGeld) return compareGeld(at, op, l, r);
  if (l.T == infer::TypBoxedString && r.T == infer::TypBoxedString) {
    // Equality has its own runtime call. For an order, stringCompare gives a signed number whose
    // relation to zero mirrors that of the texts: with -1, both < and <= are true, > and >= false.
    if (op == parser::Operator::Eq || op == parser::Operator::NotEq)
      return result(predicate(br.stringEqual, l.V, r.V, op == parser::Operator::NotEq));
    ::llvm::Value* c = b.CreateCall(br.stringCompare, {l.V, r.V});
    ::llvm::Value* zero = b.getInt64(0);
    if (op == parser::Operator::Less) return result(b.CreateICmpSLT(c, zero));
    if (op == parser::Operator::Greater) return result(b.CreateICmpSGT(c, zero));
    if (op == parser::Operator::LessEq) return result(b.CreateICmpSLE(c, zero));
    if (op == parser::Operator::GreaterEq) return result(b.CreateICmpSGE(c, zero));
    return operatorRefused(at, op, msg::CompareText);
  }
  if (dezimal) {
    // At least one side is dezimal here. The other may be dezimal or ganz, and convertTo brings
    // both to dezimal, so one set of runtime functions serves mixed pairs too.
    if (!(l.T == infer::TypBoxedDezimal || l.T == infer::TypGanzI64) ||
        !(r.T == infer::TypBoxedDezimal || r.T == infer::TypGanzI64)) {
      return notGenerated(
          at, base::Format(msg::FormComparison, infer::userName(l.T), infer::userName(r.T)));
    }
    ::llvm::Value* x = convertTo(infer::TypBoxedDezimal, l);
    ::llvm::Value* y = convertTo(infer::TypBoxedDezimal, r);
    if (op == parser::Operator::Less) return result(predicate(br.dezimalLt, x, y, false));
    if (op == parser::Operator::Greater) return result(predicate(br.dezimalGt, x, y, false));
    if (op == parser::Operator::LessEq) return result(predicate(br.dezimalLe, x, y, false));
    if (op == parser::Operator::GreaterEq) return result(predicate(br.dezimalGe, x, y, false));
    if (op == parser::Operator::Eq || op == parser::Operator::NotEq)
      return result(predicate(br.dezimalEq, x, y, op == parser::Operator::NotEq));
    return operatorRefused(at, op, msg::CompareDezimal);
  }
  if (komma) {
    // The same pattern as for dezimal: a ganz beside a komma is converted by toKomma, and other
    // partners are reported as not generated.
    if (!(l.T == infer::TypKommaF64 || l.T == infer::TypGanzI64) ||
        !(r.T == infer::TypKommaF64 || r.T == infer::TypGanzI64)) {
      return notGenerated(
          at, base::Format(msg::FormComparison, infer::userName(l.T), infer::userName(r.T)));
    }
    // Ordered predicates: with a NaN every comparison is false, != too.
    ::llvm::Value* x = toKomma(l);
    ::llvm::Value* y = toKomma(r);
    if (op == parser::Operator::Less) return result(b.CreateFCmpOLT(x, y));
    if (op == parser::Operator::Greater) return result(b.CreateFCmpOGT(x, y));
    if (op == parser::Operator::LessEq) return result(b.CreateFCmpOLE(x, y));
    if (op == parser::Operator::GreaterEq) return result(b.CreateFCmpOGE(x, y));
    if (op == parser::Operator::Eq) return result(b.CreateFCmpOEQ(x, y));
    if (op == parser::Operator::NotEq) return result(b.CreateFCmpONE(x, y));
    return operatorRefused(at, op, msg::CompareKomma);
  }
  // Both sides must have the very same type; a list against a map falls through to the report
  // below.
  if (l.T == r.T && isIdentityHandle(l.T)) {
    // Lists, maps, byte strings and times are equal only as the same object.
    if (op == parser::Operator::Eq) return result(b.CreateICmpEQ(l.V, r.V));
    if (op == parser::Operator::NotEq) return result(b.CreateICmpNE(l.V, r.V));
    return operatorRefused(at, op, msg::CompareCondition);
  }
  // What is left are two ganz or two bool values, compared directly as integers. Nothing is
  // converted here, so a ganz against a bool is not generated.
  bool plain = (l.T == infer::TypGanzI64 || l.T == infer::TypBoolI1) && r.T == l.T;
  if (!plain) {
    return notGenerated(
        at, base::Format(msg::FormComparison, infer::userName(l.T), infer::userName(r.T)));
  }
  if (op == parser::Operator::Less) return result(b.CreateICmpSLT(l.V, r.V));
  if (op == parser::Operator::Greater) return result(b.CreateICmpSGT(l.V, r.V));
  if (op == parser::Operator::LessEq) return result(b.CreateICmpSLE(l.V, r.V));
  if (op == parser::Operator::GreaterEq) return result(b.CreateICmpSGE(l.V, r.V));
  if (op == parser::Operator::Eq) return result(b.CreateICmpEQ(l.V, r.V));
  if (op == parser::Operator::NotEq) return result(b.CreateICmpNE(l.V, r.V));
  return operatorRefused(at, op, msg::CompareCondition);
}

// Two nullables are equal when both are nichts, or both hold equal
// payloads; the payloads are compared only when both are present.
ExprResult Compiler::compareNullables(const parser::Node& at, parser::Operator op, Typed l,
                                      Typed r) {
  // An order with nichts has no meaning here, so < and its relatives are refused even if only one
  // side is nullable.
  if (op != parser::Operator::Eq && op != parser::Operator::NotEq) {
    return operatorRefused(at, op, msg::CompareCondition);
  }
  auto flagAndPayload = [&](Typed v) -> std::pair<::llvm::Value*, Typed> {
    // A side that is not nullable counts as present with a constant flag, so ganz? == ganz runs
    // through the same code as two nullables.
    if (!infer::isNullable(v.T)) return {b.getTrue(), v};
    ::llvm::Value* has = b.CreateICmpNE(b.CreateExtractValue(v.V, 0), b.getInt8(0));
    return {has, Typed{b.CreateExtractValue(v.V, 1), infer::elementTypeOfNullable(v.T)}};
  };
  auto [lHas, lVal] = flagAndPayload(l);
  auto [rHas, rVal] = flagAndPayload(r);
  // Not both present: equal exactly when both are nichts.
  ::llvm::Value* sameFlags = b.CreateICmpEQ(lHas, rHas);
  ::llvm::BasicBlock* from = b.GetInsertBlock();
  BlockFamily fam = blocks("nullable.eq");
  ::llvm::BasicBlock* both = fam("both");
  ::llvm::BasicBlock* exit = fam("exit");
  // The payload comparison sits in its own block, since the payload of an absent value must not be
  // handed to a runtime function. If either side is nichts, control goes straight to exit with
  // sameFlags.
  b.CreateCondBr(b.CreateAnd(lHas, rHas), both, exit);
  b.SetInsertPoint(both);
  // Compared with Eq even for !=, so that both edges into exit carry the meaning "equal" and a
  // single inversion at the end serves both operators.
  auto same = compareValues(at, parser::Operator::Eq, lVal, rVal);
  if (!same) return same;
  ::llvm::BasicBlock* bothEnd = b.GetInsertBlock();
  b.CreateBr(exit);
  b.SetInsertPoint(exit);
  ::llvm::PHINode* equal = b.CreatePHI(b.getInt1Ty(), 2);
  // With 5 against nichts the flags are 1 and 0, so sameFlags is false and == yields false; with
  // nichts on both sides they are 0 and 0, which yields true.
  equal->addIncoming(sameFlags, from);
  // The edge comes from bothEnd, the block in which the payload comparison finished, because the
  // comparison may have added blocks of its own after both.
  equal->addIncoming(same->V, bothEnd);
  return Typed{
      op == parser::Operator::NotEq ? b.CreateNot(equal) : static_cast<::llvm::Value*>(equal),
      infer::TypBoolI1};
}

// Bedingung und|oder Bedingung: the right side runs only when the left one
// does not decide.
ExprResult Compiler::compileLogical(const parser::LogicalOp& op) {
  bool und = op.Code == parser::Operator::And;
  if (!und && op.Code != parser::Operator::Or)
    return unsupported(op, base::Format(msg::LogicalForm, op.Op));
  // The left side is compiled before the current block is recorded in from: a nested und or oder
  // moves the insertion point, and the phi needs the block that really branches.
  auto l = compileCondition(*op.Left);
  if (!l) return l;
  ::llvm::BasicBlock* from = b.GetInsertBlock();
  BlockFamily fam = blocks("logical");
  ::llvm::BasicBlock* eval = fam("eval");
  ::llvm::BasicBlock* skip = fam("skip");
  // For und a false left side decides, for oder a true one; the deciding value jumps to skip, the
  // other one to eval.
  if (und) {
    b.CreateCondBr(l->V, eval, skip);
  } else {
    b.CreateCondBr(l->V, skip, eval);
  }
  b.SetInsertPoint(eval);
  auto r = compileCondition(*op.Right);
  if (!r) return r;
  ::llvm::BasicBlock* evalEnd = b.GetInsertBlock();
  b.CreateBr(skip);
  b.SetInsertPoint(skip);
  ::llvm::PHINode* v = b.CreatePHI(b.getInt1Ty(), 2);
  // The edge from the left side carries the deciding value as a constant: false for und, true for
  // oder. So falsch und x takes !und = 0 without running x.
  v->addIncoming(b.getInt1(!und), from);
  // The right side's value arrives from evalEnd, not eval: in a und (b oder c) the inner oder ends
  // in its own skip block, and the phi must name that predecessor.
  v->addIncoming(r->V, evalEnd);
  return Typed{v, infer::TypBoolI1};
}

}  // namespace brumo::llvm
