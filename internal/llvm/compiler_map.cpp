// compiler_map.cpp — maps and the coalescing operators: map literals, reads
// and writes of entries, wiederhole over a map, `??` and `??=`. The IR never
// reads inside a map: every access is a call of the runtime function that
// the value's kind selects.
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/compiler_internal.h"

#include <llvm/IR/MDBuilder.h>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

base::Result<::llvm::Function*, CompileError> Compiler::selectByKind(
    ::llvm::Function* const table[4], BrumoType t, bool takesBoxed, std::string_view message,
    const lexer::Position& pos) {
  int kind = valueKind(t);
  bool handle = t == infer::TypBoxedString || (takesBoxed && t == infer::TypBoxedValue);
  if (kind >= 0 && kind < 3) return table[kind];
  if (kind == 3 && handle) return table[3];
  return CompileError{pos, base::Format(message, infer::String(t))};
}

// {Schlüssel: Wert, …}: one set function for the values of a typed map,
// every value boxed and stored as a handle in a karte<beliebig>.
ExprResult Compiler::compileMapLiteral(const parser::MapLiteral& m) {
  if (m.Pairs.empty()) return CompileError{m.Pos(), std::string(msg::EmptyMapLiteral)};
  BrumoType mapT = inferExprType(m);
  BrumoType valT = infer::valueTypeOfMap(mapT);
  bool homogeneous = mapT != infer::TypBoxedMapAny;
  ::llvm::Function* set = cb.mapSet[3];
  if (homogeneous) {
    auto f = selectByKind(cb.mapSet, valT, true, msg::MapLiteralValue, m.Pos());
    if (!f) return f.error();
    set = *f;
  }
  ::llvm::Value* map = b.CreateCall(cb.mapCreate);
  for (const parser::MapPair& p : m.Pairs) {
    auto key = compileExpression(*p.Key);
    if (!key) return key;
    auto value = compileExpression(*p.Value);
    if (!value) return value;
    ::llvm::Value* v = value->V;
    if (!homogeneous) {
      auto boxed = boxValueForHeterogeneousMap(value->T, v, p.Value->Pos());
      if (!boxed) return boxed.error();
      v = *boxed;
    } else if (valT == infer::TypBoolI1) {
      v = b.CreateZExt(v, b.getInt8Ty());
    }
    b.CreateCall(set, {map, key->V, v});
  }
  return Typed{map, mapT};
}

// m[k] on a typed map: the nullable of the value type, empty for a missing
// key.
ExprResult Compiler::compileMapOptionalGet(const parser::IndexExpression& ix, Typed map) {
  BrumoType valT = infer::valueTypeOfMap(map.T);
  auto get = selectByKind(cb.mapGetOptional, valT, false, msg::MapOptional, ix.Pos());
  if (!get) return get.error();
  auto key = compileExpression(*ix.Index);
  if (!key) return key;
  ::llvm::IRBuilder<> head(entry, entry->begin());
  ::llvm::Value* flag = head.CreateAlloca(b.getInt8Ty(), nullptr, "map.has");
  ::llvm::Value* v = b.CreateCall(*get, {map.V, key->V, flag});
  if (valT == infer::TypBoolI1) v = b.CreateTrunc(v, b.getInt1Ty());
  BrumoType nullable = inferExprType(ix);
  ::llvm::Value* agg = ::llvm::UndefValue::get(slotType(nullable));
  agg = b.CreateInsertValue(agg, b.CreateLoad(b.getInt8Ty(), flag), 0);
  return Typed{b.CreateInsertValue(agg, v, 1), nullable};
}

