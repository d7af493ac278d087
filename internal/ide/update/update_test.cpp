// The update check against a loopback HTTPS server with a certificate made
// for the test, and the version comparison.
#include "internal/ide/update/update.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/test_util.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brumo::ide::update {
namespace {

// Checks the version comparison by itself and then the whole update check against a real TLS
// server on the loopback address. For each fixture test a fresh certificate is made and a server
// started on its own thread; a test sets what the server answers and then asks through the
// service. The answer fields must be set before the request, since the handler reads them on the
// server's side. The expected results depend on the running version in version.h.
TEST(CompareVersions, AgainstTheRunningVersion) {
  struct Case {
    std::string v;
    int want;  // compared with 0.10.2
  };
  // " v0.11 " reads as 0.11.0 and is newer; "0.10" reads as 0.10.0 and "0.10.2-beta" as 0.10.0,
  // both older; "x.y" reads as 0.0.0.
  const Case cases[] = {
      {"0.10.10", 1}, {" v0.11 ", 1}, {"0.10", -1},   {"0.10.2-beta", -1},
      {"0.10.2", 0},  {"1.2.3.4", 1}, {"0.9.99", -1}, {"x.y", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(CompareVersions(c.v, "0.10.2"), c.want);
  }
  // The third part keeps ".4" and does not read: 1.2.3.4 counts as 1.2.0.
  EXPECT_EQ(CompareVersions("1.2.0", "1.2.3.4"), 0);
}

class UpdateTest : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    cert = root + "/cert.pem";
    key = root + "/key.pem";
    platform::ProgramSpec spec;
    // Needs the openssl program. The address stands in subjectAltName because the client connects
    // by IP address and checks the certificate against it.
    spec.Args = {"openssl",  "req",
                 "-x509",    "-newkey",
                 "rsa:2048", "-nodes",
                 "-keyout",  key,
                 "-out",     cert,
                 "-days",    "1",
                 "-subj",    "/CN=127.0.0.1",
                 "-addext",  "subjectAltName=IP:127.0.0.1"};
    auto made = platform::RunProgram(spec);
    ASSERT_TRUE(made && made->ExitCode == 0);
    server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    ASSERT_TRUE(server->is_valid());
    server->Get("/download/latest.json", [this](const httplib::Request&, httplib::Response& res) {
      // 1500 ms is well past the 500 ms that Check allows, so the client gives up first.
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.status = status;
      res.set_content(body, "application/json");
    });
    // The system picks a free port, so runs side by side do not collide. Binding comes before the
    // thread starts, so the port is known here.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // stop() lets listen_after_bind return, without which join would wait forever. The thread must
    // be joined before the members it uses are destroyed.
    server->stop();
    thread.join();
    ScratchTest::TearDown();
  }
  // Goes through the dispatcher, so the binding is tested along with the service. An empty host
  // means the fixture's own server.
  Json Check(std::string host = "") {
    Settings s;
    s.Host = host.empty() ? "https://127.0.0.1:" + std::to_string(port) : host;
    s.CaFile = cert;
    s.Timeout = std::chrono::milliseconds(500);
    Service svc(s);
    Dispatcher d;
    Bind(d, svc);
    return *d.Call("update.Service.Check", Json::array());
  }

  std::string cert, key;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;
  // Atomic because the test writes them while the server's threads may read them.
  std::atomic<int> status = 200;
  std::atomic<bool> slow = false;
  std::string body;
};

const Json NotAvailable = {
    {"available", false}, {"version", ""}, {"url", ""}, {"notes", ""}, {"released", ""}};

TEST_F(UpdateTest, ANewerVersionIsAvailable) {
  // The unknown field "x" must not show up in the answer. "0.10.10" has to stay newer than the
  // running version, so raising that version beyond it calls for a new value here.
  body = R"({"version":"0.10.10","url":"https://x.test/dl","notes":"Neu","released":"2026","x":1})";
  EXPECT_EQ(Check(), (Json{{"available", true},
                           {"version", "0.10.10"},
                           {"url", "https://x.test/dl"},
                           {"notes", "Neu"},
                           {"released", "2026"}}));
}

TEST_F(UpdateTest, OnlyHttpsAddressesPass) {
  // The delimiter j is needed because the text itself contains a closing parenthesis followed by a
  // quote, which would end a plain raw string.
  body = R"j({"version":"1.0","url":"javascript:alert(1)"})j";
  Json info = Check();
  EXPECT_EQ(info["available"], true);
  EXPECT_EQ(info["url"], "");
  body = R"({"version":"1.0","url":"http://x.test/dl"})";
  EXPECT_EQ(Check()["url"], "");
  // A release host without TLS is not asked at all.
  EXPECT_EQ(Check("http://127.0.0.1:" + std::to_string(port)), NotAvailable);
}

TEST_F(UpdateTest, EveryOtherOutcomeIsNotAvailable) {
  struct Case {
    std::string name, body;
    int status;
    bool slow;
  };
  // The slow case stands last: its handler wakes after the client has given up and still reads
  // body, so a later write to body would race with it.
  const Case cases[] = {
      {"same version", R"({"version":"0.10.2"})", 200, false},
      {"older", R"({"version":"v0.9"})", 200, false},
      {"empty version", R"({"url":"https://x"})", 200, false},
      {"404", R"({"version":"9.0"})", 404, false},
      {"not JSON", "<html>", 200, false},
      {"version of another type", R"({"version":9})", 200, false},
      {"too slow", R"({"version":"9.0"})", 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body = c.body;
    status = c.status;
    slow = c.slow;
    EXPECT_EQ(Check(), NotAvailable);
  }
}

TEST_F(UpdateTest, AnUntrustedCertificateIsNotAvailable) {
  body = R"({"version":"9.0"})";
  Settings s;
  s.Host = "https://127.0.0.1:" + std::to_string(port);
  // This file is never made, so the server's certificate finds no trust. The body offers a newer
  // version, so only the failed TLS handshake can lead to the expected result.
  s.CaFile = root + "/nothing.pem";
  Service svc(s);
  EXPECT_EQ(svc.Check(), NotAvailable);
}

}  // namespace
}  // namespace brumo::ide::update
