// The designer's code generator: golden partner files, the handler region
// kept across regenerations, the marker checks and the escapes of texts.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { newDocument, newNode, parseDesign, validateDesign } from "../src/lib/brmd.js";
import {
  END_MARKER, escapeText, generateCode, handlerStubs, START_MARKER, splitExisting, textList,
  widgetBlock, windowBlock,
} from "../src/lib/codegen.js";

const golden = (name) => readFileSync(new URL("golden/" + name, import.meta.url), "utf8");
const n = (typ, id, extra = {}) => ({ ...newNode(typ, id), ...extra });
function doc(kinder, extra = {}) {
  return { ...newDocument(), ...extra, wurzel: { id: "inhalt", typ: "vertikal", kinder } };
}

test("golden partner files", () => {
  for (const name of ["alle_widgets", "boese"]) {
    const parsed = parseDesign(golden(name + ".brmd"));
    assert.equal(parsed.ok, true, name);
    assert.deepEqual(validateDesign(parsed.doc), [], name);
    const r = generateCode(parsed.doc, null);
    assert.equal(r.ok, true, name);
    assert.equal(r.text, golden(name + ".brm"), name);
    // Generating again over its own output changes nothing.
    assert.equal(generateCode(parsed.doc, r.text).text, r.text, name);
  }
});

