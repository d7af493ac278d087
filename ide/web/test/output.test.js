// The output panel's logic: ANSI colours, error locations, the store's cut
// and the drawn range.
import assert from "node:assert/strict";
import { test } from "node:test";
import { newAnsiState, parseAnsiLine } from "../src/lib/ansi.js";
import {
  distPart, isTempRunFile, jumpPath, needsNative, parseErrorLocation,
} from "../src/lib/locations.js";
import { cutStore, DRAW_LIMIT, drawnPieces, flattenPaste, visibleRange } from "../src/output.js";

test("ANSI colours carry over lines of one stream", () => {
  const s = newAnsiState();
  assert.deepEqual(parseAnsiLine("\x1b[31mrot", s), {
    text: "rot", segments: [{ text: "rot", cls: "ansi-fg-1" }] });
  assert.deepEqual(parseAnsiLine("noch rot", s), {
    text: "noch rot", segments: [{ text: "noch rot", cls: "ansi-fg-1" }] });
  assert.deepEqual(parseAnsiLine("\x1b[0mplain", s), { text: "plain", segments: null });
  assert.deepEqual(parseAnsiLine("plain", s), { text: "plain", segments: null });
});

test("ANSI sequences", () => {
  const cases = [
    ["\x1b[38;5;200mX", { text: "X", segments: null }],
    ["\x1b[48;2;1;2;3mX", { text: "X", segments: null }],
    ["ab\x1b[3", { text: "ab", segments: null }],
    ["a\x1b[2Kb", { text: "ab", segments: null }],
    ["a\x1b]0;Titel\x07b", { text: "ab", segments: null }],
    ["a\x1b]0;Titel\x1b\\b", { text: "ab", segments: null }],
    ["a\x1bcb", { text: "ab", segments: null }],
    ["\x1b[1;4;93;104mX\x1b[22;24;39;49mY", { text: "XY", segments: [
      { text: "X", cls: "ansi-fg-11 ansi-bg-12 ansi-bold ansi-underline" }, { text: "Y", cls: "" }] }],
    ["\x1b[mX", { text: "X", segments: null }],
    ["\x1b[?;32mX", { text: "X", segments: [{ text: "X", cls: "ansi-fg-2" }] }],
  ];
  for (const [line, want] of cases) {
    assert.deepEqual(parseAnsiLine(line, newAnsiState()), want, JSON.stringify(line));
  }
});

test("error locations", () => {
  const cases = [
    ["/tmp/prog.brm:4:2: Fehler", { path: "/tmp/prog.brm", line: 4, column: 2 }],
    ["C:\\tmp\\brumo-123.brm:4:2: …", { path: "C:\\tmp\\brumo-123.brm", line: 4, column: 2 }],
    ["  in f (prog.brm:7)", { path: "prog.brm", line: 7, column: 1 }],
    ["Fehler (Zeile 3, Spalte 9)", { path: null, line: 3, column: 9 }],
    // A built program's error raised in a user module names the module.
    ["Division durch Null (rechner.brm, Zeile 3, Spalte 11)",
      { path: "rechner.brm", line: 3, column: 11 }],
    ["x (lib/a.brm, Zeile 2, Spalte 1)", { path: "lib/a.brm", line: 2, column: 1 }],
    ["prog.brm ohne Ort", null],
    ["in f (prog.brm:7)", null],
  ];
  for (const [text, want] of cases) assert.deepEqual(parseErrorLocation(text), want, text);
  assert.equal(isTempRunFile("/tmp/brumo-123.brm"), true);
  assert.equal(isTempRunFile("C:\\T\\BRUMO-x.BRM"), true);
  assert.equal(isTempRunFile("/home/a/brumo.brm"), false);
  assert.equal(jumpPath({ path: "/tmp/brumo-1.brm" }, "/w/a.brm"), "/w/a.brm");
  assert.equal(jumpPath({ path: null }, null), null);
  assert.equal(jumpPath({ path: "/w/b.brm" }, "/w/a.brm"), "/w/b.brm");
  // A relative path lies in the folder of the run's file.
  assert.equal(jumpPath({ path: "rechner.brm" }, "/w/a.brm"), "/w/rechner.brm");
  assert.equal(jumpPath({ path: "lib/m.brm" }, "/w/a.brm"), "/w/lib/m.brm");
  assert.equal(jumpPath({ path: "rechner.brm" }, null), "rechner.brm");
});

