// The document side: the tab bar, opening, saving and closing, jumps to
// locations, and the explorer's file tree with its context menu.
import { confirmDialog, inputDialog } from "./dialogs.js";
import { h, icon } from "./dom.js";
import { ICONS } from "./icons.js";
import { baseName, folderOf, renamedPath, sameOrBelow, validateName } from "./lib/tabs.js";
import { errText } from "./output.js";

const READ_ONLY_HINT = " — nur lesen: nicht in UTF-8 gespeichert";

export function tabBar(tabs, closeTab) {
  const el = h("div", { class: "tabbar" });
  const draw = () => {
    const active = tabs.active();
    el.replaceChildren(...tabs.list().map((t) =>
      h("div", {
        class: "tab" + (t === active ? " active" : "") + (t.dirty ? " dirty" : "") +
          (t.readOnly ? " readonly" : ""),
        title: (t.path || t.name) + (t.readOnly ? READ_ONLY_HINT : ""),
        "data-id": t.id,
        onmousedown: (e) => {
          if (e.target.closest(".tab-close")) return;
          if (e.button === 0) tabs.setActiveById(t.id);
          else if (e.button === 1) {
            e.preventDefault();
            closeTab(t.id);
          }
        },
      },
      t.readOnly ? h("span", { class: "tab-lock" }, icon(ICONS.lock)) : null,
      h("span", { class: "tab-name" }, t.name),
      h("span", { class: "tab-dot" }, "●"),
      h("button", { class: "tab-close", title: "Schließen", onclick: () => closeTab(t.id) }, "×"))));
  };
  tabs.subscribe(draw);
  draw();
  return el;
}

