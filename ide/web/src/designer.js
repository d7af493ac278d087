// The GUI designer: the editing surface of a design tab with the palette,
// the widget tree, the properties, the window, theme, menu and shortcut
// sections, the schematic preview, and an undo history per tab. Every edit
// writes the whole document back as the tab's text.
import { drawSchema } from "./designer_schema.js";
import { h } from "./dom.js";
import {
  COLOUR_ROLES, isValidName, kinderOf, named, newDocument, parseDesign, PRESETS, propertySpec,
  serializeDesign, SIZE_MAX, SIZE_MIN, WIDGET_TYPES, widgetType,
} from "./lib/brmd.js";
import * as ops from "./lib/designer_ops.js";
import { readSetting, writeSetting } from "./settings.js";

const SECTION_KEY = "brumo.designer.section.";
const WINDOW_MIN = 100;
const WINDOW_MAX = 4000;
const UNSET_OPTIONAL_COLOUR = "#3366aa";
const UNSET_COLOUR = "#34343d";
const UNSET_ROLE_COLOUR = "#d97757";
const BAD_HANDLER = (name) => "»" + name + "« ist kein gültiger Funktionsname.";

const str = (v) => (v === undefined || v === null ? "" : String(v));
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// A labelled row; the label wraps the field so that it names it.
function row(label, ...fields) {
  return h("label", { class: "prop-row" }, h("span", { class: "prop-label" }, label), ...fields);
}
function button(text, title, fn, cls = "icon-btn") {
  return h("button", { class: cls, title, type: "button", onclick: fn }, text);
}

// listeners: {onChange(tabId, text), onGenerate(tabId), onPreview(tabId),
// onFocus(), onJumpToHandler(name)}.
export class Designer {
  constructor(listeners) {
    this.listeners = listeners;
    this.currentTabId = null;
    this.doc = null;
    this.selectedId = null;
    this.activeTabs = new Map();
    this.histories = new Map();
    this.text = "";
    this.pending = null;
    this.el = h("div", { class: "designer-host designer" });
    this.el.hidden = true;
    // A click anywhere but in the field being typed into applies its edit
    // before the click acts.
    window.addEventListener("mousedown", (e) => {
      if (this.pending && e.target !== this.pending.el) this.flush();
    }, true);
  }

  // Every field of the designer is made here, marked with its kind. Its
  // edit goes to the document it was drawn for: a live field's on every
  // keystroke, the others' (numbers, names, colours, choices) once the
  // field is left, since a number is clamped and a name checked as a
  // whole. Until then the edit is pending, and flush() applies it before
  // anything else acts: a command, a key, a click elsewhere, another tab.
  // So a save, the close question and the preview never miss it, and it
  // never lands in another design.
  field(el, kind, apply, live = false) {
    el.dataset.field = kind;
    const doc = this.doc;
    const entry = { el, run: () => {
      if (this.doc === doc) apply();
    } };
    if (live) {
      el.addEventListener("input", entry.run);
      return el;
    }
    el.addEventListener("input", () => {
      this.pending = entry;
    });
    // Left after flush() applied it, the field has nothing more to give.
    el.addEventListener("change", () => {
      if (this.pending === entry) this.flush();
    });
    return el;
  }

  // Applies the edit still pending in a field, if any.
  flush() {
    const entry = this.pending;
    this.pending = null;
    if (entry) entry.run();
  }

  // The serialized document of a new design.
  newDocument() {
    return serializeDesign(newDocument());
  }

  setActiveTab(tabId, text) {
    this.flush();
    this.currentTabId = tabId;
    this.activeTabs = new Map();
    this.text = text;
    const hist = this.histories.get(tabId);
    if (!hist || hist.current !== text) {
      this.histories.set(tabId, { undo: [], redo: [], lastKey: null, current: text });
    }
    const r = parseDesign(text);
    if (!r.ok) {
      this.doc = null;
      this.drawError(r.error);
      return;
    }
    this.doc = r.doc;
    this.selectedId = this.doc.wurzel.id;
    this.build();
  }

  forget(tabId) {
    this.histories.delete(tabId);
  }

