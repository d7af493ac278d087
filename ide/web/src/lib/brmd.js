// GUI design documents (".brmd"): the catalogue of widget types with their
// properties and defaults, the name rule, and parsing, validating and
// writing a document. A document is plain JSON so that a user can repair a
// broken file in any text editor.
import { KEYWORDS, STDLIB_MODULES } from "./language.js";

export const FORMAT_VERSION = 1;

// Every built-in icon of the gui module (a test compares them with its
// table).
export const ICONS = [
  "speichern", "öffnen", "neu", "löschen", "hinzufügen", "entfernen", "kopieren", "einfügen",
  "einstellungen", "suchen", "start", "stopp", "pause", "info", "warnung", "fehler", "frage",
  "zurück", "vor", "rückgängig", "wiederholen", "hoch", "runter", "home", "menü", "schließen",
  "bestätigen", "aktualisieren",
];

export const WICHTIGKEIT = ["normal", "primär", "gefahr", "erfolg", "warnung"];
export const PRESETS = ["dunkel", "hell"];
export const COLOUR_ROLES = ["akzent", "hintergrund", "flaeche", "text", "rahmen", "gefahr"];
export const TOOLBAR_CHILDREN = ["knopf", "knopf_icon", "werkzeug_knopf", "werkzeug_trenner",
  "werkzeug_abstand"];

// The link widget's defaults: the project's own web address.
const HOME_DOMAIN = "brumo.dev";
const HOME_URL = "https://brumo.dev";

const OPTIONS = ["Option 1", "Option 2"];
const COLUMNS = ["Spalte 1", "Spalte 2"];
const TABLE_PROPS = ["spaltenTitel", "sortierbar", "spaltenBreiten", "beispielZeilen"];
const TABLE_EVENTS = ["bei_zell_auswahl", "bei_zell_änderung", "bei_doppelklick"];
const FIELD_PROPS = ["platzhalter", "wert", "tooltip", "pruefMuster", "pruefFehler"];
const BUTTON_PROPS = ["wichtigkeit", "farbe", "tooltip"];

// [typ, label, defaults, properties in editor order, events, container
// limits]. Limits: {max, slots, only}; present exactly for containers.
const W = (typ, label, defaults, props = [], events = []) =>
  ({ typ, label, defaults, props, events, container: null });
const C = (typ, label, defaults, props = [], limits = {}) =>
  ({ typ, label, defaults: { kinder: [], ...defaults }, props, events: [], container: limits });

