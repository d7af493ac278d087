// The steps of an installation, apart so that the tests reach them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "internal/base/result.h"
#include "internal/toolchain/toolchain.h"

namespace brumo::toolchain {

// The install marker in the bundle folder: the expected digest and a line
// break.
inline constexpr std::string_view MarkerName = ".brumo-toolchain-ok";
// The lock file in the install base that an install holds while it runs.
inline constexpr std::string_view LockName = ".install-lock";

// "https://host/a/b/file.zip" → "host/…/file.zip": host and file name.
std::string ShortURL(std::string_view url);

// Counts the bytes of a download and reports its progress: an announcement
// on the first read, then a figure each time it has grown by two points,
// never 100.
class ProgressReader {
 public:
  // `length` is what the server announced; below 1 the assumed size counts.
  ProgressReader(const Progress& progress, std::string_view source, int64_t length,
                 int64_t assumedSize);
  void Read(size_t n);

 private:
  const Progress& progress;
  std::string announcement;
  int64_t total;
  int64_t bytes = 0;
  int last = 0;
  bool announced = false;
};

// Downloads `url` into `file`; the result is the SHA-256 of the body in
// lower-case hex. A partial file stays behind on failure.
base::Result<std::string> DownloadFrom(const std::string& url, const std::string& file,
                                       int64_t assumedSize, const Progress& progress);

// Where an archive entry goes below `staging`, or nothing when its name is
// absolute or would leave the staging folder.
std::optional<std::string> StagedTarget(const std::string& staging, std::string_view name);

// Unpacks the ZIP through the staging folder "<base>/.staging-<release>"
// and moves its top folder to `bundleRoot`. The staging folder is gone
// afterwards, on failure too.
base::Result<void> ExtractZip(const std::string& zip, const std::string& base,
                              const std::string& bundleRoot, const Bundle& bundle);

}  // namespace brumo::toolchain
