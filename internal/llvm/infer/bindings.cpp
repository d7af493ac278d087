// bindings.cpp — the registry of bound module functions and constants, the
// overload choice and the parameter compatibility rules.
#include "internal/llvm/infer/bindings.h"

#include "internal/lexer/token.h"
#include "internal/llvm/infer/messages.h"
#include "internal/platform/path_rules.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

namespace brumo::llvm::infer {

namespace {

// Both maps are filled together by registerInto, so each value in `normalized` is also a key of
// `funcs`. lookupStdlibFunc relies on this. Records sit in map nodes, whose addresses stay fixed
// while other entries are added.
struct ModuleTable {
  std::map<std::string, StdlibSig, std::less<>> funcs;      // byte order
  std::unordered_map<std::string, std::string> normalized;  // normalised → name
};

// Keyed by module name. A module without constants has no entry in `constants`, while a module
// without functions still has an empty table in `modules`.
struct Registry {
  std::unordered_map<std::string, ModuleTable> modules;
  std::unordered_map<std::string, std::map<std::string, StdlibConst, std::less<>>> constants;
};

// The modules of the native path: every standard module, and the test
// module of boxed values.
constexpr std::string_view moduleNames[] = {
#define BRUMO_MODULE(name, where) #name,
#include "internal/modpath/modules.def"
#undef BRUMO_MODULE
    "_test_box",
};

// Expands bindings.def in full on each call and keeps just the rows of one module, in table order.
// The macros below turn each table row into a call of `add` or `share`.
std::vector<StdlibSig> tableRows(std::string_view module) {
  std::vector<StdlibSig> rows;
  auto add = [&](std::string_view mod, std::string_view func, std::string_view symbol,
                 BrumoType result, std::vector<BrumoType> params, bool raises, int minArgs,
                 bool variadic, BrumoType hoArg, BrumoType hoRet, BrumoType hoArg2, bool overload) {
    if (mod != module) return;
    StdlibSig s;
    s.Func = std::string(func);
    s.ParamTypes = std::move(params);
    s.ReturnType = result;
    s.BridgeName = std::string(symbol);
    s.CanThrow = raises;
    s.MinArgs = minArgs;
    s.Variadic = variadic;
    s.HOArgType = hoArg;
    s.HOReturnType = hoRet;
    s.HOArg2Type = hoArg2;
    // An overload joins the record just before it, so its row must directly follow that function's
    // binding or another of its overloads. A binding f and two overload rows of f give one record
    // with two entries in Overloads. Elsewhere the row would become a record of its own, and
    // registerInto keeps just the first record of a name.
    if (overload && !rows.empty() && rows.back().Func == func) {
      rows.back().Overloads.push_back(std::move(s));
      return;
    }
    rows.push_back(std::move(s));
  };
#define BRUMO_UNPAREN(...) __VA_ARGS__
// The parameter types come wrapped in parentheses, so that their commas do not split the macro
// arguments. BRUMO_UNPAREN strips the parentheses inside the braces.
#define BRUMO_BINDING(mod, func, symbol, result, params, raises, minArgs, variadic, hoArg, hoRet,  \
                      hoArg2)                                                                      \
  add(mod, func, #symbol, result, {BRUMO_UNPAREN params}, raises, minArgs, variadic, hoArg, hoRet, \
      hoArg2, false);
#define BRUMO_OVERLOAD(mod, func, symbol, result, params, raises, minArgs, variadic, hoArg, hoRet, \
                       hoArg2)                                                                     \
  add(mod, func, #symbol, result, {BRUMO_UNPAREN params}, raises, minArgs, variadic, hoArg, hoRet, \
      hoArg2, true);
  // Writes the sharing facts to a record and to all its overloads, which therefore cannot differ
  // in them. It searches the rows gathered so far, so a sharing row must come after the binding
  // and overloads it describes. Functions without one keep the defaults: -1, -1 and Own.
  auto share = [&](std::string_view mod, std::string_view func, int changes, int keeps,
                   SharedResult result) {
    if (mod != module) return;
    for (StdlibSig& row : rows) {
      if (row.Func != func) continue;
      row.Changes = changes;
      row.Keeps = keeps;
      row.Result = result;
      for (StdlibSig& o : row.Overloads) {
        o.Changes = changes;
        o.Keeps = keeps;
        o.Result = result;
      }
    }
  };
#define BRUMO_SHARING(mod, func, changes, keeps, result) share(mod, func, changes, keeps, result);
#include "internal/llvm/infer/bindings.def"
#undef BRUMO_BINDING
#undef BRUMO_OVERLOAD
#undef BRUMO_SHARING
#undef BRUMO_UNPAREN
  return rows;
}

