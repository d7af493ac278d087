// Line splitting of child output and the batch rules, with a clock the test
// moves by hand.
#include "internal/ide/runner/lines.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

namespace brumo::ide::runner {

// Checks the line reader through a real pipe and the batch rules through a clock that is a plain
// variable. The helper feeds the bytes from a second thread, because a pipe holds far less than
// the 1 MiB cases and a write without a reader would block for good. The writer closes its end,
// which is what lets ReadLines finish.
static std::vector<std::string> readAll(const std::string& bytes) {
  int p[2];
  EXPECT_EQ(::pipe(p), 0);
  std::thread writer([&] {
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t n = ::write(p[1], bytes.data() + off, bytes.size() - off);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
    ::close(p[1]);
  });
  std::vector<std::string> lines;
  ReadLines(p[0], [&](std::string&& l) { lines.push_back(std::move(l)); });
  writer.join();
  return lines;
}

TEST(ReadLines, SplitsAtLineFeedsAndCutsOverlongLines) {
  struct Case {
    std::string name, in;
    std::vector<std::string> want;
  };
  const std::string mib(MaxLineBytes, 'x');
  // At exactly MaxLineBytes the room left is 0 when the line feed comes, and 0 > 0 is false, so
  // the line stays whole with no empty piece after it. With 3 bytes more, 3 > 0 cuts first and
  // "abc" follows as its own line.
  const Case cases[] = {
      {"crlf and empty lines", "a\r\nb\n\nc", {"a", "b", "", "c"}},
      {"no trailing line", "", {}},
      {"lone carriage return kept inside", "a\rb\n", {"a\rb"}},
      {"exactly 1 MiB", mib + "\nz\n", {mib, "z"}},
      {"1 MiB and 3 bytes", mib + "abc\n", {mib, "abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.in), c.want);
  }
}

TEST(Batcher, FlushesAtAThousandLinesOrFiftyMilliseconds) {
  Clock::time_point t{};
  Batcher b([&] { return t; });
  // 2500 lines in one instant: 1000, 1000 and the rest at the end.
  std::vector<size_t> sizes;
  for (int i = 0; i < 2500; ++i) {
    b.Add("l");
    if (b.Due()) sizes.push_back(b.Flush().size());
  }
  sizes.push_back(b.Flush().size());
  EXPECT_EQ(sizes, (std::vector<size_t>{1000, 1000, 500}));
  EXPECT_TRUE(b.Flush().empty());

  b.Add("a");
  // The last flush was at t, so 49 ms is below the limit and 50 ms meets it, as the rule is "at
  // least".
  t += std::chrono::milliseconds(49);
  EXPECT_FALSE(b.Due());
  t += std::chrono::milliseconds(1);
  EXPECT_TRUE(b.Due());
  EXPECT_EQ(b.Flush(), std::vector<std::string>{"a"});
  EXPECT_FALSE(b.Due());
}

}  // namespace brumo::ide::runner
