// The run control against the real brumo, and small fake programs for the
// edge cases that brumo itself never shows.
#include "internal/ide/runner/runner.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/recording_context.h"
#include "internal/ide/test_util.h"
#include "internal/platform/child.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace brumo::ide::runner {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// These cases drive the run control through its bound call names and check what it reports on two
// channels: events in a recording context and calls on a line sink. A case writes a script into
// the scratch folder, starts it, and waits for the finished event before reading results, because
// output arrives from background threads. For the same reason the sink locks its list and hands
// out copies. Some cases swap `brumo` for a shell script to force exit codes and byte streams.
// Where a temporary copy goes only after the finished event, Shutdown is called before looking for
// leftovers.
class RecordingSink : public LineSink {
 public:
  void OnRunStart() override { add("start"); }
  void OnStdoutLine(const std::string& l) override { add("out:" + l); }
  void OnStderrLine(const std::string& l) override { add("err:" + l); }
  void OnInputRequested() override { add("input-requested"); }
  void OnInputConsumed() override { add("input-consumed"); }
  // The duration is dropped because it varies from run to run, which would make exact comparison
  // impossible.
  void OnRunEnd(int64_t code, int64_t) override { add("end:" + std::to_string(code)); }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mu);
    return calls;
  }

 private:
  void add(std::string s) {
    std::lock_guard<std::mutex> lock(mu);
    calls.push_back(std::move(s));
  }
  std::mutex mu;
  std::vector<std::string> calls;
};

class RunnerTest : public testing::ScratchTest {
 protected:
  // The base fixture comes first because the cases rely on its scratch folder; context and sink
  // are set before any call can start a child.
  void SetUp() override {
    ScratchTest::SetUp();
    runner.SetContext(&ctx);
    runner.SetLineSink(&sink);
    Bind(d, runner);
  }
  // Going through the dispatcher also covers the bound names and the decoding of arguments; args
  // is an array with one entry per parameter.
  base::Result<Json> Call(const std::string& name, Json args = Json::array()) {
    return d.Call("runner.Runner." + name, args);
  }
  // Every event name in order, a batch as one entry per line (how lines
  // group into batches depends on timing).
  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    for (const Event& e : ctx.Events()) {
      if (e.Name == "brumo:stdout-batch" || e.Name == "brumo:stderr-batch") {
        // The brackets make the edges of a line visible, so the prompt's trailing space shows in
        // "std:[Name? ]".
        std::string s = e.Name == "brumo:stdout-batch" ? "std:" : "err:";
        for (const Json& l : e.Payload["lines"])
          out.push_back(s + "[" + l.get<std::string>() + "]");
      } else {
        out.push_back(e.Name);
      }
    }
    return out;
  }
  // Takes the last finished event, so a case that starts a second run clears the context first;
  // otherwise the earlier run's result could be taken for the new one.
  Json Finished() {
    EXPECT_TRUE(ctx.WaitFor("brumo:finished"));
    return ctx.EventsNamed("brumo:finished").back().Payload;
  }

  // The order of these members matters: they are destroyed in reverse, so the runner ends its
  // child while the context and sink it points to still exist.
  RecordingContext ctx;
  RecordingSink sink;
  Runner runner;
  Dispatcher d;
};

