// Runs, native runs and builds of the edited program as children of the IDE.
#include "internal/ide/runner/runner.h"

#include "internal/base/format.h"
#include "internal/ide/runner/lines.h"
#include "internal/ide/runner/messages.h"
#include "internal/ide/temp.h"
#include "internal/platform/child.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

#include <cerrno>
#include <cstring>

namespace brumo::ide::runner {

using std::chrono::steady_clock;

// Starts the edited program through the interpreter or as a freshly built executable, and turns
// its output into events for the context and calls on the line sink. A run goes from a public
// method to interpreterRun or nativeRun and on to startChild, whose supervisor thread reads both
// pipes, waits for the exit and reports the end. runMu keeps starts and builds apart, mu guards
// the shared state, inputMu orders input against stdout, and superMu guards the supervisor thread.
// Where these locks nest, runMu comes first and mu last.
LineSink::~LineSink() = default;

// The format must have exactly one placeholder, which takes the cause's text.
static std::string wrap(std::string_view format, const base::Error& cause) {
  return base::Format(format, cause.Text());
}

// Cut to whole milliseconds, so 1.9 ms counts as 1. The steady clock keeps durations right when
// the system time is changed.
static int64_t millisSince(steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start).count();
}

// The file's folder, for a run's working folder and base folder.
static std::string folderOf(const std::string& path) {
  auto abs = platform::AbsolutePath(path);
  return platform::DirName(abs ? *abs : path);
}

// A path with a zero byte would reach the child cut short and run, build or
// show another file: it is refused as the file services refuse it.
static base::Result<void> refuseZeroByte(const std::string& path) {
  if (path.find('\0') == std::string::npos) return {};
  return base::Error(base::Format(msg::BadPath, path + ": " + std::strerror(EINVAL)));
}

Runner::Runner() = default;

Runner::~Runner() { Shutdown(); }

void Runner::SetContext(Context* c) {
  std::lock_guard<std::mutex> lock(mu);
  ctx = c;
}

void Runner::SetLineSink(LineSink* s) {
  std::lock_guard<std::mutex> lock(mu);
  sink = s;
}

// Copies both pointers under mu and lets the caller use them after the lock is released, so
// receivers are not called with mu held. A receiver must therefore outlive calls already under way
// when it is replaced.
Runner::Sinks Runner::sinks() {
  std::lock_guard<std::mutex> lock(mu);
  return Sinks{ctx, sink};
}

void Runner::emit(std::string_view name, const Json& payload) {
  if (Context* c = sinks().ctx) c->Emit(name, payload);
}

// Sends one line at once, past the batches of the reader threads. Used for banners and build
// output, which come before a child's reader threads exist or without any child at all.
void Runner::outOfBand(const std::string& line, bool isStderr) {
  Sinks s = sinks();
  if (s.sink) isStderr ? s.sink->OnStderrLine(line) : s.sink->OnStdoutLine(line);
  if (s.ctx) {
    s.ctx->Emit(isStderr ? "brumo:stderr-batch" : "brumo:stdout-batch",
                Json{{"lines", Json::array({line})}});
  }
}

// Must be called without mu, since sinks() locks it. The sink hears of the end before the front
// end does.
void Runner::emitFinished(int64_t code, int64_t durationMs, bool wasCancelled,
                          const std::string& binary) {
  Sinks s = sinks();
  if (s.sink) s.sink->OnRunEnd(code, durationMs);
  if (s.ctx) {
    s.ctx->Emit("brumo:finished", Json{{"exit_code", code},
                                       {"duration_ms", durationMs},
                                       {"cancelled", wasCancelled},
                                       {"brumo_binary", binary}});
  }
}

// Only a hit is cached, so after a failure the next call searches again and finds a program built
// in the meantime. Locks mu itself; callers must not hold it.
base::Result<std::string> Runner::LocateBrumo() {
  std::lock_guard<std::mutex> lock(mu);
  if (!cachedExe.empty()) return cachedExe;
  auto found = Locate();
  if (found) cachedExe = *found;
  return found;
}

