// The live-output server over real HTTP on 127.0.0.1: its routes and
// statuses, the store limit, and the refusals of requests without the
// session's token, from a foreign Host or Origin, or without JSON.
#include "internal/ide/outputweb/server.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/recording_context.h"
#include "internal/ide/test_util.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace brumo::ide::outputweb {
namespace {

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    srv.SetContext(&ctx);
    Bind(d, srv);
    auto url = d.Call("outputweb.Server.Open", Json::array());
    ASSERT_TRUE(url);
    address = url->get<std::string>();
    // "http://127.0.0.1:PORT/TOKEN/"
    size_t slash = address.find('/', 7);
    port = std::stoi(address.substr(17, slash - 17));
    prefix = address.substr(slash);
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
  }
  httplib::Result Get(const std::string& rel) { return client->Get(prefix + rel); }
  httplib::Result PostJson(const std::string& rel, const std::string& body,
                           const httplib::Headers& headers = {}) {
    return client->Post(prefix + rel, headers, body, "application/json");
  }
  Json GetJson(const std::string& rel) {
    auto r = Get(rel);
    EXPECT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(r->body.back(), '\n');
    return testing::BodyJson(r->body);
  }

  RecordingContext ctx;
  Server srv{std::vector<std::string>()};  // no browser probe: the default browser of the context
  Dispatcher d;
  std::string address, prefix;
  int port = 0;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(ServerTest, OpenStartsOnceAndFallsBackToTheDefaultBrowser) {
  EXPECT_EQ(ctx.URLs(), std::vector<std::string>{address});
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(prefix.size(), 34u);  // "/" + 32 hex digits + "/"
  EXPECT_EQ(*d.Call("outputweb.Server.Open", Json::array()), address);
  EXPECT_EQ(*d.Call("outputweb.Server.IsActive", Json::array()), true);
  Server fresh{std::vector<std::string>()};
  EXPECT_FALSE(fresh.IsActive());
}

TEST_F(ServerTest, PageAndOutputRoutes) {
  for (const char* rel : {"", "favicon.ico", "x/y"}) {
    auto page = Get(rel);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<title>Brumo — Live-Ausgabe</title>"), std::string::npos);
  }
  EXPECT_EQ(
      GetJson("api/output"),
      (Json{{"stdout", ""}, {"stderr", ""}, {"exitCode", 0}, {"durationMs", 0}, {"time", 0}}));
  ASSERT_TRUE(d.Call("outputweb.Server.Push", {"o", "e", 2, 40}));
  Json snap = GetJson("api/output");
  EXPECT_EQ(snap["stdout"], "o");
  EXPECT_EQ(snap["exitCode"], 2);
  EXPECT_GT(snap["time"].get<int64_t>(), 1700000000000);
}

TEST_F(ServerTest, LinesFollowTheRun) {
  EXPECT_EQ(*d.Call("outputweb.Server.Reset", Json::array()), 1);
  ASSERT_TRUE(d.Call("outputweb.Server.AppendLine", {"a", "stdout"}));
  ASSERT_TRUE(d.Call(
      "outputweb.Server.AppendLines",
      Json::array({Json::array({{{"t", "b"}, {"k", "stderr"}}, {{"t", "c"}, {"k", "stdout"}}})})));
  ASSERT_TRUE(d.Call("outputweb.Server.MarkInputRequested", Json::array()));
  Json r = GetJson("api/lines?from=%201%20");
  EXPECT_EQ(r, (Json{{"runID", 1},
                     {"lines", {{{"t", "b"}, {"k", "stderr"}}, {{"t", "c"}, {"k", "stdout"}}}},
                     {"total", 3},
                     {"firstStored", 0},
                     {"finished", false},
                     {"exitCode", 0},
                     {"durationMs", 0},
                     {"inputRequested", true}}));
  Json beyond = GetJson("api/lines?from=9");
  EXPECT_TRUE(beyond["lines"].is_null());
  EXPECT_EQ(beyond["total"], 3);
  EXPECT_EQ(GetJson("api/lines?from=x")["lines"].size(), 3u);
  ASSERT_TRUE(d.Call("outputweb.Server.SetFinished", {3, 12}));
  ASSERT_TRUE(d.Call("outputweb.Server.ClearInputRequested", Json::array()));
  Json end = GetJson("api/lines?from=3");
  EXPECT_EQ(end["finished"], true);
  EXPECT_EQ(end["exitCode"], 3);
  EXPECT_EQ(end["inputRequested"], false);
}

TEST_F(ServerTest, ViewerAliveUntilItsGoodbye) {
  auto alive = [&] { return *d.Call("outputweb.Server.IsViewerAliveWithin", {3000}); };
  EXPECT_EQ(alive(), false);
  GetJson("api/lines");
  EXPECT_EQ(alive(), true);
  auto bye = PostJson("api/viewer-bye", "{}");
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->status, 204);
  EXPECT_EQ(alive(), false);
}

