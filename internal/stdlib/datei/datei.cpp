// The datei module: reading, writing, testing, copying, moving and listing
// files and folders through the platform's file operations. Paths go to the
// system unchanged, so relative ones follow the process's working folder.
#include "internal/stdlib/datei/datei.h"

#include "internal/base/utf8.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/datei/lines.h"
#include "internal/stdlib/datei/messages.h"

namespace brumo::stdlib::datei {

using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

// Modes handed to the system (the umask still applies).
static constexpr uint32_t NewFileMode = 0644;
// The system takes the umask bits away from this, so with umask 022 a file gets 0666 & ~022 =
// 0644, and with umask 002 it gets 0664, where NewFileMode stays at 0644. kopiere and verschiebe
// both pass it.
static constexpr uint32_t CopyFileMode = 0666;
// The execute bits matter here, since a folder without them cannot be entered. With umask 077 the
// result is 0700.
static constexpr uint32_t FolderMode = 0755;

// Turns the unsigned size into the signed 64-bit number that the %d of the arity messages is
// given.
static int64_t count(std::span<const Value> args) { return static_cast<int64_t>(args.size()); }

// requirePath: exactly one argument, a text.
static base::Result<std::string> requirePath(MemberCall& call, std::span<const Value> args) {
  // The count has to be checked first: args[0] in the next line would read past an empty span.
  if (args.size() != 1) return Fail(msg::PathArity, call.Member(), count(args));
  if (!args[0].IsString()) return Fail(msg::PathNotText, call.Member(), runtime::TypeName(args[0]));
  // The text is copied into a string of its own because the platform calls here are given a
  // std::string, not a view.
  return std::string(args[0].Text());
}

// requirePathAndContent: a path and a text content.
static base::Result<std::string> requirePathAndContent(MemberCall& call,
                                                       std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::PathContentArity, call.Member(), count(args));
  if (!args[0].IsString()) return Fail(msg::PathNotText, call.Member(), runtime::TypeName(args[0]));
  if (!args[1].IsString()) {
    return Fail(msg::ContentNotText, call.Member(), runtime::TypeName(args[1]));
  }
  // Only the path is handed back. Callers read the content again as args[1].Text(), which they may
  // do without a test of their own because a success here proves that it is a text.
  return std::string(args[0].Text());
}

// requireTwoPaths: source and target texts.
static base::Result<std::pair<std::string, std::string>> requireTwoPaths(
    MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::TwoPathsArity, call.Member(), count(args));
  if (!args[0].IsString()) {
    return Fail(msg::SourceNotText, call.Member(), runtime::TypeName(args[0]));
  }
  if (!args[1].IsString()) {
    return Fail(msg::TargetNotText, call.Member(), runtime::TypeName(args[1]));
  }
  // Source comes first and target second. Both callers rely on this order when they pass first and
  // second on.
  return std::make_pair(std::string(args[0].Text()), std::string(args[1].Text()));
}

// Puts the member's name before the platform's own error text, so a failure of Remove reads
// "datei.<member>: <cause>".
static base::Error opFailed(MemberCall& call, const base::Error& cause) {
  return Fail(msg::OpFailed, call.Member(), cause.Text());
}

// The whole file as valid UTF-8 text (inhalt and zeilen).
static base::Result<std::string> readText(MemberCall& call, const std::string& path) {
  // A failed Stat is not reported here. ReadWhole is then called with a null info, and its error
  // is what the user gets to see.
  auto info = platform::Stat(path);
  if (info && info->Kind == platform::FileKind::Folder) {
    return Fail(msg::IsFolder, call.Member(), path);
  }
  auto data = platform::ReadWhole(path, info ? &*info : nullptr);
  // This case must be tested before the general one below, or a file that is too large would be
  // reported as NotReadable with the cause's text.
  if (!data && data.error().TooLarge) return Fail(msg::TooLarge, call.Member(), path);
  if (!data) return Fail(msg::NotReadable, call.Member(), data.error().Cause.Text());
  // The test covers the whole content, so one bad sequence anywhere refuses the file; no part of
  // it is returned.
  if (!base::ValidUTF8(*data)) return Fail(msg::NotUtf8, call.Member(), path);
  // The explicit move takes the string out of the result object, which avoids a second copy of a
  // possibly large file.
  return std::move(*data);
}

