// Key texts, the palette's matching, the command registry and settings.
import assert from "node:assert/strict";
import { test } from "node:test";
import { CommandRegistry } from "../src/commands.js";
import { isSubsequence, keyText, matchCommands } from "../src/lib/keys.js";
import { clampVarsWidth, storedFontSize } from "../src/settings.js";

test("key texts", () => {
  const cases = [
    [{ key: "+", ctrlKey: true, shiftKey: true }, "Ctrl++"],
    [{ key: "=", ctrlKey: true }, "Ctrl+="],
    [{ key: "p", ctrlKey: true, shiftKey: true }, "Ctrl+Shift+P"],
    [{ key: "P", metaKey: true, shiftKey: true }, "Ctrl+Shift+P"],
    [{ key: "F5" }, "F5"],
    [{ key: "Tab", ctrlKey: true, shiftKey: true }, "Ctrl+Shift+Tab"],
    [{ key: "0", ctrlKey: true }, "Ctrl+0"],
    [{ key: "-", ctrlKey: true }, "Ctrl+-"],
    [{ key: "ä", ctrlKey: true, shiftKey: true }, "Ctrl+Ä"],
    [{ key: "k", ctrlKey: true, altKey: true }, "Ctrl+Alt+K"],
    [{ key: "" }, null],
    [{}, null],
  ];
  for (const [e, want] of cases) assert.equal(keyText(e), want, JSON.stringify(e));
});

test("palette matches title or id as a subsequence", () => {
  const cmds = [
    { id: "view.toggleTheme", title: "Theme wechseln (aktuell: Dunkel)" },
    { id: "file.save", title: "Speichern" },
    { id: "run.go", title: "Programm ausführen" },
    { id: "tabs.next", title: "Nächster Tab" },
  ];
  assert.deepEqual(matchCommands(cmds, "tgt").map((c) => c.id), ["view.toggleTheme"]);
  assert.deepEqual(matchCommands(cmds, "  SPEI ").map((c) => c.id), ["file.save"]);
  assert.deepEqual(matchCommands(cmds, "").map((c) => c.id), cmds.map((c) => c.id));
  assert.deepEqual(matchCommands(cmds, "xyz"), []);
  assert.equal(isSubsequence([..."abc"], "aXbYc"), true);
  assert.equal(isSubsequence([..."abc"], "acb"), false);
});

test("registry keeps the first place of a re-registered id", async () => {
  const r = new CommandRegistry();
  const ran = [];
  r.register({ id: "a", title: "A1", run: () => ran.push("a1") });
  r.register({ id: "b", title: "B", run: () => ran.push("b") });
  r.register({ id: "a", title: "A2", run: () => ran.push("a2") });
  assert.deepEqual(r.list().map((c) => c.title), ["A2", "B"]);
  await r.run("a");
  const warn = console.warn;
  const warned = [];
  console.warn = (m) => warned.push(m);
  await r.run("fehlt");
  console.warn = warn;
  assert.deepEqual(ran, ["a2"]);
  assert.deepEqual(warned, ["Command nicht gefunden: fehlt"]);
});

test("stored settings fall back to their defaults", () => {
  for (const [raw, want] of [[null, 14], ["40", 14], ["abc", 14], ["7", 14], ["8", 8], ["32", 32],
    ["20", 20], ["", 14]]) {
    assert.equal(storedFontSize(raw), want, String(raw));
  }
  assert.equal(clampVarsWidth(900), 600);
  assert.equal(clampVarsWidth(10), 200);
  assert.equal(clampVarsWidth(300), 300);
});
