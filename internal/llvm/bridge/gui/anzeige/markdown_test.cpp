#include "internal/llvm/bridge/gui/anzeige/markdown.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brumo::llvm::bridge::gui::anzeige {

// Readable runs in failure messages.
void PrintTo(const MarkdownLauf& l, std::ostream* os) {
  *os << '"' << l.Text << '"' << (l.Fett ? " fett" : "") << (l.Kursiv ? " kursiv" : "")
      << (l.Code ? " code" : "") << (l.Link.empty() ? "" : " -> " + l.Link);
}

namespace {

MarkdownLauf L(std::string text, bool fett = false, bool kursiv = false) {
  return MarkdownLauf{std::move(text), fett, kursiv, false, {}};
}
MarkdownLauf Code(std::string text, bool kursiv = false) {
  return MarkdownLauf{std::move(text), false, kursiv, true, {}};
}
MarkdownLauf Link(std::string text, std::string target, bool fett = false) {
  return MarkdownLauf{std::move(text), fett, false, false, std::move(target)};
}

struct InlineCase {
  std::string_view in;
  std::vector<MarkdownLauf> want;
};

void check(std::initializer_list<InlineCase> cases) {
  for (const InlineCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(InlineLaeufe(c.in), c.want);
  }
}

TEST(Markdown, BoldAndItalicRunsWithoutTheirMarkers) {
  check({
      {"Text mit **fett** und *kursiv*.",
       {L("Text mit "), L("fett", true), L(" und "), L("kursiv", false, true), L(".")}},
      {"__fett__ _kursiv_ ***beides***",
       {L("fett", true), L(" "), L("kursiv", false, true), L(" "), L("beides", true, true)}},
      {"**fett mit *kursiv* darin**",
       {L("fett mit ", true), L("kursiv", true, true), L(" darin", true)}},
      // Markers without a partner, beside blanks, inside words or escaped
      // stay text.
      {"2 * 3 * 4", {L("2 * 3 * 4")}},
      {"snake_case_name", {L("snake_case_name")}},
      {"**offen", {L("**offen")}},
      {"\\*kein\\* *ja*", {L("*kein* "), L("ja", false, true)}},
      {"***fett** und kursiv*", {L("fett", true, true), L(" und kursiv", false, true)}},
      {"", {}},
  });
}

// Code spans keep what is inside them as written; emphasis reaches over
// them but not into them.
TEST(Markdown, CodeSpans) {
  check({
      {"Ruf `liste.sortiere(*x*)` auf", {L("Ruf "), Code("liste.sortiere(*x*)"), L(" auf")}},
      {"`` a ` b ``", {Code("a ` b")}},
      {"` ` und `  x  `", {Code(" "), L(" und "), Code(" x ")}},
      {"*kursiv `code` kursiv*",
       {L("kursiv ", false, true), Code("code", true), L(" kursiv", false, true)}},
      {"ein ` allein", {L("ein ` allein")}},
      {"``zwei` und `eins``", {Code("zwei` und `eins")}},
      {"\\`kein code\\`", {L("`kein code`")}},
  });
}

// A link's text carries its target and its own emphasis; brackets that
// open no link are text.
TEST(Markdown, Links) {
  check({
      {"Siehe [die Hilfe](https://example.org/hilfe) hier.",
       {L("Siehe "), Link("die Hilfe", "https://example.org/hilfe"), L(" hier.")}},
      {"[**fett** und mehr](a://b)", {Link("fett", "a://b", true), Link(" und mehr", "a://b")}},
      {"**vor [mitten](a://b) nach**",
       {L("vor ", true), Link("mitten", "a://b", true), L(" nach", true)}},
      {"[`code`](a://b)", {MarkdownLauf{"code", false, false, true, "a://b"}}},
      {"[a [b] c](x://y)", {Link("a [b] c", "x://y")}},
      {"[kein] (verweis) [offen( [ohne)", {L("[kein] (verweis) [offen( [ohne)")}},
      {"[mit blank](a b)", {L("[mit blank](a b)")}},
      {"\\[kein\\](x://y)", {L("[kein](x://y)")}},
  });
}

TEST(Markdown, BlocksLineByLine) {
  using A = MarkdownArt;
  struct Case {
    std::string_view in;
    std::vector<MarkdownBlock> want;
  };
  const Case cases[] = {
      {"# Titel\n> Zitat mit **fett**\n>> tiefer\n> > auch\n```brumo\nsag 1\n  *x*\n```\n- "
       "Punkt\n\nText",
       {{A::Ueberschrift, 1, "Titel"},
        {A::Zitat, 1, "Zitat mit **fett**"},
        {A::Zitat, 2, "tiefer"},
        {A::Zitat, 2, "auch"},
        {A::Code, 0, "sag 1\n  *x*"},
        {A::Punkt, 0, "Punkt"},
        {A::Leer, 0, ""},
        {A::Zeile, 0, "Text"}}},
      // An open fence runs to the end; only its own fence or a longer one
      // closes it; a fence may follow up to three blanks.
      {"```\nx\n\ny", {{A::Code, 0, "x\n\ny"}}},
      {"~~~~\na\n~~~\nb\n~~~~~\nc", {{A::Code, 0, "a\n~~~\nb"}, {A::Zeile, 0, "c"}}},
      {"   ```\n```\n", {{A::Code, 0, ""}, {A::Leer, 0, ""}}},
      {"```\n\n```", {{A::Code, 0, ""}}},
      // Backticks after a fence of backticks make it a line (a code span).
      {"```ein `x` darin```", {{A::Zeile, 0, "```ein `x` darin```"}}},
      {"##kein Titel\n>", {{A::Zeile, 0, "##kein Titel"}, {A::Zitat, 1, ""}}},
      {"a\r\n", {{A::Zeile, 0, "a"}, {A::Leer, 0, ""}}},
      {"", {{A::Leer, 0, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MarkdownBloecke(c.in), c.want);
  }
}

}  // namespace
}  // namespace brumo::llvm::bridge::gui::anzeige
