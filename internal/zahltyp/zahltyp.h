// zahltyp.h — static number kinds: what kind of number an expression yields,
// worked out without running it. Return-kind lifting and the native
// compiler's type inference share these rules.
#pragma once

#include "internal/parser/operators.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace brumo::parser {
struct Expression;
struct NumberLiteral;
}  // namespace brumo::parser

namespace brumo::zahltyp {

// The values are stored (a function's cached return kind) and never reordered.
enum Kind : int32_t {
  Unbekannt = 0,  // nothing known yet; the neutral element of Join
  Ganz = 1,
  Komma = 2,
  Dezimal = 3,
  Bool = 4,
  Anderes = 5,  // neither a number nor a truth
};

// "unbekannt", "ganz", "komma", "dezimal", "bool", "anderes"; "unbekannt"
// also for any value outside 1..5.
std::string_view Name(Kind k);
bool IstZahl(Kind k);
bool istKommaDezimalMix(Kind a, Kind b);
// True for the six comparisons: < > <= >= == !=.
bool IstVergleich(parser::Operator op);
Kind LiteralKind(const parser::NumberLiteral& literal);

// A kind and whether the rule succeeded; a failure carries Unbekannt.
struct KindResult {
  Kind K = Unbekannt;
  bool Ok = false;
  bool operator==(const KindResult&) const = default;
};

// The common kind of two: equal kinds stay (two Unbekannt fail), Unbekannt
// yields to the other, non-numbers and komma with dezimal fail, otherwise
// the number that is not Ganz wins.
KindResult Join(Kind a, Kind b);
// The kind of `a op b` for numbers: % needs equal kinds, / of two Ganz
// is Dezimal, div needs two Ganz, everything else is Join.
KindResult ArithResult(Kind a, Kind b, parser::Operator op);

// What ExprKind asks about names. The return-kind lifting implements it.
class Env {
 public:
  virtual ~Env();
  // The kind a call of the function `name` returns for these argument kinds.
  virtual Kind CallReturnKind(std::string_view name, std::span<const Kind> args) = 0;
  // The kind of the variable `name`.
  virtual Kind VarKind(std::string_view name) = 0;
};

// The static kind of an expression; `e` and `env` may be null.
Kind ExprKind(const parser::Expression* e, Env* env);

}  // namespace brumo::zahltyp
