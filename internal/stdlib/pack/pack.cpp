// The module `pack`: binds the ZIP and gzip units to script values and
// files. Archives are built whole in memory and written in one piece.
#include "internal/stdlib/pack/pack.h"

#include <unistd.h>

#include <optional>
#include <unordered_set>

#include "internal/platform/file_tree.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/runtime/module_api.h"
#include "internal/stdlib/pack/gzip.h"
#include "internal/stdlib/pack/messages.h"
#include "internal/stdlib/pack/zip.h"

namespace brumo::stdlib::pack {

using runtime::EvalResult;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;
using Args = std::span<const Value>;

// Files the module writes, and files and folders unpacking makes.
constexpr uint32_t WrittenFileMode = 0644;
constexpr uint32_t UnpackedFileMode = 0666;
constexpr uint32_t FolderMode = 0755;

static std::span<const uint8_t> asBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

static base::Error failed(std::string_view member, std::string_view cause) {
  return Fail(msg::Failed, member, cause);
}

static bool fits(uint64_t bytes) { return runtime::FitsInMemory(bytes); }

// The content of a file the module reads whole, once `held` bytes are
// already held for the same result and the result takes as many again
// (an archive or a compressed stream is at most about as large as what
// goes in). A file too large for that fails with the catchable size
// message before anything is read, instead of exhausting memory.
static base::Result<std::string> readWhole(const std::string& path, uint64_t& held,
                                           uint64_t resultFactor) {
  if (auto info = platform::Stat(path); info && info->Size > 0) {
    const uint64_t size = static_cast<uint64_t>(info->Size);
    if (size > UINT64_MAX / 4 - held || !fits((held + size) * resultFactor))
      return base::Error(std::string(msg::TooLargeCause));
    held += size;
  }
  return platform::ReadFile(path);
}

// Archives and compressed files hold their input and a result of about
// its size; unpacking checks its output as it grows.
constexpr uint64_t WithResult = 2;
constexpr uint64_t InputOnly = 1;

// ---- argument helpers: positions are reported counted from 1 ----

static base::Result<void> argCount(std::string_view m, Args a, size_t min, size_t max) {
  if (a.size() >= min && a.size() <= max) return {};
  if (min == max) return Fail(msg::ArgCount, m, min, a.size());
  return Fail(msg::ArgCountRange, m, min, max, a.size());
}

static base::Error typeError(std::string_view m, size_t i, std::string_view want, const Value& v) {
  return Fail(msg::ArgType, m, i + 1, want, runtime::TypeName(v));
}

static base::Result<std::string> textArg(std::string_view m, Args a, size_t i) {
  if (!a[i].IsString()) return typeError(m, i, "text", a[i]);
  return std::string(a[i].Text());
}

static base::Result<std::span<const uint8_t>> bytesArg(std::string_view m, Args a, size_t i) {
  if (a[i].Kind() != runtime::ValueKind::Bytes) return typeError(m, i, "Bytes", a[i]);
  return a[i].AsBytes()->View();
}

static base::Result<std::vector<std::string>> listTextArg(std::string_view m, Args a, size_t i) {
  if (!a[i].IsList()) return typeError(m, i, "liste", a[i]);
  std::vector<std::string> out;
  const auto& items = a[i].AsList()->Items;
  for (size_t k = 0; k < items.size(); ++k) {
    if (!items[k].IsString()) return Fail(msg::ElementType, m, k, runtime::TypeName(items[k]));
    out.emplace_back(items[k].Text());
  }
  return out;
}

// No level when the argument is absent; else a ganz from 0 to 9.
static base::Result<std::optional<int>> stufeArg(std::string_view m, Args a, size_t i) {
  if (a.size() <= i) return std::optional<int>();
  const Value& v = a[i];
  if (!v.IsGanz()) return typeError(m, i, "ganz", v);
  if (!v.IsSmallGanz()) return Fail(msg::StufeRangeBig, m, runtime::Display(v));
  int64_t n = v.AsSmallGanz();
  if (n < 0 || n > 9) return Fail(msg::StufeRange, m, n);
  return std::optional<int>(static_cast<int>(n));
}

static int zipLevel(std::optional<int> stufe) { return stufe ? *stufe : ZipDefaultLevel; }
static int gzipLevel(std::optional<int> stufe) { return stufe ? *stufe : GzipDefaultLevel; }

// ---- archives from files ----

static EvalResult<Value> writeArchive(std::string_view m, const std::string& ziel,
                                      const std::vector<std::string>& names,
                                      const std::vector<std::string>& contents, int level) {
  std::vector<ZipEntryIn> entries;
  for (size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], asBytes(contents[i])});
  auto zip = BuildZip(entries, level);
  if (!zip) return failed(m, zip.error().Text());
  auto w = platform::WriteFileAtomic(ziel, *zip, WrittenFileMode);
  if (!w) return failed(m, w.error().Text());
  return runtime::Nichts;
}