// Module is left blank in these rows, since constantsInto fills it in. An empty result means that
// the module has no constants.
std::vector<StdlibConst> constantRows(std::string_view module) {
  auto komma = [](std::string_view name, double v) {
    return StdlibConst{"", std::string(name), TypKommaF64, v};
  };
  if (module == "mathe") {
    return {
        komma("PI", 3.141592653589793),
        komma("E", 2.718281828459045),
        komma("TAU", 6.283185307179586),
        komma("UNENDLICH", std::bit_cast<double>(uint64_t{0x7FF0000000000000})),
        komma("NEG_UNENDLICH", std::bit_cast<double>(uint64_t{0xFFF0000000000000})),
        komma("NAN", std::bit_cast<double>(uint64_t{0x7FF8000000000001})),
    };
  }
  if (module == "pfad") {
    // The path rules of the target, which the interpreter on this host uses
    // as well.
    const platform::PathRules& r = platform::HostPathRules();
    return {
        StdlibConst{"", "trenner", TypBoxedString, std::string(r.Separator)},
        StdlibConst{"", "listen_trenner", TypBoxedString, std::string(r.ListSeparator)},
    };
  }
  if (module == "grafik") {
    // The key codes and mouse-button numbers of GLFW, the window library
    // of the graphics runtime: the letters are their ASCII codes.
    std::vector<StdlibConst> keys;
    auto ganz = [&](std::string name, int64_t v) {
      keys.push_back(StdlibConst{"", std::move(name), TypGanzI64, v});
    };
    // The character itself is the value, so TASTE_A is 65 and TASTE_Z is 90.
    for (char c = 'A'; c <= 'Z'; c++) ganz(std::string("TASTE_") + c, c);
    ganz("TASTE_LEERTASTE", 32);
    ganz("TASTE_ESC", 256);
    ganz("TASTE_RECHTS", 262);
    ganz("TASTE_LINKS", 263);
    ganz("TASTE_UNTEN", 264);
    ganz("TASTE_OBEN", 265);
    ganz("MAUS_LINKS", 0);
    ganz("MAUS_RECHTS", 1);
    return keys;
  }
  return {};
}

// The bare table, without filling it. ensureBuiltins must use this one: going through registry()
// would enter the same call_once again from inside its own callback.
Registry& rawRegistry() {
  static Registry r;
  return r;
}

void ensureBuiltins();

Registry& registry() {
  ensureBuiltins();
  return rawRegistry();
}

// The `%.*s` form passes explicit lengths because a string_view need not end in a null byte.
[[noreturn]] void stop(std::string_view message, std::string_view name) {
  std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(message.size()), message.data(),
               static_cast<int>(name.size()), name.data());
  std::abort();
}

// A module name can be registered once; a second attempt ends the program. Overloads receive the
// module and function name of their main record here, so a chosen overload can be named without
// going back to it.
void registerInto(Registry& r, std::string_view name, std::vector<StdlibSig> funcs) {
  if (r.modules.contains(std::string(name))) stop("stdlib module already registered: ", name);
  ModuleTable& t = r.modules[std::string(name)];
  for (StdlibSig& s : funcs) {
    s.Module = std::string(name);
    for (StdlibSig& o : s.Overloads) {
      o.Module = s.Module;
      o.Func = s.Func;
    }
    // emplace keeps the first entry, so if two function names normalise to the same spelling, the
    // earlier row answers for it.
    t.normalized.emplace(lexer::NormalizeIdent(s.Func), s.Func);
    // The key is copied before the record is moved into the map.
    std::string key = s.Func;
    t.funcs.emplace(std::move(key), std::move(s));
  }
}

void constantsInto(Registry& r, std::string_view module, std::vector<StdlibConst> consts) {
  if (r.constants.contains(std::string(module))) {
    stop("stdlib constants already registered for module: ", module);
  }
  auto& t = r.constants[std::string(module)];
  for (StdlibConst& c : consts) {
    c.Module = std::string(module);
    std::string key = c.Name;
    t.emplace(std::move(key), std::move(c));
  }
}

// Runs once per process. Threads that arrive during the first fill wait until it is complete, and
// later calls return at once, so the lookups can read the tables without a lock.
void ensureBuiltins() {
  static std::once_flag once;
  std::call_once(once, [] {
    Registry& r = rawRegistry();
    for (std::string_view m : moduleNames) {
      registerInto(r, m, tableRows(m));
      if (auto consts = constantRows(m); !consts.empty()) constantsInto(r, m, std::move(consts));
    }
  });
}