// Opening, saving and closing; jumps take columns in code points. ctx: {services, tabs, editor, status, toast,
// output, newCodeState(text), newDesignerState(text), onDesignerSaved}.
export function documents(ctx) {
  const { services, tabs, status, toast, output } = ctx;

  // readOnly: the file's bytes are not UTF-8 (the back end says so when it
  // reads it); its tab never writes them over.
  async function openPath(path, content, readOnly = false) {
    if (content === undefined || content === null) {
      const f = await services.files.ReadFile(path);
      content = f.content;
      readOnly = !!f.readOnly;
    }
    const name = baseName(path);
    if (path.toLowerCase().endsWith(".brmd")) {
      // An empty file (made outside the IDE) opens as an empty design.
      const text = content.trim() === "" ? ctx.newDesignText() : content;
      tabs.openOrFocus(path, name, ctx.newDesignerState(text), content, "designer", readOnly);
    } else {
      tabs.openOrFocus(path, name, ctx.newCodeState(content, readOnly), content, "code", readOnly);
    }
    status.update({ runStatus: "Geöffnet: " + name });
  }

  function closeTab(id) {
    const tab = tabs.byId(id);
    if (!tab) return;
    const close = () => {
      tabs.close(id);
      if (tabs.list().length === 0) tabs.addNew(ctx.newCodeState(""));
    };
    if (!tab.dirty) return close();
    // The page's own question: the web view's confirm box would show its
    // address and English buttons.
    confirmDialog({
      title: "Ungespeicherte Änderungen",
      body: '"' + tab.name + '" hat ungespeicherte Änderungen. Trotzdem schließen?',
      dangerLabel: "Schließen ohne Speichern",
      action: close,
    });
  }

  // Closing the window: with changed tabs only after the same question.
  function quit() {
    const dirty = tabs.list().filter((t) => t.dirty);
    const leave = () => services.window.Quit().catch(() => {});
    if (dirty.length === 0) return leave();
    if (document.querySelector(".quit-dialog")) return;
    const names = dirty.map((t) => '"' + t.name + '"').join(", ");
    const el = confirmDialog({
      title: "Brumo IDE beenden?",
      body: names + (dirty.length === 1 ? " hat" : " haben") +
        " ungespeicherte Änderungen. Trotzdem beenden?",
      dangerLabel: "Beenden ohne Speichern",
      action: leave,
    });
    el.classList.add("quit-dialog");
  }

  async function openDialog() {
    let r;
    try {
      r = await services.files.OpenFileDialog();
      if (!r || r.cancelled || !r.path) return;
      await openPath(r.path, r.content, !!r.readOnly);
    } catch (err) {
      output.showError("Fehler beim Öffnen: " + errText(err));
    }
  }

  async function save() {
    const tab = tabs.active();
    if (!tab) return;
    if (!tab.path) return saveAs();
    if (tab.readOnly) {
      status.update({ runStatus: "✗ Nicht gespeichert: " + tab.name + " ist nur zum Lesen geöffnet" });
      toast.show("✗ »" + tab.name + "« ist nicht in UTF-8 gespeichert und nur zum Lesen geöffnet — " +
        "nicht gespeichert. »Speichern unter« legt eine UTF-8-Kopie an.", "error");
      return;
    }
    try {
      if (await changedOnDisk(tab) !== null && !(await askOverwrite(tab))) {
        status.update({ runStatus: "Nicht gespeichert: " + tab.name });
        return;
      }
      await services.files.WriteFile(tab.path, tabs.textOf(tab.state));
      tabs.markSaved(tab.id, tab.path, tab.name);
      status.update({ runStatus: "Gespeichert: " + tab.name });
      toast.show("✓ Gespeichert: " + tab.name);
    } catch (err) {
      output.showError("Fehler beim Speichern: " + errText(err));
    }
  }

  async function saveAs() {
    const tab = tabs.active();
    if (!tab) return;
    try {
      const r = await services.files.SaveFileDialog(tab.name, tabs.textOf(tab.state));
      if (!r || r.cancelled || !r.path) return;
      const oldPath = tab.path;
      const name = baseName(r.path);
      // The copy was written as UTF-8: from now on the tab edits the copy.
      if (tab.readOnly) makeEditable(tab);
      tabs.markSaved(tab.id, r.path, name);
      status.update({ runStatus: "Gespeichert: " + name });
      toast.show("✓ Gespeichert: " + name);
      if (tab.kind === "designer" && ctx.onDesignerSaved) await ctx.onDesignerSaved(oldPath, r.path);
      ctx.explorer.refresh();
    } catch (err) {
      output.showError("Fehler beim Speichern: " + errText(err));
    }
  }

  // The file's text when it changed on disk since the tab loaded or last
  // saved it, else null (also when it cannot be read: a missing file loses
  // nothing when it is written again). Nothing watches the files: the IDE
  // looks where a difference would mislead or lose text, before a run and
  // before a save.
  async function changedOnDisk(tab) {
    if (!tab.path) return null;
    let f;
    try {
      f = await services.files.ReadFile(tab.path);
    } catch {
      return null;
    }
    return f.content === tab.savedContent ? null : f;
  }

  // The page's own question before a save over an outside change.
  function askOverwrite(tab) {
    return new Promise((resolve) => {
      confirmDialog({
        title: "Datei außerhalb geändert",
        body: '"' + tab.name + '" wurde außerhalb der IDE geändert, seit der Tab sie geladen oder ' +
          "gespeichert hat. Speichern überschreibt diese Änderungen. Trotzdem speichern?",
        dangerLabel: "Überschreiben",
        action: () => resolve(true),
        onCancel: () => resolve(false),
      });
    });
  }

  // Before F5 runs a tab without unsaved changes: the tab shows the text
  // that will run, so its output and error jumps match what is shown.
  async function reloadFromDisk(tab) {
    if (!tab.path || tab.dirty || tab.kind !== "code") return;
    const f = await changedOnDisk(tab);
    if (f === null) return;
    tab.readOnly = !!f.readOnly;
    tabs.replaceState(tab.id, ctx.newCodeState(f.content, tab.readOnly), f.content);
    if (tabs.active() === tab) ctx.editor.setActiveTab(tab.id, tab.state);
    status.update({ runStatus: "Neu geladen: " + tab.name });
  }

  function makeEditable(tab) {
    tab.readOnly = false;
    if (tab.kind !== "code") return;
    const text = tabs.textOf(tab.state);
    tab.state = ctx.newCodeState(text);
    if (tabs.active() === tab) ctx.editor.setActiveTab(tab.id, tab.state);
  }

  function cycle(step) {
    const n = tabs.list().length;
    if (n === 0) return;
    const i = tabs.activeIndexOrNull() ?? 0;
    tabs.setActive((i + step + n) % n);
  }

  async function jumpToLocation(path, line, column) {
    const tab = tabs.active();
    if (path === null || (tab && path === tab.path)) {
      ctx.editor.jumpToCodePoints(line, column);
      return;
    }
    try {
      await openPath(path);
    } catch {
      toast.show("✗ Datei nicht gefunden: " + baseName(path), "error");
      return;
    }
    ctx.editor.jumpToCodePoints(line, column);
  }

  return {
    openPath, closeTab, quit, openDialog, save, saveAs, cycle, jumpToLocation, changedOnDisk,
    reloadFromDisk,
  };
}

