// Design documents: parsing, the name rule, validation with every message,
// and writing a document back.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import {
  ICONS, isContainer, isValidName, MAX_DEPTH, newDocument, newNode, parseDesign, partnerPath,
  propertySpec, serializeDesign, treeDepth, validateDesign, WIDGET_TYPES, widgetType,
} from "../src/lib/brmd.js";
import { KEYWORDS } from "../src/lib/language.js";

const minimal = (extra = {}) => JSON.stringify({
  version: 1, fenster: { titel: "T", breite: 300, hoehe: 200 },
  wurzel: { id: "inhalt", typ: "vertikal", kinder: [] }, ...extra,
});

test("parse refuses what is no design, with the first failing message", () => {
  const cases = [
    ["{", /^Kein gültiges JSON: /],
    ["null", /^Inhalt ist kein JSON-Objekt$/],
    ["5", /^Inhalt ist kein JSON-Objekt$/],
    ["[]", /^Unbekannte \.brmd-Version \(erwartet ≤ 1\)$/],
    [minimal({ version: 2 }), /^Unbekannte \.brmd-Version \(erwartet ≤ 1\)$/],
    [minimal({ version: "1" }), /^Unbekannte \.brmd-Version/],
    [JSON.stringify({ version: 1, wurzel: { id: "a", typ: "b" } }),
      /^Feld »fenster« fehlt oder ist unvollständig \(titel\/breite\/hoehe\)$/],
    [minimal({ fenster: { titel: "T", breite: "300", hoehe: 200 } }), /^Feld »fenster« fehlt/],
    [minimal({ wurzel: { id: "a" } }), /^Feld »wurzel« fehlt oder ist unvollständig \(id\/typ\)$/],
    [minimal({ wurzel: 5 }), /^Feld »wurzel« fehlt/],
  ];
  for (const [text, want] of cases) {
    const r = parseDesign(text);
    assert.equal(r.ok, false, text);
    assert.match(r.error, want, text);
  }
});