// m[k] = v: replaces the entry's value in place or appends the entry.
ExprResult Compiler::compileMapIndexAssign(const parser::IndexExpression& ix,
                                           const parser::Assignment& a) {
  if (isMapCountUpdate(ix, a)) return compileMapCountUpdate(ix, a);
  if (a.Code != parser::Operator::Assign) return unsupported(a, std::string(msg::CompoundMapIndex));
  auto map = compileExpression(*ix.Target);
  if (!map) return map;
  if (!infer::isBoxedMap(map->T)) {
    return CompileError{ix.Pos(), std::string(msg::IndexAssignNoMap)};
  }
  BrumoType valT = infer::valueTypeOfMap(map->T);
  auto set = selectByKind(cb.mapSet, valT, true, msg::MapLiteralValue, ix.Pos());
  if (!set) return set.error();
  auto key = compileExpression(*ix.Index);
  if (!key) return key;
  Typed value{nullptr, infer::TypNichts};
  if (a.Value->Kind != NodeKind::NilLiteral) {
    auto v = compileExpression(*a.Value);
    if (!v) return v;
    value = *v;
  }
  if (valT == infer::TypBoxedValue) {
    auto boxed = boxValueForHeterogeneousMap(value.T, value.V, a.Pos());
    if (!boxed) return boxed.error();
    emitMapSetBoxed(map->V, key->V, *boxed, a.Pos());
    return Typed{*boxed, infer::TypBoxedValue};
  }
  auto v = coerce(valT, value, a.Pos());
  if (!v) return v;
  ::llvm::Value* raw = valT == infer::TypBoolI1 ? b.CreateZExt(v->V, b.getInt8Ty()) : v->V;
  b.CreateCall(*set, {map->V, key->V, raw});
  return v;
}

// wiederhole k, v in Karte Block: the keys of the moment the loop starts,
// in insertion order; each value is read in its round, so a key the body
// removes reads as the zero value (boxed nichts in a karte<beliebig>).
StmtResult Compiler::compileForEachMap(const parser::ForEachStatement& s, Typed map) {
  BrumoType valT = infer::valueTypeOfMap(map.T);
  ::llvm::Function* get = cb.mapGetBoxed;
  if (valT != infer::TypBoxedValue) {
    auto f = selectByKind(cb.mapGetUnchecked, valT, false, msg::MapGet, s.Pos());
    if (!f) return f.error();
    get = *f;
  }
  enterRetypedLoopVars(s);
  ::llvm::Value* keySlot = loopSlotFor(s.Key, infer::TypBoxedString);
  if (keySlot == nullptr) return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Key)};
  ::llvm::Value* valSlot = loopSlotFor(s.Value, valT);
  if (valSlot == nullptr) {
    return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Value)};
  }
  ::llvm::Value* keys = b.CreateCall(cb.mapKeysSnapshot, {map.V});
  ::llvm::Value* index =
      slotFor(base::Format("__foreach_iter_%d", nextInFamily("foreach")), infer::TypGanzI64);
  store(b.getInt64(0), index);
  ::llvm::Value* length = emitLen8Native(keys, "llen");
  BlockFamily fam = blocks("foreach");
  ::llvm::BasicBlock* head = fam("head");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  ::llvm::Value* i = load(b.getInt64Ty(), index);
  b.CreateCondBr(b.CreateICmpSLT(i, length), body, exit);
  b.SetInsertPoint(body);
  // The snapshot never shrinks: its reads need no test.
  auto key = emitListGetNative(infer::TypBoxedListText, keys, i, s.Pos(), false);
  if (!key) return key.error();
  store(key->V, loopPlace(s.Key, keySlot));
  ::llvm::Value* v = b.CreateCall(get, {map.V, key->V});
  if (valT == infer::TypBoolI1) v = b.CreateTrunc(v, b.getInt1Ty());
  store(v, loopPlace(s.Value, valSlot));
  markDeclared(s.Key);
  markDeclared(s.Value);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  store(b.CreateAdd(load(b.getInt64Ty(), index), b.getInt64(1)), index);
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

static bool isTypedMap(BrumoType t) {
  return t >= infer::TypBoxedMapGanz && t <= infer::TypBoxedMapText;
}

static bool sameName(const parser::Expression& a, const parser::Expression& b) {
  auto* x = As<parser::Identifier>(a);
  auto* y = As<parser::Identifier>(b);
  return x != nullptr && y != nullptr && x->Name == y->Name;
}

