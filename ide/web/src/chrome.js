// The window's frame: title bar, side bar, status bar and update notice.
import { h, icon } from "./dom.js";
import { ICONS } from "./icons.js";
import { readSetting, writeSetting } from "./settings.js";

const LOGO = `<svg class="logo-icon" width="18" height="18" viewBox="0 0 18 18"><rect x="1" y="1" width="16" height="16" rx="4" fill="var(--accent)"/><path d="M6 4.5h4a2.5 2.5 0 0 1 0 5H6zm0 5h4.5a2.5 2.5 0 0 1 0 5H6z" fill="none" stroke="var(--surface-0)" stroke-width="1.6"/></svg>`;

export class TitleBar {
  // onClose: the window's close button (the page asks about unsaved tabs).
  constructor(services, onClose) {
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
        button("×", "Schließen", () => onClose())));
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
  ["Build — Programm in dist/ (F7)", "run.build", "build"],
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
    this.state = {
      runStatus: "Bereit", line: 1, column: 1, autoSave: false, fontSize: 14, notUtf8: false,
    };
    this.run = h("span", { class: "status-run" });
    this.font = h("button", { class: "status-item status-font",
      title: "Editor-Schrift: Ctrl+= größer, Ctrl+- kleiner, Ctrl+Mausrad. Klick = zurücksetzen.",
      onclick: onFontClick });
    this.auto = h("button", { class: "status-item status-autosave", onclick: onAutoSaveClick });
    this.pos = h("span", { class: "status-item status-pos" });
    this.encoding = h("span", { class: "status-item status-encoding" });
    this.el = h("div", { class: "statusbar" }, this.run, h("div", { class: "status-spacer" }),
      this.font, this.auto, this.pos, this.encoding, h("span", { class: "status-item" }, "Brumo"));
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
    // notUtf8: the active tab shows a file whose bytes are not UTF-8 (its
    // encoding is not known, only that it is another one).
    this.encoding.textContent = s.notUtf8 ? "Nicht UTF-8 · nur lesen" : "UTF-8";
    this.encoding.title = s.notUtf8
      ? "Die Datei ist nicht in UTF-8 gespeichert und nur zum Lesen geöffnet. " +
        "»Speichern unter« legt eine UTF-8-Kopie an."
      : "";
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
