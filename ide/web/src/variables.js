// The variables panel (the global variables of the last interpreted run)
// and the outline of the active code tab.
import { h, icon } from "./dom.js";
import { ICONS } from "./icons.js";
import { parseOutline } from "./lib/outline.js";
import { clampVarsWidth, readSetting, VARS_DEFAULT, writeSetting } from "./settings.js";

// The badge class of a type name: its lower-cased letters a-z only.
export function typeClass(type) {
  const letters = String(type ?? "").toLowerCase().replace(/[^a-z]/g, "");
  return "ve-type-" + (letters || "any");
}

// jump(line, column) moves the editor of the active tab.
export class VariableExplorer {
  constructor(app, jump) {
    this.app = app;
    this.jump = jump;
    this.hidden = true;
    this.latest = null;
    this.noticeText = null;
    this.expanded = new Set();
    this.count = h("span", { class: "ve-count" }, "—");
    this.body = h("div", { class: "ve-body selectable" });
    this.edge = h("div", { class: "ve-edge" });
    this.el = h("div", { class: "variables" }, this.edge,
      h("div", { class: "ve-header" }, h("span", { class: "ve-title" }, "VARIABLEN"), this.count),
      this.body);
    this.el.hidden = true;
    const stored = readSetting("brumo.varsWidth");
    const width = stored !== null && stored.trim() !== "" && !Number.isNaN(Number(stored))
      ? clampVarsWidth(Number(stored))
      : VARS_DEFAULT;
    this.setWidth(width);
    this.edge.addEventListener("mousedown", (e) => this.drag(e));
    this.edge.addEventListener("dblclick", () => {
      this.setWidth(VARS_DEFAULT);
      writeSetting("brumo.varsWidth", String(VARS_DEFAULT));
    });
  }

  setWidth(w) {
    this.width = w;
    this.app.style.setProperty("--vars-width", w + "px");
  }

  drag(e) {
    e.preventDefault();
    const move = (ev) => this.setWidth(clampVarsWidth(window.innerWidth - ev.clientX));
    const up = () => {
      window.removeEventListener("mousemove", move);
      window.removeEventListener("mouseup", up);
      writeSetting("brumo.varsWidth", String(this.width));
    };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", up);
  }

  isVisible() {
    return !this.hidden;
  }
  show() {
    this.hidden = false;
    this.el.hidden = false;
    this.app.classList.add("with-vars");
    this.refresh();
  }
  hide() {
    this.hidden = true;
    this.el.hidden = true;
    this.app.classList.remove("with-vars");
  }
  toggle() {
    if (this.hidden) this.show();
    else this.hide();
  }
  update(list) {
    this.latest = list;
    this.noticeText = null;
    this.refresh();
  }
  notice(text) {
    this.latest = null;
    this.noticeText = text;
    this.refresh();
  }

  refresh() {
    if (this.hidden) return;
    if (!this.latest) {
      this.count.textContent = "—";
      this.body.replaceChildren(h("div", { class: "ve-empty" },
        this.noticeText || "Drücke F5, dann erscheinen hier deine Variablen."));
      return;
    }
    if (this.latest.length === 0) {
      this.count.textContent = "0";
      this.body.replaceChildren(h("div", { class: "ve-empty" }, "Keine Variablen definiert."));
      return;
    }
    this.count.textContent = String(this.latest.length);
    const rows = [];
    this.latest.forEach((e, i) => this.rows(e, String(i), 0, rows));
    this.body.replaceChildren(h("table", { class: "ve-table" },
      h("colgroup", {}, h("col", { class: "ve-col-name" }), h("col", { class: "ve-col-type" }),
        h("col", { class: "ve-col-size" }), h("col", {})),
      h("thead", {}, h("tr", {}, h("th", {}, "Name"), h("th", {}, "Typ"), h("th", {}, "Anz."),
        h("th", {}, "Wert"))),
      h("tbody", {}, rows)));
  }