const FILE_ICONS = [[".brmd", "fileDesign"], [".brm", "fileCode"], [".json", "fileData"],
  [".csv", "fileData"]];

function fileIcon(name) {
  const lower = name.toLowerCase();
  for (const [end, ic] of FILE_ICONS) if (lower.endsWith(end)) return icon(ICONS[ic]);
  return icon(ICONS.file);
}

// Names that are not UTF-8 are left out of the listing: the page could
// neither open, rename nor delete them under a name it can hold.
function skippedNote(count, depth) {
  return h("div", {
    class: "explorer-note",
    style: { paddingLeft: 8 + 12 * depth + "px" },
    title: "Die IDE kann Namen, die nicht in UTF-8 kodiert sind, weder öffnen noch umbenennen oder löschen.",
  }, count === 1
    ? "1 Eintrag ausgeblendet: sein Name ist nicht in UTF-8 kodiert"
    : count + " Einträge ausgeblendet: ihre Namen sind nicht in UTF-8 kodiert");
}

// The explorer: the workspace's file tree with creation, renaming and
// deletion. ctx: {services, tabs, toast, openPath, newCodeState, onRoot}.
export class FileBrowser {
  constructor(ctx) {
    this.ctx = ctx;
    this.root = null;
    this.expanded = new Set();
    this.selected = null;
    this.menu = null;
    this.header = h("div", { class: "explorer-header" });
    this.tree = h("div", { class: "explorer-tree" });
    this.el = h("div", { class: "explorer" }, this.header, this.tree);
    this.tree.addEventListener("click", (e) => {
      if (e.target === this.tree) {
        this.selected = null;
        this.draw();
      }
    });
    window.addEventListener("mousedown", (e) => {
      if (this.menu && !this.menu.contains(e.target)) this.closeMenu();
    });
    window.addEventListener("keydown", (e) => {
      if (e.key === "Escape" && this.menu) this.closeMenu();
    });
    this.draw();
  }

  async openWorkspace() {
    try {
      const r = await this.ctx.services.workspace.OpenWorkspaceDialog();
      if (!r || !r.path) return;
      this.setRoot(r);
    } catch (err) {
      this.ctx.toast.show("✗ " + errText(err), "error");
    }
  }

  setRoot(entry) {
    this.root = this.node(entry);
    this.expanded.add(entry.path);
    this.root.expanded = true;
    this.selected = null;
    this.draw();
  }

  node(entry) {
    return {
      name: entry.name, path: entry.path, isDir: !!entry.isDir,
      expanded: this.expanded.has(entry.path), skipped: entry.skippedNames || 0,
      children: entry.children ? entry.children.map((c) => this.node(c)) : (entry.isDir ? null : []),
    };
  }

  async refresh() {
    if (!this.root) return;
    try {
      const r = await this.ctx.services.workspace.ListDir(this.root.path);
      this.root = this.node({ ...r, path: this.root.path, name: this.root.name, isDir: true });
      this.root.expanded = true;
      // Expanded folders below the root are listed again, so that a new file
      // shows where it was made.
      await this.relist(this.root);
    } catch (err) {
      this.ctx.toast.show("✗ " + errText(err), "error");
    }
    this.draw();
  }

