// The regex module of built programs on the interpreter's value-free
// regex core (RE2, the same matching, expansion and splitting) with the
// process-wide pattern cache.
#include "internal/llvm/bridge/regex.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/stdlib/regex/messages.h"
#include "internal/stdlib/regex/regex_core.h"

#include <string>
#include <vector>

namespace regexmsg = brumo::stdlib::regex::msg;
namespace core = brumo::stdlib::regex;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// The compiled pattern, or null after raising the invalid-pattern error.
const re2::RE2* compiled(std::string_view member, uintptr_t patternH, int64_t line, int64_t col) {
  std::string error;
  // The pointer comes from the shared cache, so callers use it without freeing it. A null result
  // means the error has already been raised, and they return 0 at once.
  const re2::RE2* re = core::CompileCached(LookupString(patternH), error);
  if (re == nullptr) Raise(Format(regexmsg::BadPattern, member, error), line, col);
  return re;
}

// RE2 reports a group that took no part in a match as an empty piece, so it becomes an empty text
// here and cannot be told from a group that matched nothing.
uintptr_t pieceText(const core::Piece& p) {
  return RegisterString(std::string_view(p.data(), p.size()));
}

// For n above 0 the caller must fill slots 0 to n - 1 through dataPtr itself; the length is not
// touched again afterwards.
uintptr_t newTextList(int64_t n) {
  return n == 0 ? brumo_list_create() : AllocTypedList(BRUMO_ELEM_HANDLE, n);
}

// Slot 0 is the whole match and the groups follow in order. The slots hold plain text handles,
// unlike the boxed ones of brumo_regex_gruppen.
uintptr_t groupTexts(const core::Groups& g) {
  uintptr_t list = newTextList(static_cast<int64_t>(g.size()));
  auto* l = reinterpret_cast<brumo_list*>(list);
  for (size_t i = 0; i < g.size(); i++) l->dataPtr[i] = pieceText(g[i]);
  return list;
}

}  // namespace

int8_t brumo_regex_passt(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col) {
  const re2::RE2* re = compiled("passt", patternH, line, col);
  if (re == nullptr) return 0;
  std::string_view t = LookupString(textH);
  // PartialMatch is unanchored: "b+" passes on "abbc". A pattern has to bring its own ^ and $ to
  // cover the whole text.
  return re2::RE2::PartialMatch(core::Piece(t.data(), t.size()), *re) ? 1 : 0;
}

// An invalid pattern is an answer here, not an error, so this bypasses compiled() and drops the
// message.
int8_t brumo_regex_gültig(uintptr_t patternH) {
  std::string error;
  return core::CompileCached(LookupString(patternH), error) != nullptr ? 1 : 0;
}

uintptr_t brumo_regex_treffer(uintptr_t patternH, uintptr_t textH, int8_t* outHas, int64_t line,
                              int64_t col) {
  *outHas = 0;
  const re2::RE2* re = compiled("treffer", patternH, line, col);
  if (re == nullptr) return 0;
  core::Groups g;
  // The 1 asks for the whole match alone, without groups. outHas separates no match from an empty
  // one: "x*" on "abc" matches the empty text at 0 and sets it to 1.
  if (!core::MatchAt(*re, LookupString(textH), 0, g, 1)) return 0;
  *outHas = 1;
  return pieceText(g[0]);
}

uintptr_t brumo_regex_treffer_alle(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col) {
  const re2::RE2* re = compiled("treffer_alle", patternH, line, col);
  if (re == nullptr) return 0;
  uintptr_t list = brumo_list_create();
  // The number of matches is not known beforehand, so the list grows by appending: "[0-9]+" on
  // "a1b22" gives "1" and "22".
  core::ForEachMatch(*re, LookupString(textH), 1,
                     [&](const core::Groups& g) { brumo_list_append_text(list, pieceText(g[0])); });
  return list;
}

uintptr_t brumo_regex_gruppen(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col) {
  const re2::RE2* re = compiled("gruppen", patternH, line, col);
  if (re == nullptr) return 0;
  core::Groups g;
  // No match is a boxed nichts and a match a boxed list, so the caller gets a boxed value in both
  // cases; 0 is left for the raised error.
  if (!core::MatchAt(*re, LookupString(textH), 0, g, core::GroupCount(*re))) return NichtsBoxed();
  uintptr_t list = newTextList(static_cast<int64_t>(g.size()));
  auto* l = reinterpret_cast<brumo_list*>(list);
  for (size_t i = 0; i < g.size(); i++) l->dataPtr[i] = brumo_wert_text(pieceText(g[i]));
  return brumo_wert_liste(list);
}

uintptr_t brumo_regex_treffer_alle_gruppen(uintptr_t patternH, uintptr_t textH, int64_t line,
                                           int64_t col) {
  const re2::RE2* re = compiled("treffer_alle_gruppen", patternH, line, col);
  if (re == nullptr) return 0;
  uintptr_t list = brumo_list_create();
  // Each match appends the handle of its own inner list, through the same call that appends texts
  // elsewhere. Without a match the outer list stays empty.
  core::ForEachMatch(*re, LookupString(textH), core::GroupCount(*re),
                     [&](const core::Groups& g) { brumo_list_append_text(list, groupTexts(g)); });
  return list;
}

uintptr_t brumo_regex_ersetzt(uintptr_t patternH, uintptr_t textH, uintptr_t neuH, int64_t line,
                              int64_t col) {
  const re2::RE2* re = compiled("ersetzt", patternH, line, col);
  if (re == nullptr) return 0;
  return RegisterString(core::ReplaceAll(*re, LookupString(textH), LookupString(neuH)));
}

uintptr_t brumo_regex_ersetzt_erstes(uintptr_t patternH, uintptr_t textH, uintptr_t neuH,
                                     int64_t line, int64_t col) {
  const re2::RE2* re = compiled("ersetzt_erstes", patternH, line, col);
  if (re == nullptr) return 0;
  std::string_view t = LookupString(textH);
  auto out = core::ReplaceFirst(*re, t, LookupString(neuH));
  // Without a result from ReplaceFirst the text itself is registered unchanged.
  return RegisterString(out ? std::string_view(*out) : t);
}

uintptr_t brumo_regex_zerlegt(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col) {
  // Checked before compiling, because the empty pattern is a valid one for RE2 and compiled()
  // would let it through.
  if (LookupString(patternH).empty()) {
    Raise(regexmsg::EmptySplit, line, col);
    return 0;
  }
  const re2::RE2* re = compiled("zerlegt", patternH, line, col);
  if (re == nullptr) return 0;
  std::vector<std::string_view> parts = core::SplitAt(*re, LookupString(textH));
  uintptr_t list = newTextList(static_cast<int64_t>(parts.size()));
  auto* l = reinterpret_cast<brumo_list*>(list);
  for (size_t i = 0; i < parts.size(); i++) l->dataPtr[i] = RegisterString(parts[i]);
  return list;
}

uintptr_t brumo_regex_maskiert(uintptr_t textH) {
  return RegisterString(core::Escape(LookupString(textH)));
}
