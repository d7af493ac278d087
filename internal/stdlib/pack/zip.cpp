// The ZIP writer (our own: the byte layout is fixed) and the reader on libzip.
#include "internal/stdlib/pack/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "internal/base/utf8.h"
#include "internal/stdlib/pack/gzip.h"

namespace brumo::stdlib::pack {

namespace {

// Signatures are written low byte first, so 0x04034b50 becomes the bytes 50 4b 03 04, "PK"
// followed by 3 and 4.
constexpr uint32_t LocalHeaderSig = 0x04034b50;
constexpr uint32_t CentralHeaderSig = 0x02014b50;
constexpr uint32_t DataDescriptorSig = 0x08074b50;
constexpr uint32_t EndSig = 0x06054b50;
constexpr uint32_t End64Sig = 0x06064b50;
constexpr uint32_t End64LocatorSig = 0x07064b50;
constexpr uint16_t Zip64ExtraId = 0x0001;
// The version a reader needs, times ten: 20 for 2.0, and 45 for 4.5, which is where ZIP64 begins.
constexpr uint16_t Version20 = 20;
constexpr uint16_t Version45 = 45;
constexpr uint16_t FlagDataDescriptor = 0x8;
constexpr uint16_t FlagUTF8 = 0x800;
constexpr uint16_t MethodStore = 0;
constexpr uint16_t MethodDeflate = 8;
// In a 32-bit or 16-bit field the highest value means "see the ZIP64 record". A real value equal
// to it therefore needs ZIP64 too, which is why the comparisons use >=.
constexpr uint64_t Max32 = 0xffffffff;
constexpr uint64_t Max16 = 0xffff;

// The archive under construction. Its current size is also the offset of the next byte, from which
// BuildZip takes the entry and directory offsets.
class Out {
 public:
  std::string bytes;
  void u16(uint64_t v) { put(v, 2); }
  void u32(uint64_t v) { put(v, 4); }
  void u64(uint64_t v) { put(v, 8); }
  void raw(std::string_view s) { bytes += s; }

 private:
  // Writes the lowest n bytes, low byte first, and drops the rest without a word. Callers must
  // limit larger values first: 65536 through u16 would become 0.
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
};

// What the central directory must repeat about an entry once its data is written. `name` is a view
// into the caller's entry, which has to live until BuildZip returns.
struct Written {
  std::string_view name;
  uint16_t flags;
  uint16_t method;
  uint32_t crc;
  uint64_t csize;
  uint64_t usize;
  uint64_t offset;
};

// Walks rune by rune; DecodeRune sets `len`, which carries the index to the next one. An empty
// text counts as valid.
bool validUTF8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (!base::ValidRuneAt(s, i)) return false;
    size_t len = 1;
    base::DecodeRune(s, i, len);
    i += len;
  }
  return true;
}

// Names that are plain printable ASCII without a backslash need no flag;
// other valid UTF-8 gets the UTF-8 flag; invalid UTF-8 is written as is.
bool needsUTF8Flag(std::string_view name) {
  bool require = false;
  for (unsigned char c : name) {
    if (c < 0x20 || c > 0x7d || c == '\\') require = true;
  }
  return require && validUTF8(name);
}

// Looks at the sizes alone, because this also decides the width of the data descriptor, which
// holds no offset. The directory adds its own test of the offset.
bool isZip64(const Written& w) { return w.csize >= Max32 || w.usize >= Max32; }

}  // namespace