// ---- interpreter runs ----

base::Result<void> Runner::RunFileStreaming(const std::string& path) {
  if (auto ok = refuseZeroByte(path); !ok) return ok;
  // The empty base folder leaves out --base-dir, and there is no temporary copy to remove at the
  // end.
  return interpreterRun(path, folderOf(path), "", nullptr);
}

// The buffer of an unsaved tab as "brumo-run-*.brm" in a private folder of
// its own (mode 0700): without an origin that folder is also the base
// folder, so `nutze` finds no module that someone else put beside it.
struct TemporaryCopy {
  std::string folder, file;
};

static base::Result<TemporaryCopy> temporaryCopy(const std::string& code) {
  auto folder = platform::MakeTempDir("brumo-run-");
  if (!folder) return base::Error(wrap(msg::TempCreate, folder.error()));
  // The file takes the folder's unique name: a folder ending in "/brumo-run-x1" gives
  // "brumo-run-x1.brm".
  const std::string name = folder->substr(folder->rfind('/') + 1) + ".brm";
  TemporaryCopy copy{*folder, platform::JoinPath(*folder, name)};
  // On failure the folder is removed right here, because the caller has no end action for it yet.
  auto written = WriteWholeFile(copy.file, code);
  if (!written) {
    (void)platform::RemoveAll(copy.folder);
    return base::Error(wrap(msg::TempWrite, written.error()));
  }
  return copy;
}

base::Result<void> Runner::RunCodeStreaming(const std::string& code,
                                            const std::string& originPath) {
  if (auto ok = refuseZeroByte(originPath); !ok) return ok;
  auto copy = temporaryCopy(code);
  if (!copy) return copy.error();
  // The origin's folder is also the base folder, so that `nutze` finds the
  // modules beside the edited file rather than beside the copy.
  std::string origin = originPath.empty() ? "" : folderOf(originPath);
  // From this call on the end action owns the copy's folder: interpreterRun and startChild run it
  // on their error paths, the supervisor after the program's end.
  return interpreterRun(copy->file, origin, origin.empty() ? copy->folder : origin,
                        [dir = copy->folder] { (void)platform::RemoveAll(dir); });
}

base::Result<void> Runner::interpreterRun(const std::string& file, const std::string& workDir,
                                          const std::string& baseDir, EndAction endAction) {
  auto brumo = LocateBrumo();
  if (!brumo) {
    if (endAction) endAction();
    return brumo.error();
  }
  // Held until startChild has set cmd. Without it two callers could both find cmd empty and both
  // start a child.
  std::lock_guard<std::mutex> start(runMu);
  {
    std::lock_guard<std::mutex> lock(mu);
    if (cmd) {
      if (endAction) endAction();
      return base::Error(std::string(msg::AlreadyRunning));
    }
  }
  std::vector<std::string> args = {*brumo, "run", "--ide", "--emit-vars"};
  if (!baseDir.empty()) args.push_back("--base-dir=" + baseDir);
  args.push_back(file);
  if (LineSink* s = sinks().sink) s->OnRunStart();
  outOfBand(std::string(msg::BannerTreeWalker), false);
  return startChild(std::move(args), workDir, *brumo, std::move(endAction));
}

// ---- the child and its supervisor ----

