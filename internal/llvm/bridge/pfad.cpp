// The pfad module of built programs: the host's lexical path rules of the
// platform layer, which the interpreter's module uses as well.
#include "internal/llvm/bridge/pfad.h"

#include "internal/llvm/bridge/bridge_internal.h"

#include "internal/base/format.h"
#include "internal/platform/path_rules.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/pfad/messages.h"

#include <string>
#include <vector>

namespace pfadmsg = brumo::stdlib::pfad::msg;
namespace platform = brumo::platform;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

// The one rule set behind the lexical functions here; only brumo_pfad_absolut asks the platform
// layer directly.
static const platform::PathRules& rules() { return platform::HostPathRules(); }

uintptr_t brumo_pfad_dateiname(uintptr_t pathH) {
  return RegisterString(rules().Base(LookupString(pathH)));
}

uintptr_t brumo_pfad_ordner(uintptr_t pathH) {
  return RegisterString(rules().Dir(LookupString(pathH)));
}

uintptr_t brumo_pfad_erweiterung(uintptr_t pathH) {
  return RegisterString(rules().Ext(LookupString(pathH)));
}

uintptr_t brumo_pfad_basisname(uintptr_t pathH) {
  std::string base = rules().Base(LookupString(pathH));
  // The extension is measured on base, the string that is shortened, and must not be longer than
  // it, because the subtraction is unsigned. If Base gives "bericht.txt" and Ext ".txt", 11 - 4 =
  // 7 bytes stay: "bericht".
  base.resize(base.size() - rules().Ext(base).size());
  return RegisterString(base);
}

uintptr_t brumo_pfad_zerlegt(uintptr_t pathH) {
  std::vector<std::string> parts = rules().Split(LookupString(pathH));
  return BuildListOfStrings(std::span<const std::string>(parts));
}

uintptr_t brumo_pfad_normalisiert(uintptr_t pathH) {
  return RegisterString(rules().Clean(LookupString(pathH)));
}

uintptr_t brumo_pfad_absolut(uintptr_t pathH, int64_t line, int64_t col) {
  std::string_view p = LookupString(pathH);
  // An empty path is read as ".", the current directory.
  auto abs = platform::AbsolutePath(p.empty() ? std::string(".") : std::string(p));
  if (!abs) {
    Raise(Format(pfadmsg::AbsFailed, abs.error().Text()), line, col);
    return 0;
  }
  return RegisterString(*abs);
}

uintptr_t brumo_pfad_relativ(uintptr_t basisH, uintptr_t zielH, int64_t line, int64_t col) {
  // The base comes first and the target second; swapped, the result would lead the other way. Rel
  // can fail, and its error text then goes into the raised message.
  auto r = rules().Rel(LookupString(basisH), LookupString(zielH));
  if (!r) {
    Raise(Format(pfadmsg::RelFailed, r.error().Text()), line, col);
    return 0;
  }
  return RegisterString(*r);
}

int8_t brumo_pfad_ist_absolut(uintptr_t pathH) {
  return rules().IsAbs(LookupString(pathH)) ? 1 : 0;
}

// Negates the test of brumo_pfad_ist_absolut, so exactly one of the two yields 1 for a given path.
int8_t brumo_pfad_ist_relativ(uintptr_t pathH) {
  return rules().IsAbs(LookupString(pathH)) ? 0 : 1;
}

uintptr_t brumo_pfad_verbunden(uintptr_t listH) {
  std::vector<std::string_view> parts;
  // A handle of 0 leaves parts empty, and Join is still called.
  if (const auto* l = reinterpret_cast<const brumo_list*>(listH)) {
    parts.reserve(static_cast<size_t>(l->len));
    for (int64_t i = 0; i < l->len; i++) {
      // The slots are read as text handles without a look at the element kind, so the caller must
      // pass a list of texts. Only views are kept, and the texts behind them must live until Join
      // has run.
      parts.push_back(LookupString(static_cast<uintptr_t>(l->dataPtr[i])));
    }
  }
  return RegisterString(rules().Join(parts));
}
