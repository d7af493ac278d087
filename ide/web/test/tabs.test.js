// The tab manager and the explorer's path rules.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  baseName, folderOf, markOccurrences, renamedPath, sameOrBelow, TabManager, validateName,
} from "../src/lib/tabs.js";

const plain = (text) => ({ text });
const manager = () => new TabManager((s) => s.text);

test("opening, focusing and closing tabs", () => {
  const m = manager();
  let told = 0;
  m.subscribe(() => told++);
  const a = m.openOrFocus("/w/a.brm", "a.brm", plain("A"), "A");
  const b = m.openOrFocus("/w/b.brm", "b.brm", plain("B"), "B");
  m.updateState(a.id, plain("A changed"));
  assert.equal(a.dirty, true);
  // Opening an open file activates it and keeps its unsaved text.
  assert.equal(m.openOrFocus("/w/a.brm", "a.brm", plain("A"), "A"), a);
  assert.equal(a.state.text, "A changed");
  assert.equal(m.active(), a);
  const c = m.addNew(plain(""));
  assert.deepEqual(m.list().map((t) => t.id), ["tab-1", "tab-2", "tab-3"]);
  assert.equal(c.name, "ohne_titel.brm");
  // Closing a tab left of the active one keeps the same tab active.
  m.close(a.id);
  assert.equal(m.active(), c);
  m.setActiveById(b.id);
  m.close(b.id);
  assert.equal(m.active(), c);
  assert.equal(m.close("tab-99"), false);
  m.close(c.id);
  assert.equal(m.activeIndexOrNull(), null);
  assert.ok(told > 0);
});

test("dirty marks follow the text and tell subscribers only on change", () => {
  const m = manager();
  const t = m.addNew(plain("x"));
  let told = 0;
  m.subscribe(() => told++);
  m.updateState(t.id, plain("xy"));
  m.updateState(t.id, plain("xyz"));
  assert.equal(told, 1);
  m.updateState(t.id, plain("x"));
  assert.equal(t.dirty, false);
  m.updateState(t.id, plain("neu"));
  m.markSaved(t.id, "/w/n.brm", "n.brm");
  assert.deepEqual([t.dirty, t.savedContent, t.path], [false, "neu", "/w/n.brm"]);
  // A write of older content leaves the tab changed.
  m.updateState(t.id, plain("neuer"));
  assert.equal(m.markWritten(t.id, "neue"), false);
  assert.equal(t.dirty, true);
  assert.equal(m.markWritten(t.id, "neuer"), true);
});

test("paths, renames and names", () => {
  assert.equal(baseName("C:\\w\\a.brm"), "a.brm");
  assert.equal(baseName("/w/x/b.brmd"), "b.brmd");
  assert.equal(folderOf("/w/x/b.brm"), "/w/x");
  assert.equal(folderOf("/b.brm"), null);
  // Paths compare exactly: "Sub" and "sub" are two folders, "A.brm" and
  // "a.brm" two files (a tab of the other one took the renamed path).
  for (const [path, dir, want] of [["/w/sub/a.brm", "/w/sub", true], ["/w/sub", "/w/sub", true],
    ["/W/Sub/a.brm", "/w/sub", false], ["/w/Sub2/a.brm", "/w/sub2", false],
    ["/w/subx/a.brm", "/w/sub", false]]) {
    assert.equal(sameOrBelow(path, dir), want, path + " in " + dir);
  }
  const pairs = [{ oldPath: "/w/a.brm", newPath: "/w/b.brm" },
    { oldPath: "/w/a.brmd", newPath: "/w/b.brmd" }];
  assert.equal(renamedPath("/w/a.brm", pairs), "/w/b.brm");
  assert.equal(renamedPath("/W/A.brm", pairs), null);
  assert.equal(renamedPath("/w/A.brm", pairs), null);
  assert.equal(renamedPath("/w/a.brmd", pairs), "/w/b.brmd");
  assert.equal(renamedPath("/w/c.brm", pairs), null);
  assert.equal(renamedPath("/w/alt/x/y.brm", [{ oldPath: "/w/alt", newPath: "/w/neu" }]),
    "/w/neu/x/y.brm");
  for (const [name, want] of [["  ", "Name darf nicht leer sein"],
    ["a/b", "Name darf keine Pfad-Trenner enthalten"], ["a\\b", "Name darf keine Pfad-Trenner enthalten"],
    [".", "Ungültiger Name"], ["..", "Ungültiger Name"], ["a\0b.brm", "Ungültiger Name"],
    [" ok.brm ", null]]) {
    assert.equal(validateName(name), want, name);
  }
});

test("search marks: case-insensitive, left to right, no overlap", () => {
  assert.deepEqual(markOccurrences("Abba", "ab"),
    [{ text: "Ab", mark: true }, { text: "ba", mark: false }]);
  assert.deepEqual(markOccurrences("aaaa", "aa"),
    [{ text: "aa", mark: true }, { text: "aa", mark: true }]);
  assert.deepEqual(markOccurrences("<b>x</b>", "x"), [{ text: "<b>", mark: false },
    { text: "x", mark: true }, { text: "</b>", mark: false }]);
  assert.deepEqual(markOccurrences("a.b", "."), [{ text: "a", mark: false },
    { text: ".", mark: true }, { text: "b", mark: false }]);
  assert.deepEqual(markOccurrences("", "x"), [{ text: "", mark: false }]);
});
