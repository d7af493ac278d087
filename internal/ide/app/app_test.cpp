// The wired application: every bound method, the start-up file, and a run
// whose output reaches both the events and the output server, with a line
// typed in the viewer reaching the program.
#include "internal/ide/app/app.h"

#include "internal/ide/recording_context.h"
#include "internal/ide/test_util.h"

#include <httplib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace brumo::ide::app {
namespace {

// Drives a whole App through its dispatcher, by method name and JSON arguments as the page does,
// with a recording context where events, dialogs or window calls matter. The tests go from the
// list of bound names through refused addresses and links to the start-up path, and end with a
// complete run that crosses runner, events and output server. Each App gets the empty browser list
// of NoBrowser(), and files are created below the scratch folder root.
class AppTest : public testing::ScratchTest {
 protected:
  Options NoBrowser() {
    Options o;
    o.Browsers = {};
    return o;
  }
};

TEST_F(AppTest, BindsEveryServiceMethod) {
  App app("", NoBrowser());
  // The comparison covers order as well as content, and the names stand in alphabetical order. A
  // newly bound method has to be inserted at its sorted place, or the test fails even though the
  // binding works.
  const std::vector<std::string> want = {"files.Files.OpenFileDialog",
                                         "files.Files.ReadFile",
                                         "files.Files.SaveFileDialog",
                                         "files.Files.WriteFile",
                                         "linter.Linter.CheckCode",
                                         "main.App.StartupFile",
                                         "main.App.Version",
                                         "outputweb.Server.AppendLine",
                                         "outputweb.Server.AppendLines",
                                         "outputweb.Server.ClearInputRequested",
                                         "outputweb.Server.IsActive",
                                         "outputweb.Server.IsViewerAliveWithin",
                                         "outputweb.Server.MarkInputRequested",
                                         "outputweb.Server.Open",
                                         "outputweb.Server.Push",
                                         "outputweb.Server.Reset",
                                         "outputweb.Server.SetFinished",
                                         "runner.Runner.BuildFileToDist",
                                         "runner.Runner.Cancel",
                                         "runner.Runner.LocateBrumo",
                                         "runner.Runner.RunBuildFileStreaming",
                                         "runner.Runner.RunCodeBuildStreaming",
                                         "runner.Runner.RunCodeStreaming",
                                         "runner.Runner.RunFileStreaming",
                                         "runner.Runner.SendInput",
                                         "runner.Runner.ShowInFolder",
                                         "shell.Window.Minimise",
                                         "shell.Window.OpenURL",
                                         "shell.Window.Quit",
                                         "shell.Window.StartDrag",
                                         "shell.Window.ToggleMaximise",
                                         "symbols.Symbols.Invalidate",
                                         "symbols.Symbols.ListUserModuleSymbols",
                                         "toolchain.Service.Cancel",
                                         "toolchain.Service.Install",
                                         "toolchain.Service.Verify",
                                         "update.Service.Check",
                                         "workspace.Workspace.CreateDir",
                                         "workspace.Workspace.CreateFile",
                                         "workspace.Workspace.Delete",
                                         "workspace.Workspace.ListDir",
                                         "workspace.Workspace.OpenWorkspaceDialog",
                                         "workspace.Workspace.Rename",
                                         "workspace.Workspace.Root",
                                         "workspace.Workspace.Search",
                                         "workspace.Workspace.SearchIn",
                                         "workspace.Workspace.SetRoot"};
  EXPECT_EQ(app.Methods().Names(), want);
  // The version is written out here, so it has to change together with ide::Version.
  EXPECT_EQ(*app.Methods().Call("main.App.Version", Json::array()), "0.10.2");
}

// Addresses of the update answer come from outside: only web addresses
// reach the system's handler.
TEST_F(AppTest, OpenURLTakesWebAddressesOnly) {
  App app("", NoBrowser());
  RecordingContext ctx;
  app.Startup(&ctx);
  EXPECT_TRUE(app.Methods().Call("shell.Window.OpenURL", Json::array({"https://x.invalid/a"})));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "smb://h/s", ""}) {
    SCOPED_TRACE(bad);
    auto r = app.Methods().Call("shell.Window.OpenURL", Json::array({bad}));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), "nur http- und https-Adressen werden geöffnet");
  }
  // Exactly one recorded address proves that the refused calls stopped in the binding and did not
  // reach the context before their error was returned.
  EXPECT_EQ(ctx.URLs(), std::vector<std::string>{"https://x.invalid/a"});
  EXPECT_TRUE(app.Methods().Call("shell.Window.StartDrag", Json::array({10, 20})));
  // Text where a number belongs is an error: both coordinates are converted before the context is
  // asked to move anything.
  EXPECT_FALSE(app.Methods().Call("shell.Window.StartDrag", Json::array({"x", 20})));
}

