// ZIP archives: our own writer with the module's fixed byte layout (data
// descriptors, no time stamps, ZIP64 only where needed) and a reader on
// libzip. Knows nothing of script values.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"

namespace brumo::stdlib::pack {

// The Deflate level of ZIP entries when the caller gives none.
inline constexpr int ZipDefaultLevel = 5;

struct ZipEntryIn {
  std::string_view Name;  // exactly as it goes into the archive
  std::span<const uint8_t> Data;
};

// A whole archive in memory. `level` 0 stores every entry; 1 to 9 deflate
// at that level. A name ending in "/" is a folder entry and must have no
// data.
base::Result<std::string> BuildZip(std::span<const ZipEntryIn> entries, int level);

// An archive opened for reading, from memory or from a file.
class ZipReader {
 public:
  // Reads `n` bytes of the archive at `offset` into `out`; false when it
  // cannot.
  using ReadAt = std::function<bool(uint64_t offset, size_t n, std::string& out)>;

  struct Entry {
    std::string Name;  // the bytes of the name field, unchanged
    uint64_t Size = 0;
    uint64_t CompressedSize = 0;
    bool Folder = false;
  };

  static base::Result<ZipReader> FromBytes(std::span<const uint8_t> data);
  static base::Result<ZipReader> FromFile(const std::string& path);
  ZipReader(ZipReader&& o) noexcept : archive(o.archive), entries(std::move(o.entries)) {
    o.archive = nullptr;
  }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ZipReader& operator=(ZipReader&&) = delete;
  ~ZipReader();

  // The entries in directory order.
  const std::vector<Entry>& Entries() const { return entries; }
  // Streams entry i to `sink` in chunks (the CRC is checked at its end).
  // More bytes than the directory's size are refused, so a forged size
  // cannot make an entry inflate without bound.
  base::Result<void> Read(size_t i,
                          const std::function<base::Result<void>(std::string_view)>& sink);

 private:
  explicit ZipReader(void* archive) : archive(archive) {}
  // `size` and `readAt` give the archive's own bytes, for the names libzip
  // cannot hand over unchanged.
  base::Result<void> loadDirectory(uint64_t size, const ReadAt& readAt);

  void* archive;  // zip_t*
  std::vector<Entry> entries;
};

}  // namespace brumo::stdlib::pack