  // One step back or forward in the tab's history of documents.
  undo() {
    this.step("undo", "redo");
  }
  redo() {
    this.step("redo", "undo");
  }
  step(from, to) {
    const hist = this.histories.get(this.currentTabId);
    if (!hist || !this.doc || hist[from].length === 0) return;
    const text = hist[from].pop();
    hist[to].push(this.text);
    hist.lastKey = null;
    hist.current = text;
    this.text = text;
    this.doc = parseDesign(text).doc;
    if (!ops.locate(this.doc, this.selectedId)) this.selectedId = this.doc.wurzel.id;
    this.feedback("");
    this.drawAll();
    this.listeners.onChange(this.currentTabId, text);
  }

  // Writes the document back. Edits of one field in a row (key) are one
  // step of the history.
  commit(key = null) {
    const text = serializeDesign(this.doc);
    if (text === this.text) return;
    const hist = this.histories.get(this.currentTabId);
    if (key === null || key !== hist.lastKey) hist.undo.push(this.text);
    hist.redo = [];
    hist.lastKey = key;
    hist.current = text;
    this.text = text;
    this.listeners.onChange(this.currentTabId, text);
  }

  // The result of an edit of the tree: feedback, selection, redraw.
  apply(result) {
    if (result.msg !== null) this.feedback(result.msg, !result.ok);
    if (!result.ok) return;
    if (result.select !== null) this.selectedId = result.select;
    this.commit();
    this.drawTree();
    this.drawProps();
    this.drawSchema();
  }

  // A property changed: the tree and the schema show it.
  changed(key = null) {
    this.commit(key);
    this.drawTree();
    this.drawSchema();
  }

  selected() {
    const at = this.selectedId === null ? null : ops.locate(this.doc, this.selectedId);
    return at ? at.node : null;
  }

  feedback(text, error = false) {
    if (!this.feedbackEl) return;
    this.feedbackEl.textContent = text;
    this.feedbackEl.classList.toggle("error", error);
  }

  drawError(message) {
    this.feedbackEl = null;
    this.el.replaceChildren(h("div", { class: "designer-error selectable" },
      h("div", { class: "designer-error-title" }, "⚠ .brmd-Datei kann nicht gelesen werden"),
      h("pre", { class: "designer-error-message" }, message),
      h("div", {}, "Die Datei lässt sich in einem Text-Editor reparieren — sie ist normales JSON.")));
  }

  build() {
    this.feedbackEl = h("div", { class: "designer-feedback", role: "status" });
    this.treeEl = h("div", { class: "designer-tree" });
    this.schemaEl = h("div", { class: "designer-schema" });
    this.windowEl = h("div", { class: "designer-form" });
    this.themeEl = h("div", { class: "designer-form" });
    this.menuEl = h("div", { class: "designer-form" });
    this.keysEl = h("div", { class: "designer-form" });
    this.propsEl = h("div", { class: "designer-props" });
    this.sections = new Map();
    const main = h("div", { class: "designer-main" },
      this.section("Vorschau (Schema)", this.schemaEl),
      this.section("Aufbau", this.treeToolbar(), this.treeEl, this.feedbackEl),
      this.section("Fenster", this.windowEl),
      this.section("Thema", this.themeEl),
      this.section("Menü", this.menuEl),
      this.section("Tastatur-Kürzel", this.keysEl));
    this.el.replaceChildren(this.head(), h("div", { class: "designer-body" }, this.palette(), main, this.propsEl));
    this.drawAll();
  }

  drawAll() {
    this.drawTree();
    this.drawProps();
    this.drawSchema();
    this.drawWindow();
    this.drawTheme();
    this.drawMenus();
    this.drawKeys();
  }

