// The release manifest over HTTPS and the version comparison.
#include "internal/ide/update/update.h"

#include "internal/base/utf8.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/version.h"

#include <httplib.h>

#include <array>
#include <charconv>

namespace brumo::ide::update {

// The manifest's path on the release host.
constexpr std::string_view ManifestPath = "/download/latest.json";

// Reads one part as a decimal number: blanks around it and one leading '+' are dropped first,
// because from_chars takes no plus sign. Text that is empty, overflows int64_t or has something
// left after the digits counts as 0, so "10" gives 10 and "2-beta" gives 0.
static int64_t versionPart(std::string_view part) {
  part = base::TrimWhiteSpace(part);
  if (!part.empty() && part[0] == '+') part.remove_prefix(1);
  int64_t n = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
  if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return 0;
  return n;
}

static std::array<int64_t, 3> versionParts(std::string_view v) {
  v = base::TrimWhiteSpace(v);
  if (!v.empty() && v[0] == 'v') v.remove_prefix(1);
  std::array<int64_t, 3> parts{0, 0, 0};
  for (size_t i = 0; i < 3 && !v.empty(); ++i) {
    // The third part takes the whole rest, further dots included; a missing part stays 0. So
    // "v0.11" becomes 0, 11, 0.
    size_t dot = i < 2 ? v.find('.') : std::string_view::npos;
    parts[i] = versionPart(v.substr(0, dot));
    if (dot == std::string_view::npos) break;
    v.remove_prefix(dot + 1);
  }
  return parts;
}

// Parts are compared as numbers from the left, so 0.10.10 is newer than 0.9.99 although it sorts
// before it as text.
int CompareVersions(std::string_view a, std::string_view b) {
  auto x = versionParts(a), y = versionParts(b);
  for (size_t i = 0; i < 3; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

static Json notAvailable() {
  return Json{{"available", false}, {"version", ""}, {"url", ""}, {"notes", ""}, {"released", ""}};
}

static bool isHttps(std::string_view url) { return url.rfind("https://", 0) == 0; }

Json Service::Check() {
  // Only TLS: an update notice must not come from whoever sits on the way.
  if (!isHttps(settings.Host)) return notAvailable();
  std::string hostPort = settings.Host.substr(8);
  while (!hostPort.empty() && hostPort.back() == '/') hostPort.pop_back();
  int port = 443;
  std::string host = hostPort;
  if (size_t colon = hostPort.rfind(':'); colon != std::string::npos) {
    host = hostPort.substr(0, colon);
    auto p = hostPort.substr(colon + 1);
    if (std::from_chars(p.data(), p.data() + p.size(), port).ec != std::errc()) {
      return notAvailable();
    }
  }
  httplib::SSLClient client(host, port);
  client.enable_server_certificate_verification(true);
  if (!settings.CaFile.empty()) client.set_ca_cert_path(settings.CaFile.c_str());
  const auto timeout = settings.Timeout;
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  // The read time-out bounds each wait; this bounds the whole answer.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // httplib calls this as the body arrives; returning false cancels the request, and res is then
  // empty.
  auto res = client.Get(std::string(ManifestPath), [deadline](uint64_t, uint64_t) {
    return std::chrono::steady_clock::now() < deadline;
  });
  if (!res || res->status != 200) return notAvailable();
  auto parsed = ParseJson(res->body);
  if (!parsed || !parsed->is_object()) return notAvailable();
  Json& manifest = *parsed;
  // The types are tested before the fields are read. A missing or null field passes, while a
  // number such as "version": 9 ends the check.
  for (const char* key : {"version", "url", "notes", "released"}) {
    if (manifest.contains(key) && !manifest[key].is_string() && !manifest[key].is_null()) {
      return notAvailable();
    }
  }
  const std::string version = TextField(manifest, "version");
  if (version.empty() || CompareVersions(version, Version) <= 0) return notAvailable();
  std::string url = TextField(manifest, "url");
  // The newer version is still announced, only without an address to open.
  if (!isHttps(url)) url.clear();
  return Json{{"available", true},
              {"version", version},
              {"url", url},
              {"notes", TextField(manifest, "notes")},
              {"released", TextField(manifest, "released")}};
}

void Bind(Dispatcher& d, Service& s) {
  // The handler keeps a reference to the service, so the service must live as long as the
  // dispatcher can call it.
  d.Bind("update.Service.Check", [&s](const Json&) -> base::Result<Json> { return s.Check(); });
}

}  // namespace brumo::ide::update
