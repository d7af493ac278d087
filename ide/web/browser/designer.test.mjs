// Flows of the GUI designer in headless Chromium against the real back end:
// editing a design, its history, saving and reopening it, and generating
// the partner file, which brumo itself checks.
import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { parseDesign } from "../src/lib/brmd.js";
import { generateCode } from "../src/lib/codegen.js";
import { deliver, pageWith as pageOn, session, shot, startHost } from "./harness.js";

const s = session();

const golden = (name) => readFileSync(new URL("../test/golden/" + name, import.meta.url), "utf8");
const text = (page, sel) => page.locator(sel).first().innerText();
const treeIds = (page) => page.locator(".tree-row").evaluateAll((rows) => rows.map((r) => r.dataset.id));
// Toasts fade after a while: wait for the one expected.
const toast = (page, want) => page.locator(".toast", {
  hasText: typeof want === "string" ? new RegExp("^" + want.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "$") : want,
}).waitFor();
const feedback = (page) => text(page, ".designer-feedback");
const palette = (page, label) => page.locator(".palette-btn", { hasText: new RegExp("^" + label + "$") }).click();
const tool = (page, title) => page.locator(`.designer-toolbar [title="${title}"]`).click();
const treeRow = (page, id) => page.locator(`.tree-row[data-id="${id}"]`);
const field = (page, label) => page.locator(".designer-props .prop-row", { hasText: label }).locator("input, textarea").first();

async function pageWith(files, overrides = {}, host = s.host) {
  const opened = await pageOn(s, files, overrides, host);
  await opened.page.getByRole("button", { name: "Ordner öffnen" }).click();
  await opened.page.locator(".explorer-row").first().waitFor();
  return opened;
}

async function openFile(page, name) {
  await page.locator(`.explorer-row[data-path$="/${name}"]`).click();
  await page.locator(".tab.active", { hasText: name }).waitFor();
}