// The candidates of a call: the record, then its overloads in table order.
std::vector<const StdlibSig*> candidates(const StdlibSig& sig) {
  // The pointers refer into `sig`, so they are valid just as long as it is.
  std::vector<const StdlibSig*> out{&sig};
  for (const StdlibSig& o : sig.Overloads) out.push_back(&o);
  return out;
}

}  // namespace

// Looks at this record's own parameters and not at its overloads, so ask the overload that was
// chosen.
bool StdlibSig::CallsBack() const {
  return std::find(ParamTypes.begin(), ParamTypes.end(), TypFunktion) != ParamTypes.end();
}

const StdlibSig* lookupStdlibFunc(std::string_view modName, std::string_view funcName) {
  Registry& r = registry();
  auto m = r.modules.find(std::string(modName));
  if (m == r.modules.end()) return nullptr;
  if (auto f = m->second.funcs.find(funcName); f != m->second.funcs.end()) return &f->second;
  auto n = m->second.normalized.find(lexer::NormalizeIdent(funcName));
  if (n == m->second.normalized.end()) return nullptr;
  // No end check is needed: the names stored in `normalized` come from the keys of `funcs`.
  return &m->second.funcs.find(n->second)->second;
}

bool stdlibModuleExists(std::string_view name) {
  return registry().modules.contains(std::string(name));
}

bool stdlibModuleHasFuncs(std::string_view name) {
  Registry& r = registry();
  auto m = r.modules.find(std::string(name));
  return m != r.modules.end() && !m->second.funcs.empty();
}

std::vector<std::string> stdlibFuncNames(std::string_view modName) {
  std::vector<std::string> out;
  Registry& r = registry();
  auto m = r.modules.find(std::string(modName));
  if (m == r.modules.end()) return out;
  for (const auto& [name, sig] : m->second.funcs) out.push_back(name);
  return out;
}

std::vector<const StdlibSig*> allStdlibSigs() {
  std::vector<const StdlibSig*> out;
  // Walks the fixed name list and not the hash map, so the order of the result is the same on
  // every run.
  for (std::string_view m : moduleNames) {
    for (const auto& [name, sig] : registry().modules.at(std::string(m)).funcs) {
      for (const StdlibSig* c : candidates(sig)) out.push_back(c);
    }
  }
  return out;
}

// With three parameters, MinArgs 1 gives (1, 3) and MinArgs 0 gives (3, 3), as zero means that
// nothing is optional. For a variadic record the listed parameters are the minimum, and MinArgs is
// not read.
std::pair<int, int> stdlibArityBounds(const StdlibSig& sig) {
  int n = static_cast<int>(sig.ParamTypes.size());
  if (sig.Variadic) return {n, -1};
  return {sig.HasOptional() ? sig.MinArgs : n, n};
}

static bool accepts(const StdlibSig& sig, size_t argCount) {
  auto [lo, hi] = stdlibArityBounds(sig);
  int n = static_cast<int>(argCount);
  return n >= lo && (hi < 0 || n <= hi);
}

// True when the argument count alone cannot pick the candidate: at least two take exactly argCount
// parameters. Two candidates with two parameters each give true for 2 and false for 1. One
// variadic candidate, or one with a positive MinArgs, makes the answer false for every count.
bool stdlibNeedsTypedDispatch(const StdlibSig& sig, size_t argCount) {
  if (sig.Overloads.empty()) return false;
  int exact = 0;
  for (const StdlibSig* c : candidates(sig)) {
    if (c->Variadic || c->MinArgs > 0) return false;
    if (c->ParamTypes.size() == argCount) exact++;
  }
  return exact > 1;
}

// The positions that take a function, read from the first candidate with this parameter count. For
// (list, function) and two arguments that is {1}. Later candidates of the same count are not
// consulted, even if the first has no function parameter.
std::set<size_t> stdlibFuncSlots(const StdlibSig& sig, size_t argCount) {
  std::set<size_t> out;
  for (const StdlibSig* c : candidates(sig)) {
    if (c->ParamTypes.size() != argCount) continue;
    for (size_t i = 0; i < argCount; i++) {
      if (c->ParamTypes[i] == TypFunktion) out.insert(i);
    }
    break;
  }
  return out;
}

// Chooses by count alone. The main record wins whenever its bounds accept the count; overloads
// must match it exactly. If nothing fits, `sig` comes back, so the result does not prove that the
// count is valid.
const StdlibSig& resolveStdlibOverload(const StdlibSig& sig, size_t argCount) {
  if (sig.Overloads.empty() || accepts(sig, argCount)) return sig;
  for (const StdlibSig& o : sig.Overloads) {
    if (o.ParamTypes.size() == argCount) return o;
  }
  return sig;
}

