// services.h — the services of the native compiler that the inference uses
// and that code generation shares: the literal parsers, the registry of the
// eight built-in functions with their typing rules, the fixed tables of the
// `liste` functions, name suggestions and the rewriting of `prüfe`.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/base/result.h"
#include "internal/llvm/infer/bindings.h"
#include "internal/llvm/infer/range.h"
#include "internal/llvm/infer/types.h"
#include "internal/parser/ast.h"

namespace brumo::llvm::infer {

// ---- literals ----

// The exact value of a ganz literal ("0x", "0b", "0o" prefixes; "_" ignored).
base::Result<BigInt, InferenceError> parseGanzLiteral(const parser::NumberLiteral& lit);
// The double of a komma literal (one trailing "f" dropped; inf, nan; hex
// only with a "p" exponent); a value beyond double fails.
base::Result<double, InferenceError> parseKommaLiteral(const parser::NumberLiteral& lit);
// Checks the text of a dezimal literal: sign, digits with at most one ".",
// an optional exponent. The value itself is not needed before code
// generation, which reads it from the same text.
base::Result<void, InferenceError> parseDezimalLiteral(const parser::NumberLiteral& lit);
// The static type of a literal expression; TypUnbekannt for every other
// expression (interpolated text, nichts and negated numbers included).
BrumoType literalType(const parser::Expression* e);
// Whether e is a default that costs nothing and runs no code: a number
// (negated or not), a text, a truth value or a name. False for null.
bool isSimpleDefault(const parser::Expression* e);

// ---- typing rules ----

// The type of `l op r` (`op` as the program writes the operator), or the
// text of its refusal. An operand still unknown fits where its type could.
base::Result<BrumoType, std::string> binaryOpType(parser::Operator code, std::string_view op,
                                                  BrumoType l, BrumoType r);
// The type of a map literal whose values have these types, in order: the
// typed map of values of one plain type, else karte<beliebig> (whose values
// the walker still checks one by one); nothing without values.
std::optional<BrumoType> mapLiteralType(std::span<const BrumoType> values);
// The type of target[index] (the key's type aside): an entry of beliebig, a
// map's entry that may be missing, a list's element; nothing for a target
// that has no index read.
std::optional<BrumoType> indexReadType(BrumoType target);

// ---- built-in functions ----

struct ResolveResult {
  BrumoType Type = TypUnbekannt;
  std::optional<InferenceError> Err;
};

struct BuiltinSpec;
using ResolveFn = ResolveResult (*)(const BuiltinSpec& spec, std::span<const BrumoType> args,
                                    const lexer::Position& pos);

struct BuiltinSpec {
  std::string_view Name;
  int ArgCount = 0;
  bool VarArgs = false;             // 0 to ArgCount arguments
  bool MultiArg = false;            // at least one argument
  BrumoType Target = TypUnbekannt;  // the result of the number conversions
  ResolveFn ResolveType = nullptr;
};

// The entry of a built-in name (exact match), or null.
const BuiltinSpec* lookupBuiltin(std::string_view name);
struct ProgramInfo;
// The built-in a call of `name` runs: null where the program declares a
// function of that name, which a call reaches instead, as in the
// interpreters, or where no built-in has the name.
const BuiltinSpec* lookupBuiltinCall(const ProgramInfo& pi, std::string_view name);

// ---- fixed tables ----

// The `liste` functions that insert a value into the list they change,
// with the value's argument index (the sharing rows of bindings.def).
std::optional<int> listeInsertMutatorArg(std::string_view name);
// The same for the list they change or return.
std::optional<int> listeInsertedValueArg(std::string_view name);
// The built-ins that only read their argument.
bool isSafeReadOnlySink(std::string_view name);
// How a liste call on a typed list takes a value argument of another kind
// than the list's elements (an insertion in place takes a ganz into a komma
// list as its komma).
enum class ListeForeign {
  None,       // every value fits the list's elements
  Refused,    // an insertion that would change the list's kind
  BoxedCopy,  // list and value go in as boxed values; a list result is liste<beliebig>
  AsIs,       // the list's elements are handles: the list as it is, the value boxed
  RemoveRaw,  // entferne_wert on a list of numbers or truth values
};
struct ListeForeignValue {
  ListeForeign How = ListeForeign::None;
  size_t Arg = 0;  // the first value argument that does not fit
};
ListeForeignValue listeForeignValue(const StdlibSig& sig, std::span<const BrumoType> types);
// The type of a liste call's result for these argument types where it is not
// the table's (a typed list kept as it is, a number of a typed list), else
// TypUnbekannt. The check of a call and the signature solving share it.
BrumoType listeCallResultType(const StdlibSig& sig, std::span<const BrumoType> types);

// ---- names ----

// Edit distance over bytes.
size_t levenshtein(std::string_view a, std::string_view b);
// The closest candidate within 1 edit (names under 7 bytes) or 2 edits; the
// first wins ties. Empty when there is none.
std::optional<std::string> suggestField(std::string_view typed,
                                        std::span<const std::string> candidates);

// ---- classes ----

struct ClassSchema;
struct MethodDecl;
struct FuncInfo;
struct ProgramInfo;

// The refusals of a field or method that a class lacks, with the closest
// name as suggestion and the list of what the class has; at `at`.
InferenceError makeUnknownFieldError(const ClassSchema& cls, std::string_view name,
                                     const lexer::Position& at);
InferenceError makeUnknownMethodError(const ClassSchema& cls, std::string_view name,
                                      const lexer::Position& at);
// The refusal of a super call naming a method no ancestor of `cls` declares.
InferenceError makeUnknownSuperMethodError(const ClassSchema& cls, std::string_view name,
                                           const lexer::Position& at);
// The method `name` that the nearest ancestor of `cls` declares itself (the
// one `super.name(...)` calls), or null.
const MethodDecl* lookupSuperMethod(const ClassSchema& cls, std::string_view name);
// The signature record of the method `name` that an object of `cls` runs
// (its own or the inherited entry); null when `cls` is null or lacks it.
const FuncInfo* methodRecord(const ProgramInfo& pi, const ClassSchema* cls, std::string_view name);
// The record of the method `super.name(…)` runs in a body of `cls`; null
// for neu, for a null `cls` and where no ancestor declares it.
const FuncInfo* superMethodRecord(const ProgramInfo& pi, const ClassSchema* cls,
                                  std::string_view name);
// The type of the field `name` that every caught error has (nachricht,
// zeile, spalte); none for any other name.
std::optional<BrumoType> caughtErrorFieldType(std::string_view name);
// The first method named neu of the class's declaration, or null.
const parser::FunctionDecl* findNeuMethod(const ClassSchema& cls);

// ---- prüfe ----

// The block a `prüfe` statement stands for: a `nimm` of the temporary
// "$prüfe_<line>_<column>_<file>" holding the subject, then a chain of `wenn`
// statements comparing it with each case value. The new nodes borrow the
// subject, the case values and the bodies from the statement, which must
// outlive this object; the borrowed parts are handed back, not freed, when
// it is destroyed.
class DesugaredSwitch {
 public:
  explicit DesugaredSwitch(const parser::SwitchStatement& s);
  ~DesugaredSwitch();
  DesugaredSwitch(const DesugaredSwitch&) = delete;
  DesugaredSwitch& operator=(const DesugaredSwitch&) = delete;

  const parser::Block& block() const { return *result; }

 private:
  std::unique_ptr<parser::Block> result;
  std::vector<parser::ExpressionPtr*> borrowedExpressions;
  std::vector<std::unique_ptr<parser::Block>*> borrowedBlocks;
  std::vector<parser::StatementPtr*> borrowedStatements;
};

// The rewrite of `s` kept in `pi`, made on first use: the walker and code
// generation work on the same nodes.
const parser::Block& desugaredSwitch(ProgramInfo& pi, const parser::SwitchStatement& s);

// The temporary's name for a `prüfe` at `pos`.
std::string switchTempName(const lexer::Position& pos);

}  // namespace brumo::llvm::infer