export const WIDGET_TYPES = [
  W("etikett", "Etikett", { text: "Etikett" }, ["text", "tooltip"]),
  W("knopf", "Knopf", { text: "Knopf" }, ["text", ...BUTTON_PROPS], ["bei_klick"]),
  W("knopf_icon", "Icon-Knopf", { text: "Knopf", icon: "speichern" },
    ["text", "icon", ...BUTTON_PROPS], ["bei_klick"]),
  W("knopf_bild", "Bild-Knopf", { text: "Knopf" }, ["text", "bildpfad", ...BUTTON_PROPS],
    ["bei_klick"]),
  W("werkzeug_knopf", "Werkzeug-Knopf", { icon: "speichern" }, ["icon", "handler"]),
  W("eingabefeld", "Eingabefeld", { platzhalter: "Eingabe …" }, FIELD_PROPS, ["bei_änderung"]),
  W("passwortfeld", "Passwortfeld", { platzhalter: "Passwort …" }, FIELD_PROPS, ["bei_änderung"]),
  W("combofeld", "Combofeld", { optionen: OPTIONS },
    ["optionen", "tooltip", "pruefMuster", "pruefFehler"], ["bei_änderung"]),
  W("datumsfeld", "Datumsfeld", {}, ["tooltip"], ["bei_änderung"]),
  W("textbereich", "Textbereich", { platzhalter: "Text …", zeilen: 8 },
    ["platzhalter", "wert", "zeilen"], ["bei_änderung"]),
  W("auswahl_box", "Auswahl-Box", { optionen: OPTIONS }, ["optionen"], ["bei_wahl"]),
  W("radio_knöpfe", "Radio-Knöpfe", { optionen: OPTIONS }, ["optionen"], ["bei_wahl"]),
  W("kontrollkästchen", "Kontrollkästchen", { text: "Anhaken" }, ["text", "angehakt"],
    ["bei_umschaltung"]),
  W("schieberegler", "Schieberegler", { min: 0, max: 100 }, ["min", "max", "startwert"],
    ["bei_schieben"]),
  W("schieberegler_komma", "Schieberegler (Komma)", { min: 0, max: 1, schritt: 0.1 },
    ["min", "max", "schritt"], ["bei_schieben"]),
  W("fortschritt", "Fortschritts-Balken", {}, ["startwert"]),
  W("liste_anzeige", "Liste", { eintraege: ["Eintrag 1", "Eintrag 2"] }, ["eintraege"],
    ["bei_auswahl", "bei_doppelklick"]),
  W("tabelle", "Tabelle", { spaltenTitel: COLUMNS }, TABLE_PROPS, TABLE_EVENTS),
  W("tabelle_wählbar", "Tabelle (wählbar)", { spaltenTitel: COLUMNS }, TABLE_PROPS, TABLE_EVENTS),
  W("baum", "Baum", {}, [], ["bei_baum_auswahl"]),
  W("status_leiste", "Status-Leiste", { text: "Bereit" }, ["text"]),
  W("abstand", "Abstand (Platzhalter)", { breite: 50, hoehe: 1 }),
  W("leinwand", "Leinwand", { breite: 400, hoehe: 300 }, ["breite", "hoehe"],
    ["bei_maus_klick", "bei_maus_rechts", "bei_größe"]),
  W("leinwand_elastisch", "Leinwand (elastisch)", {}, [], ["bei_maus_klick"]),
  W("dehnbar", "Dehnbarer Abstand", {}),
  W("markdown", "Markdown-Text", { text: "# Überschrift\n\nText mit **fett** und *kursiv*." },
    ["text"]),
  W("verweis", "Verweis (Link)", { text: HOME_DOMAIN, url: HOME_URL }, ["text", "url"]),
  W("symbol", "Symbol (Icon)", { icon: "info" }, ["icon"]),
  W("symbol_bild", "Symbol (Bild)", {}, ["bildpfad"]),
  W("trennlinie", "Trennlinie", {}),
  W("werkzeug_trenner", "Werkzeug-Trenner", {}),
  W("werkzeug_abstand", "Werkzeug-Abstand", {}),
  C("vertikal", "Spalte (vertikal)", {}),
  C("horizontal", "Reihe (horizontal)", {}),
  C("raster", "Raster", { spalten: 2 }, ["spalten"]),
  C("teiler_h", "Teiler (links|rechts)", { position: 0 }, ["position"],
    { max: 2, slots: ["links", "rechts"] }),
  C("teiler_v", "Teiler (oben/unten)", { position: 0 }, ["position"],
    { max: 2, slots: ["oben", "unten"] }),
  C("rand_layout", "Rand-Layout", {}, [],
    { max: 5, slots: ["mitte", "oben", "unten", "links", "rechts"] }),
  C("farb_rahmen", "Farb-Rahmen", { farbe: "#34343d" }, ["farbe"], { max: 1 }),
  C("karte", "Karte (abgerundet)",
    { farbe: "#141f33", randfarbe: "#2a3a55", radius: 10, randdicke: 1 },
    ["farbe", "randfarbe", "radius", "randdicke"], { max: 1 }),
  C("zentriert", "Zentriert", {}, [], { max: 1 }),
  C("scroll", "Scroll-Bereich", {}, [], { max: 1 }),
  C("scroll_vertikal", "Scroll (vertikal)", {}, [], { max: 1 }),
  C("scroll_horizontal", "Scroll (horizontal)", {}, [], { max: 1 }),
  C("kachel_raster", "Kachel-Raster", { zellbreite: 80, zellhoehe: 44 },
    ["zellbreite", "zellhoehe"]),
  C("reiter", "Reiter (Tabs)", { reiterTitel: [] }, ["reiterIcons"]),
  C("werkzeug_leiste", "Werkzeug-Leiste", {}, [], { only: TOOLBAR_CHILDREN }),
  C("formular", "Formular", { formEtiketten: [] },
    ["formEtiketten", "absendenText", "absendenHandler", "abbrechenText", "abbrechenHandler"]),
  C("titelkarte", "Titelkarte", { titel: "Titel", untertitel: "Untertitel" },
    ["titel", "untertitel"], { max: 1 }),
  C("akkordeon", "Akkordeon", { akkordeonTitel: [] }, ["akkordeonTitel"]),
];

