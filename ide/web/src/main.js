// Start-up: builds the page, wires the parts together and registers the
// commands, shortcuts and settings.
import { EditorState } from "@codemirror/state";
import members from "../../../docs/mitglieder.json";
import { createBridge } from "./bridge.js";
import { sideBar, StatusBar, TitleBar, updateBanner } from "./chrome.js";
import { CommandPalette, CommandRegistry, installKeyDispatcher } from "./commands.js";
import { Designer } from "./designer.js";
import { Toast } from "./dialogs.js";
import { h } from "./dom.js";
import { EditorController } from "./editor.js";
import { documents, FileBrowser, tabBar } from "./files.js";
import { designerCommands } from "./generate.js";
import { buildDocTable } from "./lib/docs.js";
import { findModuleDeclaration } from "./lib/editing.js";
import { TabManager } from "./lib/tabs.js";
import { errText, outputSplitter, OutputPanel } from "./output.js";
import { runCommands, ToolchainDialog } from "./run.js";
import { SearchPalette } from "./search.js";
import { makeServices } from "./services.js";
import {
  FONT_DEFAULT, FONT_MAX, FONT_MIN, readSetting, storedFontSize, writeSetting,
} from "./settings.js";
import { Outline, VariableExplorer } from "./variables.js";

const AUTO_SAVE_MS = 1000;

export const WELCOME = [
  "// Willkommen bei der Brumo IDE!",
  "//",
  "// Drücke F5 oder klicke auf das grüne Dreieck, um dieses Programm auszuführen.",
  "// Mit Ctrl+N öffnest du einen neuen Tab, mit Ctrl+O eine Datei.",
  "",
  'sag "Hallo Ada!"',
  "",
  'nimm name = "Welt"',
  'sag "Hallo {name}!"',
  "",
  "für i = 1 bis 5 {",
  '    sag "Zähle: {i}"',
  "}",
  "",
].join("\n");

const bridge = createBridge(window);
window.brumo = bridge;
const services = makeServices(bridge);
const docs = buildDocTable(members);

// Theme first, so that nothing is drawn in the wrong colours.
const root = document.documentElement;
const theme = () => (root.dataset.theme === "light" ? "light" : "dark");
root.dataset.theme = readSetting("brumo-ide.theme") === "light" ? "light" : "dark";

const app = document.getElementById("app");
app.replaceChildren();

const registry = new CommandRegistry();
const toast = new Toast();
const tabs = new TabManager((s) => s.doc.toString());
const titleBar = new TitleBar(services, () => doc.quit());
const status = new StatusBar({
  onFontClick: () => setFontSize(FONT_DEFAULT),
  onAutoSaveClick: () => toggleAutoSave(),
});

let editor;
const jumpInTab = (line, column) => editor.jumpToCodePoints(line, column);
const outline = new Outline((line, column) => editor.jumpTo(line, column));
let designerOps;
const designer = new Designer({
  onChange: (tabId, text) => {
    tabs.updateState(tabId, ctx.newDesignerState(text));
    contentChanged();
  },
  onGenerate: () => designerOps.generateFromDesigner(false),
  onPreview: () => designerOps.generateFromDesigner(true),
  onFocus: () => registry.run("view.toggleFocus"),
  onJumpToHandler: (name) => designerOps.jumpToHandler(name),
});
const output = new OutputPanel(services);
const vars = new VariableExplorer(app, jumpInTab);
const editorHost = h("div", { class: "editor-host" });
const ctx = {
  services, tabs, status, toast, output, vars,
  newCodeState: (text, readOnly = false) => editor.createState(text, readOnly),
  newDesignerState: (text) => EditorState.create({ doc: text }),
  newDesignText: () => designer.newDocument(),
};
const doc = documents(ctx);
// The desktop window asks the page before it closes: true means the page
// took the request over and quits itself once nothing is lost.
window.__brumoCloseRequested = () => {
  doc.quit();
  return true;
};
ctx.openPath = doc.openPath;
ctx.jumpToLocation = doc.jumpToLocation;
ctx.reloadFromDisk = doc.reloadFromDisk;
ctx.registry = registry;
designerOps = designerCommands(ctx);
ctx.designerPreview = () => designerOps.generateFromDesigner(true);
ctx.onDesignerSaved = (oldPath, newPath) => designerOps.copyPartner(oldPath, newPath);
const explorer = new FileBrowser(ctx);
ctx.explorer = explorer;
const palette = new CommandPalette(registry);
const search = new SearchPalette(ctx);
const toolchain = new ToolchainDialog(services, toast);
ctx.toolchain = toolchain;