  rows(e, path, depth, out) {
    const children = Array.isArray(e.children) ? e.children : [];
    const open = this.expanded.has(path);
    let toggle;
    if (children.length > 0) {
      toggle = h("button", { class: "ve-toggle", title: open ? "Zuklappen" : "Aufklappen",
        onclick: (ev) => {
          ev.stopPropagation();
          if (open) this.expanded.delete(path);
          else this.expanded.add(path);
          this.refresh();
        } }, open ? "▾" : "▸");
    } else if (e.childrenTruncated) {
      toggle = h("button", { class: "ve-toggle", disabled: true,
        title: "Inhalt nicht im Snapshot (Tiefen-/Mengen-Limit oder Zyklus) — der Wert-Text zeigt ihn" },
      "▪");
    } else toggle = h("span", { class: "ve-toggle-spacer" });
    const origin = depth === 0 && e.origin && e.origin.line ? e.origin : null;
    const name = depth === 0 ? e.name : e.key;
    out.push(h("tr", {
      class: "ve-row" + (origin ? " ve-jump" : ""),
      title: origin ? "Klick: zu Definition in Zeile " + origin.line + " springen" : null,
      onclick: origin ? () => this.jump(origin.line, origin.column || 1) : null,
    },
    h("td", { class: "ve-name", style: { paddingLeft: depth === 0 ? null : 8 + 14 * depth + "px" } },
      h("div", { class: "ve-name-line" }, toggle, h("span", { class: "ve-name-text" }, String(name ?? "")),
        depth === 0 && e.konstante ? h("span", { class: "ve-lock", title: "fest (Konstante)" }, icon(ICONS.lock))
          : null)),
    h("td", {}, h("span", { class: "ve-type " + typeClass(e.type) }, String(e.type ?? ""))),
    h("td", { class: "ve-size" }, e.size === null || e.size === undefined ? "—" : String(e.size)),
    h("td", {}, h("code", { class: "ve-value" }, String(e.value ?? "")))));
    if (!open) return;
    children.forEach((c, i) => this.rows(c, path + "/" + i, depth + 1, out));
    if (e.childrenTruncated) {
      const more = typeof e.size === "number" ? e.size - children.length : null;
      out.push(h("tr", { class: "ve-more" }, h("td", { colspan: 4,
        style: { paddingLeft: 8 + 14 * (depth + 1) + "px" } },
      more !== null ? "… " + more + " weitere (Limit)" : "… gekappt (Limit)")));
    }
  }
}

const SIGNS = { funktion: "ƒ", methode: "ƒ", klasse: "◇", fest: "◆" };
const OUTLINE_DELAY_MS = 300;

export class Outline {
  constructor(jump) {
    this.jump = jump;
    this.entries = null;
    this.open = readSetting("brumo.outlineOpen") !== "0";
    this.timer = null;
    this.count = h("span", { class: "outline-count" }, "—");
    this.chevron = h("span", { class: "outline-chevron" });
    this.list = h("div", { class: "outline-list" });
    this.header = h("div", { class: "outline-header", title: "Gliederung ein-/ausklappen",
      onclick: () => {
        this.open = !this.open;
        writeSetting("brumo.outlineOpen", this.open ? "1" : "0");
        this.draw();
      } }, this.chevron, h("span", { class: "outline-title" }, "GLIEDERUNG"), this.count);
    this.el = h("div", { class: "outline" }, this.header, this.list);
    this.draw();
  }

  update(text) {
    clearTimeout(this.timer);
    this.entries = text === null || text === undefined ? null : parseOutline(text);
    this.draw();
  }

  // After an edit: parsed 300 ms after the last change.
  later(text) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.update(text()), OUTLINE_DELAY_MS);
  }

  draw() {
    this.chevron.textContent = this.open ? "▾" : "▸";
    this.count.textContent = this.entries ? String(this.entries.length) : "—";
    this.list.hidden = !this.open;
    if (!this.entries) {
      this.list.replaceChildren(h("div", { class: "outline-empty" }, "Kein Code-Tab aktiv."));
      return;
    }
    if (this.entries.length === 0) {
      this.list.replaceChildren(h("div", { class: "outline-empty" }, "Keine Deklarationen gefunden."));
      return;
    }
    this.list.replaceChildren(...this.entries.map((e) =>
      h("div", { class: "outline-row outline-" + e.kind, title: "Zeile " + e.line,
        style: { paddingLeft: e.kind === "methode" ? "36px" : null },
        onclick: () => this.jump(e.line, e.column) },
      h("span", { class: "outline-sign" }, SIGNS[e.kind]), h("span", {}, e.name))));
  }
}
