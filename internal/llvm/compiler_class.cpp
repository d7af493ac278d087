// compiler_class.cpp — classes: the object and virtual-table types, the
// constructor, initialiser and method functions, creation, field access,
// method calls, the built-ins and comparisons on objects, super calls and
// safe member access.
//
// An object is a collector block: a 32-bit tag (1000 + class index), four
// unused bytes, then the object's struct from byte 8: the parent's fields
// as the parent lays them out, then the class's own, those that may hold
// a handle first (bridge.h). The tag picks the row of the virtual tables.
// Every symbol of a class is internal and carries a dot, which no name of
// a program can, so no class, method or field name meets another symbol.
#include "internal/llvm/compiler_internal.h"
#include "internal/llvm/imports.h"
#include "internal/llvm/infer/messages.h"

#include <algorithm>
#include <functional>

namespace brumo::llvm {

using infer::BrumoType;
using infer::ClassSchema;
using infer::MethodDecl;
using parser::As;
using parser::NodeKind;

namespace imsg = infer::msg;

// The tag and four unused bytes in front of the object's struct.
static constexpr uint64_t ObjectHeaderBytes = 8;

static std::vector<const ClassSchema*> classesByIndex(infer::ProgramInfo& pi) {
  std::vector<const ClassSchema*> out;
  for (auto& [name, cls] : pi.Classes) out.push_back(&cls);
  std::sort(out.begin(), out.end(),
            [](const ClassSchema* a, const ClassSchema* b) { return a->Index < b->Index; });
  return out;
}

// Whether a field of type t never holds a handle the collector must see.
static bool holdsNoHandle(BrumoType t) {
  if (infer::isNullable(t)) t = infer::elementTypeOfNullable(t);
  return t == infer::TypGanzI64 || t == infer::TypKommaF64 || t == infer::TypBoolI1 ||
         t == infer::TypNichts;
}

static bool descendsFrom(const ClassSchema* c, const ClassSchema* ancestor) {
  for (; c != nullptr; c = c->Parent) {
    if (c == ancestor) return true;
  }
  return false;
}

::llvm::Value* Compiler::tagOf(::llvm::Value* handle) {
  return b.CreateLoad(b.getInt32Ty(), b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0)),
                      "tag");
}

::llvm::Value* Compiler::cString(std::string_view text) {
  auto* init = ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(text), true);
  return new ::llvm::GlobalVariable(*mod, init->getType(), true,
                                    ::llvm::GlobalValue::PrivateLinkage, init,
                                    base::Format(".brumo_cstr.%d", ++stringCounter));
}

StmtResult Compiler::lowerAllClasses() {
  if (pi.Classes.size() == 0) return {};
  std::vector<const ClassSchema*> order = classesByIndex(pi);
  ::llvm::Type* i64 = b.getInt64Ty();
  ::llvm::Type* ptr = ::llvm::PointerType::get(ctx, 0);
  auto text = [&](std::string_view t, const std::string& name) {
    auto* init = ::llvm::ConstantDataArray::getString(ctx, ::llvm::StringRef(t), true);
    return new ::llvm::GlobalVariable(*mod, init->getType(), true,
                                      ::llvm::GlobalValue::PrivateLinkage, init, name);
  };
  // A class keeps its parent's layout and puts its own fields behind it,
  // those that may hold handles first: the collector does not scan an
  // object's last word, and a last field without handles spares the word
  // it would otherwise need behind it.
  std::function<void(const ClassSchema*)> layOut = [&](const ClassSchema* cls) {
    ClassIR& ir = classIR[cls->Name];
    if (ir.fieldSlot.size() == cls->Fields.size() && !cls->Fields.empty()) return;
    size_t inherited = cls->Parent != nullptr ? cls->Parent->Fields.size() : 0;
    if (inherited > 0) {
      layOut(cls->Parent);
      ir.fieldSlot = classIR.at(cls->Parent->Name).fieldSlot;
    }
    ir.fieldSlot.resize(cls->Fields.size());
    unsigned next = static_cast<unsigned>(inherited);
    for (bool plainPass : {false, true}) {
      for (size_t i = inherited; i < cls->Fields.size(); i++) {
        if (holdsNoHandle(cls->Fields[i].Typ) == plainPass) ir.fieldSlot[i] = next++;
      }
    }
  };
  for (const ClassSchema* cls : order) {
    layOut(cls);
    ClassIR& ir = classIR[cls->Name];
    std::vector<::llvm::Type*> slots(cls->Fields.size());
    for (size_t i = 0; i < cls->Fields.size(); i++) {
      slots[ir.fieldSlot[i]] = slotType(cls->Fields[i].Typ);
    }
    ir.object = ::llvm::StructType::create(ctx, slots, "Klasse_" + cls->Name);
    std::vector<::llvm::Type*> params;
    for (const infer::ClassParamDecl& p : cls->NeuParams) params.push_back(slotType(p.Typ));
    ir.ctor = ::llvm::Function::Create(::llvm::FunctionType::get(i64, params, false),
                                       ::llvm::GlobalValue::InternalLinkage,
                                       "Klasse_" + cls->Name + ".neu", *mod);
    params.insert(params.begin(), i64);
    ir.init = ::llvm::Function::Create(::llvm::FunctionType::get(b.getVoidTy(), params, false),
                                       ::llvm::GlobalValue::InternalLinkage,
                                       "Klasse_" + cls->Name + ".init", *mod);
    std::string_view shown = writtenName(cls->Name);
    ir.name = text(shown, ".brumo_class_" + cls->Name);
    ir.defaultText = text("<" + std::string(shown) + ">", ".brumo_class_default_text_" + cls->Name);
    ir.nameSize = static_cast<int64_t>(shown.size());
    for (const MethodDecl& m : cls->OwnMethods) {
      std::vector<::llvm::Type*> mp{i64};
      for (BrumoType t : *m.Params) mp.push_back(slotType(t));
      std::string key = infer::methodFuncKey(cls->Name, m.Name);
      classMethodFns[key] =
          ::llvm::Function::Create(::llvm::FunctionType::get(slotType(m.ReturnTyp), mp, false),
                                   ::llvm::GlobalValue::InternalLinkage, key + ".m", *mod);
    }
  }
  int highest = infer::SlotUserMethodsBase - 1;
  uint32_t rows = 0;
  for (const ClassSchema* cls : order) {
    for (const MethodDecl& m : cls->Methods) highest = std::max(highest, m.Slot);
    rows = std::max(rows, cls->Tag - infer::ClassTagBase + 1);
  }
  auto* rowType = ::llvm::ArrayType::get(ptr, static_cast<uint64_t>(highest) + 1);
  auto* none = ::llvm::ConstantPointerNull::get(::llvm::PointerType::get(ctx, 0));
  std::vector<::llvm::Constant*> table(
      rows, ::llvm::ConstantArray::get(
                rowType, std::vector<::llvm::Constant*>(rowType->getNumElements(), none)));
  for (const ClassSchema* cls : order) {
    std::vector<::llvm::Constant*> slots(rowType->getNumElements(), none);
    for (const MethodDecl& m : cls->Methods) {
      slots[static_cast<size_t>(m.Slot)] =
          classMethodFns.at(infer::methodFuncKey(m.DefiningClass, m.Name));
    }
    table[cls->Tag - infer::ClassTagBase] = ::llvm::ConstantArray::get(rowType, slots);
  }
  vtablesType = ::llvm::ArrayType::get(rowType, rows);
  vtables =
      new ::llvm::GlobalVariable(*mod, vtablesType, true, ::llvm::GlobalValue::InternalLinkage,
                                 ::llvm::ConstantArray::get(vtablesType, table), "Vtables");
  // Every body compile replaces the function being built; the driver's
  // state comes back when the lowering ends, also on an error.
  auto saved = std::make_tuple(current, currentInfo, entry, locals, volatileSlots, ownerClass);
  StmtResult result;
  for (const ClassSchema* cls : order) {
    if (result = compileClassNeu(*cls); !result) break;
    if (result = compileClassInit(*cls); !result) break;
    for (const MethodDecl& m : cls->OwnMethods) {
      if (result = compileClassMethod(*cls, m); !result) break;
    }
    if (!result) break;
  }
  std::tie(current, currentInfo, entry, locals, volatileSlots, ownerClass) = saved;
  ctorContext.reset();
  return result;
}

