// bindings.h — the registry of module functions and constants that the
// native path binds to its runtime library: one record per function
// (parameter and result types, runtime symbol, whether it raises, optional
// and variadic arguments, the shape of a function argument, overloads), the
// rules that choose among overloads and decide whether an argument fits a
// parameter, and the module constants. Filled once from bindings.def and
// the constant table on first use; read-only afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "internal/llvm/infer/types.h"

namespace brumo::llvm::infer {

// What a module function's result holds of its arguments (the sharing rows
// of bindings.def).
enum class SharedResult : uint8_t {
  Own,       // nothing of them: a new value
  Parts,     // a new list of their elements
  Argument,  // the first argument itself
  Element,   // an element of the first argument
};
inline constexpr SharedResult ShareOwn = SharedResult::Own;
inline constexpr SharedResult ShareParts = SharedResult::Parts;
inline constexpr SharedResult ShareArgument = SharedResult::Argument;
inline constexpr SharedResult ShareElement = SharedResult::Element;

struct StdlibSig {
  std::string Module;  // set by the registration
  std::string Func;    // set by the registration
  std::vector<BrumoType> ParamTypes;
  BrumoType ReturnType = TypNichts;
  std::string BridgeName;
  bool CanThrow = false;
  int MinArgs = 0;
  bool Variadic = false;
  BrumoType HOArgType = TypUnbekannt;
  BrumoType HOReturnType = TypUnbekannt;
  BrumoType HOArg2Type = TypUnbekannt;
  std::vector<StdlibSig> Overloads;
  // The argument the function changes in place and the one it stores as an
  // element; -1 for none.
  int Changes = -1;
  int Keeps = -1;
  SharedResult Result = SharedResult::Own;

  // Whether the arguments after the first MinArgs may be left out.
  bool HasOptional() const { return MinArgs > 0 && MinArgs < static_cast<int>(ParamTypes.size()); }
  // Whether a function argument may run program code during the call.
  bool CallsBack() const;
  // Whether the call can change no list or map: it changes none of its
  // arguments and runs no program code.
  bool ChangesNothing() const { return Changes < 0 && !CallsBack(); }
  // Whether argument I stays reachable from the result or from the list
  // the call changes.
  bool HandsOn(size_t i) const {
    return static_cast<int>(i) == Keeps ||
           (i == 0 && (Result == SharedResult::Argument || Result == SharedResult::Element));
  }
  // Whether its list or map result is one it has just made.
  bool MakesNewCollection() const {
    return Result == SharedResult::Own || Result == SharedResult::Parts;
  }
};

struct StdlibConst {
  std::string Module;
  std::string Name;
  BrumoType Type = TypUnbekannt;
  std::variant<int64_t, double, bool, std::string> Value;
};

// The module tables are built from bindings.def on the first use of any
// lookup below.

// The record of modName.funcName: the exact name first, then with "ß"
// read as "ss"; null for an unknown module or function. Records live as
// long as the program, so a walk may keep a pointer to the one it chose.
const StdlibSig* lookupStdlibFunc(std::string_view modName, std::string_view funcName);
bool stdlibModuleExists(std::string_view name);
inline bool isStdlibModule(std::string_view name) { return stdlibModuleExists(name); }
// Whether the module has function rows yet; a registered module without
// them is one whose native runtime is not built.
bool stdlibModuleHasFuncs(std::string_view name);
// The module's function names in byte order; empty for an unknown module.
std::vector<std::string> stdlibFuncNames(std::string_view modName);
// Every record and overload of every module, for the declarations.
std::vector<const StdlibSig*> allStdlibSigs();

// Accepted argument counts: (minimum, maximum); maximum -1 for no bound.
std::pair<int, int> stdlibArityBounds(const StdlibSig& sig);
bool stdlibNeedsTypedDispatch(const StdlibSig& sig, size_t argCount);
std::set<size_t> stdlibFuncSlots(const StdlibSig& sig, size_t argCount);
// The overload a call chooses: `sig` itself or one of its Overloads.
const StdlibSig& resolveStdlibOverload(const StdlibSig& sig, size_t argCount);
const StdlibSig& resolveStdlibOverloadByArgTypes(const StdlibSig& sig,
                                                 std::span<const BrumoType> args);
const StdlibSig& resolveHOByClosureReturn(const StdlibSig& sig, std::span<const BrumoType> args,
                                          BrumoType closureRet);
bool stdlibParamCompatible(BrumoType arg, BrumoType param);

bool isAutoBoxableToBoxedValue(BrumoType t);
bool isAutoBoxableToBoxedValueOrNichts(BrumoType t);
bool isHomogeneousBoxedMap(BrumoType t);

std::optional<StdlibConst> lookupStdlibConst(std::string_view module, std::string_view name);
// The module's constant names in byte order; empty without constants.
std::vector<std::string> stdlibConstNames(std::string_view module);

// The `liste` functions the native path lacks, with the function argument
// they would need; nullopt for every other name.
std::optional<std::string_view> listeHigherOrderHint(std::string_view func);

}  // namespace brumo::llvm::infer
