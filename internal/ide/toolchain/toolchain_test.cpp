// The toolchain service against fake `brumo toolchain` commands and the
// real one.
#include "internal/ide/toolchain/toolchain.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/recording_context.h"
#include "internal/ide/test_util.h"

#include <gtest/gtest.h>

#include <thread>

namespace brumo::ide::toolchain {
namespace {

// Puts shell scripts in the place of the brumo program and checks what the service makes of their
// output and exit status. Calls go through the dispatcher as the page's would, and a recording
// context collects the progress events, which Progress returns in a form that compares with a list
// of statuses. One check runs whatever brumo the search path holds before the first script
// replaces it.
class ToolchainTest : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    svc.SetContext(&ctx);
    Bind(d, svc);
  }
  base::Result<Json> Call(const std::string& name) {
    return d.Call("toolchain.Service." + name, Json::array());
  }
  std::vector<Json> Progress() {
    std::vector<Json> out;
    for (const Event& e : ctx.EventsNamed("toolchain:progress")) out.push_back(e.Payload);
    return out;
  }
  RecordingContext ctx;
  Service svc;
  Dispatcher d;
};

Json status(const std::string& phase, int64_t percent, const std::string& message) {
  return Json{{"phase", phase}, {"percent", percent}, {"message", message}};
}

TEST(ParseStatus, OnlyObjectsOfTheRightShape) {
  EXPECT_EQ(*ParseStatus("  {\"phase\":\"done\",\"percent\":100,\"message\":\"ok\"} "),
            status("done", 100, "ok"));
  EXPECT_EQ(*ParseStatus("{\"phase\":\"skip\"}"), status("skip", 0, ""));
  // "[1]" is JSON but no object, "{kaputt" begins like one but does not parse, and the last two
  // have a key of the wrong type.
  for (const char* bad : {"", "text", "[1]", "{kaputt", "{\"percent\":\"x\"}", "{\"phase\":1}"}) {
    EXPECT_FALSE(ParseStatus(bad)) << bad;
  }
  EXPECT_TRUE(Ready(status("skip", 100, "")));
  EXPECT_FALSE(Ready(status("error", -1, "")));
}

TEST_F(ToolchainTest, VerifyGivesTheLastStatusOrMissing) {
  // The real brumo answers with its one status line: ready through a bundle
  // or the system's clang-22, or not installed.
  const Json real = *Call("Verify");
  // The machine decides which phase comes, so both outcomes pass.
  EXPECT_TRUE(real["phase"] == "done" || real["phase"] == "error") << real.dump();
  EXPECT_FALSE(TextField(real, "message").empty());
  FakeBrumo("echo kein status\nexit 1\n");
  EXPECT_EQ(*Call("Verify"), status("missing", -1, "Toolchain-Status unbekannt"));
  FakeBrumo(
      "echo '{\"phase\":\"verify\",\"percent\":5,\"message\":\"a\"}'\n"
      "echo kein status\n"
      "echo '{\"phase\":\"done\",\"percent\":100,\"message\":\"Toolchain OK\"}'\n"
      "exit 1\n");
  // The plain line in between is skipped, and neither the earlier status nor exit status 1 changes
  // the result.
  EXPECT_EQ(*Call("Verify"), status("done", 100, "Toolchain OK"));
  (void)platform::SetEnv("PATH", "/nonexistent");
  EXPECT_EQ(
      *Call("Verify"),
      status("missing", -1, "brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen"));
  // Verify hands back its status and emits none, not even when brumo is not found.
  EXPECT_TRUE(Progress().empty());
}

TEST_F(ToolchainTest, InstallPassesEveryStatusThenTheError) {
  FakeBrumo(
      "echo '{\"phase\":\"download\",\"percent\":0,\"message\":\"Lade\"}'\n"
      "echo '{\"phase\":\"download\",\"percent\":50,\"message\":\"Lade 50%\"}'\n"
      "echo '  Download kaputt  ' >&2\n"
      "exit 1\n");
  auto r = Call("Install");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Text(), "exit status 1");
  // The error comes after the statuses, with the blanks around the child's text trimmed; the exit
  // status is in the returned error alone.
  EXPECT_EQ(Progress(),
            (std::vector<Json>{status("download", 0, "Lade"), status("download", 50, "Lade 50%"),
                               status("error", -1, "Download kaputt")}));
}

TEST_F(ToolchainTest, InstallSucceedsOnSkipEvenWithAFailingStatus) {
  FakeBrumo("echo '{\"phase\":\"skip\",\"percent\":100,\"message\":\"bereits\"}'\nexit 1\n");
  EXPECT_TRUE(Call("Install"));
  // The skip status is the whole record: success adds no event of its own.
  EXPECT_EQ(Progress(), std::vector<Json>{status("skip", 100, "bereits")});
}

TEST_F(ToolchainTest, CancelEndsTheInstaller) {
  // With exec, sleep takes the place of the shell, so the process that is killed is the one
  // holding the pipes open. A separate sleep could keep the readers waiting for the full 60
  // seconds.
  FakeBrumo("echo '{\"phase\":\"download\",\"percent\":0,\"message\":\"Lade\"}'\nexec sleep 60\n");
  std::thread install([&] {
    auto r = Call("Install");
    EXPECT_FALSE(r);
  });
  // The first event means that the child runs and is stored in cmd, so Cancel has something to
  // kill.
  ASSERT_TRUE(ctx.WaitFor("toolchain:progress"));
  ASSERT_TRUE(Call("Cancel"));
  install.join();
  // The killed child wrote nothing to stderr and its last phase was "download", so Install fails
  // with the fallback text.
  EXPECT_EQ(Progress().back(), status("error", -1, "Installation der Toolchain fehlgeschlagen"));
  ASSERT_TRUE(Call("Cancel"));  // nothing runs any more
}

TEST_F(ToolchainTest, InstallWithoutBrumo) {
  (void)platform::SetEnv("PATH", "/nonexistent");
  EXPECT_FALSE(Call("Install"));
  // The search fails before a child is started, and its error text becomes the one event.
  EXPECT_EQ(Progress(), std::vector<Json>{status(
                            "error", -1,
                            "brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen")});
}

}  // namespace
}  // namespace brumo::ide::toolchain
