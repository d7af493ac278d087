// The netz module of built programs and the response object: one request
// per call on the interpreter's HTTP client (libcurl, opened on the first
// call; no proxies from the environment, only http and https also through
// redirects, credentials dropped on a redirect to another host, the body
// bounded by free memory), header injection refused, query parameter names
// kept as written and header names lower-cased.
#include "internal/llvm/bridge/netz.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/lazylib/lazylib.h"
#include "internal/platform/heap.h"
#include "internal/stdlib/netz/http_client.h"
#include "internal/stdlib/netz/messages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace netzmsg = brumo::stdlib::netz::msg;
namespace core = brumo::stdlib::netz;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// Without the option, a whole exchange may take this long.
constexpr int64_t DefaultTimeoutMs = 30000;

struct Options {
  core::HeaderList Header;     // lower-cased names
  core::HeaderList Parameter;  // names as written
  int64_t TimeoutMs = DefaultTimeoutMs;
  bool FollowRedirects = true;
};

// The options map at `position` (counted from 1); nullopt with the message.
std::optional<Options> readOptions(std::string_view func, uintptr_t optsH, int8_t argCount,
                                   int position, std::string& error) {
  Options o;
  if (argCount < position || optsH == 0) return o;
  if (!IsMapHandle(optsH)) {
    error = Format(msg::NetzOptionsInvalid, func);
    return std::nullopt;
  }
  for (const MapEntry& e : MapEntries(optsH)) {
    if (e.Key != "header" && e.Key != "parameter" && e.Key != "zeitlimit_ms" &&
        e.Key != "folge_redirects" && e.Key != "ca_datei" && e.Key != "tls_pruefen") {
      error = Format(netzmsg::UnknownOption, func, e.Key);
      return std::nullopt;
    }
    const brumo_boxed* v = e.Kind == BRUMO_ELEM_HANDLE ? LookupBoxed(e.Raw) : nullptr;
    if (v == nullptr) {
      error = Format(msg::NetzOptionValue, func, e.Key);
      return std::nullopt;
    }
    std::string_view kind = BoxedKindWord(v);
    if (e.Key == "header" || e.Key == "parameter") {
      const bool header = e.Key == "header";
      if (v->inner != BRUMO_IV_KARTE) {
        error = Format(header ? netzmsg::HeaderNotMap.view() : netzmsg::ParamsNotMap, func, kind);
        return std::nullopt;
      }
      // Header names are case-insensitive and compared lower-cased; query
      // parameter names are case-sensitive and stay as written.
      auto map = OptionTextMap("netz", func, e.Key, v->mapHandle, header, error);
      if (!map) return std::nullopt;
      (header ? o.Header : o.Parameter) = std::move(*map);
    } else if (e.Key == "zeitlimit_ms") {
      if (v->inner != BRUMO_IV_GANZ) {
        error = Format(netzmsg::TimeoutNotGanz, func, kind);
        return std::nullopt;
      }
      if (v->ganzVal <= 0) {
        error = Format(netzmsg::TimeoutNotPositive, func, std::to_string(v->ganzVal));
        return std::nullopt;
      }
      o.TimeoutMs = v->ganzVal;
    } else if (e.Key == "ca_datei") {
      // Accepted and tested; the system's roots are always checked.
      if (v->inner != BRUMO_IV_TEXT) {
        error = Format(netzmsg::CaNotText, func, kind);
        return std::nullopt;
      }
    } else {
      // folge_redirects, tls_pruefen: truth values; certificates are
      // always verified.
      if (v->inner != BRUMO_IV_BOOL) {
        error = Format(e.Key == "tls_pruefen" ? netzmsg::TlsNotBool.view() : netzmsg::FollowNotBool,
                       func, kind);
        return std::nullopt;
      }
      if (e.Key == "folge_redirects") o.FollowRedirects = v->boolVal != 0;
    }
  }
  return o;
}