base::Result<void> Runner::startChild(std::vector<std::string> args, const std::string& workDir,
                                      const std::string& brumo, EndAction endAction) {
  // Callers hold runMu and have checked that cmd is empty. The end action passes to this method,
  // which runs it itself if the start fails.
  platform::ChildSpec spec;
  spec.Args = std::move(args);
  spec.Dir = workDir;
  spec.Env = EnvironmentWith("BRUMO_IDE", "1");
  auto started = platform::Child::Start(spec);
  if (!started) {
    if (endAction) endAction();
    const platform::ChildError& e = started.error();
    switch (e.Step) {
      case platform::ChildStep::StdoutPipe:
        return base::Error(wrap(msg::StdoutPipe, e.Cause));
      case platform::ChildStep::StderrPipe:
        return base::Error(wrap(msg::StderrPipe, e.Cause));
      case platform::ChildStep::StdinPipe:
        return base::Error(wrap(msg::StdinPipe, e.Cause));
      case platform::ChildStep::Start:
        return base::Error(wrap(msg::StartFailed, e.Cause));
    }
  }
  std::shared_ptr<platform::Child> child(std::move(*started));
  {
    std::lock_guard<std::mutex> lock(mu);
    cmd = child;
    // A cancel aimed at an earlier run must not mark this one as cancelled.
    cancelled = false;
    // A native run has set the time before its build, so its reported duration covers build and
    // run; an interpreter run arrives with zero and starts counting here.
    if (startedAt == steady_clock::time_point{}) startedAt = steady_clock::now();
    exitCode = 0;
    binaryPath = brumo;
  }
  // mu is already released at this point, as it must be: the supervisor being joined may still
  // need it to report its end. The join itself is required because assigning to a joinable
  // std::thread terminates the process.
  std::lock_guard<std::mutex> lock(superMu);
  // The previous supervisor has cleared cmd; at most its end action is left.
  if (supervisor.joinable()) supervisor.join();
  supervisor =
      std::thread([this, child, endAction = std::move(endAction)] { supervise(child, endAction); });
  return {};
}

// Runs on its own thread for one child, from the first output to the end action. Takes neither
// runMu nor superMu, which are held by those who join it.
void Runner::supervise(std::shared_ptr<platform::Child> child, EndAction endAction) {
  int outFd = child->TakeStdout();
  int errFd = child->TakeStderr();
  // One thread per pipe: if they were read one after the other, a child that fills the second pipe
  // would block and never close the first.
  std::thread out([this, outFd] { readStdout(outFd); });
  std::thread err([this, errFd] { readStderr(errFd); });
  // Both readers are done before the end is reported, so the last output lines go out ahead of
  // "brumo:finished".
  out.join();
  err.join();
  int64_t code = child->Wait();
  steady_clock::time_point started;
  std::string binary;
  bool wasCancelled;
  {
    std::lock_guard<std::mutex> lock(mu);
    started = startedAt;
    binary = binaryPath;
    wasCancelled = cancelled;
    // A cancelled run reports -1, whatever status the killed child left.
    exitCode = wasCancelled ? -1 : code;
    code = exitCode;
    // Cleared before the finished event, so that a new run requested in reply to it is not refused
    // as already running.
    cmd.reset();
    child->CloseStdin();
    // Zero means that no run is being timed; startChild relies on it.
    startedAt = steady_clock::time_point{};
  }
  emitFinished(code, millisSince(started), wasCancelled, binary);
  if (endAction) endAction();
}

