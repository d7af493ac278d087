// compiler_box.cpp — values of type beliebig: boxing typed values where a
// beliebig place takes them, casting boxed values back with the runtime's
// error test, unboxing for typed and nullable parameters, and the static
// type of an expression that these decisions need before code is made.
#include "internal/llvm/compiler_internal.h"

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

std::optional<BrumoType> Compiler::copiesSharedList(BrumoType target, BrumoType from,
                                                    const parser::Expression& value) {
  if (target != infer::TypBoxedListAny) return std::nullopt;
  return existingTypedList(from, value);
}

std::optional<BrumoType> Compiler::existingTypedList(BrumoType t, const parser::Expression& value) {
  if (t >= infer::TypBoxedListGanz && t <= infer::TypBoxedListText && mayHandBackList(value))
    return t;
  return std::nullopt;
}

bool Compiler::mayHandBackList(const parser::Expression& value) {
  switch (value.Kind) {
    case parser::NodeKind::Identifier:
    case parser::NodeKind::MemberExpression:
    case parser::NodeKind::IndexExpression:
    case parser::NodeKind::SuperCallExpression:
    // The assigned place holds the value too.
    case parser::NodeKind::Assignment:
      return true;
    case parser::NodeKind::CoalesceOp: {
      auto* c = As<parser::CoalesceOp>(&value);
      return mayHandBackList(*c->Left) || mayHandBackList(*c->Right);
    }
    case parser::NodeKind::CallExpression:
      break;
    default:  // any other expression makes a list of its own
      return false;
  }
  const infer::CallTarget t = pi.CallTargets.find(*As<parser::CallExpression>(&value));
  switch (t.What) {
    case infer::CallTarget::Callee::Builtin:
    case infer::CallTarget::Callee::Module:
      return false;  // their lists are new ones
    case infer::CallTarget::Callee::Function:
      return t.Function == nullptr || !returnsOwnLists(*t.Function);
    case infer::CallTarget::Callee::FunctionValue:
    case infer::CallTarget::Callee::None:
      return true;  // a closure or a method: what it gives back is not known here
  }
  return true;
}

const parser::CallExpression* asListCall(const infer::ProgramInfo& pi, const parser::Node* e) {
  auto* c = As<parser::CallExpression>(e);
  if (c == nullptr || c->Args.size() != 1) return nullptr;
  const infer::StdlibSig* f = pi.CallTargets.find(*c).Overload;
  return f != nullptr && f->Module == "wert" && f->Func == "als_liste" ? c : nullptr;
}

namespace {

// Whether a call is one of a module function that gives back a list it has
// just made. The wert functions hand back what they are given, and a
// function whose result is an element may give a list another one holds.
bool makesNewList(const infer::ProgramInfo& pi, const parser::CallExpression& c) {
  const infer::CallTarget t = pi.CallTargets.find(c);
  if (t.What != infer::CallTarget::Callee::Module || t.Overload == nullptr) return false;
  if (t.Overload->Module == "wert") return false;
  const BrumoType r = t.Overload->ReturnType;
  return infer::isBoxedList(r) || infer::isNestedListType(r);
}

// Whether a local list variable of a function holds only lists of its own
// that nothing else reaches: every binding gives it a new list, and every
// other use reads or changes it in place (an element, a liste function's
// first argument, a built-in's argument, a loop over it, gib).
class OwnListUse {
 public:
  OwnListUse(const infer::ProgramInfo& pi, const std::string& name) : pi(pi), name(name) {}
  bool own = true;
  bool bound = false;

  void visit(const parser::Node* n) {
    parser::ForEachNode(n, [&](const parser::Node* x) { return own && step(*x); });
  }

 private:
  const infer::ProgramInfo& pi;
  const std::string& name;

  bool isList(const parser::Node* e) const {
    auto* id = As<parser::Identifier>(e);
    return id != nullptr && id->Name == name;
  }
  bool moduleCall(const parser::CallExpression& c, std::string_view module) const {
    const infer::CallTarget t = pi.CallTargets.find(c);
    return t.What == infer::CallTarget::Callee::Module && t.Overload != nullptr &&
           t.Overload->Module == module;
  }
  // A value that is a new list: a literal, or a list a module function makes.
  bool fresh(const parser::Expression* v) const {
    if (v == nullptr) return false;
    if (v->Kind == NodeKind::ListLiteral || v->Kind == NodeKind::ConstListLiteral) return true;
    auto* c = As<parser::CallExpression>(v);
    return c != nullptr && makesNewList(pi, *c);
  }
  void binding(const parser::Expression* v) {
    bound = true;
    if (!fresh(v)) own = false;
    visit(v);
  }
  // The children of `n` but the list itself.
  void others(std::initializer_list<const parser::Node*> children) {
    for (const parser::Node* c : children) {
      if (c != nullptr && !isList(c)) visit(c);
    }
  }