TEST_F(RunnerTest, RunsWithInputSnapshotAndFinish) {
  std::string file = Write("w/gruss.brm",
                           "sag \"Hallo\"\n"
                           "nimm name = frage(\"Name? \")\n"
                           "sag \"Hi {name}\"\n");
  ASSERT_TRUE(Call("RunFileStreaming", {file}));
  ASSERT_TRUE(ctx.WaitFor("brumo:input-requested"));
  // The child is still waiting here, so the prompt must have been passed on as a line of its own
  // ahead of the request.
  EXPECT_THAT(Trace(), ElementsAre("std:[=== Tree-Walker (Variablen-Modus) ===]", "std:[Hallo]",
                                   "std:[Name? ]", "brumo:input-requested"));
  ASSERT_TRUE(Call("SendInput", {"Bo"}));
  Json fin = Finished();
  EXPECT_EQ(fin["exit_code"], 0);
  EXPECT_EQ(fin["cancelled"], false);
  EXPECT_EQ(fin["brumo_binary"], BRUMO_TEST_BRUMO);
  EXPECT_TRUE(fin["duration_ms"].is_number_integer());
  auto trace = Trace();
  // "consumed" must precede "Hi Bo" even though the input is sent from another thread than the one
  // reading output; the variables come after the last line and before the finish.
  EXPECT_THAT(trace, ElementsAre("std:[=== Tree-Walker (Variablen-Modus) ===]", "std:[Hallo]",
                                 "std:[Name? ]", "brumo:input-requested", "brumo:input-consumed",
                                 "std:[Hi Bo]", "brumo:variables", "brumo:finished"));
  Json vars = ctx.EventsNamed("brumo:variables")[0].Payload["vars"];
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0]["name"], "name");
  EXPECT_EQ(vars[0]["value"], "\"Bo\"");
  // The origin is the declaration's place in the script: `nimm name` starts the second line.
  EXPECT_EQ(vars[0]["origin"], (Json{{"line", 2}, {"column", 1}}));
  for (const char* key : {"type", "size", "konstante"}) EXPECT_TRUE(vars[0].contains(key));
  // The sink sees the same order as the events, but line by line and with no call for the
  // variables.
  EXPECT_THAT(sink.Calls(),
              ElementsAre("start", "out:=== Tree-Walker (Variablen-Modus) ===", "out:Hallo",
                          "out:Name? ", "input-requested", "input-consumed", "out:Hi Bo", "end:0"));
}

TEST_F(RunnerTest, CancelSecondStartAndInputWithoutChild) {
  // With no child, input is an error because the line would be lost, while a cancel has simply
  // nothing to do.
  auto none = Call("SendInput", {"x"});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text(), "kein laufender Prozess — SendInput verworfen");
  EXPECT_TRUE(Call("Cancel"));  // nothing runs: no error

  // The endless loop guarantees that the first run is still alive when the second start is tried.
  std::string file = Write("loop.brm", "sag \"los\"\nsolange wahr {\n}\n");
  ASSERT_TRUE(Call("RunFileStreaming", {file}));
  auto second = Call("RunFileStreaming", {file});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().Text(), "ein Programm läuft bereits — bitte zuerst abbrechen");
  ASSERT_TRUE(Call("Cancel"));
  Json fin = Finished();
  // A killed child reports -1 whoever killed it; only the cancelled flag tells a cancel from a
  // crash.
  EXPECT_EQ(fin["exit_code"], -1);
  EXPECT_EQ(fin["cancelled"], true);
  // The refused second start must not add a finished event of its own.
  EXPECT_EQ(ctx.EventsNamed("brumo:finished").size(), 1u);
}

// A zero byte in a path ran, built or showed the file named by the part
// before it and answered ok; every method that takes a path refuses it, as
// the file services do, and starts nothing.
TEST_F(RunnerTest, PathsWithAZeroByteAreRefused) {
  // The file named by the part before the zero byte exists, so a method that cut the path short
  // would succeed instead of failing.
  Write("w/a.brm", "sag \"a\"\n");
  // The explicit length carries the string past the zero byte: 8 bytes of "/w/a.brm", the zero, 5
  // of "x.brm" and the literal's closing zero make 15. Without it the string would end at
  // "/w/a.brm".
  const std::string bad = root + std::string("/w/a.brm\0x.brm", 15);
  const std::string want = "ungültiger Pfad: " + bad + ": Invalid argument";
  struct Case {
    std::string method;
    Json args;
  };
  const Case cases[] = {
      {"RunFileStreaming", {bad}},          {"RunBuildFileStreaming", {bad}},
      {"BuildFileToDist", {bad}},           {"ShowInFolder", {bad}},
      {"RunCodeStreaming", {"sag 1", bad}}, {"RunCodeBuildStreaming", {"sag 1", bad}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto r = Call(c.method, c.args);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), want);
  }
  // The refusal comes before any side effect: no event, no start call on the sink and no "dist"
  // folder.
  EXPECT_TRUE(ctx.Events().empty());
  EXPECT_TRUE(sink.Calls().empty());
  EXPECT_EQ(platform::StatPath(root + "/w/dist"), platform::FileKind::Missing);
  // The child start refuses it too, whoever asks.
  platform::ChildSpec spec;
  spec.Args = {"/bin/true", bad};
  auto started = platform::Child::Start(spec);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().Cause.Text(), "fork/exec /bin/true: Invalid argument");
}

