// builtins.cpp — the eight built-in functions of the native path with their
// typing rules, and the fixed tables of `liste` functions and modules.
#include "internal/base/format.h"
#include "internal/llvm/infer/messages.h"
#include "internal/llvm/infer/model.h"
#include "internal/llvm/infer/services.h"

#include <algorithm>
#include <array>

namespace brumo::llvm::infer {

// Types the calls of built-in functions. Each resolver takes the argument types and the call
// position and answers with a result type or, through refuse, with an error at that position. The
// resolvers are reached by function pointer from the constant table, which is searched by name; a
// program function of the same name hides the built-in in lookupBuiltinCall. The helpers after the
// table read `liste` signatures to tell which argument a call keeps, and suggestField picks the
// closest spelling by edit distance. No state is carried from one call to the next.
static ResolveResult refuse(const lexer::Position& pos, std::string message) {
  return ResolveResult{TypUnbekannt, InferenceError{pos, std::move(message)}};
}

// The types a part of a several-argument `sag`, an interpolation or
// `als_text` may have.
static bool isTextConvertible(BrumoType t) {
  // The ranges rest on the declaration order of the BrumoType enumerators: a new one placed inside
  // a range is accepted here without further change.
  return t == TypUnbekannt || (t >= TypGanzI64 && t <= TypBoxedZeit) ||
         (t >= TypBoxedDezimal && t <= TypBoxedValue) ||
         (t >= TypNullableGanz && t <= TypNullableText);
}

static ResolveResult resolveSag(const BuiltinSpec&, std::span<const BrumoType> args,
                                const lexer::Position& pos) {
  if (args.size() < 2) {
    BrumoType t = args.empty() ? TypUnbekannt : args[0];
    if ((t >= 0 && t < TypNullableClass) || t == TypClassInstance || isNestedListType(t)) {
      return {TypGanzI64, std::nullopt};
    }
    return refuse(pos, base::Format(msg::SagSingle, userName(t)));
  }
  // The loop stops at the first type that does not fit, so the message names the leftmost such
  // argument.
  for (BrumoType t : args) {
    if (!isTextConvertible(t)) return refuse(pos, base::Format(msg::SagMultiArg, userName(t)));
  }
  return {TypGanzI64, std::nullopt};
}

static ResolveResult resolveTyp(const BuiltinSpec&, std::span<const BrumoType> args,
                                const lexer::Position& pos) {
  // A missing argument counts as TypUnbekannt, which is neither of the two accepted types, so it
  // is refused like any other.
  BrumoType t = args.empty() ? TypUnbekannt : args[0];
  if (t == TypBoxedValue || t == TypClassInstance) return {TypBoxedString, std::nullopt};
  return refuse(pos, base::Format(msg::TypArgument, userName(t)));
}

static ResolveResult resolveConversion(const BuiltinSpec& spec, std::span<const BrumoType> args,
                                       const lexer::Position& pos) {
  BrumoType t = args.empty() ? TypUnbekannt : args[0];
  // One resolver serves three table rows; the result comes from the row's Target, so `als_komma`
  // gives TypKommaF64 for the same arguments that give TypGanzI64 under `als_ganz`.
  if ((t >= TypGanzI64 && t <= TypBoxedString) || t == TypBoxedDezimal)
    return {spec.Target, std::nullopt};
  return refuse(pos, base::Format(msg::Conversion, spec.Name, userName(t), spec.Name, spec.Name));
}

static ResolveResult resolveAlsText(const BuiltinSpec&, std::span<const BrumoType> args,
                                    const lexer::Position& pos) {
  BrumoType t = args.empty() ? TypUnbekannt : args[0];
  if (isTextConvertible(t)) return {TypBoxedString, std::nullopt};
  // Both paths from here refuse; the test only chooses the message.
  if (t == TypClassInstance || t == TypBoxedAntwort)
    return refuse(pos, base::Format(msg::AlsTextObject, userName(t)));
  return refuse(pos, base::Format(msg::AlsText, userName(t)));
}

static ResolveResult resolveFrage(const BuiltinSpec&, std::span<const BrumoType> args,
                                  const lexer::Position& pos) {
  // The empty test has to come first, since args[0] does not exist without a prompt. The refusal
  // below can therefore read it.
  if (args.empty() || args[0] == TypBoxedString) return {TypBoxedString, std::nullopt};
  return refuse(pos, base::Format(msg::FragePrompt, userName(args[0])));
}

static ResolveResult resolveLaenge(const BuiltinSpec&, std::span<const BrumoType> args,
                                   const lexer::Position& pos) {
  BrumoType t = args.empty() ? TypUnbekannt : args[0];
  // Answered ahead of the ranges below, so that this type gets its own message.
  if (t == TypBoxedValue) return refuse(pos, std::string(msg::LaengeBoxed));
  if (t == TypUnbekannt || t == TypBoxedString || t == TypBoxedBytes ||
      (t >= TypBoxedListAny && t <= TypBoxedMapText) || t == TypClassInstance ||
      isNestedListType(t)) {
    return {TypGanzI64, std::nullopt};
  }
  return refuse(pos, base::Format(msg::LaengeArgument, userName(t)));
}

// Only resolveConversion reads Target; the rows with TypUnbekannt there have resolvers that name
// their result themselves. The array size has to grow with a new row.
static constexpr std::array<BuiltinSpec, 8> builtins = {{
    {"sag", 1, false, true, TypUnbekannt, resolveSag},
    {"länge", 1, false, false, TypUnbekannt, resolveLaenge},
    {"typ", 1, false, false, TypUnbekannt, resolveTyp},
    {"frage", 1, true, false, TypUnbekannt, resolveFrage},
    {"als_ganz", 1, false, false, TypGanzI64, resolveConversion},
    {"als_komma", 1, false, false, TypKommaF64, resolveConversion},
    {"als_dezimal", 1, false, false, TypBoxedDezimal, resolveConversion},
    {"als_text", 1, false, false, TypUnbekannt, resolveAlsText},
}};

// The result points into the constant table: it stays valid for the whole run and is not the
// caller's to free.
const BuiltinSpec* lookupBuiltin(std::string_view name) {
  for (const BuiltinSpec& b : builtins) {
    if (b.Name == name) return &b;
  }
  return nullptr;
}

// Null means either that no built-in has this name or that the program declares a function of that
// name; the caller cannot tell the two apart from the result.
const BuiltinSpec* lookupBuiltinCall(const ProgramInfo& pi, std::string_view name) {
  if (pi.Funcs.contains(name)) return nullptr;
  return lookupBuiltin(name);
}

std::optional<int> listeInsertMutatorArg(std::string_view name) {
  const StdlibSig* f = lookupStdlibFunc("liste", name);
  // Only a signature with Changes equal to 0 and a non-negative Keeps qualifies; an unknown name
  // gives the same empty answer as an unfitting one.
  if (f == nullptr || f->Changes != 0 || f->Keeps < 0) return std::nullopt;
  return f->Keeps;
}

std::optional<int> listeInsertedValueArg(std::string_view name) {
  const StdlibSig* f = lookupStdlibFunc("liste", name);
  // Changes plays no part here, unlike in listeInsertMutatorArg; instead the first parameter has
  // to be a boxed list. The emptiness test guards the access to element 0.
  if (f == nullptr || f->Keeps < 0 || f->ParamTypes.empty() || !isBoxedList(f->ParamTypes[0]))
    return std::nullopt;
  return f->Keeps;
}

bool isSafeReadOnlySink(std::string_view name) {
  // Goes by the name alone and does not see whether a program function hides the built-in.
  return name == "sag" || name == "länge" || name == "typ";
}

// ---- names ----

size_t levenshtein(std::string_view a, std::string_view b) {
  if (a.empty()) return b.size();
  if (b.empty()) return a.size();
  // Two rows; short names stay on the stack.
  constexpr size_t inlineRow = 64;
  size_t stackRows[2][inlineRow];
  // Declared outside the branch because prev and cur may point into it until the function returns.
  std::vector<size_t> heapRows;
  size_t* prev;
  size_t* cur;
  // A row needs one cell more than b has bytes, so names of up to 63 bytes use the stack and 64
  // bytes already need the heap.
  if (b.size() + 1 <= inlineRow) {
    prev = stackRows[0];
    cur = stackRows[1];
  } else {
    heapRows.resize(2 * (b.size() + 1));
    prev = heapRows.data();
    cur = prev + b.size() + 1;
  }
  // Row 0: turning an empty prefix of a into the first j bytes of b takes j insertions.
  for (size_t j = 0; j <= b.size(); j++) prev[j] = j;
  for (size_t i = 1; i <= a.size(); i++) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); j++) {
      size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      // The three choices are dropping a byte of a, inserting one of b, or pairing the two. For
      // "nam" against "name" the last row is 3, 2, 1, 0, 1, so the distance is 1. Bytes are
      // compared, not letters.
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
    }
    // After the swap prev holds the finished row, which is why the result is read from prev and
    // not from cur.
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

std::optional<std::string> suggestField(std::string_view typed,
                                        std::span<const std::string> candidates) {
  if (typed.empty() || candidates.empty()) return std::nullopt;
  // Integer division, then a clamp to 1 or 2: 3 bytes give 0, raised to 1; 6 bytes give 1; 7 bytes
  // give 2; 20 bytes give 6, lowered to 2.
  size_t threshold = std::clamp<size_t>(typed.size() * 3 / 10, 1, 2);
  size_t best = threshold + 1;
  const std::string* found = nullptr;
  for (const std::string& c : candidates) {
    size_t d = levenshtein(typed, c);
    // Since best starts just above the threshold, only candidates within it are taken. The strict
    // comparison keeps the earlier of two equally close candidates.
    if (d < best) {
      best = d;
      found = &c;
    }
  }
  if (found == nullptr || best > threshold) return std::nullopt;
  return *found;
}

}  // namespace brumo::llvm::infer