test("parse fills the optional parts and drops unknown keys", () => {
  const r = parseDesign(minimal({ version: 0, x: 1, thema: { preset: "hell" }, kuerzel: 5 }));
  assert.equal(r.ok, true);
  assert.deepEqual(Object.keys(r.doc), ["version", "fenster", "thema", "wurzel", "kuerzel", "menue"]);
  assert.equal(r.doc.version, 0);
  assert.deepEqual(r.doc.thema, { preset: "hell", farben: {} });
  assert.deepEqual(r.doc.kuerzel, []);
  const bare = parseDesign(minimal()).doc;
  assert.deepEqual(bare.thema, { preset: "dunkel", farben: {} });
  assert.deepEqual(bare.menue, []);
  assert.match(serializeDesign(r.doc), /^\{\n {2}"version": 0,\n/);
});

test("serialize writes two-blank indents, UTF-8 as is and one line feed, and round-trips", () => {
  const doc = newDocument();
  doc.wurzel.kinder.push(newNode("kontrollkästchen", "kästchen_1"));
  const text = serializeDesign(doc);
  assert.equal(text, readFileSync(new URL("golden/neu.brmd", import.meta.url), "utf8"));
  assert.deepEqual(parseDesign(text).doc, doc);
  const golden = readFileSync(new URL("golden/alle_widgets.brmd", import.meta.url), "utf8");
  assert.equal(serializeDesign(parseDesign(golden).doc), golden);
});

test("catalogue: 32 widgets, then 18 containers, with defaults copied deeply", () => {
  assert.equal(WIDGET_TYPES.length, 50);
  assert.equal(WIDGET_TYPES.filter((w) => w.container).length, 18);
  assert.ok(WIDGET_TYPES.slice(32).every((w) => w.container));
  assert.equal(widgetType("teiler_h").label, "Teiler (links|rechts)");
  assert.equal(isContainer("karte"), true);
  assert.equal(isContainer("knopf"), false);
  assert.equal(widgetType("nix"), null);
  const a = newNode("combofeld", "c");
  assert.deepEqual(Object.keys(a), ["id", "typ", "optionen"]);
  a.optionen.push("x");
  assert.deepEqual(newNode("combofeld", "d").optionen, ["Option 1", "Option 2"]);
  assert.deepEqual(newNode("karte", "k"),
    { id: "k", typ: "karte", kinder: [], farbe: "#141f33", randfarbe: "#2a3a55", radius: 10, randdicke: 1 });
  assert.equal(propertySpec("markdown", "text").label, "Markdown-Text");
  assert.equal(propertySpec("karte", "farbe").art, "farbe");
  assert.equal(propertySpec("knopf", "farbe").art, "farbe_optional");
  assert.deepEqual([propertySpec("fortschritt", "startwert").min, propertySpec("fortschritt", "startwert").max], [0, 100]);
  assert.equal(propertySpec("etikett", "icon"), null);
  assert.equal(partnerPath("/a/b.c/Spiel.BRMD"), "/a/b.c/Spiel.brm");
});

test("names: the rule, and no keyword of the language", () => {
  for (const ok of ["a", "_x", "größe_2", "Ärger", "x9"]) assert.equal(isValidName(ok), true, ok);
  for (const bad of ["", "2x", "a-b", "a b", "é", null, 5, "wenn", "funktion", "für", "nichts"]) {
    assert.equal(isValidName(bad), false, String(bad));
  }
  for (const k of KEYWORDS) assert.equal(isValidName(k), false, k);
});

// A document with the given tree below the root, shortcuts and menus.
function doc(kinder, extra = {}) {
  return { ...newDocument(), ...extra, wurzel: { id: "inhalt", typ: "vertikal", kinder } };
}
const n = (typ, id, extra = {}) => ({ ...newNode(typ, id), ...extra });

test("validation: every message of the tree, in walk order", () => {
  const d = doc([
    n("etikett", "2x"),
    n("etikett", "a"), n("etikett", "a"),
    { id: "u", typ: "ufo", kinder: [n("etikett", "versteckt", { id: "1" })] },
    n("teiler_h", "t", { kinder: [n("etikett", "t1")] }),
    n("farb_rahmen", "fr"),
    n("titelkarte", "tk", { kinder: [n("etikett", "tk1"), n("etikett", "tk2")] }),
    n("vertikal", "leer"),
    n("knopf", "k", { events: { bei_klick: "ja nein", bei_fliegen: "los", bei_änderung: "wenn" } }),
    n("abstand", "ab", { hoehe: undefined }),
    n("etikett", "halb", { breite: 10 }),
    n("etikett", "k2_größe"), n("etikett", "k2", { breite: 100, hoehe: 40 }),
    n("etikett", "k3", { breite: 100, hoehe: 40 }), n("etikett", "k3_größe"),
    n("combofeld", "c", { optionen: [] }),
    n("formular", "fo", { kinder: [n("etikett", "fo1")], absendenHandler: "1a", abbrechenHandler: "b c" }),
    n("werkzeug_knopf", "wk", { handler: "x-y" }),
    n("liste_anzeige", "l", { eintraege: [] }),
    n("tabelle_wählbar", "tw", { spaltenTitel: [] }),
    n("knopf", "kw", { wichtigkeit: "laut" }),
    5,
  ]);
  delete d.wurzel.kinder[9].hoehe;
  assert.deepEqual(validateDesign(d), [
    "»2x« ist kein gültiger Brumo-Name.",
    "ID »a« ist doppelt vergeben.",
    "Unbekannter Widget-Typ »ufo« (u).",
    "Teiler »t« braucht genau 2 Kinder (hat 1).",
    "Farb-Rahmen »fr« braucht genau 1 Kind (hat 0).",
    "Titelkarte »tk« braucht genau 1 Kind (hat 2).",
    "Container »leer« (Spalte (vertikal)) ist leer — mindestens 1 Kind einfügen.",
    "Handler-Name »ja nein« (k) ist kein gültiger Brumo-Name.",
    "»k« (knopf) kennt kein Event »bei_fliegen«.",
    "»k« (knopf) kennt kein Event »bei_änderung«.",
    "Handler-Name »wenn« (k) ist kein gültiger Brumo-Name.",
    "Abstand »ab« braucht Breite und Höhe (z. B. 50×1).",
    "»ab«: Feste Größe braucht Breite UND Höhe (oder beide leeren).",
    "»halb«: Feste Größe braucht Breite UND Höhe (oder beide leeren).",
    "»k2_größe« kollidiert mit dem Wrapper-Namen für die feste Größe von »k2«.",
    "»c« braucht mindestens 1 Option.",
    "Absenden-Handler »1a« (fo) ist kein gültiger Brumo-Name.",
    "Abbrechen-Handler »b c« (fo) ist kein gültiger Brumo-Name.",
    "Klick-Handler »x-y« (wk) ist kein gültiger Brumo-Name.",
    "Liste »l« braucht mindestens 1 Eintrag.",
    "Tabelle »tw« braucht mindestens 1 Spalte.",
    "Wichtigkeit »laut« von »kw« ist keine der Auswahlen (normal, primär, gefahr, erfolg, warnung).",
    "An der Stelle »inhalt › Kind 22« steht kein Widget, sondern 5.",
  ]);
});

test("validation names a node without an id, and what is no node, by its place", () => {
  const d = doc([
    { typ: "etikett" }, null, "x", 7,
    { typ: "vertikal", kinder: [{ typ: "ufo" }, [1, 2], { id: null, typ: "horizontal" }] },
    n("vertikal", "v", { kinder: [{ typ: "knopf", events: { bei_klick: "1a" } }, true] }),
    "ein sehr langer Text, der abgeschnitten wird, damit die Meldung kurz bleibt",
  ]);
  assert.deepEqual(validateDesign(d), [
    "Der Knoten an der Stelle »inhalt › Kind 1« hat keine ID.",
    "An der Stelle »inhalt › Kind 2« steht kein Widget, sondern null.",
    'An der Stelle »inhalt › Kind 3« steht kein Widget, sondern "x".',
    "An der Stelle »inhalt › Kind 4« steht kein Widget, sondern 7.",
    "Der Knoten an der Stelle »inhalt › Kind 5« hat keine ID.",
    "Der Knoten an der Stelle »inhalt › Kind 5 › Kind 1« hat keine ID.",
    "Unbekannter Widget-Typ »ufo« (inhalt › Kind 5 › Kind 1).",
    "An der Stelle »inhalt › Kind 5 › Kind 2« steht kein Widget, sondern [1,2].",
    "Der Knoten an der Stelle »inhalt › Kind 5 › Kind 3« hat keine ID.",
    "Container »inhalt › Kind 5 › Kind 3« (Reihe (horizontal)) ist leer — mindestens 1 Kind einfügen.",
    "Der Knoten an der Stelle »v › Kind 1« hat keine ID.",
    "Handler-Name »1a« (v › Kind 1) ist kein gültiger Brumo-Name.",
    "An der Stelle »v › Kind 2« steht kein Widget, sondern true.",
    'An der Stelle »inhalt › Kind 7« steht kein Widget, sondern "ein sehr langer Text, der abgeschnitten….',
  ]);
  // A root made by hand rather than read: named as the field.
  assert.deepEqual(validateDesign({ ...newDocument(), wurzel: { typ: "vertikal", kinder: [null] } }), [
    "Der Knoten an der Stelle »wurzel« hat keine ID.",
    "An der Stelle »wurzel › Kind 1« steht kein Widget, sondern null.",
  ]);
  assert.deepEqual(validateDesign({ ...newDocument(), wurzel: 5 }),
    ["An der Stelle »wurzel« steht kein Widget, sondern 5."]);
});

// A chain of the given number of levels: containers down to one label.
function chain(levels) {
  let node = n("etikett", "blatt");
  for (let i = levels - 1; i >= 2; i--) node = { id: "v" + i, typ: "vertikal", kinder: [node] };
  return { ...newDocument(), wurzel: { id: "inhalt", typ: "vertikal", kinder: [node] } };
}

test("a tree deeper than 1000 levels is refused with a message by reader and validation", () => {
  assert.equal(MAX_DEPTH, 1000);
  assert.equal(treeDepth(chain(1000).wurzel), 1000);
  for (const levels of [2, 1000]) {
    const r = parseDesign(JSON.stringify(chain(levels)));
    assert.equal(r.ok, true, String(levels));
    assert.deepEqual(validateDesign(r.doc), [], String(levels));
    assert.equal(parseDesign(serializeDesign(r.doc)).ok, true);
  }
  // 100,000 levels as the file holds them: written by hand, not by
  // JSON.stringify, which itself overflows the stack.
  const deepText = (levels) => JSON.stringify(newDocument()).replace(/"wurzel":\{.*?\]\}/,
    '"wurzel":' + '{"id":"v","typ":"vertikal","kinder":['.repeat(levels - 1) +
    '{"id":"b","typ":"etikett"}' + "]}".repeat(levels - 1));
  for (const levels of [1001, 3000, 100_000]) {
    assert.deepEqual(parseDesign(deepText(levels)),
      { ok: false, error: "Feld »wurzel« ist zu tief verschachtelt (mehr als 1000 Ebenen)" });
    // Validation walks such a tree without recursion and says why.
    const d = { ...newDocument(), wurzel: JSON.parse(deepText(levels)).wurzel };
    const problems = validateDesign(d);
    assert.equal(problems[0], "Der Widget-Baum ist zu tief verschachtelt (mehr als 1000 Ebenen).");
  }
  // A value nested deep anywhere else cannot be written back either.
  const deepValue = JSON.stringify(chain(2)).replace(
    '"typ":"etikett"', '"typ":"etikett","tooltip":' + "[".repeat(3000) + "]".repeat(3000));
  assert.deepEqual(parseDesign(deepValue),
    { ok: false, error: "Die Datei ist zu tief verschachtelt (mehr als 2010 JSON-Ebenen)" });
});

