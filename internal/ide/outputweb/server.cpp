// The live-output store, its HTTP routes and the viewer's browser window.
#include "internal/ide/outputweb/server.h"

#include "internal/base/format.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/loopback.h"
#include "internal/ide/outputweb/messages.h"
#include "internal/platform/child.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

#include <httplib.h>

#include <charconv>

extern "C" const char brumo_ide_viewer_start[];
extern "C" const char brumo_ide_viewer_end[];

namespace brumo::ide::outputweb {

using std::chrono::steady_clock;

std::vector<std::string> DefaultBrowsers() {
  // Chromium-based browsers as Debian and their makers name them.
  return {"brave-browser", "google-chrome",    "google-chrome-stable",
          "chromium",      "chromium-browser", "microsoft-edge"};
}

Server::Server(std::vector<std::string> browsers) : browsers(std::move(browsers)) {
  snap = Json{{"stdout", ""}, {"stderr", ""}, {"exitCode", 0}, {"durationMs", 0}, {"time", 0}};
}

Server::~Server() {
  if (srv) srv->stop();
  if (serving.joinable()) serving.join();
}

base::Result<std::string> Server::Start() {
  std::lock_guard<std::mutex> lock(mu);
  if (started) return url;
  auto server = std::make_unique<httplib::Server>();
  server->set_tcp_nodelay(true);
  // Bounds what one request may make us hold; the input route has its own,
  // smaller limit with the answer the viewer expects.
  server->set_payload_max_length(16 * MaxInputBody);
  int port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return base::Error(base::Format(msg::StartFailed, msg::ListenFailed));
  guard = std::make_unique<LoopbackGuard>(NewToken(), port);
  auto route = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  server->Get(".*", route);
  server->Post(".*", route);
  server->Put(".*", route);
  server->Patch(".*", route);
  server->Delete(".*", route);
  server->Options(".*", route);
  url = "http://127.0.0.1:" + std::to_string(port) + guard->Prefix();
  srv = std::move(server);
  serving = std::thread([s = srv.get()] { s->listen_after_bind(); });
  // A stop before the loop runs would be missed and the join would hang.
  while (!srv->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  started = true;
  return url;
}

// Starts the first Chromium-like browser found with the viewer as an app
// window; false when there is none or it cannot start.
static bool openAppWindow(const std::vector<std::string>& browsers, const std::string& url) {
  for (const std::string& name : browsers) {
    auto found = platform::FindProgram(name);
    if (!found) continue;
    platform::ChildSpec spec;
    spec.Args = {*found, "--app=" + url};
    auto child = platform::Child::Start(spec);
    if (!child) return false;
    // Not waited for and not kept: it lives on its own.
    std::shared_ptr<platform::Child> c(std::move(*child));
    c->CloseStdin();
    std::thread([c] { (void)c->Wait(); }).detach();
    return true;
  }
  return false;
}

base::Result<std::string> Server::Open() {
  auto address = Start();
  if (!address) return address;
  if (!openAppWindow(browsers, *address) && ctx) ctx->OpenURL(*address);
  return address;
}

bool Server::IsActive() {
  std::lock_guard<std::mutex> lock(mu);
  return started;
}

bool Server::IsViewerAliveWithin(int64_t ms) {
  std::lock_guard<std::mutex> lock(mu);
  if (lastViewerPollAt == steady_clock::time_point{}) return false;
  return steady_clock::now() - lastViewerPollAt < std::chrono::milliseconds(ms);
}

int64_t Server::Reset() {
  std::lock_guard<std::mutex> lock(mu);
  ++runID;
  stored.clear();
  total = 0;
  finished = false;
  exitCode = durationMs = 0;
  inputRequested = false;
  return runID;
}

void Server::appendLocked(const std::string& text, const std::string& kind) {
  stored.push_back(Line{text, kind});
  ++total;
  if (stored.size() > MaxStoredLines) {
    // One step, not per line: the newest lines move into a new store.
    std::vector<Line> kept(std::make_move_iterator(stored.end() - KeepLines),
                           std::make_move_iterator(stored.end()));
    stored = std::move(kept);
  }
}

void Server::AppendLine(const std::string& text, const std::string& kind) {
  std::lock_guard<std::mutex> lock(mu);
  appendLocked(text, kind);
}

void Server::AppendLines(const std::vector<Line>& lines) {
  std::lock_guard<std::mutex> lock(mu);
  for (const Line& l : lines) appendLocked(l.Text, l.Kind);
}

void Server::SetFinished(int64_t code, int64_t ms) {
  std::lock_guard<std::mutex> lock(mu);
  finished = true;
  exitCode = code;
  durationMs = ms;
}

void Server::Push(const std::string& out, const std::string& err, int64_t code, int64_t ms) {
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::lock_guard<std::mutex> lock(mu);
  snap =
      Json{{"stdout", out}, {"stderr", err}, {"exitCode", code}, {"durationMs", ms}, {"time", now}};
}

void Server::MarkInputRequested() {
  std::lock_guard<std::mutex> lock(mu);
  inputRequested = true;
}

void Server::ClearInputRequested() {
  std::lock_guard<std::mutex> lock(mu);
  inputRequested = false;
}

void Server::SetStdinHandler(StdinHandler h) {
  std::lock_guard<std::mutex> lock(mu);
  stdinHandler = std::move(h);
}

// ---- HTTP ----

static void plain(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

static void json(httplib::Response& res, const Json& value) {
  res.status = 200;
  res.set_header("Cache-Control", "no-store");
  res.set_content(Dump(value) + "\n", "application/json; charset=utf-8");
}

void Server::handle(const httplib::Request& req, httplib::Response& res) {
  std::string rest;
  if (auto refused = guard->Check(req, rest)) return plain(res, refused->Status, refused->Text);
  if (rest == "/api/lines") return lines(req, res);
  if (rest == "/api/stdin") return stdinRoute(req, res);
  if (rest == "/api/viewer-bye") {
    std::lock_guard<std::mutex> lock(mu);
    lastViewerPollAt = steady_clock::time_point{};
    res.status = 204;
    return;
  }
  if (rest == "/api/output") {
    std::lock_guard<std::mutex> lock(mu);
    return json(res, snap);
  }
  res.status = 200;
  res.set_content(std::string(brumo_ide_viewer_start, brumo_ide_viewer_end),
                  "text/html; charset=utf-8");
}

void Server::lines(const httplib::Request& req, httplib::Response& res) {
  int64_t from = 0;
  // The request hands the parameter back by value: keep it alive while the
  // view reads it.
  const std::string param = req.get_param_value("from");
  std::string_view text = param;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), from);
  if (ec != std::errc() || end != text.data() + text.size()) from = 0;

  std::lock_guard<std::mutex> lock(mu);
  lastViewerPollAt = steady_clock::now();
  const int64_t firstStored = total - static_cast<int64_t>(stored.size());
  if (from < firstStored) from = firstStored;
  // A million lines are written straight out rather than built up as JSON
  // values first.
  std::string list = "null";
  if (from < total) {
    list = "[";
    for (auto it = stored.begin() + (from - firstStored); it != stored.end(); ++it) {
      if (list.size() > 1) list += ',';
      list += "{\"t\":";
      list += Dump(Json(it->Text));
      list += ",\"k\":";
      list += Dump(Json(it->Kind));
      list += '}';
    }
    list += ']';
  }
  Json head{{"runID", runID},
            {"total", total},
            {"firstStored", firstStored},
            {"finished", finished},
            {"exitCode", exitCode},
            {"durationMs", durationMs},
            {"inputRequested", inputRequested}};
  std::string body = Dump(head);
  body.pop_back();  // the closing brace
  body += ",\"lines\":" + list + "}\n";
  res.status = 200;
  res.set_header("Cache-Control", "no-store");
  res.set_content(std::move(body), "application/json; charset=utf-8");
}

void Server::stdinRoute(const httplib::Request& req, httplib::Response& res) {
  if (req.method != "POST") return plain(res, 405, std::string(msg::PostExpected));
  if (req.body.size() > MaxInputBody) {
    return plain(res, 400, base::Format(msg::BodyRead, msg::BodyTooLarge));
  }
  auto parsed = ParseJson(req.body);
  if (!parsed) return plain(res, 400, base::Format(msg::BadJson, parsed.error().Text()));
  Json& body = *parsed;
  if (!body.is_object() || !body.contains("line") || !body["line"].is_string()) {
    return plain(res, 400, base::Format(msg::BadJson, msg::NoLine));
  }
  StdinHandler handler;
  {
    std::lock_guard<std::mutex> lock(mu);
    if (!inputRequested) return plain(res, 409, std::string(msg::NoInputWanted));
    if (!stdinHandler) return plain(res, 503, std::string(msg::NoRunner));
    handler = stdinHandler;
  }
  // Outside the lock: the runner calls back into the store through its sink.
  if (auto sent = handler(body["line"].get<std::string>()); !sent) {
    return plain(res, 502, base::Format(msg::StdinWrite, sent.error().Text()));
  }
  res.status = 204;
}

// ---- bound methods ----

void Bind(Dispatcher& d, Server& s) {
  const std::string p = "outputweb.Server.";
  auto none = [](const Json&) -> base::Result<Json> { return Json(); };
  d.Bind(p + "Open", [&s](const Json&) { return Answer(s.Open()); });
  d.Bind(p + "IsActive", [&s](const Json&) -> base::Result<Json> { return Json(s.IsActive()); });
  d.Bind(p + "IsViewerAliveWithin", [&s](const Json& a) -> base::Result<Json> {
    auto ms = IntArg(a, 0);
    if (!ms) return ms.error();
    return Json(s.IsViewerAliveWithin(*ms));
  });
  d.Bind(p + "Reset", [&s](const Json&) -> base::Result<Json> { return Json(s.Reset()); });
  d.Bind(p + "AppendLine", [&s, none](const Json& a) -> base::Result<Json> {
    auto text = TextArg(a, 0);
    if (!text) return text.error();
    auto kind = TextArg(a, 1);
    if (!kind) return kind.error();
    s.AppendLine(*text, *kind);
    return none(a);
  });
  d.Bind(p + "AppendLines", [&s, none](const Json& a) -> base::Result<Json> {
    std::vector<Line> lines;
    if (!a.empty() && a[0].is_array()) {
      for (const Json& l : a[0]) lines.push_back(Line{TextField(l, "t"), TextField(l, "k")});
    }
    s.AppendLines(lines);
    return none(a);
  });
  d.Bind(p + "SetFinished", [&s, none](const Json& a) -> base::Result<Json> {
    auto code = IntArg(a, 0);
    if (!code) return code.error();
    auto ms = IntArg(a, 1);
    if (!ms) return ms.error();
    s.SetFinished(*code, *ms);
    return none(a);
  });
  d.Bind(p + "Push", [&s, none](const Json& a) -> base::Result<Json> {
    auto out = TextArg(a, 0);
    if (!out) return out.error();
    auto err = TextArg(a, 1);
    if (!err) return err.error();
    auto code = IntArg(a, 2);
    if (!code) return code.error();
    auto ms = IntArg(a, 3);
    if (!ms) return ms.error();
    s.Push(*out, *err, *code, *ms);
    return none(a);
  });
  d.Bind(p + "MarkInputRequested", [&s, none](const Json& a) {
    s.MarkInputRequested();
    return none(a);
  });
  d.Bind(p + "ClearInputRequested", [&s, none](const Json& a) {
    s.ClearInputRequested();
    return none(a);
  });
}

}  // namespace brumo::ide::outputweb
