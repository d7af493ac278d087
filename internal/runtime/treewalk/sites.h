// What the tree-walker learns about single nodes while it runs them: where a
// name was found, a literal's value, an operator's code, the field or method
// an access site met last. Kept in tables the engine owns, one per node kind,
// indexed by the node's number, so the syntax tree stays as the parser made
// it. The tables live in traced memory (global operator new), so the values,
// classes and functions they hold stay reachable.
#pragma once

#include <cstdint>
#include <vector>

#include "internal/runtime/arith.h"
#include "internal/runtime/value.h"

namespace brumo::runtime::treewalk {

// Where a name node found its binding last time: how many scopes out from
// the scope it runs in, at which place there, and the bytes of the name in
// that binding (a binding never moves or changes its name, so the same bytes
// at that place mean the same binding). Null name: not found yet.
// Sixteen bytes, so that a table index is a shift: a site is not kept for a
// name found more than MaxSiteDepth scopes out.
struct NameSite {
  const char* Name = nullptr;
  uint32_t Place = 0;
  uint16_t Depth = 0;
  // One more than the number of scopes around the node that the scope pass
  // (resolve.cpp) found unable to hold its name, at most MaxSiteDepth; 0
  // before the pass.
  uint16_t Reach = 0;
};
inline constexpr uint32_t MaxSiteDepth = UINT16_MAX;

// The operators as one small code, decided once per node from the first
// characters of the operator text. Equality is not a number operator: it
// goes through ValuesEqual and the magic method gleicht.
enum class BinOp : uint8_t { Number, Eq, Ne, Unknown };

struct DecodedOp {
  BinOp kind;
  NumOp num;  // for BinOp::Number
};

// How a binary operator node found small ganz operands last time, when
// they need no evaluation: the left one a name of the scope the node runs
// in, the right one a literal or such a name too. Other: operands of no
// such shape (not asked again); Unknown: not seen yet, or the shape failed.
enum class OperandShape : uint8_t { Unknown, Other, NameLiteral, NameName };

// A binary operator node: its decoded operator, the code of the inline path
// two small ganz operands take (eval_operators.cpp; 0: not decoded), and
// the shape of its operands with where to find them: a name at its place
// in the innermost scope with the bytes of its name there (as NameSite),
// the literal's number.
struct OpSite {
  uint16_t Small = 0;
  DecodedOp Op{BinOp::Unknown, NumOp::Add};
  OperandShape Shape = OperandShape::Unknown;
  uint32_t LeftPlace = 0;
  uint32_t RightPlace = 0;
  const char* LeftName = nullptr;
  const char* RightName = nullptr;
  int64_t Literal = 0;
};

// A member access `t.name`.
struct MemberSite {
  // Reads and writes of a field: the key record an instance held the field
  // under last time, and its place among the fields.
  const String* FieldKey = nullptr;
  uint32_t FieldPlace = 0;
  // Writes: the name's key record, and the last class found to have no
  // method of that name.
  const String* NameKey = nullptr;
  const Class* NoMethodIn = nullptr;
  // Calls `t.name(...)`: the class of the last receiver and the method found
  // there (null when it had none). A class's methods never change once it
  // is declared.
  const Class* MethodClass = nullptr;
  Function* Method = nullptr;
};

// A call `f(...)` of a name: the function the site called last through
// its direct path, once everything that path needs held for it (plain
// parameters, as many arguments and no spread, a known return kind that
// lifts nothing). None of that changes for a function once it holds.
// AsStatement: the function gives no value, so the call must be a statement.
struct CallSite {
  Function* Ready = nullptr;
  bool AsStatement = false;
};

// Where a declaration or a loop variable found its binding in the scope it
// runs in last time: the place and the bytes of the name there (as
// NameSite). Null name: not found yet.
struct ScopePlace {
  const char* Name = nullptr;
  uint32_t Place = 0;
};

// `neu K(...)`: where the class name was found, and the constructor of the
// class made last time.
struct NewSite {
  NameSite ClassName;
  const Class* Made = nullptr;
  Function* Constructor = nullptr;
};

// A packed list of literals: whether it was evaluated once, and from the
// second evaluation on its values (in collector memory).
struct ConstListSite {
  bool Seen = false;
  const Value* Kept = nullptr;
};

// What an interpolated text's literal parts are, found on its first run.
enum class TextParts : uint8_t { Unknown, PlainAscii, Other };

// The tables, each indexed by the number of a node of its kind. Grow makes
// room for every node made so far; the engine calls it wherever a tree can
// enter it (a program, a module statement), so lookups need no bound check.
struct Sites {
  std::vector<NameSite> Names;            // Identifier
  std::vector<NameSite> Receivers;        // ThisExpression
  std::vector<Value> Numbers;             // NumberLiteral: its value, Nil until made
  std::vector<Value> Texts;               // StringLiteral: the same
  std::vector<OpSite> Operators;          // BinaryOp
  std::vector<MemberSite> Members;        // MemberExpression
  std::vector<CallSite> Calls;            // CallExpression
  std::vector<ScopePlace> Decls;          // VarDecl
  std::vector<NewSite> News;              // NewExpression
  std::vector<ConstListSite> Lists;       // ConstListLiteral
  std::vector<TextParts> Interpolations;  // InterpolatedString

  void Grow();
};

}  // namespace brumo::runtime::treewalk