// Splits the child's stdout into three kinds: variable snapshots, input requests and plain text.
// The batch belongs to this thread alone and needs no lock.
void Runner::readStdout(int fd) {
  Batcher batch;
  auto flush = [&] {
    std::vector<std::string> lines = batch.Flush();
    if (!lines.empty()) emit("brumo:stdout-batch", Json{{"lines", std::move(lines)}});
  };
  auto pass = [&](std::string text) {
    if (LineSink* s = sinks().sink) s->OnStdoutLine(text);
    batch.Add(std::move(text));
  };
  ReadLines(fd, [&](std::string&& line) {
    // Held for the whole line, so that an input request found in it cannot go out between
    // SendInput's write and its "consumed" event.
    std::lock_guard<std::mutex> order(inputMu);
    if (line.compare(0, SnapshotMarker.size(), SnapshotMarker) == 0) {
      // Lines printed before the snapshot go out first, so the front end sees output and variables
      // in the program's order. The snapshot line itself is not shown, even when its JSON cannot
      // be used.
      flush();
      auto vars = ParseJson(std::string_view(line).substr(SnapshotMarker.size()));
      if (vars && vars->is_array()) {
        emit("brumo:variables", Json{{"vars", FilterVarEntries(*vars)}});
      }
      return;
    }
    // The marker may stand inside a line, since a prompt has no line feed of its own. For "Name: "
    // + marker + "rest", the prompt is passed and flushed, the request goes out, and "rest" waits
    // in the batch for a later flush.
    if (size_t p = line.find(InputMarker); p != std::string::npos) {
      if (p > 0) pass(line.substr(0, p));
      flush();
      // The sink first: once the event is out, the answer may come at once,
      // and the sink's "input consumed" must not overtake its "requested".
      if (LineSink* s = sinks().sink) s->OnInputRequested();
      emit("brumo:input-requested", Json::object());
      if (p + InputMarker.size() < line.size()) pass(line.substr(p + InputMarker.size()));
      return;
    }
    pass(std::move(line));
    if (batch.Due()) flush();
  });
  // Due is tested only when a line arrives, so what is left at the end of the stream has to be
  // sent here.
  flush();
}

// Like readStdout but without markers, hence without inputMu: stderr lines do not wait for input
// handling.
void Runner::readStderr(int fd) {
  Batcher batch;
  auto flush = [&] {
    std::vector<std::string> lines = batch.Flush();
    if (!lines.empty()) emit("brumo:stderr-batch", Json{{"lines", std::move(lines)}});
  };
  ReadLines(fd, [&](std::string&& line) {
    if (LineSink* s = sinks().sink) s->OnStderrLine(line);
    batch.Add(std::move(line));
    if (batch.Due()) flush();
  });
  flush();
}

// ---- input and cancel ----

base::Result<void> Runner::SendInput(const std::string& line) {
  std::shared_ptr<platform::Child> child;
  {
    std::lock_guard<std::mutex> lock(mu);
    // The shared pointer keeps the child object alive if the supervisor clears cmd in the
    // meantime.
    child = cmd;
  }
  if (!child) return base::Error(std::string(msg::NoProcess));
  // The program may answer at once and ask again: its output waits until
  // "consumed" is out, so that it cannot clear the next request.
  std::lock_guard<std::mutex> order(inputMu);
  // The line feed completes the line for the reading program; callers pass the text without it.
  if (auto w = child->WriteStdin(line + "\n"); !w) {
    return base::Error(wrap(msg::StdinWrite, w.error()));
  }
  if (LineSink* s = sinks().sink) s->OnInputConsumed();
  emit("brumo:input-consumed", Json::object());
  return {};
}

// With no child registered there is nothing to stop, and that counts as success. The method does
// not wait for the end: the supervisor sees the closed pipes and reports it.
base::Result<void> Runner::Cancel() {
  std::shared_ptr<platform::Child> child;
  {
    std::lock_guard<std::mutex> lock(mu);
    child = cmd;
    if (!child) return {};
    // Set before the kill and under mu, so the supervisor, which reads the flag under mu after the
    // child's exit, cannot miss it.
    cancelled = true;
  }
  if (auto k = child->Kill(); !k) return base::Error(wrap(msg::KillFailed, k.error()));
  return {};
}

// Kills a running child and waits until its supervisor has reported and cleaned up. The destructor
// depends on this, since the thread uses this object and must not be joinable when destroyed. A
// second call finds nothing to join.
void Runner::Shutdown() {
  (void)Cancel();
  std::lock_guard<std::mutex> lock(superMu);
  if (supervisor.joinable()) supervisor.join();
}

// ---- native runs and builds ----

// Runs `brumo build` to its end with both outputs in one buffer.
struct BuildStep {
  bool ok = false;
  std::vector<std::string> lines;  // the output's non-empty lines
  int64_t durationMs = 0;
};