  head() {
    const tab = () => this.currentTabId;
    return h("div", { class: "designer-head" },
      h("div", {}, h("div", { class: "designer-title" }, "GUI-Designer"),
        h("div", { class: "designer-subtitle" },
          "Palette anklicken fügt in den gewählten Container ein · »Vorschau« baut und öffnet das echte Fenster.")),
      h("div", { class: "designer-actions" },
        button("Fokus", "Explorer + Ausgabe ein-/ausblenden — voller Platz für den Designer",
          () => this.listeners.onFocus(), "btn"),
        button("Generieren", "Brumo-Code (.brm) neben der .brmd erzeugen/aktualisieren",
          () => this.listeners.onGenerate(tab()), "btn"),
        button("▶ Vorschau (F5)", "Generieren + bauen + natives Fenster starten",
          () => this.listeners.onPreview(tab()), "btn btn-primary")));
  }

  // A section with a heading that opens and closes it; closed stays closed.
  section(title, ...body) {
    const content = h("div", { class: "designer-section-body" }, ...body);
    const caret = h("span", { class: "designer-caret" });
    const set = (open) => {
      content.hidden = !open;
      caret.textContent = open ? "▾" : "▸";
    };
    set(readSetting(SECTION_KEY + title) !== "0");
    const heading = h("div", { class: "designer-section-head", onclick: () => {
      const open = content.hidden;
      writeSetting(SECTION_KEY + title, open ? "1" : "0");
      set(open);
      if (open && title === "Vorschau (Schema)") this.drawSchema();
    } }, caret, " " + title);
    return h("div", { class: "designer-section", "data-section": title }, heading, content);
  }

  palette() {
    const group = (title, types) => h("div", { class: "palette-group" },
      h("div", { class: "palette-group-title" }, title),
      ...types.map((w) => h("button", { class: "palette-btn", type: "button", title: w.typ + " einfügen",
        "data-typ": w.typ, onclick: () => this.apply(ops.addNode(this.doc, this.selectedId, w.typ)) },
      w.label)));
    return h("div", { class: "designer-palette" },
      group("Widgets", WIDGET_TYPES.filter((w) => !w.container)),
      group("Container", WIDGET_TYPES.filter((w) => w.container)));
  }

  treeToolbar() {
    const sel = () => this.selectedId;
    return h("div", { class: "designer-toolbar" },
      button("▲", "Auswahl nach oben", () => this.apply(ops.moveSibling(this.doc, sel(), -1))),
      button("▼", "Auswahl nach unten", () => this.apply(ops.moveSibling(this.doc, sel(), 1))),
      button("▶ rein", "Auswahl in den Container darüber verschieben", () => this.apply(ops.moveIn(this.doc, sel()))),
      button("◀ raus", "Auswahl aus ihrem Container herausziehen", () => this.apply(ops.moveOut(this.doc, sel()))),
      button("Entfernen", "Auswahl entfernen", () => this.apply(ops.removeNode(this.doc, sel()))));
  }

  select(id) {
    this.selectedId = id;
    this.feedback("");
    this.drawTree();
    this.drawProps();
    this.drawSchema();
  }

  // The rows of the tree, node before children, without recursion.
  drawTree() {
    const rows = [];
    const stack = [[this.doc.wurzel, null, 0, 0]];
    while (stack.length) {
      const [node, parent, k, depth] = stack.pop();
      const w = widgetType(node.typ);
      rows.push(h("div", {
        class: "tree-row" + (node.id === this.selectedId ? " selected" : ""),
        style: { paddingLeft: 6 + 14 * depth + "px" },
        "data-id": str(node.id),
        // On the press: the release may meet a row drawn anew by the edit a
        // field applies when it is left.
        onmousedown: (e) => {
          if (e.button === 0) this.select(node.id);
        },
      },
      h("span", { class: "tree-slot" }, ops.slotLabel(parent, k)),
      h("span", { class: "tree-type" }, str(node.typ)),
      h("span", { class: "tree-id" }, "»" + named(node.id) + "«"),
      h("span", { class: "tree-desc" }, ops.describe(node))));
      if (!w || !w.container) continue;
      const kids = kinderOf(node);
      if (kids.length === 0) {
        rows.push(h("div", { class: "tree-empty", style: { paddingLeft: 6 + 14 * (depth + 1) + "px" } }, "— leer —"));
      }
      for (let i = kids.length - 1; i >= 0; i--) {
        const c = kids[i];
        stack.push([c && typeof c === "object" ? c : {}, node, i, depth + 1]);
      }
    }
    this.treeEl.replaceChildren(...rows);
  }

