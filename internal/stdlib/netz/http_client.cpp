// libcurl behind the netz client: one easy handle per request, our own
// redirect loop, TLS roots from the system plus an optional PEM file.
#include "internal/stdlib/netz/http_client.h"

#include "internal/base/bounded.h"
#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/netz/messages.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace brumo::stdlib::netz {

namespace {

// Carries out HTTP requests with libcurl. Small helpers check and shape the URL, method and
// headers; Perform sends the request and returns a response or a typed failure. It loops with a
// fresh easy handle for each request: the callbacks fill an Exchange, and a redirect changes URL,
// method, body and headers before the next round. The time limit and the memory bound for the body
// are fixed once, before the first request. Request headers are looked up by exact canonical name,
// while onHeader stores response names in lower case.
struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, CurlUrlDeleter>;

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
// curl does not take ownership of a header list, so the list has to be freed here, and only after
// the transfer that uses it.
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A part of a parsed URL, or nullopt when it is absent.
std::optional<std::string> urlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
}

// curl_global_init has to run before other use of curl; the once_flag makes concurrent first
// callers wait for one single run.
void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

bool equalFoldAscii(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// The scheme before the first ":", when the text starts with one.
std::optional<std::string> schemeOf(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
  for (size_t i = 1; i < text.size(); i++) {
    const char c = text[i];
    if (c == ':') return lower(text.substr(0, i));
    // Only scheme characters may stand before the colon: "HTTP:" gives "http", while in "a/b:c"
    // the slash ends the search without a scheme.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding of one query component; nullopt for a bad escape.
std::optional<std::string> unescapeQuery(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%') {
      // Both digits must be present: in "a%4" i is 1 and i + 2 equals the size 3, so the escape is
      // refused.
      if (i + 2 >= s.size()) return std::nullopt;
      const int hi = hexValue(s[i + 1]);
      const int lo = hexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Appends to out. Unreserved characters stay, a space becomes "+", and other bytes become escapes
// with capital digits: "ä b" in UTF-8 gives "%C3%A4+b".
void escapeQuery(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

// "GET" → "Get": the operation word of the client's error texts.
std::string opWord(std::string_view method) {
  std::string out = lower(method);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Gives host and port in a comparable form: the host is lowered and the scheme's default port
// filled in, so host "A" over http and "a:80" both give "a:80". A URL that does not parse gives an
// empty string.
std::string hostPortOf(const std::string& url) {
  UrlHandle u(curl_url());
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "";
  std::string host = lower(urlPart(u.get(), CURLUPART_HOST).value_or(""));
  return host + ":" + urlPart(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("");
}

// The system's root certificates as PEM, or empty when they cannot be read.
std::string systemRootsPem(CURL* probe) {
  char* path = nullptr;
  if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) != CURLE_OK || path == nullptr) return "";
  auto data = platform::ReadFile(path);
  return data ? *data : "";
}

// What one response delivers to the callbacks.
struct Exchange {
  std::string Body;
  HeaderList Header;
  // True once the empty line after the current response head has arrived; Perform uses it to tell
  // a failed body from a failed connection.
  bool HeadersDone = false;
  uint64_t MaxBody = UINT64_MAX;
  // Records that onBody itself ended the transfer by returning 0, which curl reports only as a
  // write error.
  bool TooLarge = false;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t bytes = size * n;
  if (!base::AppendWithin(ex->Body, {data, bytes}, ex->MaxBody)) {
    ex->TooLarge = true;
    return 0;
  }
  return bytes;
}

// curl calls this once for each complete header line. Returning the full byte count, even for
// lines that are ignored, lets the transfer go on.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t bytes = size * n;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    // A new response head (after 1xx or on the next request): start over.
    ex->Header.clear();
    ex->HeadersDone = false;
    return bytes;
  }
  if (line.empty()) {
    ex->HeadersDone = true;
    return bytes;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return bytes;
  const std::string name = lower(line.substr(0, colon));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  for (auto& [k, v] : ex->Header) {
    // A repeated header is joined to its first entry: two "vary" lines with "a" and "b" become "a,
    // b".
    if (k == name) {
      v += ", ";
      v += value;
      return bytes;
    }
  }
  ex->Header.emplace_back(name, std::string(value));
  return bytes;
}

const std::string* findHeader(const HeaderList& headers, std::string_view canonical) {
  for (const auto& [k, v] : headers) {
    if (k == canonical) return &v;
  }
  return nullptr;
}

using Clock = std::chrono::steady_clock;

// Limits beyond this many milliseconds count as no limit.
constexpr int64_t MaxTimeoutMs = 9223372036854;

}  // namespace

base::Result<ParsedUrl, UrlError> ValidateURL(std::string_view text) {
  initCurl();
  // The trimmed view decides only whether the text is blank; the checks below use the text as
  // given, so a leading space fails the scheme test.
  std::string_view trimmed = text;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) {
    trimmed.remove_prefix(1);
  }
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) {
    trimmed.remove_suffix(1);
  }
  if (trimmed.empty()) return UrlError{UrlProblem::Empty, ""};
  // A NUL would cut the string short at the c_str() call below, and curl would parse only the part
  // before it.
  if (text.find('\0') != std::string_view::npos) {
    return UrlError{UrlProblem::Parse, "invalid control character in URL"};
  }
  const std::optional<std::string> scheme = schemeOf(text);
  if (!scheme || (*scheme != "http" && *scheme != "https")) {
    return UrlError{UrlProblem::Scheme, ""};
  }
  // The authority must follow "scheme://" and name a host; the URL parser
  // would read "http:///x" as the host "x".
  std::string_view rest = text.substr(scheme->size() + 1);
  if (rest.substr(0, 2) != "//") return UrlError{UrlProblem::NoHost, ""};
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Skips user data up to the last "@", so that an authority like "user@:80" is recognised as
  // having no host.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.empty() || authority[0] == ':') return UrlError{UrlProblem::NoHost, ""};
  UrlHandle u(curl_url());
  const std::string owned(text);
  const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, owned.c_str(), 0);
  if (rc == CURLUE_NO_HOST) return UrlError{UrlProblem::NoHost, ""};
  if (rc != CURLUE_OK) return UrlError{UrlProblem::Parse, curl_url_strerror(rc)};
  ParsedUrl out;
  const std::optional<std::string> host = urlPart(u.get(), CURLUPART_HOST);
  if (!host || host->empty()) return UrlError{UrlProblem::NoHost, ""};
  out.HostPort = *host;
  if (auto port = urlPart(u.get(), CURLUPART_PORT)) out.HostPort += ":" + *port;
  out.Url = urlPart(u.get(), CURLUPART_URL).value_or(owned);
  return out;
}