// m[k] = (m[k] ?? d) + e with m a map of ganz and k a text, both names, and
// d and e ganz that cost nothing to evaluate: the count of a word.
bool Compiler::isMapCountUpdate(const parser::IndexExpression& ix, const parser::Assignment& a) {
  auto* sum = As<parser::BinaryOp>(a.Value.get());
  if (a.Code != parser::Operator::Assign || sum == nullptr || sum->Code != parser::Operator::Add)
    return false;
  auto* c = As<parser::CoalesceOp>(sum->Left.get());
  if (c == nullptr) return false;
  auto* read = As<parser::IndexExpression>(c->Left.get());
  if (read == nullptr || !sameName(*read->Target, *ix.Target) ||
      !sameName(*read->Index, *ix.Index)) {
    return false;
  }
  return inferExprType(*ix.Target) == infer::TypBoxedMapGanz &&
         inferExprType(*ix.Index) == infer::TypBoxedString &&
         infer::isSimpleDefault(c->Right.get()) && infer::isSimpleDefault(sum->Right.get()) &&
         inferExprType(*c->Right) == infer::TypGanzI64 &&
         inferExprType(*sum->Right) == infer::TypGanzI64;
}

// The entry's slot is found once: a present value is read, added to and
// written back in place; for a missing key the default is added to and the
// entry appended, as the separate read and write would. An overflow raises
// before anything is written.
ExprResult Compiler::compileMapCountUpdate(const parser::IndexExpression& ix,
                                           const parser::Assignment& a) {
  auto* sum = As<parser::BinaryOp>(a.Value.get());
  auto* c = As<parser::CoalesceOp>(sum->Left.get());
  auto map = compileExpression(*ix.Target);
  if (!map) return map;
  auto key = compileExpression(*ix.Index);
  if (!key) return key;
  auto def = compileExpression(*c->Right);
  if (!def) return def;
  auto add = compileExpression(*sum->Right);
  if (!add) return add;
  ::llvm::Value* slot = b.CreateCall(cb.mapSlotGanz, {map->V, key->V});
  ::llvm::Value* found =
      b.CreateICmpNE(slot, ::llvm::ConstantPointerNull::get(::llvm::PointerType::get(ctx, 0)));
  BlockFamily fam = blocks("count");
  ::llvm::BasicBlock* read = fam("read");
  ::llvm::BasicBlock* join = fam("join");
  ::llvm::BasicBlock* from = b.GetInsertBlock();
  b.CreateCondBr(found, read, join);
  b.SetInsertPoint(read);
  ::llvm::Value* held = b.CreateLoad(b.getInt64Ty(), slot);
  b.CreateBr(join);
  b.SetInsertPoint(join);
  ::llvm::PHINode* now = b.CreatePHI(b.getInt64Ty(), 2);
  now->addIncoming(held, read);
  now->addIncoming(def->V, from);
  auto r = compileBinary(*sum, parser::Operator::Add, Typed{now, infer::TypGanzI64}, *add);
  if (!r) return r;
  ::llvm::BasicBlock* write = fam("write");
  ::llvm::BasicBlock* append = fam("append");
  ::llvm::BasicBlock* done = fam("done");
  b.CreateCondBr(found, write, append);
  b.SetInsertPoint(write);
  b.CreateStore(r->V, slot);
  b.CreateBr(done);
  b.SetInsertPoint(append);
  b.CreateCall(cb.mapSet[0], {map->V, key->V, r->V});
  b.CreateBr(done);
  b.SetInsertPoint(done);
  return r;
}

// a ?? b: the left value when it holds one, else b.
ExprResult Compiler::compileMapCoalesce(const parser::CoalesceOp& c) {
  BrumoType lt = inferExprType(*c.Left);
  if (lt == infer::TypBoxedValue) return compileBoxedValueCoalesce(c);
  auto* ix = As<parser::IndexExpression>(c.Left.get());
  if (ix != nullptr && isTypedMap(inferExprType(*ix->Target)) &&
      infer::isSimpleDefault(c.Right.get())) {
    // One call: the default is evaluated whether the key exists or not.
    BrumoType valT = infer::valueTypeOfMap(inferExprType(*ix->Target));
    auto get = selectByKind(cb.mapGetOr, valT, false, msg::CoalesceMap, c.Pos());
    if (!get) return get.error();
    auto map = compileExpression(*ix->Target);
    if (!map) return map;
    auto key = compileExpression(*ix->Index);
    if (!key) return key;
    auto def = compileExpression(*c.Right);
    if (!def) return def;
    auto d = coerce(valT, *def, c.Pos());
    if (!d) return d;
    ::llvm::Value* raw = valT == infer::TypBoolI1 ? b.CreateZExt(d->V, b.getInt8Ty()) : d->V;
    ::llvm::Value* v = b.CreateCall(*get, {map->V, key->V, raw});
    if (valT == infer::TypBoolI1) v = b.CreateTrunc(v, b.getInt1Ty());
    return Typed{v, inferExprType(c)};
  }
  if (infer::isNullable(lt))
    return compileNullableCoalesce(*c.Left, *c.Right, inferExprType(c), c.Pos());
  return CompileError{c.Pos(), std::string(msg::CoalesceNotNullable)};
}

