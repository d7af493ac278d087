// The module `pack`: binds the ZIP and gzip units to script values and
// files. Archives are built whole in memory and written in one piece.
#include "internal/stdlib/pack/pack.h"

#include <optional>

#include "internal/lazylib/lazylib.h"
#include "internal/platform/files.h"
#include "internal/runtime/module_api.h"
#include "internal/stdlib/pack/archive_files.h"
#include "internal/stdlib/pack/gzip.h"
#include "internal/stdlib/pack/messages.h"
#include "internal/stdlib/pack/zip.h"

namespace brumo::stdlib::pack {

using runtime::EvalResult;
using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;
using Args = std::span<const Value>;

// A view, not a copy: the string must outlive the span and stay unchanged while the span is in
// use.
static std::span<const uint8_t> asBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

static base::Error failed(std::string_view member, std::string_view cause) {
  return Fail(msg::Failed, member, cause);
}

// The memory test in the form GzipDecompress takes as its callback; entriesToMap asks it directly.
static bool fits(uint64_t bytes) { return runtime::FitsInMemory(bytes); }

static base::Error collectFailed(std::string_view m, const CollectError& e) {
  // Duplicate and NotAFolder have texts of their own, into which e.Text goes as the name or path.
  // Failed leaves the switch, and its text becomes the cause in the general frame.
  switch (e.Why) {
    case CollectError::Duplicate:
      return Fail(msg::Duplicate, m, e.Text);
    case CollectError::NotAFolder:
      return Fail(msg::NotAFolder, m, e.Text);
    case CollectError::Failed:
      break;
  }
  return failed(m, e.Text);
}

// ---- argument helpers: positions are reported counted from 1 ----

static base::Result<void> argCount(std::string_view m, Args a, size_t min, size_t max) {
  // The functions below read their required arguments as a[i] without a further bounds test, so
  // this check has to come first in each of them. Equal limits choose the shorter wording:
  // zip_zu_bytes without arguments reports 1 expected, zip_erstelle with one argument reports 2 to
  // 3.
  if (a.size() >= min && a.size() <= max) return {};
  if (min == max) return Fail(msg::ArgCount, m, min, a.size());
  return Fail(msg::ArgCountRange, m, min, max, a.size());
}

// `i` is the index counted from 0, as the callers use it for a[i].
static base::Error typeError(std::string_view m, size_t i, std::string_view want, const Value& v) {
  return Fail(msg::ArgType, m, i + 1, want, runtime::TypeName(v));
}

static base::Result<std::string> textArg(std::string_view m, Args a, size_t i) {
  // The caller must have checked that argument i exists; stufeArg is the helper that accepts a
  // missing one.
  if (!a[i].IsString()) return typeError(m, i, "text", a[i]);
  return std::string(a[i].Text());
}

static base::Result<std::span<const uint8_t>> bytesArg(std::string_view m, Args a, size_t i) {
  if (a[i].Kind() != runtime::ValueKind::Bytes) return typeError(m, i, "Bytes", a[i]);
  // The span looks into the script's Bytes value without copying it, so it must not be kept longer
  // than that value lives.
  return a[i].AsBytes()->View();
}

static base::Result<std::vector<std::string>> listTextArg(std::string_view m, Args a, size_t i) {
  if (!a[i].IsList()) return typeError(m, i, "liste", a[i]);
  std::vector<std::string> out;
  const auto& items = a[i].AsList()->Values();
  for (size_t k = 0; k < items.size(); ++k) {
    // The first element that is no text ends the call, and the names gathered so far are dropped.
    if (!items[k].IsString()) return Fail(msg::ElementType, m, k, runtime::TypeName(items[k]));
    out.emplace_back(items[k].Text());
  }
  return out;
}

// No level when the argument is absent; else a ganz from 0 to 9.
static base::Result<std::optional<int>> stufeArg(std::string_view m, Args a, size_t i) {
  // Three outcomes share the return type: an error, an empty optional for "not given", and a
  // level. Callers therefore test the result first and hand the inner optional to zipLevel or
  // gzipLevel.
  if (a.size() <= i) return std::optional<int>();
  const Value& v = a[i];
  if (!v.IsGanz()) return typeError(m, i, "ganz", v);
  // A ganz beyond the small range cannot lie between 0 and 9, and AsSmallGanz does not apply to
  // it. It is refused here and shown through Display.
  if (!v.IsSmallGanz()) return Fail(msg::StufeRangeBig, m, runtime::Display(v));
  int64_t n = v.AsSmallGanz();
  if (n < 0 || n > 9) return Fail(msg::StufeRange, m, n);
  return std::optional<int>(static_cast<int>(n));
}

// The test is for presence, not for zero: a given 0 stays level 0 and does not turn into the
// default.
static int zipLevel(std::optional<int> stufe) { return stufe ? *stufe : ZipDefaultLevel; }
static int gzipLevel(std::optional<int> stufe) { return stufe ? *stufe : GzipDefaultLevel; }

// ---- archives from files ----

static EvalResult<Value> writeArchive(std::string_view m, const std::string& ziel,
                                      const FileEntries& files, int level) {
  if (auto w = WriteArchive(ziel, files, level); !w) return failed(m, w.error().Text());
  return runtime::Nichts;
}

static EvalResult<Value> zipErstelle(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 3); !r) return r.error();
  auto ziel = textArg(m, a, 0);
  if (!ziel) return ziel.error();
  auto paths = listTextArg(m, a, 1);
  if (!paths) return paths.error();
  auto stufe = stufeArg(m, a, 2);
  if (!stufe) return stufe.error();
  // Files are touched after all arguments have passed, so a wrong level costs no reading. The
  // target is written last; when gathering fails, whatever stood there is left as it was.
  auto files = CollectFiles(*paths);
  if (!files) return collectFailed(m, files.error());
  return writeArchive(m, *ziel, *files, zipLevel(*stufe));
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
  // The walk over the folder ends before the target is written, so an archive placed inside that
  // same folder cannot pick itself up as an entry while it is being made.
  auto files = CollectFolder(*ordner);
  if (!files) return collectFailed(m, files.error());
  return writeArchive(m, *ziel, *files, zipLevel(*stufe));
}

