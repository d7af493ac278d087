// The designer's commands in the shell: generate the partner ".brm" (and
// build and run it for the preview), jump to a handler in it, and carry it
// along when a design is saved under a new name.
import { parseDesign, partnerPath, validateDesign } from "./lib/brmd.js";
import { generateCode } from "./lib/codegen.js";
import { findModuleDeclaration } from "./lib/editing.js";
import { baseName } from "./lib/tabs.js";
import { errText } from "./output.js";
import { refuseStart, VARS_NATIVE_NOTICE } from "./run.js";

// ctx: {services, tabs, registry, output, vars, status, toast, openPath,
// jumpToLocation, newCodeState(text), editor}.
export function designerCommands(ctx) {
  const { services, tabs, output, vars, status, toast } = ctx;

  // Saves the designer tab as the command would; its path, or null.
  async function savedPath(tab) {
    if (tab.path && tab.dirty) {
      await ctx.registry.run("file.save");
      if (tab.dirty) return null;
    }
    if (!tab.path) await ctx.registry.run("file.saveAs");
    // A design saved under another ending has no partner name of its own:
    // the code would overwrite the design itself.
    if (!tab.path || !tab.path.toLowerCase().endsWith(".brmd")) {
      toast.show("Generieren braucht eine gespeicherte .brmd-Datei", "info");
      return null;
    }
    return tab.path;
  }

  // "✓ Generiert" only for a partner file brumo reads without a syntax
  // error; the handler region is the user's and may hold one.
  async function checked(path, text) {
    let answer;
    try {
      answer = await services.linter.CheckCode(text, path);
    } catch (err) {
      const msg = "✗ " + baseName(path) + " geschrieben, aber nicht geprüft: " + errText(err);
      toast.show(msg, "error");
      output.showError(msg);
      return false;
    }
    const first = (answer && answer.diagnostics && answer.diagnostics[0]) || null;
    if (answer && answer.ok) {
      toast.show("✓ Generiert: " + baseName(path));
      return true;
    }
    const where = first ? " (Zeile " + first.line + ", Spalte " + first.column + "): " + first.message : "";
    const msg = "✗ " + baseName(path) + " geschrieben, hat aber einen Syntaxfehler" + where;
    toast.show(msg, "error");
    output.showError(msg);
    return false;
  }

  async function generateFromDesigner(preview) {
    const tab = tabs.active();
    if (!tab || tab.kind !== "designer") return;
    if (preview && refuseStart(output, toast)) return;
    const path = await savedPath(tab);
    if (!path) return;
    const parsed = parseDesign(tabs.textOf(tab.state));
    if (!parsed.ok) {
      toast.show("✗ .brmd fehlerhaft: " + parsed.error, "error");
      return;
    }
    const problems = validateDesign(parsed.doc);
    if (problems.length) {
      toast.show("✗ " + problems[0] + (problems.length > 1 ? " (+" + (problems.length - 1) + " weitere)" : ""),
        "error");
      if (problems.length > 1) {
        output.showError("Generieren nicht möglich:");
        for (const p of problems) output.appendErrorLine("  • " + p);
        output.flush();
      }
      return;
    }
    const partner = partnerPath(path);
    // Handler code typed into the open partner tab and not saved yet is the
    // user's latest: it is carried over rather than replaced by the file's.
    const open = tabs.list().find((t) => t.path === partner);
    let existing = open && open.dirty ? tabs.textOf(open.state) : null;
    if (existing === null) {
      try {
        existing = (await services.files.ReadFile(partner)).content;
      } catch {
        existing = null;
      }
    }
    const code = generateCode(parsed.doc, existing);
    if (!code.ok) {
      toast.show("✗ " + code.error, "error");
      output.showError(code.error);
      return;
    }
    try {
      await services.files.WriteFile(partner, code.text);
    } catch (err) {
      output.showError("Fehler beim Schreiben der .brm: " + errText(err));
      return;
    }
    ctx.explorer.refresh();
    if (open) tabs.replaceState(open.id, ctx.newCodeState(code.text), code.text);
    const clean = await checked(partner, code.text);
    if (!preview) {
      await ctx.openPath(partner, code.text);
      return;
    }
    // A partner brumo cannot read would only fail to build.
    if (!clean) return;
    status.update({ runStatus: "Vorschau baut …" });
    output.beginRun({
      onVariables: (list) => vars.update(list),
      onJump: (p, line, col) => ctx.jumpToLocation(p, line, col),
      originPath: partner,
      onFinished: (p) => status.update({
        runStatus: p.cancelled
          ? "⏹ Vorschau abgebrochen"
          : p.exit_code === 0
            ? "✓ Vorschau beendet (" + p.duration_ms + "ms)"
            : "✗ Vorschau-Fehler (" + p.duration_ms + "ms)",
      }),
    });
    vars.notice(VARS_NATIVE_NOTICE);
    try {
      await services.runner.RunBuildFileStreaming(partner);
    } catch (err) {
      status.update({ runStatus: "✗ Vorschau konnte nicht starten" });
      output.refused(errText(err));
    }
  }

  async function jumpToHandler(name) {
    const tab = tabs.active();
    if (!tab || tab.kind !== "designer" || !tab.path) {
      toast.show("Erst speichern und »Generieren« — dann gibt es die .brm mit dem Handler", "info");
      return;
    }
    const partner = partnerPath(tab.path);
    let content;
    try {
      content = (await services.files.ReadFile(partner)).content;
    } catch {
      toast.show("Noch keine .brm neben dem Entwurf — erst »Generieren« klicken", "info");
      return;
    }
    await ctx.openPath(partner, content);
    // A name ends where no letter (umlauts and ß too), digit or "_" follows.
    const at = findModuleDeclaration(tabs.textOf(tabs.active().state), name);
    if (at) ctx.editor.jumpTo(at.line, at.column);
  }

  // Save as of a design: its handler code goes along to the new name.
  async function copyPartner(oldPath, newPath) {
    const isDesign = (p) => !!p && p.toLowerCase().endsWith(".brmd");
    if (!isDesign(oldPath) || !isDesign(newPath)) return;
    const from = partnerPath(oldPath);
    const to = partnerPath(newPath);
    if (from === to) return;
    let content;
    try {
      content = (await services.files.ReadFile(from)).content;
    } catch {
      return;
    }
    try {
      await services.files.ReadFile(to);
      toast.show("Am Ziel liegt schon eine " + baseName(to) + " — nicht überschrieben", "info");
      return;
    } catch {
      // Nothing there yet: the copy goes ahead.
    }
    try {
      await services.files.WriteFile(to, content);
      toast.show("✓ " + baseName(to) + " (Handler-Code) mitkopiert");
    } catch (err) {
      output.showError("Konnte " + baseName(to) + " nicht mitkopieren: " + errText(err));
    }
  }

  return { generateFromDesigner, jumpToHandler, copyPartner };
}