StmtResult Compiler::compileClassNeu(const ClassSchema& cls) {
  ClassIR& ir = classIR.at(cls.Name);
  current = ir.ctor;
  currentInfo = nullptr;
  locals.clear();
  byteLists.clear();
  cellVars.clear();
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  readDeclaredRecords();
  // The struct's size on the 64-bit target, rounded up: 8 bytes for every
  // plain slot, 16 for a nullable's pair; no field lies further back than
  // this count puts it. Tighter than 16 bytes a slot, so that small
  // objects fill fewer blocks.
  int64_t size = 0;
  const infer::FieldDecl* last = nullptr;
  for (size_t i = 0; i < cls.Fields.size(); i++) {
    size += infer::isNullable(cls.Fields[i].Typ) ? 16 : 8;
    if (ir.fieldSlot[i] + 1 == cls.Fields.size()) last = &cls.Fields[i];
  }
  // An object whose fields hold numbers and truth values only is a block
  // the collector need not clear or scan.
  bool plain = std::all_of(cls.Fields.begin(), cls.Fields.end(),
                           [](const infer::FieldDecl& f) { return holdsNoHandle(f.Typ); });
  // The collector does not scan a scanned block's last word: a handle in
  // the last field takes a spare word behind it.
  if (last != nullptr && !holdsNoHandle(last->Typ)) size += 8;
  // A failed allocation ends the program in the runtime: no test here.
  ::llvm::CallInst* block =
      b.CreateCall(plain ? br.classNewPlain : br.classNew,
                   {b.getInt64(static_cast<uint64_t>(size)), b.getInt32(cls.Tag)});
  block->addRetAttr(::llvm::Attribute::getWithDereferenceableBytes(
      ctx, static_cast<uint64_t>(size) + ObjectHeaderBytes));
  ::llvm::Value* h = b.CreatePtrToInt(block, b.getInt64Ty());
  std::vector<::llvm::Value*> args{h};
  for (::llvm::Argument& a : current->args()) args.push_back(&a);
  b.CreateCall(ir.init, args);
  b.CreateRet(h);
  return {};
}

StmtResult Compiler::compileClassInit(const ClassSchema& cls) {
  const parser::FunctionDecl* neu = infer::findNeuMethod(cls);
  if (neu == nullptr) {
    return CompileError{cls.Pos, std::string(msg::NoNeuMethod) + cls.Name};
  }
  ClassIR& ir = classIR.at(cls.Name);
  current = ir.init;
  currentInfo = pi.NeuInfos.find(cls.Name);
  startRetypedLoopVars();
  if (currentInfo == nullptr)
    return CompileError{cls.Pos, std::string(msg::NoNeuMethod) + cls.Name};
  locals.clear();
  byteLists.clear();
  cellVars.clear();
  volatileSlots = neu->Body != nullptr && containsTry(neu->Body->Statements);
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  readDeclaredRecords();
  for (size_t i = 0; i < currentInfo->ParamNames.size(); i++) {
    bindParam(currentInfo->ParamNames[i], currentInfo->Params[i],
              current->getArg(static_cast<unsigned>(i)));
  }
  ownerClass = &cls;
  ctorContext = ConstructorContext{&cls, payloadOf(current->getArg(0), "", cls.Pos, false)};
  StmtResult r;
  if (neu->Body != nullptr) r = compileStatements(neu->Body->Statements);
  ctorContext.reset();
  if (!r) return r;
  b.CreateRetVoid();
  addStackCheck(current, neu->Pos());
  return {};
}

StmtResult Compiler::compileClassMethod(const ClassSchema& cls, const MethodDecl& m) {
  std::string key = infer::methodFuncKey(cls.Name, m.Name);
  current = classMethodFns.at(key);
  currentInfo = pi.Funcs.find(key);
  startRetypedLoopVars();
  locals.clear();
  byteLists.clear();
  cellVars.clear();
  volatileSlots = m.Decl->Body != nullptr && containsTry(m.Decl->Body->Statements);
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  readDeclaredRecords();
  for (size_t i = 0; i < currentInfo->ParamNames.size(); i++) {
    bindParam(currentInfo->ParamNames[i], currentInfo->Params[i],
              current->getArg(static_cast<unsigned>(i)));
  }
  ownerClass = &cls;
  if (m.Decl->Body != nullptr) {
    if (auto r = compileStatements(m.Decl->Body->Statements); !r) return r;
  }
  b.CreateRet(::llvm::Constant::getNullValue(current->getReturnType()));
  addStackCheck(current, m.Decl->Pos());
  return {};
}

// ---- finding classes ----

const infer::VarInfo* Compiler::varInfo(const std::string& name) {
  if (currentInfo != nullptr) {
    if (const infer::VarInfo* v = currentInfo->Vars.find(name)) return v;
  }
  return pi.Top.Vars.find(name);
}

Compiler::ClassResult Compiler::classOfMemberReceiver(const parser::MemberExpression& m) {
  const parser::Expression& x = *m.Target;
  if (x.Kind == NodeKind::ThisExpression) {
    if (ctorContext) return ctorContext->schema;
    if (ownerClass != nullptr) return ownerClass;
    return CompileError{m.Pos(), std::string(msg::ThisOutsideMethod)};
  }
  if (x.Kind == NodeKind::IndexExpression || x.Kind == NodeKind::MemberExpression) {
    if (x.Kind == NodeKind::IndexExpression) return classOfInstanceExpr(x, m.Pos());
    auto inner = classOfInstanceExpr(x, m.Pos());
    if (inner) return inner;
    return CompileError{m.Pos(), std::string(msg::MethodCallNonIdentifier)};
  }
  auto* id = As<parser::Identifier>(&x);
  if (id == nullptr) return CompileError{m.Pos(), std::string(msg::MethodCallNonIdentifier)};
  if (const ClassSchema* cls = pi.ExprClasses.find(*id)) return cls;
  // The walker resolved no class for this variable: its record only words
  // the refusal.
  const infer::VarInfo* v = varInfo(id->Name);
  if (v == nullptr)
    return CompileError{id->Pos(), std::string(msg::UnknownVariableColon) + id->Name};
  if (v->Type == infer::TypClassInstance && !v->ClassName.empty())
    return CompileError{m.Pos(), base::Format(msg::ClassNotFoundQ, v->ClassName)};
  return CompileError{
      m.Pos(), base::Format(msg::NotInstanceTyped, id->Name, infer::brumoTypeUserName(v->Type))};
}

// The object expressions code generation takes the class of: `neu`, `dies`,
// a variable, a field of `dies` or of a variable, and an element of a
// variable's list or of a list field of an object of these forms.
static bool isObjectForm(const parser::Expression& e) {
  switch (e.Kind) {
    case NodeKind::NewExpression:
    case NodeKind::ThisExpression:
    case NodeKind::Identifier:
      return true;
    case NodeKind::MemberExpression: {
      auto* m = As<parser::MemberExpression>(e);
      return !m->Safe && (m->Target->Kind == NodeKind::ThisExpression ||
                          m->Target->Kind == NodeKind::Identifier);
    }
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(e);
      if (ix->Target->Kind == NodeKind::Identifier) return true;
      auto* m = As<parser::MemberExpression>(ix->Target.get());
      return m != nullptr && isObjectForm(*m->Target);
    }
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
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
    case NodeKind::Assignment:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return false;
}