  drawSchema() {
    if (!this.schemaEl || this.schemaEl.parentElement.hidden) return;
    drawSchema(this.schemaEl, {
      doc: this.doc,
      selectedId: this.selectedId,
      activeTabs: this.activeTabs,
      select: (id) => this.select(id),
      drop: (dragId, targetId) => this.apply(ops.dropNode(this.doc, dragId, targetId)),
      redraw: () => this.drawSchema(),
    });
  }

  // Properties of the selection.
  drawProps() {
    const node = this.selected();
    if (!node) {
      this.propsEl.replaceChildren(h("div", { class: "designer-empty" }, "Nichts ausgewählt."));
      return;
    }
    const w = widgetType(node.typ);
    const out = [h("div", { class: "props-head" }, "Eigenschaften — " + (w ? w.label : str(node.typ))),
      this.idField(node)];
    if (w) {
      for (const key of w.props) {
        const spec = propertySpec(node.typ, key);
        if (spec) out.push(this.editor(node, spec));
      }
      if (!w.container && !w.props.includes("tooltip")) out.push(this.editor(node, propertySpec(node.typ, "tooltip")));
    }
    if (node.typ !== "leinwand") {
      out.push(h("div", { class: "props-subhead" }, "Feste Größe"),
        this.sizeField(node, "breite", "Breite (leer = automatisch)"),
        this.sizeField(node, "hoehe", "Höhe (leer = automatisch)"));
    }
    if (node.typ === "reiter") {
      kinderOf(node).forEach((c, k) => out.push(this.tabTitleField(node, c, k)));
    }
    if (w && w.events.length) {
      out.push(h("div", { class: "props-subhead" }, "Events"));
      for (const ev of w.events) out.push(this.eventRow(node, ev));
      out.push(h("div", { class: "designer-note" },
        "Handler-Name eintragen (✚ = Standardname) — »Generieren« legt den Funktions-Rumpf an."));
    }
    this.propsEl.replaceChildren(...out);
  }

  idField(node) {
    const input = h("input", { class: "prop-input", value: str(node.id), spellcheck: "false" });
    this.field(input, "id", () => {
      const r = ops.renameId(this.doc, node.id, input.value);
      if (!r.ok) {
        if (r.msg !== null) this.feedback(r.msg, true);
        input.value = str(node.id);
        return;
      }
      this.apply(r);
    });
    return row("ID (Variablenname)", input);
  }