const byType = new Map(WIDGET_TYPES.map((w) => [w.typ, w]));

// The catalogue entry of a type name, or null.
export function widgetType(typ) {
  return (typeof typ === "string" && byType.get(typ)) || null;
}

export function isContainer(typ) {
  const w = widgetType(typ);
  return !!(w && w.container);
}

// Property editors: [key, label, art, range or choices, types]. The first
// entry whose types hold the node's type describes the property for it.
const ALL = null;
const PROPERTIES = [
  ["text", "Text", "text", null,
    ["etikett", "knopf", "knopf_icon", "knopf_bild", "kontrollkästchen", "status_leiste"]],
  // A Markdown text is made of lines: its editor keeps the line breaks.
  ["text", "Markdown-Text", "mehrzeilig", null, ["markdown"]],
  ["text", "Linktext", "text", null, ["verweis"]],
  ["tooltip", "Tooltip (Hovertext)", "text", null, ALL],
  ["wichtigkeit", "Wichtigkeit (Farbe)", "auswahl", WICHTIGKEIT, ["knopf", "knopf_icon", "knopf_bild"]],
  ["farbe", "Eigene Hintergrundfarbe", "farbe_optional", null, ["knopf", "knopf_icon", "knopf_bild"]],
  ["farbe", "Hintergrund", "farbe", null, ["farb_rahmen"]],
  ["farbe", "Füllfarbe", "farbe", null, ["karte"]],
  ["icon", "Icon", "icon", ICONS, ["knopf_icon", "werkzeug_knopf", "symbol"]],
  ["bildpfad", "Bild-Icon (Pfad)", "text", null, ["knopf_bild"]],
  ["bildpfad", "Bild (Pfad)", "text", null, ["symbol_bild"]],
  ["handler", "Klick-Handler (Funktionsname)", "text", null, ["werkzeug_knopf"]],
  ["platzhalter", "Platzhalter", "text", null, ["eingabefeld", "passwortfeld", "textbereich"]],
  ["wert", "Startwert", "text", null, ["eingabefeld", "passwortfeld", "textbereich"]],
  ["pruefMuster", "Prüf-Muster (regex)", "text", null, ["eingabefeld", "passwortfeld", "combofeld"]],
  ["pruefFehler", "Prüf-Fehlertext", "text", null, ["eingabefeld", "passwortfeld", "combofeld"]],
  ["optionen", "Optionen", "textliste", null, ["combofeld", "auswahl_box", "radio_knöpfe"]],
  ["zeilen", "Zeilen", "zahl", [1, 40], ["textbereich"]],
  ["angehakt", "Angehakt (Startwert)", "schalter", null, ["kontrollkästchen"]],
  ["min", "Minimum", "zahl", [-1000000, 1000000], ["schieberegler"]],
  ["max", "Maximum", "zahl", [-1000000, 1000000], ["schieberegler"]],
  ["startwert", "Startwert", "zahl", [-1000000, 1000000], ["schieberegler"]],
  ["min", "Minimum", "komma", null, ["schieberegler_komma"]],
  ["max", "Maximum", "komma", null, ["schieberegler_komma"]],
  ["schritt", "Schrittweite", "komma", null, ["schieberegler_komma"]],
  ["startwert", "Anfangswert (0–100)", "zahl", [0, 100], ["fortschritt"]],
  ["eintraege", "Einträge", "textliste", null, ["liste_anzeige"]],
  ["spaltenTitel", "Spalten", "textliste", null, ["tabelle", "tabelle_wählbar"]],
  ["sortierbar", "Sortierbar (Klick auf Spaltenkopf)", "schalter", null, ["tabelle", "tabelle_wählbar"]],
  ["spaltenBreiten", "Spaltenbreiten in px (je Spalte, kommagetrennt)", "text", null,
    ["tabelle", "tabelle_wählbar"]],
  ["beispielZeilen", "Beispiel-Zeilen (je Zeile: Zellen kommagetrennt)", "textliste", null,
    ["tabelle", "tabelle_wählbar"]],
  ["breite", "Breite", "zahl", [10, 4000], ["leinwand"]],
  ["hoehe", "Höhe", "zahl", [10, 4000], ["leinwand"]],
  ["url", "Ziel-URL", "text", null, ["verweis"]],
  ["spalten", "Spalten", "zahl", [1, 12], ["raster"]],
  ["position", "Position % (0=mittig)", "zahl", [0, 99], ["teiler_h", "teiler_v"]],
  ["randfarbe", "Randfarbe", "farbe_optional", null, ["karte"]],
  ["radius", "Eckenradius", "zahl", [0, 64], ["karte"]],
  ["randdicke", "Randdicke", "zahl", [0, 16], ["karte"]],
  ["zellbreite", "Zellbreite", "zahl", [10, 2000], ["kachel_raster"]],
  ["zellhoehe", "Zellhöhe", "zahl", [10, 2000], ["kachel_raster"]],
  ["reiterIcons", "Tab-Icons (je Tab ein Alias, kommagetrennt/Liste)", "textliste", null, ["reiter"]],
  ["formEtiketten", "Zeilen-Etiketten (je Zeile eins)", "textliste", null, ["formular"]],
  ["absendenText", "Absenden-Text", "text", null, ["formular"]],
  ["absendenHandler", "Absenden-Handler (Funktion)", "text", null, ["formular"]],
  ["abbrechenText", "Abbrechen-Text", "text", null, ["formular"]],
  ["abbrechenHandler", "Abbrechen-Handler (Funktion)", "text", null, ["formular"]],
  ["titel", "Titel", "text", null, ["titelkarte"]],
  ["untertitel", "Untertitel", "text", null, ["titelkarte"]],
  ["akkordeonTitel", "Abschnitts-Titel (je Abschnitt einer)", "textliste", null, ["akkordeon"]],
];

