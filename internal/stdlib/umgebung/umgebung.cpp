// The umgebung module: environment variables, program arguments, working
// folder, platform words, user and exit. Changes belong to the whole
// process, so later file paths and started programs see them.
#include "internal/stdlib/umgebung/umgebung.h"

#include "internal/platform/path_rules.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"
#include "internal/stdlib/umgebung/messages.h"

#include <limits.h>
#include <stdlib.h>

namespace brumo::stdlib::umgebung {

using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

// Checks the count for members that use the common Arity text. It has to succeed before a caller
// indexes args.
static base::Result<void> arity(MemberCall& call, std::span<const Value> args, size_t want) {
  return runtime::CheckArgCount(args, want, msg::Arity, call.Member());
}

// requireText: one argument, a text.
static base::Result<std::string> requireText(MemberCall& call, std::span<const Value> args) {
  // The count is checked first because the next test reads args[0].
  if (auto r = arity(call, args, 1); !r) return r.error();
  if (!args[0].IsString())
    return Fail(msg::FirstNotText, call.Member(), runtime::TypeName(args[0]));
  // Copies the text into a string of its own, which the platform calls below take by reference to
  // the result.
  return std::string(args[0].Text());
}

// Gives nichts both for an empty name and for a lookup without a result, so a script can't tell
// the two apart; errors are kept for a wrong count or type.
static base::Result<Value> wert(MemberCall& call, std::span<const Value> args) {
  auto name = requireText(call, args);
  if (!name) return name.error();
  // An empty name is answered here and does not reach the platform.
  if (name->empty()) return runtime::Nichts;
  auto v = platform::GetEnv(*name);
  if (!v) return runtime::Nichts;
  return runtime::NewString(*v);
}

// Like wert, but a lookup without a result gives the second argument back. The default must be a
// text even when the variable exists, because both types are tested before the lookup.
static base::Result<Value> wertOder(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::WertOderArity, static_cast<int64_t>(args.size()));
  if (!args[0].IsString()) return Fail(msg::WertOderName, runtime::TypeName(args[0]));
  if (!args[1].IsString()) return Fail(msg::WertOderDefault, runtime::TypeName(args[1]));
  auto v = platform::GetEnv(std::string(args[0].Text()));
  // The caller's own value is returned, with no new string built.
  if (!v) return args[1];
  return runtime::NewString(*v);
}

// Builds a new map from the environment as it is at the time of the call. Writing to that map does
// not go through setze, so it leaves the process environment alone.
static base::Result<Value> alle(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  Value out = runtime::NewMap();
  runtime::Map* m = out.AsMap();
  for (const std::string& entry : platform::Environment()) {
    // The first '=' separates name and value, since a value may contain more of them: "A=b=c"
    // becomes the key "A" with the value "b=c".
    const size_t eq = entry.find('=');
    // An entry without '=' has no value part and is left out of the map.
    if (eq == std::string::npos) continue;
    m->Set(std::string_view(entry).substr(0, eq),
           runtime::NewString(std::string_view(entry).substr(eq + 1)));
  }
  return out;
}

// The checks run from count to types to the empty name, so the first fault found decides the
// message and nothing is changed until they have passed.
static base::Result<Value> setze(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::SetzeArity, static_cast<int64_t>(args.size()));
  if (!args[0].IsString()) return Fail(msg::SetzeName, runtime::TypeName(args[0]));
  if (!args[1].IsString()) return Fail(msg::SetzeWert, runtime::TypeName(args[1]));
  if (args[0].Text().empty()) return Fail(msg::SetzeEmptyName);
  auto r = platform::SetEnv(std::string(args[0].Text()), std::string(args[1].Text()));
  // The reason given by the platform is appended after the member name, so the script sees why the
  // system refused.
  if (!r) return Fail(msg::OpFailed, call.Member(), r.error().Text());
  return runtime::Nichts;
}

// Shares the argument check with wert, but has no test for an empty name: the name goes to
// UnsetEnv as it is, and a failure there becomes an error with the platform's reason.
static base::Result<Value> entferne(MemberCall& call, std::span<const Value> args) {
  auto name = requireText(call, args);
  if (!name) return name.error();
  if (auto r = platform::UnsetEnv(*name); !r) {
    return Fail(msg::OpFailed, call.Member(), r.error().Text());
  }
  return runtime::Nichts;
}

// Wraps the arguments that the call carries for the program in a new list, in their given order;
// with none the list is empty.
static base::Result<Value> argumente(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  runtime::ValueVector items;
  items.reserve(call.UserArgs().size());
  for (const std::string& a : call.UserArgs()) items.push_back(runtime::NewString(a));
  return runtime::NewList(std::move(items));
}