TEST_F(RunnerTest, ExitCodesOfTheChild) {
  struct Case {
    std::string name, script;
    int64_t want;
  };
  // An empty script means the real `brumo` runs the file, whose uncaught `wirf` gives status 1.
  const Case cases[] = {
      {"status 3", "exit 3\n", 3},
      {"killed by a signal", "kill -9 $$\n", -1},
      {"runtime error of brumo", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx.Clear();
    // A runner keeps the path of `brumo` after its first hit, so each case needs a new one to
    // notice the changed PATH. It has no line sink, which is allowed.
    Runner r;
    r.SetContext(&ctx);
    std::string file = Write("e.brm", "wirf \"kaputt\"\n");
    if (!c.script.empty()) FakeBrumo(c.script);
    ASSERT_TRUE(r.RunFileStreaming(file));
    Json fin = Finished();
    EXPECT_EQ(fin["exit_code"], c.want);
    EXPECT_EQ(fin["cancelled"], false);
    (void)platform::SetEnv("PATH", savedPath.value_or(""));
  }
}

TEST_F(RunnerTest, MarkersAndLongLinesFromAFakeProgram) {
  // A snapshot that does not decode is dropped without an event or a line;
  // an input marker inside a line splits it; a 1 MiB line arrives whole and
  // a longer one in pieces, and the stream is still read to its end.
  FakeBrumo(
      "printf 'a\\n\\036brumo-vars\\036[not json\\n'\n"
      "printf 'Frage\\036brumo-input-request\\036Rest\\n'\n"
      "head -c 1048576 /dev/zero | tr '\\0' x; echo\n"
      "head -c 1048579 /dev/zero | tr '\\0' y; echo\n"
      "echo fehler >&2\n"
      "printf '\\036brumo-vars\\036[{\"name\":\"v\",\"type\":\"Ganz\",\"size\":null,"
      "\"value\":\"1\",\"konstante\":true,\"origin\":null,\"extra\":1,"
      "\"children\":[{\"key\":\"0\",\"type\":\"Ganz\",\"size\":null,\"value\":\"1\","
      "\"more\":2}]}]\\n'\n");
  ASSERT_TRUE(Call("RunFileStreaming", {Write("m.brm", "")}));
  Json fin = Finished();
  EXPECT_EQ(fin["exit_code"], 0);
  std::vector<std::string> out;
  for (const Event& e : ctx.EventsNamed("brumo:stdout-batch")) {
    for (const Json& l : e.Payload["lines"]) out.push_back(l.get<std::string>());
  }
  // Seven lines: the banner, "a", the two halves around the input marker, the whole x line, and
  // the y line in two pieces, since 1048579 bytes are 1048576 plus 3. The broken snapshot adds
  // none.
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[1], "a");
  EXPECT_EQ(out[2], "Frage");
  EXPECT_EQ(out[3], "Rest");
  EXPECT_EQ(out[4], std::string(1048576, 'x'));
  EXPECT_EQ(out[5], std::string(1048576, 'y'));
  EXPECT_EQ(out[6], "yyy");
  EXPECT_EQ(ctx.EventsNamed("brumo:input-requested").size(), 1u);
  auto vars = ctx.EventsNamed("brumo:variables");
  ASSERT_EQ(vars.size(), 1u);
  // "extra" and the child's "more" are gone, so the filter works at both levels; keys the child
  // lacks, such as "origin", are not filled in.
  EXPECT_EQ(vars[0].Payload,
            (Json{{"vars",
                   {{{"name", "v"},
                     {"type", "Ganz"},
                     {"size", nullptr},
                     {"value", "1"},
                     {"konstante", true},
                     {"origin", nullptr},
                     {"children",
                      {{{"key", "0"}, {"type", "Ganz"}, {"size", nullptr}, {"value", "1"}}}}}}}}));
  auto err = ctx.EventsNamed("brumo:stderr-batch");
  ASSERT_EQ(err.size(), 1u);
  EXPECT_EQ(err[0].Payload["lines"], Json::array({"fehler"}));
}