  editor(node, spec) {
    const key = spec.key;
    const fieldKey = "prop:" + node.id + ":" + key;
    switch (spec.art) {
      case "text": {
        const input = h("input", { class: "prop-input", value: str(node[key]), spellcheck: "false" });
        this.field(input, spec.art, () => {
          node[key] = input.value;
          this.changed(fieldKey);
        }, true);
        return row(spec.label, input);
      }
      case "mehrzeilig": {
        // A text area shows line feeds only; a text that came with CR LF
        // gets them back, so that typing keeps what the file holds.
        const text = str(node[key]);
        const area = h("textarea", { class: "prop-input", spellcheck: "false",
          rows: String(Math.min(12, Math.max(4, text.split("\n").length))) }, text);
        const lineBreak = text.includes("\r\n") ? "\r\n" : "\n";
        this.field(area, spec.art, () => {
          node[key] = area.value.replace(/\n/g, lineBreak);
          this.changed(fieldKey);
        }, true);
        return row(spec.label, area);
      }
      case "zahl":
      case "komma": {
        const input = h("input", { class: "prop-input", type: "number", value: str(node[key]),
          step: spec.art === "komma" ? "any" : "1" });
        this.field(input, spec.art, () => {
          const raw = input.value.trim();
          let v = Number(raw);
          if (raw === "" || !Number.isFinite(v)) {
            input.value = str(node[key]);
            return;
          }
          if (spec.art === "zahl") v = Math.round(v);
          if (spec.min !== null) v = clamp(v, spec.min, spec.max);
          node[key] = v;
          input.value = String(v);
          this.changed();
        });
        return row(spec.label, input);
      }
      case "auswahl":
      case "icon": {
        const select = h("select", { class: "prop-input" }, ...spec.choices.map((c) =>
          h("option", { value: c, selected: c === node[key] }, c)));
        this.field(select, spec.art, () => {
          node[key] = select.value;
          this.changed();
        });
        return row(spec.label, select);
      }
      case "farbe": {
        const input = h("input", { type: "color", value: str(node[key]) || UNSET_COLOUR });
        this.field(input, spec.art, () => {
          node[key] = input.value;
          this.changed();
        });
        return row(spec.label, input);
      }
      case "farbe_optional": {
        const set = node[key] !== undefined;
        const tick = h("input", { type: "checkbox", checked: set });
        const input = h("input", { type: "color", value: str(node[key]) || UNSET_OPTIONAL_COLOUR });
        this.field(tick, spec.art + ".haken", () => {
          if (tick.checked) node[key] = input.value;
          else delete node[key];
          this.changed();
        });
        this.field(input, spec.art, () => {
          tick.checked = true;
          node[key] = input.value;
          this.changed();
        });
        return row(spec.label, tick, input);
      }
      case "schalter": {
        const tick = h("input", { type: "checkbox", checked: node[key] === true });
        this.field(tick, spec.art, () => {
          node[key] = tick.checked;
          this.changed();
        });
        return row(spec.label, tick);
      }
      case "textliste": {
        const area = h("textarea", { class: "prop-input", rows: "4", placeholder: "Ein Eintrag pro Zeile",
          spellcheck: "false" }, Array.isArray(node[key]) ? node[key].map(str).join("\n") : "");
        this.field(area, spec.art, () => {
          node[key] = area.value.split("\n").filter((l) => l.trim() !== "");
          this.changed(fieldKey);
        }, true);
        return row(spec.label + " (1 pro Zeile)", area);
      }
      default:
        return null;
    }
  }

  sizeField(node, key, label) {
    const input = h("input", { class: "prop-input", type: "number", min: String(SIZE_MIN),
      max: String(SIZE_MAX), placeholder: "automatisch", value: str(node[key]) });
    this.field(input, "größe", () => {
      const raw = input.value.trim();
      if (raw === "") {
        delete node[key];
      } else {
        const v = Number(raw);
        if (!Number.isFinite(v)) {
          input.value = str(node[key]);
          return;
        }
        node[key] = clamp(Math.round(v), SIZE_MIN, SIZE_MAX);
        input.value = String(node[key]);
      }
      this.changed();
    });
    return row(label, input);
  }

  tabTitleField(node, child, k) {
    const titles = Array.isArray(node.reiterTitel) ? node.reiterTitel : [];
    const input = h("input", { class: "prop-input", value: str(titles[k] ?? "Reiter " + (k + 1)) });
    this.field(input, "reiterTitel", () => {
      if (!Array.isArray(node.reiterTitel)) node.reiterTitel = [];
      node.reiterTitel[k] = input.value;
      for (let i = 0; i < node.reiterTitel.length; i++) node.reiterTitel[i] ??= "Reiter " + (i + 1);
      this.changed("tab:" + node.id + ":" + k);
    }, true);
    return row("Tab " + (k + 1) + " (" + str(child && child.id) + ")", input);
  }

  eventRow(node, ev) {
    const fallback = ops.eventHandler(ev, node.id);
    const current = () => (node.events && typeof node.events === "object" ? str(node.events[ev]) : "");
    const input = h("input", { class: "prop-input", value: current(), placeholder: fallback, spellcheck: "false" });
    const store = (name) => {
      if (name !== "" && !isValidName(name)) {
        this.feedback(BAD_HANDLER(name), true);
        input.value = current();
        return;
      }
      if (name === "") {
        if (node.events) delete node.events[ev];
        if (node.events && Object.keys(node.events).length === 0) delete node.events;
      } else {
        if (!node.events || typeof node.events !== "object") node.events = {};
        node.events[ev] = name;
      }
      input.value = name;
      this.changed();
    };
    this.field(input, "event", () => store(input.value.trim()));
    return h("div", { class: "prop-row event-row", "data-event": ev },
      h("span", { class: "prop-label" }, ev), input,
      button("✚", "Standard-Handlernamen eintragen", () => store(fallback)),
      button("→", "Zum Handler in der .brm springen (nach »Generieren«)",
        () => this.listeners.onJumpToHandler(current() || fallback)));
  }

