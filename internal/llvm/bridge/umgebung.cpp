// The umgebung module of built programs: environment, arguments, working
// folder, user and exit through the platform layer the interpreter's
// module uses. Variable names are compared as the host does (exactly, on
// Linux).
#include "internal/llvm/bridge/umgebung.h"

#include "internal/llvm/bridge/bridge_internal.h"

#include "internal/base/format.h"
#include "internal/platform/path_rules.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"
#include "internal/stdlib/umgebung/messages.h"

#include <limits.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace umgebungmsg = brumo::stdlib::umgebung::msg;
namespace platform = brumo::platform;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

// The flag in *outHas, not the handle, says whether the variable exists, so a variable set to an
// empty value differs from a missing one.
uintptr_t brumo_umgebung_wert(uintptr_t nameH, int8_t* outHas) {
  *outHas = 0;
  std::string_view name = LookupString(nameH);
  // An empty name counts as not set and never reaches the platform layer; setze raises an error
  // for it instead.
  if (name.empty()) return 0;
  auto v = platform::GetEnv(std::string(name));
  if (!v) return 0;
  *outHas = 1;
  return RegisterString(*v);
}

uintptr_t brumo_umgebung_wert_oder(uintptr_t nameH, uintptr_t defH) {
  auto v = platform::GetEnv(std::string(LookupString(nameH)));
  // The default stands in only for a missing variable; one that is set but empty keeps its empty
  // value. RegisterString copies the bytes, so the view into `v` may end with this call.
  return RegisterString(v ? std::string_view(*v) : LookupString(defH));
}

uintptr_t brumo_umgebung_alle(void) {
  uintptr_t map = brumo_map_create();
  for (const std::string& entry : platform::Environment()) {
    // The first '=' splits name from value, so "A=b=c" gives A the value "b=c". Entries without
    // one are skipped.
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    std::string_view e = entry;
    // A name that occurs twice keeps its place and takes the later value.
    uintptr_t value = RegisterString(e.substr(eq + 1));
    brumo_map_set_text(map, RegisterString(e.substr(0, eq)), value);
  }
  return map;
}

// Returns 0 on success and failure alike; a failure shows only through Raise.
int64_t brumo_umgebung_setze(uintptr_t nameH, uintptr_t valH, int64_t line, int64_t col) {
  std::string_view name = LookupString(nameH);
  if (name.empty()) {
    Raise(umgebungmsg::SetzeEmptyName, line, col);
    return 0;
  }
  auto r = platform::SetEnv(std::string(name), std::string(LookupString(valH)));
  if (!r) Raise(Format(umgebungmsg::OpFailed, "setze", r.error().Text()), line, col);
  return 0;
}

// A failure is dropped on purpose of the signature: without line and col there is no position to
// raise an error at.
int64_t brumo_umgebung_entferne(uintptr_t nameH) {
  (void)platform::UnsetEnv(std::string(LookupString(nameH)));
  return 0;
}

uintptr_t brumo_umgebung_argumente(void) {
  std::vector<std::string> args = platform::ProgramArguments();
  // The span only borrows `args`, so the vector has to live until the list is built.
  return BuildListOfStrings(std::span<const std::string>(args));
}

uintptr_t brumo_umgebung_arbeitsverzeichnis(int64_t line, int64_t col) {
  auto dir = platform::WorkingDir();
  if (!dir) {
    Raise(Format(umgebungmsg::OpFailed, "arbeitsverzeichnis", dir.error().Text()), line, col);
    return 0;
  }
  return RegisterString(*dir);
}

// As in setze, the 0 carries no result and a failed change is reported through Raise.
int64_t brumo_umgebung_wechsle_in(uintptr_t pathH, int64_t line, int64_t col) {
  auto r = platform::ChangeDir(std::string(LookupString(pathH)));
  if (!r) Raise(Format(umgebungmsg::OpFailed, "wechsle_in", r.error().Text()), line, col);
  return 0;
}

uintptr_t brumo_umgebung_betriebssystem(void) { return RegisterString(platform::OsName()); }

uintptr_t brumo_umgebung_architektur(void) { return RegisterString(platform::ArchName()); }

uintptr_t brumo_umgebung_benutzer(int64_t line, int64_t col) {
  auto name = platform::UserName();
  if (!name) {
    Raise(Format(umgebungmsg::NotDetermined, "benutzer", name.error().Text()), line, col);
    return 0;
  }
  return RegisterString(*name);
}

uintptr_t brumo_umgebung_benutzer_ordner(int64_t line, int64_t col) {
  auto home = platform::HomeDir();
  if (!home) {
    Raise(Format(umgebungmsg::NotDetermined, "benutzer_ordner", home.error().Text()), line, col);
    return 0;
  }
  return RegisterString(*home);
}

uintptr_t brumo_umgebung_programm_ordner(int64_t line, int64_t col) {
  auto exe = platform::ExecutablePath();
  if (!exe) {
    Raise(Format(umgebungmsg::NotDetermined, "programm_ordner", exe.error().Text()), line, col);
    return 0;
  }
  std::string path = *exe;
  char resolved[PATH_MAX];
  // Symbolic links are followed so that the folder is the one holding the real file: a link
  // /usr/bin/tool to /opt/tool/bin/tool gives /opt/tool/bin. If resolving fails, the path stays as
  // the platform reported it. The buffer needs PATH_MAX bytes because realpath is not told its
  // size.
  if (::realpath(path.c_str(), resolved) != nullptr) path = resolved;
  return RegisterString(platform::HostPathRules().Dir(path));
}

// There is no return statement, so this relies on ExitNow not coming back; running off the end of
// a function with a result is undefined behaviour.
int64_t brumo_umgebung_beende(int64_t code) { platform::ExitNow(code); }
