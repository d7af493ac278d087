// Whole reads of content a caller holds in memory at once, bounded by the
// memory the process can still get. Kept apart from files.cpp: it needs the
// collector's limits, which the native compiler's shared library lacks.
#include "internal/platform/files.h"
#include "internal/platform/heap.h"

namespace brumo::platform {

base::Result<std::string, WholeReadError> ReadWhole(const std::string& path, const FileInfo* info) {
  if (info != nullptr && info->Kind == FileKind::File) {
    if (!FitsInMemory(static_cast<uint64_t>(info->Size))) return WholeReadError{{}, true};
    auto data = ReadFile(path);
    if (!data) return WholeReadError{data.error()};
    return std::move(*data);
  }
  // A growing read leaves its earlier buffers behind as gaps the next one
  // does not fit in, and the caller copies the content once more into a
  // value: a quarter of the free memory keeps all of that inside it.
  // Unknown free memory is UINT64_MAX and bounds nothing; none admits no
  // byte.
  bool tooLarge = false;
  auto data = ReadFileBounded(path, AvailableMemoryBytes() / 4, tooLarge);
  if (!data) return WholeReadError{data.error(), tooLarge};
  return std::move(*data);
}

}  // namespace brumo::platform