// Blocks until the program ends. If it could not be run at all, ok stays false and the error text
// takes the place of the output, so callers show both cases alike.
static BuildStep runBuild(const std::vector<std::string>& args) {
  BuildStep step;
  platform::ProgramSpec spec;
  spec.Args = args;
  spec.MergeStderr = true;
  auto start = steady_clock::now();
  auto result = platform::RunProgram(spec);
  step.durationMs = millisSince(start);
  std::string out;
  if (result) {
    out = std::move(result->Stdout);
    step.ok = result->ExitCode == 0;
  } else {
    out = result.error().Text;
  }
  size_t begin = 0;
  // Splits at line feeds, drops one carriage return per line and skips empty lines: "a\r\n\nb"
  // gives "a" and "b". The last piece needs no line feed, and empty output gives no lines.
  while (begin <= out.size()) {
    size_t nl = out.find('\n', begin);
    if (nl == std::string::npos) nl = out.size();
    std::string line = out.substr(begin, nl - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) step.lines.push_back(std::move(line));
    begin = nl + 1;
  }
  return step;
}

base::Result<void> Runner::RunBuildFileStreaming(const std::string& path) {
  if (auto ok = refuseZeroByte(path); !ok) return ok;
  return nativeRun(path, folderOf(path), "", nullptr);
}

base::Result<void> Runner::RunCodeBuildStreaming(const std::string& code,
                                                 const std::string& originPath) {
  if (auto ok = refuseZeroByte(originPath); !ok) return ok;
  auto copy = temporaryCopy(code);
  if (!copy) return copy.error();
  std::string origin = originPath.empty() ? "" : folderOf(originPath);
  // As in RunCodeStreaming, the copy's folder now belongs to the end action, which nativeRun folds
  // into its own cleanup.
  return nativeRun(copy->file, origin, origin.empty() ? copy->folder : origin,
                   [dir = copy->folder] { (void)platform::RemoveAll(dir); });
}

base::Result<void> Runner::nativeRun(const std::string& file, const std::string& workDir,
                                     const std::string& baseDir, EndAction removeCopy) {
  auto brumo = LocateBrumo();
  if (!brumo) {
    if (removeCopy) removeCopy();
    return brumo.error();
  }
  auto folder = platform::MakeTempDir("brumo-build-");
  if (!folder) {
    if (removeCopy) removeCopy();
    return base::Error(wrap(msg::TempBuildDir, folder.error()));
  }
  const std::string exe = platform::JoinPath(*folder, "out");
  // Removes the build folder and the source copy together. As the child's end action it runs after
  // the exit, because the executable in the folder is needed until then.
  EndAction cleanUp = [dir = *folder, removeCopy] {
    (void)platform::RemoveAll(dir);
    if (removeCopy) removeCopy();
  };
  // Held through the build as well, so another start or build waits here instead of running beside
  // it.
  std::unique_lock<std::mutex> start(runMu);
  {
    std::lock_guard<std::mutex> lock(mu);
    if (cmd) {
      start.unlock();
      cleanUp();
      return base::Error(std::string(msg::AlreadyRunning));
    }
    // Set before the build so that the final duration includes it; startChild leaves a time that
    // is not zero alone.
    startedAt = steady_clock::now();
    binaryPath = *brumo;
    cancelled = false;
  }
  if (LineSink* s = sinks().sink) s->OnRunStart();
  outOfBand(std::string(msg::BannerNativeBuild), false);
  std::vector<std::string> args = {*brumo, "build", file, "-o", exe};
  if (!baseDir.empty()) args.push_back("--base-dir=" + baseDir);
  BuildStep step = runBuild(args);
  // The two outputs of the build are merged, so success decides the stream: lines of a failed
  // build go to stderr, others to stdout.
  for (const std::string& line : step.lines) outOfBand(line, !step.ok);
  if (!step.ok) {
    outOfBand(base::Format(msg::BannerBuildFailedNoRun, step.durationMs), true);
    steady_clock::time_point started;
    {
      std::lock_guard<std::mutex> lock(mu);
      started = startedAt;
      // No child was started and no supervisor will reset the time, so it is done here; otherwise
      // the next interpreter run would count from this build.
      startedAt = steady_clock::time_point{};
    }
    emitFinished(1, millisSince(started), false, *brumo);
    start.unlock();
    cleanUp();
    return {};
  }
  outOfBand(base::Format(msg::BannerBuildOkRun, step.durationMs), false);
  // startChild runs cleanUp itself when it fails, so only the start time is left to reset below.
  auto started = startChild({exe}, workDir, *brumo, cleanUp);
  if (!started) {
    std::lock_guard<std::mutex> lock(mu);
    startedAt = steady_clock::time_point{};
  }
  return started;
}

