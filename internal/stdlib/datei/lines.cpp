// The line split of datei.zeilen.
#include "internal/stdlib/datei/lines.h"

namespace brumo::stdlib::datei {

std::vector<std::string_view> SplitFileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  // CR LF must be tested before LF: cutting only the LF would leave the CR on the last line, where
  // the loop does not remove it.
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n')) {
    text.remove_suffix(1);
  }
  for (;;) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // Needs a found LF, so "a\r\nb\r" gives "a" and "b\r".
    if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

}  // namespace brumo::stdlib::datei