static base::Result<Value> inhalt(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto text = readText(call, *path);
  if (!text) return text.error();
  return runtime::NewString(*text);
}

// Reads the file exactly as inhalt does, including the folder and UTF-8 refusals, and only then
// splits it. An empty file gives an empty list.
static base::Result<Value> zeilen(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto text = readText(call, *path);
  if (!text) return text.error();
  runtime::ValueVector items;
  // The lines are views into *text, so text must stay alive and unchanged until the loop is done.
  for (std::string_view line : SplitFileLines(*text)) items.push_back(runtime::NewString(line));
  return runtime::NewList(std::move(items));
}

static base::Result<Value> schreibe(MemberCall& call, std::span<const Value> args) {
  auto path = requirePathAndContent(call, args);
  if (!path) return path.error();
  // The content is passed as a view of the argument. args[1] is known to be a text because
  // requirePathAndContent succeeded.
  if (auto r = platform::WriteFileAtomic(*path, args[1].Text(), NewFileMode); !r) {
    return opFailed(call, r.error());
  }
  return runtime::Nichts;
}

// Unlike readText, this ends at once when Stat fails, and it does not test for UTF-8, so files
// that inhalt refuses as invalid text can be read here.
static base::Result<Value> bytesInhalt(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto info = platform::Stat(*path);
  if (!info) return opFailed(call, info.error());
  if (info->Kind == platform::FileKind::Folder) return Fail(msg::BytesIsFolder, *path);
  // info is known to be present at this point, so the pointer is never null, in contrast to the
  // call in readText.
  auto data = platform::ReadWhole(*path, &*info);
  if (!data && data.error().TooLarge) return Fail(msg::TooLarge, call.Member(), *path);
  if (!data) return opFailed(call, data.error().Cause);
  // The same bytes are seen as unsigned ones. The length goes along, so zero bytes inside the data
  // do not end it.
  return runtime::NewBytes({reinterpret_cast<const uint8_t*>(data->data()), data->size()});
}

// Checks its arguments itself, since requirePathAndContent accepts nothing but a text as content.
static base::Result<Value> schreibeBytes(MemberCall& call, std::span<const Value> args) {
  if (args.size() != 2) return Fail(msg::WriteBytesArity, count(args));
  if (!args[0].IsString()) return Fail(msg::WriteBytesPath, runtime::TypeName(args[0]));
  if (args[1].Kind() != runtime::ValueKind::Bytes) {
    return Fail(msg::WriteBytesBytes, runtime::TypeName(args[1]));
  }
  // This is a view of the bytes value in args, not a copy; it is used up by the write below,
  // within the same call.
  std::span<const uint8_t> bytes = args[1].AsBytes()->View();
  const std::string path(args[0].Text());
  auto r = platform::WriteFileAtomic(
      path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, NewFileMode);
  if (!r) return opFailed(call, r.error());
  return runtime::Nichts;
}

// Takes the same two texts as schreibe and differs only in the platform call, which gets the
// content to append.
static base::Result<Value> haengeAn(MemberCall& call, std::span<const Value> args) {
  auto path = requirePathAndContent(call, args);
  if (!path) return path.error();
  if (auto r = platform::AppendFile(*path, args[1].Text(), NewFileMode); !r) {
    return opFailed(call, r.error());
  }
  return runtime::Nichts;
}

// Shared by the three yes/no members. Wrong arguments are still an error, but a failed Stat of
// whatever cause becomes false, so a false result does not prove that the path is free.
static base::Result<Value> kindTest(MemberCall& call, std::span<const Value> args,
                                    bool (*test)(platform::FileKind)) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto info = platform::Stat(*path);
  // The && keeps test from being called when there is no info to read a kind from.
  return runtime::BoolValue(info && test(info->Kind));
}

// The test ignores the kind, so the answer depends on nothing but whether Stat succeeded.
static base::Result<Value> existiert(MemberCall& call, std::span<const Value> args) {
  return kindTest(call, args, [](platform::FileKind) { return true; });
}

