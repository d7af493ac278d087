// Token kinds, tokens, source positions and the lexical error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brumo::lexer {

// A place in a source text. Columns count code points; a tab and a carriage
// return count one each, and only a line feed starts a new line.
struct Position {
  std::string_view File;  // interned for the whole run (see InternFileName)
  // 32 bits each: every token and node holds a position, and a source with
  // more lines or longer lines than that does not fit in memory anyway.
  int32_t Line = 0;            // from 1
  int32_t Column = 0;          // from 1, counted in code points
  std::string String() const;  // "file:line:column"
  bool operator==(const Position&) const = default;
};

// Returns a view of `name` that stays valid for the whole run. Equal names
// share one copy, so the many positions of one file cost one string.
std::string_view InternFileName(std::string_view name);

enum TokenType : int32_t {  // the values are printed: one table, never reordered
#define BRUMO_TOKEN(name, printed) name,
#include "internal/lexer/token_types.def"
#undef BRUMO_TOKEN
};

inline constexpr int32_t TokenTypeCount = TokenSuper + 1;

// The printed name of a kind ("PLUS"), or "TokenType(%d)" outside the table.
std::string String(TokenType type);
// The printed name without allocating; empty outside the table.
std::string_view PrintedName(TokenType type);

// True exactly for the keyword kinds (TokenNimm to TokenSuper).
bool IsKeyword(TokenType type);

// The kind of the keyword `name`, matched exactly, or TokenIdent.
TokenType LookupKeyword(std::string_view name);

// The front end's start-up step. Its tables are constant now, so it does
// nothing; callers keep it as the place where the front end starts.
void InitKeywords();

struct Token {
  TokenType Type = TokenIllegal;
  std::string Value;
  Position Pos;
};

// The error of the lexer. SourceLine keeps the line of Pos (see LineOf) so
// that PrettyPrint can show it; empty, it shows no source.
struct LexError {
  Position Pos;
  std::string Message;
  std::string SourceLine;

  std::string Error() const;  // "file:line:column: message"
  // Error() plus the source line and a caret under the reported column.
  std::string PrettyPrint() const;
};

// Line `line` (from 1) of the UTF-8 text `source` without its line feed, each
// invalid byte as U+FFFD; empty when the source has no such line.
std::string LineOf(std::string_view source, int64_t line);

// `name` with every small sharp s replaced by "ss"; nothing else changes.
std::string NormalizeIdent(std::string_view name);

}  // namespace brumo::lexer
