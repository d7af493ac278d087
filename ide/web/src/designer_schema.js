// The designer's schematic preview: the window as a frame with every node
// drawn as a box that can be clicked to select it and dragged onto another
// node to move it. Not pixel-exact: the real window comes from the preview.
import { h } from "./dom.js";
import { hasFixedSize, kinderOf, widgetType } from "./lib/brmd.js";

const DRAG_TYPE = "application/x-brumo-node";

const BUTTON_LOOKS = { gefahr: "#f87171", erfolg: "#4ade80", warnung: "#fbbf24" };
const HOVER = {
  scroll: "scrollbar", scroll_vertikal: "vertikal scrollbar", scroll_horizontal: "horizontal scrollbar",
};
const list = (v) => (Array.isArray(v) ? v : []);
const str = (v) => (v === undefined || v === null ? "" : String(v));
const fileName = (p) => str(p).slice(Math.max(str(p).lastIndexOf("/"), str(p).lastIndexOf("\\")) + 1);

// view: {doc, selectedId, activeTabs (Map reiter id → index), select(id),
// drop(dragId, targetId), redraw()}.
export function drawSchema(host, given) {
  const view = { ...given, pending: [] };
  const doc = view.doc;
  const f = doc.fenster;
  const farben = doc.thema && doc.thema.farben ? doc.thema.farben : {};
  const content = h("div", { class: "schema-content" + (doc.thema?.preset === "hell" ? " light" : "") ,
    style: { minHeight: Math.min(Number(f.hoehe) || 0, 1200) + "px" } }, drawNode(doc.wurzel, view, 1));
  while (view.pending.length) {
    const [place, kid, level] = view.pending.pop();
    place.replaceWith(drawNode(kid, view, level));
  }
  if (typeof farben.hintergrund === "string") content.style.background = farben.hintergrund;
  const frame = h("div", { class: "schema-frame", style: { width: (Number(f.breite) || 0) + "px" } },
    h("div", { class: "schema-titlebar" }, h("span", {}, str(f.titel)), h("span", {}, "– ▢ ✕")),
    content);
  if (typeof farben.akzent === "string") frame.style.setProperty("--schema-akzent", farben.akzent);
  host.replaceChildren(frame, h("div", { class: "designer-note" },
    "Schema, nicht pixelgenau — die Wahrheit zeigt F5. Ziehen verschiebt, Klicken wählt aus."));
  const available = host.clientWidth;
  const width = Number(f.breite) || 0;
  if (available > 0 && width > available) frame.style.zoom = String(available / width);
}

// How many levels of the tree the schema draws. The browser lays out
// nested boxes by recursion of its own, and a few thousand nested elements
// end the page (a chain of Rand-Layouts takes four per level); the tree in
// "Aufbau" shows every level.
export const SCHEMA_LEVELS = 100;

// A child is drawn after its parent, into a place held for it: the schema
// is built without recursion. Below the last drawn level a note stands in
// for the child.
function later(kid, view) {
  if (view.level >= SCHEMA_LEVELS) {
    return h("div", { class: "schema-hint schema-deeper" }, "… tiefer verschachtelt, siehe »Aufbau«");
  }
  const place = document.createElement("div");
  view.pending.push([place, kid, view.level + 1]);
  return place;
}

function dropHint() {
  return h("div", { class: "schema-hint" }, "hier ablegen / Palette klicken");
}

// The box of a node at the given level (the root is 1), its children held
// for later.
function drawNode(value, view, level) {
  const isRoot = level === 1;
  view.level = level;
  // A hand-made file may hold anything among the children; validation names
  // it, the schema draws an empty box.
  const node = value !== null && typeof value === "object" && !Array.isArray(value) ? value : {};
  const box = h("div", {
    class: "schema-node schema-" + node.typ + (node.id === view.selectedId ? " selected" : ""),
    "data-id": str(node.id),
    title: str(node.id),
  }, ...inner(node, view));
  box.addEventListener("click", (e) => {
    e.stopPropagation();
    view.select(node.id);
  });
  if (!isRoot) {
    box.draggable = true;
    box.addEventListener("dragstart", (e) => {
      e.stopPropagation();
      e.dataTransfer.setData(DRAG_TYPE, String(node.id));
      e.dataTransfer.setData("text/plain", String(node.id));
      e.dataTransfer.effectAllowed = "move";
    });
  }
  box.addEventListener("dragover", (e) => {
    e.preventDefault();
    e.stopPropagation();
    e.dataTransfer.dropEffect = "move";
  });
  box.addEventListener("drop", (e) => {
    e.preventDefault();
    e.stopPropagation();
    const id = e.dataTransfer.getData(DRAG_TYPE) || e.dataTransfer.getData("text/plain");
    if (id) view.drop(id, node.id);
  });
  if (hasFixedSize(node)) {
    box.style.width = Number(node.breite) + "px";
    box.style.height = Number(node.hoehe) + "px";
    box.style.alignSelf = "center";
    box.style.margin = "0 auto";
  }
  return box;
}