Compiler::ClassResult Compiler::classOfInstanceExpr(const parser::Expression& e,
                                                    const lexer::Position& pos) {
  // The walker found the class of each object it typed; code generation
  // takes the forms below and words the refusal of what it cannot take.
  const ClassSchema* cls = pi.ExprClasses.find(e);
  CompileError generic{pos, std::string(msg::InstanceNeedsIdentifier)};
  switch (e.Kind) {
    case NodeKind::NewExpression: {
      if (cls != nullptr) return cls;
      auto* n = As<parser::NewExpression>(e);
      return CompileError{n->Pos(), base::Format(msg::ClassNotFound, n->ClassName)};
    }
    case NodeKind::ThisExpression:
      if (cls != nullptr) return cls;
      return CompileError{pos, std::string(msg::ThisOutsideMethodOrNeu)};
    case NodeKind::Identifier: {
      if (cls != nullptr) return cls;
      auto* id = As<parser::Identifier>(e);
      const infer::VarInfo* v = varInfo(id->Name);
      if (v == nullptr || v->ClassName.empty()) {
        return CompileError{id->Pos(), base::Format(msg::NotInstance, id->Name)};
      }
      return CompileError{id->Pos(), base::Format(msg::ClassNotFoundQ, v->ClassName)};
    }
    case NodeKind::MemberExpression:
    case NodeKind::IndexExpression:
      if (cls == nullptr || !isObjectForm(e)) return generic;
      return cls;
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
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
    case NodeKind::Assignment:
    case NodeKind::CallExpression:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::SuperCallExpression:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return generic;
}

::llvm::Value* Compiler::payloadOf(::llvm::Value* handle, std::string_view member,
                                   const lexer::Position& pos, bool mayBeNull) {
  if (mayBeNull) {
    raiseIf(b.CreateICmpEQ(handle, b.getInt64(0)), "obj.nichts", br.throwMemberOnNichts,
            {cString(member), line(pos), column(pos)});
  }
  // The struct starts behind the 8-byte header, as brumo_class_payload
  // computes it; inline, since every field access and call needs it.
  ::llvm::Value* block = b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0));
  return b.CreateConstInBoundsGEP1_64(b.getInt8Ty(), block, ObjectHeaderBytes);
}

Compiler::ClassResult Compiler::classOfFieldReceiver(const parser::MemberExpression& m) {
  const parser::Expression& x = *m.Target;
  if (x.Kind == NodeKind::ThisExpression && ctorContext) return ctorContext->schema;
  if (x.Kind == NodeKind::ThisExpression && ownerClass != nullptr) return ownerClass;
  if (x.Kind == NodeKind::IndexExpression || x.Kind == NodeKind::MemberExpression) {
    auto c = classOfInstanceExpr(x, m.Pos());
    if (c || x.Kind == NodeKind::IndexExpression) return c;
    return CompileError{m.Pos(), std::string(msg::MemberNonIdentifier)};
  }
  auto* id = As<parser::Identifier>(&x);
  if (id == nullptr) return CompileError{m.Pos(), std::string(msg::MemberNonIdentifier)};
  if (const ClassSchema* cls = pi.ExprClasses.find(*id)) return cls;
  // The walker resolved no class for this variable: whether it has a
  // record only words the refusal.
  if (varInfo(id->Name) == nullptr) {
    return CompileError{id->Pos(), std::string(msg::UnknownVariableColon) + id->Name};
  }
  return CompileError{m.Pos(), base::Format(msg::NotInstance, id->Name)};
}

base::Result<Compiler::MemberAccess, CompileError> Compiler::resolveMemberAccess(
    const parser::MemberExpression& m) {
  // The walker found the receiver's class of every field access it
  // admitted; the search is left to word the refusal of one it did not.
  const ClassSchema* cls = pi.CallClasses.find(m);
  if (cls == nullptr) {
    auto found = classOfFieldReceiver(m);
    if (!found) return found.error();
    cls = *found;
  }
  const parser::Expression& x = *m.Target;
  ::llvm::Value* structPtr = nullptr;
  if (x.Kind == NodeKind::ThisExpression && ctorContext) {
    structPtr = ctorContext->structPtr;
  } else if (x.Kind == NodeKind::ThisExpression && ownerClass != nullptr) {
    Storage st = storageOf("dies");
    if (st.place == nullptr) return CompileError{m.Pos(), std::string(msg::SuperNoDies)};
    structPtr = payloadOf(load(b.getInt64Ty(), st.place, "dies"), m.Name, m.Pos(), false);
  } else if (x.Kind == NodeKind::IndexExpression || x.Kind == NodeKind::MemberExpression) {
    auto h = compileExpression(x);
    if (!h) return h.error();
    structPtr = payloadOf(h->V, m.Name, m.Pos());
  } else if (auto* id = As<parser::Identifier>(&x)) {
    Storage st = storageOf(id->Name);
    if (st.place == nullptr) {
      return CompileError{id->Pos(), std::string(msg::NoStorageSlot) + id->Name};
    }
    checkDeclared(*id, false);
    structPtr = payloadOf(load(b.getInt64Ty(), st.place, id->Name), m.Name, m.Pos());
  } else {
    return CompileError{m.Pos(), std::string(msg::MemberNonIdentifier)};
  }
  int index = cls->FieldIndex(m.Name);
  if (index < 0) return infer::makeUnknownFieldError(*cls, m.Name, m.Pos());
  const ClassIR& ir = classIR.at(cls->Name);
  ::llvm::Value* address =
      b.CreateStructGEP(ir.object, structPtr, ir.fieldSlot[static_cast<size_t>(index)]);
  return MemberAccess{cls, &cls->Fields[static_cast<size_t>(index)], address, structPtr};
}

// The four bytes behind the tag hold the stored bits.
static constexpr int64_t StoredBitsOffset = 4 - static_cast<int64_t>(ObjectHeaderBytes);

void Compiler::markStored(const infer::FieldDecl& f, ::llvm::Value* object) {
  if (f.StoredBit < 0) return;
  ::llvm::Value* at = b.CreateConstInBoundsGEP1_64(b.getInt8Ty(), object, StoredBitsOffset);
  ::llvm::Value* bits = load(b.getInt32Ty(), at, "stored");
  store(b.CreateOr(bits, b.getInt32(1U << f.StoredBit)), at);
}

// Branches to a new block "no" when the object's bit of the field is clear
// and gives that block; the builder goes on in the block where it is set.
::llvm::BasicBlock* Compiler::branchUnstored(const infer::FieldDecl& f, ::llvm::Value* object) {
  ::llvm::Value* at = b.CreateConstInBoundsGEP1_64(b.getInt8Ty(), object, StoredBitsOffset);
  ::llvm::Value* bits = load(b.getInt32Ty(), at, "stored");
  ::llvm::Value* set = b.CreateAnd(bits, b.getInt32(1U << f.StoredBit));
  BlockFamily fam = blocks("stored");
  ::llvm::BasicBlock* none = fam("no");
  ::llvm::BasicBlock* ok = fam("yes");
  b.CreateCondBr(b.CreateICmpEQ(set, b.getInt32(0)), none, ok);
  b.SetInsertPoint(ok);
  return none;
}

void Compiler::checkStored(const ClassSchema& cls, const infer::FieldDecl& f, ::llvm::Value* object,
                           const lexer::Position& pos) {
  if (f.StoredBit < 0) return;
  ::llvm::BasicBlock* bad = branchUnstored(f, object);
  ::llvm::BasicBlock* ok = b.GetInsertBlock();
  // The interpreters read nichts there, which stops them at its first use
  // in nearly every place a built program could put it; the built program
  // stops at the read itself.
  b.SetInsertPoint(bad);
  b.CreateCall(
      declare(RuntimeFn::brumo_throw_field_unset),
      {cString(writtenName(cls.Name)), cString(writtenName(f.Name)), line(pos), column(pos)});
  b.CreateCall(br.defaultUnwind);
  b.CreateUnreachable();
  b.SetInsertPoint(ok);
}

// ---- creation, fields and calls ----

ExprResult Compiler::compileClassArgs(const std::vector<parser::ExpressionPtr>& args,
                                      const std::vector<BrumoType>& params,
                                      std::vector<::llvm::Value*>& out) {
  for (size_t i = 0; i < args.size(); i++) {
    auto a = compileArgument(i < params.size() ? params[i] : infer::TypUnbekannt, *args[i]);
    if (!a) return a;
    out.push_back(a->V);
  }
  return Typed{};
}