// The editor of a property for a type: {key, label, art, min, max,
// choices}, or null when the type has no such property.
export function propertySpec(typ, key) {
  for (const [k, label, art, range, types] of PROPERTIES) {
    if (k !== key || (types && !types.includes(typ))) continue;
    const spec = { key, label, art, min: null, max: null, choices: null };
    if (art === "auswahl" || art === "icon") spec.choices = range;
    else if (range) [spec.min, spec.max] = range;
    return spec;
  }
  return null;
}

// The fixed size of every type but leinwand.
export const SIZE_MIN = 1;
export const SIZE_MAX = 8192;

// The name rule: a letter (A–Z, a–z, umlauts, ß) or "_", then these and
// digits; a keyword of the language is no name either, since the generated
// code would not parse.
const NAME_RE = /^[A-Za-zÄÖÜäöüß_][A-Za-zÄÖÜäöüß0-9_]*$/;
const keywordSet = new Set(KEYWORDS);
export function isValidName(name) {
  return typeof name === "string" && NAME_RE.test(name) && !keywordSet.has(name);
}

// Why a widget id cannot be used, or null: besides the name rule, an id
// that is a module's name would hide the module in the generated program
// (`nimm gui = gui.knopf(…)`), which then cannot build.
const moduleSet = new Set(STDLIB_MODULES);
export function idProblem(id) {
  if (!isValidName(id)) return fill("»%s« ist kein gültiger Brumo-Name.", id);
  if (moduleSet.has(id)) return fill("»%s« ist der Name eines Moduls und kann keine ID sein.", id);
  return null;
}