// The last element of a path: what follows the last "/" once trailing
// separators are gone ("/" for the root, "." for the empty path).
static std::string lastElement(std::string_view p) {
  if (p.empty()) return ".";
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  if (p == "/") return "/";
  size_t slash = p.rfind('/');
  return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

static EvalResult<Value> zipErstelle(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 3); !r) return r.error();
  auto ziel = textArg(m, a, 0);
  if (!ziel) return ziel.error();
  auto files = listTextArg(m, a, 1);
  if (!files) return files.error();
  auto stufe = stufeArg(m, a, 2);
  if (!stufe) return stufe.error();

  std::vector<std::string> names;
  std::vector<std::string> contents;
  std::unordered_set<std::string> seen;
  uint64_t held = 0;
  for (const std::string& path : *files) {
    std::string name = lastElement(path);
    if (!seen.insert(name).second) return Fail(msg::Duplicate, m, name);
    auto data = readWhole(path, held, WithResult);
    if (!data) return failed(m, data.error().Text());
    names.push_back(std::move(name));
    contents.push_back(std::move(*data));
  }
  return writeArchive(m, *ziel, names, contents, zipLevel(*stufe));
}

static EvalResult<Value> zipAusOrdner(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 3); !r) return r.error();
  auto ziel = textArg(m, a, 0);
  if (!ziel) return ziel.error();
  auto ordner = textArg(m, a, 1);
  if (!ordner) return ordner.error();
  auto stufe = stufeArg(m, a, 2);
  if (!stufe) return stufe.error();

  switch (platform::StatPath(*ordner)) {
    case platform::FileKind::Missing: {
      auto probe = platform::ReadFile(*ordner);  // for the system's own cause
      return failed(m, probe ? "stat " + *ordner : probe.error().Text());
    }
    case platform::FileKind::Folder:
      break;
    case platform::FileKind::File:
    case platform::FileKind::Other:
      return Fail(msg::NotAFolder, m, *ordner);
  }
  std::vector<std::string> names;
  std::vector<std::string> contents;
  uint64_t held = 0;
  auto walked = platform::WalkFiles(
      *ordner, [&](const std::string& rel, const std::string& full) -> base::Result<void> {
        auto data = readWhole(full, held, WithResult);
        if (!data) return data.error();
        names.push_back(rel);
        contents.push_back(std::move(*data));
        return {};
      });
  if (!walked) return failed(m, walked.error().Text());
  return writeArchive(m, *ziel, names, contents, zipLevel(*stufe));
}

// ---- archives in memory ----

