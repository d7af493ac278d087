// gzip streams (RFC 1952) over raw Deflate from zlib, with the fixed header
// the module writes. Knows nothing of script values.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "internal/base/result.h"

namespace brumo::stdlib::pack {

// The compressor's level when none is given.
inline constexpr int GzipDefaultLevel = 6;

// One gzip member holding `data` Deflate-compressed at `level` (0 to 9; 0
// writes stored blocks). Header: no name, no time, extra flags 2 at level
// 9, 4 at level 1, OS byte 255.
base::Result<std::string> GzipCompress(std::span<const uint8_t> data, int level);

// The content of every member of `data`, one after another. Fails on a bad
// header, damaged data, a CRC or length mismatch and data that end early.
// `fits` is asked before the output grows past each power of two: a stream
// that inflates beyond what memory can hold is refused, not followed.
base::Result<std::string> GzipDecompress(std::span<const uint8_t> data,
                                         const std::function<bool(uint64_t)>& fits);

// Raw Deflate of `data` at `level` (the body of ZIP and gzip members).
base::Result<std::string> DeflateRaw(std::span<const uint8_t> data, int level);

}  // namespace brumo::stdlib::pack
