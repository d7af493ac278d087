// The designer's code generator: a design document becomes the partner
// ".brm" file, two generated blocks that call the gui module around the
// user's own handler functions, which survive every regeneration.
import {
  hasFixedSize, isBlank, kinderOf, MAX_DEPTH, TOO_DEEP, treeDepth, walk, widgetType, WICHTIGKEIT,
} from "./brmd.js";

export const START_MARKER =
  "// ========= VOM DESIGNER GENERIERT — Block nicht von Hand ändern =========";
export const END_MARKER = "// ========= ENDE GENERIERT =========";
const WIDGET_HEAD = "// --- Widgets (Blätter vor Containern, Wurzel zuletzt) ---";
const NEW_REGION = "\n// --- Handler (deine Logik — bleibt beim Re-Generieren erhalten) ---\n";

const isObject = (v) => v !== null && typeof v === "object" && !Array.isArray(v);

const SHORT_ESCAPES = { "\\": "\\\\", '"': '\\"', "{": "\\{", "}": "\\}", "\n": "\\n",
  "\r": "\\r", "\t": "\\t" };

// The text of a value inside a double-quoted literal: backslash, quote and
// braces escaped (a brace would start an interpolation), line breaks and
// every other control character written as escapes (a raw line break ends
// the literal). A missing value is the empty text.
export function escapeText(v) {
  if (v === undefined || v === null) return "";
  return String(v).replace(/[\\"{}\u0000-\u001f\u007f]/g, (c) =>
    SHORT_ESCAPES[c] ?? "\\u{" + c.charCodeAt(0).toString(16).toUpperCase() + "}");
}

const T = (v) => '"' + escapeText(v) + '"';

// A text list literal; "[]" when the value is no list.
export function textList(v) {
  return "[" + (Array.isArray(v) ? v.map(T).join(", ") : "") + "]";
}

// A number in its shortest decimal form, or the default when the value is
// no finite number (a crafted file must not put words into the code).
function num(v, dflt) {
  return typeof v === "number" && Number.isFinite(v) ? String(v) : String(dflt);
}

const isSet = (v) => v !== undefined && v !== null && v !== "";

// How containers and the window refer to a node.
function ref(node) {
  if (!node) return "0";
  return hasFixedSize(node) ? node.id + "_größe" : node.id;
}

// The click handler of a werkzeug_knopf.
function toolHandler(node) {
  return isBlank(node.handler) ? node.id + "_geklickt" : String(node.handler).trim();
}

function buttonExtras(node, out) {
  const id = node.id;
  if (isSet(node.wichtigkeit) && node.wichtigkeit !== "normal" && WICHTIGKEIT.includes(node.wichtigkeit)) {
    out.push("gui.setze_wichtigkeit(" + id + ', "' + node.wichtigkeit + '")');
  }
  if (isSet(node.farbe)) out.push("gui.setze_knopf_farbe(" + id + ", " + T(node.farbe) + ")");
}

function tableExtras(node, out) {
  const id = node.id;
  if (!isBlank(node.spaltenBreiten)) {
    String(node.spaltenBreiten).split(",").forEach((part, i) => {
      const digits = part.trim();
      if (/^[0-9]+$/.test(digits)) out.push("gui.spalten_breite(" + id + ", " + i + ", " + digits + ")");
    });
  }
  for (const row of Array.isArray(node.beispielZeilen) ? node.beispielZeilen : []) {
    const cells = String(row ?? "").split(",").map((c) => T(c.trim()));
    out.push("gui.zeile_anhängen(" + id + ", [" + cells.join(", ") + "])");
  }
}

// The k-th entry of a list property, or the fallback when it is missing or
// empty.
function nth(list, k, fallback) {
  const v = Array.isArray(list) ? list[k] : undefined;
  return isSet(v) ? v : fallback;
}

// The statements that make one node, its children already made.
function constructor(node) {
  const id = node.id;
  const kids = kinderOf(node);
  const C = "[" + kids.map(ref).join(", ") + "]";
  const Ck = (k) => ref(kids[k]);
  const nimm = (call) => "nimm " + id + " = gui." + call;
  const out = [];
  const t = node.typ;
  switch (t) {
    case "etikett":
      out.push(nimm("etikett_neu(" + T(node.text) + ")"));
      break;
    case "knopf":
      out.push(nimm("knopf_neu(" + T(node.text) + ")"));
      buttonExtras(node, out);
      break;
    case "knopf_icon":
      out.push(nimm("knopf_icon(" + T(node.text) + ", " + T(node.icon) + ")"));
      buttonExtras(node, out);
      break;
    case "knopf_bild":
      out.push(nimm("knopf_bild(" + T(node.text) + ", " + T(node.bildpfad) + ")"));
      buttonExtras(node, out);
      break;
    case "werkzeug_knopf":
      out.push(nimm("werkzeug_knopf(" + T(node.icon) + ", " + toolHandler(node) + ")"));
      break;
    case "eingabefeld":
    case "passwortfeld":
    case "textbereich":
      if (t === "textbereich" && typeof node.zeilen === "number" && node.zeilen !== 8) {
        out.push(nimm("textbereich(" + T(node.platzhalter) + ", " + num(node.zeilen, 8) + ")"));
      } else {
        out.push(nimm(t + "(" + T(node.platzhalter) + ")"));
      }
      if (isSet(node.wert)) out.push("gui.setze_wert(" + id + ", " + T(node.wert) + ")");
      break;
    case "combofeld":
    case "auswahl_box":
    case "radio_knöpfe":
      out.push(nimm(t + "(" + textList(node.optionen) + ")"));
      break;
    case "datumsfeld":
    case "baum":
      out.push(nimm(t + "()"));
      break;
    case "kontrollkästchen":
      out.push(nimm("kontrollkästchen(" + T(node.text) + ")"));
      if (node.angehakt === true) out.push("gui.setze_angehakt(" + id + ", 1)");
      break;
    case "schieberegler":
      out.push(nimm("schieberegler(" + num(node.min, 0) + ", " + num(node.max, 100) + ")"));
      if (typeof node.startwert === "number") {
        out.push("gui.setze_schieber_wert(" + id + ", " + num(node.startwert, 0) + ")");
      }
      break;
    case "schieberegler_komma":
      out.push(nimm("schieberegler_komma(" + num(node.min, 0) + "f, " + num(node.max, 1) + "f, " +
        num(node.schritt, 0.1) + "f)"));
      break;
    case "fortschritt":
      out.push(nimm("fortschritt_neu()"));
      if (typeof node.startwert === "number") {
        out.push("gui.setze_fortschritt(" + id + ", " + num(node.startwert, 0) + ")");
      }
      break;
    case "liste_anzeige":
      out.push(nimm("liste_anzeige(" + textList(node.eintraege) + ")"));
      break;
    case "tabelle":
    case "tabelle_wählbar":
      out.push(nimm(t + "(" + textList(node.spaltenTitel) + ")"));
      if (node.sortierbar === true) out.push("gui.tabelle_sortierbar(" + id + ")");
      tableExtras(node, out);
      break;
    case "status_leiste":
    case "markdown":
      out.push(nimm(t + "(" + T(node.text) + ")"));
      break;
    case "abstand":
      out.push(nimm('etikett_neu("")'));
      break;
    case "leinwand":
      out.push(nimm("leinwand(" + num(node.breite, 400) + ", " + num(node.hoehe, 300) + ")"));
      break;
    case "leinwand_elastisch":
    case "dehnbar":
    case "trennlinie":
    case "werkzeug_trenner":
    case "werkzeug_abstand":
      out.push(nimm(t + "()"));
      break;
    case "verweis":
      out.push(nimm("verweis(" + T(node.text) + ", " + T(node.url) + ")"));
      break;
    case "symbol":
      out.push(nimm("symbol(" + T(node.icon) + ")"));
      break;
    case "symbol_bild":
      out.push(nimm("symbol_bild(" + T(node.bildpfad) + ")"));
      break;
    case "vertikal":
    case "horizontal":
    case "werkzeug_leiste":
      out.push(nimm(t + "(" + C + ")"));
      break;
    case "raster":
      out.push(nimm("raster(" + num(node.spalten, 2) + ", " + C + ")"));
      break;
    case "teiler_h":
    case "teiler_v":
      out.push(nimm(t + "(" + Ck(0) + ", " + Ck(1) + ", " + num(node.position, 0) + ")"));
      break;
    case "rand_layout":
      out.push(nimm("rand_layout(" + Ck(0) + ", [" + [1, 2, 3, 4].map(Ck).join(", ") + "])"));
      break;
    case "farb_rahmen":
      out.push(nimm("farb_rahmen(" + Ck(0) + ", " + T(node.farbe ?? "#34343d") + ")"));
      break;
    case "karte":
      out.push(nimm("karte(" + Ck(0) + ", " + T(node.farbe ?? "#141f33") + ", " +
        T(node.randfarbe ?? "") + ", " + num(node.radius, 10) + ", " + num(node.randdicke, 1) + ")"));
      break;
    case "titelkarte":
      out.push(nimm("titelkarte(" + T(node.titel) + ", " + T(node.untertitel) + ", " + Ck(0) + ")"));
      break;
    case "zentriert":
    case "scroll":
    case "scroll_vertikal":
    case "scroll_horizontal":
      out.push(nimm(t + "(" + Ck(0) + ")"));
      break;
    case "kachel_raster":
      out.push(nimm("kachel_raster(" + num(node.zellbreite, 80) + ", " + num(node.zellhoehe, 44) +
        ", " + C + ")"));
      break;
    case "reiter":
      out.push(nimm("reiter_neu()"));
      kids.forEach((_, k) => {
        const title = T(nth(node.reiterTitel, k, "Reiter " + (k + 1)));
        const icon = Array.isArray(node.reiterIcons) ? node.reiterIcons[k] : undefined;
        if (!isBlank(icon)) {
          out.push("gui.reiter_hinzufügen_icon(" + id + ", " + title + ", " + T(icon) + ", " + Ck(k) + ")");
        } else {
          out.push("gui.reiter_hinzufügen(" + id + ", " + title + ", " + Ck(k) + ")");
        }
      });
      break;
    case "akkordeon":
      out.push(nimm("akkordeon()"));
      kids.forEach((_, k) => out.push("gui.akkordeon_abschnitt(" + id + ", " +
        T(nth(node.akkordeonTitel, k, "Abschnitt " + (k + 1))) + ", " + Ck(k) + ")"));
      break;
    case "formular":
      out.push(nimm("formular()"));
      kids.forEach((_, k) => out.push("gui.formular_zeile(" + id + ", " +
        T(nth(node.formEtiketten, k, "")) + ", " + Ck(k) + ")"));
      if (isSet(node.absendenHandler)) {
        out.push("gui.formular_absenden(" + id + ", " + T(isSet(node.absendenText) ? node.absendenText
          : "Absenden") + ", " + node.absendenHandler + ")");
      }
      if (isSet(node.abbrechenHandler)) {
        out.push("gui.formular_abbrechen(" + id + ", " + T(isSet(node.abbrechenText)
          ? node.abbrechenText : "Abbrechen") + ", " + node.abbrechenHandler + ")");
      }
      break;
    default:
      out.push("// Unbekannter Typ: " + escapeText(t) + " (" + escapeText(id) + ")");
  }
  return out;
}

// The statements of the tree in post-order (children before their node),
// without recursion: a stack of the open nodes and the next child of each.
function treeStatements(root, out) {
  const kids = (node) => (widgetType(node.typ) ? kinderOf(node) : []);
  const nodes = [root];
  const at = [0];
  while (nodes.length) {
    const top = nodes.length - 1;
    const node = nodes[top];
    const list = kids(node);
    if (at[top] >= list.length) {
      nodeStatements(node, out);
      nodes.pop();
      at.pop();
      continue;
    }
    nodes.push(list[at[top]++]);
    at.push(0);
  }
}

function nodeStatements(node, out) {
  out.push(...constructor(node));
  const id = node.id;
  if (!isBlank(node.tooltip)) out.push("gui.setze_tooltip(" + id + ", " + T(node.tooltip) + ")");
  if (!isBlank(node.pruefMuster)) {
    out.push("gui.setze_prüfung(" + id + ", " + T(node.pruefMuster) + ", " + T(node.pruefFehler) + ")");
  }
  if (hasFixedSize(node)) {
    out.push("nimm " + id + "_größe = gui.feste_größe(" + id + ", " + num(node.breite, 1) + ", " +
      num(node.hoehe, 1) + ")");
  }
}

// Block 1: the widgets, leaves before containers, the root last.
export function widgetBlock(doc) {
  const out = ["nutze gui", "", WIDGET_HEAD];
  treeStatements(doc.wurzel, out);
  return out.join("\n");
}

const eventsOf = (node) => (isObject(node.events) ? Object.entries(node.events) : []);
const menusOf = (doc) => doc.menue.map((m) => (isObject(m) ? m : {}));
const entriesOf = (m) => (Array.isArray(m.eintraege) ? m.eintraege : []).map((e) => (isObject(e) ? e : {}));
const shortcutsOf = (doc) => doc.kuerzel.map((k) => (isObject(k) ? k : {}));

// Block 2: events, theme, window, menus, shortcuts, icon, show and start.
export function windowBlock(doc) {
  const out = [];
  walk(doc.wurzel, (node) => {
    const w = widgetType(node.typ);
    for (const [ev, handler] of eventsOf(node)) {
      if (w && w.events.includes(ev)) out.push("gui." + ev + "(" + node.id + ", " + handler + ")");
    }
  });
  if (out.length) out.push("");
  const thema = isObject(doc.thema) ? doc.thema : {};
  const preset = thema.preset === "hell" ? "hell" : "dunkel";
  out.push('gui.thema("' + preset + '")');
  for (const [role, colour] of Object.entries(isObject(thema.farben) ? thema.farben : {})) {
    out.push("gui.setze_farbe(" + T(role) + ", " + T(colour) + ")");
  }
  const f = doc.fenster;
  out.push("nimm fenster = gui.fenster_öffne(" + T(f.titel) + ", " + num(f.breite, 800) + ", " +
    num(f.hoehe, 600) + ")");
  if (f.fest === true) out.push("gui.fenster_fest(fenster, wahr)");
  const menus = menusOf(doc);
  if (menus.length) out.push("nimm hauptleiste = gui.menü_leiste(fenster)");
  menus.forEach((m, i) => {
    const name = "hauptmenü_" + (i + 1);
    out.push("nimm " + name + " = gui.menü_hinzufügen(hauptleiste, " + T(m.titel) + ")");
    for (const e of entriesOf(m)) {
      if (e.trenner === true) out.push("gui.menü_trenner(" + name + ")");
      else out.push("gui.menü_eintrag(" + name + ", " + T(e.titel) + ", " + e.handler + ")");
    }
  });
  for (const k of shortcutsOf(doc)) out.push("gui.taste(fenster, " + T(k.taste) + ", " + k.handler + ")");
  if (!isBlank(f.appIcon)) out.push("gui.setze_app_icon(" + T(f.appIcon) + ")");
  out.push("gui.zeige(fenster, " + ref(doc.wurzel) + ")");
  out.push("gui.starte()");
  return out.join("\n");
}

const EVENT_PARAMS = {
  bei_klick: "knopf", bei_änderung: "feld", bei_wahl: "box", bei_auswahl: "liste",
  bei_doppelklick: "widget", bei_zell_auswahl: "tabelle", bei_zell_änderung: "tabelle",
  bei_baum_auswahl: "baum", bei_umschaltung: "kästchen", bei_schieben: "schieber",
  bei_maus_klick: "leinwand", bei_maus_rechts: "leinwand", bei_größe: "leinwand",
};

// Every handler the document names, once, with the parameter of the first
// place that names it: [{name, param}].
export function handlerStubs(doc) {
  const stubs = [];
  const seen = new Set();
  const add = (name, param) => {
    if (!isSet(name) || seen.has(name)) return;
    seen.add(name);
    stubs.push({ name: String(name), param });
  };
  walk(doc.wurzel, (node) => {
    for (const [ev, handler] of eventsOf(node)) add(handler, EVENT_PARAMS[ev] ?? "widget");
    if (node.typ === "formular") {
      add(node.absendenHandler, "formular");
      add(node.abbrechenHandler, "formular");
    }
    if (node.typ === "werkzeug_knopf") add(toolHandler(node), "werkzeug");
  });
  for (const k of shortcutsOf(doc)) add(k.handler, "fenster");
  for (const m of menusOf(doc)) {
    for (const e of entriesOf(m)) if (e.trenner !== true) add(e.handler, "eintrag");
  }
  return stubs;
}

function countOf(text, part) {
  let n = 0;
  for (let at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.length)) n++;
  return n;
}

