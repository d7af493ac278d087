// The pack module of built programs on the interpreter's ZIP and gzip
// cores: archives built whole in memory and written in one piece, reads and
// decompression bounded by free memory (a forged size or a bomb is refused,
// not followed), and unpacking that never leaves the target folder, neither
// by ".." nor absolute names nor through a link planted inside it.
#include "internal/llvm/bridge/pack.h"

#include "internal/llvm/bridge/bridge_internal.h"

#include "internal/base/format.h"
#include "internal/lazylib/lazylib.h"
#include "internal/platform/files.h"
#include "internal/platform/heap.h"
#include "internal/stdlib/pack/archive_files.h"
#include "internal/stdlib/pack/gzip.h"
#include "internal/stdlib/pack/messages.h"
#include "internal/stdlib/pack/zip.h"

#include <optional>
#include <string>
#include <vector>

namespace packmsg = brumo::stdlib::pack::msg;
namespace core = brumo::stdlib::pack;
namespace platform = brumo::platform;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

std::span<const uint8_t> asBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A named function and not just a direct call, because the gzip decompressor takes it as its
// callback for asking whether a size is acceptable.
bool fits(uint64_t bytes) { return platform::FitsInMemory(bytes); }

// Only raises the error; control comes back, so the caller must itself return 0 afterwards.
void fail(std::string_view func, std::string_view cause, int64_t line, int64_t col) {
  Raise(Format(packmsg::Failed, func, cause), line, col);
}

// The level of a call: the given one when the program wrote it (0 to 9),
// else `fallback`; nullopt after raising.
std::optional<int> level(std::string_view func, int64_t stufe, bool given, int fallback,
                         int64_t line, int64_t col) {
  // The fallback is returned without the range test, and whatever `stufe` holds is ignored when
  // the program did not write the argument.
  if (!given) return fallback;
  if (stufe < 0 || stufe > 9) {
    Raise(Format(packmsg::StufeRange, func, stufe), line, col);
    return std::nullopt;
  }
  return static_cast<int>(stufe);
}

// The text or bytes of a slot holding a boxed value of that kind (or the
// plain object itself); nullopt for anything else.
std::optional<std::string_view> slotPayload(uint32_t slotKind, uint64_t raw, uint8_t inner,
                                            uint32_t plainTag) {
  // An empty slot is refused before any lookup. The view returned points at the bytes of the
  // runtime object and owns nothing, so it must not outlive that object.
  if (slotKind != BRUMO_ELEM_HANDLE || raw == 0) return std::nullopt;
  if (const brumo_boxed* b = LookupBoxed(raw)) {
    // A box of the wrong kind ends the search here; it is not tried as a plain object. `inner`
    // also picks the field to read: the text handle for BRUMO_IV_TEXT, otherwise the bytes handle,
    // so callers pass only the text or the bytes kind.
    if (b->inner != inner) return std::nullopt;
    return LookupString(inner == BRUMO_IV_TEXT ? b->textHandle : b->bytesHandle);
  }
  uint32_t tag = 0;
  if (TagOfHandle(raw, tag) && tag == plainTag) return LookupString(raw);
  return std::nullopt;
}

// The paths of zip_erstelle's list; nullopt after raising.
std::optional<std::vector<std::string>> fileList(std::string_view func, uintptr_t listH,
                                                 int64_t line, int64_t col) {
  std::vector<std::string> out;
  // Handle 0 or something other than a list gives an empty list of paths, not an error; nullopt is
  // kept for the case where a message has been raised.
  if (listH == 0 || !IsListHandle(listH)) return out;
  const auto* l = reinterpret_cast<const brumo_list*>(listH);
  for (int64_t i = 0; i < l->len; i++) {
    auto text = slotPayload(l->elemKind, l->dataPtr[i], BRUMO_IV_TEXT, BRUMO_TAG_TEXT);
    if (!text) {
      // The element's index in the message counts from 0, and the first wrong element ends the
      // reading.
      Raise(Format(packmsg::ElementType, func, i, SlotKindWord(l->elemKind, l->dataPtr[i])), line,
            col);
      return std::nullopt;
    }
    out.emplace_back(*text);
  }
  return out;
}

void raiseCollect(std::string_view func, const core::CollectError& e, int64_t line, int64_t col) {
  // Duplicates and non-folders have messages of their own, built from the error's text; any other
  // collecting failure goes through the general message of `fail`.
  switch (e.Why) {
    case core::CollectError::Duplicate:
      Raise(Format(packmsg::Duplicate, func, e.Text), line, col);
      return;
    case core::CollectError::NotAFolder:
      Raise(Format(packmsg::NotAFolder, func, e.Text), line, col);
      return;
    case core::CollectError::Failed:
      fail(func, e.Text, line, col);
      return;
  }
}

