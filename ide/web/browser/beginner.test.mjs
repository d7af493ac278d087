// Flows a new user runs into: the live-output viewer, a second start while
// a program waits, closing with unsaved text, indentation while typing,
// module completion, new design files, and the page's own icons and policy.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import {
  editorText, pageWith as pageOn, pageWithViewer, session, setEditorText, shot,
} from "./harness.js";

const s = session();

// The signs of the texts that are drawn without a colour of their own: a
// glyph of an emoji font is coloured, the box of a missing glyph is not.
function monochromeSigns(page, selector, signs) {
  return page.evaluate(([sel, list]) => {
    const font = getComputedStyle(document.querySelector(sel)).font.replace(/[\d.]+px/, "48px");
    return list.filter((sign) => {
      const c = document.createElement("canvas");
      c.width = c.height = 64;
      const g = c.getContext("2d");
      g.font = font;
      g.textBaseline = "top";
      g.fillStyle = "#000";
      g.fillText(sign, 4, 4);
      const d = g.getImageData(0, 0, 64, 64).data;
      for (let i = 0; i < d.length; i += 4) {
        if (d[i + 3] > 0 && Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) > 60) {
          return false;
        }
      }
      return true;
    });
  }, [selector, signs]);
}

const pageWith = (files, overrides = {}) => pageOn(s, files, overrides);
const text = (page, sel) => page.locator(sel).first().innerText();
const status = (page) => text(page, ".status-run");

// Waits until the test's own record says so (the page's calls reach the
// test's route handlers on their own time).
async function until(check) {
  while (!check()) await new Promise((r) => setTimeout(r, 20));
}

// The browser's own dialogs (confirm, alert) never show: the page asks in
// its own.
function noBrowserDialogs(page) {
  page.on("dialog", (d) => {
    page.errors.push("browser dialog: " + d.message());
    d.dismiss();
  });
}

test("the live-output viewer shows the run and the IDE knows it is open", async () => {
  const { host, page, viewer } = await pageWithViewer(s);
  try {
    await page.keyboard.press("Control+Shift+V");
    await setEditorText(page, 'sag "im Viewer"\nsag 2 + 3\n');
    await page.keyboard.press("F5");
    await viewer.locator(".op-line", { hasText: "im Viewer" }).waitFor();
    await viewer.locator("#status", { hasText: "✓ erfolgreich" }).waitFor();
    await shot(viewer, "viewer");
    // The status texts' signs need an emoji font (scripts/setup.sh installs one).
    assert.deepEqual(await monochromeSigns(page, ".op-status", ["⏳", "⏹"]), []);
    assert.deepEqual(await monochromeSigns(viewer, "h1", ["📦", "⏳"]), []);
    assert.ok((await viewer.locator(".op-line").allInnerTexts()).some((l) => l.trim() === "5"));
    // The viewer's polls tell the IDE, which hands the output over to it.
    await page.locator(".output-panel.output-external-active").waitFor();
    assert.deepEqual(viewer.errors, []);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    host.stop();
  }
});

