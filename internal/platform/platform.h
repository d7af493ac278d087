// The operating-system layer: files, paths, threads and the collector's
// process setup. Everything host-specific sits behind these functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "internal/base/result.h"

namespace brumo::platform {

// Starts the garbage collector for this process. Call once, first thing in
// main, before any thread is started.
void InitCollector();

// Reserves the stack that ExitOnLargeStack runs on (address space, not
// memory): a large one, or a smaller one where the limits of the process
// leave too little room for it. Call it first in main, before
// InitCollector, whose heap limit is what the limits leave beside it.
void ReserveLargeStack();

// Runs `work` on the stack ReserveLargeStack reserved (on the current one
// when none could be had) and ends the process with its result, as a
// return from main would. Call it from main, after InitCollector, while no
// other thread runs.
[[noreturn]] void ExitOnLargeStack(const std::function<int()>& work);

// The whole file as bytes; the error reads like "open x.brm: No such file
// or directory".
base::Result<std::string> ReadFile(const std::string& path);
// ReadFile for content of unknown length (a device, a pipe): fails with
// `tooLarge` set once more than `maxBytes` would have to be held.
base::Result<std::string> ReadFileBounded(const std::string& path, uint64_t maxBytes,
                                          bool& tooLarge);

// Writes the bytes to standard output or standard error at once (no buffer
// of our own, so the two streams interleave in the order written).
// Standard output that cannot be written (a full disk, an I/O error) gives
// the writer's error, "write /dev/stdout: ..."; bytes for a reader that has
// gone (a closed pipe) are lost without an error. Errors on standard error
// are not reported: there is no place left to report them.
[[nodiscard]] base::Result<void> WriteStdout(std::string_view bytes);
void WriteStderr(std::string_view bytes);
// The output of a running program: WriteStdout, and a failure ends the
// process with the writer's error on standard error and exit code 1, so that
// lost output never looks like success.
void WriteProgramOutput(std::string_view bytes);

// Writes to a pipe whose reader has gone fail from now on instead of ending
// the process. Programs started later get the default back.
void IgnoreBrokenPipe();

// The absolute, lexically cleaned form of `path` against the working folder;
// an error for a path holding a zero byte or when the folder is unknown.
base::Result<std::string> AbsolutePath(const std::string& path);

// The folder part of a path ("." for a bare name), lexically cleaned.
std::string DirName(const std::string& path);
// Joins two path parts with the host separator and cleans the result.
std::string JoinPath(const std::string& a, const std::string& b);
// Removes "." and ".." parts and doubled separators.
std::string CleanPath(const std::string& path);

// The absolute path of the running executable, or an error.
base::Result<std::string> ExecutablePath();

// Memory this process could still take now, in bytes: the smallest of what
// the system has available (MemAvailable), what the address-space and data
// limits leave beside what the process holds (its reserved stack included),
// and what its control group leaves. UINT64_MAX when nothing tells.
uint64_t AvailableMemoryBytes();

enum class FileKind { Missing, File, Folder, Other };
// What lies at `path`; anything that cannot be examined counts as Missing.
FileKind StatPath(const std::string& path);

}  // namespace brumo::platform
