// compiler_list.cpp — lists: list literals, index reads and element writes,
// wiederhole over a list, and the inline access to list and bytes objects.
// Lists live in the runtime; generated code holds their handles and reads
// the length and the slots of a list object at their fixed offsets, calling
// the runtime only for a null handle or an index outside the list.
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/compiler_internal.h"

#include <llvm/IR/MDBuilder.h>

namespace brumo::llvm {

using infer::BrumoType;
using parser::As;
using parser::NodeKind;

// The i64 words of a list object that generated code reads.
static constexpr uint64_t ListLenWord = BRUMO_LIST_LEN_OFFSET / 8;
// The append path compares this word with the length to learn whether a free slot is left. Bridge
// offsets count bytes, so an offset of 16 would be word 2 here.
static constexpr uint64_t ListCapWord = BRUMO_LIST_CAP_OFFSET / 8;
// This word holds the address of a separate slot array, so reading an element takes two loads:
// this word, then the slot. The data of a bytes object lies in the object itself.
static constexpr uint64_t ListDataWord = BRUMO_LIST_DATA_OFFSET / 8;
// The i32 word of the element kind, behind the tag.
static constexpr uint64_t ListKindWord = 1;
// Where the bytes of a bytes object start.
static constexpr int64_t BytesData = BRUMO_BYTES_OFFSET;

// The result indexes the per-kind arrays of cb: 0 ganz, 1 bool, 2 komma, 3 any handle. It is -1
// for a type that has no slot form, so a caller must test for that before it indexes.
int Compiler::valueKind(BrumoType t) {
  switch (t) {
    case infer::TypGanzI64:
      return 0;
    case infer::TypBoolI1:
      return 1;
    case infer::TypKommaF64:
      return 2;
    default:
      break;
  }
  // Handles share kind 3 because each is one i64 word, so a list of maps is filled through the
  // text append. Dezimal, Geld and Zeit are absent here and give -1; a literal with one of them as
  // its element type is rejected.
  bool handle = t == infer::TypBoxedString || t == infer::TypBoxedBytes ||
                t == infer::TypBoxedValue || t == infer::TypClassInstance ||
                infer::isBoxedList(t) || infer::isBoxedMap(t) || infer::isNestedListType(t);
  return handle ? 3 : -1;
}

// Fills cb, which the emitters below call through without a check, so this has to run before they
// do.
void Compiler::declareCollectionBridges() {
  // The functions of one element kind, in the order ganz, bool, komma, text.
  struct KindFunctions {
    // The macro fills these members by position. They all have the same type, so a swapped pair
    // would still compile and bind the wrong runtime function.
    RuntimeFn listAppend, listGet, mapSet, mapSetIfAbsent, mapGetUnchecked, mapGetOr,
        mapGetOptional, sagList, sagMap, listPromote;
  };
// The kind's name is pasted into each function name: ganz gives brumo_list_append_ganz and
// brumo_map_get_ganz_unchecked. A new member needs its entry here at the same place.
#define BRUMO_KIND_FUNCTIONS(k)                                                                    \
  KindFunctions {                                                                                  \
    RuntimeFn::brumo_list_append_##k, RuntimeFn::brumo_list_get_##k, RuntimeFn::brumo_map_set_##k, \
        RuntimeFn::brumo_map_set_if_absent_##k, RuntimeFn::brumo_map_get_##k##_unchecked,          \
        RuntimeFn::brumo_map_get_##k##_or, RuntimeFn::brumo_map_get_##k##_optional,                \
        RuntimeFn::brumo_sag_list_##k, RuntimeFn::brumo_sag_map_##k,                               \
        RuntimeFn::brumo_list_promote_##k##_to_any                                                 \
  }
  // This order is the numbering of valueKind. listGetForList with its fixed indices and
  // sagFunctionFor with its subtraction depend on it too, so the order can change only in all of
  // them together.
  static constexpr KindFunctions kinds[4] = {BRUMO_KIND_FUNCTIONS(ganz), BRUMO_KIND_FUNCTIONS(bool),
                                             BRUMO_KIND_FUNCTIONS(komma),
                                             BRUMO_KIND_FUNCTIONS(text)};
#undef BRUMO_KIND_FUNCTIONS
  for (int k = 0; k < 4; k++) {
    const KindFunctions& fns = kinds[k];
    cb.listAppend[k] = declare(fns.listAppend);
    cb.listGet[k] = declare(fns.listGet);
    cb.mapSet[k] = declare(fns.mapSet);
    cb.mapSetIfAbsent[k] = declare(fns.mapSetIfAbsent);
    cb.mapGetUnchecked[k] = declare(fns.mapGetUnchecked);
    cb.mapGetOr[k] = declare(fns.mapGetOr);
    cb.mapGetOptional[k] = declare(fns.mapGetOptional);
    cb.sagList[k] = declare(fns.sagList);
    cb.sagMap[k] = declare(fns.sagMap);
    cb.listPromote[k] = declare(fns.listPromote);
  }
  cb.listCreate = declare(RuntimeFn::brumo_list_create);
  cb.listLaenge = declare(RuntimeFn::brumo_list_länge);
  cb.mapCreate = declare(RuntimeFn::brumo_map_create);
  cb.mapLaenge = declare(RuntimeFn::brumo_map_länge);
  cb.mapKeysSnapshot = declare(RuntimeFn::brumo_map_keys_snapshot);
  cb.mapGetBoxed = declare(RuntimeFn::brumo_map_get_boxed_or_nichts);
  cb.wertNichts = declare(RuntimeFn::brumo_wert_nichts);
  cb.wertGanz = declare(RuntimeFn::brumo_wert_ganz);
  cb.wertKomma = declare(RuntimeFn::brumo_wert_komma);
  cb.wertBool = declare(RuntimeFn::brumo_wert_bool);
  cb.wertText = declare(RuntimeFn::brumo_wert_text);
  cb.wertBytes = declare(RuntimeFn::brumo_wert_bytes);
  cb.wertListe = declare(RuntimeFn::brumo_wert_liste);
  cb.wertKarte = declare(RuntimeFn::brumo_wert_karte);
  cb.wertIstNichts = declare(RuntimeFn::brumo_wert_ist_nichts);
  cb.alsGanz = declare(RuntimeFn::brumo_wert_als_ganz);
  cb.alsKomma = declare(RuntimeFn::brumo_wert_als_komma);
  cb.alsBool = declare(RuntimeFn::brumo_wert_als_bool);
  cb.alsText = declare(RuntimeFn::brumo_wert_als_text);
  cb.alsBytes = declare(RuntimeFn::brumo_wert_als_bytes);
  cb.alsListe = declare(RuntimeFn::brumo_wert_als_liste);
  cb.alsKarte = declare(RuntimeFn::brumo_wert_als_karte);
  cb.textBoxed = declare(RuntimeFn::brumo_text_boxed_value);
  cb.sagBoxed = declare(RuntimeFn::brumo_sag_boxed_value);
  cb.sagListAny = declare(RuntimeFn::brumo_sag_list_any);
  cb.sagMapAny = declare(RuntimeFn::brumo_sag_map_any);
  cb.sagListListText = declare(RuntimeFn::brumo_sag_list_list_text);
  cb.sagListMapAny = declare(RuntimeFn::brumo_sag_list_map_any);
  cb.sagListNested = declare(RuntimeFn::brumo_sag_list_nested);
  cb.sagBytes = declare(RuntimeFn::brumo_sag_bytes);
  cb.textBytes = declare(RuntimeFn::brumo_text_bytes);
  cb.sagZeit = declare(RuntimeFn::brumo_sag_zeit);
  cb.textZeit = declare(RuntimeFn::brumo_text_zeit);
  cb.bytesLaenge = declare(RuntimeFn::brumo_bytes_länge);
  // A new block no other pointer reaches, as from malloc.
  cb.byteListFill = declare(RuntimeFn::brumo_liste_gefüllt_bytes);
  cb.byteListFill->addRetAttr(::llvm::Attribute::NoAlias);
  cb.byteListIndexError = declare(RuntimeFn::brumo_list_index_error);
  // Cold tells LLVM that the call is rare, so it moves the blocks leading there out of the hot
  // path.
  cb.byteListIndexError->addFnAttr(::llvm::Attribute::Cold);
  cb.mapSlotGanz = declare(RuntimeFn::brumo_map_slot_ganz);
  cb.splitBegin = declare(RuntimeFn::brumo_text_zerlegt_beginn);
  cb.splitPiece = declare(RuntimeFn::brumo_text_zerlegt_teil);
}

::llvm::Function* Compiler::sagFunctionFor(BrumoType t) {
  // Single types are matched first, then the two ranges, then nested lists in general. A type with
  // no function here gives null, which the caller has to handle.
  switch (t) {
    case infer::TypBoxedValue:
      return cb.sagBoxed;
    case infer::TypBoxedBytes:
      return cb.sagBytes;
    case infer::TypBoxedZeit:
      return cb.sagZeit;
    case infer::TypBoxedListAny:
      return cb.sagListAny;
    case infer::TypBoxedMapAny:
      return cb.sagMapAny;
    case infer::TypBoxedListListText:
      return cb.sagListListText;
    case infer::TypBoxedListMapAny:
      return cb.sagListMapAny;
    default:
      break;
  }
  // The subtraction needs the four list types side by side in the enum and in the order of the
  // kinds table: the third of them gives 2, the komma function. The map types below follow the
  // same rule.
  if (t >= infer::TypBoxedListGanz && t <= infer::TypBoxedListText) {
    return cb.sagList[t - infer::TypBoxedListGanz];
  }
  if (t >= infer::TypBoxedMapGanz && t <= infer::TypBoxedMapText) {
    return cb.sagMap[t - infer::TypBoxedMapGanz];
  }
  if (infer::isNestedListType(t)) return cb.sagListNested;
  return nullptr;
}

::llvm::Value* Compiler::emitLength(Typed v) {
  // Lists and bytes keep their length in the same word, so one inline read serves both and differs
  // only in its block names. A map's length comes from the runtime, and a type without a length
  // gives null.
  if (infer::elementTypeOfList(v.T).has_value()) return emitLen8Native(v.V, "llen");
  if (v.T == infer::TypBoxedBytes) return emitLen8Native(v.V, "blen");
  if (infer::isBoxedMap(v.T)) return b.CreateCall(cb.mapLaenge, {v.V});
  return nullptr;
}

// Picks the runtime getter for the path an inline read takes on a null handle or an index outside
// the list. The position is used only for the error about a type that is no list.
base::Result<::llvm::Function*, CompileError> Compiler::listGetForList(BrumoType listType,
                                                                       const lexer::Position& pos) {
  auto elem = infer::elementTypeOfList(listType);
  if (elem) {
    switch (listType) {
      case infer::TypBoxedListGanz:
        return cb.listGet[0];
      case infer::TypBoxedListBool:
        return cb.listGet[1];
      case infer::TypBoxedListKomma:
        return cb.listGet[2];
      // Every other list holds handles in its slots, the beliebig and nested lists included, and
      // shares the getter of the text list.
      default:
        return cb.listGet[3];
    }
  }
  return CompileError{pos, base::Format(msg::IndexOnType, infer::String(listType))};
}

// The blocks of one inline access, numbered together.
static ::llvm::BasicBlock* accessBlock(::llvm::LLVMContext& ctx, ::llvm::Function* fn,
                                       std::string_view name, int n) {
  return ::llvm::BasicBlock::Create(ctx, base::Format("%s.%d", name, n), fn);
}

// A slot's word as the element's IR value.
static ::llvm::Value* decodeSlot(::llvm::IRBuilder<>& b, BrumoType listType, ::llvm::Value* raw) {
  // A slot is always a full 64-bit word. For a bool anything but 0 is true. For a komma the bits
  // are reinterpreted, not converted: the word 0x3FF0000000000000 reads as 1.0. A ganz or a handle
  // is the word itself.
  if (listType == infer::TypBoxedListBool) return b.CreateICmpNE(raw, b.getInt64(0));
  if (listType == infer::TypBoxedListKomma) return b.CreateBitCast(raw, b.getDoubleTy());
  return raw;
}

::llvm::Instruction* Compiler::tagList(::llvm::Instruction* access, ListField field) {
  // Each field gets its own alias type under one root, so LLVM may assume that a store to a slot
  // leaves length and slot address alone and can keep them in registers through a loop. A wrong
  // tag would let it reorder accesses that do touch the same word. The nodes are made on first use
  // and kept.
  auto i = static_cast<size_t>(field);
  if (listTags[i] == nullptr) {
    // Indexed by the value of ListField, so the names must stand in the order of that enum.
    static constexpr const char* names[] = {"brumo list kind", "brumo list length",
                                            "brumo list capacity", "brumo list slots",
                                            "brumo list slot"};
    ::llvm::MDBuilder md(ctx);
    ::llvm::MDNode* root = md.createTBAARoot("brumo lists");
    ::llvm::MDNode* type = md.createTBAAScalarTypeNode(names[i], root);
    // Base type and access type are the same node at offset 0, which is how a plain scalar access
    // is described.
    listTags[i] = md.createTBAAStructTagNode(type, type, 0);
  }
  access->setMetadata(::llvm::LLVMContext::MD_tbaa, listTags[i]);
  return access;
}

// Emits the checks and returns with the builder in the fast block, where the slot's address is
// known. The slow block is left empty and without a terminator: the caller must fill and end it,
// and also end the fast one.
Compiler::ListAccess Compiler::emitListAccess(::llvm::Value* list, ::llvm::Value* index,
                                              std::string_view name) {
  // One number for all blocks of an access keeps them together in the IR, as in lread.chk.7,
  // lread.fast.7 and lread.slow.7.
  int n = ++nativeReadCounter;
  std::string prefix(name);
  ::llvm::BasicBlock* chk = accessBlock(ctx, current, prefix + ".chk", n);
  ListAccess a;
  a.fast = accessBlock(ctx, current, prefix + ".fast", n);
  a.slow = accessBlock(ctx, current, prefix + ".slow", n);
  a.n = n;
  // The null test needs a block of its own before the length is read, since the load would
  // otherwise go to an address near 0.
  b.CreateCondBr(b.CreateICmpEQ(list, b.getInt64(0)), a.slow, chk);
  b.SetInsertPoint(chk);
  ::llvm::Value* obj = b.CreateIntToPtr(list, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Instruction* len =
      b.CreateLoad(b.getInt64Ty(), b.CreateConstInBoundsGEP1_64(b.getInt64Ty(), obj, ListLenWord));
  tagList(len, ListField::Len);
  // Unsigned: a negative index is a huge one and takes the slow path.
  b.CreateCondBr(b.CreateICmpULT(index, len), a.fast, a.slow);
  // The slot address is loaded only once the index is known to be below the length. That is also
  // what makes the inbounds address computation valid: with length 3, index 2 arrives here and
  // index 3 does not.
  b.SetInsertPoint(a.fast);
  ::llvm::Instruction* data =
      b.CreateLoad(b.getInt64Ty(), b.CreateConstInBoundsGEP1_64(b.getInt64Ty(), obj, ListDataWord));
  tagList(data, ListField::Data);
  ::llvm::Value* slots = b.CreateIntToPtr(data, ::llvm::PointerType::get(ctx, 0));
  a.slot = b.CreateInBoundsGEP(b.getInt64Ty(), slots, index);
  return a;
}

// Gives the address of a slot for reading or writing and leaves the builder where the index is
// valid. The address points into the slot array as it is now, so it should be used before any code
// runs that can grow the list.
base::Result<::llvm::Value*, CompileError> Compiler::emitListSlotPtrNative(
    BrumoType listType, ::llvm::Value* list, ::llvm::Value* index, const lexer::Position& pos) {
  auto get = listGetForList(listType, pos);
  if (!get) return get.error();
  ListAccess a = emitListAccess(list, index, "lslot");
  b.SetInsertPoint(a.slow);
  // On this path the getter is called for its error at the given position and its result is
  // dropped. longjmpTop then leaves the generated code, so the block ends as unreachable and the
  // fast block is the only way on.
  b.CreateCall(*get, {list, index, line(pos), column(pos)});
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(a.fast);
  return a.slot;
}

ExprResult Compiler::emitListGetNative(BrumoType listType, ::llvm::Value* list,
                                       ::llvm::Value* index, const lexer::Position& pos,
                                       bool throwOnOOB) {
  // For a type that is no list this stays TypUnbekannt, but it never gets out: listGetForList
  // reports the error on both paths below before a value is built.
  BrumoType elem = infer::elementTypeOfList(listType).value_or(infer::TypUnbekannt);
  // When an index outside the list must raise, the slow path does not come back, so no merge block
  // or phi is needed. In the other form the getter's return value becomes the result of the read.
  if (throwOnOOB) {
    auto slot = emitListSlotPtrNative(listType, list, index, pos);
    if (!slot) return slot.error();
    ::llvm::Instruction* raw = tagList(b.CreateLoad(b.getInt64Ty(), *slot), ListField::Slot);
    return Typed{decodeSlot(b, listType, raw), elem};
  }
  auto get = listGetForList(listType, pos);
  if (!get) return get.error();
  ListAccess a = emitListAccess(list, index, "lread");
  ::llvm::Value* fastVal =
      decodeSlot(b, listType, tagList(b.CreateLoad(b.getInt64Ty(), a.slot), ListField::Slot));
  b.SetInsertPoint(a.slow);
  ::llvm::Value* slowVal = b.CreateCall(*get, {list, index, line(pos), column(pos)});
  // Both inputs of the phi must have one type, and the fast path has already made an i1 of a bool
  // slot.
  if (listType == infer::TypBoxedListBool) slowVal = b.CreateTrunc(slowVal, b.getInt1Ty());
  ::llvm::BasicBlock* merge = accessBlock(ctx, current, "lread.merge", a.n);
  b.CreateBr(merge);
  b.SetInsertPoint(a.fast);
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(fastVal->getType(), 2);
  // a.fast and a.slow can be named directly because neither arm has opened another block since the
  // access was emitted. Code that adds blocks to an arm would have to pass its last block here.
  phi->addIncoming(fastVal, a.fast);
  phi->addIncoming(slowVal, a.slow);
  return Typed{phi, elem};
}

::llvm::Value* Compiler::emitLen8Native(::llvm::Value* handle, std::string_view what) {
  // Reads a length without a call and takes a null handle as length 0, so a missing list behaves
  // as an empty one. The starting block is noted before the branch, because the phi needs it as
  // the origin of that 0.
  int n = ++nativeReadCounter;
  ::llvm::BasicBlock* from = b.GetInsertBlock();
  ::llvm::BasicBlock* live = accessBlock(ctx, current, std::string(what) + ".live", n);
  ::llvm::BasicBlock* merge = accessBlock(ctx, current, std::string(what) + ".merge", n);
  b.CreateCondBr(b.CreateICmpEQ(handle, b.getInt64(0)), merge, live);
  b.SetInsertPoint(live);
  ::llvm::Value* obj = b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Instruction* len =
      b.CreateLoad(b.getInt64Ty(), b.CreateConstInBoundsGEP1_64(b.getInt64Ty(), obj, ListLenWord));
  tagList(len, ListField::Len);
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(b.getInt64Ty(), 2);
  phi->addIncoming(b.getInt64(0), from);
  phi->addIncoming(len, live);
  return phi;
}

// Appends inline when the list has the expected kind and a free slot, else through the runtime.
// The same raw value goes to the slot and to the append function, so it has to suit both.
void Compiler::emitTypedAppend(::llvm::Function* append, ::llvm::Value* list, ::llvm::Value* raw,
                               int64_t kind) {
  int n = ++nativeReadCounter;
  ::llvm::BasicBlock* chk = accessBlock(ctx, current, "lappend.chk", n);
  ::llvm::BasicBlock* fast = accessBlock(ctx, current, "lappend.fast", n);
  ::llvm::BasicBlock* slow = accessBlock(ctx, current, "lappend.slow", n);
  ::llvm::BasicBlock* done = accessBlock(ctx, current, "lappend.done", n);
  b.CreateCondBr(b.CreateICmpEQ(list, b.getInt64(0)), slow, chk);
  b.SetInsertPoint(chk);
  ::llvm::Type* i64 = b.getInt64Ty();
  ::llvm::Value* obj = b.CreateIntToPtr(list, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* lenAt = b.CreateConstInBoundsGEP1_64(i64, obj, ListLenWord);
  ::llvm::Instruction* elemKind =
      b.CreateLoad(b.getInt32Ty(), b.CreateConstInBoundsGEP1_64(b.getInt32Ty(), obj, ListKindWord));
  tagList(elemKind, ListField::Kind);
  ::llvm::Instruction* len = tagList(b.CreateLoad(i64, lenAt), ListField::Len);
  ::llvm::Instruction* cap = b.CreateLoad(i64, b.CreateConstInBoundsGEP1_64(i64, obj, ListCapWord));
  tagList(cap, ListField::Cap);
  ::llvm::Value* room = b.CreateAnd(
      b.CreateICmpEQ(elemKind, b.getInt32(static_cast<uint32_t>(kind))), b.CreateICmpSLT(len, cap));
  // Both conditions matter: a raw word in a list of another kind would be read back wrongly, and
  // without room the store would land behind the array. With length 3 and capacity 4 the fast path
  // runs; the next append finds 4 and 4 and goes to the runtime.
  b.CreateCondBr(room, fast, slow);
  b.SetInsertPoint(fast);
  ::llvm::Instruction* data =
      b.CreateLoad(i64, b.CreateConstInBoundsGEP1_64(i64, obj, ListDataWord));
  tagList(data, ListField::Data);
  ::llvm::Value* slots = b.CreateIntToPtr(data, ::llvm::PointerType::get(ctx, 0));
  // The old length is the index of the first free slot. The length goes up by one only after that
  // slot has its value.
  tagList(b.CreateStore(raw, b.CreateInBoundsGEP(i64, slots, len)), ListField::Slot);
  tagList(b.CreateStore(b.CreateAdd(len, b.getInt64(1)), lenAt), ListField::Len);
  b.CreateBr(done);
  b.SetInsertPoint(slow);
  // An empty typed list learns its kind before a raw value goes in.
  ::llvm::Function* art = declare(RuntimeFn::brumo_liste_art);
  b.CreateCall(art, {list, b.getInt64(static_cast<uint64_t>(kind))});
  b.CreateCall(append, {list, raw});
  b.CreateBr(done);
  b.SetInsertPoint(done);
}

// Reads one byte as a ganz. The result exists only on the fast path, since the slow one calls the
// fallback and then leaves the generated code.
ExprResult Compiler::emitBytesByteBeiNative(::llvm::Function* fallback, ::llvm::Value* bytes,
                                            ::llvm::Value* index, const lexer::Position& pos) {
  int n = ++nativeReadCounter;
  ::llvm::BasicBlock* chk = accessBlock(ctx, current, "bread.chk", n);
  ::llvm::BasicBlock* fast = accessBlock(ctx, current, "bread.fast", n);
  ::llvm::BasicBlock* slow = accessBlock(ctx, current, "bread.slow", n);
  b.CreateCondBr(b.CreateICmpEQ(bytes, b.getInt64(0)), slow, chk);
  b.SetInsertPoint(chk);
  ::llvm::Value* obj = b.CreateIntToPtr(bytes, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* len =
      b.CreateLoad(b.getInt64Ty(), b.CreateConstInBoundsGEP1_64(b.getInt64Ty(), obj, ListLenWord));
  // A negative index counts from the end.
  ::llvm::Value* resolved =
      b.CreateSelect(b.CreateICmpSLT(index, b.getInt64(0)), b.CreateAdd(index, len), index);
  // One unsigned test covers both ends. With length 5, index -1 becomes 4 and is read; -6 becomes
  // -1, which as an unsigned number is far above 5, and so does not pass.
  b.CreateCondBr(b.CreateICmpULT(resolved, len), fast, slow);
  b.SetInsertPoint(slow);
  // The fallback gets the index as the program gave it, not the resolved one.
  b.CreateCall(fallback, {bytes, index, line(pos), column(pos)});
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(fast);
  ::llvm::Value* at =
      b.CreateInBoundsGEP(b.getInt8Ty(), obj, b.CreateAdd(resolved, b.getInt64(BytesData)));
  // The byte is widened without sign, so 0xFF reads as 255 and not as -1.
  return Typed{b.CreateZExt(b.CreateLoad(b.getInt8Ty(), at), b.getInt64Ty()), infer::TypGanzI64};
}

// [Ausdruck {, Ausdruck}]: a new list, its elements appended in order with
// the append function the first element's type selects.
ExprResult Compiler::compileListLiteral(const parser::Expression& e) {
  const parser::ListLiteral* l = parser::AsListLiteral(&e);
  if (l == nullptr) return unsupported(e, base::Format(msg::ExpressionForm, e.TypeName()));
  // Without an element there is nothing to take the element type from.
  if (l->Elements.empty()) return CompileError{e.Pos(), std::string(msg::EmptyListLiteral)};
  // Every element has the first one's type (a nested map stays as it is in
  // a list of maps); a list of beliebig values boxes each.
  BrumoType listType = inferExprType(e);
  BrumoType elem =
      listType == infer::TypBoxedListAny ? infer::TypBoxedValue : inferExprType(*l->Elements[0]);
  int kind = valueKind(elem);
  // This must come before the first use of kind, which indexes the append functions and may be -1.
  if (kind < 0 || !infer::isBoxedList(listType)) {
    return CompileError{e.Pos(), base::Format(msg::ListLiteralElem, infer::String(elem))};
  }
  ::llvm::Value* list = b.CreateCall(cb.listCreate);
  // Each element is appended before the code of the next one, so they are evaluated from left to
  // right, and when one raises, those after it are not evaluated. coerce brings each value to the
  // common element type or reports the position of the one that does not fit.
  for (const parser::ExpressionPtr& x : l->Elements) {
    auto v = compileExpression(*x);
    if (!v) return v;
    auto item = coerce(elem, *v, x->Pos());
    if (!item) return item;
    ::llvm::Value* raw = item->V;
    // The append function for bools takes a byte, not an i1.
    if (kind == 1) raw = b.CreateZExt(raw, b.getInt8Ty());
    b.CreateCall(cb.listAppend[kind], {list, raw});
  }
  return Typed{list, listType};
}

// Gives the element type recorded for a variable of type liste<beliebig>, so that a loop over it
// can use the narrower type. TypUnbekannt means there is nothing to narrow, which is also the
// answer for any expression other than a plain name.
BrumoType Compiler::confinedElemType(const parser::Expression& e) {
  auto* id = As<parser::Identifier>(e);
  if (id == nullptr) return infer::TypUnbekannt;
  const infer::VarInfo* v = currentInfo->Vars.find(id->Name);
  // The variables of the current function come first, so a local one hides a top-level one of the
  // same name.
  if (v == nullptr) v = pi.Top.Vars.find(id->Name);
  if (v == nullptr || v->Type != infer::TypBoxedListAny) return infer::TypUnbekannt;
  return v->ElemType;
}

// Ziel[Index]: a list element (positions from 0, one outside the list
// raises), a map entry, or either through a beliebig value.
ExprResult Compiler::compileIndex(const parser::IndexExpression& ix) {
  // Asked before the target is compiled, because that path emits the whole read and the target's
  // code must not appear twice.
  if (const ByteList* l = byteListOf(*ix.Target)) return compileByteListRead(*l, ix);
  auto target = compileExpression(*ix.Target);
  if (!target) return target;
  const lexer::Position& pos = ix.Pos();
  BrumoType result = inferExprType(ix);
  // With a beliebig target the static type of the key decides: a text reads a map; a ganz, or a
  // type not known, reads a list. Any other key type is a compile error.
  if (target->T == infer::TypBoxedValue) {
    BrumoType keyT = inferExprType(*ix.Index);
    if (keyT == infer::TypBoxedString) {
      // The cast stands before the key's code, so a target that is no map fails before the key is
      // evaluated. The list case below keeps the same order.
      auto map = emitBoxedValueCast(infer::TypBoxedMapAny, target->V, pos);
      if (!map) return map;
      auto key = compileExpression(*ix.Index);
      if (!key) return key;
      return Typed{b.CreateCall(cb.mapGetBoxed, {map->V, key->V}), result};
    }
    if (keyT != infer::TypGanzI64 && keyT != infer::TypUnbekannt) {
      return CompileError{pos, base::Format(msg::BoxedIndexKey, infer::String(keyT))};
    }
    auto list = emitBoxedValueCast(infer::TypBoxedListAny, target->V, pos);
    if (!list) return list;
    auto index = compileExpression(*ix.Index);
    if (!index) return index;
    return emitListGetNative(infer::TypBoxedListAny, list->V, index->V, pos, true);
  }
  if (target->T == infer::TypBoxedMapAny) {
    auto key = compileExpression(*ix.Index);
    if (!key) return key;
    return Typed{b.CreateCall(cb.mapGetBoxed, {target->V, key->V}), result};
  }
  if (infer::isBoxedMap(target->T)) return compileMapOptionalGet(ix, *target);
  auto index = compileExpression(*ix.Index);
  if (!index) return index;
  auto v = emitListGetNative(target->T, target->V, index->V, pos, true);
  if (!v) return v;
  // A liste<beliebig> whose elements are all of one kind reads as that kind.
  if (v->T == infer::TypBoxedValue && result != infer::TypBoxedValue) {
    return emitBoxedValueCast(result, v->V, pos);
  }
  return v;
}

// A boxed value into a list the code takes for a liste<beliebig>: as it is
// into a list of boxed values, else in the form the runtime gives for the
// slots the list really holds (a value of another kind raises there).
// `filled`: the list is known to have an element.
::llvm::Value* Compiler::listSlotOfBoxed(::llvm::Value* list, ::llvm::Value* value,
                                         const lexer::Position& pos, bool filled) {
  BlockFamily fam = blocks("lslot");
  ::llvm::BasicBlock* asIs = fam("asis");
  ::llvm::BasicBlock* slow = fam("slow");
  ::llvm::BasicBlock* done = fam("done");
  // This ends the current block with the branch, so each of the two arms has to be filled
  // separately. Which one runs is decided by the list at run time, not by its static type.
  branchOnBoxedSlots(list, ListDataWord, filled, asIs, slow);
  b.SetInsertPoint(asIs);
  b.CreateBr(done);
  b.SetInsertPoint(slow);
  ::llvm::Value* raw =
      b.CreateCall(declare(RuntimeFn::brumo_list_slot_of), {list, value, line(pos), column(pos)});
  // The runtime call may leave an error pending. Checking it here keeps a word from a failed
  // conversion from being stored. The check can open a new block, so the phi takes the block
  // current after it, not slow.
  checkPending();
  ::llvm::BasicBlock* slowEnd = b.GetInsertBlock();
  b.CreateBr(done);
  b.SetInsertPoint(done);
  ::llvm::PHINode* phi = b.CreatePHI(b.getInt64Ty(), 2);
  phi->addIncoming(value, asIs);
  phi->addIncoming(raw, slowEnd);
  return phi;
}

// xs[i] = v and xs[i] op= v: the list, the index and the value are
// evaluated first, then the index is checked, so a bad index unwinds before
// anything is stored.
ExprResult Compiler::compileListIndexAssign(const parser::IndexExpression& ix,
                                            const parser::Assignment& a, BrumoType) {
  auto target = compileExpression(*ix.Target);
  if (!target) return target;
  Typed list = *target;
  // A beliebig target has to hold a list, and it is then treated as a liste<beliebig>.
  if (list.T == infer::TypBoxedValue) {
    auto cast = emitBoxedValueCast(infer::TypBoxedListAny, list.V, ix.Pos());
    if (!cast) return cast;
    list = Typed{cast->V, infer::TypBoxedListAny};
  }
  BrumoType elem = infer::elementTypeOfList(list.T).value_or(infer::TypUnbekannt);
  auto index = compileExpression(*ix.Index);
  if (!index) return index;
  Typed value{nullptr, infer::TypNichts};
  // A nichts literal is not compiled: the value stays null and the type alone tells the boxing
  // below what to store.
  if (a.Value->Kind != NodeKind::NilLiteral) {
    auto v = compileExpression(*a.Value);
    if (!v) return v;
    value = *v;
  }
  // The slot's address is taken after the value's code, which may itself append to the list and so
  // move the slots.
  auto slot = emitListSlotPtrNative(list.T, list.V, index->V, a.Pos());
  if (!slot) return slot.error();
  if (a.Code == parser::Operator::Assign) {
    ::llvm::Value* word = value.V;
    Typed result = value;
    if (list.T == infer::TypBoxedListAny) {
      auto boxed = boxValueForHeterogeneousMap(value.T, value.V, a.Pos());
      if (!boxed) return boxed.error();
      // The index has passed its check, so the list has at least one element and filled can be
      // true.
      word = listSlotOfBoxed(list.V, *boxed, a.Pos(), true);
      // The value of the assignment is the boxed one, not the stored word: in a list that really
      // holds ganz slots that word would be a bare number.
      result = Typed{*boxed, inferExprType(a)};
    } else if (list.T == infer::TypBoxedListBool) {
      // Stored as a whole word of 0 or 1, so no stale upper bits can make decodeSlot read false as
      // true.
      word = b.CreateZExt(value.V, b.getInt64Ty());
    } else if (list.T == infer::TypBoxedListKomma) {
      ::llvm::Value* d = toKomma(value);
      word = b.CreateBitCast(d, b.getInt64Ty());
      result = Typed{d, infer::TypKommaF64};
    }
    tagList(b.CreateStore(word, *slot), ListField::Slot);
    return result;
  }
  ::llvm::Value* cur = tagList(b.CreateLoad(b.getInt64Ty(), *slot), ListField::Slot);
  // A compound assignment loads the slot once and writes to the same address, so target and index
  // are evaluated a single time. For 2.5 += 1 the word is read as 2.5, the 1 becomes 1.0 and the
  // bits of 3.5 go back.
  if (elem == infer::TypKommaF64) {
    ::llvm::Value* x = b.CreateBitCast(cur, b.getDoubleTy());
    ::llvm::Value* y = toKomma(value);
    ::llvm::Value* r = nullptr;
    if (a.Code == parser::Operator::AddAssign) {
      r = b.CreateFAdd(x, y);
    } else if (a.Code == parser::Operator::SubAssign) {
      r = b.CreateFSub(x, y);
    } else if (a.Code == parser::Operator::MulAssign) {
      r = b.CreateFMul(x, y);
    } else if (a.Code == parser::Operator::DivAssign) {
      ::llvm::Value* zero = b.CreateFCmpOEQ(y, ::llvm::ConstantFP::get(b.getDoubleTy(), 0.0));
      // Float division by zero would quietly give an infinity or NaN, so the divisor is tested
      // first. The ordered comparison also matches -0.0. The error is raised before the store, so
      // the element keeps its old value.
      raiseIf(zero, "div", br.throwDivZero, {line(a.Pos()), column(a.Pos())});
      r = b.CreateFDiv(x, y);
    } else {
      return unsupported(a, base::Format(msg::CompoundKommaElement, a.Op));
    }
    tagList(b.CreateStore(b.CreateBitCast(r, b.getInt64Ty()), *slot), ListField::Slot);
    return Typed{r, infer::TypKommaF64};
  }
  ::llvm::Intrinsic::ID id = ::llvm::Intrinsic::not_intrinsic;
  ::llvm::Value* op = nullptr;
  // The intrinsics return the result together with an overflow bit, which a plain add would lose:
  // 9223372036854775807 + 1 sets it. The operator's text goes along for the error. Operators other
  // than these three end as a compile error.
  if (a.Code == parser::Operator::AddAssign) {
    id = ::llvm::Intrinsic::sadd_with_overflow;
    op = br.opPlus;
  } else if (a.Code == parser::Operator::SubAssign) {
    id = ::llvm::Intrinsic::ssub_with_overflow;
    op = br.opMinus;
  } else if (a.Code == parser::Operator::MulAssign) {
    id = ::llvm::Intrinsic::smul_with_overflow;
    op = br.opStar;
  } else {
    return unsupported(a, base::Format(msg::CompoundGanzElement, a.Op));
  }
  ::llvm::Value* r = ganzWithOverflow(id, cur, value.V, op, a.Pos(), true);
  tagList(b.CreateStore(r, *slot), ListField::Slot);
  return Typed{r, infer::TypGanzI64};
}

// wiederhole Name in Liste Block: elements the body appends are not
// visited, and the loop ends where a list the body shortened ends, as in
// the interpreters; an element is read as the list holds it in its round.
StmtResult Compiler::compileForEach(const parser::ForEachStatement& s) {
  // The two special loops are tried before the collection is compiled, since each emits its own
  // code for it.
  if (const parser::CallExpression* split = splitLoopCall(s)) return compileForEachPiece(s, *split);
  if (const ByteList* l = byteListOf(*s.Collection)) return compileForEachByteList(s, *l);
  // Over wert.als_liste of a typed list the loop reads that list itself and
  // boxes each element, so that what the body changes in it is seen as
  // the interpreters see it; a boxed copy would keep the old elements.
  const parser::Expression* source = s.Collection.get();
  std::optional<BrumoType> boxedElem;
  if (const parser::Expression* typed = typedListOfAsList(*s.Collection)) {
    boxedElem = infer::elementTypeOfList(inferExprType(*s.Collection, infer::TypBoxedListAny));
    if (boxedElem) source = typed;
  }
  auto coll = compileExpression(*source);
  if (!coll) return coll.error();
  if (infer::isBoxedMap(coll->T)) return compileForEachMap(s, *coll);
  auto elem = infer::elementTypeOfList(coll->T);
  if (!elem || !s.Value.empty()) return CompileError{s.Pos(), std::string(msg::ForEachNotList)};
  BrumoType confined = confinedElemType(*s.Collection);
  // The recorded element type of a liste<beliebig> variable wins, then the boxed type for a loop
  // over wert.als_liste, and otherwise the list's own element type.
  BrumoType varType = confined != infer::TypUnbekannt ? confined : boxedElem.value_or(*elem);
  // Only the error matters here: a list type without a getter is reported before any loop block
  // exists.
  if (auto get = listGetForList(coll->T, s.Pos()); !get) return get.error();
  enterRetypedLoopVars(s);
  ::llvm::Value* slot = loopSlotFor(s.Key, varType);
  if (slot == nullptr) return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Key)};
  ::llvm::Value* index =
      slotFor(base::Format("__foreach_iter_%d", nextInFamily("foreach")), infer::TypGanzI64);
  // The index lives in a variable slot with a numbered name, so nested loops do not share it and
  // the body may open any blocks it needs without a phi for the counter.
  store(b.getInt64(0), index);
  ::llvm::Value* length = emitLen8Native(coll->V, "llen");
  BlockFamily fam = blocks("foreach");
  ::llvm::BasicBlock* head = fam("head");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  ::llvm::Value* i = load(b.getInt64Ty(), index);
  ::llvm::Value* now = emitLen8Native(coll->V, "lnow");
  // length is read once before the loop and now in every round. If the body appends to a list of
  // 3, length still ends the loop after three rounds; if it cuts the list to 1 in the first round,
  // now is 1 when i is 1 and the loop ends there.
  b.CreateCondBr(b.CreateAnd(b.CreateICmpSLT(i, length), b.CreateICmpSLT(i, now)), body, exit);
  b.SetInsertPoint(body);
  // The head has just compared i with the current length and no code of the body runs in between,
  // so the slow path of this read is not taken.
  auto v = emitListGetNative(coll->T, coll->V, i, s.Pos(), true);
  if (!v) return v.error();
  // Here the slots hold raw values of the typed list and are boxed one at a time. In the other
  // case they hold boxed values, which are unboxed to the recorded type.
  if (boxedElem) {
    v = coerce(*boxedElem, *v, s.Pos());
    if (!v) return v.error();
  } else if (confined != infer::TypUnbekannt) {
    v = emitBoxedValueCast(confined, v->V, s.Pos());
    if (!v) return v.error();
  }
  store(v->V, loopPlace(s.Key, slot));
  markDeclared(s.Key);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  // The body may have ended in a different block from the one it began in. The step goes wherever
  // the builder now stands, and from there back to the head.
  store(b.CreateAdd(load(b.getInt64Ty(), index), b.getInt64(1)), index);
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

// The typed list X of a collection wert.als_liste(X); null for any other.
const parser::Expression* Compiler::typedListOfAsList(const parser::Expression& e) {
  const parser::CallExpression* c = asListCall(pi, &e);
  if (c == nullptr) return nullptr;
  BrumoType t = inferExprType(*c->Args[0], infer::TypBoxedValue);
  // Only the four lists with ganz, bool, komma or text elements qualify. The range test relies on
  // their being neighbours in the enum, as in sagFunctionFor.
  if (t < infer::TypBoxedListGanz || t > infer::TypBoxedListText) return nullptr;
  return c->Args[0].get();
}

// The collection text.zerlegt(text, separator) with both arguments texts:
// its list is reachable only by the loop, so it need not be made.
const parser::CallExpression* Compiler::splitLoopCall(const parser::ForEachStatement& s) {
  auto* c = As<parser::CallExpression>(s.Collection.get());
  if (!s.Value.empty() || c == nullptr || c->Args.size() != 2) return nullptr;
  auto* m = As<parser::MemberExpression>(c->Target.get());
  // The name alone is not enough: stdlibTarget must also resolve the object to the text module, so
  // that a method zerlegt on some other object keeps its normal call.
  if (m == nullptr || m->Name != "zerlegt" || stdlibTarget(*m) != "text") return nullptr;
  for (const parser::ExpressionPtr& arg : c->Args) {
    // Both arguments must be texts by their static type, because their handles go to the runtime
    // without a cast.
    if (inferExprType(*arg) != infer::TypBoxedString) return nullptr;
  }
  return c;
}

// wiederhole Name in text.zerlegt(t, sep): the arguments and the
// separator's error where the call would be, then one new text per round
// from the runtime, which keeps only the byte position between rounds. The
// pieces and their order are the list's; a whole list of them would live
// until the loop ends.
StmtResult Compiler::compileForEachPiece(const parser::ForEachStatement& s,
                                         const parser::CallExpression& split) {
  auto text = compileExpression(*split.Args[0]);
  if (!text) return text.error();
  auto sep = compileExpression(*split.Args[1]);
  if (!sep) return sep.error();
  // Called once before the loop, so an unusable separator raises even when no round would run, and
  // before the loop variable is changed.
  b.CreateCall(cb.splitBegin, {sep->V, line(split.Pos()), column(split.Pos())});
  checkPending();
  enterRetypedLoopVars(s);
  ::llvm::Value* slot = loopSlotFor(s.Key, infer::TypBoxedString);
  if (slot == nullptr) return CompileError{s.Pos(), base::Format(msg::LoopVarOtherType, s.Key)};
  ::llvm::Value* at =
      slotFor(base::Format("__foreach_iter_%d", nextInFamily("foreach")), infer::TypGanzI64);
  // splitPiece gets the address of this slot and keeps its position there, so it must start at 0
  // and no other code may write to it.
  store(b.getInt64(0), at);
  BlockFamily fam = blocks("foreach");
  ::llvm::BasicBlock* head = fam("head");
  ::llvm::BasicBlock* body = fam("body");
  ::llvm::BasicBlock* exit = fam("exit");
  b.CreateBr(head);
  b.SetInsertPoint(head);
  ::llvm::Value* next = b.CreateCall(cb.splitPiece, {text->V, sep->V, at});
  // A handle of 0 means that no piece is left. An empty piece therefore has to arrive as a real
  // handle, or it would end the loop early.
  b.CreateCondBr(b.CreateICmpNE(next, b.getInt64(0)), body, exit);
  b.SetInsertPoint(body);
  store(next, loopPlace(s.Key, slot));
  markDeclared(s.Key);
  if (auto r = compileStatements(s.Body->Statements); !r) return r;
  // No step is added here, unlike in the loop over a list: the call in the head has already moved
  // the position on.
  b.CreateBr(head);
  b.SetInsertPoint(exit);
  return {};
}

}  // namespace brumo::llvm
