// The prozess module: starts a program from an argument liste (never
// through a shell), feeds its input, collects both outputs and its exit
// code, and ends it at an optional time limit.
#include "internal/stdlib/prozess/prozess.h"

#include "internal/base/utf8.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"
#include "internal/stdlib/prozess/messages.h"

namespace brumo::stdlib::prozess {

using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

// parseInvocation and parseOptions: the argument liste and the options
// karte as a program description.
static base::Result<platform::ProgramSpec> parseInvocation(MemberCall& call,
                                                           std::span<const Value> args) {
  // The member's name fills the first slot of the messages below, so one parser can serve every
  // member of the module and still name the one the script called.
  const std::string_view member = call.Member();
  if (args.size() < 1 || args.size() > 2) {
    return Fail(msg::Arity, member, static_cast<int64_t>(args.size()));
  }
  if (!args[0].IsList()) return Fail(msg::ArgsNotList, member, runtime::TypeName(args[0]));
  const runtime::ValueVector& items = args[0].AsList()->Values();
  // Past this check spec.Args[0] exists, which run() needs for its NotFound message.
  if (items.empty()) return Fail(msg::ArgsEmpty, member);
  platform::ProgramSpec spec;
  spec.Args.reserve(items.size());
  for (size_t i = 0; i < items.size(); i++) {
    if (!items[i].IsString()) {
      // The reported position counts from 0: for ["git", 5] the message names argument 1.
      return Fail(msg::ArgNotText, member, static_cast<int64_t>(i), runtime::TypeName(items[i]));
    }
    spec.Args.emplace_back(items[i].Text());
  }
  if (args.size() == 1) return spec;
  if (!args[1].IsMap()) return Fail(msg::OptionsNotMap, member, runtime::TypeName(args[1]));
  const runtime::Map* overrides = nullptr;
  for (const runtime::Map::Entry& e : args[1].AsMap()->Entries()) {
    const std::string_view key = e.Key->View();
    const Value& v = e.Val;
    if (key == "arbeitsverzeichnis") {
      if (!v.IsString()) return Fail(msg::DirNotText, member, runtime::TypeName(v));
      spec.Dir = v.Text();
    } else if (key == "umgebung") {
      if (!v.IsMap()) return Fail(msg::EnvNotMap, member, runtime::TypeName(v));
      for (const runtime::Map::Entry& ov : v.AsMap()->Entries()) {
        // The values are checked here so that the merge after the loop can call Text() on each of
        // them without another test.
        if (!ov.Val.IsString()) {
          return Fail(msg::EnvValueNotText, member, ov.Key->View(), runtime::TypeName(ov.Val));
        }
        // An environment entry has the form NAME=value, so a name holding '=' would be cut at the
        // wrong place: "A=B" set to "c" would read as A with the value "B=c".
        if (ov.Key->View().find('=') != std::string_view::npos) {
          return Fail(msg::EnvNameHasEquals, member, ov.Key->View());
        }
      }
      // The pointer borrows the script's karte, which stays reachable through `args` until the
      // merge below has read it.
      overrides = v.AsMap();
    } else if (key == "eingabe") {
      if (!v.IsString()) return Fail(msg::InputNotText, member, runtime::TypeName(v));
      spec.Stdin = std::string(v.Text());
    } else if (key == "zeitlimit_ms") {
      if (!v.IsGanz()) return Fail(msg::TimeoutNotGanz, member, runtime::TypeName(v));
      // The range test must come before AsSmallGanz(), which only fits a ganz in the small form.
      if (!v.IsSmallGanz()) return Fail(msg::TimeoutTooLarge, member);
      // Zero is an error and does not mean "no limit"; a script that wants no limit of its own
      // leaves the option out.
      if (v.AsSmallGanz() <= 0) return Fail(msg::TimeoutNotPositive, member, v.AsSmallGanz());
      spec.TimeoutMs = v.AsSmallGanz();
    } else if (key == "stderr_zu_stdout") {
      if (!v.IsBool()) return Fail(msg::MergeNotBool, member, runtime::TypeName(v));
      spec.MergeStderr = v.AsBool();
    } else {
      // A misspelt key fails instead of being ignored, so "zeitlimit" cannot silently run a
      // program without the limit that "zeitlimit_ms" would set.
      return Fail(msg::UnknownOption, member, key);
    }
  }
  // Without "umgebung" spec.Env keeps its initial state; an empty karte still goes through the
  // merge, with no overrides.
  if (overrides != nullptr) {
    // mergeEnv: the overrides go over the inherited environment.
    std::vector<std::pair<std::string, std::string>> vars;
    for (const runtime::Map::Entry& ov : overrides->Entries()) {
      vars.emplace_back(std::string(ov.Key->View()), std::string(ov.Val.Text()));
    }
    spec.Env = platform::MergedEnvironment(vars);
  }
  return spec;
}

// Runs the program; every failure to run it is the member's error.
static base::Result<platform::ProgramResult> run(MemberCall& call, std::span<const Value> args,
                                                 bool wantUtf8) {
  // Bad arguments return here, before any program is started.
  auto spec = parseInvocation(call, args);
  if (!spec) return spec.error();
  // Both outputs end up in memory twice (buffer and script value), and a
  // growing buffer leaves its earlier blocks behind: a quarter of the free
  // memory keeps all of that inside it.
  spec->MaxOutputBytes = platform::AvailableMemoryBytes() / 4;
  auto r = platform::RunProgram(*spec);
  const std::string_view member = call.Member();
  if (!r) {
    const platform::RunError& e = r.error();
    switch (e.Kind) {
      case platform::RunFailure::TimedOut:
        // The message shows the limit that was set, not the time that passed.
        return Fail(msg::TimedOut, member, spec->TimeoutMs);
      case platform::RunFailure::NotFound:
        return Fail(msg::NotFound, member, spec->Args[0]);
      case platform::RunFailure::StartFailed:
        return Fail(msg::StartFailed, member, e.Text);
      case platform::RunFailure::OutputTooLarge:
        return Fail(msg::OutputTooLarge, member);
    }
    // Reached only by a kind that none of the cases above names; it is reported as a failed start.
    return Fail(msg::StartFailed, member, e.Text);
  }
  // The bound was taken before the run, and the buffers now hold up to it:
  // the script values need room of their own.
  if (!runtime::FitsInMemory(r->Stdout.size() + r->Stderr.size()))
    return Fail(msg::OutputTooLarge, member);
  // The check covers both outputs and comes before any look at the exit code, so a program that
  // fails with unreadable output is reported for its output.
  if (wantUtf8) {
    if (!base::ValidUTF8(r->Stdout)) return Fail(msg::StdoutNotUtf8, member);
    if (!base::ValidUTF8(r->Stderr)) return Fail(msg::StderrNotUtf8, member);
  }
  // The result is moved so that the output buffers, which may be large, are not copied once more.
  return std::move(*r);
}

// The raw bytes are viewed as uint8_t without conversion, zero bytes included, because the length
// is passed along with the pointer.
static Value bytesValue(const std::string& s) {
  return runtime::NewBytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

// `asBytes` is the counterpart of run()'s `wantUtf8`: the text form may only be built from outputs
// that passed the UTF-8 check, so the two flags are opposites at both call sites.
static Value resultMap(const platform::ProgramResult& r, bool asBytes) {
  Value out = runtime::NewMap();
  runtime::Map* m = out.AsMap();
  m->Set("stdout", asBytes ? bytesValue(r.Stdout) : runtime::NewString(r.Stdout));
  m->Set("stderr", asBytes ? bytesValue(r.Stderr) : runtime::NewString(r.Stderr));
  m->Set("exit_code", Value::SmallGanz(r.ExitCode));
  return out;
}

// A non-zero exit code is not an error here; the script finds it under "exit_code".
static base::Result<Value> ausgefuehrt(MemberCall& call, std::span<const Value> args) {
  auto r = run(call, args, true);
  if (!r) return r.error();
  return resultMap(*r, false);
}

// Skips the UTF-8 check, so binary output reaches the script unchanged as bytes.
static base::Result<Value> ausgefuehrtBytes(MemberCall& call, std::span<const Value> args) {
  auto r = run(call, args, false);
  if (!r) return r.error();
  return resultMap(*r, true);
}

// Gives stdout alone and turns a non-zero exit code into an error; on success stderr is dropped.
static base::Result<Value> ausgabe(MemberCall& call, std::span<const Value> args) {
  auto r = run(call, args, true);
  if (!r) return r.error();
  if (r->ExitCode == 0) return runtime::NewString(r->Stdout);
  std::string command = "[";
  // run() has succeeded, so args[0] is known to be a liste of texts and needs no second check.
  // ["ls", "-l"] becomes "[ls -l]".
  for (const Value& a : args[0].AsList()->Values()) {
    if (command.size() > 1) command += ' ';
    command += a.Text();
  }
  command += ']';
  std::string_view snippet = base::TrimWhiteSpace(r->Stderr);
  // Some programs report their errors on stdout, so that is quoted when stderr holds nothing but
  // white space.
  if (snippet.empty()) snippet = base::TrimWhiteSpace(r->Stdout);
  return Fail(msg::CommandFailed, command, r->ExitCode, snippet);
}

// The outputs are thrown away, so their encoding is not checked; output that is too large, or a
// run past its time limit, still fails the call.
static base::Result<Value> exitCode(MemberCall& call, std::span<const Value> args) {
  auto r = run(call, args, false);
  if (!r) return r.error();
  return Value::SmallGanz(r->ExitCode);
}

// `falsch` covers only a program that ran and returned non-zero; one that could not be started is
// an error, as in the other members.
static base::Result<Value> erfolgreich(MemberCall& call, std::span<const Value> args) {
  auto r = run(call, args, false);
  if (!r) return r.error();
  return runtime::BoolValue(r->ExitCode == 0);
}

// The script sees the names given as strings here, with umlauts, while the C++ functions spell
// them in ASCII.
runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("prozess", msg::Doc);
  runtime::DefineFunction(m, "ausgeführt", PlainMember<ausgefuehrt>);
  runtime::DefineFunction(m, "ausgeführt_bytes", PlainMember<ausgefuehrtBytes>);
  runtime::DefineFunction(m, "ausgabe", PlainMember<ausgabe>);
  runtime::DefineFunction(m, "exit_code", PlainMember<exitCode>);
  runtime::DefineFunction(m, "erfolgreich", PlainMember<erfolgreich>);
  return m;
}

}  // namespace brumo::stdlib::prozess
