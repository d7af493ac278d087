// The editor's logic: columns, documentation and hover markup, lint
// mapping, words, declarations and the outline.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { codePointToUtf16, utf16ToCodePoint } from "../src/lib/columns.js";
import { buildDocTable, kindOf } from "../src/lib/docs.js";
import {
  declarationDoc, documentWords, findDeclaration, findModuleDeclaration, importedModules,
  memberContext, wordAt,
} from "../src/lib/editing.js";
import { mapDiagnostics } from "../src/lib/lint.js";
import { parseMarkup } from "../src/lib/markup.js";
import { parseOutline } from "../src/lib/outline.js";

test("columns between code points and UTF-16 units", () => {
  const line = "a😀ü🐻x";
  // code point columns 1..6 -> UTF-16 columns
  const want = [1, 2, 4, 5, 7, 8];
  want.forEach((u, i) => {
    assert.equal(codePointToUtf16(line, i + 1), u, "cp " + (i + 1));
    assert.equal(utf16ToCodePoint(line, u), i + 1, "u16 " + u);
  });
  assert.equal(utf16ToCodePoint(line, 3), 2); // inside the surrogate pair
  assert.equal(codePointToUtf16("äöü", 3), 3);
  assert.equal(codePointToUtf16("ab", 10), 10);
  assert.equal(utf16ToCodePoint("😀", 5), 4);
});

test("documentation comes from docs/mitglieder.json", () => {
  const members = JSON.parse(readFileSync(new URL("../../../docs/mitglieder.json", import.meta.url)));
  const t = buildDocTable(members);
  assert.match(t.modules.get("text").get("länge").text, /^\*\*`text\.länge\(t\)`\*\* — /);
  assert.equal(t.modules.get("mathe").get("PI").kind, "constant");
  assert.equal(t.modules.get("mathe").get("sinus").kind, "function");
  assert.equal(t.builtins.get("sag").info,
    "sag(...) — gibt Werte auf der Konsole aus, gefolgt von Newline.");
  assert.equal(t.builtins.size, 22);
  assert.equal(kindOf("NEG_UNENDLICH"), "constant");
  assert.equal(kindOf("_"), "function");
});

test("hover markup: bold, code and breaks as nodes, never HTML", () => {
  assert.deepEqual(parseMarkup("**`runden(x)`** oder **`runden(x, n)`** — <b>`a`&\nz"), [
    { type: "bold", children: [{ type: "code", children: [{ type: "text", text: "runden(x)" }] }] },
    { type: "text", text: " oder " },
    { type: "bold", children: [{ type: "code", children: [{ type: "text", text: "runden(x, n)" }] }] },
    { type: "text", text: " — <b>" },
    { type: "code", children: [{ type: "text", text: "a" }] },
    { type: "text", text: "&" },
    { type: "br" },
    { type: "text", text: "z" },
  ]);
});

test("lint findings become error ranges", () => {
  const text = "a = 1\nb😀c = 2\n";
  const map = (d) => mapDiagnostics(text, [d])[0];
  assert.deepEqual(map({ phase: "lint", line: 0, column: 0, message: "m" }),
    { from: 0, to: 1, severity: "error", message: "m", source: "brumo-parse" });
  assert.deepEqual(map({ phase: "lex", line: 1, column: 3, endColumn: 0, message: "m" }),
    { from: 2, to: 3, severity: "error", message: "m", source: "brumo-lex" });
  // Column 3 in code points is after the emoji: UTF-16 offset 6 + 3.
  assert.equal(map({ phase: "parse", line: 2, column: 3, endColumn: 4, message: "m" }).from, 9);
  assert.equal(map({ phase: "parse", line: 2, column: 3, endColumn: 4, message: "m" }).to, 10);
  // An empty last line still covers a position, within the document.
  const last = map({ phase: "parse", line: 3, column: 1, message: "m" });
  assert.deepEqual([last.from, last.to], [text.length, text.length]);
  assert.equal(map({ phase: "parse", line: 99, column: 99, endLine: 99, message: "m" }).from,
    text.length);
  assert.deepEqual(mapDiagnostics("  \n ", [{ line: 1, column: 1, message: "x" }]), []);
});

test("words, members and declarations", () => {
  assert.deepEqual(wordAt("x = text.länge(t)", 11), { from: 9, to: 14, word: "länge", module: "text" });
  assert.equal(wordAt("a 12x", 3), null);
  assert.equal(wordAt("a  b", 2), null);
  assert.deepEqual(memberContext("nimm n = text.l"), { module: "text", partial: "l", from: 14 });
  assert.deepEqual(memberContext("x = meinmodul."), { module: "meinmodul", partial: "", from: 14 });
  assert.equal(memberContext("x = 1"), null);
  assert.deepEqual([...importedModules("  nutze meinmodul\nnutze text\n// nutze x")],
    ["meinmodul", "text"]);
  assert.deepEqual(documentWords("nimm zahl = zahl + wenn x", new Set(["nimm", "wenn"])),
    ["zahl", "x"]);
  const src = "/// Verdoppelt.\n/// Zweite Zeile.  \nfunktion doppelt(x) {\n}\n\n" +
    "/// los\n\nfunktion ohne() {}\nfest MAX = 3\n";
  assert.equal(declarationDoc(src, "doppelt"), "Verdoppelt.\nZweite Zeile.");
  assert.equal(declarationDoc(src, "ohne"), null);
  assert.equal(declarationDoc(src, "MAX"), null);
  assert.equal(findDeclaration(src, "MAX"), src.indexOf("MAX"));
  assert.equal(findDeclaration(src, "MAX", src.indexOf("MAX")), -1);
  assert.deepEqual(findModuleDeclaration("x\n  teile funktion gib_aus() {}", "gib_aus"),
    { line: 2, column: 18 });
});

test("outline of top-level declarations and methods", () => {
  const text = [
    "klasse K {",
    "  funktion m() {",
    "  }",
    "}",
    "funktion f() {",
    '  sag "funktion g() {"',
    "}",
    "// funktion h()",
    "teile fest MAX = 1",
    "klasse L",
    "{",
    "  funktion n() {}",
    "}",
    'funktion 😀() {}',
    "funktion größe() {}",
  ].join("\n");
  assert.deepEqual(parseOutline(text), [
    { name: "K", kind: "klasse", line: 1, column: 8 },
    { name: "m", kind: "methode", line: 2, column: 12 },
    { name: "f", kind: "funktion", line: 5, column: 10 },
    { name: "MAX", kind: "fest", line: 9, column: 12 },
    { name: "L", kind: "klasse", line: 10, column: 8 },
    { name: "n", kind: "methode", line: 12, column: 12 },
    { name: "größe", kind: "funktion", line: 15, column: 10 },
  ]);
});