const main = h("div", { class: "main" },
  tabBar(tabs, doc.closeTab),
  h("div", { class: "editor-area" }, editorHost, designer.el));
main.append(outputSplitter(main), output.el);
app.append(
  titleBar.el,
  sideBar(registry),
  h("div", { class: "explorer-column" }, explorer.el, outline.el),
  main,
  vars.el,
  status.el,
);
document.body.append(toast.el, palette.el, search.el);

// Editor and tab switching.
let autoSaveTimer = null;
editor = new EditorController(editorHost, {
  onChange: (tabId, state) => {
    tabs.updateState(tabId, state);
    outline.later(() => state.doc.toString());
    contentChanged();
  },
  onState: (tabId, state) => {
    const t = tabs.byId(tabId);
    if (t) t.state = state;
  },
  onCursor: (line, column) => status.update({ line, column }),
  onJump: (req) => moduleJump(req),
  moduleSymbolProvider: (m) => services.symbols.ListUserModuleSymbols(m),
}, { docs, checkCode: (text) => services.linter.CheckCode(text) });
ctx.editor = editor;

let shownId = null;
tabs.subscribe(() => {
  const t = tabs.active();
  titleBar.update({ fileName: t ? t.name : null, dirty: t ? t.dirty : false });
  status.update({ notUtf8: !!(t && t.readOnly) });
  if (!t || t.id === shownId) return;
  // An edit still pending in a designer field belongs to the design being
  // left; applying it may notify again, and that call switches.
  designer.flush();
  if (t.id === shownId) return;
  shownId = t.id;
  if (t.kind === "designer") {
    editorHost.hidden = true;
    designer.el.hidden = false;
    designer.setActiveTab(t.id, t.state.doc.toString());
    outline.update(null);
  } else {
    designer.el.hidden = true;
    editorHost.hidden = false;
    editor.setActiveTab(t.id, t.state);
    outline.update(t.state.doc.toString());
  }
});

async function moduleJump(req) {
  if (req.kind === "stdlibModule") {
    status.update({ runStatus: req.modul + "." + req.symbol + ": Stdlib-Modul — Doku im Hover sichtbar" });
    return;
  }
  let rootPath = "";
  try {
    rootPath = await services.workspace.Root();
  } catch {
    rootPath = "";
  }
  if (!rootPath) {
    status.update({ runStatus: "Kein Workspace offen — Sprung zu " + req.modul + "." + req.symbol +
      " braucht einen Ordner-Workspace" });
    return;
  }
  const sep = rootPath.includes("\\") ? "\\" : "/";
  const candidates = [
    rootPath + sep + req.modul + ".brm",
    rootPath + sep + req.modul + sep + req.modul + ".brm",
  ];
  for (const path of candidates) {
    let file;
    try {
      file = await services.files.ReadFile(path);
    } catch {
      continue;
    }
    await doc.openPath(path, file.content, !!file.readOnly);
    const at = findModuleDeclaration(tabs.active().state.doc.toString(), req.symbol);
    if (at) editor.jumpTo(at.line, at.column);
    return;
  }
  status.update({ runStatus: "Modul " + req.modul + " nicht im Workspace gefunden" });
}

// Settings: font size, automatic saving, explorer, focus mode, theme.
let fontSize = FONT_DEFAULT;
function setFontSize(n) {
  fontSize = Math.min(FONT_MAX, Math.max(FONT_MIN, n));
  root.style.setProperty("--editor-font-size", fontSize + "px");
  status.update({ fontSize });
  writeSetting("brumo.editorFontSize", String(fontSize));
}
editorHost.addEventListener("wheel", (e) => {
  if (!e.ctrlKey) return;
  e.preventDefault();
  setFontSize(fontSize + (e.deltaY < 0 ? 1 : -1));
}, { passive: false });