// Rebuilds the query from the URL's own pairs and params. The map sorts by key, and a name in
// params replaces all its earlier values: "b=2&a=1&b=3" with b set to 4 gives "a=1&b=4".
base::Result<std::string> WithQuery(const std::string& url, const HeaderList& params) {
  UrlHandle u(curl_url());
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return base::Error("invalid URL " + url);
  }
  std::map<std::string, std::vector<std::string>> pairs;
  const std::string query = urlPart(u.get(), CURLUPART_QUERY).value_or("");
  size_t i = 0;
  while (i < query.size()) {
    size_t j = query.find('&', i);
    if (j == std::string::npos) j = query.size();
    std::string_view pair(query.data() + i, j - i);
    i = j + 1;
    // Empty pairs and pairs with ";" are dropped without an error, as are pairs with a bad escape
    // further down.
    if (pair.empty() || pair.find(';') != std::string_view::npos) continue;
    const size_t eq = pair.find('=');
    auto key = unescapeQuery(pair.substr(0, eq));
    auto value = unescapeQuery(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (!key || !value) continue;
    pairs[*key].push_back(*value);
  }
  for (const auto& [k, v] : params) pairs[k] = {v};
  std::string encoded;
  for (const auto& [k, values] : pairs) {
    for (const std::string& v : values) {
      if (!encoded.empty()) encoded += '&';
      escapeQuery(encoded, k);
      encoded += '=';
      escapeQuery(encoded, v);
    }
  }
  // The query goes in as encoded here: the URL parser would change the case
  // of its escapes.
  const std::optional<std::string> fragment = urlPart(u.get(), CURLUPART_FRAGMENT);
  // With query and fragment removed, the handle's URL ends at the path. Both are then appended as
  // text, the query first, because whatever follows "#" belongs to the fragment.
  curl_url_set(u.get(), CURLUPART_QUERY, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0);
  std::string out = urlPart(u.get(), CURLUPART_URL).value_or(url);
  if (!encoded.empty()) out += "?" + encoded;
  if (fragment) out += "#" + *fragment;
  return out;
}

// Capitalises the first letter and each letter after "-", and lowers the others: "content-TYPE"
// becomes "Content-Type". findHeader and the credential filter in Perform compare with this
// spelling.
std::string CanonicalHeaderName(std::string_view name) {
  std::string out(name);
  bool upper = true;
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    upper = c == '-';
  }
  return out;
}