// Values the file may hold that JSON writes at length are cut short in a
// message after this many characters.
const SHOWN_MAX = 40;

// A value of the file as JSON writes it, cut short.
function shown(value) {
  const text = value === undefined ? "nichts" : JSON.stringify(value);
  return [...text].length > SHOWN_MAX ? [...text].slice(0, SHOWN_MAX).join("") + "…" : text;
}

// A value of the file inside a message: a text as it is, an absent value
// (missing or null) as nothing, and anything else (a number, a list, an
// object) as JSON writes it, so that no message says "undefined" or
// "[object Object]".
export function named(value) {
  if (value === undefined || value === null) return "";
  return typeof value === "string" ? value : shown(value);
}

// A message with each "%s" replaced by the next value, given as named()
// gives it, and each "%d" by the next number.
export function fill(template, ...values) {
  let i = 0;
  return template.replace(/%[sd]/g, (p) => (p === "%d" ? String(values[i++]) : named(values[i++])));
}

export function isBlank(v) {
  return v === undefined || v === null || String(v).trim() === "";
}

// Deep copy of plain JSON data.
export function clone(v) {
  return v === undefined ? undefined : JSON.parse(JSON.stringify(v));
}

export function newDocument() {
  return {
    version: FORMAT_VERSION,
    fenster: { titel: "Mein Programm", breite: 800, hoehe: 600 },
    thema: { preset: "dunkel", farben: {} },
    wurzel: { id: "inhalt", typ: "vertikal", kinder: [] },
    kuerzel: [],
    menue: [],
  };
}

// A new node: id, typ, then deep copies of the type's defaults.
export function newNode(typ, id) {
  const w = widgetType(typ);
  return { id, typ, ...clone(w ? w.defaults : {}) };
}

// "X.brmd" → "X.brm": the final ".brmd", in any case, becomes ".brm".
export function partnerPath(path) {
  return path.replace(/\.brmd$/i, ".brm");
}

const isObject = (v) => v !== null && typeof v === "object" && !Array.isArray(v);

// How deep the widget tree may be nested: the root is level 1. The page
// writes the file with JSON.stringify, whose recursion ends in a stack
// overflow some 2,500 levels down (measured in Node and Chromium); no
// window needs more than a few dozen levels.
export const MAX_DEPTH = 1000;
export const TOO_DEEP_FILE = "Feld »wurzel« ist zu tief verschachtelt (mehr als " + MAX_DEPTH +
  " Ebenen)";
export const TOO_DEEP = "Der Widget-Baum ist zu tief verschachtelt (mehr als " + MAX_DEPTH +
  " Ebenen).";

// The children of a node that the tree walks: those of a known type's
// list, or null.
function childList(node) {
  return isObject(node) && Array.isArray(node.kinder) && widgetType(node.typ) ? node.kinder : null;
}

// The number of levels of the tree below root (root included), counted
// without recursion (a stack of the open child lists and the place in
// each); it stops once past limit.
export function treeDepth(root, limit = Infinity) {
  const lists = [childList(root)];
  const at = [0];
  let deepest = 1;
  while (lists.length) {
    const top = lists.length - 1;
    const list = lists[top];
    if (list === null || at[top] >= list.length) {
      lists.pop();
      at.pop();
      continue;
    }
    lists.push(childList(list[at[top]++]));
    at.push(0);
    if (lists.length > deepest) {
      deepest = lists.length;
      if (deepest > limit) break;
    }
  }
  return deepest;
}

// Values other than the tree nest a few levels only; a tree of MAX_DEPTH
// levels takes two JSON levels per level (the node and its kinder).
export const MAX_JSON_DEPTH = 2 * MAX_DEPTH + 10;
export const TOO_DEEP_JSON = "Die Datei ist zu tief verschachtelt (mehr als " + MAX_JSON_DEPTH +
  " JSON-Ebenen)";

