// The regex module's members on RE2. Matching always sees the whole text,
// so assertions such as \b and ^ judge a later search position in context.
#include "internal/stdlib/regex/regex.h"

#include "internal/base/utf8.h"
#include "internal/stdlib/regex/messages.h"
#include "internal/stdlib/regex/regex_core.h"

#include <re2/re2.h>

#include <vector>

namespace brumo::stdlib::regex {

using runtime::Fail;
using runtime::Value;

namespace {

using Args = std::span<const Value>;

// Views, not copies: they point into the argument values and must not outlive the call.
struct PatternAndText {
  std::string_view Pattern, Text;
};

// The count is checked before args[0] and args[1] are read, and the pattern before the text, so
// with two wrong types the message is about the pattern.
base::Result<PatternAndText> requirePatternAndText(runtime::MemberCall& call, Args args) {
  if (args.size() != 2) return Fail(msg::ArityPatternText, call.Member(), args.size());
  auto p = runtime::TextArg(args[0], msg::PatternNotText, call.Member());
  if (!p) return p.error();
  auto t = runtime::TextArg(args[1], msg::TextNotText, call.Member());
  if (!t) return t.error();
  return PatternAndText{*p, *t};
}

// The returned pointer belongs to the cache, so callers never delete it. They write **re: once to
// open the Result, once to follow the pointer.
base::Result<const re2::RE2*> compileWith(runtime::MemberCall& call, std::string_view pattern) {
  runtime::CachedRegex c = call.RegexCompile(pattern);
  if (c.Regex == nullptr) return Fail(msg::BadPattern, call.Member(), c.Error);
  return c.Regex;
}

// A group that took no part has a null pointer and length 0, so it becomes an empty text, the same
// as a group that matched nothing.
Value pieceText(const Piece& p) { return runtime::NewString(std::string_view(p.data(), p.size())); }

// Keeps the order of the pieces, so index 0 is the whole match and index n is group n.
Value groupList(const Groups& g) {
  runtime::ValueVector items;
  items.reserve(g.size());
  for (const Piece& p : g) items.push_back(pieceText(p));
  return runtime::NewList(std::move(items));
}

// Searches anywhere in the text; a script that wants the whole text to match must write ^ and $
// itself. "b" passes on "abc", "^b$" does not.
base::Result<Value> passt(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  return runtime::BoolValue(re2::RE2::PartialMatch(Piece(a->Text.data(), a->Text.size()), **re));
}

// A pattern that does not compile is the answer `falsch` here, not an error; a wrong count or type
// of argument still fails.
base::Result<Value> gueltig(runtime::MemberCall& call, Args args) {
  if (args.size() != 1) return Fail(msg::ArityPattern, call.Member(), args.size());
  auto p = runtime::TextArg(args[0], msg::PatternNotText, call.Member());
  if (!p) return p.error();
  return runtime::BoolValue(call.RegexCompile(*p).Regex != nullptr);
}

// Asks for one piece only, since the groups are not needed. Nichts means no match, while an empty
// match gives an empty text.
base::Result<Value> treffer(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  Groups g;
  if (!MatchAt(**re, a->Text, 0, g, 1)) return runtime::Nichts;
  return pieceText(g[0]);
}

// The pieces must be turned into values inside the callback, because the walk reuses the same
// Groups for the next match. "[0-9]+" on "a1b22" gives "1" and "22"; no match gives an empty
// liste, not Nichts.
base::Result<Value> trefferAlle(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  runtime::ValueVector items;
  ForEachMatch(**re, a->Text, 1, [&](const Groups& g) { items.push_back(pieceText(g[0])); });
  return runtime::NewList(std::move(items));
}

// Only the first match counts. "(a)(b)?" on "a" gives ["a", "a", ""]: the whole match, group 1,
// and the unused group 2 as empty text.
base::Result<Value> gruppen(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  Groups g;
  if (!MatchAt(**re, a->Text, 0, g, GroupCount(**re))) return runtime::Nichts;
  return groupList(g);
}

// One inner liste per match: "([a-z])=([0-9])" on "a=1 b=2" gives [["a=1", "a", "1"], ["b=2", "b",
// "2"]].
base::Result<Value> trefferAlleGruppen(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  runtime::ValueVector items;
  ForEachMatch(**re, a->Text, GroupCount(**re),
               [&](const Groups& g) { items.push_back(groupList(g)); });
  return runtime::NewList(std::move(items));
}

struct PatternTextNeu {
  std::string_view Pattern, Text, Neu;
};

// Same order of checks as requirePatternAndText, with the replacement last.
base::Result<PatternTextNeu> requirePatternTextNeu(runtime::MemberCall& call, Args args) {
  if (args.size() != 3) return Fail(msg::ArityPatternTextNeu, call.Member(), args.size());
  auto p = runtime::TextArg(args[0], msg::PatternNotText, call.Member());
  if (!p) return p.error();
  auto t = runtime::TextArg(args[1], msg::TextNotText, call.Member());
  if (!t) return t.error();
  auto n = runtime::TextArg(args[2], msg::NeuNotText, call.Member());
  if (!n) return n.error();
  return PatternTextNeu{*p, *t, *n};
}

// `neu` is a template, so a literal dollar sign has to be written as "$$". Without a match the
// result equals the text.
base::Result<Value> ersetzt(runtime::MemberCall& call, Args args) {
  auto a = requirePatternTextNeu(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  return runtime::NewString(ReplaceAll(**re, a->Text, a->Neu));
}

base::Result<Value> ersetztErstes(runtime::MemberCall& call, Args args) {
  auto a = requirePatternTextNeu(call, args);
  if (!a) return a.error();
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  auto out = ReplaceFirst(**re, a->Text, a->Neu);
  // Without a match the script gets its own text value back and no new string is built.
  if (!out) return args[1];
  return runtime::NewString(*out);
}

base::Result<Value> zerlegt(runtime::MemberCall& call, Args args) {
  auto a = requirePatternAndText(call, args);
  if (!a) return a.error();
  // Only the empty pattern itself is refused. One that can match nothing, such as "x*", is
  // accepted and splits "abc" into "a", "b" and "c".
  if (a->Pattern.empty()) return Fail(msg::EmptySplit);
  auto re = compileWith(call, a->Pattern);
  if (!re) return re.error();
  runtime::ValueVector items;
  for (std::string_view part : SplitAt(**re, a->Text)) items.push_back(runtime::NewString(part));
  return runtime::NewList(std::move(items));
}

// The result can be placed inside a larger pattern and matches the text literally: "a.b" becomes
// "a\.b".
base::Result<Value> maskiert(runtime::MemberCall& call, Args args) {
  if (args.size() != 1) return Fail(msg::ArityText, call.Member(), args.size());
  auto t = runtime::TextArg(args[0], msg::ArgNotText, call.Member());
  if (!t) return t.error();
  return runtime::NewString(Escape(*t));
}

}  // namespace

// Each function is bound under its script name; call.Member() in the messages is meant to be that
// name, not the C++ one.
runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::DefineFunction;
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("regex", msg::Doc);
  DefineFunction(m, "passt", PlainMember<passt>);
  DefineFunction(m, "gültig", PlainMember<gueltig>);
  DefineFunction(m, "treffer", PlainMember<treffer>);
  DefineFunction(m, "treffer_alle", PlainMember<trefferAlle>);
  DefineFunction(m, "gruppen", PlainMember<gruppen>);
  DefineFunction(m, "treffer_alle_gruppen", PlainMember<trefferAlleGruppen>);
  DefineFunction(m, "ersetzt", PlainMember<ersetzt>);
  DefineFunction(m, "ersetzt_erstes", PlainMember<ersetztErstes>);
  DefineFunction(m, "zerlegt", PlainMember<zerlegt>);
  DefineFunction(m, "maskiert", PlainMember<maskiert>);
  return m;
}

}  // namespace brumo::stdlib::regex