// The result is 0 whether or not the archive was written; a failure shows only in the pending
// error.
int64_t writeArchive(std::string_view func, uintptr_t zielH, const core::FileEntries& files,
                     int lvl, int64_t line, int64_t col) {
  if (auto w = core::WriteArchive(std::string(LookupString(zielH)), files, lvl); !w)
    fail(func, w.error().Text(), line, col);
  return 0;
}

// Reads a whole file, converts it and writes the target only on success.
template <class Convert>
int64_t convertFile(std::string_view func, uintptr_t quelleH, uintptr_t zielH, bool withResult,
                    Convert convert, int64_t line, int64_t col) {
  auto data = core::ReadForConversion(std::string(LookupString(quelleH)), withResult);
  if (!data) {
    fail(func, data.error().Text(), line, col);
    return 0;
  }
  brumo::base::Result<std::string> out = convert(asBytes(*data));
  if (!out) {
    fail(func, out.error().Text(), line, col);
    return 0;
  }
  // The complete output already lies in memory here, so a read or conversion error has returned
  // before the target is touched.
  if (auto w =
          platform::WriteFileAtomic(std::string(LookupString(zielH)), *out, core::WrittenFileMode);
      !w)
    fail(func, w.error().Text(), line, col);
  return 0;
}

}  // namespace

int64_t brumo_pack_zip_erstelle(uintptr_t zielH, uintptr_t dateienH, int64_t stufe, int8_t argCount,
                                int64_t line, int64_t col) {
  constexpr std::string_view func = "zip_erstelle";
  // The level is the third argument, hence the test for 3: a call with two arguments gets
  // ZipDefaultLevel. It is checked before the list is read, so a level of 10 raises its message
  // without any file being collected.
  auto lvl = level(func, stufe, argCount >= 3, core::ZipDefaultLevel, line, col);
  if (!lvl) return 0;
  auto paths = fileList(func, dateienH, line, col);
  if (!paths) return 0;
  auto files = core::CollectFiles(*paths);
  if (!files) {
    raiseCollect(func, files.error(), line, col);
    return 0;
  }
  return writeArchive(func, zielH, *files, *lvl, line, col);
}

int64_t brumo_pack_zip_aus_ordner(uintptr_t zielH, uintptr_t ordnerH, int64_t stufe,
                                  int8_t argCount, int64_t line, int64_t col) {
  constexpr std::string_view func = "zip_aus_ordner";
  auto lvl = level(func, stufe, argCount >= 3, core::ZipDefaultLevel, line, col);
  if (!lvl) return 0;
  // Unlike zip_erstelle, the folder alone decides what goes in; the error kinds and the writing
  // step are shared with it.
  auto files = core::CollectFolder(std::string(LookupString(ordnerH)));
  if (!files) {
    raiseCollect(func, files.error(), line, col);
    return 0;
  }
  return writeArchive(func, zielH, *files, *lvl, line, col);
}

uintptr_t brumo_pack_zip_von_bytes(uintptr_t mapH, int64_t stufe, int8_t argCount, int64_t line,
                                   int64_t col) {
  constexpr std::string_view func = "zip_von_bytes";
  // Here the level is the second argument, as there is no target path: the archive is returned as
  // a bytes object.
  auto lvl = level(func, stufe, argCount >= 2, core::ZipDefaultLevel, line, col);
  if (!lvl) return 0;
  std::vector<core::ZipEntryIn> entries;
  // Handle 0 or a value that is no map leaves `entries` empty, and BuildZip is still called with
  // it.
  if (mapH != 0 && IsMapHandle(mapH)) {
    for (const MapEntry& e : MapEntries(mapH)) {
      auto data = slotPayload(e.Kind, e.Raw, BRUMO_IV_BYTES, BRUMO_TAG_BYTES);
      if (!data) {
        Raise(Format(packmsg::EntryType, func, e.Key, SlotKindWord(e.Kind, e.Raw)), line, col);
        return 0;
      }
      // The data is viewed, not copied, so the program's bytes objects must stay unchanged until
      // BuildZip has returned.
      entries.push_back({e.Key, asBytes(*data)});
    }
  }
  auto zip = core::BuildZip(entries, *lvl);
  if (!zip) {
    fail(func, zip.error().Text(), line, col);
    return 0;
  }
  return RegisterBytes(*zip);
}

uintptr_t brumo_pack_zip_zu_bytes(uintptr_t datenH, int64_t line, int64_t col) {
  constexpr std::string_view func = "zip_zu_bytes";
  // A copy: the reader must not see the program's bytes change under it.
  const std::string copy(LookupString(datenH));
  if (!LibraryLoaded(brumo_lazy_zip_soname, line, col)) return 0;
  auto reader = core::ZipReader::FromBytes(asBytes(copy));
  if (!reader) {
    fail(func, reader.error().Text(), line, col);
    return 0;
  }
  // Filled entry by entry, but returned only when every entry was read; an error on a later one
  // returns 0 and gives up what was gathered so far.
  uintptr_t out = NewHandleMap();
  std::string data;
  for (size_t i = 0; i < reader->Entries().size(); ++i) {
    const core::ZipReader::Entry& e = reader->Entries()[i];
    if (e.Folder) continue;
    // The size the archive states is tested before the buffer is reserved for it, and anew for
    // each entry, because the entries read earlier already take up memory.
    if (!fits(e.Size)) {
      fail(func, packmsg::TooLargeCause, line, col);
      return 0;
    }
    // One buffer serves all entries: clearing drops the previous entry's bytes, and Read then
    // appends its chunks in order.
    data.clear();
    data.reserve(e.Size);
    auto r = reader->Read(i, [&](std::string_view chunk) -> brumo::base::Result<void> {
      data += chunk;
      return {};
    });
    if (!r) {
      fail(func, r.error().Text(), line, col);
      return 0;
    }
    MapSetHandle(out, e.Name, brumo_wert_bytes(RegisterBytes(data)));
  }
  return out;
}