static EvalResult<Value> zipVonBytes(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 2); !r) return r.error();
  if (!a[0].IsMap()) return typeError(m, 0, "karte", a[0]);
  std::vector<ZipEntryIn> entries;
  for (const auto& e : a[0].AsMap()->Entries()) {
    if (e.Val.Kind() != runtime::ValueKind::Bytes)
      return Fail(msg::EntryType, m, e.Key->View(), runtime::TypeName(e.Val));
    entries.push_back({e.Key->View(), e.Val.AsBytes()->View()});
  }
  auto stufe = stufeArg(m, a, 1);
  if (!stufe) return stufe.error();
  auto zip = BuildZip(entries, zipLevel(*stufe));
  if (!zip) return failed(m, zip.error().Text());
  return runtime::NewBytes(asBytes(*zip));
}

// Reads every file entry of `reader` into a new karte.
static EvalResult<Value> entriesToMap(std::string_view m, ZipReader& reader) {
  Value out = runtime::NewMap();
  std::string data;
  for (size_t i = 0; i < reader.Entries().size(); ++i) {
    const ZipReader::Entry& e = reader.Entries()[i];
    if (e.Folder) continue;
    if (!fits(e.Size)) return failed(m, msg::TooLargeCause);
    data.clear();
    data.reserve(e.Size);
    auto r = reader.Read(i, [&](std::string_view chunk) -> base::Result<void> {
      data += chunk;
      return {};
    });
    if (!r) return failed(m, r.error().Text());
    out.AsMap()->Set(e.Name, runtime::NewBytes(asBytes(data)));
  }
  return out;
}

static EvalResult<Value> zipZuBytes(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 1); !r) return r.error();
  auto daten = bytesArg(m, a, 0);
  if (!daten) return daten.error();
  auto reader = ZipReader::FromBytes(*daten);
  if (!reader) return failed(m, reader.error().Text());
  return entriesToMap(m, *reader);
}

static EvalResult<Value> zipEintraege(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 1); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  auto reader = ZipReader::FromFile(*quelle);
  if (!reader) return failed(m, reader.error().Text());
  runtime::ValueVector items;
  for (const ZipReader::Entry& e : reader->Entries()) {
    if (e.Folder) continue;
    Value k = runtime::NewMap();
    k.AsMap()->Set("name", runtime::NewString(e.Name));
    k.AsMap()->Set("größe", runtime::NewGanzUint64(e.Size));
    k.AsMap()->Set("komprimiert", runtime::NewGanzUint64(e.CompressedSize));
    items.push_back(k);
  }
  return runtime::NewList(std::move(items));
}

// ---- unpacking ----

// The path an entry is written to inside `folder`, or nullopt when the
// entry would leave it. Backslashes count as separators too, so an archive
// made elsewhere cannot slip "..\" past the check.
static std::optional<std::string> safeTarget(const std::string& folder, std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (!name.empty() && name[0] == '/') return std::nullopt;
  const std::string base = platform::CleanPath(folder.empty() ? "." : folder);
  const std::string target = platform::JoinPath(base, name);
  if (base == ".") {
    if (target == ".." || target.rfind("../", 0) == 0) return std::nullopt;
    return target;
  }
  if (target == base) return target;
  const std::string prefix = base.back() == '/' ? base : base + "/";
  if (target.rfind(prefix, 0) == 0) return target;
  return std::nullopt;
}

static EvalResult<Value> zipEntpacke(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 2); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  auto ziel = textArg(m, a, 1);
  if (!ziel) return ziel.error();
  auto reader = ZipReader::FromFile(*quelle);
  if (!reader) return failed(m, reader.error().Text());
  const std::string root = platform::CleanPath(ziel->empty() ? "." : *ziel);
  int64_t written = 0;
  for (size_t i = 0; i < reader->Entries().size(); ++i) {
    const ZipReader::Entry& e = reader->Entries()[i];
    auto target = safeTarget(*ziel, e.Name);
    if (!target) return Fail(msg::ZipSlip, e.Name);
    if (e.Folder) {
      if (auto r = platform::MakeFoldersBelow(root, *target, FolderMode); !r)
        return failed(m, r.error().Text());
      continue;
    }
    if (auto r = platform::MakeFoldersBelow(root, platform::DirName(*target), FolderMode); !r)
      return failed(m, r.error().Text());
    auto fd = platform::CreateFileNoFollow(*target, UnpackedFileMode);
    if (!fd) return failed(m, fd.error().Text());
    auto copied = reader->Read(
        i, [&](std::string_view chunk) { return platform::WriteAll(*fd, chunk, *target); });
    auto closed = platform::CloseFile(*fd, *target);
    if (!copied) return failed(m, copied.error().Text());
    if (!closed) return failed(m, closed.error().Text());
    ++written;
  }
  return runtime::NewGanzInt64(written);
}