ExprResult Compiler::compileNullableCoalesce(const parser::Expression& lhs,
                                             const parser::Expression& def, BrumoType elemT,
                                             const lexer::Position& pos) {
  auto l = compileExpression(lhs);
  if (!l) return l;
  ::llvm::Value* has = b.CreateICmpNE(b.CreateExtractValue(l->V, 0), b.getInt8(0));
  ::llvm::Value* payload = b.CreateExtractValue(l->V, 1);
  int n = ++coalesceCounter;
  auto block = [&](std::string_view name) {
    return ::llvm::BasicBlock::Create(ctx, base::Format("%s.%d", name, n), current);
  };
  ::llvm::BasicBlock* hit = block("coalesce.hit");
  ::llvm::BasicBlock* miss = block("coalesce.miss");
  ::llvm::BasicBlock* merge = block("coalesce.merge");
  b.CreateCondBr(has, hit, miss);
  b.SetInsertPoint(hit);
  b.CreateBr(merge);
  b.SetInsertPoint(miss);
  auto d = compileExpression(def);
  if (!d) return d;
  auto dv = coerce(elemT, *d, pos);
  if (!dv) return dv;
  ::llvm::BasicBlock* missEnd = b.GetInsertBlock();
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(payload->getType(), 2);
  phi->addIncoming(payload, hit);
  phi->addIncoming(dv->V, missEnd);
  return Typed{phi, elemT};
}

// b ?? d on a beliebig value: the value cast to the default's type when it
// is no nichts, else the default.
ExprResult Compiler::compileBoxedValueCoalesce(const parser::CoalesceOp& c) {
  auto l = compileExpression(*c.Left);
  if (!l) return l;
  BrumoType rt = inferExprType(c);
  ::llvm::Value* some = b.CreateICmpEQ(b.CreateCall(cb.wertIstNichts, {l->V}), b.getInt8(0));
  int n = ++coalesceCounter;
  auto block = [&](std::string_view name) {
    return ::llvm::BasicBlock::Create(ctx, base::Format("%s.%d", name, n), current);
  };
  ::llvm::BasicBlock* hit = block("bv.coalesce.hit");
  ::llvm::BasicBlock* miss = block("bv.coalesce.miss");
  ::llvm::BasicBlock* merge = block("bv.coalesce.merge");
  b.CreateCondBr(some, hit, miss);
  b.SetInsertPoint(hit);
  Typed hitVal = *l;
  if (rt != infer::TypBoxedValue) {
    auto cast = emitBoxedValueCast(rt, l->V, c.Pos());
    if (!cast) return cast;
    hitVal = *cast;
  }
  ::llvm::BasicBlock* hitEnd = b.GetInsertBlock();
  b.CreateBr(merge);
  b.SetInsertPoint(miss);
  auto r = compileExpression(*c.Right);
  if (!r) return r;
  auto rv = coerce(hitVal.T, *r, c.Pos());
  if (!rv) return rv;
  ::llvm::BasicBlock* missEnd = b.GetInsertBlock();
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(hitVal.V->getType(), 2);
  phi->addIncoming(hitVal.V, hitEnd);
  phi->addIncoming(rv->V, missEnd);
  return Typed{phi, hitVal.T};
}