// The handler region of an existing partner file: {ok, region} or {ok:
// false, error}.
export function splitExisting(text) {
  const starts = countOf(text, START_MARKER);
  const ends = countOf(text, END_MARKER);
  if (starts === 0 && ends === 0) {
    return { ok: false, error: "Die .brm-Datei existiert schon, hat aber keine Designer-Marker — " +
      "sie sieht handgeschrieben aus. Bitte umbenennen oder löschen." };
  }
  if (starts !== 2 || ends !== 2) {
    return { ok: false, error: "Designer-Marker in der .brm sind beschädigt (erwartet je 2 " +
      "Start/Ende) — Handler-Code sichern und Datei löschen, dann neu generieren." };
  }
  const from = text.indexOf(END_MARKER) + END_MARKER.length;
  const to = text.lastIndexOf(START_MARKER);
  // Markers out of order leave no region between them.
  let region = to > from ? text.slice(from, to) : "";
  if (region.startsWith("\r\n")) region = region.slice(2);
  else if (region.startsWith("\n")) region = region.slice(1);
  return { ok: true, region };
}

const escapeRe = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// The whole partner file for a document and the existing file's text (null
// when there is none): {ok, text} or {ok: false, error}.
export function generateCode(doc, existing) {
  if (treeDepth(doc.wurzel, MAX_DEPTH) > MAX_DEPTH) return { ok: false, error: TOO_DEEP };
  const block1 = widgetBlock(doc);
  const block2 = windowBlock(doc);
  let region = NEW_REGION;
  if (existing !== null && existing !== undefined && existing.trim() !== "") {
    const split = splitExisting(existing);
    if (!split.ok) return split;
    region = split.region;
  }
  for (const { name, param } of handlerStubs(doc)) {
    if (new RegExp("funktion\\s+" + escapeRe(name) + "\\s*\\(", "u").test(region)) continue;
    region = region.trimEnd() + "\n\n" + "funktion " + name + "(" + param + ") {\n" +
      "    // TODO: dein Code\n}\n";
  }
  const text = START_MARKER + "\n" + block1 + "\n" + END_MARKER + "\n" + region.trimEnd() + "\n" +
    "\n" + START_MARKER + "\n" + block2 + "\n" + END_MARKER + "\n";
  return { ok: true, text };
}