TEST_F(RunnerTest, ManyLinesComeInBatchesOfAtMostAThousand) {
  std::string file = Write("viel.brm", "für i = 1 bis 2500 {\n  sag i\n}\n");
  ASSERT_TRUE(Call("RunFileStreaming", {file}));
  Finished();
  size_t total = 0;
  // Batch sizes depend on timing, so only the limits and the sum are fixed; 2501 lines need at
  // least three batches.
  for (const Event& e : ctx.EventsNamed("brumo:stdout-batch")) {
    EXPECT_GE(e.Payload["lines"].size(), 1u);
    EXPECT_LE(e.Payload["lines"].size(), 1000u);
    total += e.Payload["lines"].size();
  }
  EXPECT_EQ(total, 2501u);  // the banner and every line
}

TEST_F(RunnerTest, BufferRunFindsSiblingModulesAndRemovesItsCopy) {
  Write("proj/helfer.brm", "teile funktion doppelt(x) {\n  gib x * 2\n}\n");
  // This file is never written: the origin path only tells the run which folder to search for
  // modules, and 42 proves that `helfer` was found there.
  std::string origin = root + "/proj/haupt.brm";
  ASSERT_TRUE(Call("RunCodeStreaming", {"nutze helfer\nsag helfer.doppelt(21)\n", origin}));
  Json fin = Finished();
  EXPECT_EQ(fin["exit_code"], 0);
  EXPECT_THAT(Trace(), ::testing::Contains("std:[42]"));
  runner.Shutdown();  // the copy goes after the finished event
  EXPECT_TRUE(TempEntries().empty());
}

// An unsaved tab runs from a private folder of its own, which is also its
// base folder: a module that someone put into the shared temporary folder
// is not found, on either engine.
TEST_F(RunnerTest, UnsavedBufferRunsFromAPrivateFolder) {
  // The planted module lies in the same temporary folder that TempEntries lists, so it is the one
  // entry expected to remain after each run.
  Write("tmp/fremd.brm", "teile funktion f() {\n  gib \"fremd geladen\"\n}\n");
  const std::string code = "nutze fremd\nsag fremd.f()\n";
  for (const char* method : {"RunCodeStreaming", "RunCodeBuildStreaming"}) {
    SCOPED_TRACE(method);
    ctx.Clear();
    ASSERT_TRUE(Call(method, {code, ""}));
    Json fin = Finished();
    EXPECT_NE(fin["exit_code"], 0);
    EXPECT_THAT(Trace(), ::testing::Not(::testing::Contains("std:[fremd geladen]")));
    // Shutdown does not retire the runner; the next pass starts another run on it.
    runner.Shutdown();
    EXPECT_THAT(TempEntries(), ElementsAre("fremd.brm"));
  }
}

TEST_F(RunnerTest, NativeBuildFailureAndSuccess) {
  std::string bad = Write("kaputt.brm", "sag (\n");
  ASSERT_TRUE(Call("RunBuildFileStreaming", {bad}));
  Json fin = Finished();
  EXPECT_EQ(fin["exit_code"], 1);
  EXPECT_EQ(fin["cancelled"], false);
  auto trace = Trace();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "std:[=== Native Build (brumo build) ===]");
  // The last entry is the finished event, so the failure line is the one before it; everything
  // between banner and failure line must be error output.
  EXPECT_THAT(trace[trace.size() - 2], HasSubstr("err:[=== Build fehlgeschlagen ("));
  EXPECT_THAT(trace[trace.size() - 2], HasSubstr("ms) — keine Ausführung ===]"));
  for (size_t i = 1; i + 2 < trace.size(); ++i) EXPECT_EQ(trace[i].substr(0, 4), "err:");
  EXPECT_TRUE(TempEntries().empty());

  ctx.Clear();
  ASSERT_TRUE(Call("RunCodeBuildStreaming", {"sag \"nativ\"\n", ""}));
  fin = Finished();
  EXPECT_EQ(fin["exit_code"], 0);
  // The payload names `brumo` itself, not the program it built.
  EXPECT_EQ(fin["brumo_binary"], BRUMO_TEST_BRUMO);
  trace = Trace();
  EXPECT_THAT(trace, ::testing::Contains("std:[nativ]"));
  bool ok = false;
  for (const std::string& t : trace) ok |= t.find("=== Build OK (") != std::string::npos;
  EXPECT_TRUE(ok);
  runner.Shutdown();
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(RunnerTest, BuildFileToDist) {
  std::string file = Write("p/spiel.brm", "sag 1\n");
  auto out = Call("BuildFileToDist", {file});
  ASSERT_TRUE(out) << out.error().Text();
  // The result goes beside the source, in "dist", without the ".brm" ending.
  EXPECT_EQ(*out, root + "/p/dist/spiel");
  EXPECT_EQ(platform::StatPath(root + "/p/dist/spiel"), platform::FileKind::File);
  EXPECT_EQ(Finished()["exit_code"], 0);

  ctx.Clear();
  // A source without the ending is accepted as a name too, so the failure comes from its contents.
  auto bad = Call("BuildFileToDist", {Write("p/ohne", "sag (\n")});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().Text(), "Build fehlgeschlagen");
  EXPECT_EQ(Finished()["exit_code"], 1);
  EXPECT_EQ(platform::StatPath(root + "/p/dist"), platform::FileKind::Folder);
}

