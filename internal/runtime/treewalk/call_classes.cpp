// Classes, instances, super calls, the text form through als_text, imports
// and exports, and the expressions `in`, ranges and interpolated texts.
#include <algorithm>
#include <memory>

#include "internal/parser/ast.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/messages_numbers.h"
#include "internal/runtime/module_loader.h"
#include "internal/runtime/text.h"
#include "internal/runtime/text_builder.h"
#include "internal/runtime/treewalk/node_values.h"
#include "internal/runtime/treewalk/treewalk.h"

namespace brumo::runtime::treewalk {

namespace imsg = msg::interp;

// Runs class declarations, `new`, super calls, module statements and three kinds of compound
// expression. A declared class holds functions that close over the declaring scope; `new` picks a
// constructor from that class, while a super call goes from the class anchored in the scope to its
// parent. Failures of nested evaluations are handed back as they are, and errors found here go
// through `raise`. The `sites` tables, indexed by a node's Number, carry knowledge from one
// evaluation of a node to the next.
Flow TreeWalker::evalClassDecl(const parser::ClassDecl& s, Environment* env) {
  auto* klass = GcNew<Class>();
  klass->Name = s.Name;
  klass->Doc = s.Doc;
  // The parent is looked up before this class's own name is bound, so a class can't become its own
  // parent: naming itself finds an earlier binding or fails.
  if (!s.Parent.empty()) {
    auto parent = env->Get(s.Parent);
    if (!parent) return raise(Fail(s.Pos(), imsg::ParentUndefined, s.Parent));
    if (parent->Kind() != ValueKind::Class) {
      return raise(Fail(s.Pos(), imsg::NotAClass, s.Parent, TypeName(*parent)));
    }
    klass->Parent = parent->AsClass();
  }
  for (const auto& m : s.Methods) {
    auto* fn = GcNew<Function>();
    fn->Name = m->Name;
    // Params and Body point into the syntax tree, which therefore has to outlive every function
    // made from it.
    fn->Params = &m->Params;
    fn->Body = m->Body.get();
    fn->Closure = env;
    fn->Doc = m->Doc;
    fn->DefiningClass = klass;
    klass->SetMethod(m->Name, fn);
  }
  // The name is bound last, so a missing or unsuitable parent leaves the scope without it. The
  // methods share this scope and find the class there once they run.
  Flow r = defineChecked(env, s.Name, Value::Object(ValueKind::Class, klass), s.Pos());
  if (!r) return r;
  return Nichts;
}

Flow TreeWalker::evalNew(const parser::NewExpression& e, Environment* env) {
  Value found;
  if (e.Module.empty()) {
    NameSite& name = sites.News[e.Number].ClassName;
    const Binding* b = innermostCached(name, env);
    if (b == nullptr) b = lookupCached(name, e.ClassName, env);
    if (b == nullptr) return raise(Fail(e.Pos(), imsg::ClassUndefined, e.ClassName));
    found = b->Val;
  } else {
    auto mv = env->Get(e.Module);
    if (!mv) return raise(Fail(e.Pos(), imsg::ModuleUndefined, e.Module));
    if (mv->Kind() != ValueKind::Module) {
      return raise(Fail(e.Pos(), imsg::NotAModule, e.Module, TypeName(*mv)));
    }
    Module* m = mv->AsModule();
    std::optional<Value> v;
    if (m->HasExport(e.ClassName)) v = m->Env->Get(e.ClassName);
    if (!v) return raise(Fail(e.Pos(), imsg::ModuleNoExport, m->Name, e.ClassName));
    found = *v;
  }
  if (found.Kind() != ValueKind::Class) {
    return raise(Fail(e.Pos(), imsg::NotAClass, e.ClassName, TypeName(found)));
  }
  Class* klass = found.AsClass();
  Value inst = NewInstance(klass);
  // The site remembers the constructor of the class it made last time
  // (a class's methods never change once it is declared).
  NewSite& site = sites.News[e.Number];
  Function* ctor;
  // The test is on the class, not on the constructor, because a null constructor is remembered
  // too. A site holds one entry, so making A and B in alternation looks the constructor up each
  // time.
  if (site.Made == klass) {
    ctor = site.Constructor;
  } else {
    ctor = LookupMethod(klass, ConstructorName);
    site.Made = klass;
    site.Constructor = ctor;
  }
  if (ctor == nullptr) {
    // The arguments are evaluated all the same before they are refused.
    for (const auto& a : e.Args) {
      Flow v = operand(*a, env);
      if (!v) return v;
    }
    if (!e.Args.empty()) return raise(Fail(e.Pos(), imsg::NoConstructor, e.ClassName));
    return inst;
  }
  Flow r = construct(inst.AsInstance(), ctor, e.Args, env, e.Pos());
  if (!r) return r;
  // The hint only grows, and only after a constructor succeeded: with runs ending at 2, 5 and 3
  // fields, a hint of 0 becomes 2, then 5, and stays 5.
  klass->FieldsHint = std::max(klass->FieldsHint, inst.AsInstance()->Fields.Len());
  return inst;
}

Flow TreeWalker::evalSuperCall(const parser::SuperCallExpression& e, Environment* env) {
  auto anchor = env->Get(SuperAnchorName);
  if (!anchor) return raise(Errorf(e.Pos(), imsg::SuperOutsideMethod));
  if (anchor->Kind() != ValueKind::Class)
    return raise(Fail(e.Pos(), imsg::SuperAnchorNotClass, TypeName(*anchor)));
  const Class* klass = anchor->AsClass();
  if (klass->Parent == nullptr) return raise(Fail(e.Pos(), imsg::SuperNoParent, klass->Name));
  // The search starts above the anchor class, not above the class of the instance. With C under B
  // under A, an anchor of B leads to A even when `dies` is a C; going by the instance would start
  // at B and could find the calling method again.
  Function* m = LookupMethod(klass->Parent, e.Method);
  if (m == nullptr) {
    return raise(Fail(e.Pos(), imsg::SuperNoMethod, klass->Name, e.Method));
  }
  auto self = env->Get("dies");
  if (!self) return raise(Errorf(e.Pos(), imsg::SuperNoThis));
  if (self->Kind() != ValueKind::Instance)
    return raise(Fail(e.Pos(), imsg::SuperThisNotInstance, TypeName(*self)));
  // Arguments run only after method and receiver are settled, so a super call that can't be made
  // has no side effects from them, unlike `new` without a constructor.
  ValueVector args;
  Flow r = evalArgs(e.Args, env, args);
  if (!r) return r;
  const BoundMethod bm{self->AsInstance(), m, e.Method};
  return callMethod(bm, std::span<const Value>(args.data(), args.size()), e.Pos());
}

Flow TreeWalker::evalInterpolated(const parser::InterpolatedString& e, Environment* env) {
  // The site remembers whether the literal parts are plain ASCII without
  // "\r", so that the result's flags follow from its parts without a scan.
  TextParts& parts = sites.Interpolations[e.Number];
  if (parts == TextParts::Unknown) {
    bool plain = true;
    for (const parser::InterpolationPart& p : e.Parts) {
      // A single literal part with a non-ASCII byte or a carriage return turns the whole node to
      // Other. Inserted values play no role here, and a node without literal parts counts as
      // plain.
      if (p.IsText) plain = plain && IsAscii(p.Text) && p.Text.find('\r') == std::string::npos;
    }
    parts = plain ? TextParts::PlainAscii : TextParts::Other;
  }
  const bool plainLiterals = parts == TextParts::PlainAscii;
  TextBuilder out;
  for (const parser::InterpolationPart& p : e.Parts) {
    if (p.IsText) {
      if (plainLiterals) {
        out.AppendPlainAscii(p.Text);
      } else {
        out.Append(p.Text);
      }
      continue;
    }
    auto v = evalExpression(*p.Expr, env);
    if (!v) return v;
    if (v->IsString()) {
      out.Append(*v->AsString());
      continue;
    }
    if (v->IsSmallGanz()) {
      out.AppendGanz(v->AsSmallGanz());
      continue;
    }
    // Errors from the text form point at the inserted expression, while the size error below
    // points at the whole literal.
    auto t = interp.DisplayWithMagic(*v, p.Expr->Pos());
    if (!t) return raise(std::move(t).error());
    out.Append(*t);
  }
  if (auto text = out.Finish()) return *text;
  return raise(CatchableErrorf(e.Pos(), msg::TextTooBig));
}

Flow TreeWalker::evalMembership(const parser::MembershipExpression& e, Environment* env) {
  auto value = chained(*e.Value, env);
  if (!value) return value;
  auto coll = evalExpression(*e.Collection, env);
  if (!coll) return coll;
  const Value v = *value;
  const Value c = *coll;
  switch (c.Kind()) {
    case ValueKind::Map:
      // A key whose value is `nichts` still counts, since the test is whether an entry is found. A
      // value that isn't a string gives false rather than an error.
      return BoolValue(v.IsString() && c.AsMap()->Find(v.Text()) != nullptr);
    case ValueKind::Range: {
      if (!v.IsSmallGanz()) return False;
      const Range* r = c.AsRange();
      const int64_t i = v.AsSmallGanz();
      // Both ends are inclusive and a missing end sets no limit: 1 to 5 holds 5 but not 6, and a
      // range with only End 5 holds -100.
      return BoolValue((!r->HasStart || i >= r->Start) && (!r->HasEnd || i <= r->End));
    }
    case ValueKind::List: {
      for (size_t i = 0; i < c.AsList()->Len(); i++) {
        // Items are compared in order, so a match returns True before a later item that can't be
        // compared raises its error.
        auto eq = ValuesEqualChecked(c.AsList()->At(i), v);
        if (!eq) return raise(Errorf(e.Pos(), eq.error().Text()));
        if (*eq) return True;
      }
      return False;
    }
    case ValueKind::String:
      return BoolValue(v.IsString() && c.Text().find(v.Text()) != std::string_view::npos);
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return raise(Fail(e.Pos(), imsg::MembershipKind, TypeName(c)));
}

Flow TreeWalker::evalRange(const parser::RangeExpression& e, Environment* env) {
  Range r;
  if (e.Start) {
    auto v = chained(*e.Start, env);
    if (!v) return v;
    auto s = CheckGanzInt64(*v, e.Pos(), imsg::SubjectRangeStart);
    if (!s) return raise(std::move(s).error());
    r.HasStart = true;
    r.Start = *s;
  }
  if (e.End) {
    auto v = evalExpression(*e.End, env);
    if (!v) return v;
    auto s = CheckGanzInt64(*v, e.Pos(), imsg::SubjectRangeEnd);
    if (!s) return raise(std::move(s).error());
    r.HasEnd = true;
    r.End = *s;
  }
  // The bounds aren't compared with each other: 5 to 1 makes a range that no value is a member of.
  return NewRange(r);
}

Flow TreeWalker::evalImport(const parser::ImportStatement& s, Environment* env) {
  auto m = interp.Loader().Load(s.Module, s.Pos());
  if (!m) return raise(std::move(m).error());
  Flow r = defineChecked(env, s.Module, Value::Object(ValueKind::Module, *m), s.Pos());
  if (!r) return r;
  return Nichts;
}

// The name a declaration under `teile` declares.
static std::string_view exportedNameOf(const parser::Statement& s) {
  if (auto* v = parser::As<parser::VarDecl>(s)) return v->Name;
  if (auto* c = parser::As<parser::ConstDecl>(s)) return c->Name;
  if (auto* f = parser::As<parser::FunctionDecl>(s)) return f->Name;
  if (auto* k = parser::As<parser::ClassDecl>(s)) return k->Name;
  return {};
}

Flow TreeWalker::evalExport(const parser::ExportStatement& s, Environment* env) {
  auto r = evalStatement(*s.Inner, env);
  if (!r) return r;
  std::string_view name = exportedNameOf(*s.Inner);
  // Only the name is recorded; evalNew reads the value from the module's scope at the time of use.
  // When no module is being loaded, the statement acts as a plain declaration.
  if (Module* m = interp.CurrentLoadingModule(); m != nullptr && !name.empty()) m->AddExport(name);
  return Nichts;
}

}  // namespace brumo::runtime::treewalk