// The nesting of a JSON value (a scalar is 0), counted without recursion
// as treeDepth does; it stops once past limit.
export function jsonDepth(value, limit = Infinity) {
  const inner = (v) => (Array.isArray(v) ? v : Object.values(v));
  if (value === null || typeof value !== "object") return 0;
  const lists = [inner(value)];
  const at = [0];
  let deepest = 1;
  while (lists.length) {
    const top = lists.length - 1;
    const list = lists[top];
    if (at[top] >= list.length) {
      lists.pop();
      at.pop();
      continue;
    }
    const c = list[at[top]++];
    if (c === null || typeof c !== "object") continue;
    lists.push(inner(c));
    at.push(0);
    if (lists.length > deepest) {
      deepest = lists.length;
      if (deepest > limit) break;
    }
  }
  return deepest;
}

// {ok: true, doc} or {ok: false, error}. Never throws. Below wurzel only
// the depth is examined.
export function parseDesign(text) {
  let v;
  try {
    v = JSON.parse(text);
  } catch (e) {
    return { ok: false, error: "Kein gültiges JSON: " + e.message };
  }
  // A list passes as an object here and then fails for its version.
  if (v === null || typeof v !== "object") return { ok: false, error: "Inhalt ist kein JSON-Objekt" };
  if (typeof v.version !== "number" || v.version > FORMAT_VERSION) {
    return { ok: false, error: "Unbekannte .brmd-Version (erwartet ≤ 1)" };
  }
  const f = v.fenster;
  if (!isObject(f) || typeof f.titel !== "string" || typeof f.breite !== "number" ||
      typeof f.hoehe !== "number") {
    return { ok: false, error: "Feld »fenster« fehlt oder ist unvollständig (titel/breite/hoehe)" };
  }
  const r = v.wurzel;
  if (!isObject(r) || typeof r.id !== "string" || typeof r.typ !== "string") {
    return { ok: false, error: "Feld »wurzel« fehlt oder ist unvollständig (id/typ)" };
  }
  if (treeDepth(r, MAX_DEPTH) > MAX_DEPTH) return { ok: false, error: TOO_DEEP_FILE };
  if (jsonDepth(v, MAX_JSON_DEPTH) > MAX_JSON_DEPTH) return { ok: false, error: TOO_DEEP_JSON };
  const thema = isObject(v.thema) ? v.thema : { preset: "dunkel", farben: {} };
  if (!isObject(thema.farben)) thema.farben = {};
  const doc = {
    version: v.version,
    fenster: f,
    thema,
    wurzel: r,
    kuerzel: Array.isArray(v.kuerzel) ? v.kuerzel : [],
    menue: Array.isArray(v.menue) ? v.menue : [],
  };
  return { ok: true, doc };
}

// Two blanks per level, keys in the order they were set, UTF-8 as is, one
// line feed at the end.
export function serializeDesign(doc) {
  return JSON.stringify(doc, null, 2) + "\n";
}

// Each node of the tree, depth first, node before children, without
// recursion; unknown types' children are not visited. A child that is not an
// object is handed over as an empty node. fn(node, parent, index, value),
// value being what the tree holds there.
export function walk(root, fn) {
  const first = isObject(root) ? root : {};
  fn(first, null, 0, root);
  const parents = [first];
  const lists = [childList(first)];
  const at = [0];
  while (lists.length) {
    const top = lists.length - 1;
    const list = lists[top];
    if (list === null || at[top] >= list.length) {
      parents.pop();
      lists.pop();
      at.pop();
      continue;
    }
    const index = at[top]++;
    const value = list[index];
    const node = isObject(value) ? value : {};
    fn(node, parents[top], index, value);
    parents.push(node);
    lists.push(childList(node));
    at.push(0);
  }
}