  async relist(node) {
    for (const c of node.children || []) {
      if (!c.isDir || !this.expanded.has(c.path)) continue;
      try {
        const r = await this.ctx.services.workspace.ListDir(c.path);
        c.children = (r.children || []).map((x) => this.node(x));
        c.skipped = r.skippedNames || 0;
        c.expanded = true;
        await this.relist(c);
      } catch {
        c.children = null;
      }
    }
  }

  targetFolder() {
    if (this.selected) {
      if (this.selected.isDir) return this.selected.path;
      const f = folderOf(this.selected.path);
      if (f) return f;
    }
    return this.root.path;
  }

  draw() {
    const b = (name, title, fn) =>
      h("button", { class: "explorer-btn", title, onclick: fn }, icon(ICONS[name]));
    if (!this.root) {
      this.header.replaceChildren(h("span", { class: "explorer-title" }, "EXPLORER"));
      this.tree.replaceChildren(h("div", { class: "explorer-empty" },
        h("div", {}, "Kein Workspace geöffnet."),
        h("button", { class: "btn btn-primary", onclick: () => this.openWorkspace() },
          "Ordner öffnen")));
      return;
    }
    this.header.replaceChildren(
      h("span", { class: "explorer-title", title: this.root.path }, this.root.name.toUpperCase()),
      h("div", { class: "explorer-actions" },
        b("fileNew", "Neue Datei", () => this.newEntry(false, this.targetFolder())),
        b("folderNew", "Neuer Ordner", () => this.newEntry(true, this.targetFolder())),
        b("folderOpen", "Anderen Ordner öffnen", () => this.openWorkspace())));
    const rows = [];
    const walk = (n, depth) => {
      for (const c of n.children || []) {
        rows.push(this.row(c, depth));
        if (c.isDir && c.expanded) walk(c, depth + 1);
      }
      if (n.skipped > 0) rows.push(skippedNote(n.skipped, depth));
    };
    walk(this.root, 0);
    this.tree.replaceChildren(...rows);
  }

  row(n, depth) {
    const sel = this.selected && this.selected.path === n.path;
    return h("div", {
      class: "explorer-row" + (sel ? " selected" : ""),
      style: { paddingLeft: 8 + 12 * depth + "px" },
      "data-path": n.path,
      title: n.path,
      onclick: () => this.click(n),
      oncontextmenu: (e) => {
        e.preventDefault();
        this.selected = { path: n.path, isDir: n.isDir };
        this.draw();
        this.openMenu(n, e.clientX, e.clientY);
      },
    },
    h("span", { class: "explorer-chevron" }, n.isDir ? (n.expanded ? "▾" : "▸") : ""),
    h("span", { class: "explorer-icon" },
      n.isDir ? icon(n.expanded ? ICONS.folderExpanded : ICONS.folder) : fileIcon(n.name)),
    h("span", { class: "explorer-name" }, n.name));
  }

  async click(n) {
    this.selected = { path: n.path, isDir: n.isDir };
    if (n.isDir) {
      n.expanded = !n.expanded;
      if (n.expanded) this.expanded.add(n.path);
      else this.expanded.delete(n.path);
      if (n.expanded && n.children === null) {
        try {
          const r = await this.ctx.services.workspace.ListDir(n.path);
          n.children = (r.children || []).map((x) => this.node(x));
          n.skipped = r.skippedNames || 0;
        } catch (err) {
          this.ctx.toast.show("✗ " + errText(err), "error");
        }
      }
      this.draw();
      return;
    }
    this.draw();
    // A refusal (a link out of the workspace) is said, as for a folder.
    this.ctx.openPath(n.path).catch((err) => this.ctx.toast.show("✗ " + errText(err), "error"));
  }