// Asks the platform on each call and keeps no copy, so a preceding wechsle_in is taken into
// account.
static base::Result<Value> arbeitsverzeichnis(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  auto dir = platform::WorkingDir();
  if (!dir) return Fail(msg::OpFailed, call.Member(), dir.error().Text());
  return runtime::NewString(*dir);
}

// Success is reported as nichts; a failed change becomes an OpFailed error carrying the platform's
// reason.
static base::Result<Value> wechsleIn(MemberCall& call, std::span<const Value> args) {
  auto path = requireText(call, args);
  if (!path) return path.error();
  if (auto r = platform::ChangeDir(*path); !r) {
    return Fail(msg::OpFailed, call.Member(), r.error().Text());
  }
  return runtime::Nichts;
}

static base::Result<Value> betriebssystem(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  return runtime::NewString(platform::OsName());
}

static base::Result<Value> architektur(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  return runtime::NewString(platform::ArchName());
}

// Uses NotDetermined rather than OpFailed, since the failure is a missing answer and not a refused
// change.
static base::Result<Value> benutzer(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  auto name = platform::UserName();
  if (!name) return Fail(msg::NotDetermined, call.Member(), name.error().Text());
  return runtime::NewString(*name);
}

static base::Result<Value> benutzerOrdner(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  auto home = platform::HomeDir();
  if (!home) return Fail(msg::NotDetermined, call.Member(), home.error().Text());
  return runtime::NewString(*home);
}

// Finds the folder of the running executable in three steps: ask for its path, resolve links, cut
// off the file name.
static base::Result<Value> programmOrdner(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 0); !r) return r.error();
  auto exe = platform::ExecutablePath();
  if (!exe) return Fail(msg::NotDetermined, call.Member(), exe.error().Text());
  std::string path = *exe;
  char resolved[PATH_MAX];
  // Resolving comes before Dir so that a linked program reports where it really lies:
  // /usr/bin/tool linking to /opt/tool/tool gives /opt/tool, not /usr/bin. When realpath fails,
  // the unresolved path is kept and the member still answers. The buffer needs PATH_MAX bytes
  // because realpath writes up to that many.
  if (::realpath(path.c_str(), resolved) != nullptr) path = resolved;
  return runtime::NewString(platform::HostPathRules().Dir(path));
}

// Ends the process with the given code. No value is returned after the last call, so this relies
// on ExitNow not coming back.
static base::Result<Value> beende(MemberCall& call, std::span<const Value> args) {
  if (auto r = arity(call, args, 1); !r) return r.error();
  if (!args[0].IsGanz()) return Fail(msg::ExitNotGanz, runtime::TypeName(args[0]));
  // Must precede AsSmallGanz, which reads the small form; a ganz held in another form is refused
  // instead of being cut down to an exit code.
  if (!args[0].IsSmallGanz()) return Fail(msg::ExitTooLarge);
  platform::ExitNow(args[0].AsSmallGanz());
}

// Ties each script name to its C++ function. The names are what scripts call, and the texts for
// wert_oder, setze and beende repeat them literally, so a rename has to cover both places.
runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("umgebung", msg::Doc);
  runtime::DefineFunction(m, "wert", PlainMember<wert>);
  runtime::DefineFunction(m, "wert_oder", PlainMember<wertOder>);
  runtime::DefineFunction(m, "alle", PlainMember<alle>);
  runtime::DefineFunction(m, "setze", PlainMember<setze>);
  runtime::DefineFunction(m, "entferne", PlainMember<entferne>);
  runtime::DefineFunction(m, "argumente", PlainMember<argumente>);
  runtime::DefineFunction(m, "arbeitsverzeichnis", PlainMember<arbeitsverzeichnis>);
  runtime::DefineFunction(m, "wechsle_in", PlainMember<wechsleIn>);
  runtime::DefineFunction(m, "betriebssystem", PlainMember<betriebssystem>);
  runtime::DefineFunction(m, "architektur", PlainMember<architektur>);
  runtime::DefineFunction(m, "benutzer", PlainMember<benutzer>);
  runtime::DefineFunction(m, "benutzer_ordner", PlainMember<benutzerOrdner>);
  runtime::DefineFunction(m, "programm_ordner", PlainMember<programmOrdner>);
  runtime::DefineFunction(m, "beende", PlainMember<beende>);
  return m;
}

}  // namespace brumo::stdlib::umgebung