// Returns the value Unpack delivers on success. Every failure returns 0 with an error raised, so
// the pending error, not the number, tells the two apart.
int64_t brumo_pack_zip_entpacke(uintptr_t quelleH, uintptr_t zielH, int64_t line, int64_t col) {
  constexpr std::string_view func = "zip_entpacke";
  if (!LibraryLoaded(brumo_lazy_zip_soname, line, col)) return 0;
  auto reader = core::ZipReader::FromFile(std::string(LookupString(quelleH)));
  if (!reader) {
    fail(func, reader.error().Text(), line, col);
    return 0;
  }
  auto written = core::Unpack(*reader, std::string(LookupString(zielH)));
  if (written) return *written;
  // When `Outside` is set, its text goes into the ZipSlip message and `Cause` is not used; only
  // the other failures read `Cause`.
  if (written.error().Outside) {
    Raise(Format(packmsg::ZipSlip, *written.error().Outside), line, col);
  } else {
    fail(func, written.error().Cause, line, col);
  }
  return 0;
}

// Lists the archive from its entry table without reading any entry's data. Folder entries are
// skipped, so the list may be shorter than the table.
uintptr_t brumo_pack_zip_einträge(uintptr_t quelleH, int64_t line, int64_t col) {
  if (!LibraryLoaded(brumo_lazy_zip_soname, line, col)) return 0;
  auto reader = core::ZipReader::FromFile(std::string(LookupString(quelleH)));
  if (!reader) {
    fail("zip_einträge", reader.error().Text(), line, col);
    return 0;
  }
  uintptr_t list = brumo_list_create();
  for (const core::ZipReader::Entry& e : reader->Entries()) {
    if (e.Folder) continue;
    uintptr_t m = NewHandleMap();
    // The map is appended while still empty and filled afterwards, which relies on `m` remaining
    // the same handle during the three sets.
    ListAppendSlot(list, BRUMO_ELEM_HANDLE, m);
    MapSetHandle(m, "name", brumo_wert_text(RegisterString(e.Name)));
    MapSetHandle(m, "größe", brumo_wert_ganz(static_cast<int64_t>(e.Size)));
    MapSetHandle(m, "komprimiert", brumo_wert_ganz(static_cast<int64_t>(e.CompressedSize)));
  }
  return list;
}

uintptr_t brumo_pack_gzip(uintptr_t datenH, int64_t stufe, int8_t argCount, int64_t line,
                          int64_t col) {
  auto lvl = level("gzip", stufe, argCount >= 2, core::GzipDefaultLevel, line, col);
  if (!lvl) return 0;
  auto out = core::GzipCompress(asBytes(LookupString(datenH)), *lvl);
  if (!out) {
    fail("gzip", out.error().Text(), line, col);
    return 0;
  }
  return RegisterBytes(*out);
}

uintptr_t brumo_pack_entgzip(uintptr_t datenH, int64_t line, int64_t col) {
  // With `fits` passed along, the decompressor can ask about memory itself, as the final size is
  // not known at this point.
  auto out = core::GzipDecompress(asBytes(LookupString(datenH)), fits);
  if (!out) {
    fail("entgzip", out.error().Text(), line, col);
    return 0;
  }
  return RegisterBytes(*out);
}

int64_t brumo_pack_gzip_datei(uintptr_t quelleH, uintptr_t zielH, int64_t stufe, int8_t argCount,
                              int64_t line, int64_t col) {
  constexpr std::string_view func = "gzip_datei";
  auto lvl = level(func, stufe, argCount >= 3, core::GzipDefaultLevel, line, col);
  if (!lvl) return 0;
  // Taken out of the optional so that the lambda captures a plain int.
  const int l = *lvl;
  return convertFile(
      func, quelleH, zielH, true,
      [l](std::span<const uint8_t> d) { return core::GzipCompress(d, l); }, line, col);
}

int64_t brumo_pack_entgzip_datei(uintptr_t quelleH, uintptr_t zielH, int64_t line, int64_t col) {
  return convertFile(
      "entgzip_datei", quelleH, zielH, false,
      [](std::span<const uint8_t> d) { return core::GzipDecompress(d, fits); }, line, col);
}
