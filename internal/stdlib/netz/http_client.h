// The HTTP(S) client of netz on libcurl, without script values: URL checks,
// query building and one exchange with its own redirect loop. No proxy
// settings of the environment are used, only http and https are fetched
// (also through redirects), and credentials never follow a redirect to
// another host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/base/result.h"

namespace brumo::stdlib::netz {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

enum class UrlProblem { Empty, Parse, Scheme, NoHost };
struct UrlError {
  UrlProblem Kind;
  std::string Text;  // the parser's words for Parse
};
struct ParsedUrl {
  std::string Url;       // the URL as the client will send it
  std::string HostPort;  // the host part as written, with its port if any
};
// An http or https URL with a host.
base::Result<ParsedUrl, UrlError> ValidateURL(std::string_view text);

// The URL with its query rebuilt: the pairs already there (malformed ones
// dropped), each of `params` replacing all values of its key, keys sorted,
// form-encoded.
base::Result<std::string> WithQuery(const std::string& url, const HeaderList& params);

// The canonical form of a header name: "content-type" → "Content-Type".
std::string CanonicalHeaderName(std::string_view name);

// A header name is a token; a value holds no line break or zero byte, so
// nothing a caller passes can add a header of its own.
bool ValidHeader(std::string_view name, std::string_view value);

// The method upper-cased (Unicode upper-casing as far as it can lead to a
// method word) when it is one of GET, POST, PUT, DELETE, PATCH, HEAD,
// OPTIONS; nullopt otherwise.
std::optional<std::string> ParseMethod(std::string_view given);

// The start of a failed answer's body for a message: white space trimmed
// at both ends, cut after 80 bytes with "…" added.
std::string BodySnippet(std::string_view body);

// Whether the bytes hold at least one PEM certificate that parses.
bool HasPemCertificate(std::string_view pem);

struct HttpRequest {
  std::string Method;  // upper case
  std::string Url;
  HeaderList Headers;  // canonical names, in the order to send
  std::optional<std::string> Body;
  int64_t TimeoutMs = 30000;  // over the whole exchange
  bool FollowRedirects = true;
  bool VerifyTls = true;
  std::string ExtraRootsPem;  // added to the system's roots
};

struct HttpResponse {
  int64_t Status = 0;
  std::string Body;
  HeaderList Header;  // lower-case names, repeated values joined by ", "
  int64_t DauerMs = 0;
  std::string Url;  // of the last request made
};

enum class HttpFailure { Timeout, TooManyRedirects, TlsOrTransport, BodyRead };
struct HttpError {
  HttpFailure Kind;
  std::string Text;  // the client's words
  std::string Url;   // the request the error belongs to
};

// Redirects followed at most: the tenth request may not redirect again.
inline constexpr int MaxRequests = 10;

base::Result<HttpResponse, HttpError> Perform(const HttpRequest& req);

}  // namespace brumo::stdlib::netz
