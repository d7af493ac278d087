// The prozess module of built programs: a program started directly from an
// argument list (posix_spawnp through the platform layer, never a shell),
// its input fed and both outputs collected in memory, ended at a time limit
// or when its output could no longer be held.
#include "internal/llvm/bridge/prozess.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/platform/heap.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"
#include "internal/stdlib/prozess/messages.h"

#include <optional>
#include <string>
#include <vector>

namespace prozessmsg = brumo::stdlib::prozess::msg;
namespace platform = brumo::platform;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// The program and its options, or the message of the first fault.
std::optional<platform::ProgramSpec> readSpec(std::string_view func, uintptr_t listH,
                                              uintptr_t optsH, int8_t argCount,
                                              std::string& error) {
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  if (!IsListHandle(listH) || l->len == 0) {
    error = Format(prozessmsg::ArgsEmpty, func);
    return std::nullopt;
  }
  platform::ProgramSpec spec;
  spec.Args.reserve(static_cast<size_t>(l->len));
  for (int64_t i = 0; i < l->len; i++) {
    spec.Args.emplace_back(LookupString(static_cast<uintptr_t>(l->dataPtr[i])));
  }
  if (argCount < 2 || optsH == 0) return spec;
  if (!IsMapHandle(optsH)) {
    error = Format(msg::ProzessOptionsInvalid, func);
    return std::nullopt;
  }
  for (const MapEntry& e : MapEntries(optsH)) {
    const brumo_boxed* v = e.Kind == BRUMO_ELEM_HANDLE ? LookupBoxed(e.Raw) : nullptr;
    if (e.Key != "arbeitsverzeichnis" && e.Key != "umgebung" && e.Key != "eingabe" &&
        e.Key != "zeitlimit_ms" && e.Key != "stderr_zu_stdout") {
      error = Format(prozessmsg::UnknownOption, func, e.Key);
      return std::nullopt;
    }
    if (v == nullptr) {
      error = Format(msg::ProzessOptionValue, func, e.Key);
      return std::nullopt;
    }
    std::string_view kind = BoxedKindWord(v);
    if (e.Key == "eingabe") {
      if (v->inner != BRUMO_IV_TEXT && v->inner != BRUMO_IV_BYTES) {
        error = Format(msg::ProzessInputKind, func, kind);
        return std::nullopt;
      }
      spec.Stdin =
          std::string(LookupString(v->inner == BRUMO_IV_TEXT ? v->textHandle : v->bytesHandle));
    } else if (e.Key == "umgebung") {
      if (v->inner != BRUMO_IV_KARTE) {
        error = Format(msg::ProzessEnvKind, func, kind);
        return std::nullopt;
      }
      // Names stay as written: on this host they are case-sensitive, and
      // PATH lower-cased would be another variable.
      auto vars = OptionTextMap("prozess", func, "umgebung", v->mapHandle, false, error);
      if (!vars) return std::nullopt;
      for (const auto& [name, value] : *vars) {
        if (name.find('=') != std::string::npos) {
          error = Format(prozessmsg::EnvNameHasEquals, func, name);
          return std::nullopt;
        }
      }
      // Over the inherited environment, as the interpreters do: a child
      // without PATH or HOME fails in ways the program never asked for.
      spec.Env = platform::MergedEnvironment(*vars);
    } else if (e.Key == "zeitlimit_ms") {
      if (v->inner != BRUMO_IV_GANZ) {
        error = Format(msg::ProzessTimeoutKind, func, kind);
        return std::nullopt;
      }
      if (v->ganzVal <= 0) {
        error = Format(prozessmsg::TimeoutNotPositive, func, v->ganzVal);
        return std::nullopt;
      }
      spec.TimeoutMs = v->ganzVal;
    } else if (e.Key == "stderr_zu_stdout") {
      if (v->inner != BRUMO_IV_BOOL) {
        error = Format(msg::ProzessMergeKind, func, kind);
        return std::nullopt;
      }
      spec.MergeStderr = v->boolVal != 0;
    } else {
      if (v->inner != BRUMO_IV_TEXT) {
        error = Format(msg::ProzessDirKind, func, kind);
        return std::nullopt;
      }
      spec.Dir = std::string(LookupString(v->textHandle));
    }
  }
  return spec;
}

