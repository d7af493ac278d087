// The pfad module: takes paths apart, joins and cleans them with the host's
// lexical rules (platform/path_rules.h); only `absolut` reads process state.
#include "internal/stdlib/pfad/pfad.h"

#include "internal/platform/path_rules.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/pfad/messages.h"

namespace brumo::stdlib::pfad {

using runtime::MemberCall;
using runtime::Value;

// All functions here, and the two separators in Build, get their rules from this one place, so
// they cannot disagree about the host.
static const platform::PathRules& rules() { return platform::HostPathRules(); }

// requirePath: exactly one argument, a text.
static base::Result<std::string_view> requirePath(MemberCall& call, std::span<const Value> args) {
  // The count is checked before args[0] is read, which would be out of range for an empty call.
  if (args.size() != 1) {
    return runtime::Fail(msg::PathArity, call.Member(), static_cast<int64_t>(args.size()));
  }
  // The result is a view and owns no characters, so it must not be kept beyond the call's
  // arguments.
  return runtime::TextArg(args[0], msg::PathNotText, call.Member());
}

// Takes any number of parts from one upwards. All of them are checked before Join runs, and the
// first that is no text ends the call.
static base::Result<Value> verbunden(MemberCall& call, std::span<const Value> args) {
  if (args.empty()) return runtime::Fail(msg::JoinNoArgs);
  std::vector<std::string_view> parts;
  parts.reserve(args.size());
  for (size_t i = 0; i < args.size(); i++) {
    if (!args[i].IsString()) {
      // The index is raised by one, so users see positions that start at 1.
      return runtime::Fail(msg::JoinArgNotText, static_cast<int64_t>(i + 1),
                           runtime::TypeName(args[i]));
    }
    parts.push_back(args[i].Text());
  }
  return runtime::NewString(rules().Join(parts));
}

static base::Result<Value> dateiname(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  return runtime::NewString(rules().Base(*p));
}

static base::Result<Value> ordner(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  return runtime::NewString(rules().Dir(*p));
}

static base::Result<Value> erweiterung(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  return runtime::NewString(rules().Ext(*p));
}

// The last element of the path without its extension.
static base::Result<Value> basisname(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  std::string base = rules().Base(*p);
  // Ext is asked about the base name, not the whole path, so its length fits what is cut off. With
  // "a.txt" and the extension ".txt", 5 - 4 leaves "a"; without an extension nothing is removed.
  base.resize(base.size() - rules().Ext(base).size());
  return runtime::NewString(base);
}

// Each part becomes a text value of its own, in the order Split gives them.
static base::Result<Value> zerlegt(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  const std::vector<std::string> parts = rules().Split(*p);
  runtime::ValueVector items;
  items.reserve(parts.size());
  for (const std::string& part : parts) items.push_back(runtime::NewString(part));
  return runtime::NewList(std::move(items));
}

static base::Result<Value> normalisiert(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  return runtime::NewString(rules().Clean(*p));
}

// Unlike its neighbours it can fail on a valid text, because it asks the platform instead of the
// lexical rules. That error is wrapped so the user sees which function it came from.
static base::Result<Value> absolut(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  // An empty path stands for the current directory and is passed on as ".".
  auto abs = platform::AbsolutePath(p->empty() ? std::string(".") : std::string(*p));
  if (!abs) return runtime::Fail(msg::AbsFailed, abs.error().Text());
  return runtime::NewString(*abs);
}

// Does not use requirePath because it needs two texts, base first and target second. The count
// comes first, so that both indexes exist, and each argument has its own message.
static base::Result<Value> relativ(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return runtime::Fail(msg::RelArity, static_cast<int64_t>(args.size()));
  if (!args[0].IsString()) return runtime::Fail(msg::RelBaseNotText, runtime::TypeName(args[0]));
  if (!args[1].IsString()) return runtime::Fail(msg::RelTargetNotText, runtime::TypeName(args[1]));
  // Rel can fail for two valid texts; its reason is then shown behind the function's name.
  auto r = rules().Rel(args[0].Text(), args[1].Text());
  if (!r) return runtime::Fail(msg::RelFailed, r.error().Text());
  return runtime::NewString(*r);
}

static base::Result<Value> istAbsolut(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  return runtime::BoolValue(rules().IsAbs(*p));
}

// The exact opposite of istAbsolut: for each valid path one of the two is true.
static base::Result<Value> istRelativ(MemberCall& call, std::span<const Value> args) {
  auto p = requirePath(call, args);
  if (!p) return p.error();
  return runtime::BoolValue(!rules().IsAbs(*p));
}

// Creates the module and registers its members under the names scripts use. These can differ from
// the C++ names, as with `ist_absolut` and istAbsolut, and the messages in messages.h spell some
// of them out, so a renaming concerns both places.
runtime::Module* Build(runtime::Interpreter& interp) {
  runtime::Module* m = runtime::NewStdlibModule("pfad", msg::Doc);
  // The separators are values, not functions: they are read from the host's rules once, when the
  // module is built.
  runtime::DefineMember(m, "trenner", runtime::NewString(rules().Separator));
  runtime::DefineMember(m, "listen_trenner", runtime::NewString(rules().ListSeparator));
  runtime::DefineFunction(m, "verbunden", runtime::PlainMember<verbunden>);
  runtime::DefineFunction(m, "dateiname", runtime::PlainMember<dateiname>);
  runtime::DefineFunction(m, "ordner", runtime::PlainMember<ordner>);
  runtime::DefineFunction(m, "erweiterung", runtime::PlainMember<erweiterung>);
  runtime::DefineFunction(m, "basisname", runtime::PlainMember<basisname>);
  runtime::DefineFunction(m, "zerlegt", runtime::PlainMember<zerlegt>);
  runtime::DefineFunction(m, "normalisiert", runtime::PlainMember<normalisiert>);
  runtime::DefineFunction(m, "absolut", runtime::PlainMember<absolut>);
  runtime::DefineFunction(m, "relativ", runtime::PlainMember<relativ>);
  runtime::DefineFunction(m, "ist_absolut", runtime::PlainMember<istAbsolut>);
  runtime::DefineFunction(m, "ist_relativ", runtime::PlainMember<istRelativ>);
  return m;
}

}  // namespace brumo::stdlib::pfad
