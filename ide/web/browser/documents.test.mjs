// Flows of the IDE's page that keep files and text safe: saves on a full
// disk, files changed outside the IDE, names that differ only in case, links
// out of the workspace, long output lines and the layers above the editor.
// Headless Chromium against the real back end (brumo-ide-testhost).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmdirSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import {
  deliver, editorText, pageWith as pageOn, pageWithViewer, session, setEditorText,
} from "./harness.js";

const s = session();
const pageWith = (files, overrides = {}) => pageOn(s, files, overrides);
const text = (page, sel) => page.locator(sel).first().innerText();
const row = (page, name) => page.locator(`.explorer-row[data-path$="/${name}"]`);

async function openWorkspace(page) {
  await page.getByRole("button", { name: "Ordner öffnen" }).click();
  await page.locator(".explorer-row").first().waitFor();
}

async function openFile(page, name) {
  await row(page, name).click();
  await page.locator(`.tab.active[title*="/${name}"]`).waitFor();
}

async function contextItem(page, name, item) {
  await row(page, name).click({ button: "right" });
  await page.locator(".ctx-item", { hasText: item }).click();
}

test("rename and delete follow open tabs by the exact path: x.brm and X.brm are two files", async () => {
  const { page, root } = await pageWith({
    "x.brm": "sag 1\n", "X.brm": "sag 2\n", "sub2/a.brm": "sag 3\n", "Sub2/b.brm": "sag 4\n",
  });
  await openWorkspace(page);
  await openFile(page, "X.brm");
  await setEditorText(page, "sag 22\n");
  await page.locator(".tab.active.dirty").waitFor();
  // Renaming x.brm gave the changed X.brm tab the path y.brm; Strg+S then
  // wrote over what had been x.brm.
  await contextItem(page, "x.brm", "Umbenennen");
  await page.locator(".dialog-input").fill("y.brm");
  await page.locator(".dialog-input").press("Enter");
  await row(page, "y.brm").waitFor();
  assert.equal(await page.locator(".tab.active").getAttribute("title"), join(root, "X.brm"));
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)").waitFor();
  assert.equal(readFileSync(join(root, "X.brm"), "utf8"), "sag 22\n");
  assert.equal(readFileSync(join(root, "y.brm"), "utf8"), "sag 1\n");
  // Deleting sub2 took the path from a changed tab in Sub2.
  await row(page, "Sub2").click();
  await openFile(page, "b.brm");
  await setEditorText(page, "sag 44\n");
  await page.locator(".tab.active.dirty").waitFor();
  await contextItem(page, "sub2", "Löschen");
  await page.getByRole("button", { name: "Löschen" }).click();
  await row(page, "sub2").waitFor({ state: "detached" });
  assert.equal(await page.locator(".tab.active").getAttribute("title"), join(root, "Sub2", "b.brm"));
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)").waitFor();
  assert.equal(readFileSync(join(root, "Sub2", "b.brm"), "utf8"), "sag 44\n");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a file changed outside: F5 shows and runs its current text, a save over it asks first", async () => {
  const { page, root } = await pageWith({ "p.brm": 'sag "alt"\n' });
  const file = join(root, "p.brm");
  await openWorkspace(page);
  await openFile(page, "p.brm");
  // The variables panel makes F5 run in the interpreter.
  await page.keyboard.press("Control+Shift+V");
  writeFileSync(file, 'sag "neu"\nsag 1 / 0\n');
  await page.keyboard.press("F5");
  await page.locator(".op-status", { hasText: "✗ Fehler" }).waitFor();
  assert.equal(await editorText(page), 'sag "neu"\nsag 1 / 0\n');
  await page.locator(".op-line", { hasText: "neu" }).waitFor();
  assert.equal(await page.locator(".tab.active.dirty").count(), 0);
  // The error's line is a line of the text shown.
  await page.locator(".op-jump").first().click();
  assert.equal(await text(page, ".status-pos"), "Z 2, S 7");

  // A save over an outside change asks in the page's dialog; declining
  // keeps both texts.
  await setEditorText(page, 'sag "drinnen"\n');
  writeFileSync(file, 'sag "draußen"\n');
  await page.keyboard.press("Control+S");
  assert.equal(await text(page, ".dialog-title"), "Datei außerhalb geändert");
  assert.equal(await text(page, ".dialog-body"), '"p.brm" wurde außerhalb der IDE geändert, seit ' +
    "der Tab sie geladen oder gespeichert hat. Speichern überschreibt diese Änderungen. Trotzdem speichern?");
  await page.getByRole("button", { name: "Abbrechen" }).click();
  assert.equal(readFileSync(file, "utf8"), 'sag "draußen"\n');
  assert.equal(await page.locator(".tab.active.dirty").count(), 1);
  // Auto-save does not write over it either.
  await page.locator(".status-autosave").click();
  await page.locator(".toast", { hasText: "Auto-Save: »p.brm« wurde außerhalb geändert" }).waitFor();
  assert.equal(readFileSync(file, "utf8"), 'sag "draußen"\n');
  await page.locator(".status-autosave").click();
  await page.keyboard.press("Control+S");
  await page.getByRole("button", { name: "Überschreiben" }).click();
  await page.locator(".tab.active:not(.dirty)").waitFor();
  assert.equal(readFileSync(file, "utf8"), 'sag "drinnen"\n');
  // Saved again without an outside change: no question.
  await setEditorText(page, 'sag "zwei"\n');
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)").waitFor();
  assert.equal(await page.locator(".dialog-overlay").count(), 0);
  assert.equal(readFileSync(file, "utf8"), 'sag "zwei"\n');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a save on a full disk leaves the old file byte for byte, by Strg+S and by auto-save", async (t) => {
  const disk = mkdtempSync(join(tmpdir(), "brumo-voll-"));
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=64k", "tmpfs", disk], { stdio: "ignore" });
  } catch (err) {
    rmdirSync(disk);
    t.skip("a small tmpfs cannot be mounted here (it needs root): " + err.message);
    return;
  }
  try {
    let old = "";
    while (old.length < 20000) old += 'sag "Grüße"\n';
    writeFileSync(join(disk, "alt.brm"), old);
    const { page } = await pageWith({}, {
      "workspace.Workspace.OpenWorkspaceDialog": () =>
        ({ rewrite: { method: "workspace.Workspace.SetRoot", args: [disk] } }),
    });
    await openWorkspace(page);
    await openFile(page, "alt.brm");
    // One long line: typing many lines into the editor takes long.
    const big = 'sag "' + "Größe ".repeat(20000) + '"\n';
    await setEditorText(page, big);
    await page.keyboard.press("Control+S");
    await page.locator(".op-line", { hasText: "Fehler beim Speichern" }).waitFor();
    assert.match(await text(page, ".op-line"), /No space left on device/);
    assert.equal(readFileSync(join(disk, "alt.brm"), "utf8"), old);
    assert.deepEqual(readdirSync(disk), ["alt.brm"]);
    await page.locator(".status-autosave").click();
    await page.locator(".toast", { hasText: "✗ Auto-Save fehlgeschlagen: alt.brm" }).waitFor();
    assert.equal(readFileSync(join(disk, "alt.brm"), "utf8"), old);
    assert.deepEqual(readdirSync(disk), ["alt.brm"]);
    assert.equal(await page.locator(".tab.active.dirty").count(), 1);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    execFileSync("umount", [disk]);
    rmdirSync(disk);
  }
});