let autoSave = false;
function contentChanged() {
  if (!autoSave) return;
  clearTimeout(autoSaveTimer);
  autoSaveTimer = setTimeout(saveAll, AUTO_SAVE_MS);
}
let savingAll = false;
async function saveAll() {
  if (!autoSave || savingAll) return;
  designer.flush();
  savingAll = true;
  let written = 0;
  for (const t of tabs.list().slice()) {
    if (!t.path || !t.dirty || t.readOnly) continue;
    const content = tabs.textOf(t.state);
    try {
      // An outside change is never written over unasked: Strg+S asks.
      if (await doc.changedOnDisk(t) !== null) {
        toast.show("✗ Auto-Save: »" + t.name + "« wurde außerhalb geändert — Strg+S fragt, " +
          "ob überschrieben wird", "error");
        continue;
      }
      await services.files.WriteFile(t.path, content);
      tabs.markWritten(t.id, content);
      written++;
    } catch {
      toast.show("✗ Auto-Save fehlgeschlagen: " + t.name, "error");
    }
  }
  savingAll = false;
  if (written > 0) status.update({ runStatus: "Auto-gespeichert (" + written + ")" });
}
window.addEventListener("blur", () => saveAll());
function toggleAutoSave() {
  autoSave = !autoSave;
  writeSetting("brumo.autoSave", autoSave ? "1" : "0");
  status.update({ autoSave });
  toast.show(autoSave ? "Auto-Save eingeschaltet" : "Auto-Save ausgeschaltet", "info");
  if (autoSave) saveAll();
}

function setExplorerHidden(hidden) {
  app.classList.toggle("no-browser", hidden);
}
function toggleBrowser() {
  const hidden = !app.classList.contains("no-browser");
  setExplorerHidden(hidden);
  writeSetting("brumo.explorerHidden", hidden ? "1" : "0");
}
let focusMemory = null;
function toggleFocus() {
  if (!focusMemory) {
    focusMemory = { explorer: !app.classList.contains("no-browser"), output: !output.isHidden() };
    setExplorerHidden(true);
    if (!output.isHidden()) output.toggleHidden();
    return;
  }
  setExplorerHidden(!focusMemory.explorer);
  if (focusMemory.output && output.isHidden()) output.toggleHidden();
  focusMemory = null;
}
ctx.toggleFocus = toggleFocus;

function registerTheme() {
  registry.register({
    id: "view.toggleTheme",
    title: "Theme wechseln (aktuell: " + (theme() === "dark" ? "Dunkel" : "Hell") + ")",
    shortcut: "Ctrl+K Ctrl+T",
    run: () => {
      root.dataset.theme = theme() === "dark" ? "light" : "dark";
      writeSetting("brumo-ide.theme", root.dataset.theme);
      registerTheme();
    },
  });
}

// Start-up file or the welcome sample, while the rest goes on. A start-up
// file that cannot be opened (its name is not UTF-8, it cannot be read)
// says why, as opening through the dialog does.
(async () => {
  let opened = false;
  try {
    const path = await services.app.StartupFile();
    if (path) {
      await doc.openPath(path);
      opened = true;
    }
  } catch (err) {
    output.showError("Fehler beim Öffnen: " + errText(err));
  }
  if (!opened) tabs.addNew(editor.createState(WELCOME));
  document.body.dataset.ready = "1";
})();

toolchain.subscribe();
toolchain.startupCheck();
services.update.Check().then((answer) => {
  const banner = updateBanner(answer, services);
  if (banner) app.append(banner);
}).catch(() => {});
output.startViewerPoll();