// One rule for links that lead out of the workspace: a file link is
// refused by the file service (open, Strg+S and auto-save, "Speichern
// unter") as a folder link is by ListDir. Before, the file behind the link
// was opened and written through it.
TEST_F(AppTest, FileLinksOutOfTheWorkspaceAreRefusedAsFolderLinksAre) {
  App app("", NoBrowser());
  RecordingContext ctx;
  app.Startup(&ctx);
  auto call = [&](const std::string& method, Json args) {
    return app.Methods().Call(method, std::move(args));
  };
  const std::string ws = root + "/ws";
  Write("outside/x.brm", "draussen");
  Write("ws/sub/a.brm", "drinnen");
  // The root is set before the links are made and used, because "inside" and "outside" have a
  // meaning only relative to an open workspace.
  ASSERT_TRUE(call("workspace.Workspace.SetRoot", {ws}));
  // Relative link targets are resolved from the folder that holds the link: "../outside/x.brm" in
  // ws means root/outside/x.brm, while "sub/a.brm" stays within ws.
  ASSERT_EQ(::symlink("../outside/x.brm", (ws + "/x.brm").c_str()), 0);
  ASSERT_EQ(::symlink("../outside", (ws + "/ordner").c_str()), 0);
  ASSERT_EQ(::symlink("sub/a.brm", (ws + "/innen.brm").c_str()), 0);
  const std::string out = "Pfad liegt außerhalb des Workspace";
  struct Case {
    std::string method;
    Json args;
  };
  // The table reaches the outside file by a direct link, through a linked folder and by a dialog
  // answer, and also lists the linked folder itself. All of them must give the same text, so the
  // file and workspace services cannot drift apart.
  const Case refused[] = {
      {"files.Files.ReadFile", {ws + "/x.brm"}},
      {"files.Files.WriteFile", {ws + "/x.brm", "neu"}},
      {"files.Files.ReadFile", {ws + "/ordner/x.brm"}},
      {"files.Files.WriteFile", {ws + "/ordner/x.brm", "neu"}},
      {"files.Files.SaveFileDialog", {"x.brm", "neu"}},
      {"workspace.Workspace.ListDir", {ws + "/ordner"}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.method + " " + c.args.dump());
    // The path under test is the user's answer and not an argument, so it has to be queued before
    // the call that opens the dialog.
    if (c.method == "files.Files.SaveFileDialog") {
      ctx.QueueDialogAnswer(std::optional<std::string>(ws + "/x.brm"));
    }
    auto r = call(c.method, c.args);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), out);
  }
  // Three of the refused calls tried to store "neu". The old text shows that each was refused
  // before the file was opened for writing, not after it had been emptied.
  EXPECT_EQ(Read(root + "/outside/x.brm"), "draussen");
  // A link inside the workspace, and a file outside it opened by name (the
  // open dialog), still pass.
  auto inside = call("files.Files.ReadFile", {ws + "/innen.brm"});
  ASSERT_TRUE(inside);
  EXPECT_EQ((*inside)["content"], "drinnen");
  EXPECT_TRUE(call("files.Files.WriteFile", {ws + "/innen.brm", "neu"}));
  // Writing through the inner link changes the file it points to, which is read here under its
  // real name.
  EXPECT_EQ(Read(ws + "/sub/a.brm"), "neu");
  EXPECT_TRUE(call("files.Files.ReadFile", {root + "/outside/x.brm"}));
}

