// markdown.h — the inline emphasis of a Markdown line: bold and italic
// spans marked with * or _, as the rich-text view draws them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brumo::llvm::bridge::gui::anzeige {

// A stretch of text in one style.
struct MarkdownLauf {
  std::string Text;
  bool Fett = false;
  bool Kursiv = false;
  bool operator==(const MarkdownLauf&) const = default;
};

// Splits a line into runs: ** or __ around text makes it bold, * or _
// italic, *** both. A marker that opens must be followed by a non-blank,
// one that closes must follow a non-blank, and an underscore inside a word
// marks nothing (snake_case stays as it is); markers without a partner,
// and those escaped with a backslash, are text. Neighbouring runs of one
// style are merged; an empty line gives no runs.
std::vector<MarkdownLauf> InlineLaeufe(std::string_view zeile);

}  // namespace brumo::llvm::bridge::gui::anzeige
