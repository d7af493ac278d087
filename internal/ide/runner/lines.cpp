// Line splitting of child output and batching of the lines.
#include "internal/ide/runner/lines.h"

#include <unistd.h>

#include <cerrno>

namespace brumo::ide::runner {

// Bytes read from a pipe per call.
constexpr size_t ReadChunkBytes = 64 * 1024;

void ReadLines(int fd, const std::function<void(std::string&&)>& line) {
  std::string current;
  std::string chunk(ReadChunkBytes, '\0');
  auto deliver = [&](std::string& text) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line(std::move(text));
    text.clear();
  };
  for (;;) {
    ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size_t start = 0;
    const size_t end = static_cast<size_t>(n);
    while (start < end) {
      size_t nl = chunk.find('\n', start);
      size_t stop = (nl == std::string::npos || nl >= end) ? end : nl;
      size_t room = MaxLineBytes - current.size();
      if (stop - start > room) {
        // The line outgrows the limit: hand out a full piece and go on.
        current.append(chunk, start, room);
        line(std::move(current));
        current.clear();
        start += room;
        continue;
      }
      current.append(chunk, start, stop - start);
      start = stop;
      if (stop < end) {  // a line feed
        deliver(current);
        ++start;
      }
    }
  }
  if (!current.empty()) deliver(current);
  ::close(fd);
}

Batcher::Batcher(std::function<Clock::time_point()> now) : now(std::move(now)) {
  pending.reserve(256);
  lastFlush = this->now();
}

bool Batcher::Due() const { return pending.size() >= MaxLines || now() - lastFlush >= MaxAge; }

std::vector<std::string> Batcher::Flush() {
  std::vector<std::string> out = pending;
  pending.clear();
  lastFlush = now();
  return out;
}

}  // namespace brumo::ide::runner