// ---- gzip ----

static EvalResult<Value> gzip(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 2); !r) return r.error();
  auto daten = bytesArg(m, a, 0);
  if (!daten) return daten.error();
  auto stufe = stufeArg(m, a, 1);
  if (!stufe) return stufe.error();
  auto out = GzipCompress(*daten, gzipLevel(*stufe));
  if (!out) return failed(m, out.error().Text());
  return runtime::NewBytes(asBytes(*out));
}

static EvalResult<Value> entgzip(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 1); !r) return r.error();
  auto daten = bytesArg(m, a, 0);
  if (!daten) return daten.error();
  auto out = GzipDecompress(*daten, fits);
  if (!out) return failed(m, out.error().Text());
  return runtime::NewBytes(asBytes(*out));
}

// Reads `quelle` whole, converts it, and writes `ziel` only on success.
template <class Convert>
static EvalResult<Value> convertFile(std::string_view m, const std::string& quelle,
                                     const std::string& ziel, uint64_t resultFactor,
                                     Convert convert) {
  uint64_t held = 0;
  auto data = readWhole(quelle, held, resultFactor);
  if (!data) return failed(m, data.error().Text());
  base::Result<std::string> out = convert(asBytes(*data));
  if (!out) return failed(m, out.error().Text());
  if (auto w = platform::WriteFileAtomic(ziel, *out, WrittenFileMode); !w)
    return failed(m, w.error().Text());
  return runtime::Nichts;
}

static EvalResult<Value> gzipDatei(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 3); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  auto ziel = textArg(m, a, 1);
  if (!ziel) return ziel.error();
  auto stufe = stufeArg(m, a, 2);
  if (!stufe) return stufe.error();
  const int level = gzipLevel(*stufe);
  return convertFile(m, *quelle, *ziel, WithResult,
                     [level](std::span<const uint8_t> d) { return GzipCompress(d, level); });
}

static EvalResult<Value> entgzipDatei(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 2); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  auto ziel = textArg(m, a, 1);
  if (!ziel) return ziel.error();
  return convertFile(m, *quelle, *ziel, InputOnly,
                     [](std::span<const uint8_t> d) { return GzipDecompress(d, fits); });
}

runtime::Module* Build(runtime::Interpreter&) {
  runtime::Module* mod = runtime::NewStdlibModule("pack", msg::Doc);
  runtime::DefineFunction(mod, "zip_erstelle", zipErstelle);
  runtime::DefineFunction(mod, "zip_aus_ordner", zipAusOrdner);
  runtime::DefineFunction(mod, "zip_von_bytes", zipVonBytes);
  runtime::DefineFunction(mod, "zip_zu_bytes", zipZuBytes);
  runtime::DefineFunction(mod, "zip_entpacke", zipEntpacke);
  runtime::DefineFunction(mod, "zip_einträge", zipEintraege);
  runtime::DefineFunction(mod, "gzip", gzip);
  runtime::DefineFunction(mod, "entgzip", entgzip);
  runtime::DefineFunction(mod, "gzip_datei", gzipDatei);
  runtime::DefineFunction(mod, "entgzip_datei", entgzipDatei);
  return mod;
}

}  // namespace brumo::stdlib::pack
