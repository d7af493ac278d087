// The page, calls by POST and events as server-sent events on 127.0.0.1.
#include "internal/ide/testhost/testhost.h"

#include "internal/ide/assets/assets.h"
#include "internal/ide/dispatcher.h"
#include "internal/ide/loopback.h"
#include "internal/ide/testhost/messages.h"

#include <httplib.h>

namespace brumo::ide::testhost {

// How long an idle event stream waits before it looks whether the browser
// is still there.
constexpr auto StreamPoll = std::chrono::milliseconds(500);
// Each open connection holds a worker: a browser keeps several alive per
// page besides its event stream, and a reload opens new ones before the
// old ones time out.
constexpr size_t Workers = 32;

// Keeps a reference, so the dispatcher must outlive the host.
TestHost::TestHost(const Dispatcher& methods) : methods(methods) {}

TestHost::~TestHost() { Stop(); }

base::Result<std::string> TestHost::Start(int port) {
  srv = std::make_unique<httplib::Server>();
  srv->set_tcp_nodelay(true);
  srv->new_task_queue = [] { return new httplib::ThreadPool(Workers); };
  srv->set_payload_max_length(64 << 20);  // a buffer's text travels in calls
  // bind_to_any_port gives the chosen port but bind_to_port a bool, so the second is mapped to the
  // port or -1 and one check covers both.
  int bound = port == 0 ? srv->bind_to_any_port("127.0.0.1")
                        : (srv->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return base::Error(std::string(msg::ListenFailed));
  // The guard needs the bound port and handle needs the guard, so it is made after the bind and
  // before the server thread starts.
  guard = std::make_unique<LoopbackGuard>(NewToken(), bound);
  auto route = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  // The four methods share one route, so the guard also judges a PUT or DELETE before the path is
  // looked at.
  srv->Get(".*", route);
  srv->Post(".*", route);
  srv->Put(".*", route);
  srv->Delete(".*", route);
  // The socket is bound already; the wait below keeps Start from returning before the server runs.
  serving = std::thread([s = srv.get()] { s->listen_after_bind(); });
  while (!srv->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return "http://127.0.0.1:" + std::to_string(bound) + guard->Prefix();
}

void TestHost::Stop() {
  {
    // Set under mu, so a stream between its check of stopping and its wait cannot miss the
    // wake-up. The streams have to end before the join, because each holds a worker.
    std::lock_guard<std::mutex> lock(mu);
    stopping = true;
  }
  wake.notify_all();
  if (srv) srv->stop();
  if (serving.joinable()) serving.join();
}

static void plain(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void TestHost::handle(const httplib::Request& req, httplib::Response& res) {
  std::string rest;
  // The guard comes first and also fills rest with the path behind the token: "/TOKEN/api/call"
  // becomes "/api/call".
  if (auto refused = guard->Check(req, rest)) return plain(res, refused->Status, refused->Text);
  if (rest == "/api/call") {
    if (req.method != "POST") return plain(res, 405, std::string(msg::PostExpected));
    return call(req, res);
  }
  if (rest == "/api/events") return events(res);
  auto asset = assets::Find(rest);
  if (!asset) return plain(res, 404, std::string(msg::NotFound));
  res.status = 200;
  res.set_header("Cache-Control", "no-store");
  res.set_content(std::string(asset->Bytes), std::string(asset->Mime));
}

void TestHost::call(const httplib::Request& req, httplib::Response& res) {
  auto body = ParseJson(req.body);
  Json answer;
  if (!body || !body->is_object() || !body->contains("method") || !(*body)["method"].is_string()) {
    answer = Json{{"ok", false}, {"error", msg::BadCall}};
  } else {
    // mu is not held here, so a method may Emit while it runs. Missing args are passed on as null.
    auto r = methods.Call((*body)["method"].get<std::string>(),
                          body->contains("args") ? (*body)["args"] : Json());
    answer =
        r ? Json{{"ok", true}, {"value", *r}} : Json{{"ok", false}, {"error", r.error().Text()}};
  }
  // A failed call is a 200 too: the caller tells by "ok", and other statuses mean that the request
  // never got this far.
  res.status = 200;
  res.set_header("Cache-Control", "no-store");
  res.set_content(Dump(answer), "application/json; charset=utf-8");
}

void TestHost::events(httplib::Response& res) {
  auto stream = std::make_shared<Stream>();
  {
    std::lock_guard<std::mutex> lock(mu);
    // Registered before the response starts, so events emitted from now on are queued for it.
    streams.push_back(stream);
  }
  res.set_header("Cache-Control", "no-store");
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, stream](size_t, httplib::DataSink& sink) {
        std::unique_lock<std::mutex> lock(mu);
        wake.wait_for(lock, StreamPoll, [&] { return stopping || !stream->pending.empty(); });
        // Returning false ends the response; true has the provider called again.
        if (stopping) return false;
        std::deque<std::string> ready;
        // Taking the whole queue and unlocking lets Emit go on while a slow browser is being
        // written to.
        ready.swap(stream->pending);
        lock.unlock();
        // A comment keeps the stream alive and finds a browser that left.
        if (ready.empty()) return sink.write(":\n\n", 3);
        for (const std::string& data : ready) {
          std::string frame = "data: " + data + "\n\n";
          if (!sink.write(frame.data(), frame.size())) return false;
        }
        return true;
      },
      [this, stream](bool) {
        // Runs when the response is over, whatever its outcome; until then Emit keeps filling the
        // queue.
        std::lock_guard<std::mutex> lock(mu);
        std::erase(streams, stream);
      });
}

void TestHost::Emit(std::string_view name, const Json& payload) {
  std::string data = Dump(Json{{"name", name}, {"payload", payload}});
  {
    std::lock_guard<std::mutex> lock(mu);
    // Each stream gets its own copy, so one that lags does not hold back the others. Without an
    // open stream the event is lost.
    for (auto& s : streams) s->pending.push_back(data);
  }
  wake.notify_all();
}

DialogAnswer TestHost::OpenFileDialog(const FileDialogSpec&) {
  return std::optional<std::string>();
}
DialogAnswer TestHost::SaveFileDialog(const FileDialogSpec&) {
  return std::optional<std::string>();
}
DialogAnswer TestHost::FolderDialog(const std::string&) { return std::optional<std::string>(); }

void TestHost::OpenURL(const std::string&) {}

size_t TestHost::OpenStreams() {
  // Worker threads add and remove streams, so even the count needs the lock.
  std::lock_guard<std::mutex> lock(mu);
  return streams.size();
}

}  // namespace brumo::ide::testhost