// Writes in the order the format demands: each entry with header, data and descriptor, then the
// central directory from the remembered `written` records, then the end records. An error drops
// all that was built so far.
base::Result<std::string> BuildZip(std::span<const ZipEntryIn> entries, int level) {
  const uint16_t method = level == 0 ? MethodStore : MethodDeflate;
  Out out;
  std::vector<Written> written;
  written.reserve(entries.size());
  for (const ZipEntryIn& e : entries) {
    // The test for an empty name comes first, since back() must not be called on an empty view.
    const bool folder = !e.Name.empty() && e.Name.back() == '/';
    if (folder && !e.Data.empty()) return base::Error("zip: write to directory");
    // The length field of the name has 16 bits; a longer name would be recorded with a shortened
    // length and shift all that follows.
    if (e.Name.size() > Max16) return base::Error("zip: FileHeader.Name too long");
    // The offset is taken before the header is written, so it points at the entry's signature.
    Written w{e.Name, 0, folder ? MethodStore : method, 0, 0, 0, out.bytes.size()};
    // The flag tells readers that checksum and sizes follow the data. A folder has none, so the
    // zeros in its header are already the true values.
    if (!folder) w.flags |= FlagDataDescriptor;
    if (needsUTF8Flag(e.Name)) w.flags |= FlagUTF8;
    out.u32(LocalHeaderSig);
    out.u16(Version20);
    out.u16(w.flags);
    out.u16(w.method);
    out.u32(0);  // time and date: none written
    out.u32(0);  // CRC-32 and sizes follow in the data descriptor
    out.u32(0);
    out.u32(0);
    out.u16(e.Name.size());
    out.u16(0);
    out.raw(e.Name);
    if (folder) {
      written.push_back(w);
      continue;
    }
    // The checksum covers the data before compression, whatever the method.
    w.crc = static_cast<uint32_t>(crc32_z(0, e.Data.data(), e.Data.size()));
    w.usize = e.Data.size();
    if (w.method == MethodStore) {
      out.raw(std::string_view(reinterpret_cast<const char*>(e.Data.data()), e.Data.size()));
      w.csize = e.Data.size();
    } else {
      auto body = DeflateRaw(e.Data, level);
      if (!body) return body.error();
      out.raw(*body);
      w.csize = body->size();
    }
    out.u32(DataDescriptorSig);
    out.u32(w.crc);
    // The sizes in the descriptor are 4 bytes wide, or 8 as soon as one of them reaches
    // 0xffffffff. For "hallo" stored at level 0 both are 5 and the descriptor takes 4 + 4 + 4 + 4
    // = 16 bytes.
    if (isZip64(w)) {
      out.u64(w.csize);
      out.u64(w.usize);
    } else {
      out.u32(w.csize);
      out.u32(w.usize);
    }
    written.push_back(w);
  }

  const uint64_t dirStart = out.bytes.size();
  for (const Written& w : written) {
    // A small entry needs ZIP64 as well when it starts at or beyond 0xffffffff, because its offset
    // no longer fits.
    const bool zip64 = isZip64(w) || w.offset >= Max32;
    out.u32(CentralHeaderSig);
    out.u16(Version20);  // made by: version 2.0, host system 0
    out.u16(zip64 ? Version45 : Version20);
    out.u16(w.flags);
    out.u16(w.method);
    out.u32(0);
    out.u32(w.crc);
    // With ZIP64 both sizes and the offset are set to the marker together, even if just one is too
    // large. The extra field can then hold all three in a fixed length.
    out.u32(zip64 ? Max32 : w.csize);
    out.u32(zip64 ? Max32 : w.usize);
    out.u16(w.name.size());
    // Length of the extra field: 2 bytes id, 2 bytes length and 24 bytes for three 64-bit values.
    out.u16(zip64 ? 28 : 0);
    out.u16(0);  // comment
    out.u16(0);  // disk
    out.u16(0);  // internal attributes
    out.u32(0);  // external attributes
    out.u32(zip64 ? Max32 : w.offset);
    out.raw(w.name);
    if (zip64) {
      out.u16(Zip64ExtraId);
      out.u16(24);
      // The uncompressed size comes first here, the reverse of the data descriptor and of the
      // header above. The ZIP64 extra field prescribes this order.
      out.u64(w.usize);
      out.u64(w.csize);
      out.u64(w.offset);
    }
  }
  const uint64_t dirEnd = out.bytes.size();
  uint64_t records = written.size();
  uint64_t size = dirEnd - dirStart;
  uint64_t offset = dirStart;
  // One value at its limit is enough: 65535 entries already bring in the ZIP64 records, 65534
  // small ones do not.
  if (records >= Max16 || size >= Max32 || offset >= Max32) {
    out.u32(End64Sig);
    // The record's length without its signature and this field: 2 + 2 + 4 + 4 + 4 * 8 = 44.
    out.u64(44);
    out.u16(Version45);
    out.u16(Version45);
    out.u32(0);
    out.u32(0);
    out.u64(records);
    out.u64(records);
    out.u64(size);
    out.u64(offset);
    out.u32(End64LocatorSig);
    out.u32(0);
    // The ZIP64 end record starts right where the directory ends, so dirEnd is its offset. The
    // locator carries it for readers that search from the back.
    out.u64(dirEnd);
    out.u32(1);
    // The end record below has the narrow fields. Clamping leaves the marker in each one that is
    // too large, while values that fit stay as they are.
    records = std::min(records, Max16);
    size = std::min(size, Max32);
    offset = std::min(offset, Max32);
  }
  out.u32(EndSig);
  out.u16(0);
  out.u16(0);
  out.u16(records);
  out.u16(records);
  out.u32(size);
  out.u32(offset);
  out.u16(0);
  // The move is written out because `bytes` is a member, which a plain return would copy.
  return std::move(out.bytes);
}

