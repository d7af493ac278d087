// Reading a child's output as lines, and gathering lines into batches so
// that a million lines do not become a million events.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brumo::ide::runner {

// Longest line delivered whole; a longer one arrives in pieces of this
// size, so that the stream is still read to its end.
inline constexpr size_t MaxLineBytes = 1 << 20;

// Reads the descriptor to its end and calls `line` for each line: split at
// line feeds, one carriage return before the line feed removed, a last line
// without line feed delivered at the end. Closes the descriptor.
void ReadLines(int fd, const std::function<void(std::string&&)>& line);

using Clock = std::chrono::steady_clock;

// Pending lines of one stream. Flush hands out a copy and empties the batch;
// Due says whether the size or time rule asks for a flush, tested only when
// a line arrives (there is no timer).
class Batcher {
 public:
  static constexpr size_t MaxLines = 1000;                // lines per batch at most
  static constexpr std::chrono::milliseconds MaxAge{50};  // since the last flush

  explicit Batcher(std::function<Clock::time_point()> now = Clock::now);
  void Add(std::string line) { pending.push_back(std::move(line)); }
  bool Due() const;
  // The pending lines (empty when none) ; the time of the last flush is now.
  std::vector<std::string> Flush();

 private:
  std::function<Clock::time_point()> now;
  std::vector<std::string> pending;
  Clock::time_point lastFlush;
};

}  // namespace brumo::ide::runner
