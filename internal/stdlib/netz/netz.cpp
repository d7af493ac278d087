// The netz module: argument and option checks, request building and the
// Antwort value around the HTTP client of http_client.h.
#include "internal/stdlib/netz/netz.h"

#include "internal/base/utf8.h"
#include "internal/lazylib/lazylib.h"
#include "internal/platform/platform.h"
#include "internal/stdlib/json/json.h"
#include "internal/stdlib/netz/http_client.h"
#include "internal/stdlib/netz/messages.h"

#include <mutex>
#include <set>

namespace brumo::stdlib::netz {

using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

namespace {

// The options of one call. The header and parameter kartes are the
// caller's own when given (sende_json adds its content type to them).
struct Options {
  // Null only while parseOptions is running: both kartes are set in every Options it returns, and
  // request and sende_json dereference them without a check.
  runtime::Map* Header = nullptr;
  runtime::Map* Parameter = nullptr;
  // Zero stands for no limit. It arises only from a value too large for 64 bits, because a zero
  // from the caller is refused.
  int64_t ZeitlimitMs = 30000;
  bool FolgeRedirects = true;
  // Left empty, no file is read and only the system's roots apply.
  std::string CaDatei;
  bool TlsPruefen = true;
};

// Keys people write for the ones meant.
constexpr std::pair<std::string_view, std::string_view> Suggestions[] = {
    {"headers", "header"},
    {"params", "parameter"},
    {"parameters", "parameter"},
    {"timeout", "zeitlimit_ms"},
    {"timeout_ms", "zeitlimit_ms"},
    {"follow_redirect", "folge_redirects"},
    {"redirects", "folge_redirects"},
    {"ca", "ca_datei"},
    {"verify", "tls_pruefen"},
    {"verify_tls", "tls_pruefen"},
};

// Hosts already warned about, for the whole process.
struct TlsWarnings {
  // Guards Seen, which calls on different threads may reach at once.
  std::mutex Mu;
  // Holds the host with its port as written, so h:1 and h:2 are warned about separately.
  std::set<std::string> Seen;
};

TlsWarnings& tlsWarnings() {
  // Created on first use and never deleted, so the set stays usable while other static objects are
  // destroyed at process exit.
  static TlsWarnings* w = new TlsWarnings();
  return *w;
}

// Changes only A to Z, whatever the locale: 'T' (84) becomes 't' (116), and the bytes of
// multi-byte UTF-8 characters pass through unchanged.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

}  // namespace

static base::Result<void> countIn(MemberCall& call, std::span<const Value> args, int min, int max) {
  const auto n = static_cast<int64_t>(args.size());
  // Both bounds are inclusive. The members index their required arguments without another size
  // check, so this has to run first.
  if (n >= min && n <= max) return {};
  return Fail(msg::Arity, call.Member(), min, max, n);
}

// parseOptions: the karte at `pos`, if there is one.
static base::Result<Options> parseOptions(MemberCall& call, std::span<const Value> args,
                                          size_t pos) {
  Options o;
  const std::string_view member = call.Member();
  // The options argument may be left out. Fresh empty kartes then take its place, so later code
  // can read them or add to them as usual.
  if (args.size() <= pos) {
    o.Header = runtime::NewMap().AsMap();
    o.Parameter = runtime::NewMap().AsMap();
    return o;
  }
  if (!args[pos].IsMap()) return Fail(msg::OptionsNotMap, member, runtime::TypeName(args[pos]));
  // Entries are checked in the karte's order and the first bad one ends the call, so with several
  // mistakes only one is reported.
  for (const runtime::Map::Entry& e : args[pos].AsMap()->Entries()) {
    const std::string_view key = e.Key->View();
    const Value& v = e.Val;
    if (key == "header") {
      if (!v.IsMap()) return Fail(msg::HeaderNotMap, member, runtime::TypeName(v));
      o.Header = v.AsMap();
    } else if (key == "parameter") {
      if (!v.IsMap()) return Fail(msg::ParamsNotMap, member, runtime::TypeName(v));
      o.Parameter = v.AsMap();
    } else if (key == "zeitlimit_ms") {
      if (!v.IsGanz()) return Fail(msg::TimeoutNotGanz, member, runtime::TypeName(v));
      if (v.IsSmallGanz()) {
        // Zero is refused along with negative numbers, which keeps 0 free to mean no limit further
        // down.
        if (v.AsSmallGanz() <= 0) {
          return Fail(msg::TimeoutNotPositive, member, std::to_string(v.AsSmallGanz()));
        }
        o.ZeitlimitMs = v.AsSmallGanz();
      } else {
        // Beyond 64 bits: a negative value is refused, a positive one is no limit.
        const std::string digits = runtime::Display(v);
        if (!digits.empty() && digits[0] == '-') {
          return Fail(msg::TimeoutNotPositive, member, digits);
        }
        o.ZeitlimitMs = 0;
      }
    } else if (key == "folge_redirects") {
      if (!v.IsBool()) return Fail(msg::FollowNotBool, member, runtime::TypeName(v));
      o.FolgeRedirects = v.AsBool();
    } else if (key == "ca_datei") {
      if (!v.IsString()) return Fail(msg::CaNotText, member, runtime::TypeName(v));
      o.CaDatei = v.Text();
    } else if (key == "tls_pruefen") {
      if (!v.IsBool()) return Fail(msg::TlsNotBool, member, runtime::TypeName(v));
      o.TlsPruefen = v.AsBool();
    } else {
      // Option names match only in their exact spelling, while the hint ignores ASCII case:
      // "Timeout" leads to zeitlimit_ms. "Header" is not in the table, so it is reported without a
      // hint.
      const std::string lower = lowerAscii(key);
      for (const auto& [wrong, meant] : Suggestions) {
        if (lower == wrong) return Fail(msg::UnknownOptionHint, member, key, meant);
      }
      return Fail(msg::UnknownOption, member, key);
    }
  }
  // The karte given may name only one of the two, or neither.
  if (o.Header == nullptr) o.Header = runtime::NewMap().AsMap();
  if (o.Parameter == nullptr) o.Parameter = runtime::NewMap().AsMap();
  return o;
}

static base::Result<std::string> parseMethod(MemberCall& call, const Value& v) {
  if (!v.IsString()) return Fail(msg::MethodNotText, call.Member(), runtime::TypeName(v));
  auto method = ParseMethod(v.Text());
  if (!method) return Fail(msg::UnknownMethod, call.Member(), v.Text());
  return std::move(*method);
}

static void warnTlsDisabled(const std::string& host) {
  TlsWarnings& w = tlsWarnings();
  std::lock_guard<std::mutex> lock(w.Mu);
  // The insert reports false in second when the host was already there, so test and entry are one
  // step. The lock is held through the write as well, so two first warnings cannot run into each
  // other.
  if (!w.Seen.insert(host).second) return;
  platform::WriteStderr(base::Format(msg::TlsWarning, host));
}

// Steps 2 to 10 of every member: URL, query, TLS, headers, the exchange.
static base::Result<Value> request(MemberCall& call, std::string method, const Value& urlArg,
                                   std::optional<std::string> body, const Options& o) {
  const std::string_view member = call.Member();
  // Relies on urlArg having checked that the value is a text.
  const std::string_view urlText = urlArg.Text();
  // Even the URL is read by libcurl.
  if (auto loaded = lazylib::Require(brumo_lazy_curl_soname); !loaded) return loaded.error();
  // Must come after the Require above, since the URL check already calls into libcurl.
  auto parsed = ValidateURL(urlText);
  if (!parsed) {
    switch (parsed.error().Kind) {
      case UrlProblem::Empty:
        return Fail(msg::UrlEmpty, member);
      case UrlProblem::Parse:
        return Fail(msg::UrlInvalid, member, parsed.error().Text);
      case UrlProblem::Scheme:
        return Fail(msg::UrlScheme, member, urlText);
      case UrlProblem::NoHost:
        return Fail(msg::UrlNoHost, member, urlText);
    }
  }
  HttpRequest req;
  req.Method = std::move(method);
  req.Url = parsed->Url;
  // With no parameters the query is left as it stands. Going through WithQuery would sort it,
  // re-encode it and drop malformed pairs even though the caller asked for no change.
  if (o.Parameter->Len() > 0) {
    HeaderList params;
    for (const runtime::Map::Entry& e : o.Parameter->Entries()) {
      if (!e.Val.IsString()) {
        return Fail(msg::ParamNotText, member, e.Key->View(), runtime::TypeName(e.Val));
      }
      params.emplace_back(std::string(e.Key->View()), std::string(e.Val.Text()));
    }
    auto withQuery = WithQuery(req.Url, params);
    if (!withQuery) return Fail(msg::BuildFailed, member, withQuery.error().Text());
    req.Url = *withQuery;
  }
  if (!o.TlsPruefen) {
    req.VerifyTls = false;
    warnTlsDisabled(parsed->HostPort);
  }
  if (!o.CaDatei.empty()) {
    auto pem = platform::ReadFile(o.CaDatei);
    if (!pem) return Fail(msg::CaUnreadable, member, pem.error().Text());
    // A file without one usable certificate is refused before any connection is made, so the
    // caller hears about the file and not about a failed handshake later.
    if (!HasPemCertificate(*pem)) return Fail(msg::CaNoPem, member, o.CaDatei);
    req.ExtraRootsPem = std::move(*pem);
  }
  // Every header is checked before it enters the request; a value that is not text, or a field
  // that ValidHeader refuses, ends the call with nothing sent.
  for (const runtime::Map::Entry& e : o.Header->Entries()) {
    if (!e.Val.IsString()) {
      return Fail(msg::HeaderNotText, member, e.Key->View(), runtime::TypeName(e.Val));
    }
    if (!ValidHeader(e.Key->View(), e.Val.Text())) {
      return Fail(msg::BuildFailed, member, base::Format("invalid header field %q", e.Key->View()));
    }
    std::string name = CanonicalHeaderName(e.Key->View());
    // Keys that differ only in case are separate in the karte but become one header name here.
    // With "x-probe" and then "X-Probe", the earlier entry is removed and the later one is
    // appended, so one X-Probe is sent.
    std::erase_if(req.Headers, [&](const auto& kv) { return kv.first == name; });
    req.Headers.emplace_back(std::move(name), std::string(e.Val.Text()));
  }
  // A default applies when the header is missing and also when its value is empty. The plain
  // comparison by name works because the names in req.Headers are already canonical, so defaults
  // must be filled in after the loop above.
  for (auto [name, fallback] :
       {std::pair<std::string, std::string>{"User-Agent", "brumo-netz/0.3"}, {"Accept", "*/*"}}) {
    auto it = std::find_if(req.Headers.begin(), req.Headers.end(),
                           [&](const auto& kv) { return kv.first == name; });
    if (it == req.Headers.end()) {
      req.Headers.emplace_back(name, fallback);
    } else if (it->second.empty()) {
      it->second = fallback;
    }
  }
  // Stays nullopt for hole, hole_text and pinge, and for sende with nichts.
  req.Body = std::move(body);
  req.TimeoutMs = o.ZeitlimitMs;
  req.FollowRedirects = o.FolgeRedirects;

  auto res = Perform(req);
  // Only a failed exchange lands here. An answer with a status such as 404 is a success and
  // becomes an Antwort like any other.
  if (!res) {
    const HttpError& e = res.error();
    switch (e.Kind) {
      case HttpFailure::BodyRead:
        return Fail(msg::BodyUnreadable, member, e.Text);
      case HttpFailure::Timeout:
        return Fail(msg::Timeout, member, o.ZeitlimitMs, e.Url);
      case HttpFailure::TooManyRedirects: {
        // The client's report opens with method and quoted address. Cutting after the last ": "
        // leaves the plain sentence; the "://" of an address does not match because no space
        // follows its colon.
        const size_t sep = e.Text.rfind(": ");
        return Fail(msg::Redirects, member,
                    sep == std::string::npos ? e.Text : e.Text.substr(sep + 2));
      }
      case HttpFailure::TlsOrTransport:
        // One kind covers both TLS and connection trouble, so the text has to decide between the
        // two messages below.
        break;
    }
    // Lower-casing first lets "TLS", "X509" and "Certificate" match as well.
    const std::string lower = lowerAscii(e.Text);
    if (lower.find("x509") != std::string::npos || lower.find("tls") != std::string::npos ||
        lower.find("certificate") != std::string::npos) {
      return Fail(msg::TlsError, member, e.Text);
    }
    return Fail(msg::ConnectFailed, member, e.Text);
  }
  Value header = runtime::NewMap();
  // Names arrive in lower case with repeated values already joined, so one Set for each pair loses
  // nothing.
  for (const auto& [k, v] : res->Header) header.AsMap()->Set(k, runtime::NewString(v));
  const auto& b = res->Body;
  // The client's bound was taken before the request, and its buffer now
  // holds up to it: the answer's bytes need room of their own.
  if (!runtime::FitsInMemory(b.size()))
    return Fail(msg::BodyUnreadable, member, "body too large for memory");
  return runtime::NewAntwort(res->Status, {reinterpret_cast<const uint8_t*>(b.data()), b.size()},
                             header.AsMap(), res->DauerMs, res->Url);
}

// The result points into args rather than to a new value, so it may be used only while args lives.
// The caller must have run countIn, as pos is not checked here.
static base::Result<const Value*> urlArg(MemberCall& call, std::span<const Value> args,
                                         size_t pos) {
  if (!args[pos].IsString()) {
    return Fail(msg::NotText, call.Member(), "url", runtime::TypeName(args[pos]));
  }
  return &args[pos];
}

// Shared path of the members without a body. The order of checks fixes which error wins: count,
// then url, then options, and nothing touches the network before all three have passed.
static base::Result<Value> getLike(MemberCall& call, std::span<const Value> args,
                                   const char* method) {
  if (auto r = countIn(call, args, 1, 2); !r) return r.error();
  auto url = urlArg(call, args, 0);
  if (!url) return url.error();
  auto o = parseOptions(call, args, 1);
  if (!o) return o.error();
  return request(call, method, **url, std::nullopt, *o);
}

static base::Result<Value> hole(MemberCall& call, std::span<const Value> args) {
  return getLike(call, args, "GET");
}

static base::Result<Value> holeText(MemberCall& call, std::span<const Value> args) {
  auto res = getLike(call, args, "GET");
  if (!res) return res.error();
  const runtime::Antwort& a = *res->AsAntwort();
  const std::string_view body(reinterpret_cast<const char*>(a.Bytes->Data), a.Bytes->Size);
  // Only 200 to 299 yields text. Another status becomes an error with a short piece of the body,
  // even when that body is not valid UTF-8.
  if (a.Status >= 200 && a.Status <= 299) {
    if (!base::ValidUTF8(body)) return Fail(msg::TextNotUtf8, static_cast<int64_t>(body.size()));
    return runtime::NewString(body);
  }
  return Fail(msg::TextStatus, a.Status, BodySnippet(body));
}

static base::Result<Value> sende(MemberCall& call, std::span<const Value> args) {
  if (auto r = countIn(call, args, 3, 4); !r) return r.error();
  auto method = parseMethod(call, args[0]);
  if (!method) return method.error();
  auto url = urlArg(call, args, 1);
  if (!url) return url.error();
  // No body and an empty body are kept apart: nichts leaves this nullopt, while "" gives a string
  // of length zero.
  std::optional<std::string> body;
  const Value& b = args[2];
  if (b.IsString()) {
    body = std::string(b.Text());
  } else if (b.Kind() == runtime::ValueKind::Bytes) {
    std::span<const uint8_t> bytes = b.AsBytes()->View();
    // Built from pointer and length, so zero bytes inside the data are kept.
    body = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else if (!b.IsNil()) {
    return Fail(msg::BodyType, call.Member(), runtime::TypeName(b));
  }
  auto o = parseOptions(call, args, 3);
  if (!o) return o.error();
  return request(call, std::move(*method), **url, std::move(body), *o);
}

static base::Result<Value> sendeJson(MemberCall& call, std::span<const Value> args) {
  if (auto r = countIn(call, args, 3, 4); !r) return r.error();
  auto method = parseMethod(call, args[0]);
  if (!method) return method.error();
  auto url = urlArg(call, args, 1);
  if (!url) return url.error();
  // There is no special case for nichts here as there is in sende: it goes to the encoder like any
  // other value. Encoding comes before the options are read, so its error is reported ahead of
  // theirs.
  auto text = json::Encode(args[2], false, "");
  if (!text) return Fail(msg::JsonFailed, text.error().Text());
  auto o = parseOptions(call, args, 3);
  if (!o) return o.error();
  // The caller's own content type wins in whatever case it is written. Without this check a
  // "Content-Type" entry and the added one would meet under one name in request, where only the
  // last is kept.
  bool hasType = false;
  for (const runtime::Map::Entry& e : o->Header->Entries()) {
    if (lowerAscii(e.Key->View()) == "content-type") hasType = true;
  }
  if (!hasType)
    o->Header->Set("content-type", runtime::NewString("application/json; charset=utf-8"));
  return request(call, std::move(*method), **url, std::move(*text), *o);
}

// Returns the bare status number, so a 404 gives 404; only an exchange that fails is an error.
static base::Result<Value> pinge(MemberCall& call, std::span<const Value> args) {
  auto res = getLike(call, args, "HEAD");
  if (!res) return res.error();
  return Value::SmallGanz(res->AsAntwort()->Status);
}

runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("netz", msg::Doc);
  // The names given here are the ones scripts call, and they differ from the C++ names for
  // hole_text and sende_json.
  runtime::DefineFunction(m, "hole", PlainMember<hole>);
  runtime::DefineFunction(m, "hole_text", PlainMember<holeText>);
  runtime::DefineFunction(m, "sende", PlainMember<sende>);
  runtime::DefineFunction(m, "sende_json", PlainMember<sendeJson>);
  runtime::DefineFunction(m, "pinge", PlainMember<pinge>);
  return m;
}

}  // namespace brumo::stdlib::netz