export function kinderOf(node) {
  return Array.isArray(node.kinder) ? node.kinder : [];
}

export function hasFixedSize(node) {
  return node.typ !== "leinwand" && node.breite !== undefined && node.hoehe !== undefined;
}

// The reserved names of the generated code for a document.
export function reservedNames(doc) {
  const names = ["fenster", "hauptleiste"];
  for (let k = 1; k <= doc.menue.length; k++) names.push("hauptmenü_" + k);
  return names;
}

// Where a node stands in the tree, for messages about a node without an
// id: the nearest ancestor with an id, then the child numbers from 1
// ("inhalt › Kind 2 › Kind 1").
function placeOf(node, places) {
  return places.get(node) ?? String(node.id);
}

// The place of the index-th child of parent, made only for the few nodes
// whose messages need it.
function childPlace(parent, index, places) {
  return placeOf(parent, places) + " › Kind " + (index + 1);
}

const hasId = (node) => node.id !== undefined && node.id !== null;

function nodeProblems(node, places, seen, out) {
  // A node without an id is named by its place in the messages below.
  const id = hasId(node) ? node.id : places.get(node);
  if (!hasId(node)) out.push(fill("Der Knoten an der Stelle »%s« hat keine ID.", id));
  else {
    const problem = idProblem(id);
    if (problem) out.push(problem);
    if (seen.has(id)) out.push(fill("ID »%s« ist doppelt vergeben.", id));
    seen.add(id);
  }
  const w = widgetType(node.typ);
  if (!w) {
    out.push(fill("Unbekannter Widget-Typ »%s« (%s).", node.typ, id));
    return;
  }
  const n = kinderOf(node).length;
  if (w.container) {
    if (node.typ === "teiler_h" || node.typ === "teiler_v") {
      if (n !== 2) out.push(fill("Teiler »%s« braucht genau 2 Kinder (hat %d).", id, n));
    } else if (node.typ === "farb_rahmen") {
      if (n !== 1) out.push(fill("Farb-Rahmen »%s« braucht genau 1 Kind (hat %d).", id, n));
    } else if (node.typ === "titelkarte") {
      if (n !== 1) out.push(fill("Titelkarte »%s« braucht genau 1 Kind (hat %d).", id, n));
    } else if (n === 0) {
      out.push(fill("Container »%s« (%s) ist leer — mindestens 1 Kind einfügen.", id, w.label));
    }
  }
  const events = isObject(node.events) ? node.events : {};
  for (const [ev, handler] of Object.entries(events)) {
    // An event the type does not have would be written as a call of its
    // own name into the generated code.
    if (!w.events.includes(ev)) {
      out.push(fill("»%s« (%s) kennt kein Event »%s«.", id, node.typ, ev));
    }
    if (!isValidName(handler)) {
      out.push(fill("Handler-Name »%s« (%s) ist kein gültiger Brumo-Name.", handler, id));
    }
  }
  if (node.typ === "abstand" && (node.breite === undefined || node.hoehe === undefined)) {
    out.push(fill("Abstand »%s« braucht Breite und Höhe (z. B. 50×1).", id));
  }
  if (node.typ !== "leinwand") {
    const b = node.breite !== undefined;
    const hh = node.hoehe !== undefined;
    if (b !== hh) {
      out.push(fill("»%s«: Feste Größe braucht Breite UND Höhe (oder beide leeren).", id));
    } else if (b && seen.has(id + "_größe")) {
      out.push(fill("»%s_größe« kollidiert mit dem Wrapper-Namen für die feste Größe von »%s«.", id, id));
    }
  }
  if (["auswahl_box", "radio_knöpfe", "combofeld"].includes(node.typ) &&
      !(Array.isArray(node.optionen) && node.optionen.length > 0)) {
    out.push(fill("»%s« braucht mindestens 1 Option.", id));
  }
  if (node.typ === "formular") {
    if (!isBlankSet(node.absendenHandler) && !isValidName(node.absendenHandler)) {
      out.push(fill("Absenden-Handler »%s« (%s) ist kein gültiger Brumo-Name.", node.absendenHandler, id));
    }
    if (!isBlankSet(node.abbrechenHandler) && !isValidName(node.abbrechenHandler)) {
      out.push(fill("Abbrechen-Handler »%s« (%s) ist kein gültiger Brumo-Name.", node.abbrechenHandler, id));
    }
  }
  if (node.typ === "werkzeug_knopf" && !isBlankSet(node.handler) &&
      !isValidName(String(node.handler).trim())) {
    out.push(fill("Klick-Handler »%s« (%s) ist kein gültiger Brumo-Name.", node.handler, id));
  }
  if (node.typ === "liste_anzeige" && !(Array.isArray(node.eintraege) && node.eintraege.length)) {
    out.push(fill("Liste »%s« braucht mindestens 1 Eintrag.", id));
  }
  if ((node.typ === "tabelle" || node.typ === "tabelle_wählbar") &&
      !(Array.isArray(node.spaltenTitel) && node.spaltenTitel.length)) {
    out.push(fill("Tabelle »%s« braucht mindestens 1 Spalte.", id));
  }
  // The choice is written into the code as it is.
  if (w.props.includes("wichtigkeit") && node.wichtigkeit !== undefined &&
      !WICHTIGKEIT.includes(node.wichtigkeit)) {
    out.push(fill("Wichtigkeit »%s« von »%s« ist keine der Auswahlen (%s).", node.wichtigkeit, id,
      WICHTIGKEIT.join(", ")));
  }
}


