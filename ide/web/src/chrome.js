// The window's frame: title bar, side bar, status bar and update notice.
import { h, icon } from "./dom.js";
import { readSetting, writeSetting } from "./settings.js";

const LOGO = `<svg class="logo-icon" width="18" height="18" viewBox="0 0 18 18"><rect x="1" y="1" width="16" height="16" rx="4" fill="var(--accent)"/><path d="M6 4.5h4a2.5 2.5 0 0 1 0 5H6zm0 5h4.5a2.5 2.5 0 0 1 0 5H6z" fill="none" stroke="var(--surface-0)" stroke-width="1.6"/></svg>`;

export class TitleBar {
  constructor(services) {
    this.label = h("div", { class: "titlebar-file" });
    const button = (text, title, fn) =>
      h("button", { class: "titlebar-btn", title, onclick: fn,
        onmousedown: (e) => e.stopPropagation() }, text);
    this.el = h("div", { class: "titlebar" },
      h("div", { class: "titlebar-logo" }, icon(LOGO), h("span", {}, "Brumo IDE")),
      this.label,
      h("div", { class: "titlebar-buttons" },
        button("─", "Minimieren", () => services.window.Minimise().catch(() => {})),
        button("▢", "Maximieren", () => services.window.ToggleMaximise().catch(() => {})),
        button("×", "Schließen", () => services.window.Quit().catch(() => {}))));
    // The bar is the window's drag area; its buttons are not.
    this.el.addEventListener("mousedown", (e) => {
      if (e.button !== 0 || e.target.closest("button")) return;
      services.window.StartDrag(Math.round(e.screenX), Math.round(e.screenY)).catch(() => {});
    });
    this.update({ fileName: null, dirty: false });
  }
  update({ fileName, dirty }) {
    if (fileName === null || fileName === undefined) {
      this.label.replaceChildren("Keine Datei");
      return;
    }
    this.label.replaceChildren(h("span", {}, fileName));
    if (dirty) this.label.append(h("span", { class: "titlebar-dirty" }, " ●"));
  }
}

const svg = (body, extra = "") =>
  `<svg width="20" height="20" viewBox="0 0 20 20" fill="none" stroke="currentColor" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" ${extra}>${body}</svg>`;

const ICONS = {
  new: svg('<path d="M5 2.5h6l4 4v11H5z"/><path d="M11 2.5v4h4"/><path d="M10 9.5v5M7.5 12h5"/>'),
  open: svg('<path d="M2.5 5.5v10h13l2-7h-13l-2 7"/><path d="M2.5 5.5v-2h5l1.5 2h6v3"/>'),
  save: svg('<path d="M3.5 3.5h10l3 3v10h-13z"/><path d="M6.5 3.5v4h6v-4"/><rect x="6" y="11" width="8" height="5.5"/>'),
  saveAs: svg('<path d="M3.5 3.5h10l3 3v4"/><path d="M3.5 3.5v13h6"/><path d="M6.5 3.5v4h6v-4"/><path d="M12 16.5l4.5-4.5 1.5 1.5-4.5 4.5H12z"/>'),
  designer: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M2.5 7h15M7 7v9.5"/>'),
  undo: svg('<path d="M7 5L3.5 8.5 7 12"/><path d="M3.5 8.5h8a4.5 4.5 0 0 1 0 9H9"/>'),
  redo: svg('<path d="M13 5l3.5 3.5L13 12"/><path d="M16.5 8.5h-8a4.5 4.5 0 0 0 0 9H11"/>'),
  run: svg('<path d="M6 4l10 6-10 6z" fill="var(--success)" stroke="var(--success)"/>', 'class="icon-run"'),
  build: svg('<path d="M11.5 3.5l5 5-2 2-5-5z"/><path d="M10.5 7.5l-7 7 2 2 7-7"/>', 'class="icon-build"'),
  search: svg('<circle cx="8.5" cy="8.5" r="5"/><path d="M12.5 12.5l4.5 4.5"/>'),
  explorer: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M7.5 3.5v13"/>'),
  output: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M2.5 12h15"/>'),
  vars: svg('<rect x="2.5" y="3.5" width="15" height="13" rx="1.5"/><path d="M12.5 3.5v13"/>'),
};

