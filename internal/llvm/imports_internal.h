// imports_internal.h — what a module's top-level name means at each place
// inside the module's functions, for the import expansion.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal/lexer/token.h"
#include "internal/parser/ast.h"

namespace brumo::llvm {

// What one mention of a module's top-level name stands for.
struct NameUse {
  enum Kind : uint8_t {
    Module,   // the module's own variable, function or class
    Local,    // a variable of the function it stands in (or of one around it)
    Unclear,  // either, depending on which statements have run
  };
  Kind kind = Module;
  // Unclear only: the other meaning is a variable of an enclosing function,
  // not the module's name; and where the local is declared.
  bool outerLocal = false;
  lexer::Position decl;
};

using NameUses = std::unordered_map<const parser::Identifier*, NameUse>;

// Classifies every mention of a name of `topNames` inside the bodies of a
// module's functions, methods and closures (and the catch blocks in them). The interpreters
// give a function one scope for its whole body, which a declaration enters
// only when it runs, and a catch block a scope of its own: a name therefore
// stands for the local only where a declaration has run on every way there,
// for the module's name where none can have run, and is Unclear elsewhere
// (a built program has to choose one storage when it is built). A closure
// reads its names when it is called, so a declaration that may still run
// after the closure is made leaves them Unclear too. Parameter defaults and
// mentions outside every body are left out.
NameUses ClassifyModuleNames(const std::vector<parser::StatementPtr>& statements,
                             const std::unordered_set<std::string>& topNames);

}  // namespace brumo::llvm