// x ??= v: v is evaluated and stored only when x holds nichts.
ExprResult Compiler::compileNullableCoalesceAssign(const parser::Identifier& id,
                                                   const parser::Assignment& a) {
  Storage st = storageOf(id.Name);
  if (st.place == nullptr)
    return CompileError{a.Pos(), base::Format(msg::AssignUnknownVariable, id.Name)};
  if (st.info == nullptr) return CompileError{a.Pos(), base::Format(msg::VarInfoMissing, id.Name)};
  BrumoType t = st.info->Type;
  if (!infer::isNullable(t)) return CompileError{a.Pos(), std::string(msg::CoalesceAssignPlain)};
  checkDeclared(id, false);
  ::llvm::Value* cur = load(slotType(t), st.place);
  ::llvm::Value* has = b.CreateICmpNE(b.CreateExtractValue(cur, 0), b.getInt8(0));
  int n = ++coalesceCounter;
  ::llvm::BasicBlock* miss =
      ::llvm::BasicBlock::Create(ctx, base::Format("coalesce.miss.%d", n), current);
  ::llvm::BasicBlock* merge =
      ::llvm::BasicBlock::Create(ctx, base::Format("coalesce.merge.%d", n), current);
  b.CreateCondBr(has, merge, miss);
  b.SetInsertPoint(miss);
  auto v = compileExpression(*a.Value);
  if (!v) return v;
  auto e = coerce(infer::elementTypeOfNullable(t), *v, a.Pos());
  if (!e) return e;
  store(nullableOf(t, e->V), st.place);
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  // Its value is what x holds afterwards.
  ::llvm::Value* now = load(slotType(t), st.place);
  return Typed{b.CreateExtractValue(now, 1), inferExprType(a)};
}

// m[k] ??= v: appends the entry only when the key is missing; v is
// evaluated either way. Its value is what the entry holds afterwards.
ExprResult Compiler::compileMapCoalesceAssign(const parser::IndexExpression& ix,
                                              const parser::Assignment& a) {
  BrumoType mt = inferExprType(*ix.Target);
  if (!infer::isBoxedMap(mt)) return CompileError{a.Pos(), std::string(msg::CoalesceAssignNoMap)};
  BrumoType valT = infer::valueTypeOfMap(mt);
  // A karte<beliebig> takes the boxed default as a handle.
  auto set = selectByKind(cb.mapSetIfAbsent, valT, true, msg::CoalesceAssignMap, a.Pos());
  if (!set) return set.error();
  auto map = compileExpression(*ix.Target);
  if (!map) return map;
  auto key = compileExpression(*ix.Index);
  if (!key) return key;
  auto v = compileExpression(*a.Value);
  if (!v) return v;
  auto value = coerce(valT, *v, a.Pos());
  if (!value) return value;
  if (valT == infer::TypBoxedValue)
    return Typed{storeIfNichts(map->V, key->V, value->V, a.Pos()), inferExprType(a)};
  ::llvm::Value* raw = valT == infer::TypBoolI1 ? b.CreateZExt(value->V, b.getInt8Ty()) : value->V;
  ::llvm::Value* held = b.CreateCall(*set, {map->V, key->V, raw});
  if (valT == infer::TypBoolI1) held = b.CreateTrunc(held, b.getInt1Ty());
  return Typed{held, inferExprType(a)};
}

// An entry of a karte<beliebig> that holds nichts counts as missing: the
// boxed value is stored there too.
::llvm::Value* Compiler::storeIfNichts(::llvm::Value* map, ::llvm::Value* key, ::llvm::Value* value,
                                       const lexer::Position& pos) {
  ::llvm::Value* cur = b.CreateCall(cb.mapGetBoxed, {map, key});
  ::llvm::Value* none = b.CreateICmpNE(b.CreateCall(cb.wertIstNichts, {cur}), b.getInt8(0));
  int n = ++coalesceCounter;
  ::llvm::BasicBlock* before = b.GetInsertBlock();
  ::llvm::BasicBlock* miss =
      ::llvm::BasicBlock::Create(ctx, base::Format("bv.coalesce.miss.%d", n), current);
  ::llvm::BasicBlock* merge =
      ::llvm::BasicBlock::Create(ctx, base::Format("bv.coalesce.merge.%d", n), current);
  b.CreateCondBr(none, miss, merge);
  b.SetInsertPoint(miss);
  emitMapSetBoxed(map, key, value, pos);
  b.CreateBr(merge);
  // The check may have ended the block it began in.
  miss = b.GetInsertBlock();
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(cur->getType(), 2);
  phi->addIncoming(cur, before);
  phi->addIncoming(value, miss);
  return phi;
}