// A path that cannot be looked up gives false here too, so false does not mean that the path is a
// folder.
static base::Result<Value> istDatei(MemberCall& call, std::span<const Value> args) {
  return kindTest(call, args, [](platform::FileKind k) { return k == platform::FileKind::File; });
}

static base::Result<Value> istOrdner(MemberCall& call, std::span<const Value> args) {
  return kindTest(call, args, [](platform::FileKind k) { return k == platform::FileKind::Folder; });
}

// The opposite of kindTest in how it treats a failed Stat: groesse, geaendertUnix and geaendert
// have no sensible value to return then, so the caller gets an error.
static base::Result<platform::FileInfo> statFor(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto info = platform::Stat(*path);
  if (!info) return opFailed(call, info.error());
  return *info;
}

// The kind is not tested, so for a folder the result is whatever size Stat reports for it.
static base::Result<Value> groesse(MemberCall& call, std::span<const Value> args) {
  auto info = statFor(call, args);
  if (!info) return info.error();
  return Value::SmallGanz(info->Size);
}

// Gives whole seconds and drops ModNanos: a time of 10 s and 500000000 ns comes out as 10.
// geaendert keeps both parts.
static base::Result<Value> geaendertUnix(MemberCall& call, std::span<const Value> args) {
  auto info = statFor(call, args);
  if (!info) return info.error();
  return Value::SmallGanz(info->ModSeconds);
}

static base::Result<Value> geaendert(MemberCall& call, std::span<const Value> args) {
  auto info = statFor(call, args);
  if (!info) return info.error();
  runtime::Zeit t;
  t.Seconds = info->ModSeconds;
  t.Nanos = info->ModNanos;
  t.OffsetSeconds = 0;  // UTC, as the zeit module makes it: no zone name
  return runtime::NewZeit(t);
}

// There is no look at the path beforehand; whether it can be removed is decided by Remove alone,
// and its refusal is passed on with the member's name.
static base::Result<Value> loesche(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  if (auto r = platform::Remove(*path); !r) return opFailed(call, r.error());
  return runtime::Nichts;
}

static base::Result<Value> kopiere(MemberCall& call, std::span<const Value> args) {
  auto paths = requireTwoPaths(call, args);
  if (!paths) return paths.error();
  auto r = platform::CopyFile(paths->first, paths->second, CopyFileMode);
  if (r) return runtime::Nichts;
  // A reference into r, so r has to outlive the switch.
  const platform::CopyError& e = r.error();
  // The step that failed chooses the message, which lets the user see whether the source or the
  // target was the trouble.
  switch (e.Step) {
    case platform::CopyStep::Source:
      return Fail(msg::CopySource, e.Cause.Text());
    case platform::CopyStep::Target:
      return Fail(msg::CopyTarget, e.Cause.Text());
    case platform::CopyStep::Copy:
      return Fail(msg::CopyFailed, e.Cause.Text());
    case platform::CopyStep::SameFile:
      // This case shows the target path as the script gave it instead of a cause.
      return Fail(msg::CopySameFile, paths->second);
  }
  // Reached only if Step holds none of the values above; it keeps the function from ending without
  // a result.
  return Fail(msg::CopyFailed, e.Cause.Text());
}

// Passes the same mode as kopiere, but reports each failure through opFailed, without telling
// source and target apart.
static base::Result<Value> verschiebe(MemberCall& call, std::span<const Value> args) {
  auto paths = requireTwoPaths(call, args);
  if (!paths) return paths.error();
  if (auto r = platform::MoveFile(paths->first, paths->second, CopyFileMode); !r) {
    return opFailed(call, r.error());
  }
  return runtime::Nichts;
}

static base::Result<Value> erstelleOrdner(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  if (auto r = platform::MakeDir(*path, FolderMode); !r) return opFailed(call, r.error());
  return runtime::Nichts;
}

// Same checks and mode as erstelleOrdner; the difference lies only in MakeDirAll.
static base::Result<Value> erstelleOrdnerRekursiv(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  if (auto r = platform::MakeDirAll(*path, FolderMode); !r) return opFailed(call, r.error());
  return runtime::Nichts;
}