// Sends the request and follows redirects itself. url, method, body and headers are copies,
// because a redirect changes them while req stays as given.
base::Result<HttpResponse, HttpError> Perform(const HttpRequest& req) {
  initCurl();
  std::string url = req.Url;
  std::string method = req.Method;
  std::optional<std::string> body = req.Body;
  HeaderList headers = req.Headers;
  const std::string firstUrl = req.Url;
  const std::string firstHost = hostPortOf(firstUrl);
  const bool limited = req.TimeoutMs > 0 && req.TimeoutMs <= MaxTimeoutMs;
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline =
      limited ? start + std::chrono::milliseconds(req.TimeoutMs) : Clock::time_point::max();
  // Room for the body: it is held twice (here and in the script value),
  // and the growing buffer leaves its earlier blocks behind.
  const uint64_t maxBody = platform::AvailableMemoryBytes() / 4;
  // Declared outside the loop because the PEM text is read once and reused after redirects, and
  // because curl keeps only a pointer to its bytes.
  std::string roots;
  bool rootsRead = false;

  for (int requests = 1;; requests++) {
    std::unique_ptr<CURL, CurlDeleter> h(curl_easy_init());
    if (!h) return HttpError{HttpFailure::TlsOrTransport, "curl: out of memory", url};
    CURL* c = h.get();
    // Starts empty, so the error path can tell whether curl wrote a message, and otherwise uses
    // the general text for the code.
    char errbuf[CURL_ERROR_SIZE] = {0};
    Exchange ex;
    ex.MaxBody = maxBody;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // never a proxy from the environment
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);
    if (limited) {
      // The limit covers the whole chain of redirects: with 1000 ms allowed and 700 used, the next
      // request gets 300. Having no time left must end the call here, because curl reads a timeout
      // of 0 as no limit.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        return HttpError{HttpFailure::Timeout, "context deadline exceeded", url};
      }
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    }
    if (!req.VerifyTls) {
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!req.ExtraRootsPem.empty()) {
      if (!rootsRead) {
        // CAINFO_BLOB takes the place of the default CA file, so the system's roots are put in
        // front of the extra ones; otherwise the servers they vouch for would be refused.
        roots = systemRootsPem(c) + "\n" + req.ExtraRootsPem;
        rootsRead = true;
      }
      curl_blob blob{roots.data(), roots.size(), CURL_BLOB_NOCOPY};
      curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (method == "HEAD") {
      curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || body) {
      // Names the method explicitly. A GET with a body needs this too, since setting POSTFIELDS
      // would otherwise turn it into a POST.
      curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const bool sendsEmpty = !body && (method == "POST" || method == "PUT" || method == "PATCH");
    if (body || sendsEmpty) {
      const std::string_view b = body ? std::string_view(*body) : std::string_view("");
      // The explicit size lets a body contain NUL bytes. curl does not copy POSTFIELDS, so body
      // must stay unchanged until the transfer ends.
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(b.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, b.data());
    }
    // gzip is asked for unless the caller speaks about encodings or ranges.
    const bool askGzip = method != "HEAD" && findHeader(headers, "Accept-Encoding") == nullptr &&
                         findHeader(headers, "Range") == nullptr;
    // curl then also unpacks a gzip answer, which is why the response headers are adjusted further
    // down.
    if (askGzip) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_slist* list = nullptr;
    for (const auto& [k, v] : headers) {
      // "Name;" sends a header with an empty value; "Name:" would drop it.
      list = curl_slist_append(list, (v.empty() ? k + ";" : k + ": " + v).c_str());
    }
    // No "Expect: 100-continue", and no form content type or "Accept" of
    // curl's own: the caller's headers are the ones sent.
    list = curl_slist_append(list, "Expect:");
    if (findHeader(headers, "Content-Type") == nullptr)
      list = curl_slist_append(list, "Content-Type:");
    if (findHeader(headers, "Accept") == nullptr) list = curl_slist_append(list, "Accept:");
    std::unique_ptr<curl_slist, SlistDeleter> listOwner(list);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

    const Clock::time_point sent = Clock::now();
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
      const std::string words = errbuf[0] != 0 ? errbuf : curl_easy_strerror(rc);
      // Once a final response head is complete, a failure is reported as a body failure, even if
      // it is a timeout; 1xx heads do not count.
      if (ex.HeadersDone && status >= 200) {
        const std::string why = ex.TooLarge ? "body too large for memory" : words;
        return HttpError{HttpFailure::BodyRead, why, url};
      }
      if (rc == CURLE_OPERATION_TIMEDOUT) return HttpError{HttpFailure::Timeout, words, url};
      return HttpError{HttpFailure::TlsOrTransport, opWord(method) + " \"" + url + "\": " + words,
                       url};
    }

    const std::string* location = nullptr;
    for (const auto& [k, v] : ex.Header) {
      if (k == "location") location = &v;
    }
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (req.FollowRedirects && redirect && location != nullptr) {
      // requests counts from 1, so request number MaxRequests is still sent, but a redirect it
      // returns is no longer followed.
      if (requests >= MaxRequests) {
        return HttpError{HttpFailure::TooManyRedirects,
                         base::Format(msg::TooManyRedirects, opWord(method), url,
                                      static_cast<int64_t>(MaxRequests), firstUrl),
                         url};
      }
      UrlHandle next(curl_url());
      // Setting the current URL first lets curl resolve a relative Location: "/b" received for the
      // path "/a/x" keeps scheme and host and replaces the path.
      curl_url_set(next.get(), CURLUPART_URL, url.c_str(), 0);
      if (curl_url_set(next.get(), CURLUPART_URL, location->c_str(), 0) != CURLUE_OK) {
        return HttpError{HttpFailure::TlsOrTransport,
                         opWord(method) + " \"" + url + "\": failed to parse Location header \"" +
                             *location + "\"",
                         url};
      }
      const std::string nextUrl = urlPart(next.get(), CURLUPART_URL).value_or("");
      const std::string scheme = lower(urlPart(next.get(), CURLUPART_SCHEME).value_or(""));
      if (scheme != "http" && scheme != "https") {
        return HttpError{
            HttpFailure::TlsOrTransport,
            opWord(method) + " \"" + nextUrl + "\": unsupported protocol scheme \"" + scheme + "\"",
            nextUrl};
      }
      // 301, 302 and 303 continue as GET without a body, except that HEAD stays HEAD; 307 and 308
      // repeat method and body unchanged.
      if (status <= 303 && method != "GET" && method != "HEAD") {
        method = "GET";
      }
      if (status <= 303) body.reset();
      // Credentials stay with the host they were meant for.
      if (hostPortOf(nextUrl) != firstHost) {
        // The headers are removed for good: a later redirect back to the first host does not
        // restore them. Going from http to https under the same name also counts as another host
        // when default ports are used, 80 against 443.
        std::erase_if(headers, [](const auto& kv) {
          return kv.first == "Authorization" || kv.first == "Www-Authenticate" ||
                 kv.first == "Cookie" || kv.first == "Cookie2";
        });
      }
      url = nextUrl;
      continue;
    }

    HttpResponse out;
    out.Status = status;
    out.Body = std::move(ex.Body);
    out.Header = std::move(ex.Header);
    if (askGzip) {
      bool decoded = false;
      for (const auto& [k, v] : out.Header) {
        if (k == "content-encoding" && equalFoldAscii(v, "gzip")) decoded = true;
      }
      // curl has already unpacked the body, so the encoding and the compressed length no longer
      // describe what the caller gets.
      if (decoded) {
        std::erase_if(out.Header, [](const auto& kv) {
          return kv.first == "content-encoding" || kv.first == "content-length";
        });
      }
    }
    curl_off_t firstByteUs = 0;
    curl_easy_getinfo(c, CURLINFO_STARTTRANSFER_TIME_T, &firstByteUs);
    // The duration runs from the start of Perform to the first byte of the last answer: 120000 µs
    // before sending plus 30500 µs give 150 ms, rounded down.
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(sent - start).count();
    out.DauerMs = (before + static_cast<int64_t>(firstByteUs)) / 1000;
    out.Url = url;
    return out;
  }
}

