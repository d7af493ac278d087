// Unit tests of token names, keywords, error texts and the lexer's rules.
#include "internal/lexer/lexer.h"

#include <gtest/gtest.h>

#include <string>

namespace brumo::lexer {
namespace {

// Checks the lexer and its helpers against tables that pair an input with the expected result. The
// helpers kinds and dump run a fresh Lexer over a whole source and flatten the outcome to one
// string; an error comes back through that same string, so a row can expect tokens or an error
// alike. The first gives just kinds, the second adds places and values and prints errors with
// their caret line. Token names, keyword lookup, name normalising and error printing are called
// directly, without a lexer. Tests on the fixture run InitKeywords first; the plain TEST cases
// look up no keyword.
class LexerTest : public testing::Test {
 protected:
  void SetUp() override { InitKeywords(); }
};

// The kinds of all tokens as printed names joined by blanks, or the error.
std::string kinds(std::string_view source) {
  Lexer lexer("t.brm", source);
  auto tokens = lexer.Tokenize();
  if (!tokens) return tokens.error().Error();
  std::string out;
  for (const Token& t : *tokens) {
    if (!out.empty()) out += ' ';
    out += String(t.Type);
  }
  return out;
}

TEST_F(LexerTest, TokenTypeNames) {
  struct Case {
    int type;
    std::string_view want;
  };
  // The bare numbers pin the order of the token types, so a type inserted in the middle shifts
  // them and fails here. 75 is the last valid type; 76 and -1 lie just outside the range on either
  // side and must take the numbered fallback instead of indexing the name table.
  const Case cases[] = {
      {0, "ILLEGAL"}, {24, "COALESCE_ASSIGN"}, {36, "SPREAD"},        {48, "FUER"},
      {75, "SUPER"},  {76, "TokenType(76)"},   {-1, "TokenType(-1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String(static_cast<TokenType>(c.type)), c.want);
  }
  // Keywords form one unbroken block from 39 to the end of the enumeration. A new type that is no
  // keyword has to go before that block, and the 39 here then moves with it.
  for (int t = 0; t < TokenTypeCount; ++t) {
    EXPECT_EQ(IsKeyword(static_cast<TokenType>(t)), t >= 39) << t;
  }
}

TEST_F(LexerTest, KeywordsMatchExactly) {
  struct Case {
    std::string_view word;
    TokenType want;
  };
  // "für" and "fuer" are both four bytes long and start with f, so they share the lookup key 4 *
  // 27 + 5 = 113 and differ only in the byte comparison. "Für" already fails on its first byte,
  // since a capital letter has no slot. "öffentlich" takes 11 bytes, exactly the longest length
  // the lookup accepts.
  const Case cases[] = {
      {"für", TokenFuer},
      {"fuer", TokenIdent},
      {"Für", TokenIdent},
      {"FÜR", TokenIdent},
      {"öffentlich", TokenOeffentlich},
      {"oeffentlich", TokenIdent},
      {"prüfe", TokenPruefe},
      {"sag", TokenIdent},
      {"div", TokenDiv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupKeyword(c.word), c.want) << c.word;
  }
  // Every keyword by its word; none with its last byte changed.
  auto check = [](std::string_view word, TokenType want) {
    EXPECT_EQ(LookupKeyword(word), want) << word;
    std::string changed(word);
    // Flipping the lowest bit keeps the length and, in a word of two or more bytes, the first
    // byte, so the lookup reaches the same candidates and must reject the word by its last byte:
    // "für" becomes "füs". Two keywords that differ in just this bit would make the check fail.
    changed.back() = static_cast<char>(changed.back() ^ 1);
    EXPECT_EQ(LookupKeyword(changed), TokenIdent) << changed;
  };
// Plain tokens expand to nothing and each keyword entry to one call of check, so a keyword added
// to the list is tested without a change here.
#define BRUMO_TOKEN(name, printed)
#define BRUMO_KEYWORD(name, printed, word) check(word, name);
#include "internal/lexer/token_types.def"
#undef BRUMO_TOKEN
}

TEST(NormalizeIdent, ReplacesOnlySmallSharpS) {
  struct Case {
    std::string_view in, want;
  };
  // The small sharp s is the byte pair C3 9F. "ö" shares the first byte but not the second, so
  // "größe" loses only its sharp s; the capital form is a three-byte sequence that does not
  // contain the pair.
  const Case cases[] = {
      {"größe", "grösse"}, {"straße_maß", "strasse_mass"}, {"gross", "gross"}, {"", ""},
      {"GRÖẞE", "GRÖẞE"},  // the capital sharp s stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalizeIdent(c.in), c.want) << c.in;
  }
}

TEST(LexErrorText, PrettyPrintShowsLineAndCaret) {
  struct Case {
    std::string_view source;
    int32_t line, column;
    std::string_view want;
  };
  // The caret stands behind four blanks of indent plus column - 1 more. In the second row column 4
  // is the b, after tab, "ä" and blank, which gives 4 + 3 = 7 blanks; counting bytes would make
  // the b column 5. The carriage return stays in the shown line because lines are cut only at line
  // feeds.
  const Case cases[] = {
      {"abc", 1, 1, "f:1:1: m\n    abc\n    ^\n"},
      {"x\n\tä b\r\ny", 2, 4, "f:2:4: m\n    \tä b\r\n       ^\n"},
      {"x\n\ny", 2, 1, "f:2:1: m\n"},  // an empty line shows no source
      {"x\n", 2, 1, "f:2:1: m\n"},     // past the last line feed
      {"x", 5, 1, "f:5:1: m\n"},
  };
  for (const Case& c : cases) {
    LexError e{Position{"f", c.line, c.column}, "m", LineOf(c.source, c.line)};
    EXPECT_EQ(e.PrettyPrint(), c.want) << c.source;
  }
}

TEST_F(LexerTest, LineFeedRule) {
  struct Case {
    std::string_view source, want;
  };
  // Whether a line feed becomes a token depends on the innermost open bracket and on the token
  // before it. Parentheses and square brackets swallow it, but a brace inside them makes line
  // feeds count again until it closes. An operator that still needs a right side, such as PLUS or
  // UND, swallows it too, even across comments and blank lines; a doc comment in between ends that
  // effect. A dot that begins the next line does not join the lines. The backslash in "?\?=" keeps
  // the three characters from being read as a trigraph.
  const Case cases[] = {
      {"", "EOF"},
      {"\n", "NEWLINE EOF"},
      {"a\n\n\nb", "IDENT NEWLINE NEWLINE NEWLINE IDENT EOF"},
      {"f(a,\nb)", "IDENT LPAREN IDENT COMMA IDENT RPAREN EOF"},
      {"[1\n2]", "LBRACKET NUMBER NUMBER RBRACKET EOF"},
      {"{\na\n}", "LBRACE NEWLINE IDENT NEWLINE RBRACE EOF"},
      {"f(funktion() {\na\n})",
       "IDENT LPAREN FUNKTION LPAREN RPAREN LBRACE NEWLINE IDENT NEWLINE RBRACE RPAREN EOF"},
      {"a +\n// c\n/* d */\n\nb", "IDENT PLUS IDENT EOF"},
      {"a und\nb ??\nc", "IDENT UND IDENT COALESCE IDENT EOF"},
      {"a +\n/// doc\nb", "IDENT PLUS DOC_COMMENT NEWLINE IDENT EOF"},
      {"a nicht\nb ...\nc :\nd",
       "IDENT NICHT NEWLINE IDENT SPREAD NEWLINE IDENT COLON NEWLINE IDENT EOF"},
      {"a\n.m()", "IDENT NEWLINE DOT IDENT LPAREN RPAREN EOF"},
      {"x ) ] \n y", "IDENT RPAREN RBRACKET NEWLINE IDENT EOF"},  // a stray closer pops nothing
      {"1..5 1.x 1.2.3 2fach 3f",
       "NUMBER RANGE NUMBER NUMBER DOT IDENT NUMBER DOT NUMBER NUMBER IDENT NUMBER EOF"},
      {"\"\"\"a\"\"\"\"b\"", "STRING STRING EOF"},
      {"%= a ?.b ?\?= c", "PERCENT ASSIGN IDENT SAFE_DOT IDENT COALESCE_ASSIGN IDENT EOF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kinds(c.source), c.want) << c.source;
  }
}

TEST_F(LexerTest, TokenTextsAndPositions) {
  // The escaped brace and both Unicode escapes belong to a one-line text, while the backslash and
  // n in the multi-line text must stay two characters, followed by a real line feed.
  Lexer lexer("t.brm",
              "/// a\n  ///   b\n///\nx \"\\{y}\\u{41}\\u{00000042}\" \"\"\"\\n\n\"\"\" z");
  auto tokens = lexer.Tokenize();
  // Stops the test here, because the code below dereferences the result, which holds no tokens
  // after an error.
  ASSERT_TRUE(tokens.ok());
  struct Want {
    TokenType type;
    std::string_view value;
    int32_t line, column;
  };
  // Consecutive doc lines merge into one token at the first of them; one blank after the slashes
  // is dropped, so "///   b" keeps two. An escaped "{" is stored as byte 0x01, which keeps it
  // apart from the brace of an interpolation. The second text starts at column 28 because columns
  // count source characters: the first one runs from 3 to 26, escapes included.
  const Want want[] = {
      {TokenDocComment, "a\n  b\n", 1, 1},
      {TokenNewline, "\n", 3, 4},
      {TokenIdent, "x", 4, 1},
      {TokenString, "\x01y}AB", 4, 3},
      {TokenString, "\\n\n", 4, 28},
      {TokenIdent, "z", 5, 5},
      {TokenEOF, "", 5, 6},
  };
  // A wrong count must end the test before the loop indexes the tokens by the expected length.
  ASSERT_EQ(tokens->size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const Token& t = (*tokens)[i];
    EXPECT_EQ(t.Type, want[i].type) << i;
    EXPECT_EQ(t.Value, want[i].value) << i;
    EXPECT_EQ(t.Pos, (Position{"t.brm", want[i].line, want[i].column})) << i;
  }
}

TEST_F(LexerTest, ErrorsWithPositions) {
  struct Case {
    std::string_view source, want;
  };
  const Case cases[] = {
      {"a /* b", "t.brm:1:3: Block-Kommentar wurde nicht geschlossen (*/ erwartet)"},
      {"0b2", "t.brm:1:3: Zahl benötigt mindestens eine Binär-Ziffer (0 oder 1) nach dem Präfix"},
      {"0o ", "t.brm:1:3: Zahl benötigt mindestens eine Oktal-Ziffer (0-7) nach dem Präfix"},
      {"0x",
       "t.brm:1:3: Zahl benötigt mindestens eine Hexadezimal-Ziffer (0-9, a-f) nach dem Präfix"},
      {"1e+", "t.brm:1:4: Exponent muss mindestens eine Ziffer enthalten"},
      {"3eier", "t.brm:1:3: Exponent muss mindestens eine Ziffer enthalten"},
      {"x = \"ab", "t.brm:1:5: Text wurde nicht geschlossen (\" fehlt)"},
      {"\"ab\ncd\"", "t.brm:1:1: Text wurde nicht geschlossen, bevor die Zeile endete (\" fehlt)"},
      {"\"a{b\n}\"", "t.brm:1:1: Interpolation in Text wurde nicht geschlossen (} fehlt)"},
      {"\"a{b", "t.brm:1:1: Interpolation in Text wurde nicht geschlossen (} fehlt)"},
      {"\n \"\"\"ab\"\"", "t.brm:2:2: mehrzeiliger Text wurde nicht geschlossen (\"\"\" fehlt)"},
      {"\"ab\\", "t.brm:1:4: Backslash am Ende des Texts ohne Escape-Zeichen"},
      {"\"ä\\q\"", "t.brm:1:3: unbekannte Escape-Sequenz: \\q"},
      {"\"\\u41\"", "t.brm:1:2: Unicode-Escape erwartet \\u{XXXX}"},
      {"\"\\u{41", "t.brm:1:2: Unicode-Escape \\u{...} wurde nicht geschlossen"},
      {"\"\\u{4G}\"", "t.brm:1:6: ungültiges Hex-Zeichen in \\u{...}: G"},
      {"\"\\u{}\"", "t.brm:1:2: leerer Unicode-Escape \\u{}"},
      {"\"\\u{D800}\"", "t.brm:1:2: ungültiger Unicode-Codepoint: U+D800"},
      {"\"\\u{0110000}\"", "t.brm:1:2: ungültiger Unicode-Codepoint: U+110000"},
      {"\"\\u{123456789abcdef01}\"",
       "t.brm:1:2: ungültiger Unicode-Codepoint: U+123456789ABCDEF01"},
      {"a ! b", "t.brm:1:3: unerwartetes ! — meintest du !=?"},
      {"a ? b", "t.brm:1:3: unerwartetes ? — meintest du ?. oder ???"},
      {"a && b", "t.brm:1:3: unbekanntes Zeichen: '&'"},
      {"\xEF\xBB\xBFx", "t.brm:1:1: unbekanntes Zeichen: '\\ufeff'"},
      {"\u00A0", "t.brm:1:1: unbekanntes Zeichen: '\\u00a0'"},
      {"x\f", "t.brm:1:2: unbekanntes Zeichen: '\\f'"},
      {"\xD9\xA3",
       "t.brm:1:1: unbekanntes Zeichen: '٣'"},  // a digit of another script cannot begin a name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kinds(c.source), c.want) << c.source;
  }
}

// Every token as "KIND@line:column", with "=value" for names, numbers, texts
// and doc comments; or the error in its pretty form.
std::string dump(std::string_view source) {
  Lexer lexer("t.brm", source);
  auto tokens = lexer.Tokenize();
  if (!tokens) return tokens.error().PrettyPrint();
  std::string out;
  for (const Token& t : *tokens) {
    if (!out.empty()) out += ' ';
    out += String(t.Type) + "@" + std::to_string(t.Pos.Line) + ":" + std::to_string(t.Pos.Column);
    // Other kinds show no value; that of NEWLINE, for one, is a line feed and would break up the
    // printed list.
    if (t.Type == TokenIdent || t.Type == TokenNumber || t.Type == TokenString ||
        t.Type == TokenDocComment) {
      out += "=" + t.Value;
    }
  }
  return out;
}

// Invalid UTF-8 reads as one U+FFFD per byte wherever it stands, and columns
// count code points, in token values, positions, messages and the caret line.
TEST_F(LexerTest, InvalidBytesAndWideCharacters) {
  struct Case {
    std::string_view source, want;
  };
  // Some literals are split after a hex escape because a following b would be read as one more hex
  // digit. A truncated sequence gives one U+FFFD for each of its bytes, not one for the whole, and
  // each takes a column: in the row with "\xFF" the text ends at column 11, after four replaced
  // bytes at 7 to 10, so EOF is at 12. Digits of another script may continue a name though they
  // cannot begin one, and quotes inside an interpolation do not close the text around it.
  const Case cases[] = {
      // A lone continuation byte where a name could begin.
      {"a\x80"
       "b",
       "t.brm:1:2: unbekanntes Zeichen: '\xEF\xBF\xBD'\n    a\xEF\xBF\xBD"
       "b\n     ^\n"},
      {"x \xC0\xAF = 1",
       "t.brm:1:3: unbekanntes Zeichen: '\xEF\xBF\xBD'\n    x \xEF\xBF\xBD\xEF\xBF\xBD = 1\n      "
       "^\n"},
      // Inside texts: lone continuation, truncated sequence, overlong form,
      // encoded surrogate, byte that never occurs.
      {"\"a\x80"
       "b\"",
       "STRING@1:1=a\xEF\xBF\xBD"
       "b EOF@1:6"},
      {"\"\xE2\x82\" x", "STRING@1:1=\xEF\xBF\xBD\xEF\xBF\xBD IDENT@1:6=x EOF@1:7"},
      {"\"\xC0\xAF\"", "STRING@1:1=\xEF\xBF\xBD\xEF\xBF\xBD EOF@1:5"},
      {"\"\xED\xA0\x80\" y", "STRING@1:1=\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD IDENT@1:7=y EOF@1:8"},
      {"\"{\xFF}\\n\xF4\x90\x80\x80\"",
       "STRING@1:1={\xEF\xBF\xBD}\n\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD EOF@1:12"},
      // Valid U+FFFD stays as it is.
      {"\"\xEF\xBF\xBD\"", "STRING@1:1=\xEF\xBF\xBD EOF@1:4"},
      // Comments: the columns after them still count one per invalid byte.
      {"/* \xE2\x82 */ x", "IDENT@1:10=x EOF@1:11"},
      {"x // \xC0\xAF", "IDENT@1:1=x EOF@1:8"},
      {"/// a\xF0\x9F\x98\n///\xFE\n",
       "DOC_COMMENT@1:1=a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n\xEF\xBF\xBD NEWLINE@2:5 EOF@3:1"},
      // Multi-line texts.
      {"\"\"\"\xED\xBF\xBF\n\xC3\"\"\" z",
       "STRING@1:1=\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n\xEF\xBF\xBD IDENT@2:6=z EOF@2:7"},
      {"\"\"\"ä\nöü\"\"\" z", "STRING@1:1=ä\nöü IDENT@2:7=z EOF@2:8"},
      // The caret line of an error shows invalid bytes as U+FFFD.
      {"x = \"\xFF\xFE",
       "t.brm:1:5: Text wurde nicht geschlossen (\" fehlt)\n    x = \"\xEF\xBF\xBD\xEF\xBF\xBD\n   "
       "     ^\n"},
      {"\"\xC3(\"\nä \xE2\x82 ?",
       "t.brm:2:3: unbekanntes Zeichen: '\xEF\xBF\xBD'\n    ä \xEF\xBF\xBD\xEF\xBF\xBD ?\n      "
       "^\n"},
      {"ö /* \xC0\n\n",
       "t.brm:1:3: Block-Kommentar wurde nicht geschlossen (*/ erwartet)\n    ö /* \xEF\xBF\xBD\n  "
       "    ^\n"},
      {"\"é\\ä\"", "t.brm:1:3: unbekannte Escape-Sequenz: \\ä\n    \"é\\ä\"\n      ^\n"},
      {"\"\\u{4ä}\"",
       "t.brm:1:6: ungültiges Hex-Zeichen in \\u{...}: ä\n    \"\\u{4ä}\"\n         ^\n"},
      {"?ä", "t.brm:1:1: unerwartetes ? — meintest du ?. oder ???\n    ?ä\n    ^\n"},
      // Characters of several bytes before a token count one column each.
      {"äöü x", "IDENT@1:1=äöü IDENT@1:5=x EOF@1:6"},
      {"\"😀\" y", "STRING@1:1=😀 IDENT@1:5=y EOF@1:6"},
      {"日本 = 1", "IDENT@1:1=日本 ASSIGN@1:4 NUMBER@1:6=1 EOF@1:7"},
      {"x\xD9\xA1\xD9\xA2 y", "IDENT@1:1=x\xD9\xA1\xD9\xA2 IDENT@1:5=y EOF@1:6"},
      {"3fä 2f", "NUMBER@1:1=3 IDENT@1:2=fä NUMBER@1:5=2f EOF@1:7"},
      {"\"x{\"é\"}\" ", "STRING@1:1=x{\"é\"} EOF@1:10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(dump(c.source), c.want);
  }
}

}  // namespace
}  // namespace brumo::lexer
