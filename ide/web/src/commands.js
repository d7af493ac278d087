// The command registry, the window's key dispatcher and the command
// palette.
import { h } from "./dom.js";
import { keyText, matchCommands } from "./lib/keys.js";

export class CommandRegistry {
  constructor() {
    this.commands = new Map();
    // Runs before every command (a key, the palette, a button): what is
    // still pending in a field belongs to the state the command acts on.
    this.beforeRun = () => {};
  }
  // Registering an id again replaces the command but keeps its place.
  register(command) {
    this.commands.set(command.id, command);
  }
  async run(id) {
    const c = this.commands.get(id);
    if (!c) {
      console.warn("Command nicht gefunden: " + id);
      return;
    }
    this.beforeRun();
    await c.run();
  }
  list() {
    return [...this.commands.values()];
  }
  get(id) {
    return this.commands.get(id);
  }
}

// One key-down listener on the window. A key the editor has already
// handled (its own undo, redo, completion …) is not run a second time as a
// command: one key press is one step.
export function installKeyDispatcher(win, registry) {
  win.addEventListener("keydown", (e) => {
    if (e.defaultPrevented) return;
    const text = keyText(e);
    if (!text) return;
    const lower = text.toLowerCase();
    const c = registry.list().find((x) => x.shortcut && x.shortcut.toLowerCase() === lower);
    if (!c) return;
    e.preventDefault();
    registry.run(c.id);
  });
}

export class CommandPalette {
  constructor(registry) {
    this.registry = registry;
    this.input = h("input", { class: "palette-input selectable", placeholder: "Befehl suchen…",
      spellcheck: "false" });
    this.listEl = h("div", { class: "palette-list" });
    this.box = h("div", { class: "palette" }, this.input, this.listEl);
    this.el = h("div", { class: "palette-overlay", hidden: true }, this.box);
    this.items = [];
    this.index = 0;
    this.el.addEventListener("mousedown", (e) => {
      if (e.target === this.el) this.close();
    });
    this.input.addEventListener("input", () => this.filter());
    this.input.addEventListener("keydown", (e) => this.key(e));
  }
  isOpen() {
    return !this.el.hidden;
  }
  open() {
    this.returnFocus = document.activeElement;
    this.el.hidden = false;
    this.input.value = "";
    this.filter();
    this.input.focus();
  }
  close() {
    this.el.hidden = true;
    restoreFocus(this.input, this.returnFocus);
  }
  filter() {
    this.items = matchCommands(this.registry.list(), this.input.value);
    this.index = 0;
    this.draw();
  }
  draw() {
    this.listEl.replaceChildren(
      ...this.items.map((c, i) =>
        h("div", {
          class: "palette-row" + (i === this.index ? " active" : ""),
          "data-id": c.id,
          onmousedown: (e) => {
            e.preventDefault();
            this.pick(i);
          },
        },
        h("span", { class: "palette-title" }, c.title),
        c.shortcut ? h("span", { class: "palette-key" }, c.shortcut) : null),
      ),
    );
    const row = this.listEl.children[this.index];
    if (row && row.scrollIntoView) row.scrollIntoView({ block: "nearest" });
  }
  pick(i) {
    const c = this.items[i];
    this.close();
    if (c) this.registry.run(c.id);
  }
  key(e) {
    listKey(e, this, this.items.length, () => this.draw());
  }
}

// The keys of a palette's list: the arrows move the highlight (stopping at
// the ends), Enter picks, Escape closes. The palette keeps these keys; the
// shortcuts of commands pass on to the window.
export function listKey(e, palette, count, redraw) {
  if (["ArrowDown", "ArrowUp", "Enter", "Escape"].includes(e.key)) e.stopPropagation();
  if (e.key === "ArrowDown" || e.key === "ArrowUp") {
    e.preventDefault();
    const step = e.key === "ArrowDown" ? 1 : -1;
    palette.index = Math.max(0, Math.min(palette.index + step, count - 1));
    redraw();
  } else if (e.key === "Enter") {
    e.preventDefault();
    palette.pick(palette.index);
  } else if (e.key === "Escape") {
    e.preventDefault();
    palette.close();
  }
}

// Gives the focus back to where it was before an overlay took it; a hidden
// input would otherwise keep it, and with it the next key presses.
export function restoreFocus(input, previous) {
  if (document.activeElement !== input) return;
  input.blur();
  if (previous && previous.isConnected && previous.focus) previous.focus();
}