function children(node, view) {
  const kids = kinderOf(node);
  if (kids.length === 0) return [dropHint()];
  return kids.map((c) => later(c, view));
}

function pane(kid, view, grow) {
  return h("div", { class: "schema-pane", style: { flex: String(grow) } }, kid ? later(kid, view) : dropHint());
}

function inner(node, view) {
  const t = node.typ;
  const kids = kinderOf(node);
  switch (t) {
    case "vertikal":
    case "horizontal":
    case "werkzeug_leiste":
      return [h("div", { class: "schema-" + (t === "vertikal" ? "column" : "row") }, ...children(node, view))];
    case "raster":
      return [h("div", { class: "schema-grid",
        style: { gridTemplateColumns: "repeat(" + (Number(node.spalten) || 2) + ", 1fr)" } },
      ...children(node, view))];
    case "kachel_raster":
      return [h("div", { class: "schema-grid", style: {
        gridTemplateColumns: "repeat(auto-fill, minmax(" + (Number(node.zellbreite) || 80) + "px, 1fr))" } },
      ...children(node, view))];
    case "teiler_h":
    case "teiler_v": {
      const p = Number(node.position) || 50;
      return [h("div", { class: t === "teiler_h" ? "schema-row schema-split" : "schema-column schema-split" },
        pane(kids[0], view, p), h("div", { class: "schema-grip" }), pane(kids[1], view, 100 - p))];
    }
    case "rand_layout": {
      const slot = (k, cls) => h("div", { class: "schema-region " + cls }, kids[k] ? later(kids[k], view) : null);
      return [h("div", { class: "schema-border" }, slot(1, "oben"),
        h("div", { class: "schema-row" }, slot(3, "links"), h("div", { class: "schema-region mitte" },
          kids[0] ? later(kids[0], view) : dropHint()), slot(4, "rechts")), slot(2, "unten"))];
    }
    case "farb_rahmen":
    case "karte":
    case "titelkarte": {
      const boxStyle = { background: str(node.farbe) || (t === "farb_rahmen" ? "#34343d" : "#141f33") };
      if (t !== "farb_rahmen") boxStyle.borderRadius = (t === "karte" ? Number(node.radius ?? 10) : 10) + "px";
      if (t === "karte" && node.randfarbe && node.randdicke) {
        boxStyle.border = Number(node.randdicke) + "px solid " + str(node.randfarbe);
      }
      const head = t === "titelkarte"
        ? h("div", { class: "schema-cardhead" }, h("b", {}, str(node.titel)),
          node.untertitel ? h("div", { class: "schema-dim" }, str(node.untertitel)) : null)
        : null;
      return [h("div", { class: "schema-colourbox", style: boxStyle }, head, ...children(node, view))];
    }
    case "akkordeon":
      return kids.length === 0 ? [dropHint()] : kids.map((c, k) => h("div", { class: "schema-section" },
        h("div", { class: "schema-sectionhead" }, "▾ " + (str(list(node.akkordeonTitel)[k]) || "Abschnitt " + (k + 1))),
        later(c, view)));
    case "formular":
      return kids.length === 0 ? [dropHint()] : kids.map((c, k) => h("div", { class: "schema-formrow" },
        h("span", { class: "schema-formlabel" }, str(list(node.formEtiketten)[k]) + ":"), later(c, view)));
    case "zentriert":
      return [h("div", { class: "schema-centre" }, ...children(node, view))];
    case "scroll":
    case "scroll_vertikal":
    case "scroll_horizontal":
      return [h("div", { class: "schema-scroll", title: HOVER[t] }, ...children(node, view))];
    case "reiter": {
      const active = Math.min(view.activeTabs.get(node.id) ?? 0, Math.max(0, kids.length - 1));
      const head = h("div", { class: "schema-tabs" }, ...kids.map((_, k) => h("span", {
        class: "schema-tab" + (k === active ? " active" : ""),
        onclick: (e) => {
          e.stopPropagation();
          view.activeTabs.set(node.id, k);
          view.redraw();
        },
      }, str(list(node.reiterTitel)[k]) || "Reiter " + (k + 1))));
      return [head, kids.length ? later(kids[active], view) : dropHint()];
    }
    default:
      return leaf(node);
  }
}