// Accepts a name only if it is printable ASCII without spaces or separators. The value must not
// contain CR, LF or NUL, which would end the header line or the C string given to curl.
bool ValidHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c >= 0x7f ||
        std::string_view("\"(),/:;<=>?@[\\]{}").find(static_cast<char>(c)) !=
            std::string_view::npos) {
      return false;
    }
  }
  for (unsigned char c : value) {
    if (c == '\r' || c == '\n' || c == 0) return false;
  }
  return true;
}

std::optional<std::string> ParseMethod(std::string_view given) {
  static constexpr std::string_view allowed[] = {"GET",   "POST", "PUT",    "DELETE",
                                                 "PATCH", "HEAD", "OPTIONS"};
  // Of all code points outside ASCII only "ı" and "ſ" upper-case into
  // ASCII letters.
  std::string upper;
  for (size_t i = 0; i < given.size(); i++) {
    const char c = given[i];
    if (given.substr(i, 2) == "ı") {
      upper += 'I';
      // The letter takes two bytes in UTF-8, and this extra step skips the second, so "optıons"
      // gives "OPTIONS".
      i++;
    } else if (given.substr(i, 2) == "ſ") {
      upper += 'S';
      i++;
    } else {
      upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
  }
  for (std::string_view m : allowed) {
    if (upper == m) return upper;
  }
  return std::nullopt;
}

// The longest part of a failed answer shown in a message, in bytes.
static constexpr size_t SnippetBytes = 80;

std::string BodySnippet(std::string_view body) {
  // Trims before measuring, so surrounding white space does not use up the limit; 80 bytes pass
  // unchanged, and from 81 on the text is cut and gets "…".
  std::string snippet(base::TrimWhiteSpace(body));
  if (snippet.size() > SnippetBytes) {
    snippet.resize(SnippetBytes);
    snippet += "…";
  }
  return snippet;
}

}  // namespace brumo::stdlib::netz
