// The test host over real HTTP: the same page as the window, calls and
// events of the real back end, and the refusals of foreign requests.
#include "internal/ide/testhost/testhost.h"

#include "internal/ide/app/app.h"
#include "internal/ide/assets/assets.h"
#include "internal/ide/test_util.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

namespace brumo::ide::testhost {
namespace {

// Starts the real application behind a test host on a free port and talks to it with an HTTP
// client. SetUp takes the port and the token prefix from the address that Start returns, and the
// tests build their request paths from that prefix. A test can make a plain call and read its
// answer, or hold an event stream open on a second client while a call runs.
class TestHostTest : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    app::Options o;
    o.Browsers = {};
    application = std::make_unique<app::App>("", o);
    // The host needs the application's methods and the application needs the host as its context,
    // so they are joined in two steps, both before Start lets requests in.
    host = std::make_unique<TestHost>(application->Methods());
    application->Startup(host.get());
    auto url = host->Start();
    ASSERT_TRUE(url);
    size_t slash = url->find('/', 7);
    port = std::stoi(url->substr(17, slash - 17));
    prefix = url->substr(slash);
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
  }
  void TearDown() override {
    // The host goes first, so no request reaches an application that is shutting down.
    host->Stop();
    application->Shutdown();
    ScratchTest::TearDown();
  }
  Json Call(const std::string& method, Json args) {
    auto r = client->Post(prefix + "api/call", Dump(Json{{"method", method}, {"args", args}}),
                          "application/json");
    EXPECT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    return testing::BodyJson(r->body);
  }
  std::unique_ptr<app::App> application;
  std::unique_ptr<TestHost> host;
  std::unique_ptr<httplib::Client> client;
  std::string prefix;
  int port = 0;
};

TEST_F(TestHostTest, ServesTheEmbeddedPage) {
  for (const char* path : {"", "index.html", "app.js", "style.css"}) {
    SCOPED_TRACE(path);
    auto r = client->Get(prefix + path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, assets::Find(path)->Bytes);
  }
  EXPECT_NE(assets::Find("")->Bytes.find("src=\"app.js\""), std::string::npos);
  EXPECT_NE(assets::Find("app.js")->Bytes.find("RunCodeStreaming"), std::string::npos);
  EXPECT_EQ(client->Get(prefix + "nope.js")->status, 404);
}

TEST_F(TestHostTest, CallsAndEventsReachTheRealBackEnd) {
  EXPECT_EQ(Call("main.App.Version", Json::array()), (Json{{"ok", true}, {"value", "0.10.2"}}));
  EXPECT_EQ(Call("runner.Runner.SendInput", {"x"}),
            (Json{{"ok", false}, {"error", "kein laufender Prozess — SendInput verworfen"}}));
  EXPECT_EQ(Call("x.Y.Z", Json::array())["error"], "unbekannte Methode: x.Y.Z");

  std::mutex mu;
  std::string received;
  std::atomic<bool> done = false;
  // The Get of an event stream blocks until the stream ends, so it has its own client and thread.
  httplib::Client stream("127.0.0.1", port);
  std::thread reader([&] {
    stream.Get(prefix + "api/events", [&](const char* data, size_t n) {
      std::lock_guard<std::mutex> lock(mu);
      received.append(data, n);
      // The search covers everything received so far, since a chunk may end in the middle of a
      // name. Returning false then ends the Get and with it the thread.
      if (received.find("brumo:finished") != std::string::npos) done = true;
      return !done;
    });
  });
  // Events before the stream is open would be lost.
  while (host->OpenStreams() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(Call("runner.Runner.RunCodeStreaming", {"sag \"über\"\n", ""})["ok"], true);
  // After the join no other thread uses received, so it is read without mu.
  reader.join();
  EXPECT_NE(
      received.find("data: {\"name\":\"brumo:stdout-batch\",\"payload\":{\"lines\":[\"über\"]}}"),
      std::string::npos)
      << received;
  EXPECT_NE(received.find("\"exit_code\":0"), std::string::npos);
}

TEST_F(TestHostTest, RefusesForeignRequests) {
  const std::string call = Dump(Json{{"method", "main.App.Version"}, {"args", Json::array()}});
  struct Case {
    std::string name, method, path, type;
    httplib::Headers headers;
    int status;
  };
  // A wrong token, host or origin gives 403 and a call that is not JSON 415. The last case shows
  // that an Origin header passes when it names the host's own address.
  const Case cases[] = {
      {"no token", "POST", "/api/call", "application/json", {}, 403},
      {"no token, page", "GET", "/", "", {}, 403},
      {"wrong token", "GET", "/" + std::string(32, 'f') + "/app.js", "", {}, 403},
      {"foreign host", "GET", prefix + "app.js", "", {{"Host", "evil.test"}}, 403},
      {"foreign origin",
       "POST",
       prefix + "api/call",
       "application/json",
       {{"Origin", "http://evil.test"}},
       403},
      {"not JSON", "POST", prefix + "api/call", "text/plain", {}, 415},
      {"own origin",
       "POST",
       prefix + "api/call",
       "application/json",
       {{"Origin", "http://127.0.0.1:" + std::to_string(port)}},
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built by hand so that a case can set its own Host header or leave out the content type.
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.headers = c.headers;
    if (!c.type.empty()) req.set_header("Content-Type", c.type);
    if (c.method == "POST") req.body = call;
    auto res = client->send(req);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
}

}  // namespace
}  // namespace brumo::ide::testhost