ExprResult Compiler::compileNewExpression(const parser::NewExpression& n) {
  auto it = classIR.find(n.ClassName);
  const ClassSchema* cls = pi.Classes.find(n.ClassName);
  if (it == classIR.end() || cls == nullptr) {
    return CompileError{n.Pos(), base::Format(msg::NoConstructor, n.ClassName)};
  }
  std::vector<BrumoType> params;
  for (const infer::ClassParamDecl& p : cls->NeuParams) params.push_back(p.Typ);
  std::vector<::llvm::Value*> args;
  if (auto r = compileClassArgs(n.Args, params, args); !r) return r;
  return Typed{b.CreateCall(it->second.ctor, args), infer::TypClassInstance};
}

ExprResult Compiler::compileMemberRead(const parser::MemberExpression& m) {
  if (auto* id = As<parser::Identifier>(m.Target.get())) {
    if (isCatchVar(*id)) {
      auto h = compileIdentifier(*id);
      if (!h) return h;
      if (m.Name == "nachricht")
        return Typed{b.CreateCall(caughtMessageFn(m), {h->V}), inferExprType(m)};
      return Typed{b.CreateCall(caughtPositionFn(m.Name), {h->V}), inferExprType(m)};
    }
  }
  auto acc = resolveMemberAccess(m);
  if (!acc) return acc.error();
  // In a neu body the inference knows which reads of dies's fields follow
  // their store; elsewhere the class says whether any object may lack it.
  bool onDies = m.Target->Kind == NodeKind::ThisExpression;
  bool unsure = false;
  if (onDies && ctorContext) {
    unsure = pi.UnsureCtorReads.count(&m) != 0;
  } else if (pi.MapLookupFieldReads.count(&m) == 0) {
    // A method that may run while its object is built tests every field
    // that may lack a value then.
    unsure = acc->field->ReadChecked ||
             (onDies && acc->field->StoredBit >= 0 && currentInfo != nullptr &&
              pi.ConstructionMethods.count(currentInfo->Name) != 0);
  }
  if (unsure) checkStored(*acc->cls, *acc->field, acc->object, m.Pos());
  // The walker typed the read by the field it reaches.
  BrumoType t = inferExprType(m);
  return Typed{load(slotType(t), acc->address, m.Name), t};
}

ExprResult Compiler::compileMemberWrite(const parser::MemberExpression& m, Typed value) {
  auto acc = resolveMemberAccess(m);
  if (!acc) return acc.error();
  ::llvm::Value* v = convertTo(acc->field->Typ, value);
  store(v, acc->address);
  markStored(*acc->field, acc->object);
  return Typed{v, acc->field->Typ};
}

::llvm::Value* Compiler::emitMethodCall(const ClassSchema& cls, const MethodDecl& m,
                                        ::llvm::Value* handle, std::vector<::llvm::Value*> args) {
  ::llvm::Function* impl = classMethodFns.at(infer::methodFuncKey(m.DefiningClass, m.Name));
  args.insert(args.begin(), handle);
  // The whole program is known: when no subclass of the static class puts
  // another function into the slot, the call goes straight to the one
  // there is, and the optimiser may inline it.
  bool single = true;
  for (auto& [name, other] : pi.Classes) {
    if (!descendsFrom(&other, &cls)) continue;
    for (const MethodDecl& x : other.Methods) {
      if (x.Slot == m.Slot && x.DefiningClass != m.DefiningClass) single = false;
    }
  }
  if (single) return b.CreateCall(impl, args);
  ::llvm::Value* block = b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* row = b.CreateZExt(
      b.CreateSub(b.CreateLoad(b.getInt32Ty(), block, "tag"), b.getInt32(infer::ClassTagBase)),
      b.getInt64Ty());
  ::llvm::Value* fn = b.CreateLoad(
      ::llvm::PointerType::get(ctx, 0),
      b.CreateInBoundsGEP(vtablesType, vtables,
                          {b.getInt64(0), row, b.getInt64(static_cast<uint64_t>(m.Slot))}));
  return b.CreateCall(impl->getFunctionType(), fn, args);
}

ExprResult Compiler::compileMethodCall(const parser::CallExpression& c,
                                       const parser::MemberExpression& m) {
  // The walker found the receiver's class of every method call it admitted;
  // the search is left to word the refusal of one it did not.
  const ClassSchema* cls = pi.CallClasses.find(c);
  if (cls == nullptr) {
    auto found = classOfMemberReceiver(m);
    if (!found) return found.error();
    cls = *found;
  }
  const MethodDecl* md = cls->MethodByName(m.Name);
  if (md == nullptr) return infer::makeUnknownMethodError(*cls, m.Name, m.Pos());
  ::llvm::Value* handle = nullptr;
  bool isThis = m.Target->Kind == NodeKind::ThisExpression;
  if (isThis) {
    Storage st = storageOf("dies");
    if (st.place == nullptr) return CompileError{m.Pos(), std::string(msg::ThisOutsideMethod)};
    handle = load(b.getInt64Ty(), st.place, "dies");
  } else {
    auto h = compileExpression(*m.Target);
    if (!h) return h;
    handle = h->V;
    payloadOf(handle, m.Name, m.Pos());
  }
  std::vector<::llvm::Value*> args;
  if (auto r = compileClassArgs(c.Args, *md->Params, args); !r) return r;
  ::llvm::Value* v = emitMethodCall(*cls, *md, handle, std::move(args));
  return Typed{v, inferExprType(c)};
}

// ---- built-ins and comparisons ----

bool Compiler::isCatchVar(const parser::Expression& e) {
  auto* id = As<parser::Identifier>(&e);
  if (id == nullptr || currentInfo == nullptr) return false;
  const infer::VarInfo* v = varInfo(id->Name);
  return v != nullptr && v->IsCatchVar && v->ClassName.empty();
}

ExprResult Compiler::instanceText(const ClassSchema& cls, ::llvm::Value* handle) {
  if (const MethodDecl* m = cls.MethodByName("als_text")) {
    // An object not set yet shows as nichts, as the interpreters show it.
    ::llvm::BasicBlock* from = b.GetInsertBlock();
    BlockFamily fam = blocks("text");
    ::llvm::BasicBlock* live = fam("obj");
    ::llvm::BasicBlock* done = fam("done");
    auto none = compileString(msg::NichtsText);
    if (!none) return none;
    from = b.GetInsertBlock();
    b.CreateCondBr(b.CreateICmpEQ(handle, b.getInt64(0)), done, live);
    b.SetInsertPoint(live);
    ::llvm::Value* t = emitMethodCall(cls, *m, handle, {});
    ::llvm::BasicBlock* liveEnd = b.GetInsertBlock();
    b.CreateBr(done);
    b.SetInsertPoint(done);
    ::llvm::PHINode* phi = b.CreatePHI(b.getInt64Ty(), 2);
    phi->addIncoming(none->V, from);
    phi->addIncoming(t, liveEnd);
    return Typed{phi, infer::TypBoxedString};
  }
  const ClassIR& ir = classIR.at(cls.Name);
  ::llvm::Value* h = b.CreateCall(br.stringCreate, {ir.defaultText, b.getInt64(ir.nameSize + 2)});
  return Typed{h, infer::TypBoxedString};
}

