// zahltyp: the lattice of static number kinds and the kind of an expression.
#include "internal/zahltyp/zahltyp.h"

#include "internal/parser/ast.h"

#include <vector>

namespace brumo::zahltyp {

// Works out the kind of an expression bottom-up, without running it. ExprKind settles literals
// itself, asks the Env about variables and calls of named functions, and sends the operand kinds
// of a binary operator to ArithResult, which leaves the ordinary cases to Join. A rule that does
// not apply comes back with Ok false, and ExprKind then falls back on an operand's kind. No state
// is kept here: what is known about names lives in the Env handed down the recursion.
Env::~Env() = default;

std::string_view Name(Kind k) {
  switch (k) {
    case Ganz:
      return "ganz";
    case Komma:
      return "komma";
    case Dezimal:
      return "dezimal";
    case Bool:
      return "bool";
    case Anderes:
      return "anderes";
    case Unbekannt:
      break;
  }
  return "unbekannt";
}

bool IstZahl(Kind k) { return k == Ganz || k == Komma || k == Dezimal; }

bool istKommaDezimalMix(Kind a, Kind b) {
  return (a == Komma && b == Dezimal) || (a == Dezimal && b == Komma);
}

bool IstVergleich(parser::Operator op) { return parser::IsComparison(op); }

Kind LiteralKind(const parser::NumberLiteral& literal) {
  switch (literal.Kind) {
    case parser::NumberKindDezimal:
      return Dezimal;
    case parser::NumberKindKomma:
      return Komma;
    case parser::NumberKindGanz:
      break;
  }
  return Ganz;
}

static constexpr KindResult failed{Unbekannt, false};

KindResult Join(Kind a, Kind b) {
  // Equality is tested first, so two Bool or two Anderes still join; non-numbers fail only against
  // a different known kind.
  if (a == b) return a == Unbekannt ? failed : KindResult{a, true};
  if (a == Unbekannt) return {b, true};
  if (b == Unbekannt) return {a, true};
  if (!IstZahl(a) || !IstZahl(b)) return failed;
  if (istKommaDezimalMix(a, b)) return failed;
  // Two different numbers that are not the komma/dezimal mix include exactly one Ganz, so Ganz
  // with Komma gives Komma in either order.
  return {a == Ganz ? b : a, true};
}

KindResult ArithResult(Kind a, Kind b, parser::Operator op) {
  using parser::Operator;
  // Unbekannt fails here too, although Join would let it yield to the other operand.
  if (!IstZahl(a) || !IstZahl(b)) return failed;
  if (op == Operator::Mod) return a == b ? KindResult{a, true} : failed;
  // Must precede Join, which would keep Ganz; Ganz / Komma still falls through and gives Komma.
  if (op == Operator::Div && a == Ganz && b == Ganz) return {Dezimal, true};
  if (op == Operator::DivGanz) return a == Ganz && b == Ganz ? KindResult{Ganz, true} : failed;
  return Join(a, b);
}

Kind ExprKind(const parser::Expression* e, Env* env) {
  using parser::NodeKind;
  if (e == nullptr) return Unbekannt;
  switch (e->Kind) {
    case NodeKind::StringLiteral:
    case NodeKind::InterpolatedString:
      return Anderes;
    case NodeKind::BooleanLiteral:
      return Bool;
    case NodeKind::NumberLiteral:
      return LiteralKind(*parser::As<parser::NumberLiteral>(*e));
    case NodeKind::Identifier:
      return env == nullptr ? Unbekannt : env->VarKind(parser::As<parser::Identifier>(*e)->Name);
    case NodeKind::UnaryOp: {
      const auto* u = parser::As<parser::UnaryOp>(*e);
      return u->Code == parser::Operator::Not ? Bool : ExprKind(u->Operand.get(), env);
    }
    case NodeKind::BinaryOp: {
      const auto* b = parser::As<parser::BinaryOp>(*e);
      if (IstVergleich(b->Code)) return Bool;
      Kind l = ExprKind(b->Left.get(), env);
      Kind r = ExprKind(b->Right.get(), env);
      KindResult res = ArithResult(l, r, b->Code);
      if (res.Ok) return res.K;
      // After a failed rule the left number wins: Komma + Dezimal gives Komma, Dezimal + Komma
      // gives Dezimal, and Unbekannt + Ganz gives Ganz.
      if (IstZahl(l)) return l;
      if (IstZahl(r)) return r;
      return Unbekannt;
    }
    case NodeKind::CallExpression: {
      const auto* c = parser::As<parser::CallExpression>(*e);
      const auto* callee = parser::As<parser::Identifier>(c->Target.get());
      if (env == nullptr || callee == nullptr) return Unbekannt;
      std::vector<Kind> args;
      args.reserve(c->Args.size());
      // An argument of unknown kind is passed as Unbekannt, so positions and count match the call.
      for (const auto& a : c->Args) args.push_back(ExprKind(a.get(), env));
      return env->CallReturnKind(callee->Name, args);
    }
    // Listed without a default, so a compiler's switch warning can point out a node kind not
    // handled here.
    case BRUMO_STATEMENT_KINDS:
    case BRUMO_PATTERN_KINDS:
    case NodeKind::NilLiteral:
    case NodeKind::ListLiteral:
    case NodeKind::ConstListLiteral:
    case NodeKind::MapLiteral:
    case NodeKind::LogicalOp:
    case NodeKind::CoalesceOp:
    case NodeKind::Assignment:
    case NodeKind::IndexExpression:
    case NodeKind::MemberExpression:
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
  return Unbekannt;
}

}  // namespace brumo::zahltyp
