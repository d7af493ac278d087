// Flows of the IDE's page in headless Chromium against the real back end
// (brumo-ide-testhost) with a temporary workspace. File, folder and save
// dialogs and the toolchain service are answered by the test: the test host
// has no person to pick a file, and no toolchain can be downloaded here.
import assert from "node:assert/strict";
import { readFileSync, existsSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import {
  deliver, editorText, missing, openPage, pageWith as pageOn, ready, session, setEditorText, shot,
  startHost, workspace,
} from "./harness.js";

const s = session();

const text = (page, sel) => page.locator(sel).first().innerText();
// An explorer row by its file or folder name.
const row = (page, name) => page.locator(`.explorer-row[data-path$="/${name}"]`);
const status = (page) => text(page, ".status-run");
// The status bar's encoding item.
const encoding = (page) => page.locator(".statusbar .status-item", { hasText: "UTF-8" }).innerText();

// A page with the toolchain ready (or as given); the workspace is opened
// through the explorer's button.
const pageWith = (files, overrides = {}) => pageOn(s, files, overrides);

async function openWorkspace(page) {
  await page.getByRole("button", { name: "Ordner öffnen" }).click();
  await page.locator(".explorer-row").first().waitFor();
}

test("start-up, tabs with dirty marks, open, save, save as and close", async () => {
  const files = { "a.brm": 'sag "a"\n', "b.brm": 'sag "b"\n', "c.brm": "sag 3\n" };
  let chosen = "";
  const { page, root } = await pageWith(files, {
    // The dialogs choose what the test says; reading and writing are real.
    "files.Files.OpenFileDialog": () =>
      ({ rewrite: { method: "files.Files.ReadFile", args: [join(chosen, "c.brm")] } }),
    "files.Files.SaveFileDialog": ([name, content]) => {
      const path = join(chosen, "neu_" + name);
      writeFileSync(path, content);
      return { value: { path, content, cancelled: false } };
    },
  });
  chosen = s.roots[s.roots.length - 1];
  assert.equal(await text(page, ".tab.active .tab-name"), "ohne_titel.brm");
  assert.match(await editorText(page), /^\/\/ Willkommen bei der Brumo IDE!/);
  assert.equal(await status(page), "Bereit");
  await shot(page, "start");
  await openWorkspace(page);
  assert.equal(await text(page, ".explorer-title"), root.split("/").pop().toUpperCase());
  await page.locator(".explorer-row", { hasText: "a.brm" }).click();
  await page.locator(".tab.active", { hasText: "a.brm" }).waitFor();
  assert.equal(await status(page), "Geöffnet: a.brm");
  await page.locator(".explorer-row", { hasText: "b.brm" }).click();
  await page.locator(".tab.active", { hasText: "b.brm" }).waitFor();
  await setEditorText(page, 'sag "neu"\n');
  await page.locator(".tab.active.dirty").waitFor();
  assert.equal(await text(page, ".titlebar-file"), "b.brm ●");
  // Opening the open file again keeps its unsaved text.
  await page.locator(".explorer-row", { hasText: "b.brm" }).click();
  assert.match(await editorText(page), /neu/);
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)", { hasText: "b.brm" }).waitFor();
  assert.equal(readFileSync(join(root, "b.brm"), "utf8"), 'sag "neu"\n');
  assert.equal(await text(page, ".toast"), "✓ Gespeichert: b.brm");
  await page.keyboard.press("Control+O");
  await page.locator(".tab.active", { hasText: "c.brm" }).waitFor();
  await page.keyboard.press("Control+N");
  await setEditorText(page, "sag 5\n");
  await page.keyboard.press("Control+Shift+S");
  await page.locator(".tab.active:not(.dirty)", { hasText: "neu_ohne_titel.brm" }).waitFor();
  assert.equal(readFileSync(join(root, "neu_ohne_titel.brm"), "utf8"), "sag 5\n");
  assert.equal(await page.locator(".tab.active").getAttribute("title"),
    join(root, "neu_ohne_titel.brm"));
  await page.locator(".tab", { hasText: /^b\.brm/ }).click();
  // Closing a changed tab asks first, in the page's own dialog; declining
  // keeps it.
  await setEditorText(page, "x");
  await page.locator(".tab.active .tab-close").click();
  assert.equal(await text(page, ".dialog-body"), '"b.brm" hat ungespeicherte Änderungen. Trotzdem schließen?');
  await page.getByRole("button", { name: "Abbrechen" }).click();
  assert.equal(await page.locator(".tab").count(), 5);
  await page.locator(".tab.active .tab-close").click();
  await page.getByRole("button", { name: "Schließen ohne Speichern" }).click();
  assert.equal(await page.locator(".tab").count(), 4);
  for (let i = 0; i < 4; i++) await page.keyboard.press("Control+W");
  // The last tab closed leaves one new empty tab.
  assert.deepEqual(await page.locator(".tab-name").allInnerTexts(), ["ohne_titel.brm"]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("explorer rename and delete, and the open tabs follow", async () => {
  const { page, root } = await pageWith({
    "a.brm": "sag 1\n", "a.brmd": "{}\n", "sub/c.brm": "sag 3\n", "sub/d.brm": "sag 4\n",
    "<img src=x onerror=alert(1)>.brm": "",
  });
  await openWorkspace(page);
  // A file name is text, never markup.
  await page.locator(".explorer-row", { hasText: "<img src=x onerror=alert(1)>.brm" }).waitFor();
  assert.equal(await page.locator(".explorer-tree img").count(), 0);
  await row(page, "a.brm").click();
  await page.locator(".explorer-row", { hasText: "sub" }).click();
  await page.locator(".explorer-row", { hasText: "c.brm" }).click();
  await page.locator(".explorer-row", { hasText: "d.brm" }).click();
  // Opening is asynchronous: type only once d.brm is the active tab.
  await page.locator(".tab.active", { hasText: "d.brm" }).waitFor();
  await setEditorText(page, "sag 44\n");
  // Rename a.brm: its partner a.brmd goes along.
  await row(page, "a.brm").click({ button: "right" });
  await page.locator(".ctx-item", { hasText: "Umbenennen" }).click();
  const input = page.locator(".dialog-input");
  assert.equal(await input.evaluate((e) => e.value.slice(e.selectionStart, e.selectionEnd)), "a");
  await input.fill("z.brm");
  await input.press("Enter");
  await page.locator(".tab", { hasText: "z.brm" }).waitFor();
  assert.equal(await text(page, ".toast"), "✓ Zugehörige z.brmd mit umbenannt");
  assert.ok(existsSync(join(root, "z.brm")) && existsSync(join(root, "z.brmd")));
  // Names are checked before anything is renamed.
  await row(page, "z.brm").click({ button: "right" });
  await page.locator(".ctx-item", { hasText: "Umbenennen" }).click();
  await input.fill("x/y");
  await input.press("Enter");
  assert.equal(await text(page, ".dialog-error"), "Name darf keine Pfad-Trenner enthalten");
  await input.press("Escape");
  // Delete the folder: the unchanged tab closes, the changed one stays
  // without a path.
  await row(page, "sub").click({ button: "right" });
  await page.locator(".ctx-item", { hasText: "Löschen" }).click();
  assert.equal(await text(page, ".dialog-body"), "»sub« wird mit gesamtem Inhalt endgültig gelöscht.");
  await page.getByRole("button", { name: "Löschen" }).click();
  await page.locator(".tab", { hasText: "c.brm" }).waitFor({ state: "detached" });
  assert.deepEqual(await page.locator(".tab-name").allInnerTexts(),
    ["ohne_titel.brm", "z.brm", "d.brm"]);
  assert.equal(await page.locator(".tab", { hasText: "d.brm" }).getAttribute("title"), "d.brm");
  assert.equal(await text(page, ".toast"),
    'Datei gelöscht — „d.brm" behält den ungespeicherten Inhalt');
  assert.equal(existsSync(join(root, "sub")), false);
  await shot(page, "explorer");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a file that is not UTF-8 opens read-only; a name that is not UTF-8 is left out", async () => {
  const latin1 = Buffer.from('sag("Gr\xfc\xdfe")\n', "latin1");
  let chosen = "";
  const { page, root } = await pageWith({ "gut.brm": "sag 1\n" }, {
    "files.Files.SaveFileDialog": ([, content]) => {
      const path = join(chosen, "kopie.brm");
      writeFileSync(path, content);
      return { value: { path, content, cancelled: false } };
    },
  });
  chosen = root;
  writeFileSync(join(root, "alt.brm"), latin1);
  writeFileSync(Buffer.concat([Buffer.from(root + "/gr"), Buffer.from([0xfc]), Buffer.from("n.brm")]), "");
  await openWorkspace(page);
  assert.deepEqual(await page.locator(".explorer-name").allInnerTexts(), ["alt.brm", "gut.brm"]);
  assert.equal(await text(page, ".explorer-note"), "1 Eintrag ausgeblendet: sein Name ist nicht in UTF-8 kodiert");
  assert.equal(await encoding(page), "UTF-8");
  await row(page, "alt.brm").click();
  await page.locator(".tab.active.readonly", { hasText: "alt.brm" }).waitFor();
  assert.match(await text(page, ".cm-readonly-notice"), /^Nur lesen: Die Datei ist nicht in UTF-8 gespeichert\./);
  assert.equal(await editorText(page), 'sag("Gr\uFFFD\uFFFDe")\n');
  // The status bar names the active tab's encoding, not always UTF-8.
  assert.equal(await encoding(page), "Nicht UTF-8 · nur lesen");
  await shot(page, "nur-lesen");
  await row(page, "gut.brm").click();
  await page.locator(".tab.active:not(.readonly)", { hasText: "gut.brm" }).waitFor();
  assert.equal(await encoding(page), "UTF-8");
  await page.locator(".tab", { hasText: "alt.brm" }).click();
  await page.locator(".tab.active.readonly", { hasText: "alt.brm" }).waitFor();
  assert.equal(await encoding(page), "Nicht UTF-8 · nur lesen");
  // Typing changes nothing, and saving refuses instead of writing U+FFFD.
  await page.locator(".cm-content").click();
  await page.keyboard.type("x");
  assert.equal(await editorText(page), 'sag("Gr\uFFFD\uFFFDe")\n');
  await page.keyboard.press("Control+S");
  await page.locator(".toast", { hasText: "nur zum Lesen geöffnet" }).waitFor();
  assert.ok(!page.calls.some((c) => c.method === "files.Files.WriteFile"));
  assert.deepEqual(readFileSync(join(root, "alt.brm")), latin1);
  // Saving under a new name makes an editable UTF-8 copy; the file stays.
  await page.keyboard.press("Control+Shift+S");
  await page.locator(".tab.active:not(.readonly)", { hasText: "kopie.brm" }).waitFor();
  assert.equal(await page.locator(".cm-readonly-notice").count(), 0);
  assert.equal(await encoding(page), "UTF-8");
  await page.locator(".cm-content").click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type("sag 2");
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)", { hasText: "kopie.brm" }).waitFor();
  assert.equal(readFileSync(join(root, "kopie.brm"), "utf8"), 'sag("Gr\uFFFD\uFFFDe")\nsag 2');
  assert.deepEqual(readFileSync(join(root, "alt.brm")), latin1);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a start-up file that is not UTF-8 opens read-only; one whose name is not says why", async () => {
  const root = workspace({});
  s.roots.push(root);
  writeFileSync(join(root, "alt.brm"), Buffer.from('sag("Gr\xfc\xdfe")\n', "latin1"));
  writeFileSync(Buffer.concat([Buffer.from(root + "/gr"), Buffer.from([0xfc]), Buffer.from("n.brm")]), "sag 1\n");
  // node passes arguments as UTF-8 only: the shell spells the Latin-1 name.
  const cases = [
    {
      script: 'exec "$0" "$1/alt.brm"', tabs: ["alt.brm"], readOnly: 1, output: "",
      encoding: "Nicht UTF-8 · nur lesen",
    },
    {
      script: 'exec "$0" "$1/$(printf "gr\\374n.brm")"', tabs: ["ohne_titel.brm"], readOnly: 0,
      encoding: "UTF-8",
      output: "Fehler beim Öffnen: Datei kann nicht geöffnet werden: ihr Pfad ist nicht in UTF-8 " +
        "kodiert (" + root + "/gr\uFFFDn.brm)",
    },
  ];
  for (const c of cases) {
    const host = await startHost([root], {}, c.script);
    try {
      const page = await openPage(s.browser, host.url, {
        "toolchain.Service.Verify": () => ready,
        "update.Service.Check": () => ({ value: { available: false } }),
      });
      // The page is ready once the start-up file was tried.
      assert.deepEqual(await page.locator(".tab-name").allInnerTexts(), c.tabs, c.script);
      assert.equal(await page.locator(".tab.readonly").count(), c.readOnly, c.script);
      assert.equal(await encoding(page), c.encoding, c.script);
      assert.equal((await page.locator(".op-lines").innerText()).trim(), c.output, c.script);
      if (!c.readOnly) assert.match(await editorText(page), /^\/\/ Willkommen bei der Brumo IDE!/);
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      host.stop();
    }
  }
});

test("workspace search marks matches as text and jumps in code points", async () => {
  const { page } = await pageWith({
    "eins.brm": 'sag "😀😀 Hallo"\n',
    "zwei.brm": '// <b>hallo</b>\nnimm x = 1\nsag "HALLO hallo"\n',
  });
  await openWorkspace(page);
  await page.keyboard.press("Control+Shift+F");
  await page.locator(".search-palette input").pressSequentially("hallo");
  await page.locator(".search-info", { hasText: "Treffer" }).waitFor();
  assert.equal(await text(page, ".search-info"), "3 Treffer in 2 Dateien");
  assert.equal(await page.locator(".search-list b").count(), 0);
  assert.deepEqual(await page.locator(".search-list mark").allInnerTexts(),
    ["Hallo", "hallo", "HALLO", "hallo"]);
  await shot(page, "search");
  // The first row is eins.brm's: a column after two emoji.
  await page.keyboard.press("Enter");
  await page.locator(".tab.active", { hasText: "eins.brm" }).waitFor();
  // Column 9 in code points is 11 in the editor's UTF-16 units.
  assert.equal(await text(page, ".status-pos"), "Z 1, S 11");
  // Opening again searches the last query again.
  await page.keyboard.press("Control+Shift+F");
  await page.locator(".search-info", { hasText: "3 Treffer in 2 Dateien" }).waitFor();
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  await page.locator(".tab.active", { hasText: "zwei.brm" }).waitFor();
  assert.equal(await text(page, ".status-pos"), "Z 3, S 6");
  await page.keyboard.press("Control+Shift+F");
  await page.locator(".search-palette input").fill("x");
  await page.locator(".search-info", { hasText: "Mindestens 2 Zeichen…" }).waitFor();
  await page.keyboard.press("Escape");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("F5 in the interpreter: output, input row, variables panel, error jumps, a refused start", async () => {
  const { page } = await pageWith({});
  await page.keyboard.press("Control+Shift+V");
  await page.locator(".variables:not([hidden])").waitFor();
  assert.equal(await text(page, ".ve-body"), "Drücke F5, dann erscheinen hier deine Variablen.");
  await setEditorText(page,
    'nimm name = frage("Name? ")\nsag "Hallo, {name}!"\nsag "<img src=x onerror=alert(1)>"\n' +
    "fest ZAHLEN = [1, 2, 3]\nnimm gesamtpreis = 1234567890\n");
  const started = Date.now();
  await page.keyboard.press("F5");
  await page.locator(".op-input-row:not([hidden])").waitFor();
  const firstOutput = Date.now() - started;
  assert.equal(await page.evaluate(() => document.activeElement.className), "op-input selectable");
  await page.keyboard.type("Ada");
  await page.keyboard.press("Enter");
  await page.locator(".op-status", { hasText: "✓ erfolgreich" }).waitFor();
  // The status is set at once, the last lines are drawn in the next frame.
  await page.locator(".op-line", { hasText: "<img src=x onerror=alert(1)>" }).waitFor();
  const lines = await page.locator(".op-line").allInnerTexts();
  assert.ok(lines.some((l) => l.includes("Ada") && l.startsWith("Ada")), lines.join("|"));
  assert.ok(lines.some((l) => l.includes("Hallo, Ada!")), lines.join("|"));
  assert.ok(lines.some((l) => l.includes("<img src=x onerror=alert(1)>")));
  assert.equal(await page.locator(".output-panel img").count(), 0);
  assert.match(await status(page), /^✓ Erfolgreich \(\d+ms\)$/);
  // The snapshot: a constant list with its elements.
  await page.locator(".ve-row", { hasText: "ZAHLEN" }).waitFor();
  assert.equal(await text(page, ".ve-count"), "3");
  assert.equal(await page.locator(".ve-row", { hasText: "ZAHLEN" }).locator(".ve-lock").count(), 1);
  await page.locator(".ve-row", { hasText: "ZAHLEN" }).locator(".ve-toggle").click();
  assert.equal(await page.locator(".ve-row").count(), 6);
  // At the default width every variable takes one line: its toggle, name,
  // kind and value side by side, the name whole and the value unbroken.
  const layout = await page.locator(".ve-row").evaluateAll((rows) => rows.map((r) => {
    const mid = (sel) => {
      const b = r.querySelector(sel).getBoundingClientRect();
      return Math.round(b.top + b.height / 2);
    };
    const name = r.querySelector(".ve-name-text");
    return {
      name: name.textContent,
      whole: name.scrollWidth <= name.clientWidth,
      valueLines: r.querySelector(".ve-value").getClientRects().length,
      offsets: [".ve-toggle, .ve-toggle-spacer", ".ve-type", ".ve-value"]
        .map((sel) => Math.abs(mid(sel) - mid(".ve-name-text")) <= 3),
    };
  }));
  assert.deepEqual(layout, ["name", "ZAHLEN", "0", "1", "2", "gesamtpreis"].map((name) =>
    ({ name, whole: true, valueLines: 1, offsets: [true, true, true] })));
  await page.locator(".ve-row", { hasText: "ZAHLEN" }).click();
  assert.equal(await text(page, ".status-pos"), "Z 4, S 1");
  await shot(page, "run-variables");
  // A runtime error line jumps to its place in the tab that was run.
  await setEditorText(page, 'sag "a"\n\nnimm x = 1 / 0\n');
  await page.keyboard.press("F5");
  await page.locator(".op-status", { hasText: "✗ Fehler" }).waitFor();
  await page.locator(".op-jump").first().click();
  assert.match(await text(page, ".status-pos"), /^Z 3, S \d+$/);
  await shot(page, "fehler");
  // A start the back end refuses shows its reason in the output panel.
  page.overrides["runner.Runner.RunCodeStreaming"] = () => ({ error: "es läuft bereits ein Programm" });
  await page.keyboard.press("F5");
  await page.locator(".op-line", { hasText: "es läuft bereits ein Programm" }).waitFor();
  assert.equal(await status(page), "✗ Konnte nicht ausführen");
  assert.equal(await text(page, ".op-status"), "✗");
  assert.equal(await page.locator(".op-cancel").isHidden(), true);
  console.log("first F5 to the input row:", firstOutput, "ms");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the output panel shows each run after long output and after a cancelled flood", async () => {
  const { page } = await pageWith({});
  // The variables panel shown: plain programs run in the interpreter.
  await page.keyboard.press("Control+Shift+V");
  await page.locator(".variables:not([hidden])").waitFor();
  // Marks the next start of a run, so that the end awaited is its own.
  const markStart = () => page.evaluate(() => {
    window.runStarted = false;
    const el = document.querySelector(".op-status");
    const seen = new MutationObserver(() => {
      if (el.textContent.startsWith("⏳")) {
        window.runStarted = true;
        seen.disconnect();
      }
    });
    seen.observe(el, { childList: true, characterData: true, subtree: true });
  });
  const ended = (head) => page.waitForFunction((h) => window.runStarted &&
    document.querySelector(".op-status").textContent.startsWith(h), head);
  // Two animation frames: the lines stored at the end are drawn.
  const drawn = () => page.evaluate(() =>
    new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const run = async (code) => {
    await setEditorText(page, code);
    await markStart();
    await page.keyboard.press("F5");
    await ended("✓ erfolgreich");
    await drawn();
  };
  // What the panel shows at once: the drawn lines inside its visible part,
  // its scroll position and the spacers' heights.
  const view = () => page.evaluate(() => {
    const scroll = document.querySelector(".op-scroll");
    const box = scroll.getBoundingClientRect();
    const shown = [...document.querySelectorAll(".op-line")].filter((l) => {
      const r = l.getBoundingClientRect();
      return r.height > 0 && r.bottom > box.top && r.top < box.bottom;
    }).map((l) => l.textContent.trimEnd());
    const spacers = [...document.querySelectorAll(".op-spacer-top, .op-spacer-bottom")]
      .map((e) => e.style.height);
    return { shown, scrollTop: scroll.scrollTop, spacers };
  });

  await run('für i = 1 bis 10000 {\n  sag "zeile {i}"\n}\n');
  const long = await view();
  assert.equal(long.shown.at(-1), "zeile 10000");
  assert.ok(long.scrollTop > 100000, String(long.scrollTop));
  // The interpreter's head line, then the run's own.
  const head = "=== Tree-Walker (Variablen-Modus) ===";
  await run('sag "danach"\n');
  assert.deepEqual(await view(), { shown: [head, "danach"], scrollTop: 0, spacers: ["0px", "0px"] });
  // A flood cancelled far down, then a short run again.
  await setEditorText(page, 'solange wahr {\n  sag "flut"\n}\n');
  await markStart();
  await page.keyboard.press("F5");
  await page.waitForFunction(() => document.querySelector(".op-scroll").scrollTop > 100000);
  await page.locator(".op-cancel").click();
  await ended("⏹ abgebrochen");
  await drawn();
  assert.equal((await view()).shown.at(-1), "flut");
  await run('sag "wieder da"\n');
  assert.deepEqual(await view(), { shown: [head, "wieder da"], scrollTop: 0, spacers: ["0px", "0px"] });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("F5 natively, F7 with its dialog and its refusals", async () => {
  const { page, root } = await pageWith({ "prog.brm": 'sag "nativ gebaut"\n' });
  await setEditorText(page, 'sag "nativ"\n');
  await page.keyboard.press("F5");
  await page.locator(".op-status", { hasText: "✓ erfolgreich" }).waitFor({ timeout: 60000 });
  // The status is set at once, the lines at the panel's next flush and frame.
  await page.locator(".op-line", { hasText: /^nativ/ }).first().waitFor();
  assert.ok(page.calls.some((c) => c.method === "runner.Runner.RunCodeBuildStreaming"));
  // With the panel shown, a program that uses wert runs natively too.
  await page.keyboard.press("Control+Shift+V");
  await setEditorText(page, "nutze wert\nsag wert.als_text(1)\n");
  await page.keyboard.press("F5");
  await page.locator(".ve-empty", { hasText: "Variablen-Snapshot für gui/klang-Programme" }).waitFor();
  await page.locator(".op-status", { hasText: /erfolgreich|Fehler/ }).waitFor({ timeout: 60000 });
  // F7 refuses an unsaved tab.
  await page.keyboard.press("F7");
  const refusal = "Bitte die Datei zuerst speichern (Strg+S) — dann kannst du das Programm bauen.";
  assert.equal(await status(page), "✗ " + refusal);
  assert.equal(await text(page, ".toast"), refusal);
  await openWorkspace(page);
  await page.locator(".explorer-row", { hasText: "prog.brm" }).click();
  await page.locator(".tab.active", { hasText: "prog.brm" }).waitFor();
  await page.keyboard.press("F7");
  await page.locator(".dialog-title", { hasText: "Build erfolgreich" }).waitFor({ timeout: 60000 });
  assert.equal(await text(page, ".dialog-body"), join(root, "dist", "prog"));
  assert.equal(await status(page), "✓ Gebaut: dist/prog");
  await shot(page, "build-dialog");
  await page.getByRole("button", { name: "Schließen" }).click();
  assert.ok(existsSync(join(root, "dist", "prog")));
  // The new dist folder shows in the explorer at once.
  await row(page, "dist").waitFor();
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("toolchain dialog: offer, installing, background chip, error, retry, ready", async () => {
  const calls = [];
  const { page } = await pageWith({}, {
    "toolchain.Service.Verify": () => missing,
    "toolchain.Service.Install": () => {
      calls.push("install");
      return { value: null };
    },
    "toolchain.Service.Cancel": () => {
      calls.push("cancel");
      return { value: null };
    },
  });
  const title = () => text(page, ".toolchain-dialog .dialog-title");
  const body = () => text(page, ".toolchain-dialog .dialog-body");
  await page.locator(".toolchain-dialog").waitFor();
  assert.equal(await title(), "Brumo für den ersten Start vorbereiten");
  await shot(page, "toolchain-offer");
  await page.getByRole("button", { name: "Jetzt vorbereiten" }).click();
  assert.equal(await title(), "Brumo wird vorbereitet …");
  assert.equal(await body(), "Lädt die nötigen Bausteine … 0%");
  await deliver(page, "toolchain:progress", { phase: "download", percent: 42, message: "" });
  assert.equal(await body(), "Lädt die nötigen Bausteine … 42%");
  assert.equal(await page.locator(".tc-bar-fill").evaluate((e) => e.style.width), "42%");
  await page.getByRole("button", { name: "Im Hintergrund" }).click();
  await deliver(page, "toolchain:progress", { phase: "verify", percent: 100, message: "" });
  assert.equal(await text(page, ".tc-chip"), "Brumo wird vorbereitet … 100%");
  // F5 while it installs opens the dialog in the installing state, with
  // the status its check just gave.
  await page.keyboard.press("F5");
  assert.equal(await title(), "Brumo wird vorbereitet …");
  assert.equal(await body(), "Wird vorbereitet …");
  assert.equal(await status(page), "Toolchain nötig");
  await deliver(page, "toolchain:progress", { phase: "error", percent: -1, message: "Prüfsumme falsch" });
  assert.equal(await title(), "Vorbereitung fehlgeschlagen");
  assert.equal(await body(), "Prüfsumme falsch");
  await page.getByRole("button", { name: "Erneut versuchen" }).click();
  assert.equal(await title(), "Brumo wird vorbereitet …");
  await page.getByRole("button", { name: "Abbrechen" }).click();
  assert.equal(await text(page, ".toast"), "Vorbereitung abgebrochen");
  assert.equal(await page.locator(".toolchain-dialog").count(), 0);
  // Cancelling keeps the state: the set-up command shows it again.
  await page.keyboard.press("Control+Shift+P");
  await page.keyboard.type("toolchain");
  await page.keyboard.press("Enter");
  assert.equal(await title(), "Brumo wird vorbereitet …");
  await deliver(page, "toolchain:progress", { phase: "done", percent: 100, message: "" });
  assert.equal(await page.locator(".toolchain-dialog").count(), 0);
  assert.equal(await text(page, ".toast"), "Brumo ist startklar ✓");
  assert.deepEqual(calls, ["install", "install", "cancel"]);
  await page.close();
});

test("editor: one key press undoes one step, hover, completion, lint and outline", async () => {
  const { page } = await pageWith({});
  await page.keyboard.press("Control+N");
  await page.locator(".cm-content").click();
  await page.keyboard.type("nimm a = 1");
  await page.waitForTimeout(600); // a new undo step after a pause
  await page.keyboard.type("\nnimm b = 2");
  await page.keyboard.press("Control+Z");
  assert.equal(await editorText(page), "nimm a = 1");
  await page.locator('.sidebar-btn[data-command="edit.undo"]').click();
  assert.equal(await editorText(page), "");
  await page.keyboard.press("Control+Y");
  assert.equal(await editorText(page), "nimm a = 1");

  await setEditorText(page, "/// Verdoppelt x.\nfunktion doppelt(x) {\n  gib x * 2\n}\n" +
    "klasse K {\n  funktion m() {\n  }\n}\nsag text.länge(\"a\")\nsag doppelt(2)\n");
  await page.locator(".outline-row").nth(2).waitFor();
  assert.deepEqual(await page.locator(".outline-row").allTextContents(),
    ["ƒdoppelt", "◇K", "ƒm"]);
  await page.locator(".outline-row", { hasText: "m" }).last().click();
  assert.equal(await text(page, ".status-pos"), "Z 6, S 12");
  await page.locator(".cm-line", { hasText: "text.länge" }).locator("text=länge").hover();
  const hoverDoc = page.locator(".cm-hover-doc");
  await hoverDoc.waitFor();
  assert.equal(await hoverDoc.locator("b code").first().innerText(), "text.länge(t)");
  await page.mouse.move(600, 20);
  await page.locator(".cm-line", { hasText: "sag doppelt" }).locator("text=doppelt").hover();
  await page.locator(".cm-hover-doc", { hasText: "Verdoppelt x." }).waitFor();
  await page.mouse.move(600, 20);
  // Completion of a module's members without an import.
  await page.locator(".cm-content").click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type("text.erset");
  await page.locator(".cm-tooltip-autocomplete li", { hasText: "ersetzt_erstes" }).waitFor();
  await page.keyboard.press("Escape");
  // Lint: a syntax error underlined after the pause.
  await page.keyboard.type(" = = ");
  await page.locator(".cm-lintRange-error").first().waitFor();
  await shot(page, "editor");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("settings and theme are kept after a reload", async () => {
  const context = await s.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const over = {
    "toolchain.Service.Verify": () => ready,
    "update.Service.Check": () => ({ value: { available: true, version: "0.11.0", notes: "Neu.",
      url: "https://x.invalid/" } }),
  };
  const page = await openPage(s.browser, s.host.url, over, context);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), "dark");
  await shot(page, "start-dark");
  assert.equal(await text(page, ".update-text"), "Neue Version 0.11.0 ist verfügbar. Neu.");
  await page.getByRole("button", { name: "Später" }).click();
  const palette = page.locator(".palette:not(.search-palette)");
  await page.keyboard.press("Control+Shift+P");
  await page.keyboard.type("tgt");
  const listed = await palette.locator(".palette-title").allTextContents();
  assert.ok(listed.includes("Theme wechseln (aktuell: Dunkel)"), listed.join("|"));
  assert.ok(!listed.includes("Speichern"), listed.join("|"));
  await page.keyboard.press("Escape");
  await palette.waitFor({ state: "hidden" });
  await page.keyboard.press("Control+Shift+P");
  await page.keyboard.type("toggleTheme");
  await palette.locator(".palette-row").nth(1).waitFor({ state: "detached" });
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), "light");
  await page.keyboard.press("Control+Shift+P");
  await page.keyboard.type("theme");
  assert.equal(await text(page, ".palette-row .palette-title"), "Theme wechseln (aktuell: Hell)");
  await page.keyboard.press("Escape");
  await page.locator(".cm-content").click();
  await page.keyboard.press("Control+=");
  assert.equal(await text(page, ".status-font"), "Aa 14");
  await page.keyboard.press("Control++");
  await page.keyboard.press("Control++");
  assert.equal(await text(page, ".status-font"), "Aa 16");
  await page.keyboard.press("Control+B");
  await page.locator(".status-autosave").click();
  assert.equal(await text(page, ".toast"), "Auto-Save eingeschaltet");
  await page.keyboard.press("Control+J");
  assert.equal(await page.locator(".main.output-hidden").count(), 1);
  await shot(page, "light-focus");
  await page.reload();
  await page.waitForSelector("body[data-ready='1']");
  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), "light");
  assert.equal(await text(page, ".status-font"), "Aa 16");
  assert.equal(await text(page, ".status-autosave"), "Auto-Save: an");
  assert.equal(await page.locator("#app.no-browser").count(), 1);
  assert.equal(await page.locator(".update-banner").count(), 0);
  // The output panel's state is not kept.
  assert.equal(await page.locator(".main.output-hidden").count(), 0);
  await context.close();
});