const StdlibSig& resolveStdlibOverloadByArgTypes(const StdlibSig& sig,
                                                 std::span<const BrumoType> args) {
  // Exact types go first, whatever the table order. With candidates (TypKommaF64) and
  // (TypGanzI64), an integer argument is compatible with both, and the second pass alone would
  // stop at the first.
  for (const StdlibSig* c : candidates(sig)) {
    if (c->ParamTypes.size() != args.size()) continue;
    if (std::equal(args.begin(), args.end(), c->ParamTypes.begin())) return *c;
  }
  // Without an exact match, the first candidate in table order whose parameters all accept the
  // arguments wins. The order of the overload rows therefore sets the preference.
  for (const StdlibSig* c : candidates(sig)) {
    if (c->ParamTypes.size() != args.size()) continue;
    bool all = true;
    for (size_t i = 0; i < args.size() && all; i++) {
      all = stdlibParamCompatible(args[i], c->ParamTypes[i]);
    }
    if (all) return *c;
  }
  return sig;
}

// Tells apart overloads that differ in what their function argument returns. Function positions
// match any argument, but the other types must be equal, with no widening. An unknown closure
// type, or no match, falls back to the choice by argument types.
const StdlibSig& resolveHOByClosureReturn(const StdlibSig& sig, std::span<const BrumoType> args,
                                          BrumoType closureRet) {
  if (closureRet == TypUnbekannt) return resolveStdlibOverloadByArgTypes(sig, args);
  for (const StdlibSig* c : candidates(sig)) {
    if (c->ParamTypes.size() != args.size() || c->HOReturnType != closureRet) continue;
    bool all = true;
    for (size_t i = 0; i < args.size() && all; i++) {
      all = c->ParamTypes[i] == TypFunktion || c->ParamTypes[i] == args[i];
    }
    if (all) return *c;
  }
  return resolveStdlibOverloadByArgTypes(sig, args);
}

bool isAutoBoxableToBoxedValue(BrumoType t) {
  // The codes 11 to 18 (lists, and the map of beliebig) and the typed maps.
  bool list = t >= TypBoxedListAny && t <= TypBoxedListMapAny;
  // These range tests depend on the numeric order of BrumoType, as do those in the next two
  // functions. A type added inside a range is accepted by it.
  return (t >= TypGanzI64 && t <= TypBoxedString) || list ||
         (t >= TypBoxedMapGanz && t <= TypBoxedMapText) || isNestedListType(t);
}

bool isAutoBoxableToBoxedValueOrNichts(BrumoType t) {
  return (t >= TypGanzI64 && t <= TypBoxedBytes) || t == TypNichts;
}

bool isHomogeneousBoxedMap(BrumoType t) { return t >= TypBoxedMapGanz && t <= TypBoxedMapText; }

// The rule has a direction: an integer fits a TypKommaF64 or TypBoxedDezimal parameter, but
// neither of those fits an integer one. Likewise a typed list or map fits the general parameter
// and not the reverse.
bool stdlibParamCompatible(BrumoType arg, BrumoType param) {
  if (arg == param) return true;
  switch (param) {
    case TypKommaF64:
      return arg == TypGanzI64 || arg == TypBoxedDezimal;
    case TypBoxedDezimal:
      return arg == TypGanzI64;
    case TypBoxedListAny:
      return isHomogeneousBoxedList(arg);
    case TypBoxedMapAny:
      return isHomogeneousBoxedMap(arg);
    case TypBoxedValue:
      return isAutoBoxableToBoxedValue(arg);
    default:
      return false;
  }
}

// Returns a copy. Names must match exactly here; there is no second try with a normalised spelling
// as there is for functions.
std::optional<StdlibConst> lookupStdlibConst(std::string_view module, std::string_view name) {
  Registry& r = registry();
  auto m = r.constants.find(std::string(module));
  if (m == r.constants.end()) return std::nullopt;
  auto c = m->second.find(name);
  if (c == m->second.end()) return std::nullopt;
  return c->second;
}

std::vector<std::string> stdlibConstNames(std::string_view module) {
  std::vector<std::string> out;
  Registry& r = registry();
  auto m = r.constants.find(std::string(module));
  if (m == r.constants.end()) return out;
  for (const auto& [name, c] : m->second) out.push_back(name);
  return out;
}

std::optional<std::string_view> listeHigherOrderHint(std::string_view func) {
  if (func == "gruppiert") return msg::GruppiertHint;
  return std::nullopt;
}

}  // namespace brumo::llvm::infer