const { runGo, runBuild, runStop } = runCommands(ctx);
const inCodeTab = (fn) => () => {
  const t = tabs.active();
  if (!t || t.kind !== "code") return;
  editor.focus();
  fn();
};
// In a designer tab undo and redo step through the design's history, but a
// focused text field keeps the keys for its own text.
const inDesignerTab = (fn, otherwise) => () => {
  const t = tabs.active();
  if (!t || t.kind !== "designer") return otherwise();
  const f = document.activeElement;
  if (f && (f.tagName === "TEXTAREA" || (f.tagName === "INPUT" && !["checkbox", "color"].includes(f.type)))) {
    return;
  }
  fn();
};
const commands = [
  ["file.new", "Neue Datei", "Ctrl+N", () => tabs.addNew(editor.createState(""))],
  ["designer.new", "Neuer GUI-Entwurf", null, () =>
    tabs.addNew(ctx.newDesignerState(designer.newDocument()), "ohne_titel.brmd", "designer")],
  ["file.open", "Datei öffnen", "Ctrl+O", () => doc.openDialog()],
  ["workspace.open", "Workspace öffnen", "Ctrl+K Ctrl+O", () => explorer.openWorkspace()],
  ["view.togglePalette", "Befehlspalette", "Ctrl+Shift+P", () =>
    (palette.isOpen() ? palette.close() : palette.open())],
  ["workspace.search", "Im Workspace suchen", "Ctrl+Shift+F", () => search.open()],
  ["view.toggleOutput", "Ausgabe ein-/ausblenden", "Ctrl+J", () => output.toggleHidden()],
  ["view.toggleBrowser", "Explorer ein-/ausblenden", "Ctrl+B", toggleBrowser],
  ["view.toggleFocus", "Fokus-Modus (Explorer + Ausgabe ein-/ausblenden)", null, toggleFocus],
  ["view.toggleVariables", "Variablen ein-/ausblenden", "Ctrl+Shift+V", () => vars.toggle()],
  "theme",
  ["file.save", "Speichern", "Ctrl+S", () => doc.save()],
  ["view.toggleAutoSave", "Auto-Save ein-/ausschalten", null, toggleAutoSave],
  ["view.zoomIn", "Editor-Schrift größer", "Ctrl++", () => setFontSize(fontSize + 1)],
  ["view.zoomOut", "Editor-Schrift kleiner", "Ctrl+-", () => setFontSize(fontSize - 1)],
  ["view.zoomReset", "Editor-Schrift zurücksetzen", "Ctrl+0", () => setFontSize(FONT_DEFAULT)],
  ["file.saveAs", "Speichern unter", "Ctrl+Shift+S", () => doc.saveAs()],
  ["file.close", "Tab schließen", "Ctrl+W", () => {
    const t = tabs.active();
    if (t) doc.closeTab(t.id);
  }],
  ["edit.undo", "Rückgängig", "Ctrl+Z", inDesignerTab(() => designer.undo(), inCodeTab(() => editor.undo()))],
  ["edit.redo", "Wiederherstellen", "Ctrl+Y", inDesignerTab(() => designer.redo(), inCodeTab(() => editor.redo()))],
  ["tabs.next", "Nächster Tab", "Ctrl+Tab", () => doc.cycle(1)],
  ["tabs.prev", "Vorheriger Tab", "Ctrl+Shift+Tab", () => doc.cycle(-1)],
  ["run.go", "Programm ausführen", "F5", runGo],
  ["run.stop", "Laufendes Programm abbrechen", "Shift+F5", runStop],
  ["toolchain.setup", "Build-Toolchain einrichten / reparieren", null, () => toolchain.setup()],
  ["run.build", "Build (Programm in dist/)", "F7", runBuild],
];
for (const c of commands) {
  if (c === "theme") registerTheme();
  else registry.register({ id: c[0], title: c[1], shortcut: c[2] || undefined, run: c[3] });
}

setExplorerHidden(readSetting("brumo.explorerHidden") === "1");
autoSave = readSetting("brumo.autoSave") === "1";
status.update({ autoSave });
setFontSize(storedFontSize(readSetting("brumo.editorFontSize")));
registry.beforeRun = () => designer.flush();
installKeyDispatcher(window, registry);
