// The run control: starts `brumo` (or a program it built) as a child with
// piped streams, turns its output into batched events, passes input lines
// to it, cancels it, and builds programs into a "dist" folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::platform {
class Child;
}

namespace brumo::ide {
class Dispatcher;
}

namespace brumo::ide::runner {

// The observer of every line the runner shows; called from the reader and
// supervisor threads concurrently, so an implementation must lock.
class LineSink {
 public:
  virtual ~LineSink();
  virtual void OnRunStart() = 0;
  virtual void OnStdoutLine(const std::string& line) = 0;
  virtual void OnStderrLine(const std::string& line) = 0;
  virtual void OnInputRequested() = 0;
  virtual void OnInputConsumed() = 0;
  virtual void OnRunEnd(int64_t exitCode, int64_t durationMs) = 0;
};

// The marker bytes `brumo run --ide --emit-vars` writes on standard output.
inline constexpr std::string_view SnapshotMarker =
    "\x1e"
    "brumo-vars"
    "\x1e";
inline constexpr std::string_view InputMarker =
    "\x1e"
    "brumo-input-request"
    "\x1e";

// The absolute path of `brumo`: beside the running executable, then in
// "../brumo-lang/" of the working folder, then on PATH. Not cached.
base::Result<std::string> Locate();

// Keeps only the keys of a variable entry (and, recursively, of its
// children) that the front end knows.
Json FilterVarEntries(const Json& entries);

class Runner {
 public:
  Runner();
  ~Runner();  // ends a running child and removes its temporary copies (Shutdown)

  base::Result<void> RunFileStreaming(const std::string& path);
  base::Result<void> RunCodeStreaming(const std::string& code, const std::string& originPath);
  base::Result<void> RunBuildFileStreaming(const std::string& path);
  base::Result<void> RunCodeBuildStreaming(const std::string& code, const std::string& originPath);
  base::Result<std::string> BuildFileToDist(const std::string& path);
  base::Result<void> SendInput(const std::string& line);
  base::Result<void> Cancel();
  base::Result<std::string> LocateBrumo();  // cached after the first hit
  base::Result<void> ShowInFolder(const std::string& path);
  void SetContext(Context* ctx);
  void SetLineSink(LineSink* sink);
  // Ends a running child and waits until its supervisor has removed the
  // run's temporary files. Used when the application closes.
  void Shutdown();

 private:
  using EndAction = std::function<void()>;
  struct Sinks {
    Context* ctx;
    LineSink* sink;
  };
  Sinks sinks();
  void emit(std::string_view name, const Json& payload);
  void outOfBand(const std::string& line, bool isStderr);
  void emitFinished(int64_t exitCode, int64_t durationMs, bool cancelled,
                    const std::string& binary);
  base::Result<void> interpreterRun(const std::string& file, const std::string& workDir,
                                    const std::string& baseDir, EndAction endAction);
  base::Result<void> nativeRun(const std::string& file, const std::string& workDir,
                               const std::string& baseDir, EndAction removeCopy);
  base::Result<void> startChild(std::vector<std::string> args, const std::string& workDir,
                                const std::string& brumo, EndAction endAction);
  void supervise(std::shared_ptr<platform::Child> child, EndAction endAction);
  void readStdout(int fd);
  void readStderr(int fd);

  std::mutex mu;  // guards every field below but runMu and the supervisor handle
  Context* ctx = nullptr;
  std::string cachedExe;
  LineSink* sink = nullptr;
  std::mutex runMu;                      // serialises starts (taken before mu)
  std::shared_ptr<platform::Child> cmd;  // the running child; null when idle
  bool cancelled = false;
  std::chrono::steady_clock::time_point startedAt{};  // zero when idle
  int64_t exitCode = 0;
  std::string binaryPath;
  // Orders an input line's "consumed" before the output that follows it
  // (taken by SendInput and for each line of standard output, before mu).
  std::mutex inputMu;
  std::mutex superMu;  // guards supervisor
  std::thread supervisor;
};

// Binds the runner's methods as "runner.Runner.<Method>".
void Bind(Dispatcher& d, Runner& r);

}  // namespace brumo::ide::runner