// [title, command id, icon] rows; null is a 16 px gap.
const SIDEBAR = [
  ["Neu (Ctrl+N)", "file.new", "new"],
  ["Öffnen (Ctrl+O)", "file.open", "open"],
  ["Speichern (Ctrl+S)", "file.save", "save"],
  ["Speichern unter (Ctrl+Shift+S)", "file.saveAs", "saveAs"],
  ["Neuer GUI-Entwurf (Designer)", "designer.new", "designer"],
  null,
  ["Rückgängig (Ctrl+Z)", "edit.undo", "undo"],
  ["Wiederherstellen (Ctrl+Y)", "edit.redo", "redo"],
  null,
  ["Ausführen (F5)", "run.go", "run"],
  ["Build — .exe in dist/ (F7)", "run.build", "build"],
  null,
  ["Im Workspace suchen (Ctrl+Shift+F)", "workspace.search", "search"],
  ["Explorer ein-/ausblenden (Ctrl+B)", "view.toggleBrowser", "explorer"],
  ["Ausgabe ein-/ausblenden (Ctrl+J)", "view.toggleOutput", "output"],
  ["Variablen-Explorer ein-/ausblenden (Ctrl+Shift+V)", "view.toggleVariables", "vars"],
];

export function sideBar(registry) {
  return h("div", { class: "sidebar" },
    SIDEBAR.map((row) =>
      row === null
        ? h("div", { class: "sidebar-gap" })
        : h("button", { class: "sidebar-btn", title: row[0], "data-command": row[1],
          onclick: () => registry.run(row[1]) }, icon(ICONS[row[2]]))));
}

export class StatusBar {
  constructor({ onFontClick, onAutoSaveClick }) {
    this.state = { runStatus: "Bereit", line: 1, column: 1, autoSave: false, fontSize: 14 };
    this.run = h("span", { class: "status-run" });
    this.font = h("button", { class: "status-item status-font",
      title: "Editor-Schrift: Ctrl+= größer, Ctrl+- kleiner, Ctrl+Mausrad. Klick = zurücksetzen.",
      onclick: onFontClick });
    this.auto = h("button", { class: "status-item status-autosave", onclick: onAutoSaveClick });
    this.pos = h("span", { class: "status-item status-pos" });
    this.el = h("div", { class: "statusbar" }, this.run, h("div", { class: "status-spacer" }),
      this.font, this.auto, this.pos, h("span", { class: "status-item" }, "UTF-8"),
      h("span", { class: "status-item" }, "Brumo"));
    this.draw();
  }
  update(fields) {
    Object.assign(this.state, fields);
    this.draw();
  }
  draw() {
    const s = this.state;
    this.run.textContent = s.runStatus;
    this.font.textContent = "Aa " + s.fontSize;
    this.auto.textContent = s.autoSave ? "Auto-Save: an" : "Auto-Save: aus";
    this.auto.title = s.autoSave
      ? "Auto-Save ausschalten (speichert nach Tipp-Pause)"
      : "Auto-Save einschalten (speichert nach Tipp-Pause)";
    this.pos.textContent = "Z " + s.line + ", S " + s.column;
  }
}

// The update notice above the status bar, when the answer offers a version
// the user has not dismissed.
export function updateBanner(answer, services) {
  if (!answer || !answer.available) return null;
  if (readSetting("brumo-update-off") === "1") return null;
  if (readSetting("brumo-update-dismissed") === answer.version) return null;
  let el;
  const text = "Neue Version " + answer.version + " ist verfügbar." +
    (answer.notes ? " " + answer.notes : "");
  el = h("div", { class: "update-banner" },
    h("span", { class: "update-text selectable" }, text),
    h("button", { class: "btn btn-primary", onclick: () => {
      if (answer.url) services.window.OpenURL(answer.url).catch(() => {});
    } }, "Herunterladen"),
    h("button", { class: "btn", onclick: () => {
      writeSetting("brumo-update-dismissed", answer.version);
      el.remove();
    } }, "Später"),
    h("button", { class: "btn", onclick: () => {
      writeSetting("brumo-update-off", "1");
      el.remove();
    } }, "Nicht mehr erinnern"));
  return el;
}
