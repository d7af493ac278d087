// markdown.h — Markdown text as the rich-text view draws it: its blocks
// (headings, list items, block quotes, fenced code blocks, lines) and the
// inline runs of a line (bold, italic, code spans, links).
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
  bool Code = false;  // a code span: drawn as code, its markers are text
  std::string Link;   // the target of a link's text; "" outside links
  bool operator==(const MarkdownLauf&) const = default;
};

// Splits a line into runs: ** or __ around text makes it bold, * or _
// italic, *** both. A marker that opens must be followed by a non-blank,
// one that closes must follow a non-blank, and an underscore inside a word
// marks nothing (snake_case stays as it is); markers without a partner,
// and those escaped with a backslash, are text. `code` between backtick
// runs of one length is a code span (one blank at both ends is dropped);
// [text](target) is a link whose text may carry emphasis. Brackets and
// backticks without a partner are text. Neighbouring runs of one style
// are merged; an empty line gives no runs.
std::vector<MarkdownLauf> InlineLaeufe(std::string_view zeile);

enum class MarkdownArt {
  Zeile,         // a line of text
  Leer,          // an empty line
  Ueberschrift,  // "#" (one or more) and a blank; Ebene is their count
  Punkt,         // a list item: "- " or "* "
  Zitat,         // "> ": Ebene is the depth of ">" marks
  Code,          // the lines of a fenced code block, as written
};

// One block of the text; Text is the line without its block marker (for
// Code the block's lines joined by line breaks).
struct MarkdownBlock {
  MarkdownArt Art = MarkdownArt::Zeile;
  int Ebene = 0;
  std::string Text;
  bool operator==(const MarkdownBlock&) const = default;
};

// The blocks of a text, line by line: each line of text stays a line of
// its own. A fence of three or more backticks or tildes opens a code block
// that the same fence (or a longer one) closes, or the end of the text;
// the words after the opening fence are not shown.
std::vector<MarkdownBlock> MarkdownBloecke(std::string_view text);

}  // namespace brumo::llvm::bridge::gui::anzeige
