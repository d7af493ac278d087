// F5 (run in the interpreter or natively), F7 (build into dist/), jumps to
// locations, and the toolchain dialog with its background chip.
import { messageDialog } from "./dialogs.js";
import { h } from "./dom.js";
import { distPart, needsNative } from "./lib/locations.js";
import { errText } from "./output.js";

// How long a failed build waits for its finished event before it counts
// as a start the back end refused.
const REFUSAL_GRACE_MS = 500;

export const ALREADY_RUNNING = "ein Programm läuft bereits — bitte zuerst abbrechen";

export const VARS_NATIVE_NOTICE =
  "Variablen-Snapshot für gui/klang-Programme nicht verfügbar — sie laufen nur nativ.";

// A second start while a program runs (F5, F7, the designer's preview) is
// refused before the output panel starts over: the running program keeps
// its output, its input row and its stop button. True when refused.
export function refuseStart(output, toast) {
  if (!output.running) return false;
  toast.show(ALREADY_RUNNING, "error");
  return true;
}

export function phaseText(status) {
  switch (status.phase) {
    case "download":
      return status.percent >= 0
        ? "Lädt die nötigen Bausteine … " + status.percent + "%"
        : "Lädt die nötigen Bausteine …";
    case "verify":
      return "Fast fertig — wird geprüft …";
    case "extract":
      return "Fast fertig — wird eingerichtet …";
    default:
      return "Wird vorbereitet …";
  }
}

export function isReady(status) {
  return !!status && (status.phase === "done" || status.phase === "skip");
}

// The toolchain dialog: offer, installing, error; one at a time.
export class ToolchainDialog {
  constructor(services, toast) {
    this.services = services;
    this.toast = toast;
    this.dialogState = "offer";
    this.installing = false;
    this.lastStatus = { phase: "missing", percent: -1, message: "" };
    this.el = null;
    this.chip = null;
  }

  subscribe() {
    this.services.on("toolchain:progress", (s) => this.progress(s || {}));
  }

  async startupCheck() {
    try {
      const s = await this.services.toolchain.Verify();
      this.lastStatus = s;
      if (!isReady(s)) {
        this.dialogState = "offer";
        this.open();
      }
    } catch {
      // A failed check at start shows nothing.
    }
  }

  // Before a native run: true when the toolchain is ready.
  async ensureReady() {
    try {
      const s = await this.services.toolchain.Verify();
      this.lastStatus = s;
      if (isReady(s)) return true;
    } catch {
      // Counts as not ready.
    }
    this.dialogState = this.installing ? "installing" : "offer";
    this.open();
    return false;
  }

  setup() {
    if (!this.installing && this.dialogState !== "installing") this.dialogState = "offer";
    this.open();
  }

  open() {
    if (this.el) {
      this.draw();
      return;
    }
    this.removeChip();
    this.titleEl = h("div", { class: "dialog-title" });
    this.bodyEl = h("div", { class: "dialog-body selectable" });
    this.barFill = h("div", { class: "tc-bar-fill" });
    this.bar = h("div", { class: "tc-bar" }, this.barFill);
    this.buttons = h("div", { class: "dialog-buttons" });
    const box = h("div", { class: "dialog toolchain-dialog", role: "dialog" }, this.titleEl,
      this.bodyEl, this.bar, this.buttons);
    this.el = h("div", { class: "dialog-overlay" }, box);
    this.el.addEventListener("mousedown", (e) => {
      if (e.target === this.el && !this.installing) this.close();
    });
    document.body.append(this.el);
    this.draw();
  }

  close() {
    if (this.el) this.el.remove();
    this.el = null;
  }

  draw() {
    if (!this.el) return;
    const btn = (label, fn, primary) =>
      h("button", { class: primary ? "btn btn-primary" : "btn", onclick: fn }, label);
    this.bar.hidden = true;
    let focus = null;
    if (this.dialogState === "installing") {
      this.titleEl.textContent = "Brumo wird vorbereitet …";
      this.bodyEl.textContent = phaseText(this.lastStatus);
      this.bar.hidden = false;
      this.barFill.style.width = Math.max(0, this.lastStatus.percent) + "%";
      this.buttons.replaceChildren(btn("Abbrechen", () => this.cancel()),
        btn("Im Hintergrund", () => this.background(), true));
    } else if (this.dialogState === "error") {
      this.titleEl.textContent = "Vorbereitung fehlgeschlagen";
      this.bodyEl.textContent = this.lastStatus.message || "Bitte später erneut versuchen.";
      focus = btn("Erneut versuchen", () => this.install(), true);
      this.buttons.replaceChildren(btn("Schließen", () => this.close()), focus);
    } else {
      this.titleEl.textContent = "Brumo für den ersten Start vorbereiten";
      this.bodyEl.textContent = "Beim ersten Mal lädt Brumo noch ein paar Bausteine herunter — " +
        "einmalig, das dauert ein paar Minuten. Danach kannst du sofort eigene Programme erstellen.";
      focus = btn("Jetzt vorbereiten", () => this.install(), true);
      this.buttons.replaceChildren(btn("Später", () => this.close()), focus);
    }
    if (focus) focus.focus();
  }

  install() {
    this.installing = true;
    this.dialogState = "installing";
    this.lastStatus = { phase: "download", percent: 0, message: "Starte …" };
    this.draw();
    this.services.toolchain.Install().catch(() => {});
  }

  cancel() {
    this.services.toolchain.Cancel().catch(() => {});
    this.installing = false;
    this.removeChip();
    this.close();
    this.toast.show("Vorbereitung abgebrochen", "info");
  }