  // The window, theme, menu and shortcut sections.
  drawWindow() {
    const f = this.doc.fenster;
    const title = h("input", { class: "prop-input", value: str(f.titel) });
    this.field(title, "fenster.titel", () => {
      f.titel = title.value;
      this.changed("fenster:titel");
    }, true);
    const size = (key) => {
      const input = h("input", { class: "prop-input", type: "number", min: String(WINDOW_MIN),
        max: String(WINDOW_MAX), value: str(f[key]) });
      this.field(input, "fenster.größe", () => {
        const v = Number(input.value);
        if (input.value.trim() === "" || !Number.isFinite(v)) {
          input.value = str(f[key]);
          return;
        }
        f[key] = clamp(Math.round(v), WINDOW_MIN, WINDOW_MAX);
        input.value = String(f[key]);
        this.changed();
      });
      return input;
    };
    const fest = h("input", { type: "checkbox", checked: f.fest === true });
    this.field(fest, "fenster.fest", () => {
      if (fest.checked) f.fest = true;
      else delete f.fest;
      this.changed();
    });
    const icon = h("input", { class: "prop-input", value: str(f.appIcon) });
    this.field(icon, "fenster.appIcon", () => {
      if (icon.value.trim() === "") delete f.appIcon;
      else f.appIcon = icon.value;
      this.changed("fenster:appIcon");
    }, true);
    this.windowEl.replaceChildren(row("Titel", title), row("Breite", size("breite")), row("Höhe", size("hoehe")),
      row("Fenster fest (nicht maximierbar)", fest), row("App-Icon (Bildpfad)", icon));
  }

  drawTheme() {
    const thema = this.doc.thema;
    const preset = h("select", { class: "prop-input" },
      ...PRESETS.map((p) => h("option", { value: p, selected: p === thema.preset }, p)));
    this.field(preset, "thema.preset", () => {
      thema.preset = preset.value;
      this.changed();
    });
    const roles = COLOUR_ROLES.map((role) => {
      const set = thema.farben[role] !== undefined;
      const tick = h("input", { type: "checkbox", checked: set });
      const colour = h("input", { type: "color", value: str(thema.farben[role]) || UNSET_ROLE_COLOUR });
      this.field(tick, "thema.haken", () => {
        if (tick.checked) thema.farben[role] = colour.value;
        else delete thema.farben[role];
        this.changed();
      });
      this.field(colour, "thema.farbe", () => {
        if (!tick.checked) return;
        thema.farben[role] = colour.value;
        this.changed();
      });
      return row(role, tick, colour);
    });
    this.themeEl.replaceChildren(row("Preset", preset), ...roles,
      h("div", { class: "designer-note" }, "Haken = Rolle überschreiben; ohne Haken erbt sie das Preset."));
  }

  // A handler field of a menu entry or shortcut: empty is allowed.
  handlerField(holder, fallback, kind) {
    const input = h("input", { class: "prop-input", value: str(holder.handler), placeholder: "handler_name",
      spellcheck: "false" });
    const store = (name) => {
      if (name !== "" && !isValidName(name)) {
        this.feedback(BAD_HANDLER(name), true);
        input.value = str(holder.handler);
        return;
      }
      holder.handler = name;
      input.value = name;
      this.commit();
    };
    this.field(input, kind, () => store(input.value.trim()));
    return [input, button("✚", "Standard-Handlernamen eintragen", () => store(fallback())),
      button("→", "Zum Handler in der .brm springen (nach »Generieren«)",
        () => this.listeners.onJumpToHandler(str(holder.handler)))];
  }

  // Moves element i of list by step; nothing at the ends.
  static swap(list, i, step) {
    const j = i + step;
    if (j < 0 || j >= list.length) return false;
    [list[i], list[j]] = [list[j], list[i]];
    return true;
  }