TEST_F(AppTest, StartupFile) {
  // The capital extension checks that letter case is ignored for the comparison and yet kept in
  // the returned path.
  std::string brm = Write("spiel.BRM", "");
  Write("notiz.txt", "");
  // A folder with a fitting extension: the name alone must not be enough, the path has to be a
  // regular file too.
  ASSERT_TRUE(platform::MakeDir(root + "/ordner.brm", 0755));
  struct Case {
    std::vector<std::string> args;
    std::string want;
  };
  // The second row shows that only the first argument counts; a further one is ignored. The last
  // row has the program name alone, so argc is 1 and argv[1] is not read.
  const Case cases[] = {
      {{"brumo-ide", brm}, brm},
      {{"brumo-ide", brm, "x.brm"}, brm},
      {{"brumo-ide", root + "/notiz.txt"}, ""},
      {{"brumo-ide", root + "/ordner.brm"}, ""},
      {{"brumo-ide", root + "/fehlt.brm"}, ""},
      {{"brumo-ide"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    // The cast only fits the char** signature: StartupFileArg copies the argument and does not
    // write through the pointer. c.args outlives argv, so the pointers stay valid.
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    std::string got = StartupFileArg(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(got, c.want);
    App app(got, NoBrowser());
    EXPECT_EQ(*app.Methods().Call("main.App.StartupFile", Json::array()), c.want);
  }

  // A name that is not UTF-8 (Latin-1 here) would reach the page with
  // U+FFFD in it and name no file: the page is told why instead.
  std::string odd = Write("gr\374n.brm", "sag 1\n");
  std::vector<char*> argv = {const_cast<char*>("brumo-ide"), odd.data()};
  std::string got = StartupFileArg(2, argv.data());
  // StartupFileArg passes the name on unchanged, since the encoding is judged later by
  // App::StartupFile. Octal 374 is the byte 0xFC, which does not occur in valid UTF-8.
  EXPECT_EQ(got, odd);
  App app(got, NoBrowser());
  auto refused = app.Methods().Call("main.App.StartupFile", Json::array());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().Text(),
            "Datei kann nicht geöffnet werden: ihr Pfad ist nicht in UTF-8 kodiert (" + odd + ")");
}

TEST_F(AppTest, OutputReachesEventsAndViewerAndViewerInputReachesTheProgram) {
  // Declared before app and so destroyed after it: the destructor of app shuts the runner down,
  // and the runner was given this context.
  RecordingContext ctx;
  App app("", NoBrowser());
  app.Startup(&ctx);
  auto url = app.Methods().Call("outputweb.Server.Open", Json::array());
  ASSERT_TRUE(url);
  std::string address = *url;
  size_t slash = address.find('/', 7);
  httplib::Client client("127.0.0.1", std::stoi(address.substr(17, slash - 17)));
  const std::string prefix = address.substr(slash);

  std::string file =
      Write("frage.brm", "sag \"Hallo\"\nnimm n = frage(\"Name? \")\nsag \"Hi {n}\"\n");
  ASSERT_TRUE(app.Methods().Call("runner.Runner.RunFileStreaming", {file}));
  // Waiting for the program's question fixes the moment of the first look: "Hallo" has been
  // printed and the run is held until a line arrives.
  ASSERT_TRUE(ctx.WaitFor("brumo:input-requested"));
  Json lines = testing::BodyJson(client.Get(prefix + "api/lines")->body);
  EXPECT_EQ(lines["runID"], 1);
  EXPECT_EQ(lines["inputRequested"], true);
  // The program's first output is entry 1, not 0, because another entry precedes it.
  EXPECT_EQ(lines["lines"][1], (Json{{"t", "Hallo"}, {"k", "stdout"}}));
  auto typed = client.Post(prefix + "api/stdin", R"({"line":"Bo"})", "application/json");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->status, 204);
  ASSERT_TRUE(ctx.WaitFor("brumo:finished"));
  EXPECT_EQ(ctx.EventsNamed("brumo:input-consumed").size(), 1u);
  // Shutdown ends the runner but leaves the output server running, so the viewer can still fetch
  // the finished run afterwards.
  app.Shutdown();
  // from=3 skips entries 0 to 2, which leaves just the line printed after the input.
  lines = testing::BodyJson(client.Get(prefix + "api/lines?from=3")->body);
  EXPECT_EQ(lines["lines"], Json::array({{{"t", "Hi Bo"}, {"k", "stdout"}}}));
  EXPECT_EQ(lines["finished"], true);
  EXPECT_EQ(lines["exitCode"], 0);
  EXPECT_EQ(lines["inputRequested"], false);
}

}  // namespace
}  // namespace brumo::ide::app