  background() {
    this.close();
    this.chip = h("button", { class: "tc-chip", title: "Toolchain-Einrichtung anzeigen",
      onclick: () => {
        this.dialogState = "installing";
        this.open();
      } });
    this.drawChip();
    document.body.append(this.chip);
  }

  drawChip() {
    if (!this.chip) return;
    const p = this.lastStatus.percent;
    this.chip.textContent = "Brumo wird vorbereitet …" + (p >= 0 ? " " + p + "%" : "");
  }

  removeChip() {
    if (this.chip) this.chip.remove();
    this.chip = null;
  }

  progress(s) {
    this.lastStatus = s;
    if (s.phase === "error") {
      this.installing = false;
      this.dialogState = "error";
      this.removeChip();
      this.open();
      return;
    }
    if (isReady(s)) {
      this.installing = false;
      this.dialogState = "done";
      this.removeChip();
      this.close();
      this.toast.show("Brumo ist startklar ✓", "success");
      return;
    }
    if (this.el) this.draw();
    this.drawChip();
  }
}

// run.go and run.build. ctx: {services, tabs, editor, output, vars, status,
// toast, toolchain, jumpToLocation, designerPreview}.
export function runCommands(ctx) {
  const { services, tabs, output, vars, status, toast, toolchain } = ctx;

  const refuseWhileRunning = () => refuseStart(output, toast);

  async function runStop() {
    if (!output.running) {
      toast.show("Es läuft kein Programm.", "info");
      return;
    }
    await output.cancel();
  }

  async function runGo() {
    const tab = tabs.active();
    if (!tab) return;
    if (tab.kind === "designer") {
      if (ctx.designerPreview) ctx.designerPreview(tab);
      return;
    }
    if (refuseWhileRunning()) return;
    if (ctx.reloadFromDisk) await ctx.reloadFromDisk(tab);
    const text = tabs.textOf(tab.state);
    const native = !(vars.isVisible() && !needsNative(text));
    if (native && !(await toolchain.ensureReady())) {
      status.update({ runStatus: "Toolchain nötig" });
      return;
    }
    status.update({ runStatus: "Läuft …" });
    output.beginRun({
      onVariables: (list) => vars.update(list),
      onJump: (path, line, col) => ctx.jumpToLocation(path, line, col),
      originPath: tab.path,
      onFinished: (p) =>
        status.update({
          runStatus: p.cancelled
            ? "⏹ Abgebrochen"
            : p.exit_code === 0
              ? "✓ Erfolgreich (" + p.duration_ms + "ms)"
              : "✗ Fehler (" + p.duration_ms + "ms)",
        }),
    });
    const saved = tab.path && !tab.dirty;
    try {
      if (!native) {
        if (saved) await services.runner.RunFileStreaming(tab.path);
        else await services.runner.RunCodeStreaming(text, tab.path || "");
      } else {
        if (vars.isVisible()) vars.notice(VARS_NATIVE_NOTICE);
        else vars.update(null);
        if (saved) await services.runner.RunBuildFileStreaming(tab.path);
        else await services.runner.RunCodeBuildStreaming(text, tab.path || "");
      }
    } catch (err) {
      status.update({ runStatus: "✗ Konnte nicht ausführen" });
      output.refused(errText(err));
    }
  }

  async function runBuild() {
    const tab = tabs.active();
    if (!tab) return;
    let refusal = null;
    if (tab.kind === "designer") refusal = "Erst »Generieren«, dann die erzeugte .brm-Datei bauen.";
    else if (!tab.path) {
      refusal = "Bitte die Datei zuerst speichern (Strg+S) — dann kannst du das Programm bauen.";
    } else if (tab.dirty) {
      refusal = "Bitte zuerst speichern (Strg+S) — gebaut wird der gespeicherte Stand.";
    } else if (!tab.path.toLowerCase().endsWith(".brm")) {
      refusal = "Nur .brm-Dateien lassen sich zu einem Programm bauen.";
    }
    if (refusal) {
      status.update({ runStatus: "✗ " + refusal });
      toast.show(refusal, "error");
      return;
    }
    if (refuseWhileRunning()) return;
    status.update({ runStatus: "Baut …" });
    output.beginRun({
      onFinished: (p) => {
        if (p.cancelled) status.update({ runStatus: "⏹ Build abgebrochen" });
      },
    });
    let exe;
    try {
      exe = await services.runner.BuildFileToDist(tab.path);
    } catch (err) {
      // A failed build may still have made the dist folder.
      ctx.explorer.refresh();
      status.update({ runStatus: "✗ Build fehlgeschlagen" });
      toast.show("Build fehlgeschlagen — die Fehler stehen in der Ausgabe.", "error");
      // A build that ran ends with its finished event; a refused start has
      // none, and its reason would otherwise show nowhere.
      setTimeout(() => {
        if (output.running) output.refused(errText(err));
      }, REFUSAL_GRACE_MS);
      return;
    }
    ctx.explorer.refresh();
    status.update({ runStatus: "✓ Gebaut: " + distPart(exe) });
    messageDialog({
      title: "Build erfolgreich",
      body: exe,
      primary: {
        label: "Im Ordner anzeigen",
        action: () =>
          services.runner.ShowInFolder(exe).catch((err) =>
            status.update({ runStatus: "✗ Konnte Ordner nicht öffnen: " + errText(err) })),
      },
      secondary: { label: "Schließen" },
    });
  }

  return { runGo, runBuild, runStop };
}
