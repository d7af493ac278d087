// Binding list and map patterns (`nimm [a, b, ...rest] = …`, `fest {x} = …`,
// pattern parameters) to names of a scope.
#pragma once

#include "internal/lexer/token.h"
#include "internal/runtime/environment.h"
#include "internal/runtime/errors.h"
#include "internal/runtime/value.h"

namespace brumo::parser {
struct Pattern;
}  // namespace brumo::parser

namespace brumo::runtime::treewalk {

// Binds each name of `pattern` in `env`, as constants when `constant` is
// set. Errors are runtime errors at `pos` (the declaration, or the call for
// a parameter) and cannot be caught; names bound before a failure stay.
// The pattern's names live in the syntax tree for the whole run.
EvalResult<void> BindPattern(const parser::Pattern& pattern, Value v, Environment& env,
                             bool constant, const lexer::Position& pos);

}  // namespace brumo::runtime::treewalk