test("a file link out of the workspace is refused as a folder link is", async () => {
  const { page, root } = await pageWith({ "drin.brm": "sag 1\n" });
  const outside = mkdtempSync(join(tmpdir(), "brumo-draussen-"));
  s.roots.push(outside);
  writeFileSync(join(outside, "x.brm"), "sag 2\n");
  symlinkSync(join(outside, "x.brm"), join(root, "x.brm"));
  symlinkSync(outside, join(root, "ordner"));
  await openWorkspace(page);
  for (const name of ["ordner", "x.brm"]) {
    await row(page, name).click();
    await page.locator(".toast", { hasText: "✗ Pfad liegt außerhalb des Workspace" }).waitFor();
    await page.evaluate(() => { document.querySelector(".toast").textContent = ""; });
  }
  assert.deepEqual(await page.locator(".tab-name").allInnerTexts(), ["ohne_titel.brm"]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the palettes lie above the read-only notice of a file that is not UTF-8", async () => {
  const { page, root } = await pageWith({});
  writeFileSync(join(root, "alt.brm"), Buffer.from('sag("Gr\xfc\xdfe")\n', "latin1"));
  await openWorkspace(page);
  await openFile(page, "alt.brm");
  await page.locator(".cm-readonly-notice").waitFor();
  for (const [key, box] of [["Control+Shift+P", ".palette-overlay:not([hidden]) .palette"],
    ["Control+Shift+F", ".palette-overlay:not([hidden]) .search-palette"]]) {
    await page.keyboard.press(key);
    await page.locator(box).waitFor();
    // Every point of the palette's input belongs to the palette.
    const hits = await page.locator(box + " .palette-input").evaluate((input) => {
      const r = input.getBoundingClientRect();
      const out = [];
      for (let x = r.left + 4; x < r.right; x += 40) {
        for (let y = r.top + 2; y < r.bottom; y += 8) out.push(input.contains(document.elementFromPoint(x, y)));
      }
      return out;
    });
    assert.ok(hits.every(Boolean), key);
    await page.keyboard.press("Escape");
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a very long output line is drawn cut with a mark and copied whole", async () => {
  const { page } = await pageWith({});
  const length = 3_000_000;
  await page.evaluate((n) => window.brumo.deliver("brumo:stdout-batch",
    { lines: ["kurz", "a".repeat(n - 1) + "Z"] }), length);
  await page.locator(".op-line", { hasText: "kurz" }).waitFor();
  const long = page.locator(".op-line").nth(1);
  await long.waitFor();
  const drawn = await long.evaluate((el) => el.textContent.length);
  assert.ok(drawn < 20000, "drawn characters: " + drawn);
  assert.equal((await long.locator(".op-cut").innerText()).trim(), "… gekürzt: 3.000.000 Zeichen");
  // Copying the drawn line takes the whole line from the store.
  const whole = await copyLine(page, "gekürzt: 3.000.000 Zeichen");
  const copied = whole === null ? null : { length: whole.length, last: whole.slice(-1) };
  assert.deepEqual(copied, { length, last: "Z" });
  await deliver(page, "brumo:stdout-batch", { lines: ["danach"] });
  await page.locator(".op-line", { hasText: "danach" }).waitFor();
  assert.deepEqual(page.errors, []);
  await page.close();
});

// What a copy of the drawn output line holding `mark` puts on the
// clipboard: the line is selected and a copy event sent to it, as the
// browser sends one for Strg+C. The line is looked up at that moment: the
// viewer draws its lines anew with every frame.
function copyLine(page, mark) {
  return page.evaluate((m) => {
    const el = [...document.querySelectorAll(".op-line")].find((l) => l.textContent.includes(m));
    if (!el) return null;
    const range = document.createRange();
    range.selectNodeContents(el);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    const clipboardData = new DataTransfer();
    el.dispatchEvent(new ClipboardEvent("copy", { bubbles: true, cancelable: true, clipboardData }));
    return clipboardData.getData("text/plain");
  }, mark);
}

test("the live-output viewer draws a long line cut and copies it whole, as the panel does", async () => {
  const { host, page, viewer } = await pageWithViewer(s);
  try {
    await page.keyboard.press("Control+Shift+V");
    await setEditorText(page, 'nutze text\nsag(text.wiederholt("ab", 150000))\nsag "Ende"\n');
    await page.keyboard.press("F5");
    await viewer.locator("#status", { hasText: "✓ erfolgreich" }).waitFor();
    await viewer.locator(".op-line", { hasText: "Ende" }).waitFor();
    // The viewer wraps long lines, and its drawn range, reckoned in one
    // row a line, can leave the line out for a frame: look until it is drawn.
    const drawnLength = () => viewer.evaluate(() => {
      const l = [...document.querySelectorAll(".op-line")].find((e) => e.textContent.startsWith("abab"));
      return l ? l.textContent.length : null;
    });
    let drawn = null;
    for (let i = 0; i < 50 && drawn === null; i++) {
      drawn = await drawnLength();
      if (drawn === null) await viewer.waitForTimeout(100);
    }
    assert.ok(drawn !== null && drawn < 20000, "drawn characters: " + drawn);
    let copied = null;
    for (let i = 0; i < 50 && copied === null; i++) {
      copied = await copyLine(viewer, "gekürzt: 300.000 Zeichen");
      if (copied === null) await viewer.waitForTimeout(100);
    }
    assert.equal(copied && copied.length, 300000);
    await page.close();
  } finally {
    host.stop();
  }
});

test("F5 natively: an error raised in a user module jumps into the module's file", async () => {
  const { page, root } = await pageWith({
    "haupt.brm": "nutze rechner\nsag(rechner.geteilt(6, 3))\nsag(rechner.geteilt(1, 0))\n",
    "rechner.brm": "// Rechnet.\nteile funktion geteilt(a, b) {\n    gib a / b\n}\n",
  });
  await openWorkspace(page);
  await openFile(page, "haupt.brm");
  await page.keyboard.press("F5");
  const error = page.locator(".op-jump", { hasText: "Division durch Null" });
  await error.waitFor();
  assert.equal((await error.innerText()).trim(), "Division durch Null (rechner.brm, Zeile 3, Spalte 11)");
  await error.click();
  await page.locator(`.tab.active[title="${join(root, "rechner.brm")}"]`).waitFor();
  assert.equal(await text(page, ".status-pos"), "Z 3, S 11");
  assert.deepEqual(page.errors, []);
  await page.close();
});