test("designer: add, nest, move, drag, delete, properties, undo, save, reopen, generate", async () => {
  let root = null;
  const opened = await pageWith({ "leer.txt": "" }, {
    "files.Files.SaveFileDialog": ([, content]) => {
      const path = join(root, "fenster.brmd");
      writeFileSync(path, content);
      return { value: { path, content, cancelled: false } };
    },
    "files.Files.OpenFileDialog": () =>
      ({ rewrite: { method: "files.Files.ReadFile", args: [join(root, "fenster.brmd")] } }),
  });
  const page = opened.page;
  root = opened.root;
  await page.locator('[title="Neuer GUI-Entwurf (Designer)"]').click();
  await page.locator(".designer-title", { hasText: "GUI-Designer" }).waitFor();
  assert.deepEqual(await treeIds(page), ["inhalt"]);

  // A small window keeps the schema unzoomed.
  await page.locator(".designer-form .prop-row", { hasText: "Breite" }).locator("input").fill("400");
  await page.keyboard.press("Enter");

  // Adding: into the selected container, else right after the selection.
  await palette(page, "Knopf");
  assert.equal(await feedback(page), "Knopf »knopf_1« eingefügt.");
  await palette(page, "Knopf");
  await palette(page, "Spalte \\(vertikal\\)");
  await palette(page, "Etikett");
  assert.deepEqual(await treeIds(page), ["inhalt", "knopf_1", "knopf_2", "vertikal_1", "etikett_1"]);
  // A toolbar takes only its own kinds.
  await palette(page, "Werkzeug-Leiste");
  await palette(page, "Etikett");
  assert.equal(await feedback(page), "Werkzeug-Leiste nimmt nur: knopf, knopf_icon, werkzeug_knopf, " +
    "werkzeug_trenner, werkzeug_abstand.");
  await tool(page, "Auswahl entfernen");
  assert.equal(await feedback(page), "»werkzeug_leiste_1« entfernt.");

  // Moving: down, into the container above, out again; removing.
  await treeRow(page, "knopf_2").click();
  await tool(page, "Auswahl nach unten");
  await tool(page, "Auswahl in den Container darüber verschieben");
  assert.equal(await feedback(page), "»knopf_2« nach »vertikal_1« verschoben.");
  assert.deepEqual(await treeIds(page), ["inhalt", "knopf_1", "vertikal_1", "etikett_1", "knopf_2"]);
  await tool(page, "Auswahl aus ihrem Container herausziehen");
  assert.equal(await feedback(page), "»knopf_2« aus »vertikal_1« herausgezogen.");
  await tool(page, "Auswahl entfernen");
  assert.deepEqual(await treeIds(page), ["inhalt", "knopf_1", "vertikal_1", "etikett_1"]);
  // Undo brings the removed button back, redo removes it again.
  await page.keyboard.press("Control+Z");
  assert.deepEqual(await treeIds(page), ["inhalt", "knopf_1", "vertikal_1", "etikett_1", "knopf_2"]);
  await page.keyboard.press("Control+Y");
  assert.deepEqual(await treeIds(page), ["inhalt", "knopf_1", "vertikal_1", "etikett_1"]);

  // Dragging in the schema: the button into the column; the column into
  // its own child is refused.
  await page.locator('.schema-node[data-id="knopf_1"]').dragTo(page.locator('.schema-node[data-id="etikett_1"]'));
  assert.equal(await feedback(page), "»knopf_1« nach »vertikal_1« verschoben.");
  assert.deepEqual(await treeIds(page), ["inhalt", "vertikal_1", "etikett_1", "knopf_1"]);
  await page.locator('.schema-node[data-id="vertikal_1"]').dragTo(page.locator('.schema-node[data-id="knopf_1"]'),
    { sourcePosition: { x: 2, y: 2 } });
  assert.equal(await feedback(page), "Ein Container kann nicht in sein eigenes Kind verschoben werden.");

  // Properties: a text with braces, a refused and an accepted id, an event.
  await treeRow(page, "etikett_1").click();
  await field(page, "Text").fill('Hallo {Welt} "!"');
  assert.match(await text(page, '.tree-row[data-id="etikett_1"]'), /„Hallo \{Welt\} "!"/);
  await field(page, "ID (Variablenname)").fill("2x");
  await page.keyboard.press("Enter");
  assert.equal(await feedback(page), "»2x« ist kein gültiger Brumo-Name.");
  assert.equal(await field(page, "ID (Variablenname)").inputValue(), "etikett_1");
  // A module's name or a keyword would break the generated program.
  for (const [id, message] of [
    ["gui", "»gui« ist der Name eines Moduls und kann keine ID sein."],
    ["text", "»text« ist der Name eines Moduls und kann keine ID sein."],
    ["solange", "»solange« ist kein gültiger Brumo-Name."],
  ]) {
    await field(page, "ID (Variablenname)").fill(id);
    await page.keyboard.press("Enter");
    assert.equal(await feedback(page), message);
    assert.equal(await field(page, "ID (Variablenname)").inputValue(), "etikett_1");
  }
  await field(page, "ID (Variablenname)").fill("gruss");
  await page.keyboard.press("Enter");
  assert.equal(await feedback(page),
    "Hinweis: Handler-Code in der .brm nutzt den alten Namen weiter — dort anpassen.");
  await treeRow(page, "knopf_1").click();
  await page.locator('.event-row[data-event="bei_klick"] [title="Standard-Handlernamen eintragen"]').click();
  assert.equal(await page.locator('.event-row[data-event="bei_klick"] input').inputValue(), "bei_klick_knopf_1");
  await page.locator('.event-row[data-event="bei_klick"] input').fill("wenn");
  await page.keyboard.press("Enter");
  assert.equal(await feedback(page), "»wenn« ist kein gültiger Funktionsname.");
  // One key press undoes the event, the next the rename.
  await page.locator(".designer-title").click();
  await page.keyboard.press("Control+Z");
  assert.equal(await page.locator('.event-row[data-event="bei_klick"] input').inputValue(), "");
  await page.keyboard.press("Control+Z");
  assert.deepEqual(await treeIds(page), ["inhalt", "vertikal_1", "etikett_1", "knopf_1"]);
  await page.keyboard.press("Control+Y");
  await page.keyboard.press("Control+Y");
  await page.getByRole("button", { name: "+ Kürzel" }).click();
  await page.getByRole("button", { name: "+ Menü" }).click();
  await page.getByRole("button", { name: "+ Eintrag" }).click();
  await shot(page, "designer");

  // Save, close, reopen: the same tree.
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)", { hasText: "fenster.brmd" }).waitFor();
  // What the page writes shows in the explorer at once.
  await page.locator('.explorer-row[data-path$="/fenster.brmd"]').waitFor();
  const saved = readFileSync(join(root, "fenster.brmd"), "utf8");
  const doc = parseDesign(saved).doc;
  assert.equal(doc.fenster.breite, 400);
  assert.deepEqual(doc.wurzel.kinder[0].kinder.map((n) => n.id), ["gruss", "knopf_1"]);
  assert.deepEqual(doc.wurzel.kinder[0].kinder[1].events, { bei_klick: "bei_klick_knopf_1" });
  assert.deepEqual(doc.menue, [{ titel: "Datei", eintraege: [{ titel: "Eintrag", handler: "datei_eintrag_1_gewählt" }] }]);
  await page.keyboard.press("Control+W");
  await page.keyboard.press("Control+O");
  await page.locator(".tab.active", { hasText: "fenster.brmd" }).waitFor();
  assert.deepEqual(await treeIds(page), ["inhalt", "vertikal_1", "gruss", "knopf_1"]);

  // Generate: the partner file, checked by brumo, opens in a code tab.
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✓ Generiert: fenster.brm");
  await page.locator(".tab.active", { hasText: "fenster.brm" }).waitFor();
  await page.locator('.explorer-row[data-path$="/fenster.brm"]').waitFor();
  const partner = readFileSync(join(root, "fenster.brm"), "utf8");
  assert.equal(partner, generateCode(doc, null).text);
  assert.match(partner, /gui\.etikett_neu\("Hallo \\\{Welt\\\} \\"!\\""\)/);

  // The jump button finds the handler; code typed there and not saved yet
  // survives the next generation.
  await page.locator(".tab", { hasText: "fenster.brmd" }).click();
  await treeRow(page, "knopf_1").click();
  await page.locator('.event-row[data-event="bei_klick"] [title^="Zum Handler"]').click();
  await page.locator(".tab.active", { hasText: "fenster.brm" }).waitFor();
  const line = partner.split("\n").findIndex((l) => l.startsWith("funktion bei_klick_knopf_1(")) + 1;
  await page.locator(".status-pos", { hasText: "Z " + line + ", S 10" }).waitFor();
  await page.locator(".cm-content").focus();
  await page.keyboard.press("End");
  await page.keyboard.press("Enter");
  await page.keyboard.insertText('sag "Klick"');
  await page.locator(".cm-line", { hasText: 'sag "Klick"' }).waitFor();
  await page.locator(".tab.active.dirty").waitFor();
  await page.locator(".tab", { hasText: "fenster.brmd" }).click();
  await page.locator(".designer-form .prop-row", { hasText: "Titel" }).locator("input").fill("Neu");
  await page.getByRole("button", { name: "Generieren" }).click();
  // The written partner replaces the open tab's text, which is then saved.
  await page.locator('.tab[title$="/fenster.brm"]:not(.dirty)').waitFor();
  const again = readFileSync(join(root, "fenster.brm"), "utf8");
  assert.match(again, /funktion bei_klick_knopf_1\(knopf\) \{\n *sag "Klick"\n/);
  assert.match(again, /gui\.fenster_öffne\("Neu", 400, 600\)/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("designer: crafted files, refusals, a broken partner and the preview", async () => {
  let saveAsName = "";
  let root = null;
  const brokenPartner = generateCode(parseDesign(golden("boese.brmd")).doc, null).text
    .replace("// --- Handler", "nimm nimm\n// --- Handler");
  const opened = await pageWith({
    "boese.brmd": golden("boese.brmd"),
    "falsch.brmd": JSON.stringify({
      version: 1, fenster: { titel: "F", breite: 300, hoehe: 200 },
      wurzel: { id: "inhalt", typ: "vertikal", kinder: [
        { id: "wenn", typ: "etikett" }, { id: "k", typ: "knopf", events: { "bei_fliegen": "los" } }] },
    }),
    "kaputt.brmd": "{ nein",
    "hand.brmd": golden("boese.brmd"),
    "hand.brm": 'sag "von Hand"\n',
    "syntax.brmd": golden("boese.brmd"),
    "syntax.brm": brokenPartner,
  }, {
    "runner.Runner.RunBuildFileStreaming": () => ({ value: null }),
    "files.Files.SaveFileDialog": ([, content]) => {
      const path = join(root, saveAsName);
      writeFileSync(path, content);
      return { value: { path, content, cancelled: false } };
    },
  });
  const page = opened.page;
  root = opened.root;

  // Braces, quotes, line breaks and control characters stay texts.
  await openFile(page, "boese.brmd");
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✓ Generiert: boese.brm");
  await page.locator(".tab.active", { hasText: "boese.brm" }).waitFor();
  assert.equal(readFileSync(join(root, "boese.brm"), "utf8"), golden("boese.brm"));

  // Unknown events and keywords as ids: refused, nothing written.
  await openFile(page, "falsch.brmd");
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✗ »wenn« ist kein gültiger Brumo-Name. (+1 weitere)");
  await page.locator(".op-line", { hasText: "Generieren nicht möglich:" }).waitFor();
  assert.deepEqual((await page.locator(".op-line").allInnerTexts()).map((l) => l.trimEnd()), ["Generieren nicht möglich:",
    "  • »wenn« ist kein gültiger Brumo-Name.", "  • »k« (knopf) kennt kein Event »bei_fliegen«."]);
  assert.equal(existsSync(join(root, "falsch.brm")), false);

  // A file that is no JSON shows why instead of the editing surface.
  await openFile(page, "kaputt.brmd");
  assert.equal(await text(page, ".designer-error-title"), "⚠ .brmd-Datei kann nicht gelesen werden");
  assert.match(await text(page, ".designer-error-message"), /^Kein gültiges JSON: /);
  await page.keyboard.press("F5");
  await toast(page, /^✗ \.brmd fehlerhaft: Kein gültiges JSON: /);

  // A hand-written partner is left alone.
  await openFile(page, "hand.brmd");
  await page.getByRole("button", { name: "Generieren" }).click();
  await page.locator(".toast", { hasText: "handgeschrieben" }).waitFor();
  assert.equal(readFileSync(join(root, "hand.brm"), "utf8"), 'sag "von Hand"\n');

  // A partner whose handler code does not parse is written but not called
  // generated, and the preview does not start.
  await openFile(page, "syntax.brmd");
  await page.keyboard.press("F5");
  await toast(page, /^✗ syntax\.brm geschrieben, hat aber einen Syntaxfehler \(Zeile \d+, Spalte \d+\): /);
  assert.ok(!page.calls.some((c) => c.method === "runner.Runner.RunBuildFileStreaming"));

  // Save as takes the handler code along, but never over an existing file.
  await openFile(page, "boese.brmd");
  saveAsName = "kopie.brmd";
  await page.keyboard.press("Control+Shift+S");
  await toast(page, "✓ kopie.brm (Handler-Code) mitkopiert");
  assert.equal(readFileSync(join(root, "kopie.brm"), "utf8"), golden("boese.brm"));
  saveAsName = "hand.brmd";
  await page.keyboard.press("Control+Shift+S");
  await toast(page, "Am Ziel liegt schon eine hand.brm — nicht überschrieben");
  assert.equal(readFileSync(join(root, "hand.brm"), "utf8"), 'sag "von Hand"\n');
  // A design saved without its ending is never overwritten by its code.
  saveAsName = "ohne_endung";
  await page.keyboard.press("Control+Shift+S");
  await page.locator(".tab.active", { hasText: "ohne_endung" }).waitFor();
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "Generieren braucht eine gespeicherte .brmd-Datei");
  assert.equal(readFileSync(join(root, "ohne_endung"), "utf8"), golden("boese.brmd"));

  // The preview builds and runs the partner natively.
  await openFile(page, "boese.brmd");
  await page.keyboard.press("F5");
  await page.locator(".status-run", { hasText: "Vorschau baut …" }).waitFor();
  await shot(page, "vorschau");
  const call = page.calls.find((c) => c.method === "runner.Runner.RunBuildFileStreaming");
  assert.deepEqual(call.args, [join(root, "boese.brm")]);
  await deliver(page, "brumo:finished", { exit_code: 0, duration_ms: 12, cancelled: false, brumo_binary: "" });
  await page.locator(".status-run", { hasText: "✓ Vorschau beendet (12ms)" }).waitFor();
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a GUI program that cannot open its window fails F5 and the preview by its exit code", async () => {
  // A back end whose programs find no display and are not told to run
  // headless.
  const host = await startHost([], { DISPLAY: null, WAYLAND_DISPLAY: null, BRUMO_GUI_HEADLESS: null });
  try {
    const { page } = await pageWith({
      "fenster.brm": 'nutze gui\nnimm f = gui.fenster_öffne("F", 200, 100)\ngui.zeige(f, gui.knopf_neu("K"))\n' +
        "gui.starte()\n",
      "entwurf.brmd": golden("boese.brmd"),
    }, {}, host);
    const failed =
      "brumo: gui: Fenster können nicht angezeigt werden (keine Anzeige erreichbar — X11: The DISPLAY environment variable is missing)";
    await openFile(page, "fenster.brm");
    await page.keyboard.press("F5");
    await page.locator(".op-status", { hasText: /^✗ Fehler \(Exit 1\) · \d+ms$/ }).waitFor();
    await page.locator(".status-run", { hasText: /^✗ Fehler \(\d+ms\)$/ }).waitFor();
    await page.locator(".op-line", { hasText: failed }).waitFor();
    await openFile(page, "entwurf.brmd");
    await page.keyboard.press("F5");
    await page.locator(".status-run", { hasText: /^✗ Vorschau-Fehler \(\d+ms\)$/ }).waitFor();
    assert.match(await text(page, ".op-status"), /^✗ Fehler \(Exit 1\) · \d+ms$/);
    await page.locator(".op-line", { hasText: failed }).waitFor();
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    host.stop();
  }
});

test("designer: a Markdown text keeps its lines; deep designs and nodes without ids are named", async () => {
  const design = (kinder) => JSON.stringify({ version: 1, fenster: { titel: "F", breite: 300, hoehe: 200 },
    wurzel: { id: "inhalt", typ: "vertikal", kinder } }, null, 2) + "\n";
  // Written as a file holds it: JSON.stringify itself overflows the stack
  // on a tree this deep.
  const deep = (levels, typ) => '{"version":1,"fenster":{"titel":"F","breite":300,"hoehe":200},"wurzel":' +
    Array.from({ length: levels - 1 }, (_, i) => '{"id":"v' + i + '","typ":"' + typ + '","kinder":[').join("") +
    '{"id":"b","typ":"etikett"}' + "]}".repeat(levels - 1) + "}\n";
  const markdown = "# Überschrift\n\nText mit **fett** und *kursiv*.";
  const { page, root } = await pageWith({
    "text.brmd": design([{ id: "md", typ: "markdown", text: markdown },
      { id: "crlf", typ: "markdown", text: "a\r\nb" }]),
    "tief.brmd": deep(3000, "vertikal"),
    // Four boxes a level in the schema: a thousand levels of them ended the
    // browser's page.
    "tausend.brmd": deep(1000, "rand_layout"),
    "ohne_id.brmd": design([{ typ: "etikett" }, null, 5, { typ: "vertikal", kinder: ["x"] }]),
  });
  const saved = (name) => parseDesign(readFileSync(join(root, name), "utf8")).doc.wurzel.kinder;

  // The Markdown text in a multi-line field: the lines as the file holds
  // them, a typed line break kept, and CR LF kept where the text has it.
  await openFile(page, "text.brmd");
  await treeRow(page, "md").click();
  const area = field(page, "Markdown-Text");
  assert.equal(await area.evaluate((e) => e.tagName), "TEXTAREA");
  assert.equal(await area.inputValue(), markdown);
  await area.click();
  await page.keyboard.press("Control+End");
  await page.keyboard.type("!");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Zweite Zeile");
  await treeRow(page, "crlf").click();
  await field(page, "Markdown-Text").click();
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Enter");
  await page.keyboard.type("c");
  await page.keyboard.press("Control+S");
  await page.locator(".tab.active:not(.dirty)", { hasText: "text.brmd" }).waitFor();
  assert.deepEqual(saved("text.brmd").map((n) => n.text), [markdown + "!\nZweite Zeile", "a\r\nb\r\nc"]);
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✓ Generiert: text.brm");
  assert.match(readFileSync(join(root, "text.brm"), "utf8"),
    /gui\.markdown\("# Überschrift\\n\\nText mit \*\*fett\*\* und \*kursiv\*\.!\\nZweite Zeile"\)/);

  // 3000 levels: the reason instead of the surface, and F5 says it too.
  await openFile(page, "tief.brmd");
  assert.equal(await text(page, ".designer-error-message"),
    "Feld »wurzel« ist zu tief verschachtelt (mehr als 1000 Ebenen)");
  await page.keyboard.press("F5");
  await toast(page, "✗ .brmd fehlerhaft: Feld »wurzel« ist zu tief verschachtelt (mehr als 1000 Ebenen)");
  assert.equal(existsSync(join(root, "tief.brm")), false);
  // 1000 levels open: the tree shows them all, the schema its first 100,
  // and their code is generated.
  await openFile(page, "tausend.brmd");
  await treeRow(page, "b").waitFor();
  assert.equal(await page.locator(".tree-row").count(), 1000);
  assert.equal(await page.locator(".schema-node").count(), 100);
  assert.equal(await text(page, ".schema-deeper"), "… tiefer verschachtelt, siehe »Aufbau«");
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✓ Generiert: tausend.brm");

  // Nodes without an id and values that are no nodes, by their places.
  await openFile(page, "ohne_id.brmd");
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✗ Der Knoten an der Stelle »inhalt › Kind 1« hat keine ID. (+4 weitere)");
  await page.locator(".op-line", { hasText: "Generieren nicht möglich:" }).waitFor();
  assert.deepEqual((await page.locator(".op-line").allInnerTexts()).map((l) => l.trimEnd()), [
    "Generieren nicht möglich:",
    "  • Der Knoten an der Stelle »inhalt › Kind 1« hat keine ID.",
    "  • An der Stelle »inhalt › Kind 2« steht kein Widget, sondern null.",
    "  • An der Stelle »inhalt › Kind 3« steht kein Widget, sondern 5.",
    "  • Der Knoten an der Stelle »inhalt › Kind 4« hat keine ID.",
    '  • An der Stelle »inhalt › Kind 4 › Kind 1« steht kein Widget, sondern "x".',
  ]);
  assert.equal(existsSync(join(root, "ohne_id.brm")), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Each kind of field the designer draws: where it is (the node selected
// first; null for the window, theme, menu and shortcut sections), what is
// typed into it as the i-th edit (a text, or null for a choice, a tick or
// a colour, which are changed as a user changes them), and how the
// document holds what the field shows.
const at = (doc, path) => path.reduce((node, k) => node.kinder[k], doc.wurzel);
const FIELD_CASES = [
  { kind: "text", id: "k2", typed: (i) => "Knopf " + i, read: (n) => n.text },
  { kind: "mehrzeilig", id: "md", typed: (i) => "# Titel " + i + "\nZeile", read: (n) => n.text },
  { kind: "zahl", id: "notiz", typed: (i) => String(11 + i), read: (n) => String(n.zeilen) },
  { kind: "komma", id: "srk", typed: (i) => "0." + (i + 2) + "5", read: (n) => String(n.min) },
  { kind: "auswahl", id: "k2", typed: null, read: (n) => n.wichtigkeit },
  { kind: "icon", id: "neu_knopf", typed: null, read: (n) => n.icon },
  { kind: "farbe", id: "karte", typed: (i) => "#1020" + i + "0", read: (n) => n.farbe },
  { kind: "farbe_optional", id: "k2", typed: (i) => "#30405" + i, read: (n) => n.farbe },
  { kind: "farbe_optional.haken", id: "k2", typed: null, read: (n) => String(n.farbe !== undefined) },
  { kind: "schalter", id: "kk", typed: null, read: (n) => String(n.angehakt === true) },
  { kind: "textliste", id: "combo", typed: (i) => "A" + i + "\nB" + i, read: (n) => n.optionen.join("\n") },
  { kind: "größe", id: "fest_knopf", typed: (i) => String(140 + i), read: (n) => String(n.breite) },
  { kind: "reiterTitel", id: "reiter", typed: (i) => "Tab " + i, read: (n) => n.reiterTitel[0] },
  { kind: "event", id: "k2", typed: (i) => "klick_" + i, read: (n) => n.events.bei_klick },
  { kind: "fenster.titel", typed: (i) => "Fenster " + i, read: (d) => d.fenster.titel },
  { kind: "fenster.größe", typed: (i) => String(500 + i), read: (d) => String(d.fenster.breite) },
  { kind: "fenster.fest", typed: null, read: (d) => String(d.fenster.fest === true) },
  { kind: "fenster.appIcon", typed: (i) => "bild" + i + ".png", read: (d) => d.fenster.appIcon },
  { kind: "thema.preset", typed: null, read: (d) => d.thema.preset },
  { kind: "thema.farbe", typed: (i) => "#a0b0c" + i, read: (d) => d.thema.farben.akzent },
  { kind: "thema.haken", typed: null, read: (d) => String(d.thema.farben.akzent !== undefined) },
  { kind: "menü.titel", typed: (i) => "Menü " + i, read: (d) => d.menue[0].titel },
  { kind: "menü.eintrag", typed: (i) => "Eintrag " + i, read: (d) => d.menue[0].eintraege[0].titel },
  { kind: "menü.handler", typed: (i) => "wahl_" + i, read: (d) => d.menue[0].eintraege[0].handler },
  { kind: "kürzel.taste", typed: (i) => "Strg+" + i, read: (d) => d.kuerzel[0].taste },
  { kind: "kürzel.handler", typed: (i) => "taste_" + i, read: (d) => d.kuerzel[0].handler },
  // Last: it renames the node the cases above select.
  { kind: "id", id: "k2", typed: (i) => "k2_" + i, read: (n) => n.id },
];

// Changes a field as a user does, staying in it; what it then shows.
async function edit(page, field, typed) {
  const type = await field.evaluate((e) => (e.tagName === "SELECT" ? "select" : e.type));
  if (type === "select") {
    const next = await field.evaluate((e) => e.options[(e.selectedIndex + 1) % e.options.length].value);
    await field.selectOption(next);
  } else if (type === "checkbox") {
    await field.focus();
    await page.keyboard.press("Space");
  } else if (type === "color") {
    // The colour picker reports each colour chosen as input; its change
    // comes when it closes.
    await field.evaluate((e, v) => {
      e.focus();
      e.value = v;
      e.dispatchEvent(new Event("input", { bubbles: true }));
    }, typed);
  } else {
    await field.focus();
    await page.keyboard.press("Control+A");
    await page.keyboard.type(typed);
  }
  return field.evaluate((e) => (e.type === "checkbox" ? String(e.checked) : e.value));
}

test("designer: every kind of field applies its edit before Strg+S, Strg+W, F5 and a tab switch", async () => {
  const design = golden("alle_widgets.brmd");
  const { page, root } = await pageWith({ "eins.brmd": design, "zwei.brmd": design },
    { "runner.Runner.RunBuildFileStreaming": () => ({ value: null }) });
  const original = parseDesign(design).doc;
  const paths = new Map();
  const walkPaths = (node, path) => {
    paths.set(node.id, path);
    (node.kinder || []).forEach((c, k) => walkPaths(c, [...path, k]));
  };
  walkPaths(original.wurzel, []);
  const disk = (name) => parseDesign(readFileSync(join(root, name), "utf8")).doc;
  const tab = (name) => page.locator(`.tab[title$="/${name}"]`);
  await openFile(page, "zwei.brmd");
  await openFile(page, "eins.brmd");

  // Every field carries its kind, and the table holds each kind drawn.
  const drawn = new Set();
  for (const id of paths.keys()) {
    await treeRow(page, id).click();
    for (const kind of await page.locator(".designer").evaluate((el) =>
      [...el.querySelectorAll("input, select, textarea")].map((f) => f.dataset.field ?? f.outerHTML))) {
      drawn.add(kind);
    }
  }
  assert.deepEqual([...drawn].sort(), FIELD_CASES.map((c) => c.kind).sort());

  for (const c of FIELD_CASES) {
    const place = c.id ? paths.get(c.id) : null;
    const read = (doc) => c.read(place ? at(doc, place) : doc);
    // The tree lists the nodes in walk order; the id may change.
    const row = [...paths.keys()].indexOf(c.id);
    const field = async () => {
      if (place) await page.locator(".tree-row").nth(row).click();
      return page.locator(`.designer [data-field="${c.kind}"]`).first();
    };
    const step = async (i) => edit(page, await field(), c.typed && c.typed(i));
    const what = (action) => c.kind + " before " + action;

    // A click on the other design's tab: the edit stays in its own design.
    let shown = await step(0);
    await tab("zwei.brmd").click();
    await page.locator(".tab.active", { hasText: "zwei.brmd" }).waitFor();
    assert.equal(await tab("zwei.brmd").evaluate((e) => e.classList.contains("dirty")), false, what("switch"));
    await tab("eins.brmd").click();
    await page.locator(".tab.active.dirty", { hasText: "eins.brmd" }).waitFor();
    const back = await field();
    assert.equal(await back.evaluate((e) => (e.type === "checkbox" ? String(e.checked) : e.value)), shown,
      what("switch"));

    shown = await step(1);
    await page.keyboard.press("Control+S");
    await page.locator(".tab.active:not(.dirty)", { hasText: "eins.brmd" }).waitFor();
    assert.equal(read(disk("eins.brmd")), shown, what("Strg+S"));

    await step(2);
    await page.keyboard.press("Control+W");
    await page.locator(".dialog-title", { hasText: "Ungespeicherte Änderungen" }).waitFor();
    await page.getByRole("button", { name: "Abbrechen" }).click();
    await page.locator(".tab.active.dirty", { hasText: "eins.brmd" }).waitFor();

    shown = await step(3);
    const partner = join(root, "eins.brm");
    const before = existsSync(partner) ? readFileSync(partner, "utf8") : null;
    await page.keyboard.press("F5");
    await page.locator(".status-run", { hasText: "Vorschau baut …" }).waitFor();
    const saved = disk("eins.brmd");
    assert.equal(read(saved), shown, what("F5"));
    assert.equal(readFileSync(partner, "utf8"), generateCode(saved, before).text, what("F5"));
    await deliver(page, "brumo:finished", { exit_code: 0, duration_ms: 1, cancelled: false, brumo_binary: "" });
    await page.locator(".status-run", { hasText: "✓ Vorschau beendet (1ms)" }).waitFor();
  }
  assert.equal(readFileSync(join(root, "zwei.brmd"), "utf8"), design);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("designer: the preview and Generieren while a program runs leave it its output and stop button", async () => {
  const design = (kinder) => JSON.stringify({ version: 1, fenster: { titel: "F", breite: 300, hoehe: 200 },
    wurzel: { id: "inhalt", typ: "vertikal", kinder } }, null, 2) + "\n";
  const { page } = await pageWith({
    "warte.brm": 'sag "vorher"\nnimm a = frage("Name? ")\nsag "Hallo, {a}!"\n',
    "entwurf.brmd": design([{ id: "k", typ: "knopf" }]),
    "falsch.brmd": design([{ id: "2x", typ: "etikett" }, { id: "v", typ: "vertikal" }]),
  }, { "runner.Runner.RunBuildFileStreaming": () => ({ value: null }) });
  const previews = () => page.calls.filter((c) => c.method === "runner.Runner.RunBuildFileStreaming").length;
  const stillRunning = async (what) => {
    assert.equal(await page.locator(".op-cancel").isVisible(), true, what);
    assert.equal(await page.locator(".op-input-row").isVisible(), true, what);
    assert.equal(await page.locator(".op-line", { hasText: "vorher" }).count(), 1, what);
    assert.equal(await text(page, ".op-status"), "⏳ läuft …", what);
  };
  // A program in the interpreter that waits for its input.
  await page.keyboard.press("Control+Shift+V");
  await openFile(page, "warte.brm");
  await page.keyboard.press("F5");
  await page.locator(".op-input-row:not([hidden])").waitFor();
  await page.locator(".op-line", { hasText: "vorher" }).waitFor();

  await openFile(page, "entwurf.brmd");
  for (const [what, start] of [
    ["F5", () => page.keyboard.press("F5")],
    ["▶ Vorschau", () => page.getByRole("button", { name: "▶ Vorschau (F5)" }).click()],
  ]) {
    await page.evaluate(() => document.querySelectorAll(".toast").forEach((t) => (t.textContent = "")));
    await start();
    await toast(page, "ein Programm läuft bereits — bitte zuerst abbrechen");
    await stillRunning(what);
  }
  assert.equal(previews(), 0);
  // Problems of a design go below the program's output.
  await openFile(page, "falsch.brmd");
  await page.getByRole("button", { name: "Generieren" }).click();
  await page.locator(".op-line", { hasText: "Generieren nicht möglich:" }).waitFor();
  await page.locator(".op-line", { hasText: "  • »2x« ist kein gültiger Brumo-Name." }).waitFor();
  await stillRunning("Generieren");

  // The stop command still reaches it; then the preview starts.
  await page.keyboard.press("Shift+F5");
  await page.locator(".status-run", { hasText: "⏹ Abgebrochen" }).waitFor();
  await openFile(page, "entwurf.brmd");
  await page.keyboard.press("F5");
  await page.locator(".status-run", { hasText: "Vorschau baut …" }).waitFor();
  assert.equal(previews(), 1);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("designer: → jumps to handlers whose names end in ä, ö, ü or ß", async () => {
  const names = ["los_ä", "größe_ö", "grün_ü", "grüß", "los"];
  const kinder = names.map((name, k) => ({ id: "k" + k, typ: "knopf", events: { bei_klick: name } }));
  const { page, root } = await pageWith({
    "sprung.brmd": JSON.stringify({ version: 1, fenster: { titel: "F", breite: 300, hoehe: 200 },
      wurzel: { id: "inhalt", typ: "vertikal", kinder } }, null, 2) + "\n",
  });
  await openFile(page, "sprung.brmd");
  await page.getByRole("button", { name: "Generieren" }).click();
  await toast(page, "✓ Generiert: sprung.brm");
  const lines = readFileSync(join(root, "sprung.brm"), "utf8").split("\n");
  for (const [k, name] of names.entries()) {
    // "los" comes after "los_ä": a name is never found inside a longer one.
    const line = lines.findIndex((l) => l.startsWith("funktion " + name + "(")) + 1;
    assert.ok(line > 0, name);
    await page.locator(".tab", { hasText: "sprung.brmd" }).click();
    await treeRow(page, "k" + k).click();
    await page.locator('.event-row[data-event="bei_klick"] [title^="Zum Handler"]').click();
    await page.locator(".tab.active", { hasText: "sprung.brm" }).waitFor();
    await page.locator(".status-pos", { hasText: "Z " + line + ", S 10" }).waitFor();
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