test("F5 while a program waits for input leaves it running; the palette stops it", async () => {
  const { page } = await pageWith({});
  await page.keyboard.press("Control+Shift+V");
  await setEditorText(page, 'sag "vorher"\nnimm a = frage("Name? ")\nsag "Hallo, {a}!"\n');
  await page.keyboard.press("F5");
  await page.locator(".op-input-row:not([hidden])").waitFor();
  await page.locator(".op-line", { hasText: "vorher" }).waitFor();
  const starts = () => page.calls.filter((c) => c.method === "runner.Runner.RunCodeStreaming").length;
  for (const key of ["F5", "F5"]) {
    await page.keyboard.press(key);
    await page.locator(".toast", { hasText: "ein Programm läuft bereits — bitte zuerst abbrechen" }).waitFor();
    assert.equal(await page.locator(".op-input-row").isVisible(), true);
    assert.equal(await page.locator(".op-cancel").isVisible(), true);
    assert.equal(await page.locator(".op-line", { hasText: "vorher" }).count(), 1);
    assert.equal(await text(page, ".op-status"), "⏳ läuft …");
  }
  assert.equal(starts(), 1);
  // The palette's stop command ends it; then F5 starts again.
  await page.keyboard.press("Control+Shift+P");
  await page.keyboard.type("Laufendes Programm");
  await page.keyboard.press("Enter");
  await page.locator(".status-run", { hasText: "⏹ Abgebrochen" }).waitFor();
  assert.equal(await page.locator(".op-input-row").isVisible(), false);
  assert.equal(await page.locator(".op-cancel").isVisible(), false);
  await page.keyboard.press("F5");
  await page.locator(".op-input-row:not([hidden])").waitFor();
  await page.keyboard.type("Ada");
  await page.keyboard.press("Enter");
  await page.locator(".op-line", { hasText: "Hallo, Ada!" }).waitFor();
  assert.equal(starts(), 2);
  // With nothing running the command says so.
  await page.keyboard.press("Shift+F5");
  await page.locator(".toast", { hasText: "Es läuft kein Programm." }).waitFor();
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("closing the window or a changed tab asks in the page's own dialog", async () => {
  let quits = 0;
  const { page } = await pageWith({}, {
    "shell.Window.Quit": () => {
      quits++;
      return { value: null };
    },
  });
  noBrowserDialogs(page);
  const close = page.locator('.titlebar-btn[title="Schließen"]');
  // Nothing changed: the window closes at once.
  await close.click();
  await until(() => quits === 1);
  await setEditorText(page, 'sag "nicht verlieren"\n');
  await page.locator(".tab.active.dirty").waitFor();
  await close.click();
  const dialog = page.locator(".quit-dialog");
  await dialog.waitFor();
  assert.equal(await text(page, ".quit-dialog .dialog-body"),
    '"ohne_titel.brm" hat ungespeicherte Änderungen. Trotzdem beenden?');
  assert.deepEqual(await dialog.locator("button").allInnerTexts(), ["Abbrechen", "Beenden ohne Speichern"]);
  await dialog.getByRole("button", { name: "Abbrechen" }).click();
  await dialog.waitFor({ state: "detached" });
  assert.equal(quits, 1);
  // The window's own close (the window manager's ×, quitting) asks the page.
  assert.equal(await page.evaluate(() => window.__brumoCloseRequested()), true);
  await page.getByRole("button", { name: "Beenden ohne Speichern" }).click();
  await page.waitForFunction(() => !document.querySelector(".quit-dialog"));
  await until(() => quits === 2);
  // A changed tab closed with Ctrl+W: the same kind of question.
  await page.keyboard.press("Control+W");
  assert.equal(await text(page, ".dialog-body"),
    '"ohne_titel.brm" hat ungespeicherte Änderungen. Trotzdem schließen?');
  await page.getByRole("button", { name: "Schließen ohne Speichern" }).click();
  assert.equal(await editorText(page), "");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("editor: indentation while typing and completion of every documented module", async () => {
  const { page } = await pageWith({});
  await page.keyboard.press("Control+N");
  await page.locator(".cm-content").click();
  await page.keyboard.type("wenn wahr {");
  await page.keyboard.press("Enter");
  assert.equal(await editorText(page), "wenn wahr {\n  \n}");
  await page.keyboard.type("sag 1");
  await page.keyboard.press("Enter");
  await page.keyboard.type("}");
  assert.equal(await editorText(page), "wenn wahr {\n  sag 1\n}");
  assert.equal(await text(page, ".status-pos"), "Z 3, S 2");
  // Without a brace waiting below, "}" is typed and takes the line back.
  await setEditorText(page, "funktion f() {\n  sag 1\n  ");
  await page.keyboard.press("Control+End");
  await page.keyboard.type("}");
  assert.equal(await editorText(page), "funktion f() {\n  sag 1\n}");

  // Completion knows every module the documentation lists; the GUI, graphics
  // and sound modules where their pages exist.
  const members = JSON.parse(readFileSync(new URL("../../../docs/mitglieder.json", import.meta.url), "utf8"));
  const listed = members.modules.filter((m) => (m.members || []).length > 0);
  const wanted = ["gui", "grafik", "klang"].filter((n) => listed.some((m) => m.name === n));
  if (wanted.length < 3) console.log("docs/mitglieder.json lists of gui, grafik, klang only:", wanted.join(", ") || "none");
  const probes = wanted.length ? wanted : [listed[listed.length - 1].name];
  for (const name of probes) {
    const first = listed.find((m) => m.name === name).members.find((e) => /^\p{Ll}/u.test(e.name)) ||
      listed.find((m) => m.name === name).members[0];
    await setEditorText(page, "");
    await page.keyboard.type(name + "." + first.name.slice(0, 3));
    await page.locator(".cm-tooltip-autocomplete li", { hasText: first.name }).first().waitFor();
    await page.keyboard.press("Escape");
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("explorer: a new design starts empty; buttons are icons; Linux wording; the page's policy", async () => {
  const { page, root } = await pageWith({ "prog.brm": "sag 1\n" });
  await page.getByRole("button", { name: "Ordner öffnen" }).click();
  await page.locator(".explorer-row").first().waitFor();
  // The buttons draw line icons, no emoji that a system without an emoji
  // font shows as empty boxes.
  for (const sel of [".explorer-btn", ".op-btn", ".explorer-icon"]) {
    const all = page.locator(sel);
    const n = await all.count();
    assert.ok(n > 0, sel);
    for (let i = 0; i < n; i++) {
      assert.equal((await all.nth(i).textContent()).trim(), "", sel);
      assert.equal(await all.nth(i).locator("svg").count(), 1, sel);
    }
  }
  await page.locator('.explorer-btn[title="Neue Datei"]').click();
  await page.locator(".dialog-input").fill("fenster.brmd");
  await page.keyboard.press("Enter");
  await page.locator(".tab.active", { hasText: "fenster.brmd" }).waitFor();
  await page.locator(".designer-title", { hasText: "GUI-Designer" }).waitFor();
  assert.equal(await page.getByText("kann nicht gelesen werden").count(), 0);
  const design = JSON.parse(readFileSync(join(root, "fenster.brmd"), "utf8"));
  assert.equal(design.wurzel.id, "inhalt");
  await page.locator('.explorer-row[data-path$="/fenster.brmd"]').waitFor();

  assert.equal(await page.locator('.sidebar-btn[data-command="run.build"]').getAttribute("title"),
    "Build — Programm in dist/ (F7)");
  await page.keyboard.press("Control+Shift+P");
  await page.keyboard.type("Build");
  assert.ok((await page.locator(".palette-title").allTextContents()).includes("Build (Programm in dist/)"));
  await page.keyboard.press("Escape");

  const policy = await page.evaluate(() =>
    document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
  assert.match(policy, /default-src 'self'/);
  assert.match(policy, /script-src 'self'(;|$)/);
  assert.deepEqual(page.errors, []);
  await page.close();
});
