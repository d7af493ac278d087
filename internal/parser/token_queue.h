// The parser's window of tokens: appended at the back, dropped from the
// front, each token staying in place until it is dropped.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "internal/lexer/token.h"

namespace brumo::parser {

// Tokens live in blocks of a fixed count. A dropped block is kept and filled
// again, its tokens' text buffers included, so a parser that streams a long
// source allocates nothing per token once its window has its blocks.
class TokenQueue {
 public:
  TokenQueue() = default;
  TokenQueue(const TokenQueue&) = delete;
  TokenQueue& operator=(const TokenQueue&) = delete;

  size_t size() const { return count; }
  lexer::Token& operator[](size_t i) {
    const size_t at = head + i;
    return blocks[at >> BlockShift][at & BlockMask];
  }
  const lexer::Token& operator[](size_t i) const {
    const size_t at = head + i;
    return blocks[at >> BlockShift][at & BlockMask];
  }

  // A new last token. It may hold an earlier token's contents: the caller
  // sets every field.
  lexer::Token& Append() {
    const size_t at = head + count;
    if ((at >> BlockShift) == blocks.size()) [[unlikely]]
      addBlock();
    ++count;
    return blocks[at >> BlockShift][at & BlockMask];
  }
  // Takes back the last Append.
  void RemoveLast() { --count; }

  // Drops the first `n` tokens (n <= size()).
  void DropFront(size_t n) {
    head += n;
    count -= n;
    const size_t emptied = head >> BlockShift;
    if (emptied == 0) return;
    for (size_t b = 0; b < emptied; ++b) spare.push_back(std::move(blocks[b]));
    blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(emptied));
    head &= BlockMask;
  }

 private:
  // A spare block at the back, or a new one.
  [[gnu::noinline]] void addBlock() {
    if (spare.empty()) {
      blocks.push_back(std::make_unique<lexer::Token[]>(BlockSize));
    } else {
      blocks.push_back(std::move(spare.back()));
      spare.pop_back();
    }
  }

  // Small enough that the parse of an interpolation, a handful of tokens,
  // takes one small block.
  static constexpr size_t BlockShift = 4;
  static constexpr size_t BlockSize = size_t{1} << BlockShift;
  static constexpr size_t BlockMask = BlockSize - 1;

  std::vector<std::unique_ptr<lexer::Token[]>> blocks;
  std::vector<std::unique_ptr<lexer::Token[]>> spare;
  size_t head = 0;   // place of token 0 in blocks[0]
  size_t count = 0;  // tokens held
};

}  // namespace brumo::parser