test("programs that need the native path", () => {
  for (const [code, want] of [["  nutze gui", true], ["x\nnutze klang\n", true],
    ["nutze wert", true], ["nutze guiX", false], ["nutze grafik", false], ["// nutze gui", false],
    ['sag "nutze gui"', false],
    // A module of the user's whose name only starts like one of these.
    ["nutze guiä", false], ["nutze klangß", false], ["nutze wertÜ", false], ["nutze gui_2", false],
    ["nutze gui\nsag 1", true], ["nutze wert.x", true]]) {
    assert.equal(needsNative(code), want, code);
  }
});

test("dist part of a built executable", () => {
  assert.equal(distPart("/w/proj/dist/spiel"), "dist/spiel");
  assert.equal(distPart("C:\\w\\dist\\spiel.exe"), "dist/spiel.exe");
  assert.equal(distPart("/w/spiel"), "/w/spiel");
});

test("the store is cut to its last million lines past two million", () => {
  const lines = Array.from({ length: 2_000_001 }, (_, i) => i);
  const cut = cutStore(lines);
  assert.equal(cut.length, 1_000_000);
  assert.equal(cut[0], 1_000_001);
  const exact = new Array(2_000_000);
  assert.equal(cutStore(exact), exact);
});

test("drawn range with overscan, and smaller rows past 16,000,000 px", () => {
  assert.deepEqual(visibleRange(1000, 18, 1800, 180),
    { first: 90, last: 120, rowHeight: 18, scaled: false });
  assert.deepEqual(visibleRange(5, 18, 0, 180), { first: 0, last: 5, rowHeight: 18, scaled: false });
  const big = visibleRange(2_000_000, 18, 0, 180);
  assert.equal(big.scaled, true);
  assert.equal(big.rowHeight, 8);
  assert.equal(big.last, 33);
  // A scroll position left from 10,000 lines over one line, two screens and
  // a cut store: the range is never empty and starts at most at the end.
  const cases = [
    [[1, 18, 180000, 180], { first: 0, last: 1 }],
    [[20, 18, 180000, 180], { first: 0, last: 20 }],
    [[100, 18, 180000, 180], { first: 80, last: 100 }],
    [[1000, 18, 180000, 180], { first: 980, last: 1000 }],
    [[0, 18, 180000, 180], { first: 0, last: 0 }],
  ];
  for (const [args, want] of cases) {
    const got = visibleRange(...args);
    assert.deepEqual({ first: got.first, last: got.last }, want, args.join(" "));
  }
});

test("a line longer than the draw limit is drawn cut, its colours kept", () => {
  const long = "x".repeat(DRAW_LIMIT + 5);
  const drawn = (line) => drawnPieces(line).pieces.map((p) => p.text).join("");
  assert.deepEqual(drawnPieces({ text: "kurz", segments: null }),
    { pieces: [{ text: "kurz", cls: "" }], cut: false });
  const plain = drawnPieces({ text: long, segments: null });
  assert.equal(plain.cut, true);
  assert.equal(drawn({ text: long, segments: null }), long.slice(0, DRAW_LIMIT));
  const head = "a".repeat(DRAW_LIMIT - 2);
  const segments = [{ text: head, cls: "ansi-fg-1" }, { text: "bcd", cls: "" }, { text: "e", cls: "ansi-bold" }];
  const colour = drawnPieces({ text: head + "bcde", segments });
  assert.deepEqual(colour.pieces.slice(1), [{ text: "bc", cls: "" }]);
  assert.equal(colour.pieces[0].cls, "ansi-fg-1");
  assert.equal(drawnPieces({ text: "y".repeat(DRAW_LIMIT), segments: null }).cut, false);
});

test("a multi-line paste into the input row becomes one line", () => {
  assert.equal(flattenPaste("a\r\nb"), "a b");
  assert.equal(flattenPaste("a\rb\nc\n\n"), "a b c  ");
});