// ---- reading ----

static std::string zipErrorText(zip_error_t* err) {
  // The text is copied before zip_error_fini, which may free the memory it stands in.
  std::string text = zip_error_strerror(err);
  zip_error_fini(err);
  return text;
}

// libzip reads an empty input as an empty archive; without its end record
// (22 bytes) it is no archive at all.
constexpr size_t EndRecordSize = 22;

// Gives the short-input refusals the same words libzip uses for a file that is no archive.
static std::string notAZip() {
  zip_error_t err;
  zip_error_init_with_code(&err, ZIP_ER_NOZIP);
  return zipErrorText(&err);
}

// Reads n bytes, low byte first, by starting at the highest: 50 4b 05 06 gives 0x06054b50. It
// checks no bounds, so the caller must make sure that at + n lies within b.
static uint64_t le(std::string_view b, size_t at, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i)
    v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Size of the ZIP64 end record up to the central directory's offset, and
// of the fixed part of a central header.
constexpr size_t End64Size = 56;
// Signature 4, disk number 4, record offset 8, number of disks 4. The locator stands directly
// before the end record.
constexpr size_t End64LocatorSize = 20;
constexpr size_t CentralHeaderSize = 46;
// The comment behind the end record has a 16-bit length, so the record starts within the last 22 +
// 65535 bytes.
constexpr uint64_t MaxComment = 0xffff;

// The name fields of the central directory, byte for byte and in directory
// order; nullopt when the directory cannot be followed.
static std::optional<std::vector<std::string>> centralNames(uint64_t size,
                                                            const ZipReader::ReadAt& readAt) {
  if (size < EndRecordSize) return std::nullopt;
  // A small archive is read whole, a large one only in its last 65557 bytes.
  const uint64_t tailSize = std::min<uint64_t>(size, EndRecordSize + MaxComment);
  std::string tail;
  if (!readAt(size - tailSize, tailSize, tail)) return std::nullopt;
  // Starts one past the last place where a full end record fits, since the loop steps back before
  // it looks. With a tail of exactly 22 bytes, end is 1 and only position 0 is tried.
  size_t end = tail.size() - EndRecordSize + 1;
  do {
    --end;
  } while (end > 0 && le(tail, end, 4) != EndSig);
  // The loop also stops at position 0 without a match, so the signature is tested once more.
  if (le(tail, end, 4) != EndSig) return std::nullopt;
  uint64_t count = le(tail, end + 10, 2);
  uint64_t dirSize = le(tail, end + 12, 4);
  uint64_t dirOffset = le(tail, end + 16, 4);
  // One marker is enough to take all three values from the ZIP64 record, which holds them in full.
  if (count == 0xffff || dirSize == Max32 || dirOffset == Max32) {
    if (end < End64LocatorSize || le(tail, end - End64LocatorSize, 4) != End64LocatorSig)
      return std::nullopt;
    std::string rec;
    // The locator's bytes 8 to 15 give the offset of the ZIP64 end record. The 56 bytes read from
    // there end with the directory offset at 48 to 55.
    if (!readAt(le(tail, end - End64LocatorSize + 8, 8), End64Size, rec) ||
        le(rec, 0, 4) != End64Sig)
      return std::nullopt;
    count = le(rec, 32, 8);
    dirSize = le(rec, 40, 8);
    dirOffset = le(rec, 48, 8);
  }
  std::string dir;
  // Comparing with size - dirOffset instead of adding keeps huge values from wrapping around. The
  // first test makes sure the subtraction cannot go below zero.
  if (dirOffset > size || dirSize > size - dirOffset || !readAt(dirOffset, dirSize, dir))
    return std::nullopt;
  std::vector<std::string> names;
  size_t at = 0;
  // `count` comes from the archive and may be far too high, so nothing is reserved by it. Each
  // round uses up at least 46 bytes of `dir`, which bounds the loop.
  for (uint64_t i = 0; i < count; ++i) {
    if (dir.size() - at < CentralHeaderSize || le(dir, at, 4) != CentralHeaderSig)
      return std::nullopt;
    const size_t nameLen = le(dir, at + 28, 2);
    // Name, extra field and comment follow the fixed part, with their lengths at 28, 30 and 32.
    // The check below keeps `at` within `dir`, so the subtractions in the next round cannot wrap.
    const size_t rest = nameLen + le(dir, at + 30, 2) + le(dir, at + 32, 2);
    if (dir.size() - at - CentralHeaderSize < rest) return std::nullopt;
    names.push_back(dir.substr(at + CentralHeaderSize, nameLen));
    at += CentralHeaderSize + rest;
  }
  return names;
}

