// The editor's tokenizer: classes of words, numbers, texts, comments and
// the state carried across lines.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import {
  BUILTINS, indentFor, KEYWORDS, openBraces, STDLIB_MODULES, TYPE_NAMES,
} from "../src/lib/language.js";
import { tokenize } from "./stream.js";

test("word sets have the language's sizes", () => {
  assert.equal(KEYWORDS.length, 37);
  assert.equal(BUILTINS.length, 22);
  assert.equal(TYPE_NAMES.length, 17);
  assert.equal(STDLIB_MODULES.length, 23);
});

// The editor marks these names as modules; the list of module names beside
// the module search is the authority.
test("module names are the module list's", () => {
  const table = readFileSync(new URL("../../../internal/modpath/modules.def", import.meta.url), "utf8");
  const names = [...table.matchAll(/^BRUMO_MODULE\((\w+), \w+\)$/gmu)].map((m) => m[1]);
  assert.deepEqual([...STDLIB_MODULES].sort(), names.sort());
});

// The editor and the designer's name rule take their keywords from here;
// the lexer's table is the authority.
test("keywords are the lexer's", () => {
  const table = readFileSync(new URL("../../../internal/lexer/token_types.def", import.meta.url), "utf8");
  const words = [...table.matchAll(/^BRUMO_KEYWORD\(\w+, "\w+", "([^"]+)"\)$/gmu)].map((m) => m[1]);
  assert.deepEqual([...KEYWORDS].sort(), words.sort());
});

test("tokens of one line", () => {
  const cases = [
    ["0x1F", [["0x1F", "number"]]],
    ["1_000", [["1_000", "number"]]],
    ["3.5e-2f", [["3.5e-2f", "number"]]],
    ["2f", [["2f", "number"]]],
    ["2fx", [["2f", "number"], ["x", "variableName"]]],
    ["1..5", [["1", "number"], ["..", "operator"], ["5", "number"]]],
    ["0b1010 0o17", [["0b1010", "number"], ["0o17", "number"]]],
    ["wenn wahr und nichts", [["wenn", "keyword"], ["wahr", "atom"], ["und", "keyword"],
      ["nichts", "null"]]],
    ["für größe", [["für", "keyword"], ["größe", "variableName"]]],
    ["länge(x)", [["länge", "builtin"], ["(", "punctuation"], ["x", "variableName"],
      [")", "punctuation"]]],
    ["f (1)", [["f", "function"], ["(", "punctuation"], ["1", "number"], [")", "punctuation"]]],
    ["Ganz Geld", [["Ganz", "atom"], ["Geld", "atom"]]],
    ['"a \\" b" + 1', [['"a \\" b"', "string"], ["+", "operator"], ["1", "number"]]],
    ['"offen', [['"offen', "string"]]],
    ["a ??= b?.c", [["a", "variableName"], ["??=", "operator"], ["b", "variableName"],
      ["?.", "operator"], ["c", "variableName"]]],
    ["x...y", [["x", "variableName"], ["...", "operator"], ["y", "variableName"]]],
    ["/// Doku", [["/// Doku", "docComment"]]],
    ["// Kommentar", [["// Kommentar", "comment"]]],
    ["a /* b */ c", [["a", "variableName"], ["/* b */", "comment"], ["c", "variableName"]]],
    ["@ a", [["a", "variableName"]]],
  ];
  for (const [line, want] of cases) {
    assert.deepEqual(tokenize([line]).tokens, want, line);
  }
});

test("block comments and triple-quoted texts span lines", () => {
  const { tokens, state } = tokenize(["a /* b", "c */ d", 'x = """eins', "zwei", 'drei""" y']);
  assert.deepEqual(tokens, [
    ["a", "variableName"], ["/* b", "comment"], ["c */", "comment"], ["d", "variableName"],
    ["x", "variableName"], ["=", "operator"], ['"""eins', "string"], ["zwei", "string"],
    ['drei"""', "string"], ["y", "variableName"],
  ]);
  assert.deepEqual(state, { inBlockComment: false, inTripleText: false, depth: 0 });
  assert.equal(tokenize(["/* offen"]).state.inBlockComment, true);
  assert.equal(tokenize(['"""offen']).state.inTripleText, true);
});

// Re-indentation: the lines before decide the depth, a closing bracket at
// the start of the line takes one unit back; brackets in texts and
// comments do not count.
test("indentation follows open brackets outside texts and comments", () => {
  const cases = [
    [["wenn x {"], "", 2],
    [["wenn x {"], "}", 0],
    [["klasse K {", "  funktion m() {"], "sag 1", 4],
    [["klasse K {", "  funktion m() {"], "  }", 2],
    [['sag "{"', "// {"], "", 0],
    [["/* {", "{ */ liste = [1,"], "2]", 2],
    [["/* {", "{ */ liste = [1,"], "]", 0],
    [["liste = [1,"], "]", 0],
    [["liste = [1,"], "2", 2],
    [["}", "}"], "", 0],
  ];
  for (const [lines, after, want] of cases) {
    const { state } = tokenize(lines);
    assert.equal(indentFor(state, after, 2), want, lines.join("|") + " / " + after);
  }
  assert.equal(openBraces('wenn x {\n  sag "}"\n  // }\n'), 1);
  assert.equal(openBraces("wenn x {\n  sag 1\n}\n"), 0);
  assert.equal(openBraces('sag """ { """\n/* { */'), 0);
});
