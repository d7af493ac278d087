// The ZIP writer (our own: the byte layout is fixed) and the reader on libzip.
#include "internal/stdlib/pack/zip.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <limits>

#include "internal/base/utf8.h"
#include "internal/stdlib/pack/gzip.h"

namespace brumo::stdlib::pack {

namespace {

constexpr uint32_t LocalHeaderSig = 0x04034b50;
constexpr uint32_t CentralHeaderSig = 0x02014b50;
constexpr uint32_t DataDescriptorSig = 0x08074b50;
constexpr uint32_t EndSig = 0x06054b50;
constexpr uint32_t End64Sig = 0x06064b50;
constexpr uint32_t End64LocatorSig = 0x07064b50;
constexpr uint16_t Zip64ExtraId = 0x0001;
constexpr uint16_t Version20 = 20;
constexpr uint16_t Version45 = 45;
constexpr uint16_t FlagDataDescriptor = 0x8;
constexpr uint16_t FlagUTF8 = 0x800;
constexpr uint16_t MethodStore = 0;
constexpr uint16_t MethodDeflate = 8;
constexpr uint64_t Max32 = 0xffffffff;
constexpr uint64_t Max16 = 0xffff;

class Out {
 public:
  std::string bytes;
  void u16(uint64_t v) { put(v, 2); }
  void u32(uint64_t v) { put(v, 4); }
  void u64(uint64_t v) { put(v, 8); }
  void raw(std::string_view s) { bytes += s; }

 private:
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
};

struct Written {
  std::string_view name;
  uint16_t flags;
  uint16_t method;
  uint32_t crc;
  uint64_t csize;
  uint64_t usize;
  uint64_t offset;
};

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

bool isZip64(const Written& w) { return w.csize >= Max32 || w.usize >= Max32; }

}  // namespace

base::Result<std::string> BuildZip(std::span<const ZipEntryIn> entries, int level) {
  const uint16_t method = level == 0 ? MethodStore : MethodDeflate;
  Out out;
  std::vector<Written> written;
  written.reserve(entries.size());
  for (const ZipEntryIn& e : entries) {
    const bool folder = !e.Name.empty() && e.Name.back() == '/';
    if (folder && !e.Data.empty()) return base::Error("zip: write to directory");
    if (e.Name.size() > Max16) return base::Error("zip: FileHeader.Name too long");
    Written w{e.Name, 0, folder ? MethodStore : method, 0, 0, 0, out.bytes.size()};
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
    const bool zip64 = isZip64(w) || w.offset >= Max32;
    out.u32(CentralHeaderSig);
    out.u16(Version20);  // made by: version 2.0, host system 0
    out.u16(zip64 ? Version45 : Version20);
    out.u16(w.flags);
    out.u16(w.method);
    out.u32(0);
    out.u32(w.crc);
    out.u32(zip64 ? Max32 : w.csize);
    out.u32(zip64 ? Max32 : w.usize);
    out.u16(w.name.size());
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
      out.u64(w.usize);
      out.u64(w.csize);
      out.u64(w.offset);
    }
  }
  const uint64_t dirEnd = out.bytes.size();
  uint64_t records = written.size();
  uint64_t size = dirEnd - dirStart;
  uint64_t offset = dirStart;
  if (records >= Max16 || size >= Max32 || offset >= Max32) {
    out.u32(End64Sig);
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
    out.u64(dirEnd);
    out.u32(1);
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
  return std::move(out.bytes);
}

// ---- reading ----

static std::string zipErrorText(zip_error_t* err) {
  std::string text = zip_error_strerror(err);
  zip_error_fini(err);
  return text;
}

// libzip reads an empty input as an empty archive; without its end record
// (22 bytes) it is no archive at all.
constexpr size_t EndRecordSize = 22;

static std::string notAZip() {
  zip_error_t err;
  zip_error_init_with_code(&err, ZIP_ER_NOZIP);
  return zipErrorText(&err);
}

base::Result<ZipReader> ZipReader::FromBytes(std::span<const uint8_t> data) {
  if (data.size() < EndRecordSize) return base::Error(notAZip());
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &err);
  if (src == nullptr) return base::Error(zipErrorText(&err));
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (za == nullptr) {
    zip_source_free(src);
    return base::Error(zipErrorText(&err));
  }
  zip_error_fini(&err);
  ZipReader r(za);
  auto loaded = r.loadDirectory();
  if (!loaded) return loaded.error();
  return r;
}

base::Result<ZipReader> ZipReader::FromFile(const std::string& path) {
  struct stat st;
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
  auto loaded = r.loadDirectory();
  if (!loaded) return loaded.error();
  return r;
}

ZipReader::~ZipReader() {
  if (archive != nullptr) zip_discard(static_cast<zip_t*>(archive));
}

base::Result<void> ZipReader::loadDirectory() {
  auto* za = static_cast<zip_t*>(archive);
  zip_int64_t n = zip_get_num_entries(za, 0);
  if (n < 0) return base::Error(zip_strerror(za));
  entries.reserve(static_cast<size_t>(n));
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0)
      return base::Error(zip_strerror(za));
    Entry e;
    const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    e.Name = name != nullptr ? name : "";
    e.Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    bool dirAttr = false;
    if (zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attr) == 0) {
      if (opsys == ZIP_OPSYS_UNIX) dirAttr = S_ISDIR(attr >> 16);
      else if (opsys == ZIP_OPSYS_DOS) dirAttr = (attr & 0x10) != 0;
    }
    e.Folder = (!e.Name.empty() && e.Name.back() == '/') || dirAttr;
    entries.push_back(std::move(e));
  }
  return {};
}

base::Result<void> ZipReader::Read(
    size_t i, const std::function<base::Result<void>(std::string_view)>& sink) {
  auto* za = static_cast<zip_t*>(archive);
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
    if (total > entries[i].Size) {
      zip_fclose(f);
      return base::Error("zip: " + entries[i].Name + ": more data than its declared size");
    }
    auto r = sink(std::string_view(buf, static_cast<size_t>(got)));
    if (!r) {
      zip_fclose(f);
      return r;
    }
  }
  int rc = zip_fclose(f);
  if (rc != 0) {
    zip_error_t err;
    zip_error_init_with_code(&err, rc);
    return base::Error(zipErrorText(&err));
  }
  return {};
}

}  // namespace brumo::stdlib::pack