uintptr_t newAntwort(const core::HttpResponse& res, const std::string& url) {
  auto* a = static_cast<brumo_antwort*>(AllocScanned(sizeof(brumo_antwort)));
  a->tag = BRUMO_TAG_ANTWORT;
  a->status = res.Status;
  a->dauerMs = res.DauerMs;
  a->erfolgreich = res.Status >= 200 && res.Status <= 299 ? 1 : 0;
  a->bytesHandle = RegisterBytes(res.Body);
  uintptr_t header = brumo_map_create();
  a->headerH = header;
  for (const auto& [name, value] : res.Header) {
    brumo_map_set_text(header, RegisterString(name), RegisterString(value));
  }
  a->urlHandle = RegisterString(url);
  return reinterpret_cast<uintptr_t>(a);
}

// URL, query, headers and the exchange; the response handle, or 0 after
// raising.
uintptr_t exchange(std::string_view func, std::string method, uintptr_t urlH,
                   std::optional<std::string> body, const Options& o, int64_t line, int64_t col) {
  std::string_view urlText = LookupString(urlH);
  // Even the URL is read by libcurl.
  if (!LibraryLoaded(brumo_lazy_curl_soname, line, col)) return 0;
  auto parsed = core::ValidateURL(urlText);
  if (!parsed) {
    Raise(Format(msg::NetzBadUrl, func, urlText), line, col);
    return 0;
  }
  core::HttpRequest req;
  req.Method = std::move(method);
  req.Url = parsed->Url;
  if (!o.Parameter.empty()) {
    auto withQuery = core::WithQuery(req.Url, o.Parameter);
    if (!withQuery) {
      Raise(Format(netzmsg::BuildFailed, func, withQuery.error().Text()), line, col);
      return 0;
    }
    req.Url = *withQuery;
  }
  req.Headers.emplace_back("User-Agent", "brumo-netz/0.3");
  for (const auto& [name, value] : o.Header) {
    if (!core::ValidHeader(name, value)) {
      Raise(Format(netzmsg::BuildFailed, func, Format("invalid header field %q", name)), line, col);
      return 0;
    }
    std::string canonical = core::CanonicalHeaderName(name);
    std::erase_if(req.Headers, [&](const auto& kv) { return kv.first == canonical; });
    req.Headers.emplace_back(std::move(canonical), value);
  }
  req.Body = std::move(body);
  req.TimeoutMs = o.TimeoutMs;
  req.FollowRedirects = o.FollowRedirects;
  auto res = core::Perform(req);
  if (!res) {
    const core::HttpError& e = res.error();
    Raise(Format(e.Kind == core::HttpFailure::BodyRead ? msg::NetzBodyRead.view() : msg::NetzFailed,
                 func, e.Text),
          line, col);
    return 0;
  }
  // The client's bound was taken before the request; the answer's bytes
  // need room of their own.
  if (!brumo::platform::FitsInMemory(res->Body.size())) {
    Raise(Format(msg::NetzBodyRead, func, "body too large for memory"), line, col);
    return 0;
  }
  return newAntwort(*res, req.Url);
}

uintptr_t getLike(std::string_view func, const char* method, uintptr_t urlH, uintptr_t optsH,
                  int8_t argCount, int64_t line, int64_t col) {
  std::string error;
  auto o = readOptions(func, optsH, argCount, 2, error);
  if (!o) {
    Raise(error, line, col);
    return 0;
  }
  return exchange(func, method, urlH, std::nullopt, *o, line, col);
}

// Options, method, then the body: the bytes of the text or bytes `bodyH`,
// or with `json` the JSON text of the boxed value `bodyH`, sent as JSON
// unless the caller named a content type.
uintptr_t sendLike(std::string_view func, uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH,
                   bool json, uintptr_t optsH, int8_t argCount, int64_t line, int64_t col) {
  std::string error;
  auto o = readOptions(func, optsH, argCount, 4, error);
  if (!o) {
    Raise(error, line, col);
    return 0;
  }
  auto method = core::ParseMethod(LookupString(methodH));
  if (!method) {
    Raise(Format(netzmsg::UnknownMethod, func, LookupString(methodH)), line, col);
    return 0;
  }
  std::string body;
  if (!json) {
    body = LookupString(bodyH);
  } else {
    if (!JsonCompact(bodyH, body, error)) {
      Raise(Format(msg::NetzJsonFailed, error), line, col);
      return 0;
    }
    // Header names are lower-cased already, so any spelling counts.
    const bool typed = std::any_of(o->Header.begin(), o->Header.end(),
                                   [](const auto& kv) { return kv.first == "content-type"; });
    if (!typed) o->Header.emplace_back("content-type", "application/json; charset=utf-8");
  }
  return exchange(func, std::move(*method), urlH, std::move(body), *o, line, col);
}