// A handler property counts as set when it is present and not empty.
function isBlankSet(v) {
  return v === undefined || v === null || v === "";
}

// Every problem that keeps code from being generated, in walk order; empty
// when the document may be generated.
export function validateDesign(doc) {
  const out = [];
  const seen = new Set();
  if (treeDepth(doc.wurzel, MAX_DEPTH) > MAX_DEPTH) out.push(TOO_DEEP);
  // The place of each child, made when its parent is visited.
  const places = new Map();
  walk(doc.wurzel, (node, parent, index, value) => {
    const place = () => (parent === null ? "wurzel" : childPlace(parent, index, places));
    if (!isObject(value)) {
      out.push(fill("An der Stelle »%s« steht kein Widget, sondern %s.", place(), shown(value)));
      return;
    }
    if (!hasId(node)) places.set(node, place());
    nodeProblems(node, places, seen, out);
  });
  for (const k of doc.kuerzel) {
    const s = isObject(k) ? k : {};
    if (!isValidName(s.handler)) out.push(fill("Kürzel-Handler »%s« ist kein gültiger Brumo-Name.", s.handler));
    if (isBlank(s.taste)) out.push("Ein Tastatur-Kürzel hat keine Taste (z. B. »Strg+S«).");
  }
  doc.menue.forEach((m0, i) => {
    const m = isObject(m0) ? m0 : {};
    if (isBlank(m.titel)) out.push(fill("Menü %d hat keinen Titel.", i + 1));
    for (const e0 of Array.isArray(m.eintraege) ? m.eintraege : []) {
      const e = isObject(e0) ? e0 : {};
      if (e.trenner === true) continue;
      if (isBlank(e.titel)) out.push(fill("Ein Eintrag in Menü »%s« hat keinen Titel.", m.titel));
      if (!isValidName(e.handler)) {
        out.push(fill("Eintrag »%s« (Menü »%s«) braucht einen gültigen Handler-Namen.", e.titel, m.titel));
      }
    }
  });
  for (const name of reservedNames(doc)) {
    if (seen.has(name)) out.push(fill("»%s« ist für den generierten Code reserviert — bitte umbenennen.", name));
  }
  const preset = isObject(doc.thema) ? doc.thema.preset : undefined;
  if (preset !== undefined && !PRESETS.includes(preset)) {
    out.push(fill("Thema-Preset »%s« ist unbekannt (erwartet »dunkel« oder »hell«).", preset));
  }
  return out;
}
