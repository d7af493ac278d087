// The live-output server: keeps every output line of the current run,
// serves a viewer page and a JSON interface on 127.0.0.1 so that the
// output can be watched in a browser window, and passes a line typed there
// to the running program.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace brumo::ide {
class Dispatcher;
class LoopbackGuard;
}  // namespace brumo::ide

namespace brumo::ide::outputweb {

// The store holds at most this many lines; past it, the newest KeepLines stay.
inline constexpr size_t MaxStoredLines = 2000000;
inline constexpr size_t KeepLines = 1000000;
// The largest input body read.
inline constexpr size_t MaxInputBody = 65536;

// Browsers that can show the viewer in an application window, in the
// order they are tried on the search path.
std::vector<std::string> DefaultBrowsers();

struct Line {
  std::string Text;
  std::string Kind;  // "stdout" or "stderr"
};

class Server {
 public:
  using StdinHandler = std::function<base::Result<void>(const std::string&)>;

  explicit Server(std::vector<std::string> browsers = DefaultBrowsers());
  ~Server();

  // Starts the server if needed and opens the viewer; the URL (with the
  // session's token) comes back. Only a start failure is an error.
  base::Result<std::string> Open();
  // Starts the server if needed, without opening anything.
  base::Result<std::string> Start();
  bool IsActive();
  bool IsViewerAliveWithin(int64_t ms);
  int64_t Reset();
  void AppendLine(const std::string& text, const std::string& kind);
  void AppendLines(const std::vector<Line>& lines);
  void SetFinished(int64_t exitCode, int64_t durationMs);
  void Push(const std::string& out, const std::string& err, int64_t exitCode, int64_t durationMs);
  void MarkInputRequested();
  void ClearInputRequested();
  void SetStdinHandler(StdinHandler h);
  void SetContext(Context* c) { ctx = c; }

 private:
  void appendLocked(const std::string& text, const std::string& kind);
  void handle(const httplib::Request& req, httplib::Response& res);
  void lines(const httplib::Request& req, httplib::Response& res);
  void stdinRoute(const httplib::Request& req, httplib::Response& res);

  std::vector<std::string> browsers;
  std::mutex mu;  // guards every field below
  Context* ctx = nullptr;
  std::unique_ptr<httplib::Server> srv;
  std::unique_ptr<LoopbackGuard> guard;
  std::thread serving;
  std::string url;
  bool started = false;
  int64_t runID = 0;
  std::vector<Line> stored;
  int64_t total = 0;
  bool finished = false;
  int64_t exitCode = 0, durationMs = 0;
  Json snap;
  std::chrono::steady_clock::time_point lastViewerPollAt{};
  bool inputRequested = false;
  StdinHandler stdinHandler;
};

// Binds "outputweb.Server.<Method>".
void Bind(Dispatcher& d, Server& s);

}  // namespace brumo::ide::outputweb