static base::Result<Value> loescheOrdnerRekursiv(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  // The Stat comes first so that a path that cannot be looked up is an error, whatever RemoveAll
  // would make of it.
  if (auto info = platform::Stat(*path); !info) return opFailed(call, info.error());
  if (auto r = platform::RemoveAll(*path); !r) return opFailed(call, r.error());
  return runtime::Nichts;
}

static base::Result<Value> eintraege(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto names = platform::ListDir(*path);
  if (!names) return opFailed(call, names.error());
  runtime::ValueVector items;
  items.reserve(names->size());
  // The names are added in the order ListDir gives them; nothing is sorted here.
  for (const std::string& n : *names) items.push_back(runtime::NewString(n));
  return runtime::NewList(std::move(items));
}

static base::Result<Value> eintraegeMitDetails(MemberCall& call, std::span<const Value> args) {
  auto path = requirePath(call, args);
  if (!path) return path.error();
  auto names = platform::ListDir(*path);
  if (!names) return opFailed(call, names.error());
  runtime::ValueVector items;
  items.reserve(names->size());
  for (const std::string& n : *names) {
    // A link is described itself; an entry gone meanwhile is left out.
    auto info = platform::Stat(*path + "/" + n, false);
    // Any failure of Stat skips the entry, not only a missing one. Three names with one failing
    // Stat give a list of two, so its length may be less than that of einträge.
    if (!info) continue;
    Value entry = runtime::NewMap();
    runtime::Map* m = entry.AsMap();
    m->Set("name", runtime::NewString(n));
    // Kind, size and time all come from the one Stat above, so they belong to the same look at the
    // entry.
    m->Set("ist_ordner", runtime::BoolValue(info->Kind == platform::FileKind::Folder));
    m->Set("größe", Value::SmallGanz(info->Size));
    m->Set("geändert_unix", Value::SmallGanz(info->ModSeconds));
    items.push_back(entry);
  }
  return runtime::NewList(std::move(items));
}

// Ties the script names to the functions above. A new member needs its line here, or scripts
// cannot reach it; the names carry umlauts where the C++ names spell them out, as with hänge_an
// and haengeAn.
runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("datei", msg::Doc);
  runtime::DefineFunction(m, "inhalt", PlainMember<inhalt>);
  runtime::DefineFunction(m, "zeilen", PlainMember<zeilen>);
  runtime::DefineFunction(m, "schreibe", PlainMember<schreibe>);
  runtime::DefineFunction(m, "bytes_inhalt", PlainMember<bytesInhalt>);
  runtime::DefineFunction(m, "schreibe_bytes", PlainMember<schreibeBytes>);
  runtime::DefineFunction(m, "hänge_an", PlainMember<haengeAn>);
  runtime::DefineFunction(m, "existiert", PlainMember<existiert>);
  runtime::DefineFunction(m, "ist_datei", PlainMember<istDatei>);
  runtime::DefineFunction(m, "ist_ordner", PlainMember<istOrdner>);
  runtime::DefineFunction(m, "größe", PlainMember<groesse>);
  runtime::DefineFunction(m, "geändert_unix", PlainMember<geaendertUnix>);
  runtime::DefineFunction(m, "geändert", PlainMember<geaendert>);
  runtime::DefineFunction(m, "lösche", PlainMember<loesche>);
  runtime::DefineFunction(m, "kopiere", PlainMember<kopiere>);
  runtime::DefineFunction(m, "verschiebe", PlainMember<verschiebe>);
  runtime::DefineFunction(m, "erstelle_ordner", PlainMember<erstelleOrdner>);
  runtime::DefineFunction(m, "erstelle_ordner_rekursiv", PlainMember<erstelleOrdnerRekursiv>);
  runtime::DefineFunction(m, "lösche_ordner_rekursiv", PlainMember<loescheOrdnerRekursiv>);
  runtime::DefineFunction(m, "einträge", PlainMember<eintraege>);
  runtime::DefineFunction(m, "einträge_mit_details", PlainMember<eintraegeMitDetails>);
  return m;
}

}  // namespace brumo::stdlib::datei