TEST_F(ServerTest, InputRoute) {
  std::vector<std::string> typed;
  auto post = [&](const std::string& body) { return PostJson("api/stdin", body); };
  auto expect = [&](httplib::Result r, int status, const std::string& body) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, status);
    EXPECT_EQ(r->body, body);
  };
  expect(Get("api/stdin"), 405, "POST erwartet\n");
  expect(post(R"({"line":"x"})"), 409, "kein frage() offen\n");
  srv.MarkInputRequested();
  expect(post(R"({"line":"x"})"), 503, "kein Runner registriert\n");
  srv.SetStdinHandler([&](const std::string& line) -> base::Result<void> {
    if (line == "kaputt") return base::Error("Rohr zu");
    typed.push_back(line);
    return {};
  });
  auto bad = post("{nope");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  EXPECT_EQ(bad->body.rfind("ungültiges JSON: ", 0), 0u);
  expect(post(R"({"line":"kaputt"})"), 502, "stdin-Schreibfehler: Rohr zu\n");
  expect(post(std::string(70000, ' ')), 400, "Body-Lesefehler: Anfrage-Body ist zu groß\n");
  expect(post(R"({"line":"Bo"})"), 204, "");
  EXPECT_EQ(typed, std::vector<std::string>{"Bo"});
}

TEST_F(ServerTest, RequestsWithoutTokenOrFromElsewhereAreRefused) {
  srv.MarkInputRequested();
  srv.SetStdinHandler([](const std::string&) -> base::Result<void> { return {}; });
  const std::string self = "http://127.0.0.1:" + std::to_string(port);
  struct Case {
    std::string name, method, path, body, type;
    httplib::Headers headers;
    int status;
  };
  const std::string wrong = "/" + std::string(32, '0') + "/";
  const Case cases[] = {
      {"no token", "GET", "/api/lines", "", "", {}, 403},
      {"no token, page", "GET", "/", "", "", {}, 403},
      {"wrong token", "GET", wrong + "api/lines", "", "", {}, 403},
      {"token prefix only", "GET", prefix.substr(0, 10) + "/api/lines", "", "", {}, 403},
      {"foreign host",
       "GET",
       prefix + "api/lines",
       "",
       "",
       {{"Host", "evil.test:" + std::to_string(port)}},
       403},
      {"localhost name",
       "GET",
       prefix + "api/lines",
       "",
       "",
       {{"Host", "localhost:" + std::to_string(port)}},
       403},
      {"foreign origin",
       "POST",
       prefix + "api/stdin",
       R"({"line":"x"})",
       "application/json",
       {{"Origin", "http://evil.test"}},
       403},
      {"form post",
       "POST",
       prefix + "api/stdin",
       "line=x",
       "application/x-www-form-urlencoded",
       {},
       415},
      {"text post", "POST", prefix + "api/stdin", R"({"line":"x"})", "text/plain", {}, 415},
      {"own origin",
       "POST",
       prefix + "api/stdin",
       R"({"line":"x"})",
       "application/json",
       {{"Origin", self}},
       204},
      {"json with charset",
       "POST",
       prefix + "api/stdin",
       R"({"line":"x"})",
       "application/json; charset=utf-8",
       {},
       204},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.headers = c.headers;
    if (!c.type.empty()) req.set_header("Content-Type", c.type);
    req.body = c.body;
    auto res = client->send(req);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.status == 403) {
      EXPECT_EQ(res->body.find("Brumo"), std::string::npos);
    }
  }
}

TEST(ServerStore, KeepsTheNewestMillionPastTwoMillion) {
  Server srv{std::vector<std::string>()};
  srv.Reset();
  for (int64_t i = 0; i < 2000001; ++i) srv.AppendLine("l", "stdout");
  ASSERT_TRUE(srv.Start());
  auto url = *srv.Start();
  size_t slash = url.find('/', 7);
  httplib::Client client("127.0.0.1", std::stoi(url.substr(17, slash - 17)));
  client.set_read_timeout(std::chrono::seconds(60));
  auto res = client.Get(url.substr(slash) + "api/lines?from=2000000");
  ASSERT_TRUE(res);
  Json r = testing::BodyJson(res->body);
  EXPECT_EQ(r["total"], 2000001);
  EXPECT_EQ(r["firstStored"], 1000001);
  EXPECT_EQ(r["lines"].size(), 1u);
  // A viewer far behind starts again at the first stored line: the answer
  // holds every stored line (only counted here, not decoded).
  res = client.Get(url.substr(slash) + "api/lines?from=5");
  ASSERT_TRUE(res);
  size_t count = 0;
  for (size_t at = res->body.find("{\"t\":"); at != std::string::npos;
       at = res->body.find("{\"t\":", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1000000u);
}

}  // namespace
}  // namespace brumo::ide::outputweb