// The reader does not copy the archive: the 0 in zip_source_buffer_create leaves the buffer with
// the caller, who must keep `data` alive as long as the reader is used.
base::Result<ZipReader> ZipReader::FromBytes(std::span<const uint8_t> data) {
  if (data.size() < EndRecordSize) return base::Error(notAZip());
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &err);
  if (src == nullptr) return base::Error(zipErrorText(&err));
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (za == nullptr) {
    // libzip takes over the source only when opening succeeds; after a failure it still has to be
    // freed here.
    zip_source_free(src);
    return base::Error(zipErrorText(&err));
  }
  zip_error_fini(&err);
  // From here on the reader owns the archive, and an early return closes it through the
  // destructor.
  ZipReader r(za);
  auto loaded = r.loadDirectory(data.size(), [data](uint64_t offset, size_t n, std::string& out) {
    // Written without adding offset and n, so that large values cannot overflow.
    if (offset > data.size() || n > data.size() - offset) return false;
    out.assign(reinterpret_cast<const char*>(data.data()) + offset, n);
    return true;
  });
  if (!loaded) return loaded.error();
  return r;
}

base::Result<ZipReader> ZipReader::FromFile(const std::string& path) {
  struct stat st;
  // Applies the 22-byte rule of FromBytes. When stat fails, nothing is decided here and zip_open
  // reports the reason.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) < EndRecordSize)
    return base::Error("open " + path + ": " + notAZip());
  int code = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (za == nullptr) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    return base::Error("open " + path + ": " + zipErrorText(&err));
  }
  ZipReader r(za);
  // A second descriptor on the same path, for the raw directory bytes. It closes itself when
  // FromFile returns, which is enough because `readAt` is used only during loadDirectory.
  struct Fd {
    int fd;
    ~Fd() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat opened;
  // When opening or fstat fails, the size is 0. centralNames then gives up before it calls
  // `readAt`, and the names stay as libzip delivers them.
  const uint64_t size =
      file.fd >= 0 && ::fstat(file.fd, &opened) == 0 ? static_cast<uint64_t>(opened.st_size) : 0;
  auto loaded = r.loadDirectory(size, [&file](uint64_t offset, size_t n, std::string& out) {
    out.resize(n);
    size_t got = 0;
    // pread may return fewer bytes than asked for, so it is repeated from where it stopped.
    // Reaching the end of the file too early counts as a failure.
    while (got < n) {
      const ssize_t k =
          ::pread(file.fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
      if (k <= 0) return false;
      got += static_cast<size_t>(k);
    }
    return true;
  });
  if (!loaded) return loaded.error();
  return r;
}

ZipReader::~ZipReader() {
  // The pointer is null after a move. zip_discard closes the archive without writing anything
  // back.
  if (archive != nullptr) zip_discard(static_cast<zip_t*>(archive));
}

base::Result<void> ZipReader::loadDirectory(uint64_t size, const ReadAt& readAt) {
  auto* za = static_cast<zip_t*>(archive);
  zip_int64_t n = zip_get_num_entries(za, 0);
  if (n < 0) return base::Error(zip_strerror(za));
  entries.reserve(static_cast<size_t>(n));
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // ZIP_FL_ENC_RAW keeps libzip from converting names to another encoding.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0)
      return base::Error(zip_strerror(za));
    Entry e;
    const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    e.Name = name != nullptr ? name : "";
    // A size the directory does not give becomes 0, and Read then refuses any data for that entry.
    e.Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    bool dirAttr = false;
    // The attributes depend on the system that made the entry: Unix keeps the file mode in the
    // upper 16 bits, DOS marks a directory with bit 0x10. For other systems only the name decides.
    if (zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attr) == 0) {
      if (opsys == ZIP_OPSYS_UNIX)
        dirAttr = S_ISDIR(attr >> 16);
      else if (opsys == ZIP_OPSYS_DOS)
        dirAttr = (attr & 0x10) != 0;
    }
    e.Folder = (!e.Name.empty() && e.Name.back() == '/') || dirAttr;
    entries.push_back(std::move(e));
  }
  // libzip hands a zero byte in a name over as a blank. Only then are the
  // names read again from the directory itself, and taken where they are
  // the same but for those bytes.
  const bool blanks = std::any_of(entries.begin(), entries.end(), [](const Entry& e) {
    return e.Name.find(' ') != std::string::npos;
  });
  if (!blanks) return {};
  auto raw = centralNames(size, readAt);
  // Not an error: the archive is readable, and only the exact names are missing, so libzip's are
  // kept.
  if (!raw || raw->size() != entries.size()) return {};
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string blanked = (*raw)[i];
    std::replace(blanked.begin(), blanked.end(), '\0', ' ');
    // A raw name "a", zero byte, "b" becomes "a b" and matches, so the raw form is taken. If the
    // names differ in any other way, the entry keeps libzip's.
    if (blanked == entries[i].Name) entries[i].Name = std::move((*raw)[i]);
  }
  return {};
}