// Builds into a "dist" folder beside the source and returns the executable's path, without running
// it. Blocks until the build is over.
base::Result<std::string> Runner::BuildFileToDist(const std::string& path) {
  if (auto ok = refuseZeroByte(path); !ok) return ok.error();
  auto brumo = LocateBrumo();
  if (!brumo) return brumo.error();
  const std::string abs = platform::AbsolutePath(path) ? *platform::AbsolutePath(path) : path;
  const std::string dist = platform::JoinPath(platform::DirName(abs), "dist");
  if (auto made = platform::MakeDirAll(dist, 0755); !made) {
    return base::Error(wrap(msg::DistCreate, made.error()));
  }
  std::string stem = abs.substr(abs.rfind('/') + 1);
  // Cuts at the last dot only: "demo.v2.brm" becomes "demo.v2", and a name without a dot stays as
  // it is.
  if (size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
  // Executables carry no suffix on Linux.
  const std::string out = platform::JoinPath(dist, stem);
  std::lock_guard<std::mutex> start(runMu);
  {
    std::lock_guard<std::mutex> lock(mu);
    if (cmd) return base::Error(std::string(msg::AlreadyRunning));
    startedAt = steady_clock::now();
    binaryPath = *brumo;
    cancelled = false;
  }
  if (LineSink* s = sinks().sink) s->OnRunStart();
  outOfBand(std::string(msg::BannerNativeBuild), false);
  BuildStep step = runBuild({*brumo, "build", path, "-o", out});
  for (const std::string& line : step.lines) outOfBand(line, !step.ok);
  steady_clock::time_point started;
  {
    std::lock_guard<std::mutex> lock(mu);
    started = startedAt;
    startedAt = steady_clock::time_point{};
  }
  if (!step.ok) {
    outOfBand(base::Format(msg::BannerBuildFailed, step.durationMs), true);
    emitFinished(1, millisSince(started), false, *brumo);
    // A failed build is reported twice: as events for the output panel and as the error of this
    // call.
    return base::Error(std::string(msg::BuildFailed));
  }
  outOfBand(base::Format(msg::BannerBuildOk, step.durationMs, out), false);
  emitFinished(0, millisSince(started), false, *brumo);
  return out;
}

// ---- the file manager ----

base::Result<void> Runner::ShowInFolder(const std::string& path) {
  if (auto ok = refuseZeroByte(path); !ok) return ok;
  // Linux has no common way to select a file in the file manager: the
  // desktop's default handler opens the file's folder instead.
  platform::ChildSpec spec;
  spec.Args = {"xdg-open", folderOf(path)};
  auto started = platform::Child::Start(spec);
  if (!started) return base::Error(wrap(msg::FileManager, started.error().Cause));
  std::shared_ptr<platform::Child> child(std::move(*started));
  child->CloseStdin();
  // Waiting collects the exit status, so the ended helper does not stay behind as a zombie. The
  // thread owns the child through the shared pointer and uses nothing of the Runner, so it may
  // outlive it.
  std::thread([child] { (void)child->Wait(); }).detach();
  return {};
}

}  // namespace brumo::ide::runner