ExprResult Compiler::objectText(const ClassSchema& cls, ::llvm::Value* handle) {
  std::vector<const ClassSchema*> family;
  for (const ClassSchema* c : classesByIndex(pi)) {
    if (descendsFrom(c, &cls)) family.push_back(c);
  }
  if (family.size() == 1) return instanceText(cls, handle);
  // The object's own class shows it: its als_text, or "<Klasse>" with its
  // own name; no object shows as nichts.
  auto none = compileString(msg::NichtsText);
  if (!none) return none;
  ::llvm::BasicBlock* from = b.GetInsertBlock();
  BlockFamily fam = blocks("text");
  ::llvm::BasicBlock* live = fam("obj");
  ::llvm::BasicBlock* done = fam("done");
  b.CreateCondBr(b.CreateICmpEQ(handle, b.getInt64(0)), done, live);
  b.SetInsertPoint(live);
  ::llvm::Value* tag = tagOf(handle);
  ::llvm::SwitchInst* sw = b.CreateSwitch(tag, done);
  std::vector<std::pair<::llvm::Value*, ::llvm::BasicBlock*>> texts;
  for (const ClassSchema* c : family) {
    ::llvm::BasicBlock* arm = fam("class");
    if (c == &cls) {
      sw->setDefaultDest(arm);
    } else {
      sw->addCase(b.getInt32(c->Tag), arm);
    }
    b.SetInsertPoint(arm);
    ::llvm::Value* t = nullptr;
    if (const MethodDecl* m = c->MethodByName("als_text")) {
      t = b.CreateCall(classMethodFns.at(infer::methodFuncKey(m->DefiningClass, m->Name)),
                       {handle});
    } else {
      const ClassIR& ir = classIR.at(c->Name);
      t = b.CreateCall(br.stringCreate, {ir.defaultText, b.getInt64(ir.nameSize + 2)});
    }
    texts.emplace_back(t, b.GetInsertBlock());
    b.CreateBr(done);
  }
  b.SetInsertPoint(done);
  ::llvm::PHINode* phi = b.CreatePHI(b.getInt64Ty(), texts.size() + 1);
  phi->addIncoming(none->V, from);
  for (auto& [t, at] : texts) phi->addIncoming(t, at);
  return Typed{phi, infer::TypBoxedString};
}

// A function of a caught handle that dispatches on the tag: one case per
// class, `other` for an error of the runtime. Built once, on first use.
::llvm::Function* Compiler::caughtSwitch(
    std::string_view name,
    const std::function<::llvm::Value*(const ClassSchema&, ::llvm::Value*)>& perClass,
    const std::function<::llvm::Value*(::llvm::Value*)>& other) {
  auto saved = std::make_tuple(current, currentInfo, entry, locals, volatileSlots, ownerClass);
  ::llvm::BasicBlock* savedBlock = b.GetInsertBlock();
  current =
      ::llvm::Function::Create(::llvm::FunctionType::get(b.getInt64Ty(), {b.getInt64Ty()}, false),
                               ::llvm::GlobalValue::InternalLinkage, ::llvm::StringRef(name), *mod);
  ::llvm::Function* fn = current;
  currentInfo = nullptr;
  ownerClass = nullptr;
  entry = ::llvm::BasicBlock::Create(ctx, "entry", current);
  b.SetInsertPoint(entry);
  ::llvm::Value* h = current->getArg(0);
  BlockFamily fam = blocks("caught");
  ::llvm::BasicBlock* otherBlock = fam("other");
  ::llvm::BasicBlock* isObj = fam("obj");
  b.CreateCondBr(b.CreateICmpEQ(h, b.getInt64(0)), otherBlock, isObj);
  b.SetInsertPoint(isObj);
  ::llvm::Value* tag = tagOf(h);
  ::llvm::SwitchInst* sw = b.CreateSwitch(tag, otherBlock);
  for (const ClassSchema* cls : classesByIndex(pi)) {
    ::llvm::BasicBlock* bb = fam("class." + std::to_string(cls->Tag));
    sw->addCase(b.getInt32(cls->Tag), bb);
    b.SetInsertPoint(bb);
    b.CreateRet(perClass(*cls, h));
  }
  b.SetInsertPoint(otherBlock);
  b.CreateRet(other(h));
  std::tie(current, currentInfo, entry, locals, volatileSlots, ownerClass) = saved;
  if (savedBlock != nullptr) b.SetInsertPoint(savedBlock);
  return fn;
}

// An object of a class shows through its als_text or as "<Klasse>", an
// error of the runtime as its message.
::llvm::Function* Compiler::caughtTextFn() {
  if (caughtText == nullptr) {
    caughtText = caughtSwitch(
        "brumo.caught.text",
        [&](const ClassSchema& cls, ::llvm::Value* h) {
          auto t = instanceText(cls, h);
          return t ? t->V : b.getInt64(0);
        },
        [&](::llvm::Value* h) { return b.CreateCall(br.textFehler, {h}); });
  }
  return caughtText;
}

// The field `name` of a caught object, loaded; null when its class has no
// such field. A field that may hold no value yet makes the function being
// built return the text "nichts" when it holds none (`nichtsIfUnset`), or
// stops the program.
const infer::FieldDecl* Compiler::caughtField(const ClassSchema& cls, ::llvm::Value* h,
                                              std::string_view name, ::llvm::Value*& value,
                                              bool nichtsIfUnset) {
  int index = cls.FieldIndex(std::string(name));
  if (index < 0) return nullptr;
  const infer::FieldDecl* f = &cls.Fields[static_cast<size_t>(index)];
  ::llvm::Value* payload = payloadOf(h, name, lexer::Position{}, false);
  if (f->ReadChecked && nichtsIfUnset) {
    auto nichts = compileString(msg::NichtsText);
    if (!nichts) return nullptr;
    ::llvm::BasicBlock* none = branchUnstored(*f, payload);
    ::llvm::BasicBlock* ok = b.GetInsertBlock();
    b.SetInsertPoint(none);
    b.CreateRet(nichts->V);
    b.SetInsertPoint(ok);
  } else if (f->ReadChecked) {
    checkStored(cls, *f, payload, lexer::Position{});
  }
  const ClassIR& ir = classIR.at(cls.Name);
  ::llvm::Value* address =
      b.CreateStructGEP(ir.object, payload, ir.fieldSlot[static_cast<size_t>(index)]);
  value = load(slotType(f->Typ), address, name);
  return f;
}

// `nachricht` of a caught value: an error's message, or what the thrown
// object keeps in its field of that name, shown as text ("nichts" when its
// class has none), as the interpreters read the field.
::llvm::Function* Compiler::caughtMessageFn(const parser::Node& at) {
  if (caughtMessage == nullptr) {
    caughtMessage = caughtSwitch(
        "brumo.caught.nachricht",
        [&](const ClassSchema& cls, ::llvm::Value* h) -> ::llvm::Value* {
          ::llvm::Value* v = nullptr;
          // A message field that holds no value yet shows as the
          // interpreters show it.
          const infer::FieldDecl* f = caughtField(cls, h, "nachricht", v, true);
          ExprResult t = CompileError{at.Pos(), {}};
          if (f == nullptr) {
            t = compileString(msg::NichtsText);
          } else if (f->Typ == infer::TypClassInstance || f->Typ == infer::TypNullableClass) {
            const ClassSchema* held = pi.Classes.find(f->ClassName);
            if (held != nullptr) t = objectText(*held, v);
          } else if (infer::isBoxedList(f->Typ) || infer::isBoxedMap(f->Typ)) {
            // A list or map shows as the interpreters show it, through its
            // boxed form.
            auto boxed = boxValueForHeterogeneousMap(f->Typ, v, at.Pos());
            if (boxed) t = textOf(at, Typed{*boxed, infer::TypBoxedValue});
          } else {
            t = textOf(at, Typed{v, f->Typ});
          }
          if (t) return t->V;
          return b.CreateCall(br.fehlerNachricht, {h});
        },
        [&](::llvm::Value* h) { return b.CreateCall(br.fehlerNachricht, {h}); });
  }
  return caughtMessage;
}

// `zeile` and `spalte` of a caught value: an error's position, or the
// thrown object's ganz field of that name (0 when it has none).
::llvm::Function* Compiler::caughtPositionFn(const std::string& name) {
  ::llvm::Function*& fn = name == "zeile" ? caughtLine : caughtColumn;
  if (fn == nullptr) {
    ::llvm::Function* runtime = name == "zeile" ? br.fehlerZeile : br.fehlerSpalte;
    fn = caughtSwitch(
        "brumo.caught." + name,
        [&](const ClassSchema& cls, ::llvm::Value* h) -> ::llvm::Value* {
          ::llvm::Value* v = nullptr;
          const infer::FieldDecl* f = caughtField(cls, h, name, v);
          return f != nullptr && f->Typ == infer::TypGanzI64 ? v : b.getInt64(0);
        },
        [&](::llvm::Value* h) { return b.CreateCall(runtime, {h}); });
  }
  return fn;
}