test("validation: shortcuts, menus, reserved names and the preset", () => {
  const d = doc([n("etikett", "fenster"), n("etikett", "hauptleiste"), n("etikett", "hauptmenü_1"),
    n("etikett", "hauptmenü_2"), n("etikett", "klasse")], {
    thema: { preset: "bunt", farben: {} },
    kuerzel: [{ taste: " ", handler: "gut" }, { taste: "Strg+S", handler: "2b" }],
    menue: [
      { titel: "", eintraege: [] },
      { titel: "Datei", eintraege: [{ titel: "", trenner: true }, { titel: " ", handler: "ok" },
        { titel: "Neu" }, { titel: "Alt", handler: "teile" }] },
    ],
  });
  assert.deepEqual(validateDesign(d), [
    "»klasse« ist kein gültiger Brumo-Name.",
    "Ein Tastatur-Kürzel hat keine Taste (z. B. »Strg+S«).",
    "Kürzel-Handler »2b« ist kein gültiger Brumo-Name.",
    "Menü 1 hat keinen Titel.",
    "Ein Eintrag in Menü »Datei« hat keinen Titel.",
    "Eintrag »Neu« (Menü »Datei«) braucht einen gültigen Handler-Namen.",
    "Eintrag »Alt« (Menü »Datei«) braucht einen gültigen Handler-Namen.",
    "»fenster« ist für den generierten Code reserviert — bitte umbenennen.",
    "»hauptleiste« ist für den generierten Code reserviert — bitte umbenennen.",
    "»hauptmenü_1« ist für den generierten Code reserviert — bitte umbenennen.",
    "»hauptmenü_2« ist für den generierten Code reserviert — bitte umbenennen.",
    "Thema-Preset »bunt« ist unbekannt (erwartet »dunkel« oder »hell«).",
  ]);
  // Without menus the menu names are free; a new document is valid once
  // its root has a child.
  assert.deepEqual(validateDesign(doc([n("etikett", "hauptmenü_1")])), []);
  assert.deepEqual(validateDesign(newDocument()),
    ["Container »inhalt« (Spalte (vertikal)) ist leer — mindestens 1 Kind einfügen."]);
});

