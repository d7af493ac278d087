// The line split of datei.zeilen, shared by the interpreter's module and the
// runtime of built programs.
#pragma once

#include <string_view>
#include <vector>

namespace brumo::stdlib::datei {

// The lines of a file's text: one final line end (CR LF or LF) is no empty
// last line, a CR LF pair ends a line like a LF, a lone CR stays in its
// line. An empty text has no lines. The views point into `text`.
std::vector<std::string_view> SplitFileLines(std::string_view text);

}  // namespace brumo::stdlib::datei
