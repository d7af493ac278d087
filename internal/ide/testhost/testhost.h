// The test host: a loopback HTTP server that serves the IDE's page and
// answers the same calls and events as the desktop window, so that a
// headless browser drives the real back end.
#pragma once

#include <condition_variable>
#include <deque>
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

namespace brumo::ide::testhost {

class TestHost : public Context {
 public:
  explicit TestHost(const Dispatcher& methods);
  ~TestHost() override;
  // Listens on 127.0.0.1 (port 0: any free one); returns the page's
  // address with the session's token: "http://127.0.0.1:PORT/TOKEN/".
  base::Result<std::string> Start(int port = 0);
  void Stop();

  // Events go to every open event stream as one "data:" line of
  // {"name", "payload"}.
  void Emit(std::string_view name, const Json& payload) override;
  // No person answers dialogs here: they count as closed without a choice.
  DialogAnswer OpenFileDialog(const FileDialogSpec& spec) override;
  DialogAnswer SaveFileDialog(const FileDialogSpec& spec) override;
  DialogAnswer FolderDialog(const std::string& title) override;
  // Nothing is opened: a headless browser has no desktop to open it on.
  void OpenURL(const std::string& url) override;
  // Event streams open now.
  size_t OpenStreams();

 private:
  struct Stream {
    std::deque<std::string> pending;
  };
  void handle(const httplib::Request& req, httplib::Response& res);
  void call(const httplib::Request& req, httplib::Response& res);
  void events(httplib::Response& res);

  const Dispatcher& methods;
  std::unique_ptr<httplib::Server> srv;
  std::unique_ptr<LoopbackGuard> guard;
  std::thread serving;
  std::mutex mu;  // guards streams and stopping
  std::condition_variable wake;
  std::vector<std::shared_ptr<Stream>> streams;
  bool stopping = false;
};

}  // namespace brumo::ide::testhost
