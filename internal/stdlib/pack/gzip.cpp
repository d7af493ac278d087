// gzip and raw Deflate on zlib.
#include "internal/stdlib/pack/gzip.h"

#include "internal/stdlib/pack/messages.h"

#include <zlib.h>

#include <cstring>

namespace brumo::stdlib::pack {

// zlib's own texts are terse ("incorrect header check"); they are the
// platform's cause that follows the module's prefix.
static std::string zlibCause(const z_stream& zs, int rc) {
  // zs.msg may be null, since zlib sets it for some failures and not for others; then the general
  // text for the return code stands in.
  if (zs.msg != nullptr) return zs.msg;
  return zError(rc);
}

base::Result<std::string> DeflateRaw(std::span<const uint8_t> data, int level) {
  z_stream zs{};
  // -15: raw Deflate without zlib's header; memLevel 8 is zlib's default.
  int rc = deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) return base::Error(zError(rc));
  std::string out;
  // deflateBound gives an upper limit for the compressed size, so the buffer is sized once and
  // need not grow inside the loop.
  out.resize(deflateBound(&zs, data.size()));
  zs.next_in = const_cast<Bytef*>(data.data());
  // Both counts start at 0 so that the first pass fills them from inLeft and outLeft. zlib moves
  // next_in and next_out itself; the loop renews just the counts.
  zs.avail_in = 0;
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = 0;
  size_t inLeft = data.size();
  size_t outLeft = out.size();
  // avail_in/avail_out are 32-bit: feed the buffers in chunks.
  constexpr size_t Chunk = 1u << 30;
  do {
    if (zs.avail_in == 0 && inLeft > 0) {
      zs.avail_in = static_cast<uInt>(std::min(inLeft, Chunk));
      inLeft -= zs.avail_in;
    }
    if (zs.avail_out == 0) {
      zs.avail_out = static_cast<uInt>(std::min(outLeft, Chunk));
      outLeft -= zs.avail_out;
    }
    // inLeft reaches 0 when the last chunk is handed over, not when it is consumed. An input of 3
    // GiB goes in as three chunks, and Z_FINISH starts with the third; empty input starts with
    // Z_FINISH at once.
    rc = deflate(&zs, inLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
  } while (rc == Z_OK || rc == Z_BUF_ERROR);
  std::string cause = rc == Z_STREAM_END ? "" : zlibCause(zs, rc);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (!cause.empty()) return base::Error(cause);
  return out;
}

// Low byte first, as gzip wants its trailer: 0x01020304 is appended as 04 03 02 01.
static void putLE32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

base::Result<std::string> GzipCompress(std::span<const uint8_t> data, int level) {
  auto body = DeflateRaw(data, level);
  if (!body) return body.error();
  const char xfl = level == 9 ? 2 : level == 1 ? 4 : 0;
  std::string out = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, xfl, '\xff'};
  out += *body;
  // The trailer describes the uncompressed data. The length keeps its low 32 bits, as the format
  // defines it: 4 GiB and 5 bytes are stored as 5.
  uLong crc = crc32_z(0, data.data(), data.size());
  putLE32(out, static_cast<uint32_t>(crc));
  putLE32(out, static_cast<uint32_t>(data.size()));
  return out;
}

base::Result<std::string> GzipDecompress(std::span<const uint8_t> data,
                                         const std::function<bool(uint64_t)>& fits) {
  // Without this test empty input would skip the loop and pass as an empty result.
  if (data.empty()) return base::Error("unexpected EOF");
  std::string out;
  size_t pos = 0;
  // One pass per member. What follows a member must be a gzip header again, so stray bytes at the
  // end fail the whole call.
  while (pos < data.size()) {
    z_stream zs{};
    // 16 + 15: a gzip wrapper with zlib checking header, CRC and length.
    int rc = inflateInit2(&zs, 16 + 15);
    if (rc != Z_OK) return base::Error(zError(rc));
    zs.next_in = const_cast<Bytef*>(data.data() + pos);
    zs.avail_in = static_cast<uInt>(std::min<size_t>(data.size() - pos, 1u << 30));
    char buf[1 << 16];
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buf);
      zs.avail_out = sizeof buf;
      rc = inflate(&zs, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) {
        std::string cause = rc == Z_BUF_ERROR ? "unexpected EOF" : zlibCause(zs, rc);
        inflateEnd(&zs);
        return base::Error(cause);
      }
      size_t got = sizeof buf - zs.avail_out;
      // Asked when the append would outgrow the buffer; the doubled figure leaves room for the
      // larger buffer. With 64 KiB held in a full buffer and 64 KiB more to add, fits is asked for
      // 256 KiB.
      if (out.size() + got > out.capacity() && !fits(2 * (out.size() + got))) {
        inflateEnd(&zs);
        return base::Error(std::string(msg::TooLargeCause));
      }
      out.append(buf, got);
      if (zs.avail_in == 0 && rc != Z_STREAM_END) {
        // Counted from the start of all data, not of this member, because next_in points into the
        // caller's buffer.
        size_t consumed = static_cast<size_t>(zs.next_in - data.data());
        if (consumed >= data.size()) {
          inflateEnd(&zs);
          return base::Error("unexpected EOF");
        }
        zs.avail_in = static_cast<uInt>(std::min<size_t>(data.size() - consumed, 1u << 30));
      }
    } while (rc != Z_STREAM_END);
    // next_in now stands just behind this member's trailer, which is where the next member begins.
    pos = static_cast<size_t>(zs.next_in - data.data());
    inflateEnd(&zs);
  }
  return out;
}

}  // namespace brumo::stdlib::pack