const brumo_antwort* antwort(uintptr_t h) { return reinterpret_cast<const brumo_antwort*>(h); }

}  // namespace

uintptr_t brumo_netz_hole(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                          int64_t col) {
  return getLike("hole", "GET", urlH, optsH, argCount, line, col);
}

uintptr_t brumo_netz_hole_text(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                               int64_t col) {
  uintptr_t h = getLike("hole_text", "GET", urlH, optsH, argCount, line, col);
  if (h == 0) return 0;
  std::string_view body = LookupString(antwort(h)->bytesHandle);
  if (antwort(h)->erfolgreich == 0) {
    Raise(Format(netzmsg::TextStatus, antwort(h)->status, core::BodySnippet(body)), line, col);
    return 0;
  }
  if (!brumo::base::ValidUTF8(body)) {
    Raise(Format(netzmsg::TextNotUtf8, static_cast<int64_t>(body.size())), line, col);
    return 0;
  }
  return RegisterString(body);
}

uintptr_t brumo_netz_sende(uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH, uintptr_t optsH,
                           int8_t argCount, int64_t line, int64_t col) {
  return sendLike("sende", methodH, urlH, bodyH, false, optsH, argCount, line, col);
}

uintptr_t brumo_netz_sende_bytes(uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH,
                                 uintptr_t optsH, int8_t argCount, int64_t line, int64_t col) {
  return sendLike("sende_bytes", methodH, urlH, bodyH, false, optsH, argCount, line, col);
}

uintptr_t brumo_netz_sende_json(uintptr_t methodH, uintptr_t urlH, uintptr_t datenH,
                                uintptr_t optsH, int8_t argCount, int64_t line, int64_t col) {
  return sendLike("sende_json", methodH, urlH, datenH, true, optsH, argCount, line, col);
}

int64_t brumo_netz_pinge(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                         int64_t col) {
  uintptr_t h = getLike("pinge", "HEAD", urlH, optsH, argCount, line, col);
  return h != 0 ? antwort(h)->status : 0;
}

int64_t brumo_antwort_status(uintptr_t h) { return h != 0 ? antwort(h)->status : 0; }
uintptr_t brumo_antwort_bytes(uintptr_t h) { return h != 0 ? antwort(h)->bytesHandle : 0; }
uintptr_t brumo_antwort_header(uintptr_t h) { return h != 0 ? antwort(h)->headerH : 0; }
int64_t brumo_antwort_dauer_ms(uintptr_t h) { return h != 0 ? antwort(h)->dauerMs : 0; }
uintptr_t brumo_antwort_url(uintptr_t h) { return h != 0 ? antwort(h)->urlHandle : 0; }
int8_t brumo_antwort_erfolgreich(uintptr_t h) {
  return h != 0 && antwort(h)->erfolgreich != 0 ? 1 : 0;
}

uintptr_t brumo_antwort_inhalt(uintptr_t h, int64_t line, int64_t col) {
  if (h == 0) return 0;
  auto* a = reinterpret_cast<brumo_antwort*>(h);
  if (a->inhaltCache != 0) return a->inhaltCache;
  std::string_view body = LookupString(a->bytesHandle);
  if (!brumo::base::ValidUTF8(body)) {
    Raise(Format(msg::AntwortNotUtf8, static_cast<int64_t>(body.size())), line, col);
    return 0;
  }
  a->inhaltCache = RegisterString(body);
  return a->inhaltCache;
}