  listEdit(fn) {
    if (fn() === false) return;
    this.commit();
    this.drawMenus();
    this.drawKeys();
  }

  drawMenus() {
    const menus = this.doc.menue;
    const out = [];
    menus.forEach((m, i) => {
      // A hand-made file may hold anything here; validation names it.
      if (!m || typeof m !== "object") return;
      if (!Array.isArray(m.eintraege)) m.eintraege = [];
      const title = h("input", { class: "prop-input", value: str(m.titel), placeholder: "Datei" });
      this.field(title, "menü.titel", () => {
        m.titel = title.value;
        this.commit("menu:" + i);
      }, true);
      out.push(h("div", { class: "menu-head" }, title,
        button("▲", "Menü nach links", () => this.listEdit(() => Designer.swap(menus, i, -1))),
        button("▼", "Menü nach rechts", () => this.listEdit(() => Designer.swap(menus, i, 1))),
        button("✕", "Menü entfernen", () => this.listEdit(() => menus.splice(i, 1)))));
      m.eintraege.forEach((e, j) => {
        if (!e || typeof e !== "object") return;
        const moves = [
          button("▲", "Nach oben", () => this.listEdit(() => Designer.swap(m.eintraege, j, -1))),
          button("▼", "Nach unten", () => this.listEdit(() => Designer.swap(m.eintraege, j, 1))),
          button("✕", "Entfernen", () => this.listEdit(() => m.eintraege.splice(j, 1)))];
        if (e.trenner === true) {
          out.push(h("div", { class: "menu-entry" }, h("span", { class: "menu-sep" }, "— Trenner —"), ...moves));
          return;
        }
        const et = h("input", { class: "prop-input", value: str(e.titel), placeholder: "Eintrag" });
        this.field(et, "menü.eintrag", () => {
          e.titel = et.value;
          this.commit("menu:" + i + ":" + j);
        }, true);
        out.push(h("div", { class: "menu-entry" }, et,
          ...this.handlerField(e, () => ops.menuItemHandler(e.titel), "menü.handler"), ...moves));
      });
      out.push(h("div", { class: "menu-actions" },
        button("+ Eintrag", "", () => this.listEdit(() => {
          const n = m.eintraege.length + 1;
          m.eintraege.push({ titel: "Eintrag", handler: ops.menuItemHandler(str(m.titel) + "_eintrag_" + n) });
        }), "btn"),
        button("+ Trenner", "", () => this.listEdit(() => {
          m.eintraege.push({ titel: "", trenner: true });
        }), "btn")));
    });
    if (menus.length === 0) {
      out.push(h("div", { class: "designer-note" }, "Ohne Menü bleibt das Fenster menülos — »+ Menü« erzeugt die Leiste."));
    }
    out.push(button("+ Menü", "", () => this.listEdit(() => {
      menus.push({ titel: menus.length === 0 ? "Datei" : "Menü", eintraege: [] });
    }), "btn"));
    this.menuEl.replaceChildren(...out);
  }

  drawKeys() {
    const keys = this.doc.kuerzel;
    const out = keys.map((k, i) => {
      if (!k || typeof k !== "object") return null;
      const taste = h("input", { class: "prop-input", value: str(k.taste), placeholder: "Strg+S" });
      this.field(taste, "kürzel.taste", () => {
        k.taste = taste.value;
        this.commit("key:" + i);
      }, true);
      return h("div", { class: "key-row" }, taste,
        ...this.handlerField(k, () => ops.shortcutHandler(k.taste), "kürzel.handler"),
        button("✕", "Kürzel entfernen", () => this.listEdit(() => keys.splice(i, 1))));
    }).filter(Boolean);
    out.push(button("+ Kürzel", "", () => this.listEdit(() => {
      keys.push({ taste: "Strg+S", handler: "strg_s_gedrückt" });
    }), "btn"),
    h("div", { class: "designer-note" }, "Format: Strg+S, Strg+Umschalt+N, Alt+F … — »Generieren« legt die Handler an."));
    this.keysEl.replaceChildren(...out);
  }
}