// Runs the program; nullopt after raising the function's error. With
// `wantUtf8` both outputs become texts, so they must be UTF-8.
std::optional<platform::ProgramResult> run(std::string_view func, uintptr_t listH, uintptr_t optsH,
                                           int8_t argCount, int64_t line, int64_t col,
                                           bool wantUtf8 = false) {
  std::string error;
  auto spec = readSpec(func, listH, optsH, argCount, error);
  if (!spec) {
    Raise(error, line, col);
    return std::nullopt;
  }
  // Both outputs end up in memory twice (buffer and value), and a growing
  // buffer leaves its earlier blocks behind: a quarter of the free memory
  // keeps all of that inside it.
  spec->MaxOutputBytes = platform::AvailableMemoryBytes() / 4;
  auto r = platform::RunProgram(*spec);
  if (!r) {
    std::string cause = r.error().Text;
    if (r.error().Kind == platform::RunFailure::TimedOut) {
      cause = Format(msg::ProzessTimedOut, spec->TimeoutMs);
    } else if (r.error().Kind == platform::RunFailure::OutputTooLarge) {
      cause = std::string(msg::ProzessOutputTooLarge);
    }
    Raise(Format(msg::ProzessFailed, func, cause), line, col);
    return std::nullopt;
  }
  if (!platform::FitsInMemory(r->Stdout.size() + r->Stderr.size())) {
    Raise(Format(msg::ProzessFailed, func, msg::ProzessOutputTooLarge), line, col);
    return std::nullopt;
  }
  if (wantUtf8) {
    const bool out = brumo::base::ValidUTF8(r->Stdout);
    if (!out || !brumo::base::ValidUTF8(r->Stderr)) {
      Raise(Format(out ? prozessmsg::StderrNotUtf8 : prozessmsg::StdoutNotUtf8, func), line, col);
      return std::nullopt;
    }
  }
  return std::move(*r);
}

uintptr_t resultMap(const platform::ProgramResult& r, bool asBytes) {
  uintptr_t map = NewHandleMap();
  auto boxed = [&](const std::string& s) {
    return asBytes ? brumo_wert_bytes(RegisterBytes(s)) : brumo_wert_text(RegisterString(s));
  };
  MapSetHandle(map, "stdout", boxed(r.Stdout));
  MapSetHandle(map, "stderr", boxed(r.Stderr));
  MapSetHandle(map, "exit_code", brumo_wert_ganz(r.ExitCode));
  return map;
}

}  // namespace

uintptr_t brumo_prozess_ausgabe(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                int64_t col) {
  auto r = run("ausgabe", listH, optsH, argCount, line, col, true);
  if (!r) return 0;
  if (r->ExitCode == 0) return RegisterString(r->Stdout);
  std::string command = "[";
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  for (int64_t i = 0; i < l->len; i++) {
    if (i > 0) command += ' ';
    command += LookupString(static_cast<uintptr_t>(l->dataPtr[i]));
  }
  command += ']';
  std::string_view snippet = brumo::base::TrimWhiteSpace(r->Stderr);
  if (snippet.empty()) snippet = brumo::base::TrimWhiteSpace(r->Stdout);
  Raise(Format(prozessmsg::CommandFailed, command, r->ExitCode, snippet), line, col);
  return 0;
}

int64_t brumo_prozess_exit_code(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                int64_t col) {
  auto r = run("exit_code", listH, optsH, argCount, line, col);
  return r ? r->ExitCode : 0;
}

int8_t brumo_prozess_erfolgreich(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                 int64_t col) {
  auto r = run("erfolgreich", listH, optsH, argCount, line, col);
  return r && r->ExitCode == 0 ? 1 : 0;
}

uintptr_t brumo_prozess_ausgeführt(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                   int64_t col) {
  auto r = run("ausgeführt", listH, optsH, argCount, line, col, true);
  return r ? resultMap(*r, false) : 0;
}

uintptr_t brumo_prozess_ausgeführt_bytes(uintptr_t listH, uintptr_t optsH, int8_t argCount,
                                         int64_t line, int64_t col) {
  auto r = run("ausgeführt_bytes", listH, optsH, argCount, line, col);
  return r ? resultMap(*r, true) : 0;
}