::llvm::Function* Compiler::caughtTypFn() {
  if (caughtTyp == nullptr) {
    caughtTyp = caughtSwitch(
        "brumo.caught.typ",
        [&](const ClassSchema& cls, ::llvm::Value*) -> ::llvm::Value* {
          const ClassIR& ir = classIR.at(cls.Name);
          return b.CreateCall(br.stringCreate, {ir.name, b.getInt64(ir.nameSize)});
        },
        [&](::llvm::Value*) {
          auto word = compileString(msg::FehlerTypeWord);
          return word ? word->V : b.getInt64(0);
        });
  }
  return caughtTyp;
}

ExprResult Compiler::compileSagInstance(const parser::Expression& arg, Typed v,
                                        const lexer::Position& pos) {
  ::llvm::Value* text = nullptr;
  if (isCatchVar(arg)) {
    text = b.CreateCall(caughtTextFn(), {v.V});
  } else {
    auto cls = classOfInstanceExpr(arg, pos);
    if (!cls) return cls.error();
    auto t = objectText(**cls, v.V);
    if (!t) return t;
    text = t->V;
  }
  b.CreateCall(br.sagText, {text});
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

::llvm::Value* Compiler::classNames(int64_t& count) {
  std::vector<const ClassSchema*> order = classesByIndex(pi);
  count = static_cast<int64_t>(order.size());
  if (classNameTable == nullptr) {
    ::llvm::Type* ptr = ::llvm::PointerType::get(ctx, 0);
    std::vector<::llvm::Constant*> names;
    for (const ClassSchema* cls : order) names.push_back(classIR.at(cls->Name).name);
    auto* type = ::llvm::ArrayType::get(ptr, names.size());
    classNameTable =
        new ::llvm::GlobalVariable(*mod, type, true, ::llvm::GlobalValue::PrivateLinkage,
                                   ::llvm::ConstantArray::get(type, names), ".brumo_class_names");
  }
  return classNameTable;
}

ExprResult Compiler::compileSagObjects(Typed list) {
  int64_t count = 0;
  ::llvm::Value* names = classNames(count);
  b.CreateCall(br.sagListObjects, {list.V, names, b.getInt64(count)});
  return Typed{b.getInt64(0), infer::TypGanzI64};
}

ExprResult Compiler::compileSortObjects(const parser::CallExpression& c, const std::string& func,
                                        Typed list) {
  int64_t count = 0;
  ::llvm::Value* names = classNames(count);
  ::llvm::Value* sorted =
      b.CreateCall(declare(RuntimeFn::brumo_liste_objekte_sortiert),
                   {list.V, names, b.getInt64(count), line(c.Pos()), column(c.Pos())});
  checkPending();
  if (func == "sortiere") return Typed{b.getInt64(0), infer::TypNichts};
  // The sorted copy comes back as the list went in; the call has the
  // walker's type.
  return coerce(inferExprType(c, list.T), Typed{sorted, list.T}, c.Pos());
}

ExprResult Compiler::compileLaengeInstance(const parser::Expression& arg, Typed v,
                                           const lexer::Position& pos) {
  auto cls = classOfInstanceExpr(arg, pos);
  if (!cls) return cls.error();
  const MethodDecl* m = (*cls)->MethodByName("länge");
  if (m == nullptr) {
    return CompileError{pos, base::Format(msg::LaengeNoMagic, (*cls)->Name, (*cls)->Name)};
  }
  payloadOf(v.V, "länge", pos);
  return Typed{emitMethodCall(**cls, *m, v.V, {}), infer::TypGanzI64};
}

ExprResult Compiler::compileTyp(const parser::CallExpression& c) {
  if (c.Args.size() != 1) return CompileError{c.Pos(), std::string(msg::TypOneArgument)};
  const parser::Expression& arg = *c.Args[0];
  if (inferExprType(arg) == infer::TypBoxedValue) {
    auto v = compileExpression(arg);
    if (!v) return v;
    return Typed{b.CreateCall(br.wertTyp, {v->V}), infer::TypBoxedString};
  }
  std::string name;
  if (auto* n = As<parser::NewExpression>(&arg)) {
    name = n->ClassName;
  } else if (auto* id = As<parser::Identifier>(&arg)) {
    if (isCatchVar(arg)) {
      auto h = compileIdentifier(*id);
      if (!h) return h;
      return Typed{b.CreateCall(caughtTypFn(), {h->V}), infer::TypBoxedString};
    }
    const ClassSchema* cls = pi.ExprClasses.find(arg);
    if (cls == nullptr) return CompileError{id->Pos(), base::Format(msg::TypNotInstance, id->Name)};
    name = cls->Name;
    if (inferExprType(arg) == infer::TypClassInstance && hasSubclasses(*cls)) {
      auto h = compileIdentifier(*id);
      if (!h) return h;
      auto [cname, size] = objectClassCName(*cls, h->V);
      return Typed{b.CreateCall(br.stringCreate, {cname, size}), infer::TypBoxedString};
    }
    // The name needs no read of the object, but a variable whose
    // declaration never ran still stops here.
    if (storageOf(id->Name).place != nullptr) checkDeclared(*id, false);
  } else {
    return CompileError{c.Pos(), std::string(msg::TypNeedsInstance)};
  }
  auto it = classIR.find(name);
  if (it == classIR.end()) return CompileError{{}, std::string(msg::NoClassNameText) + name};
  return Typed{b.CreateCall(br.stringCreate, {it->second.name, b.getInt64(it->second.nameSize)}),
               infer::TypBoxedString};
}

bool Compiler::hasSubclasses(const ClassSchema& cls) {
  for (auto& [name, other] : pi.Classes) {
    if (other.Parent == &cls) return true;
  }
  return false;
}

std::pair<::llvm::Value*, ::llvm::Value*> Compiler::objectClassCName(const ClassSchema& cls,
                                                                     ::llvm::Value* handle) {
  // The tag is read from the object; without one (handle 0) from a constant
  // that holds the static class's tag, so no branch is needed.
  auto* staticTag =
      new ::llvm::GlobalVariable(*mod, b.getInt32Ty(), true, ::llvm::GlobalValue::PrivateLinkage,
                                 b.getInt32(cls.Tag), ".brumo_static_tag");
  ::llvm::Value* block = b.CreateIntToPtr(handle, ::llvm::PointerType::get(ctx, 0));
  ::llvm::Value* at = b.CreateSelect(b.CreateICmpEQ(handle, b.getInt64(0)), staticTag, block);
  ::llvm::Value* tag = b.CreateLoad(b.getInt32Ty(), at, "tag");
  ::llvm::Value* name = classIR.at(cls.Name).name;
  ::llvm::Value* size = b.getInt64(classIR.at(cls.Name).nameSize);
  for (const ClassSchema* k : classesByIndex(pi)) {
    if (k == &cls || !descendsFrom(k, &cls)) continue;
    ::llvm::Value* is = b.CreateICmpEQ(tag, b.getInt32(k->Tag));
    name = b.CreateSelect(is, classIR.at(k->Name).name, name);
    size = b.CreateSelect(is, b.getInt64(classIR.at(k->Name).nameSize), size);
  }
  return {name, size};
}

::llvm::Value* Compiler::hasLayoutOf(const ClassSchema& cls, ::llvm::Value* handle) {
  ::llvm::Value* tag = tagOf(handle);
  ::llvm::Value* ok = b.getFalse();
  for (auto& [name, other] : pi.Classes) {
    if (descendsFrom(&other, &cls)) ok = b.CreateOr(ok, b.CreateICmpEQ(tag, b.getInt32(other.Tag)));
  }
  return ok;
}

const MethodDecl* Compiler::comparisonMethod(const ClassSchema& cls, bool equality) {
  // Without gleicht, equality asks vergleicht_mit for 0.
  const MethodDecl* m = equality ? cls.MethodByName("gleicht") : nullptr;
  return m != nullptr ? m : cls.MethodByName("vergleicht_mit");
}

std::optional<CompileError> Compiler::magicGuardCanFail(const parser::BinaryOp& op,
                                                        const ClassSchema& left, bool equality) {
  // callMagicGuarded passes a right object to a method only when it has the
  // layout of the method's declaring class, and takes another path otherwise;
  // the interpreters call the method anyway. So every class the right operand
  // can hold must descend from every declaring class the left one can reach.
  auto right = classOfInstanceExpr(*op.Right, op.Pos());
  for (const ClassSchema* c : classesByIndex(pi)) {
    if (!descendsFrom(c, &left)) continue;
    const MethodDecl* m = comparisonMethod(*c, equality);
    if (m == nullptr) continue;
    const ClassSchema* declaring = pi.Classes.find(m->DefiningClass);
    std::string bad;
    if (!right) {
      bad = std::string(msg::MagicCompareUnknown);
    } else {
      for (const ClassSchema* k : classesByIndex(pi)) {
        if (descendsFrom(k, *right) && !descendsFrom(k, declaring)) {
          bad = base::Format(msg::MagicCompareRight, k->Name);
          break;
        }
      }
    }
    if (bad.empty()) continue;
    return CompileError{op.Pos(), base::Format(msg::MagicCompareClass, op.Op, m->DefiningClass,
                                               m->Name, m->DefiningClass, bad)};
  }
  return std::nullopt;
}

::llvm::Value* Compiler::callMagicGuarded(const ClassSchema& cls, bool equality, ::llvm::Value* l,
                                          ::llvm::Value* r, ::llvm::BasicBlock* other) {
  // The left object's own class picks the method; each method is called only
  // with a right object of its declaring class's layout, the class its
  // parameter stands for.
  struct Arm {
    const MethodDecl* method;
    std::vector<int32_t> tags;
  };
  std::vector<Arm> arms;
  size_t classes = 0;
  for (const ClassSchema* c : classesByIndex(pi)) {
    if (!descendsFrom(c, &cls)) continue;
    classes++;
    const MethodDecl* m = comparisonMethod(*c, equality);
    if (m == nullptr) continue;
    auto it = std::find_if(arms.begin(), arms.end(), [&](const Arm& a) {
      return a.method->DefiningClass == m->DefiningClass && a.method->Name == m->Name;
    });
    if (it == arms.end()) it = arms.insert(arms.end(), Arm{m, {}});
    it->tags.push_back(c->Tag);
  }
  BlockFamily fam = blocks("magic");
  auto guardedCall = [&](const MethodDecl& m) -> ::llvm::Value* {
    ::llvm::BasicBlock* call = fam("call");
    b.CreateCondBr(hasLayoutOf(*pi.Classes.find(m.DefiningClass), r), call, other);
    b.SetInsertPoint(call);
    ::llvm::Value* v =
        b.CreateCall(classMethodFns.at(infer::methodFuncKey(m.DefiningClass, m.Name)), {l, r});
    if (equality && m.Name != "gleicht") return b.CreateICmpEQ(v, b.getInt64(0));
    return v;
  };
  if (arms.size() == 1 && arms[0].tags.size() == classes) return guardedCall(*arms[0].method);
  ::llvm::Value* tag = tagOf(l);
  ::llvm::SwitchInst* sw = b.CreateSwitch(tag, other);
  ::llvm::BasicBlock* join = fam("join");
  std::vector<std::pair<::llvm::Value*, ::llvm::BasicBlock*>> results;
  for (const Arm& a : arms) {
    ::llvm::BasicBlock* arm = fam("arm");
    for (int32_t t : a.tags) sw->addCase(b.getInt32(t), arm);
    b.SetInsertPoint(arm);
    ::llvm::Value* v = guardedCall(*a.method);
    results.emplace_back(v, b.GetInsertBlock());
    b.CreateBr(join);
  }
  b.SetInsertPoint(join);
  ::llvm::PHINode* phi = b.CreatePHI(results.front().first->getType(), results.size());
  for (auto& [v, from] : results) phi->addIncoming(v, from);
  return phi;
}

ExprResult Compiler::compileInstanceComparison(const parser::BinaryOp& op, Typed l, Typed r) {
  auto cls = classOfInstanceExpr(*op.Left, op.Pos());
  if (!cls) return cls.error();
  const parser::Operator o = op.Code;
  bool equality = o == parser::Operator::Eq || o == parser::Operator::NotEq;
  bool ordering = parser::IsOrdering(o);
  if (!equality && !ordering) {
    return CompileError{op.Pos(), base::Format(msg::InstanceOperator, op.Op)};
  }
  auto result = [](::llvm::Value* v) { return Typed{v, infer::TypBoolI1}; };
  if (equality) {
    bool anyMagic = false;
    for (auto& [name, other] : pi.Classes) {
      if (descendsFrom(&other, *cls) && comparisonMethod(other, true) != nullptr) anyMagic = true;
    }
    if (!anyMagic) {
      return result(o == parser::Operator::Eq ? b.CreateICmpEQ(l.V, r.V)
                                              : b.CreateICmpNE(l.V, r.V));
    }
    if (auto refused = magicGuardCanFail(op, **cls, true)) return *refused;
    // gleicht (or vergleicht_mit) sees only objects of its own layout, which
    // magicGuardCanFail has made sure of; with no object on either side, or
    // a class without either method, the handles decide.
    BlockFamily fam = blocks("eq");
    ::llvm::BasicBlock* check = fam("check");
    ::llvm::BasicBlock* handles = fam("handles");
    ::llvm::BasicBlock* done = fam("done");
    ::llvm::Value* same = b.CreateICmpEQ(l.V, r.V);
    ::llvm::Value* anyNull =
        b.CreateOr(b.CreateICmpEQ(l.V, b.getInt64(0)), b.CreateICmpEQ(r.V, b.getInt64(0)));
    b.CreateCondBr(anyNull, handles, check);
    b.SetInsertPoint(check);
    ::llvm::Value* eq = callMagicGuarded(**cls, true, l.V, r.V, handles);
    ::llvm::BasicBlock* callEnd = b.GetInsertBlock();
    b.CreateBr(done);
    b.SetInsertPoint(handles);
    b.CreateBr(done);
    b.SetInsertPoint(done);
    ::llvm::PHINode* phi = b.CreatePHI(b.getInt1Ty(), 2);
    phi->addIncoming(same, handles);
    phi->addIncoming(eq, callEnd);
    return result(o == parser::Operator::Eq ? static_cast<::llvm::Value*>(phi) : b.CreateNot(phi));
  }
  const MethodDecl* m = (*cls)->MethodByName("vergleicht_mit");
  if (m == nullptr) {
    return CompileError{op.Pos(),
                        base::Format(msg::NoVergleichtMit, (*cls)->Name, op.Op, (*cls)->Name)};
  }
  if (auto refused = magicGuardCanFail(op, **cls, false)) return *refused;
  payloadOf(l.V, "vergleicht_mit", op.Pos());
  // An ordering with nichts on the right is a catchable error (and so would
  // be one with an object of another layout, which magicGuardCanFail refuses).
  ::llvm::Value* rightNull = b.CreateICmpEQ(r.V, b.getInt64(0));
  BlockFamily fam = blocks("ord");
  ::llvm::BasicBlock* check = fam("check");
  ::llvm::BasicBlock* bad = fam("bad");
  b.CreateCondBr(rightNull, bad, check);
  b.SetInsertPoint(check);
  ::llvm::Value* c = callMagicGuarded(**cls, false, l.V, r.V, bad);
  ::llvm::BasicBlock* call = b.GetInsertBlock();
  b.SetInsertPoint(bad);
  // The right object's class, by its tag; nichts for none.
  ::llvm::BasicBlock* named = fam("name");
  ::llvm::BasicBlock* report = fam("report");
  b.CreateCondBr(rightNull, report, named);
  b.SetInsertPoint(named);
  ::llvm::Value* tag = tagOf(r.V);
  ::llvm::Value* name = cString(imsg::UnknownClassWords);
  for (const ClassSchema* k : classesByIndex(pi)) {
    name = b.CreateSelect(b.CreateICmpEQ(tag, b.getInt32(k->Tag)), classIR.at(k->Name).name, name);
  }
  b.CreateBr(report);
  b.SetInsertPoint(report);
  ::llvm::PHINode* shownRight = b.CreatePHI(::llvm::PointerType::get(ctx, 0), 2);
  shownRight->addIncoming(cString(msg::NichtsText), bad);
  shownRight->addIncoming(name, named);
  // The class named on the left is the left object's own.
  ::llvm::Value* leftName = objectClassCName(**cls, l.V).first;
  b.CreateCall(br.throwCompareClasses,
               {leftName, cString(op.Op), shownRight, line(op.Pos()), column(op.Pos())});
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(call);
  ::llvm::Value* zero = b.getInt64(0);
  if (o == parser::Operator::Less) return result(b.CreateICmpSLT(c, zero));
  if (o == parser::Operator::Greater) return result(b.CreateICmpSGT(c, zero));
  if (o == parser::Operator::LessEq) return result(b.CreateICmpSLE(c, zero));
  return result(b.CreateICmpSGE(c, zero));
}

// ---- super and safe access ----

ExprResult Compiler::compileSuperCall(const parser::SuperCallExpression& s) {
  const ClassSchema* definer = ctorContext ? ctorContext->schema : ownerClass;
  if (definer == nullptr) return CompileError{s.Pos(), std::string(msg::SuperOutside)};
  if (definer->Parent == nullptr) {
    return CompileError{s.Pos(), base::Format(imsg::SuperNoParent, definer->Name)};
  }
  Storage st = storageOf("dies");
  if (st.place == nullptr) return CompileError{s.Pos(), std::string(msg::SuperNoDies)};
  ::llvm::Value* handle = load(b.getInt64Ty(), st.place, "dies");
  const ClassSchema* parent = definer->Parent;
  if (s.Method == "neu") {
    if (!ctorContext) {
      return CompileError{s.Pos(), base::Format(imsg::SuperNeuInMethod, definer->Name)};
    }
    if (s.Args.size() != parent->NeuParams.size()) {
      return CompileError{s.Pos(), base::Format(imsg::SuperNeuArity, parent->NeuParams.size(),
                                                parent->Name, s.Args.size())};
    }
    auto it = classIR.find(parent->Name);
    if (it == classIR.end()) {
      return CompileError{s.Pos(), base::Format(msg::SuperNoInit, parent->Name)};
    }
    std::vector<BrumoType> params;
    for (const infer::ClassParamDecl& p : parent->NeuParams) params.push_back(p.Typ);
    std::vector<::llvm::Value*> args{handle};
    if (auto r = compileClassArgs(s.Args, params, args); !r) return r;
    b.CreateCall(it->second.init, args);
    return Typed{b.getInt64(0), infer::TypGanzI64};
  }
  const MethodDecl* m = infer::lookupSuperMethod(*definer, s.Method);
  if (m == nullptr) return infer::makeUnknownSuperMethodError(*definer, s.Method, s.Pos());
  if (s.Args.size() != m->ParamNames.size()) {
    return CompileError{s.Pos(), base::Format(imsg::SuperArity, s.Method, m->ParamNames.size(),
                                              m->DefiningClass, m->Name, s.Args.size())};
  }
  auto fn = classMethodFns.find(infer::methodFuncKey(m->DefiningClass, m->Name));
  if (fn == classMethodFns.end()) {
    return CompileError{s.Pos(),
                        base::Format(msg::SuperNoFunction, s.Method, m->DefiningClass, m->Name)};
  }
  std::vector<::llvm::Value*> args{handle};
  if (auto r = compileClassArgs(s.Args, *m->Params, args); !r) return r;
  return Typed{b.CreateCall(fn->second, args), inferExprType(s)};
}

// x?.f and x?.m(…): nichts when x holds none; the arguments of a call are
// evaluated only when there is an object.
ExprResult Compiler::compileSafeAccess(const parser::MemberExpression& m,
                                       const parser::CallExpression* c) {
  auto* id = As<parser::Identifier>(m.Target.get());
  if (id == nullptr) return CompileError{m.Pos(), std::string(msg::SafeReceiverIdentifier)};
  const parser::Expression& access = c != nullptr ? static_cast<const parser::Expression&>(*c) : m;
  // The walker resolved the class of every ?Klasse receiver it admitted;
  // the variable's record only words the refusal of one it did not.
  const ClassSchema* cls = pi.CallClasses.find(access);
  if (cls == nullptr) {
    const infer::VarInfo* v = varInfo(id->Name);
    if (v == nullptr || v->Type != infer::TypNullableClass || v->ClassName.empty()) {
      return CompileError{id->Pos(), std::string(msg::SafeReceiverType)};
    }
    return CompileError{m.Pos(), base::Format(msg::ClassNotFound, v->ClassName)};
  }
  Storage st = storageOf(id->Name);
  if (st.place == nullptr) return CompileError{id->Pos(), std::string(msg::SafeNoSlot) + id->Name};
  checkDeclared(*id, false);
  ::llvm::Value* r = load(slotType(infer::TypNullableClass), st.place, id->Name);
  const MethodDecl* md = nullptr;
  int field = -1;
  if (c == nullptr) {
    field = cls->FieldIndex(m.Name);
    if (field < 0) return infer::makeUnknownFieldError(*cls, m.Name, m.Pos());
  } else {
    md = cls->MethodByName(m.Name);
    if (md == nullptr) return infer::makeUnknownMethodError(*cls, m.Name, m.Pos());
  }
  // The walker typed the access as the nullable of what the field holds or
  // the method returns.
  BrumoType result = inferExprType(access);
  int n = ++safeCounter;
  ::llvm::BasicBlock* live =
      ::llvm::BasicBlock::Create(ctx, base::Format("safe.live.%d", n), current);
  ::llvm::BasicBlock* none =
      ::llvm::BasicBlock::Create(ctx, base::Format("safe.nichts.%d", n), current);
  ::llvm::BasicBlock* merge =
      ::llvm::BasicBlock::Create(ctx, base::Format("safe.merge.%d", n), current);
  b.CreateCondBr(b.CreateICmpNE(b.CreateExtractValue(r, 0), b.getInt8(0)), live, none);
  b.SetInsertPoint(live);
  ::llvm::Value* handle = b.CreateExtractValue(r, 1);
  ::llvm::Value* value = nullptr;
  if (c == nullptr) {
    ::llvm::Value* payload = payloadOf(handle, m.Name, m.Pos(), false);
    const infer::FieldDecl& f = cls->Fields[static_cast<size_t>(field)];
    if (f.ReadChecked) checkStored(*cls, f, payload, m.Pos());
    const ClassIR& ir = classIR.at(cls->Name);
    value = load(slotType(infer::elementTypeOfNullable(result)),
                 b.CreateStructGEP(ir.object, payload, ir.fieldSlot[static_cast<size_t>(field)]));
  } else {
    std::vector<::llvm::Value*> args;
    if (auto a = compileClassArgs(c->Args, *md->Params, args); !a) return a;
    value = emitMethodCall(*cls, *md, handle, std::move(args));
  }
  ::llvm::Value* some = nullableOf(result, value);
  ::llvm::BasicBlock* liveEnd = b.GetInsertBlock();
  b.CreateBr(merge);
  b.SetInsertPoint(none);
  ::llvm::Value* nothing = nullableOf(result, nullptr);
  b.CreateBr(merge);
  b.SetInsertPoint(merge);
  ::llvm::PHINode* phi = b.CreatePHI(slotType(result), 2);
  phi->addIncoming(some, liveEnd);
  phi->addIncoming(nothing, none);
  return Typed{phi, result};
}

// wirf: the value becomes the pending error and the nearest versuche takes
// over.
StmtResult Compiler::compileThrow(const parser::ThrowStatement& t) {
  auto v = compileExpression(*t.Value);
  if (!v) return v.error();
  b.CreateCall(br.raise, {v->V});
  b.CreateCall(br.longjmpTop);
  b.CreateUnreachable();
  b.SetInsertPoint(blocks("wirf")("nach"));
  return {};
}

}  // namespace brumo::llvm
