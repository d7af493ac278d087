// A constant table of texts looked up by index.
//
// All characters lie in one array and each text's start in another, so the
// table holds no pointers: an array of std::string_view in a
// position-independent program is relocated at every start, a page fault
// for each page of it (see fixed_text.h).
//
//   static constexpr auto names = base::MakeTextTable([] {
//     return std::to_array<std::string_view>({"eins", "zwei"});
//   });
//   names[1] == "zwei"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brumo::base {

template <size_t Count, size_t Bytes>
struct TextTable {
  char chars[Bytes + 1];
  uint32_t starts[Count + 1];

  constexpr std::string_view operator[](size_t i) const {
    return {chars + starts[i], starts[i + 1] - starts[i]};
  }
  static constexpr size_t size() { return Count; }
};

// `make` is a lambda without captures that returns the texts as an array.
template <class Make>
consteval auto MakeTextTable(Make) {
  constexpr auto texts = Make{}();
  constexpr size_t bytes = [] {
    size_t n = 0;
    for (std::string_view t : Make{}()) n += t.size();
    return n;
  }();
  TextTable<texts.size(), bytes> table{};
  uint32_t at = 0;
  for (size_t i = 0; i < texts.size(); i++) {
    table.starts[i] = at;
    for (char c : texts[i]) table.chars[at++] = c;
  }
  table.starts[texts.size()] = at;
  return table;
}

}  // namespace brumo::base