// A boxed value stored into a map the code takes for a karte<beliebig>. A
// map whose first value is a boxed value holds boxed values, and the value
// goes in as it is; any other map (raw numbers, texts, no entry yet) asks
// the runtime, which converts the value to the map's kind or answers 1 for
// a value of another kind, whose error then unwinds here.
void Compiler::emitMapSetBoxed(::llvm::Value* map, ::llvm::Value* key, ::llvm::Value* value,
                               const lexer::Position& pos) {
  BlockFamily fam = blocks("mapset.boxed");
  ::llvm::BasicBlock* fast = fam("fast");
  ::llvm::BasicBlock* slow = fam("slow");
  ::llvm::BasicBlock* bad = fam("bad");
  ::llvm::BasicBlock* done = fam("done");
  branchOnBoxedSlots(map, offsetof(brumo_map, valsPtr) / 8, false, fast, slow);
  b.SetInsertPoint(fast);
  b.CreateCall(cb.mapSet[3], {map, key, value});
  b.CreateBr(done);
  b.SetInsertPoint(slow);
  ::llvm::Value* failed = b.CreateCall(declare(RuntimeFn::brumo_map_set_boxed),
                                       {map, key, value, line(pos), column(pos)});
  b.CreateCondBr(b.CreateICmpNE(failed, b.getInt8(0)), bad, done,
                 ::llvm::MDBuilder(ctx).createBranchWeights(1, 1000));
  b.SetInsertPoint(bad);
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(done);
}

void Compiler::branchOnBoxedSlots(::llvm::Value* handle, uint64_t dataWord, bool filled,
                                  ::llvm::BasicBlock* yes, ::llvm::BasicBlock* no) {
  BlockFamily fam = blocks("boxed.slots");
  ::llvm::Type* i64 = b.getInt64Ty();
  if (!filled) {
    ::llvm::BasicBlock* look = fam("look");
    b.CreateCondBr(b.CreateICmpEQ(handle, b.getInt64(0)), no, look);
    b.SetInsertPoint(look);
  }
  // Lists and maps keep the kind word behind the tag and the length at the
  // same place.
  static_assert(offsetof(brumo_list, elemKind) == offsetof(brumo_map, elemKind) &&
                offsetof(brumo_list, len) == offsetof(brumo_map, len));
  ::llvm::Value* obj = b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* kind = b.CreateLoad(
      b.getInt32Ty(),
      b.CreateConstInBoundsGEP1_64(b.getInt8Ty(), obj, offsetof(brumo_list, elemKind)));
  ::llvm::Value* handles = b.CreateICmpEQ(kind, b.getInt32(BRUMO_ELEM_HANDLE));
  if (!filled) {
    ::llvm::Value* len =
        b.CreateLoad(i64, b.CreateConstInBoundsGEP1_64(i64, obj, offsetof(brumo_list, len) / 8));
    handles = b.CreateAnd(handles, b.CreateICmpSGT(len, b.getInt64(0)));
  }
  ::llvm::BasicBlock* first = fam("first");
  ::llvm::BasicBlock* tagged = fam("tagged");
  b.CreateCondBr(handles, first, no);
  b.SetInsertPoint(first);
  ::llvm::Value* data =
      b.CreateIntToPtr(b.CreateLoad(i64, b.CreateConstInBoundsGEP1_64(i64, obj, dataWord)),
                       ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* head = b.CreateLoad(i64, data);
  b.CreateCondBr(b.CreateICmpEQ(head, b.getInt64(0)), no, tagged);
  b.SetInsertPoint(tagged);
  b.CreateCondBr(b.CreateICmpEQ(tagOf(head), b.getInt32(BRUMO_TAG_BOXED)), yes, no);
}

}  // namespace brumo::llvm