function leaf(node) {
  const t = node.typ;
  switch (t) {
    case "etikett":
    case "markdown":
    case "status_leiste":
      return [h("div", { class: "schema-text" }, str(node.text))];
    case "knopf":
    case "knopf_icon":
    case "knopf_bild": {
      const pre = t === "knopf_icon" ? "▣ " : t === "knopf_bild" ? "🖼 " : "";
      const b = h("div", { class: "schema-button" + (node.wichtigkeit === "primär" ? " primary" : "") },
        pre + str(node.text));
      const bg = node.farbe || BUTTON_LOOKS[node.wichtigkeit];
      if (bg) b.style.background = String(bg);
      return [b];
    }
    case "eingabefeld":
    case "textbereich": {
      const el = h("div", { class: "schema-field" }, str(node.wert) || str(node.platzhalter));
      if (t === "textbereich") el.style.minHeight = 14 * (Number(node.zeilen) || 8) + "px";
      return [el];
    }
    case "passwortfeld": {
      const n = Math.min(16, Math.max(4, str(node.wert).length));
      return [h("div", { class: "schema-field" },
        node.wert ? "•".repeat(n) : str(node.platzhalter) || "Passwort")];
    }
    case "combofeld":
    case "auswahl_box":
      return [h("div", { class: "schema-field" }, str(list(node.optionen)[0]) + " ▾")];
    case "radio_knöpfe":
      return list(node.optionen).map((o) => h("div", {}, "◉ " + str(o)));
    case "kontrollkästchen":
      return [h("div", {}, "☑ " + str(node.text))];
    case "datumsfeld":
      return [h("div", { class: "schema-field" }, "📅 TT.MM.JJJJ")];
    case "schieberegler":
    case "schieberegler_komma":
      return [h("div", { class: "schema-track" }, h("div", { class: "schema-knob" }))];
    case "fortschritt":
      return [h("div", { class: "schema-track" }, h("div", { class: "schema-bar",
        style: { width: (Number(node.startwert) || 0) + "%" } }))];
    case "liste_anzeige": {
      const items = list(node.eintraege);
      return [...items.slice(0, 5).map((e) => h("div", {}, str(e))), items.length > 5 ? h("div", {}, "…") : null];
    }
    case "tabelle":
    case "tabelle_wählbar": {
      const cols = list(node.spaltenTitel);
      const row = (cells) => h("div", { class: "schema-tablerow" }, ...cells.map((c) => h("span", {}, c)));
      return [row(cols.map(str)), row(cols.map(() => "·")), row(cols.map(() => "·"))];
    }
    case "baum":
      return [["▾ Wurzel", 0], ["▸ Knoten", 16], ["▸ Unterknoten", 32], ["▸ Knoten", 16]].map(([t2, px]) =>
        h("div", { style: { paddingLeft: px + "px" } }, t2));
    case "leinwand": {
      const b = Number(node.breite ?? 400);
      const hh = Number(node.hoehe ?? 300);
      return [h("div", { class: "schema-canvas", style: { width: b + "px", maxWidth: "100%", height: hh + "px" } },
        "Leinwand " + b + "×" + hh)];
    }
    case "leinwand_elastisch":
      return [h("div", { class: "schema-canvas", style: { minHeight: "80px" } }, "Leinwand (elastisch)")];
    case "abstand":
      return [h("div", { class: "schema-gap", title: "Abstand " + str(node.breite) + "×" + str(node.hoehe) })];
    case "dehnbar":
    case "werkzeug_abstand":
      return [h("div", { class: "schema-stretch", title: t === "dehnbar"
        ? "Dehnbarer Abstand (schiebt Gruppen auseinander)" : "Werkzeug-Abstand (dehnbar)" }, "↔")];
    case "werkzeug_trenner":
      return [h("div", { class: "schema-vline", title: "Werkzeug-Trenner" })];
    case "trennlinie":
      return [h("div", { class: "schema-hline" })];
    case "verweis":
      return [h("span", { class: "schema-link", title: str(node.url) }, str(node.text))];
    case "symbol":
    case "werkzeug_knopf":
      return [h("div", {}, "▣ " + str(node.icon))];
    case "symbol_bild":
      return [h("div", {}, "🖼 " + (node.bildpfad ? fileName(node.bildpfad) : "Bild"))];
    default:
      return [h("div", {}, widgetType(t) ? t : str(t))];
  }
}