test("the icon choices are the gui module's built-in icons, each once", () => {
  const source = readFileSync(
    new URL("../../../internal/llvm/bridge/gui/anzeige/thema.cpp", import.meta.url), "utf8");
  const table = source.match(/SymbolNamen\[\] = \{([^}]*)\};/);
  assert.ok(table, "no icon table SymbolNamen in thema.cpp");
  const toolkit = [...table[1].matchAll(/"([^"]*)"/g)].map((m) => m[1]);
  assert.equal(new Set(ICONS).size, ICONS.length, "an icon is offered twice");
  assert.deepEqual([...ICONS].sort(), [...toolkit].sort());
  assert.deepEqual(propertySpec("symbol", "icon").choices, ICONS);
});

test("validation names each value as the file holds it, never as undefined or [object Object]", () => {
  const base = () => doc([
    n("knopf", "k", { events: { bei_klick: "los" } }),
    n("formular", "fo", { kinder: [n("etikett", "e")], absendenHandler: "ab", abbrechenHandler: "zu" }),
    n("werkzeug_knopf", "wk", { handler: "w" }),
  ], {
    kuerzel: [{ taste: "Strg+S", handler: "s" }],
    menue: [{ titel: "Datei", eintraege: [{ titel: "Neu", handler: "anlegen" }] }],
  });
  // What users met, word for word.
  const cases = [
    [(d) => delete d.kuerzel[0].handler, "Kürzel-Handler »« ist kein gültiger Brumo-Name."],
    [(d) => delete d.wurzel.kinder[0].typ, "Unbekannter Widget-Typ »« (k)."],
    [(d) => (d.wurzel.kinder[0].id = { a: 1 }), '»{"a":1}« ist kein gültiger Brumo-Name.'],
    [(d) => (d.wurzel.kinder[0].events.bei_klick = { name: "los" }),
      'Handler-Name »{"name":"los"}« (k) ist kein gültiger Brumo-Name.'],
    [(d) => (d.menue[0] = { titel: 5, eintraege: [{ handler: "anlegen" }] }),
      "Ein Eintrag in Menü »5« hat keinen Titel."],
    [(d) => (d.thema.preset = ["hell"]),
      'Thema-Preset »["hell"]« ist unbekannt (erwartet »dunkel« oder »hell«).'],
  ];
  assert.deepEqual(validateDesign(base()), []);
  for (const [change, want] of cases) {
    const d = base();
    change(d);
    assert.deepEqual(validateDesign(d), [want], want);
  }
  // Every place a message names, with every kind of value a hand-made file
  // may hold there.
  const places = {
    "id": (d) => d.wurzel.kinder[0], "typ": (d) => d.wurzel.kinder[0],
    "bei_klick": (d) => d.wurzel.kinder[0].events, "wichtigkeit": (d) => d.wurzel.kinder[0],
    "absendenHandler": (d) => d.wurzel.kinder[1], "abbrechenHandler": (d) => d.wurzel.kinder[1],
    "handler": (d) => d.wurzel.kinder[2], "taste": (d) => d.kuerzel[0], "handler ": (d) => d.kuerzel[0],
    "titel": (d) => d.menue[0], "titel ": (d) => d.menue[0].eintraege[0],
    "handler  ": (d) => d.menue[0].eintraege[0], "preset": (d) => d.thema,
  };
  for (const [key, holder] of Object.entries(places)) {
    for (const value of [undefined, null, "", 5, true, { a: 1 }, [1, 2], [{}]]) {
      const d = base();
      if (value === undefined) delete holder(d)[key.trim()];
      else holder(d)[key.trim()] = value;
      for (const message of validateDesign(d)) {
        assert.doesNotMatch(message, /undefined|\[object /, key.trim() + " = " + JSON.stringify(value));
      }
    }
  }
});