  openMenu(n, x, y) {
    this.closeMenu();
    const item = (ic, text, fn, cls = "") =>
      h("div", { class: "ctx-item " + cls, onclick: () => {
        this.closeMenu();
        fn();
      } }, icon(ICONS[ic]), text);
    this.menu = h("div", { class: "ctx-menu" },
      n.isDir ? item("fileNew", "Neue Datei", () => this.newEntry(false, n.path)) : null,
      n.isDir ? item("folderNew", "Neuer Ordner", () => this.newEntry(true, n.path)) : null,
      item("rename", "Umbenennen", () => this.rename(n)),
      item("trash", "Löschen", () => this.remove(n), "danger"));
    document.body.append(this.menu);
    const r = this.menu.getBoundingClientRect();
    this.menu.style.left = Math.max(0, Math.min(x, window.innerWidth - r.width)) + "px";
    this.menu.style.top = Math.max(0, Math.min(y, window.innerHeight - r.height)) + "px";
  }

  closeMenu() {
    if (this.menu) this.menu.remove();
    this.menu = null;
  }

  newEntry(dir, folder) {
    inputDialog({
      title: dir ? "Neuer Ordner" : "Neue Datei",
      body: "Erstellen in: " + folder,
      value: dir ? "neuer_ordner" : "neu.brm",
      confirmLabel: "Erstellen",
      validate: validateName,
      onConfirm: async (name) => {
        try {
          const ws = this.ctx.services.workspace;
          const path = dir ? await ws.CreateDir(folder, name) : await ws.CreateFile(folder, name);
          // A new design starts as an empty design, not as an empty file.
          if (!dir && path.toLowerCase().endsWith(".brmd")) {
            await this.ctx.services.files.WriteFile(path, this.ctx.newDesignText());
          }
          this.expanded.add(folder);
          await this.refresh();
          if (!dir) await this.ctx.openPath(path);
        } catch (err) {
          this.ctx.toast.show("✗ " + errText(err), "error");
        }
      },
    });
  }

  rename(n) {
    inputDialog({
      title: n.isDir ? "Ordner umbenennen" : "Datei umbenennen",
      value: n.name,
      confirmLabel: "Umbenennen",
      validate: validateName,
      onConfirm: async (name) => {
        if (name === n.name) return;
        try {
          const pairs = (await this.ctx.services.workspace.Rename(n.path, name)) || [];
          for (const p of [...this.expanded]) {
            const moved = renamedPath(p, pairs);
            if (moved !== null) {
              this.expanded.delete(p);
              this.expanded.add(moved);
            }
          }
          this.selected = null;
          await this.refresh();
          this.followRename(pairs);
        } catch (err) {
          this.ctx.toast.show("✗ " + errText(err), "error");
        }
      },
    });
  }

  followRename(pairs) {
    const tabs = this.ctx.tabs;
    for (const t of tabs.list().slice()) {
      if (!t.path) continue;
      const moved = renamedPath(t.path, pairs);
      if (moved !== null) tabs.updatePath(t.id, moved, baseName(moved));
    }
    if (pairs.length > 1) {
      this.ctx.toast.show("✓ Zugehörige " + baseName(pairs[1].newPath) + " mit umbenannt");
    }
  }

  remove(n) {
    confirmDialog({
      title: n.isDir ? "Ordner löschen" : "Datei löschen",
      body: n.isDir
        ? "»" + n.name + "« wird mit gesamtem Inhalt endgültig gelöscht."
        : "»" + n.name + "« wird endgültig gelöscht.",
      dangerLabel: "Löschen",
      action: async () => {
        try {
          await this.ctx.services.workspace.Delete(n.path);
          if (this.selected && this.selected.path === n.path) this.selected = null;
          await this.refresh();
          this.followDelete(n.path);
        } catch (err) {
          this.ctx.toast.show("✗ " + errText(err), "error");
        }
      },
    });
  }

  followDelete(path) {
    const tabs = this.ctx.tabs;
    for (const t of tabs.list().slice()) {
      if (!t.path || !sameOrBelow(t.path, path)) continue;
      if (!t.dirty) tabs.close(t.id);
      else {
        tabs.updatePath(t.id, null, t.name);
        this.ctx.toast.show("Datei gelöscht — „" + t.name + '" behält den ungespeicherten Inhalt',
          "info");
      }
    }
    if (tabs.list().length === 0) tabs.addNew(this.ctx.newCodeState(""));
  }
}