TEST_F(RunnerTest, ShutdownEndsTheChildAndRemovesItsCopy) {
  ASSERT_TRUE(Call("RunCodeStreaming", {"solange wahr {\n}\n", ""}));
  // The copy already exists when the call returns, so it can be counted without waiting.
  ASSERT_EQ(TempEntries().size(), 1u);
  // The copy's folder is the run's own.
  struct stat st {};
  ASSERT_EQ(::stat((tmp + "/" + TempEntries()[0]).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  runner.Shutdown();
  EXPECT_EQ(Finished()["cancelled"], true);
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(RunnerTest, LocateSearchesBesideTheWorkingFolderThenThePath) {
  auto found = Call("LocateBrumo");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, BRUMO_TEST_BRUMO);

  auto wd = platform::WorkingDir();
  ASSERT_TRUE(wd);
  Write("brumo-lang/brumo", "");
  ASSERT_TRUE(platform::MakeDir(root + "/arbeit", 0755));
  ASSERT_TRUE(platform::ChangeDir(root + "/arbeit"));
  // Locate is called directly because LocateBrumo would answer from its cache. The three calls
  // take away one source at a time: the sibling folder wins over PATH, is still found without
  // PATH, and with both gone the search fails.
  auto beside = Locate();
  (void)platform::SetEnv("PATH", "/nonexistent");
  auto again = Locate();
  (void)platform::RemoveAll(root + "/brumo-lang");
  auto none = Locate();
  // The working folder belongs to the whole process, so it is restored before the checks; a
  // failing ASSERT would leave the function early and affect later cases.
  ASSERT_TRUE(platform::ChangeDir(*wd));
  ASSERT_TRUE(beside);
  EXPECT_EQ(*beside, root + "/brumo-lang/brumo");
  ASSERT_TRUE(again);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text(),
            "brumo nicht gefunden — bitte brumo-lang/brumo gebaut bereitstellen");
}

TEST_F(RunnerTest, ShowInFolderOpensTheFilesFolder) {
  // Linux has no "select this file": the desktop's handler opens the folder.
  std::string seen = root + "/geoeffnet";
  std::string opener = Write("fake/xdg-open", "#!/bin/sh\necho \"$1\" > " + seen + "\n");
  ::chmod(opener.c_str(), 0755);
  (void)platform::SetEnv("PATH", root + "/fake:" + savedPath.value_or(""));
  ASSERT_TRUE(Call("ShowInFolder", {root + "/p/spiel.brm"}));
  // The call does not wait for the opener to write its file, so the test polls for up to 6000
  // times 10 ms, about a minute.
  for (int i = 0; i < 6000 && Read(seen).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Read(seen), root + "/p\n");
  (void)platform::SetEnv("PATH", "/nonexistent");
  auto none = Call("ShowInFolder", {root});
  ASSERT_FALSE(none);
  // Only the start of the message is compared, as the rest is the cause of the failure.
  EXPECT_EQ(none.error().Text().rfind("Datei-Manager konnte nicht geöffnet werden: ", 0), 0u);
}

}  // namespace
}  // namespace brumo::ide::runner
