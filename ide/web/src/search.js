// The search palette over the workspace or the folder of the active file.
import { listKey, restoreFocus } from "./commands.js";
import { h } from "./dom.js";
import { baseName, folderOf, markOccurrences } from "./lib/tabs.js";
import { errText } from "./output.js";

const DEBOUNCE_MS = 250;
const MIN_QUERY = 2;

// ctx: {services, tabs, explorer, jumpToLocation}
export class SearchPalette {
  constructor(ctx) {
    this.ctx = ctx;
    this.query = "";
    this.rows = [];
    this.index = 0;
    this.timer = null;
    this.request = 0;
    this.input = h("input", { class: "palette-input selectable", spellcheck: "false" });
    this.info = h("div", { class: "search-info" });
    this.listEl = h("div", { class: "palette-list search-list" });
    this.box = h("div", { class: "palette search-palette" }, this.input, this.info, this.listEl);
    this.el = h("div", { class: "palette-overlay", hidden: true }, this.box);
    this.el.addEventListener("mousedown", (e) => {
      if (e.target === this.el) this.close();
    });
    this.input.addEventListener("input", () => {
      this.query = this.input.value;
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.search(), DEBOUNCE_MS);
    });
    this.input.addEventListener("keydown", (e) => this.key(e));
  }

  scope() {
    const root = this.ctx.explorer.root;
    if (root) return { kind: "workspace" };
    const tab = this.ctx.tabs.active();
    const folder = tab && tab.path ? folderOf(tab.path) : null;
    if (folder) return { kind: "folder", folder, label: baseName(folder) };
    return null;
  }

  isOpen() {
    return !this.el.hidden;
  }

  open() {
    this.returnFocus = document.activeElement;
    this.el.hidden = false;
    this.input.value = this.query;
    this.input.select();
    this.info.textContent = "";
    const s = this.scope();
    this.input.placeholder = s && s.kind === "folder"
      ? "Im Datei-Ordner suchen (min. 2 Zeichen)…"
      : "Im Workspace suchen (min. 2 Zeichen)…";
    this.input.focus();
    if (this.query.trim().length >= MIN_QUERY) this.search();
  }

  close() {
    clearTimeout(this.timer);
    this.timer = null;
    this.request++;
    this.el.hidden = true;
    restoreFocus(this.input, this.returnFocus);
  }

  async search() {
    this.timer = null;
    const q = this.query.trim();
    const n = ++this.request;
    if (q.length < MIN_QUERY) {
      this.rows = [];
      this.drawList(q);
      this.info.textContent = q === "" ? "" : "Mindestens 2 Zeichen…";
      return;
    }
    const s = this.scope();
    if (!s) {
      this.rows = [];
      this.drawList(q);
      this.info.textContent = "Kein Workspace geöffnet und der Tab hat keinen Pfad — " +
        "Ordner öffnen (Explorer) oder Datei speichern.";
      return;
    }
    let r;
    try {
      const ws = this.ctx.services.workspace;
      r = s.kind === "workspace" ? await ws.Search(q) : await ws.SearchIn(s.folder, q);
    } catch (err) {
      if (n !== this.request) return;
      this.info.textContent = errText(err);
      return;
    }
    if (n !== this.request) return;
    const matches = (r && r.matches) || [];
    this.rows = matches;
    this.index = 0;
    let text;
    if (matches.length === 0) text = "Keine Treffer (" + (r.files ?? 0) + " Dateien durchsucht).";
    else {
      const files = new Set(matches.map((m) => m.path)).size;
      text = matches.length + " Treffer in " + files + " Dateien";
      if (r.truncated) text += " — Limit erreicht, Begriff verfeinern!";
    }
    if (s.kind === "folder") text += " — Datei-Ordner „" + s.label + '" (kein Workspace)';
    this.info.textContent = text;
    this.drawList(q);
  }

  drawList(q) {
    const out = [];
    let last = null;
    this.rows.forEach((m, i) => {
      if (m.path !== last) {
        last = m.path;
        out.push(h("div", { class: "search-file", title: m.path }, "📦 " + baseName(m.path)));
      }
      const text = h("span", { class: "search-text" });
      for (const piece of markOccurrences(String(m.lineText ?? ""), q)) {
        text.append(piece.mark ? h("mark", {}, piece.text) : document.createTextNode(piece.text));
      }
      out.push(h("div", {
        class: "palette-row search-row" + (i === this.index ? " active" : ""),
        "data-index": i,
        onmousedown: (e) => {
          e.preventDefault();
          this.pick(i);
        },
      }, h("span", { class: "search-line" }, String(m.line)), text));
    });
    this.listEl.replaceChildren(...out);
    const active = this.listEl.querySelector(".search-row.active");
    if (active && active.scrollIntoView) active.scrollIntoView({ block: "nearest" });
  }

  pick(i) {
    const m = this.rows[i];
    this.close();
    if (m) this.ctx.jumpToLocation(m.path, m.line, m.column);
  }

  key(e) {
    listKey(e, this, this.rows.length, () => this.drawList(this.query.trim()));
  }
}