base::Result<void> ZipReader::Read(
    size_t i, const std::function<base::Result<void>(std::string_view)>& sink) {
  auto* za = static_cast<zip_t*>(archive);
  // An index out of range fails here, before entries[i] is touched further down.
  zip_file_t* f = zip_fopen_index(za, i, 0);
  if (f == nullptr) return base::Error(zip_strerror(za));
  uint64_t total = 0;
  char buf[1 << 16];
  for (;;) {
    zip_int64_t got = zip_fread(f, buf, sizeof buf);
    if (got < 0) {
      std::string text = zip_file_strerror(f);
      zip_fclose(f);
      return base::Error(text);
    }
    if (got == 0) break;
    total += static_cast<uint64_t>(got);
    // Tested before the sink is called, so the sink never gets more than the declared size. With a
    // size of 10, a first chunk of 11 bytes is refused as a whole.
    if (total > entries[i].Size) {
      zip_fclose(f);
      return base::Error("zip: " + entries[i].Name + ": more data than its declared size");
    }
    auto r = sink(std::string_view(buf, static_cast<size_t>(got)));
    // An error from the sink ends the reading and is passed on unchanged; the file handle has to
    // be closed first.
    if (!r) {
      zip_fclose(f);
      return r;
    }
  }
  // Closing can report an error of its own, which must not be lost even though all chunks were
  // delivered.
  int rc = zip_fclose(f);
  if (rc != 0) {
    zip_error_t err;
    zip_error_init_with_code(&err, rc);
    return base::Error(zipErrorText(&err));
  }
  return {};
}

}  // namespace brumo::stdlib::pack