// ---- archives in memory ----

static EvalResult<Value> zipVonBytes(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 2); !r) return r.error();
  if (!a[0].IsMap()) return typeError(m, 0, "karte", a[0]);
  // The entries are views of the karte's keys and Bytes. They hold as long as the karte is neither
  // changed nor released, which has to cover the BuildZip call below.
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
    // A folder entry has no content to hand over, so folders are missing from the karte, even
    // empty ones.
    if (e.Folder) continue;
    // Asked with the size the entry states, before reserve uses that same number. A huge stated
    // size thus ends as a readable error and not as a failed allocation.
    if (!fits(e.Size)) return failed(m, msg::TooLargeCause);
    data.clear();
    data.reserve(e.Size);
    // The content arrives in chunks; the empty result tells the reader that the chunk was taken.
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
  // The ZIP reader's library is loaded on demand, so this has to succeed before the first
  // ZipReader call. It stands behind the argument checks so that a wrong call loads nothing.
  if (auto loaded = lazylib::Require(brumo_lazy_zip_soname); !loaded) return loaded.error();
  auto reader = ZipReader::FromBytes(*daten);
  if (!reader) return failed(m, reader.error().Text());
  return entriesToMap(m, *reader);
}

static EvalResult<Value> zipEintraege(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 1, 1); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  if (auto loaded = lazylib::Require(brumo_lazy_zip_soname); !loaded) return loaded.error();
  auto reader = ZipReader::FromFile(*quelle);
  if (!reader) return failed(m, reader.error().Text());
  runtime::ValueVector items;
  // Name and sizes come from the entry records; no content is unpacked for the list. Folders are
  // left out, so a position in the list can differ from the entry's index in the archive.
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

static EvalResult<Value> zipEntpacke(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 2); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  auto ziel = textArg(m, a, 1);
  if (!ziel) return ziel.error();
  if (auto loaded = lazylib::Require(brumo_lazy_zip_soname); !loaded) return loaded.error();
  auto reader = ZipReader::FromFile(*quelle);
  if (!reader) return failed(m, reader.error().Text());
  auto written = Unpack(*reader, *ziel);
  // Outside is tested first because Cause is empty in that case. With either error, files unpacked
  // before it remain in the target folder.
  if (!written && written.error().Outside) return Fail(msg::ZipSlip, *written.error().Outside);
  if (!written) return failed(m, written.error().Cause);
  // Counts files, not entries: an archive of two folders and three files gives 3.
  return runtime::NewGanzInt64(*written);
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
  // The output size is unknown beforehand, so `fits` goes along and is asked while the output
  // grows.
  auto out = GzipDecompress(*daten, fits);
  if (!out) return failed(m, out.error().Text());
  return runtime::NewBytes(asBytes(*out));
}

// Reads `quelle` whole, converts it, and writes `ziel` only on success.
template <class Convert>
static EvalResult<Value> convertFile(std::string_view m, const std::string& quelle,
                                     const std::string& ziel, bool withResult, Convert convert) {
  // withResult sets how much must fit before the file is read: for 100 MB it asks for 200 MB when
  // true and 100 MB when false.
  auto data = ReadForConversion(quelle, withResult);
  if (!data) return failed(m, data.error().Text());
  // convert gets a view of `data`, which stays alive until the function returns. Since the source
  // is held whole by now, `quelle` and `ziel` may name the same file.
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
  // true, because GzipCompress makes no memory check of its own; room for a result as large as the
  // input is demanded up front.
  return convertFile(m, *quelle, *ziel, true,
                     [level](std::span<const uint8_t> d) { return GzipCompress(d, level); });
}

static EvalResult<Value> entgzipDatei(MemberCall& call, Args a) {
  std::string_view m = call.Member();
  if (auto r = argCount(m, a, 2, 2); !r) return r.error();
  auto quelle = textArg(m, a, 0);
  if (!quelle) return quelle.error();
  auto ziel = textArg(m, a, 1);
  if (!ziel) return ziel.error();
  // false, because the input's size says little about the output's. The file alone is checked
  // before reading, and GzipDecompress asks `fits` for the rest.
  return convertFile(m, *quelle, *ziel, false,
                     [](std::span<const uint8_t> d) { return GzipDecompress(d, fits); });
}

// The interpreter goes unused: the functions keep no state between calls and work from their
// arguments alone.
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
