// walker_stmt.cpp — the statement checks of the walker and its name lookup.
#include "internal/base/format.h"
#include "internal/llvm/infer/classes.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/walker.h"
#include "internal/parser/predeclared.h"
#include "internal/parser/walk.h"

namespace brumo::llvm::infer {

using parser::As;
using parser::NodeKind;

// Checks statements in source order and records in fn.Vars what each name is bound to, so later
// statements are judged by what earlier ones stored. walkStatement dispatches on the node kind;
// compound statements come back to it through walkBlock and walkStatements, and the first problem
// ends the walk and is handed up as the result. On the way down the walker keeps its place in
// frames, loopBodies, catchBlocks and tryDepth, and the checks for hidden, retyped or badly placed
// names read these. An entry must therefore be pushed before the code it covers is walked and
// popped afterwards, on failure too. The name helpers at the end find the variable or the class
// behind an expression.
InferenceError errorAt(const parser::Node& n, std::string message) {
  return InferenceError{n.Pos(), std::move(message)};
}

static InferenceError statementForm(const parser::Statement& s) {
  return unsupportedAst(s.Pos(), base::Format(msg::StatementForm, s.TypeName()));
}

// The frame holds a pointer to the list, so stmts must stay alive for the whole call. The index is
// stored before each statement is walked because readAfterLoop takes everything behind it as still
// to run. Nested calls push and pop in pairs, so back() is this list's frame again on each round.
CheckResult Walker::walkStatements(const std::vector<parser::StatementPtr>& stmts) {
  frames.push_back(Frame{&stmts, 0});
  for (size_t i = 0; i < stmts.size(); i++) {
    frames.back().index = i;
    if (auto r = walkStatement(stmts[i].get()); !r) {
      frames.pop_back();
      return r;
    }
  }
  frames.pop_back();
  return {};
}

// Function and class declarations are passed over here, since walkStatement would refuse a class
// and any function that is not in ClosureNested. They keep their place in the list, so the index
// in the frame still counts positions in the full list and not only the statements walked.
CheckResult Walker::walkTopLevelStatements(const std::vector<parser::StatementPtr>& stmts) {
  frames.push_back(Frame{&stmts, 0});
  for (size_t i = 0; i < stmts.size(); i++) {
    const parser::Statement* s = stmts[i].get();
    if (s->Kind == NodeKind::FunctionDecl || s->Kind == NodeKind::ClassDecl) continue;
    frames.back().index = i;
    if (auto r = walkStatement(s); !r) {
      frames.pop_back();
      return r;
    }
  }
  frames.pop_back();
  return {};
}

CheckResult Walker::walkBlock(const parser::Block* b) {
  if (b == nullptr) return {};
  return walkStatements(b->Statements);
}

// A null statement counts as success; walkIf relies on that when it passes on an else branch that
// is not there.
CheckResult Walker::walkStatement(const parser::Statement* s) {
  if (s == nullptr) return {};
  switch (s->Kind) {
    case NodeKind::VarDecl: {
      auto* d = As<parser::VarDecl>(*s);
      return walkBinding(d->Name, d->Pattern.get(), d->Value.get(), false, d->Pos(), "VarDecl");
    }
    case NodeKind::ConstDecl: {
      auto* d = As<parser::ConstDecl>(*s);
      return walkBinding(d->Name, d->Pattern.get(), d->Value.get(), true, d->Pos(), "ConstDecl");
    }
    case NodeKind::ExpressionStatement: {
      auto r = walkExpression(As<parser::ExpressionStatement>(*s)->Expression.get());
      if (!r) return r.error();
      return {};
    }
    case NodeKind::IfStatement:
      return walkIf(*As<parser::IfStatement>(*s));
    case NodeKind::WhileStatement:
      return walkWhile(*As<parser::WhileStatement>(*s));
    case NodeKind::ForStatement:
      return walkFor(*As<parser::ForStatement>(*s));
    case NodeKind::ForEachStatement:
      return walkForEach(*As<parser::ForEachStatement>(*s));
    case NodeKind::SwitchStatement:
      // A switch has no rules of its own here: its desugared statements are walked like a block,
      // with a frame of their own.
      return walkStatements(desugaredSwitch(prog, *As<parser::SwitchStatement>(*s)).Statements);
    case NodeKind::Block:
      return walkBlock(As<parser::Block>(*s));
    case NodeKind::ReturnStatement:
      return walkReturn(*As<parser::ReturnStatement>(*s));
    case NodeKind::TryStatement:
      return walkTry(*As<parser::TryStatement>(*s));
    case NodeKind::ThrowStatement:
      return walkThrow(*As<parser::ThrowStatement>(*s));
    case NodeKind::ImportStatement:
      return {};
    case NodeKind::FunctionDecl: {
      auto* d = As<parser::FunctionDecl>(*s);
      // Only functions listed in ClosureNested may stand inside other code. The mapped value
      // becomes the FuncName of a local of type TypFunktion, so a later use of the name leads to
      // that function.
      auto it = prog.ClosureNested.find(d);
      if (it == prog.ClosureNested.end()) return unsupportedAst(d->Pos(), msg::NestedFunction);
      if (auto p = catchLocalProblem(d->Name)) return errorAt(*d, *p);
      VarInfo v;
      v.Name = d->Name;
      v.Type = TypFunktion;
      v.Pos = d->Pos();
      v.StoreCount = 1;
      v.FuncName = it->second;
      fn.Vars.set(d->Name, std::move(v));
      return {};
    }
    case NodeKind::BreakStatement:
      // Both paths refuse the statement; tryDepth only decides whether the message names the try
      // block as the reason. The same holds for continue.
      if (tryDepth > 0) return errorAt(*s, std::string(msg::BreakInTry));
      return statementForm(*s);
    case NodeKind::ContinueStatement:
      if (tryDepth > 0) return errorAt(*s, std::string(msg::ContinueInTry));
      return statementForm(*s);
    // The remaining kinds are spelled out instead of using a default, so that a compiler's switch
    // warnings can point at this place when a NodeKind is added.
    case BRUMO_EXPRESSION_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::ExportStatement:
    case NodeKind::ClassDecl:
      break;
  }
  return statementForm(*s);
}

// Whether the body mentions `name` where no declaration of it in an open
// block precedes: there the interpreters see the outer variable (or the
// local from a block that ran before), a built program its one local.
static bool readBeforeDeclared(const std::vector<parser::StatementPtr>& body,
                               const std::string& name) {
  // Walks the body in source order and stops at the first Identifier of the name that no open
  // block has declared yet. With `{ nimm x = 1 }` followed by a read of x, the flag set inside the
  // block is gone by the time of the read, so the read is found.
  struct Mentions : parser::Visitor {
    const std::string& name;
    // A stack with one flag for each open block; the bottom entry belongs to the body's own list.
    // A declaration sets the top flag only, and the flag disappears with its block.
    std::vector<bool> declared{false};
    bool found = false;
    explicit Mentions(const std::string& name) : name(name) {}

    bool isDeclared() const {
      for (bool d : declared) {
        if (d) return true;
      }
      return false;
    }
    parser::Visit Pre(const parser::Node& n) {
      if (n.Kind == NodeKind::Block) declared.push_back(false);
      auto* id = As<parser::Identifier>(n);
      if (id != nullptr && id->Name == name && !isDeclared()) {
        found = true;
        return parser::Visit::Stop;
      }
      return parser::Visit::Children;
    }
    // The declaration is marked after its children have been visited, so in `nimm x = x + 1` the x
    // on the right still counts as a mention before the declaration.
    void Post(const parser::Node& n) {
      if (n.Kind == NodeKind::Block) {
        declared.pop_back();
        return;
      }
      auto* v = As<parser::VarDecl>(n);
      auto* c = As<parser::ConstDecl>(n);
      if ((v != nullptr && v->Name == name) || (c != nullptr && c->Name == name)) {
        declared.back() = true;
      }
    }
  };
  Mentions m(name);
  parser::Walk(body, m);
  return m.found;
}

// Whether a closure or nested function that `body` makes before `pos`
// reads `name` (not as its own parameter): called before the declaration
// at `pos` has run, it reads the outer variable of that name.
static bool closureReadsBefore(const std::vector<parser::StatementPtr>& body,
                               const lexer::Position& pos, const std::string& name) {
  struct Closures : parser::Visitor {
    const lexer::Position& pos;
    const std::string& name;
    bool found = false;
    Closures(const lexer::Position& pos, const std::string& name) : pos(pos), name(name) {}
    bool before(const lexer::Position& p) const {
      return p.Line != pos.Line ? p.Line < pos.Line : p.Column < pos.Column;
    }
    // A parameter of the same name settles it at once, because the body then means the parameter.
    // Otherwise one Identifier of the name anywhere in the body is enough, also inside functions
    // nested in it.
    bool reads(const std::vector<parser::FunctionParam>& params, const parser::Block* b) const {
      for (const parser::FunctionParam& p : params) {
        if (p.Name == name) return false;
      }
      struct Reads : parser::Visitor {
        const std::string& name;
        bool found = false;
        explicit Reads(const std::string& name) : name(name) {}
        parser::Visit Pre(const parser::Node& n) {
          auto* id = As<parser::Identifier>(n);
          if (id == nullptr || id->Name != name) return parser::Visit::Children;
          found = true;
          return parser::Visit::Stop;
        }
      };
      Reads r(name);
      parser::Walk(b, r);
      return r.found;
    }
    parser::Visit Pre(const parser::Node& n) {
      // Skips a node that does not start before pos together with all it contains. The declaration
      // at pos is skipped this way too, so a function literal that is its own value and calls
      // itself by that name is not counted.
      if (!before(n.Pos())) return parser::Visit::Skip;
      bool hit = false;
      if (auto* f = As<parser::FunctionLiteral>(n)) hit = reads(f->Params, f->Body.get());
      if (auto* f = As<parser::FunctionDecl>(n)) hit = reads(f->Params, f->Body.get());
      // A function that does not read the name itself is still searched, since a nested one may
      // have the name as a parameter on the outside only in part; each function node gets its own
      // test.
      if (!hit) return parser::Visit::Children;
      found = true;
      return parser::Visit::Stop;
    }
  };
  Closures c(pos, name);
  parser::Walk(body, c);
  return c.found;
}

// Checks one declaration and records it. The order matters: the name is checked against the scopes
// first, then the value is walked while the name still has its earlier meaning, and only then is
// the entry created or compared. A declaration of a name the function already knows does not open
// a new variable; it has to fit the existing one.
CheckResult Walker::walkBinding(const std::string& name, const parser::Pattern* pattern,
                                const parser::Expression* value, bool isConst,
                                const lexer::Position& pos, std::string_view what) {
  if (pattern != nullptr) {
    return unsupportedAst(pos, std::string(msg::DestructuringPrefix) + std::string(what));
  }
  if (name.empty()) return InferenceError{pos, base::Format(msg::BindingNoName, what)};
  // Predeclared names are guarded only at the top level; inside a function this check does not
  // apply and a local may carry such a name.
  if (fn.Name == TopLevelName) {
    if (auto p = predeclaredProblem(name, isConst)) return InferenceError{pos, *p};
  }
  if (auto p = catchLocalProblem(name)) return InferenceError{pos, *p};
  // A catch variable keeps its entry in fn.Vars after its block has been walked, so this refuses a
  // declaration of the name behind the try statement as well as inside the catch block.
  if (const VarInfo* c = fn.Vars.find(name); c != nullptr && c->IsCatchVar) {
    return InferenceError{pos, base::Format(msg::CatchNameDeclared, name, name, c->Pos.Line)};
  }
  // Applies only to the first declaration of a name in a function, and only when a global or an
  // enclosing function has the same name. A closure made earlier in the body would then mean the
  // outer variable if called before this line, while the function has just one local of that name.
  if (&fn != &prog.Top && !frames.empty() && fn.Vars.find(name) == nullptr &&
      (isGlobalName(name) || enclosingFunctionHas(name)) &&
      closureReadsBefore(*frames.front().list, pos, name)) {
    return InferenceError{pos, base::Format(msg::DeclaredAfterClosure, name, name)};
  }
  // Inside a function, frames beyond the body's own list are blocks.
  if (&fn != &prog.Top && frames.size() > 1 && fn.Vars.find(name) == nullptr &&
      readBeforeDeclared(*frames.front().list, name)) {
    if (isGlobalName(name)) {
      return InferenceError{pos, base::Format(msg::BlockLocalHidesGlobal, name, name)};
    }
    if (enclosingFunctionHas(name)) {
      return InferenceError{pos, base::Format(msg::BlockLocalHidesOuter, name, name)};
    }
  }
  bool mutatorBound = fn.MutatorBoundVars.count(name) != 0;
  Typed t;
  auto* list = parser::AsListLiteral(value);
  // An empty list literal says nothing about its elements, so its type is chosen here without
  // walking it. It starts as TypBoxedListAny and becomes a typed list only if ConfinedElemTypes
  // has an element type for the name and listTypeFor turns that into a homogeneous list type.
  if (list != nullptr && list->Elements.empty() && mutatorBound) {
    // An empty list that only ever gets values of one kind is a typed list
    // from the start.
    t.Type = TypBoxedListAny;
    if (auto c = fn.ConfinedElemTypes.find(name); c != fn.ConfinedElemTypes.end()) {
      if (auto typed = listTypeFor(c->second); typed && isHomogeneousBoxedList(*typed)) {
        t.Type = *typed;
      }
    }
  } else {
    auto r = walkExpression(value);
    if (!r) return r.error();
    t = std::move(*r);
    // A list that liste functions change stays typed while every value put
    // into it has its element type: they change typed lists in place.
    if (mutatorBound && isHomogeneousBoxedList(t.Type)) {
      auto c = fn.ConfinedElemTypes.find(name);
      // With a confined element type of TypGanzI64, a list whose elements are TypGanzI64 keeps its
      // type. If the two differ, or the name has no confined type at all, the variable falls back
      // to TypBoxedListAny so that it can take the other values.
      bool keepsKind = c != fn.ConfinedElemTypes.end() && elementTypeOfList(t.Type) == c->second;
      if (!keepsKind) t.Type = TypBoxedListAny;
    }
  }
  // No variable may have the type TypNichts. The two messages tell a call that yields nothing from
  // a value that is nothing by itself.
  if (t.Type == TypNichts) {
    if (value != nullptr && value->Kind == NodeKind::CallExpression) {
      return InferenceError{pos, base::Format(msg::NichtsFromCall, name)};
    }
    return InferenceError{pos, base::Format(msg::NichtsBare, name)};
  }
  auto confined = fn.ConfinedElemTypes.find(name);
  // Looked up only now, after the value has been walked, so the pointer does not have to survive
  // that walk.
  VarInfo* existing = fn.Vars.find(name);
  if (existing == nullptr) {
    VarInfo v;
    v.Name = name;
    v.Pos = pos;
    v.Type = t.Type;
    v.Range = std::move(t.Range);
    v.StoreCount = 1;
    v.IsConst = isConst;
    // The class details go with the type: ClassName for an instance, ElemClassName for a list of
    // instances, FuncName for a function. They stay empty when the value does not reveal them, and
    // other methods read empty as unknown.
    if (t.Type == TypClassInstance || t.Type == TypNullableClass)
      v.ClassName = instanceClassNameOf(value);
    if (t.Type == TypBoxedListClass) v.ElemClassName = listExprElemClassName(value);
    if (t.Type == TypFunktion) v.FuncName = functionNameForValue(value);
    // walkForEach reads ElemType back to give the loop variable a closer type than the list type
    // alone allows.
    if (confined != fn.ConfinedElemTypes.end()) v.ElemType = confined->second;
    fn.Vars.set(name, std::move(v));
    return {};
  }
  // A constant can be neither declared again nor made out of an existing variable; the two cases
  // differ only in the message.
  if (existing->IsConst) {
    return InferenceError{pos, base::Format(msg::FestRedeclared, name, existing->Pos.Line)};
  }
  if (isConst)
    return InferenceError{pos, base::Format(msg::FestOverNimm, name, existing->Pos.Line)};
  if (t.Type == TypFunktion && existing->Type == TypFunktion) {
    if (auto r = checkFunctionValueFits(*existing, value, *value); !r) return r;
  }
  // The same type, or an unknown type on either side, reuses the entry: `nimm x = 1` followed by
  // `nimm x = 2` leaves one x with a StoreCount of 2. Two known but different types are refused
  // below.
  if (t.Type == existing->Type || t.Type == TypUnbekannt || existing->Type == TypUnbekannt) {
    // The class is part of the type: the name keeps its one storage.
    const std::string wantClass = existing->ClassName, wantElems = existing->ElemClassName;
    if (auto e = heldClassError(Holder::Variable, name, "", wantClass, t.Type, value, pos)) {
      return *e;
    }
    if (auto e = heldListClassError(name, wantElems, t.Type, value, pos)) return *e;
    // Fetched again because the class checks above were given the walker's state to work on. For
    // the same reason the class names were copied out of the entry instead of being read through
    // the old pointer.
    existing = fn.Vars.find(name);
    if (confined != fn.ConfinedElemTypes.end()) existing->ElemType = confined->second;
    existing->StoreCount++;
    return {};
  }
  return InferenceError{pos, base::Format(msg::RedeclaredType, name, existing->Pos.Line,
                                          userName(existing->Type), userName(t.Type))};
}

// A module's own names carry its prefix by now, and the import expansion
// has decided for each mention whether it is the local or the module's: a
// plain global is the main program's, which a module's function sees too.
bool Walker::isGlobalName(const std::string& name) const {
  return prog.GlobalTypes.count(name) != 0;
}

// Climbs from the current function through ParentFunc and looks at each parent's variables, not at
// fn's own. For a closure in b, with b a closure in a, it asks b and then a. It ends before the
// top level, whose names are isGlobalName's concern; a parent without a record ends the search
// with false.
bool Walker::enclosingFunctionHas(const std::string& name) const {
  for (const FuncInfo* f = &fn; f->IsClosure && f->ParentFunc != TopLevelName;) {
    f = prog.Funcs.find(f->ParentFunc);
    if (f == nullptr) return false;
    if (f->Vars.find(name) != nullptr) return true;
  }
  return false;
}

// Compares the value with the return type already stored in fn and does not change that type. A
// bare return passes whatever the type is, and an unknown type on either side passes as well.
CheckResult Walker::walkReturn(const parser::ReturnStatement& s) {
  if (fn.Name == TopLevelName) return errorAt(s, std::string(msg::ReturnTopLevel));
  if (tryDepth > 0) return errorAt(s, std::string(msg::ReturnInTry));
  if (s.Value == nullptr) return {};
  auto r = walkExpression(s.Value.get());
  if (!r) return r.error();
  BrumoType got = r->Type, want = fn.ReturnTyp;
  if (got == TypUnbekannt || want == TypUnbekannt) return {};
  // A nullable return type takes nothing, its plain element type, or, through the equality test
  // below, the same nullable type.
  if (isNullable(want) && (got == TypNichts || got == elementTypeOfNullable(want))) return {};
  // The range test depends on the order of the BrumoType enumerators: moving one into or out of
  // the stretch from TypGanzI64 to TypBoxedBytes changes what may be returned as a boxed value.
  if (want == TypBoxedValue &&
      ((got >= TypGanzI64 && got <= TypBoxedBytes) || got == TypBoxedValue || got == TypNichts)) {
    return {};
  }
  if (got == want) return {};
  // Widening goes one way only: a TypGanzI64 value fits a TypKommaF64 or TypBoxedDezimal return
  // type, while a TypKommaF64 value is refused where TypGanzI64 is wanted.
  if (got == TypGanzI64 && (want == TypKommaF64 || want == TypBoxedDezimal)) return {};
  return errorAt(s, base::Format(msg::ReturnType, userFuncName(fn), userName(got), userName(want)));
}

// tryDepth covers the body alone and is lowered before the result is looked at, so it is right
// again on failure too. A return in the catch block is therefore accepted, unless the whole
// statement sits in the body of another try, where the depth is still 1.
CheckResult Walker::walkTry(const parser::TryStatement& s) {
  tryDepth++;
  CheckResult body = walkBlock(s.Body.get());
  tryDepth--;
  if (!body) return body;
  // The name of an ordinary variable or constant cannot serve as the catch name, but a name that
  // an earlier catch introduced can be used again.
  if (const VarInfo* old = fn.Vars.find(s.CatchVarName); old != nullptr && !old->IsCatchVar) {
    return errorAt(s, base::Format(msg::CatchShadows, s.CatchVarName, old->Pos.Line));
  }
  if (!s.CatchVarName.empty()) {
    VarInfo v;
    v.Name = s.CatchVarName;
    // ClassName stays empty on purpose of the type rules: the caught object may be of any class,
    // and isAnyClassCatchVarExpr recognises the variable by exactly this combination.
    v.Type = TypClassInstance;
    v.Pos = s.Pos();
    v.StoreCount = 1;
    v.IsCatchVar = true;
    fn.Vars.set(s.CatchVarName, std::move(v));
  }
  // From here until the pop, catchLocalProblem compares names bound in the block with the code
  // around it. The body of the try is already done, so its declarations are not held to that rule
  // by this statement.
  catchBlocks.push_back(s.CatchBlock.get());
  CheckResult r = walkBlock(s.CatchBlock.get());
  catchBlocks.pop_back();
  return r;
}

// Only a value known to be an instance can be thrown. TypUnbekannt is refused here, although
// conditions and returns let it pass.
CheckResult Walker::walkThrow(const parser::ThrowStatement& s) {
  if (s.Value == nullptr) return errorAt(s, std::string(msg::BareThrow));
  auto r = walkExpression(s.Value.get());
  if (!r) return r.error();
  if (r->Type == TypClassInstance) return {};
  return errorAt(s, base::Format(msg::ThrowNonInstance, brumoTypeUserName(r->Type)));
}

// There is no conversion to a truth value: a condition must be TypBoolI1 or still unknown. A boxed
// value has a message of its own; for the other types wrongText is filled with the type's name.
static std::optional<std::string> conditionProblem(BrumoType t, std::string_view wrongText) {
  if (t == TypBoolI1 || t == TypUnbekannt) return std::nullopt;
  if (t == TypBoxedValue) return std::string(msg::BoxedCondition);
  return base::Format(wrongText, userName(t));
}

// Both branches write into the same fn.Vars. A name bound in the then branch is known in the else
// branch and after the statement, so binding it as a number in one and as a string in the other is
// refused as a change of type.
CheckResult Walker::walkIf(const parser::IfStatement& s) {
  auto c = walkExpression(s.Condition.get());
  if (!c) return c.error();
  if (auto problem = conditionProblem(c->Type, msg::IfCondition)) return errorAt(s, *problem);
  if (auto r = walkBlock(s.Then.get()); !r) return r;
  return walkStatement(s.Else.get());
}

CheckResult Walker::walkWhile(const parser::WhileStatement& s) {
  auto c = walkExpression(s.Condition.get());
  if (!c) return c.error();
  if (auto problem = conditionProblem(c->Type, msg::WhileCondition)) return errorAt(s, *problem);
  // The second pass sees what the first recorded: declarations meet
  // themselves again and assignments have typed what was unknown. A loop
  // inside a loop already meets its body once in each of the outer passes;
  // passes of its own would double the work at every level of nesting.
  loopBodies.push_back(s.Body.get());
  CheckResult r;
  // The flag makes only the outermost while loop repeat its body. With three nested while loops
  // the innermost body is walked twice instead of eight times. The flag is cleared after a failed
  // pass as well.
  if (inRepeatedLoop) {
    r = walkBlock(s.Body.get());
  } else {
    inRepeatedLoop = true;
    r = walkBlock(s.Body.get());
    if (r) r = walkBlock(s.Body.get());
    inRepeatedLoop = false;
  }
  loopBodies.pop_back();
  return r;
}

// A loop variable stores into the variable of its name in the same scope:
// never a constant. (One of another type binds a variable of its own, see
// enterLoopVar.)
std::optional<std::string> predeclaredProblem(std::string_view name, bool isConst) {
  // These names cannot be bound at all, neither as a variable nor as a constant. The 0 fills the
  // message's place for a line, as a predeclared name has no declaration to point to.
  for (std::string_view c : parser::TypeConstantNames) {
    if (c == name) return base::Format(msg::FestRedeclared, name, 0);
  }
  // A predeclared function's name may be taken by a variable, but not by a constant.
  if (!isConst) return std::nullopt;
  for (std::string_view f : parser::PredeclaredFunctions) {
    if (f == name) return base::Format(msg::FestOverNimm, name, 0);
  }
  return std::nullopt;
}

// Whether `name` stands in `body` outside the node `skip`, as a name or as
// what a declaration or parameter binds. With `loopsOwn`, the body of a
// loop whose variable the name is does not count: there it is that
// variable, which exists while a round runs.
static bool mentionedOutside(const std::vector<parser::StatementPtr>& body,
                             const parser::Node* skip, const std::string& name,
                             bool loopsOwn = false) {
  // Unlike a search for reads alone, this one also counts places that introduce the name:
  // declarations, loop variables, catch names, function names and parameters. The first hit stops
  // the walk.
  struct Mentions : parser::Visitor {
    const parser::Node* skip;
    const std::string& name;
    bool loopsOwn;
    bool found = false;
    Mentions(const parser::Node* skip, const std::string& name, bool loopsOwn)
        : skip(skip), name(name), loopsOwn(loopsOwn) {}
    // A loop of the name: only its head, which runs before its variable.
    parser::Visit head(std::initializer_list<const parser::Expression*> parts) {
      // Each head expression is searched with this same visitor, so a hit is kept in found. Skip
      // then leaves out the rest of the loop, which includes its body.
      for (const parser::Expression* e : parts) {
        if (!parser::Walk(e, *this)) return parser::Visit::Stop;
      }
      return parser::Visit::Skip;
    }
    bool params(const std::vector<parser::FunctionParam>& ps) const {
      for (const parser::FunctionParam& p : ps) {
        if (p.Name == name) return true;
      }
      return false;
    }
    bool binds(const parser::Node& n) const {
      switch (n.Kind) {
        case NodeKind::Identifier:
          return As<parser::Identifier>(n)->Name == name;
        case NodeKind::VarDecl:
          return As<parser::VarDecl>(n)->Name == name;
        case NodeKind::ConstDecl:
          return As<parser::ConstDecl>(n)->Name == name;
        case NodeKind::ForStatement:
          return As<parser::ForStatement>(n)->Var == name;
        case NodeKind::ForEachStatement: {
          auto* f = As<parser::ForEachStatement>(n);
          return f->Key == name || f->Value == name;
        }
        case NodeKind::TryStatement:
          return As<parser::TryStatement>(n)->CatchVarName == name;
        case NodeKind::FunctionDecl: {
          auto* f = As<parser::FunctionDecl>(n);
          return f->Name == name || params(f->Params);
        }
        case NodeKind::FunctionLiteral:
          return params(As<parser::FunctionLiteral>(n)->Params);
        case NodeKind::ExpressionStatement:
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
        case NodeKind::ClassDecl:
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
        case NodeKind::IndexExpression:
        case NodeKind::MemberExpression:
        case NodeKind::CallExpression:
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
      return false;
    }
    parser::Visit Pre(const parser::Node& n) {
      // The node to leave out is recognised by its address, so skip has to point into the very
      // tree that is being walked.
      if (&n == skip) return parser::Visit::Skip;
      // With two loops over i in one function, a check of the first does not count the second
      // one's variable or the reads in its body. A read of i in the second loop's start, end or
      // collection does count, because it runs before that variable exists.
      if (loopsOwn) {
        if (auto* f = As<parser::ForStatement>(n); f != nullptr && f->Var == name) {
          return head({f->Start.get(), f->End.get(), f->Step.get()});
        }
        if (auto* f = As<parser::ForEachStatement>(n);
            f != nullptr && (f->Key == name || f->Value == name)) {
          return head({f->Collection.get()});
        }
      }
      if (!binds(n)) return parser::Visit::Children;
      found = true;
      return parser::Visit::Stop;
    }
  };
  Mentions m(skip, name, loopsOwn);
  parser::Walk(body, m);
  return m.found;
}

// Applies only while a catch block is being walked, and skips only the innermost one. A name bound
// there is refused if it occurs anywhere else in the function's statements, before or after, or is
// a parameter: with x bound in the catch block and read after the try, the function's single x
// would have to stand for both.
std::optional<std::string> Walker::catchLocalProblem(const std::string& name) const {
  if (catchBlocks.empty() || frames.empty()) return std::nullopt;
  bool outside = mentionedOutside(*frames.front().list, catchBlocks.back(), name);
  for (const std::string& p : fn.ParamNames) outside = outside || p == name;
  if (!outside) return std::nullopt;
  return base::Format(msg::CatchLocalHidesName, name, name);
}

// Asks whether a new loop variable would take over a name that elsewhere in the function means an
// outer variable. Names the function already has, parameters included, raise no question. With a
// global i, a loop over i is fine when i occurs only inside it, and is refused when the function
// also reads i after the loop.
std::optional<std::string> Walker::loopHidesProblem(const parser::Statement& loop,
                                                    const std::string& name) const {
  if (&fn == &prog.Top || frames.empty() || fn.Vars.find(name) != nullptr) return std::nullopt;
  for (const std::string& p : fn.ParamNames) {
    if (p == name) return std::nullopt;
  }
  const bool global = isGlobalName(name);
  if (!global && !enclosingFunctionHas(name)) return std::nullopt;
  if (!mentionedOutside(*frames.front().list, &loop, name, true)) return std::nullopt;
  return global ? base::Format(msg::LoopVarHidesGlobal, name, name)
                : base::Format(msg::LoopVarHidesOuter, name, name);
}

// Covers only what forbids the name outright: the catch rule, predeclared type constants and
// existing constants. A different type is no problem at this point; enterLoopVar deals with that.
std::optional<std::string> Walker::loopVarProblem(const std::string& name, BrumoType) {
  if (auto p = catchLocalProblem(name)) return p;
  if (fn.Name == TopLevelName) {
    if (auto p = predeclaredProblem(name, false)) return p;
  }
  const VarInfo* old = fn.Vars.find(name);
  if (old == nullptr) return std::nullopt;
  if (old->IsConst) return base::Format(msg::FestRedeclared, name, old->Pos.Line);
  return std::nullopt;
}

// Does n mention the name outside the bodies of loops that bind it anew?
static const parser::Node* mentionOf(const parser::Node* n, const std::string& name) {
  const parser::Node* found = nullptr;
  // The return value tells ForEachNode whether to go into the node's children. Once something is
  // found, each further node is turned away at the start, so the first mention stays the result.
  auto visit = [&](const parser::Node* x) {
    if (found != nullptr) return false;
    if (auto* id = As<parser::Identifier>(*x); id != nullptr && id->Name == name) {
      found = x;
      return false;
    }
    // A loop that binds the name: its body reads that loop's variable.
    if (auto* f = As<parser::ForStatement>(*x); f != nullptr && f->Var == name) {
      // The head of the loop still reads the outer variable and is searched by itself. A part may
      // be null, for instance when no step is given.
      for (const parser::Expression* e : {f->Start.get(), f->End.get(), f->Step.get()}) {
        if (e != nullptr && found == nullptr) found = mentionOf(e, name);
      }
      return false;
    }
    if (auto* f = As<parser::ForEachStatement>(*x);
        f != nullptr && (f->Key == name || f->Value == name)) {
      found = mentionOf(f->Collection.get(), name);
      return false;
    }
    return true;
  };
  parser::ForEachNode(n, visit);
  return found;
}

// Returns a place where the name may be read after the loop, or null if there is none; the caller
// needs the node for the line in its message. enterLoopVar runs before the loop's own body is
// pushed, so loopBodies holds just the loops around it.
const parser::Node* Walker::readAfterLoop(const parser::Statement& loop, const std::string& name) {
  // Later in the enclosing blocks, up to a nimm that binds the name anew in
  // the same block.
  for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
    // In the innermost frame the index is the loop itself, further out it is the statement that
    // contains the loop, so the search begins one behind it.
    for (size_t i = f->index + 1; i < f->list->size(); i++) {
      const parser::Statement* s = (*f->list)[i].get();
      if (auto* d = As<parser::VarDecl>(*s); d != nullptr && d->Name == name) {
        // The new declaration's value is evaluated before the name is bound anew and can still
        // read the old variable. The break leaves this list only; the enclosing lists are searched
        // as well.
        if (const parser::Node* m = mentionOf(d->Value.get(), name)) return m;
        break;
      }
      if (const parser::Node* m = mentionOf(s, name)) return m;
    }
  }
  // The next round of an enclosing loop runs what stands before the loop.
  for (const parser::Block* body : loopBodies) {
    for (const parser::StatementPtr& s : body->Statements) {
      if (s.get() == &loop) continue;
      if (const parser::Node* m = mentionOf(s.get(), name)) return m;
    }
  }
  // Functions read the top level's variables as globals.
  if (&fn == &prog.Top) {
    for (auto& [key, f] : prog.Funcs) {
      if (f.Decl == nullptr || f.Decl->Body == nullptr || f.IsConstructor) continue;
      if (const parser::Node* m = mentionOf(f.Decl->Body.get(), name)) return m;
    }
  }
  return nullptr;
}

// Stores the loop variable under its name, where it takes the place of an entry of the same name.
// If the types are known and differ, the old and the new variable must be kept apart, so a
// captured name or a possible read after the loop is refused first. An unknown type on either side
// counts as no difference.
std::optional<InferenceError> Walker::enterLoopVar(const parser::Statement& loop, VarInfo v) {
  const VarInfo* old = fn.Vars.find(v.Name);
  // Instances of another class count as another type: fields and methods
  // are found through the class.
  auto shown = [](const VarInfo& x) {
    return x.Type == TypClassInstance && !x.ClassName.empty() ? x.ClassName : userName(x.Type);
  };
  if (old != nullptr && old->Type != TypUnbekannt && v.Type != TypUnbekannt &&
      (old->Type != v.Type || (v.Type == TypClassInstance && old->ClassName != v.ClassName))) {
    // The loop binds a variable of its own; the old one must not be read
    // where, by the number of rounds run, either of the two could be meant.
    if (fn.CapturedLocals.count(v.Name) != 0) {
      return errorAt(loop, base::Format(msg::LoopVarRetypedCaptured, v.Name, v.Name, shown(*old),
                                        old->Pos.Line, shown(v), v.Name));
    }
    if (const parser::Node* m = readAfterLoop(loop, v.Name)) {
      return errorAt(loop, base::Format(msg::LoopVarRetypedRead, v.Name, v.Name, shown(*old),
                                        old->Pos.Line, shown(v), v.Name, m->Pos().Line));
    }
    // try_emplace keeps the first entry: if two loops retype x one after the other,
    // RetypedVarStart still holds x as it was before the first of them.
    fn.RetypedVarStart.try_emplace(v.Name, *old);
    std::vector<VarInfo>& bound = fn.RetypedLoopVars[&loop];
    // A loop inside a while loop is walked twice and a loop over a map binds two names, so the
    // list is searched by name to hold one entry for each.
    bool known = false;
    for (const VarInfo& b : bound) known = known || b.Name == v.Name;
    if (!known) bound.push_back(v);
  }
  // The name is copied first, because v is moved from in the same call and its own Name could not
  // be relied on as the key.
  std::string name = v.Name;
  fn.Vars.set(name, std::move(v));
  return std::nullopt;
}

// Start, end and step are checked before the variable is entered, so a mention of the same name in
// them means the variable that existed before the loop. Each part that is present must be
// TypGanzI64 or unknown.
CheckResult Walker::walkFor(const parser::ForStatement& s) {
  struct Part {
    const parser::Expression* e;
    std::string_view text;
  };
  const Part parts[3] = {
      {s.Start.get(), msg::ForStart}, {s.End.get(), msg::ForEnd}, {s.Step.get(), msg::ForStep}};
  Range ranges[2];
  for (int i = 0; i < 3; i++) {
    if (parts[i].e == nullptr) continue;
    auto r = walkExpression(parts[i].e);
    if (!r) return r.error();
    if (r->Type != TypUnbekannt && r->Type != TypGanzI64) {
      return errorAt(s, base::Format(parts[i].text, userName(r->Type)));
    }
    // Only the first two parts, start and end, contribute a range; the order of the parts array
    // decides which is which.
    if (i < 2) ranges[i] = std::move(r->Range);
  }
  if (auto problem = loopHidesProblem(s, s.Var)) return errorAt(s, *problem);
  if (auto problem = loopVarProblem(s.Var, TypGanzI64)) return errorAt(s, *problem);
  VarInfo v;
  v.Name = s.Var;
  v.Type = TypGanzI64;
  // Min comes from the start and Max from the end: a start between 1 and 3 with an end between 5
  // and 10 gives Min 1 and Max 10. The result is Definite only if both ends are.
  v.Range = Range{ranges[0].Min, ranges[1].Max, ranges[0].Definite && ranges[1].Definite};
  v.Pos = s.Pos();
  v.StoreCount = 1;
  if (auto e = enterLoopVar(s, std::move(v))) return *e;
  loopBodies.push_back(s.Body.get());
  CheckResult r = walkBlock(s.Body.get());
  loopBodies.pop_back();
  return r;
}

// The collection's type decides how many names the loop needs. A map takes two, with keys of type
// TypBoxedString and values of the map's value type; a list takes one, which is held in s.Key. The
// collection is walked before any name is entered, so it cannot mean the loop's own variable.
CheckResult Walker::walkForEach(const parser::ForEachStatement& s) {
  auto r = walkExpression(s.Collection.get());
  if (!r) return r.error();
  BrumoType c = r->Type;
  // Both checks run before the entry is made, since loopHidesProblem has nothing to say once the
  // function has the name in fn.Vars.
  auto enter = [&](const std::string& name, BrumoType t,
                   std::string className) -> std::optional<InferenceError> {
    if (auto problem = loopHidesProblem(s, name)) return errorAt(s, *problem);
    if (auto problem = loopVarProblem(name, t)) return errorAt(s, *problem);
    VarInfo v;
    v.Name = name;
    v.Type = t;
    v.Pos = s.Pos();
    v.StoreCount = 1;
    v.ClassName = std::move(className);
    return enterLoopVar(s, std::move(v));
  };
  auto body = [&]() -> CheckResult {
    loopBodies.push_back(s.Body.get());
    CheckResult r = walkBlock(s.Body.get());
    loopBodies.pop_back();
    return r;
  };
  if (isBoxedMap(c)) {
    if (s.Value.empty()) return errorAt(s, std::string(msg::MapIterTwoVars));
    if (auto e = enter(s.Key, TypBoxedString, "")) return *e;
    if (auto e = enter(s.Value, valueTypeOfMap(c), "")) return *e;
    return body();
  }
  if (!s.Value.empty()) return errorAt(s, std::string(msg::ListIterOneVar));
  auto elem = elementTypeOfList(c);
  if (!elem) return errorAt(s, base::Format(msg::ForEachNotList, userName(c)));
  BrumoType t = *elem;
  // A variable's recorded ElemType outranks the element type of its list type. A list stored as
  // TypBoxedListAny whose confined type is TypGanzI64 thus gives a loop variable of type
  // TypGanzI64.
  if (auto* id = As<parser::Identifier>(s.Collection.get())) {
    if (const VarInfo* v = resolveVar(id->Name); v != nullptr && v->ElemType != TypUnbekannt) {
      t = v->ElemType;
    }
  }
  if (auto e = enter(s.Key, t,
                     c == TypBoxedListClass ? listExprElemClassName(s.Collection.get()) : "")) {
    return *e;
  }
  return body();
}

// ---- names ----

VarInfo* Walker::resolveVar(const std::string& name) {
  if (VarInfo* v = fn.Vars.find(name)) return v;
  if (&fn == &prog.Top) return nullptr;
  auto g = prog.GlobalTypes.find(name);
  if (g == prog.GlobalTypes.end()) return nullptr;
  prog.GlobalsUsedByFunc.insert(name);
  // For a global the caller gets a view put together from the separate tables in prog. It is reset
  // at each lookup of the name, so changes made through the pointer do not reach prog, and a
  // pointer from an earlier lookup shows the refilled view.
  VarInfo& v = globalViews[name];
  v = VarInfo();
  v.Name = name;
  v.Type = g->second;
  v.IsConst = prog.GlobalConsts.count(name) != 0;
  if (auto c = prog.GlobalClassNames.find(name); c != prog.GlobalClassNames.end())
    v.ClassName = c->second;
  if (auto c = prog.GlobalElemClassNames.find(name); c != prog.GlobalElemClassNames.end()) {
    v.ElemClassName = c->second;
  }
  if (v.Type == TypFunktion) {
    // Which function a global of function type stands for is looked up for the current function,
    // so the same name can have a FuncName in one closure and none in another.
    if (auto b = prog.ClosureBindings.find(&fn); b != prog.ClosureBindings.end()) {
      if (auto k = b->second.find(name); k != b->second.end()) v.FuncName = k->second;
    }
  }
  return &v;
}

std::optional<std::string> Walker::catchOnlyProblem(const std::string& name) const {
  auto c = prog.TopCatchOnly.find(name);
  if (&fn == &prog.Top || c == prog.TopCatchOnly.end()) return std::nullopt;
  return base::Format(msg::CatchVarOutside, name, name, c->second);
}

// Picks the most telling text for a name: bound only by a catch at the top level, declared at the
// top level but without a usable type, or plainly unknown. The second case is looked for only from
// inside a function, and the first top-level declaration of the name decides; an empty map literal
// as its value has its own text.
std::string Walker::unbekannteVariableText(const std::string& name) const {
  if (auto p = catchOnlyProblem(name)) return *p;
  if (&fn != &prog.Top) {
    for (const parser::StatementPtr& s : prog.topStatements()) {
      const parser::Expression* value = nullptr;
      if (auto* d = As<parser::VarDecl>(s.get()); d != nullptr && d->Name == name) {
        value = d->Value.get();
      } else if (auto* c = As<parser::ConstDecl>(s.get()); c != nullptr && c->Name == name) {
        value = c->Value.get();
      } else {
        continue;
      }
      auto* map = As<parser::MapLiteral>(value);
      if (map != nullptr && map->Pairs.empty())
        return base::Format(msg::EmptyMapGlobal, name, name);
      return base::Format(msg::UntypedGlobal, name);
    }
  }
  return base::Format(msg::UnknownVariable, name);
}

// Finds the class of an instance from the form of the expression. An empty result means that no
// class could be told, and a null value gives the same.
std::string Walker::instanceClassNameOf(const parser::Expression* value) {
  if (value == nullptr) return {};
  switch (value->Kind) {
    case NodeKind::NewExpression:
      return As<parser::NewExpression>(*value)->ClassName;
    case NodeKind::CallExpression: {
      const FuncInfo* f = calleeOf(*As<parser::CallExpression>(*value));
      // For a function that returns a list of instances, ReturnClassName is the class of the
      // elements, as listExprElemClassName uses it. Such a call is no instance itself and so
      // yields no class here.
      return f != nullptr && f->ReturnTyp != TypBoxedListClass ? f->ReturnClassName : "";
    }
    case NodeKind::MemberExpression: {
      // An instance field whose first value had a known class.
      auto* m = As<parser::MemberExpression>(*value);
      // On the current object the owner class is at hand; for another target its class is worked
      // out first and then looked up. Without a class or such a field the result is empty.
      const ClassSchema* owner = m->Target->Kind == NodeKind::ThisExpression
                                     ? fn.OwnerClass
                                     : prog.Classes.find(exprInstanceClass(m->Target.get()));
      const FieldDecl* f = owner != nullptr ? owner->FieldByName(m->Name) : nullptr;
      return f != nullptr ? f->ClassName : "";
    }
    case NodeKind::ThisExpression:
      return fn.OwnerClass != nullptr ? fn.OwnerClass->Name : "";
    case NodeKind::SuperCallExpression: {
      auto* s = As<parser::SuperCallExpression>(*value);
      const FuncInfo* f = superMethodRecord(prog, fn.OwnerClass, s->Method);
      return f != nullptr && f->ReturnTyp != TypBoxedListClass ? f->ReturnClassName : "";
    }
    case NodeKind::CoalesceOp: {
      // `k ?? neu K(…)`: one of the two, so the class that holds both.
      auto* c = As<parser::CoalesceOp>(*value);
      return commonInstanceClass(prog, instanceClassNameOf(c->Left.get()),
                                 instanceClassNameOf(c->Right.get()));
    }
    case NodeKind::Identifier: {
      const VarInfo* v = fn.Vars.find(As<parser::Identifier>(*value)->Name);
      return v != nullptr ? v->ClassName : "";
    }
    case NodeKind::IndexExpression: {
      auto* ix = As<parser::IndexExpression>(*value);
      if (ix->Target->Kind == NodeKind::MemberExpression) return exprInstanceClass(value);
      if (auto* id = As<parser::Identifier>(ix->Target.get())) {
        const VarInfo* v = resolveVar(id->Name);
        if (v != nullptr && v->Type == TypBoxedListClass) return v->ElemClassName;
      }
      return {};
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
    case NodeKind::UnaryOp:
    case NodeKind::Assignment:
    case NodeKind::MembershipExpression:
    case NodeKind::FunctionLiteral:
    case NodeKind::RangeExpression:
    case NodeKind::SliceExpression:
    case NodeKind::SpreadExpression:
      break;
  }
  return {};
}

// The counterpart of instanceClassNameOf for lists: it names the class of the elements. For a
// literal the first element alone decides, and an empty literal gives no class.
std::string Walker::listExprElemClassName(const parser::Expression* e) {
  if (e == nullptr) return {};
  if (auto* l = parser::AsListLiteral(e)) {
    return l->Elements.empty() ? "" : instanceClassNameOf(l->Elements[0].get());
  }
  if (auto* m = As<parser::MemberExpression>(e)) {
    const ClassSchema* owner = m->Target->Kind == NodeKind::ThisExpression
                                   ? fn.OwnerClass
                                   : prog.Classes.find(exprInstanceClass(m->Target.get()));
    const FieldDecl* f = owner != nullptr ? owner->FieldByName(m->Name) : nullptr;
    return f != nullptr && f->Typ == TypBoxedListClass ? f->ElemClassName : "";
  }
  if (auto* c = As<parser::CallExpression>(e)) {
    auto* m = As<parser::MemberExpression>(c->Target.get());
    auto* mod = m != nullptr ? As<parser::Identifier>(m->Target.get()) : nullptr;
    // A non-null mod implies that m is set too, which the lines after this block depend on when
    // they read m->Name.
    if (mod == nullptr || mod->Name != "liste") {
      // A function or method that returns a list of objects of one class.
      const FuncInfo* f = calleeOf(*c);
      return f != nullptr && f->ReturnTyp == TypBoxedListClass ? f->ReturnClassName : "";
    }
    if (c->Args.empty()) return {};
    // These two build their elements with the function passed as the last argument, so the class
    // is what that function returns and not the class of the input list.
    if (m->Name == "abgebildet" || m->Name == "gezippt_mit") {
      const FuncInfo* f = prog.Funcs.find(closureNameForValue(c->Args.back().get()));
      return f != nullptr ? f->ReturnClassName : "";
    }
    // For the other liste functions the class is taken from the first argument, so in nested calls
    // the search goes inwards until it reaches a variable, a field, a literal or a function's
    // result.
    return listExprElemClassName(c->Args[0].get());
  }
  if (auto* id = As<parser::Identifier>(e)) {
    const VarInfo* v = resolveVar(id->Name);
    return v != nullptr ? v->ElemClassName : "";
  }
  return {};
}

// The test is the empty ClassName, not IsCatchVar. That way it also works on the view of a global,
// into which resolveVar does not copy that flag.
bool Walker::isAnyClassCatchVarExpr(const parser::Expression* e) {
  auto* id = As<parser::Identifier>(e);
  if (id == nullptr) return false;
  const VarInfo* v = resolveVar(id->Name);
  return v != nullptr && v->Type == TypClassInstance && v->ClassName.empty();
}

// The target must be an Identifier, because the error path reads its name without a test. A known
// field yields its type and is noted in CaughtFieldReads by address, so the syntax tree has to
// outlive that list.
ExprResult Walker::walkCatchVarFehlerField(const parser::MemberExpression& m) {
  if (auto t = caughtErrorFieldType(m.Name)) {
    prog.CaughtFieldReads.push_back(&m);
    return Typed{{}, *t};
  }
  const std::string& var = As<parser::Identifier>(m.Target.get())->Name;
  return errorAt(m, base::Format(msg::CatchVarField, m.Name, var, var));
}

}  // namespace brumo::llvm::infer