test("a new design with one button", () => {
  const d = doc([n("knopf", "knopf_1", { events: { bei_klick: "los" } })]);
  const r = generateCode(d, null);
  assert.equal(r.text, [
    START_MARKER,
    "nutze gui",
    "",
    "// --- Widgets (Blätter vor Containern, Wurzel zuletzt) ---",
    'nimm knopf_1 = gui.knopf_neu("Knopf")',
    "nimm inhalt = gui.vertikal([knopf_1])",
    END_MARKER,
    "",
    "// --- Handler (deine Logik — bleibt beim Re-Generieren erhalten) ---",
    "",
    "funktion los(knopf) {",
    "    // TODO: dein Code",
    "}",
    "",
    START_MARKER,
    "gui.bei_klick(knopf_1, los)",
    "",
    'gui.thema("dunkel")',
    'nimm fenster = gui.fenster_öffne("Mein Programm", 800, 600)',
    "gui.zeige(fenster, inhalt)",
    "gui.starte()",
    END_MARKER,
    "",
  ].join("\n"));

  // The user's body survives; a renamed handler gets a stub of its own
  // and the old function stays.
  const edited = r.text.replace("    // TODO: dein Code", '    sag "geklickt"');
  assert.equal(generateCode(d, edited).text, edited);
  d.wurzel.kinder[0].events.bei_klick = "neu";
  const again = generateCode(d, edited.replace(/\n/g, "\r\n")).text;
  assert.match(again, /funktion los\(knopf\) \{\r\n {4}sag "geklickt"\r\n\}\n\nfunktion neu\(knopf\) \{\n/);
  assert.match(again, /gui\.bei_klick\(knopf_1, neu\)/);
});

test("existing partner files without two markers of each kind are refused", () => {
  const handWritten = "sag 1\n";
  const damaged = START_MARKER + "\n" + START_MARKER + "\n" + END_MARKER + "\n" + START_MARKER + "\n" +
    END_MARKER + "\n";
  const d = doc([n("etikett", "e")]);
  assert.deepEqual(generateCode(d, handWritten), { ok: false, error: "Die .brm-Datei existiert " +
    "schon, hat aber keine Designer-Marker — sie sieht handgeschrieben aus. Bitte umbenennen oder löschen." });
  assert.deepEqual(generateCode(d, damaged), { ok: false, error: "Designer-Marker in der .brm sind " +
    "beschädigt (erwartet je 2 Start/Ende) — Handler-Code sichern und Datei löschen, dann neu generieren." });
  assert.equal(splitExisting(START_MARKER + "\n").ok, false);
  // A blank file counts as none.
  assert.equal(generateCode(d, " \n").ok, true);
});

test("sizes, slots, tables and lists", () => {
  const d = doc([
    n("knopf", "k", { breite: 120, hoehe: 30 }),
    n("rand_layout", "r", { kinder: [n("etikett", "a"), n("etikett", "b")] }),
    n("tabelle", "t", { spaltenBreiten: "100, x, 80" }),
    n("leinwand", "l", { breite: 10, hoehe: 20 }),
    n("textbereich", "tb", { zeilen: 8 }),
    n("formular", "f", { kinder: [n("etikett", "f1")], absendenHandler: "ok", absendenText: "" }),
  ]);
  const block = widgetBlock(d).split("\n");
  for (const line of [
    'nimm k = gui.knopf_neu("Knopf")',
    "nimm k_größe = gui.feste_größe(k, 120, 30)",
    "nimm r = gui.rand_layout(a, [b, 0, 0, 0])",
    "gui.spalten_breite(t, 0, 100)",
    "gui.spalten_breite(t, 2, 80)",
    "nimm l = gui.leinwand(10, 20)",
    'nimm tb = gui.textbereich("Text …")',
    'gui.formular_absenden(f, "Absenden", ok)',
    "nimm inhalt = gui.vertikal([k_größe, r, t, l, tb, f])",
  ]) assert.ok(block.includes(line), line);
  assert.equal(block.filter((l) => l.startsWith("gui.spalten_breite")).length, 2);
  assert.equal(block.filter((l) => l.includes("feste_größe")).length, 1);
  assert.equal(textList(undefined), "[]");
  assert.equal(textList(["a", 'b"']), '["a", "b\\""]');
});

test("stub parameters come from the first place that names a handler", () => {
  const d = doc([
    n("tabelle", "t", { events: { bei_doppelklick: "h1", bei_zell_auswahl: "h2" } }),
    n("werkzeug_leiste", "wl", { kinder: [n("werkzeug_knopf", "w")] }),
    n("leinwand", "l", { events: { bei_größe: "h2", bei_maus_rechts: "h3" } }),
  ], {
    kuerzel: [{ taste: "Strg+S", handler: "s" }, { taste: "Strg+D", handler: "s" }],
    menue: [{ titel: "D", eintraege: [{ titel: "x", handler: "h1" }, { titel: "", trenner: true },
      { titel: "y", handler: "m" }] }],
  });
  assert.deepEqual(handlerStubs(d).map((s) => s.name + "(" + s.param + ")"),
    ["h1(widget)", "h2(tabelle)", "w_geklickt(werkzeug)", "h3(leinwand)", "s(fenster)", "m(eintrag)"]);
  const text = generateCode(d, null).text;
  assert.equal(text.match(/funktion s\(/g).length, 1);
  assert.match(windowBlock(d), /gui\.bei_größe\(l, h2\)\ngui\.bei_maus_rechts\(l, h3\)\n\n/);
});

test("texts cannot become interpolations, statements or broken literals", () => {
  const cases = [
    [undefined, ""],
    ['a"b', 'a\\"b'],
    ["a\\b", "a\\\\b"],
    ["{name}", "\\{name\\}"],
    ["z1\nz2\r\tx", "z1\\nz2\\r\\tx"],
    ["\u0001\u007f", "\\u{1}\\u{7F}"],
    ["Grüße 🎉", "Grüße 🎉"],
  ];
  for (const [input, want] of cases) assert.equal(escapeText(input), want, String(input));
  // The markdown widget's default text holds line breaks.
  assert.match(widgetBlock(doc([n("markdown", "m")])),
    /gui\.markdown\("# Überschrift\\n\\nText mit \*\*fett\*\* und \*kursiv\*\."\)/);
  // Numbers of a crafted file that are no numbers fall back to defaults.
  const crafted = doc([n("leinwand", "l", { breite: "1); sag(2", hoehe: null })]);
  assert.match(widgetBlock(crafted), /nimm l = gui\.leinwand\(400, 300\)/);
});

test("the generator refuses a tree past 1000 levels and never recurses", () => {
  // Containers from the root down, `levels` levels in all, a label last.
  const chain = (levels) => {
    let node = n("etikett", "blatt");
    for (let i = levels - 1; i >= 1; i--) node = { id: "v" + i, typ: "vertikal", kinder: [node] };
    return { ...newDocument(), wurzel: node };
  };
  const ok = generateCode(chain(1000), null);
  assert.equal(ok.ok, true);
  const block = ok.text.split("\n");
  assert.equal(block[4], 'nimm blatt = gui.etikett_neu("Etikett")');
  assert.equal(block[5], "nimm v999 = gui.vertikal([blatt])");
  assert.equal(block[1003], "nimm v1 = gui.vertikal([v2])");
  for (const levels of [1001, 100_000]) {
    assert.deepEqual(generateCode(chain(levels), null),
      { ok: false, error: "Der Widget-Baum ist zu tief verschachtelt (mehr als 1000 Ebenen)." });
  }
  // The pieces walk the tree without recursion.
  const deep = chain(100_000);
  assert.equal(widgetBlock(deep).split("\n").length, 3 + 100_000);
  assert.match(windowBlock(deep), /gui\.zeige\(fenster, v1\)/);
  assert.deepEqual(handlerStubs(deep), []);
});