  bool step(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::Identifier:
        if (isList(&n)) own = false;  // handed on or stored: it escapes
        return false;
      case NodeKind::VarDecl: {
        auto* d = As<parser::VarDecl>(n);
        if (d->Name != name) return true;
        binding(d->Value.get());
        return false;
      }
      case NodeKind::ConstDecl: {
        auto* d = As<parser::ConstDecl>(n);
        if (d->Name != name) return true;
        binding(d->Value.get());
        return false;
      }
      case NodeKind::Assignment: {
        auto* a = As<parser::Assignment>(n);
        if (isList(a->Target.get())) {
          if (a->Code != parser::Operator::Assign) own = false;
          binding(a->Value.get());
          return false;
        }
        if (auto* ix = As<parser::IndexExpression>(a->Target.get());
            ix != nullptr && isList(ix->Target.get())) {
          others({ix->Index.get()});
          visit(a->Value.get());
          return false;
        }
        return true;
      }
      case NodeKind::ReturnStatement:
        others({As<parser::ReturnStatement>(n)->Value.get()});
        return false;
      case NodeKind::IndexExpression: {
        auto* ix = As<parser::IndexExpression>(n);
        others({ix->Target.get(), ix->Index.get()});
        return false;
      }
      case NodeKind::SliceExpression: {
        auto* sl = As<parser::SliceExpression>(n);
        others({sl->Target.get(), sl->Range.get()});
        return false;
      }
      case NodeKind::MembershipExpression: {
        auto* m = As<parser::MembershipExpression>(n);
        others({m->Value.get(), m->Collection.get()});
        return false;
      }
      case NodeKind::ForEachStatement: {
        auto* f = As<parser::ForEachStatement>(n);
        others({f->Collection.get(), f->Body.get()});
        return false;
      }
      case NodeKind::CallExpression: {
        auto* c = As<parser::CallExpression>(n);
        bool builtin = pi.CallTargets.find(*c).What == infer::CallTarget::Callee::Builtin;
        if (!builtin && !moduleCall(*c, "liste")) return true;
        // A built-in keeps none of its arguments; a liste function changes
        // or reads its first one in place.
        for (size_t i = 0; i < c->Args.size(); i++) {
          if (builtin || i == 0) {
            others({c->Args[i].get()});
          } else {
            visit(c->Args[i].get());
          }
        }
        return false;
      }
      default:  // any other node neither binds nor hands on the list: look inside it
        return true;
    }
  }
};

}  // namespace

// Whether each call of a program function hands back a list of its own:
// every gib gives a list literal or a local list that nothing else reaches.
bool Compiler::returnsOwnLists(const infer::FuncInfo& f) {
  // Asked at every call site: a function's body is walked once.
  auto [memo, isNew] = ownListsMemo.try_emplace(&f, false);
  if (isNew) memo->second = findOwnLists(f);
  return memo->second;
}

bool Compiler::findOwnLists(const infer::FuncInfo& f) {
  if (f.Decl == nullptr || f.Decl->Body == nullptr) return false;
  const std::vector<parser::StatementPtr>& body = f.Decl->Body->Statements;
  std::set<std::string> locals;
  bool own = true;
  for (const parser::StatementPtr& s : body) {
    parser::ForEachNode(s.get(), [&](const parser::Node* n) {
      // A closure's, a nested function's or a method's gib is its own.
      if (!own || parser::IsOwnScope(n->Kind)) return false;
      auto* r = As<parser::ReturnStatement>(*n);
      if (r == nullptr) return true;
      const parser::Expression* v = r->Value.get();
      if (v != nullptr &&
          (v->Kind == NodeKind::ListLiteral || v->Kind == NodeKind::ConstListLiteral))
        return false;
      if (auto* c = As<parser::CallExpression>(v); c != nullptr && makesNewList(pi, *c)) {
        return false;
      }
      auto* id = As<parser::Identifier>(v);
      if (id == nullptr || f.CapturedLocals.count(id->Name) != 0 ||
          std::find(f.ParamNames.begin(), f.ParamNames.end(), id->Name) != f.ParamNames.end())
        own = false;
      else
        locals.insert(id->Name);
      return false;
    });
  }
  for (const std::string& name : locals) {
    if (!own) break;
    OwnListUse use(pi, name);
    for (const parser::StatementPtr& s : body) use.visit(s.get());
    own = use.own && use.bound;
  }
  return own;
}

namespace {

// The wert.als_liste calls of a program whose result is only read where it
// is made: printed, measured, looped over, indexed or read by a liste
// function that changes nothing, with nothing run between the call and that
// read that could change the list it was given. Not compared: built
// programs compare lists by identity, and a copy is another list.
class OnlyReadAsLists {
 public:
  explicit OnlyReadAsLists(const infer::ProgramInfo& pi) : pi(pi) {}

  std::unordered_set<const parser::Node*> find(const std::vector<parser::StatementPtr>& top) {
    for (const parser::StatementPtr& s : top) {
      parser::ForEachNode(s.get(), [&](const parser::Node* n) {
        step(*n);
        return true;
      });
    }
    for (const parser::Node* c : changed) read.erase(c);
    return std::move(read);
  }

