// One download on libcurl: the body goes into a file and through SHA-256
// at once, with progress reports on the way.
#include "internal/base/format.h"
#include "internal/stdlib/hash/digest.h"
#include "internal/toolchain/messages.h"
#include "internal/toolchain/toolchain_internal.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace brumo::toolchain {

namespace {

// The whole request, redirects included, may take this long.
constexpr long DownloadTimeoutMs = 30L * 60 * 1000;
// Redirects followed at most (release downloads are usually redirected
// once or twice).
constexpr long MaxRedirects = 10;
// A new downloaded file, before the umask.
constexpr mode_t DownloadFileMode = 0666;
constexpr int64_t Mebibyte = int64_t{1} << 20;

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// The state of one transfer, seen by the body callback.
class Transfer {
 public:
  Transfer(CURL* curl, const std::string& url, const std::string& file, int64_t assumedSize,
           const Progress& progress)
      : curl(curl), url(url), file(file), assumedSize(assumedSize), progress(progress) {}
  ~Transfer() {
    if (fd >= 0) ::close(fd);
  }

  // The response's status, once its head has arrived.
  long Status() const {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }

  // Takes one piece of the body; false ends the transfer.
  bool Take(const char* data, size_t n) {
    if (!started && !Start()) return false;
    for (size_t at = 0; at < n;) {
      const ssize_t w = ::write(fd, data + at, n - at);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        fault = "write " + file + ": " + std::strerror(w < 0 ? errno : ENOSPC);
        return false;
      }
      at += static_cast<size_t>(w);
    }
    digest.Update({reinterpret_cast<const uint8_t*>(data), n});
    reader->Read(n);
    return true;
  }

  // Checks the status and opens the file; the first read of the body
  // announces the download.
  bool Start() {
    started = true;
    if (Status() != 200) return false;
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, DownloadFileMode);
    if (fd < 0) {
      fault = "open " + file + ": " + std::strerror(errno);
      return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    reader.emplace(progress, ShortURL(url), static_cast<int64_t>(length), assumedSize);
    reader->Read(0);
    return true;
  }

  base::Result<std::string> Finish() {
    if (fd >= 0) {
      const int c = ::close(fd);
      fd = -1;
      if (c != 0) return base::Error("close " + file + ": " + std::strerror(errno));
    }
    return digest.HexFinish();
  }

  bool started = false;
  std::string fault;  // a file error, which ends the transfer

 private:
  CURL* curl;
  const std::string& url;
  const std::string& file;
  int64_t assumedSize;
  const Progress& progress;
  int fd = -1;
  stdlib::hash::DigestStream digest{stdlib::hash::Algorithm::SHA256};
  std::optional<ProgressReader> reader;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  return t->Take(data, size * n) ? size * n : 0;
}

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string ShortURL(std::string_view url) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (url.starts_with(scheme)) {
      url.remove_prefix(scheme.size());
      break;
    }
  }
  const size_t first = url.find('/');
  if (first == std::string_view::npos) return std::string(url);
  const size_t last = url.rfind('/');
  return std::string(url.substr(0, first)) + "/…/" + std::string(url.substr(last + 1));
}

ProgressReader::ProgressReader(const Progress& progress, std::string_view source, int64_t length,
                               int64_t assumedSize)
    : progress(progress),
      announcement(
          base::Format(msg::DownloadStart, source, (assumedSize + Mebibyte / 2) / Mebibyte)),
      total(length >= 1 ? length : assumedSize) {}

void ProgressReader::Read(size_t n) {
  if (!announced) {
    announced = true;
    if (progress) progress({"download", 0, announcement});
  }
  bytes += static_cast<int64_t>(n);
  if (total < 1) return;
  const int64_t percent = bytes * 100 / total;
  if (percent >= last + 2 && percent < 100) {
    last = static_cast<int>(percent);
    if (progress) progress({"download", last, base::Format(msg::DownloadPercent, last)});
  }
}

base::Result<std::string> DownloadFrom(const std::string& url, const std::string& file,
                                       int64_t assumedSize, const Progress& progress) {
  initCurl();
  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) return base::Error(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
  CURL* c = handle.get();
  char words[CURL_ERROR_SIZE] = {0};
  Transfer t(c, url, file, assumedSize, progress);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, words);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");  // never a proxy from the environment
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, MaxRedirects);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, DownloadTimeoutMs);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "brumo");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  const CURLcode rc = curl_easy_perform(c);
  if (!t.fault.empty()) return base::Error(t.fault);
  const long status = t.Status();
  if (status != 0 && status != 200) return base::Error(base::Format(msg::HttpStatus, status, url));
  if (rc != CURLE_OK) return base::Error(words[0] != 0 ? words : curl_easy_strerror(rc));
  // An empty body never reached the callback.
  if (!t.started && !t.Start()) return base::Error(t.fault);
  return t.Finish();
}

}  // namespace brumo::toolchain