 private:
  const infer::ProgramInfo& pi;
  std::unordered_set<const parser::Node*> read;
  std::unordered_set<const parser::Node*> changed;

  const infer::StdlibSig* moduleFunc(const parser::CallExpression& c) const {
    const infer::CallTarget t = pi.CallTargets.find(c);
    return t.What == infer::CallTarget::Callee::Module ? t.Overload : nullptr;
  }
  bool asList(const parser::Node* e) const { return asListCall(pi, e) != nullptr; }
  // Whether evaluating E runs no program code and changes no list.
  bool quiet(const parser::Node* e) const {
    bool calm = true;
    parser::ForEachNode(e, [&](const parser::Node* n) {
      switch (n->Kind) {
        case NodeKind::Assignment:
        case NodeKind::NewExpression:
        case NodeKind::SuperCallExpression:
          calm = false;
          break;
        case NodeKind::CallExpression: {
          auto* c = As<parser::CallExpression>(n);
          if (pi.CallTargets.find(*c).What == infer::CallTarget::Callee::Builtin) break;
          const infer::StdlibSig* f = moduleFunc(*c);
          if (f == nullptr || changesOrCallsBack(*f)) calm = false;
          break;
        }
        default:
          break;
      }
      return calm;
    });
    return calm;
  }
  static bool changesOrCallsBack(const infer::StdlibSig& f) {
    if ((f.Module == "liste" && infer::isListeMutatorFunc(f.Func)) ||
        (f.Module == "zufall" && f.Func == "mische"))
      return true;
    return std::find(f.ParamTypes.begin(), f.ParamTypes.end(), infer::TypFunktion) !=
           f.ParamTypes.end();
  }
  // Child X is read in place if the nodes evaluated beside it are quiet.
  void readIn(const parser::Node* x, std::initializer_list<const parser::Node*> beside) {
    if (!asList(x)) return;
    for (const parser::Node* o : beside) {
      if (o != nullptr && !quiet(o)) return;
    }
    read.insert(x);
  }
  void readArgs(const parser::CallExpression& c, size_t first, size_t end) {
    for (size_t i = first; i < end && i < c.Args.size(); i++) {
      if (!asList(c.Args[i].get())) continue;
      bool calm = true;
      for (size_t j = 0; j < c.Args.size(); j++) {
        if (j != i && !quiet(c.Args[j].get())) calm = false;
      }
      if (calm) read.insert(c.Args[i].get());
    }
  }

  void step(const parser::Node& n) {
    switch (n.Kind) {
      case NodeKind::ExpressionStatement:
        readIn(As<parser::ExpressionStatement>(n)->Expression.get(), {});
        return;
      case NodeKind::ForEachStatement:
        // The loop reads the list it was given, round by round.
        readIn(As<parser::ForEachStatement>(n)->Collection.get(), {});
        return;
      case NodeKind::IndexExpression: {
        auto* ix = As<parser::IndexExpression>(n);
        readIn(ix->Target.get(), {ix->Index.get()});
        return;
      }
      case NodeKind::SliceExpression: {
        auto* sl = As<parser::SliceExpression>(n);
        readIn(sl->Target.get(), {sl->Range.get()});
        return;
      }
      case NodeKind::MembershipExpression: {
        auto* m = As<parser::MembershipExpression>(n);
        readIn(m->Collection.get(), {m->Value.get()});
        return;
      }
      case NodeKind::Assignment: {
        // An element set through the result changes it.
        auto* a = As<parser::Assignment>(n);
        if (auto* ix = As<parser::IndexExpression>(a->Target.get()))
          changed.insert(ix->Target.get());
        return;
      }
      case NodeKind::CallExpression: {
        auto* c = As<parser::CallExpression>(n);
        const infer::CallTarget t = pi.CallTargets.find(*c);
        auto* name = As<parser::Identifier>(c->Target.get());
        if (t.What == infer::CallTarget::Callee::Builtin && name != nullptr &&
            infer::isSafeReadOnlySink(name->Name)) {
          readArgs(*c, 0, c->Args.size());
        } else if (const infer::StdlibSig* f = moduleFunc(*c);
                   f != nullptr && f->Module == "liste" && !changesOrCallsBack(*f)) {
          readArgs(*c, 0, 1);  // the other arguments may be kept as elements
        }
        return;
      }
      default:
        return;
    }
  }
};

}  // namespace

bool Compiler::onlyReadAsList(const parser::CallExpression& c) {
  if (!readOnlyAsLists) readOnlyAsLists = OnlyReadAsLists(pi).find(pi.topStatements());
  return readOnlyAsLists->contains(&c);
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

BrumoType Compiler::inferExprType(const parser::Expression& e, BrumoType unrecorded) {
  if (auto t = pi.ExprTypes.find(e)) return *t;
  if (StrictTypeRecords && !missingTypeRecord) {
    missingTypeRecord = CompileError{e.Pos(), base::Format(msg::MissingTypeRecord, e.TypeName())};
  }
  return unrecorded;
}

}  // namespace brumo::llvm
