// The output panel: streamed standard output and error with colours,
// virtual scrolling over millions of lines, clickable error locations, the
// input row for `frage` and the live-output viewer's banner.
import { h, icon } from "./dom.js";
import { ICONS } from "./icons.js";
import { newAnsiState, parseAnsiLine } from "./lib/ansi.js";
import { jumpPath, parseErrorLocation } from "./lib/locations.js";

export const STORE_LIMIT = 1_000_000;
export const STORE_CUT_AT = 2_000_000;
const FLUSH_MS = 50;
const OVERSCAN = 10;
const DEFAULT_LINE_HEIGHT = 18;
const BOTTOM_THRESHOLD = 50;
const MAX_SCROLL_HEIGHT = 16_000_000;
const VIEWER_POLL_MS = 1500;
const VIEWER_ALIVE_MS = 3000;
const INPUT_FLASH_MS = 220;
// Characters of a line that are drawn; the rest of a longer line stays in
// the store (copying takes it whole). A line of 30 MB drawn whole froze the
// page for most of a minute and grew the web process by gigabytes.
export const DRAW_LIMIT = 10_000;

// The pieces of a line to draw, cut to DRAW_LIMIT characters:
// [{text, cls}] and whether it was cut.
export function drawnPieces(line) {
  const pieces = line.segments || [{ text: line.text, cls: "" }];
  if (line.text.length <= DRAW_LIMIT) return { pieces, cut: false };
  const out = [];
  let room = DRAW_LIMIT;
  for (const p of pieces) {
    if (room <= 0) break;
    out.push(p.text.length <= room ? p : { text: p.text.slice(0, room), cls: p.cls });
    room -= p.text.length;
  }
  return { pieces: out, cut: true };
}

// The text in which error locations are looked for: a location stands at
// the start or in a short line, and a huge line is not searched each frame.
const locationText = (text) => (text.length > DRAW_LIMIT ? text.slice(0, DRAW_LIMIT) : text);

// Cuts the store to its last STORE_LIMIT lines once it holds more than
// STORE_CUT_AT.
export function cutStore(lines) {
  return lines.length > STORE_CUT_AT ? lines.slice(lines.length - STORE_LIMIT) : lines;
}

// A pasted text for the one-line input row: each line break one blank.
export function flattenPaste(text) {
  return text.replace(/\r\n|\r|\n/g, " ");
}

// The range of lines to draw: {first, last (exclusive), rowHeight}. A
// scroll position left over from more lines (a longer run, a cut store)
// counts as the end of these: past the last line nothing would be drawn
// and the spacer above would keep the old height.
export function visibleRange(count, lineHeight, scrollTop, clientHeight) {
  const total = count * lineHeight;
  const r = total > MAX_SCROLL_HEIGHT ? (lineHeight * MAX_SCROLL_HEIGHT) / total : lineHeight;
  const top = Math.min(scrollTop, Math.max(0, count * r - clientHeight));
  const first = Math.min(count, Math.max(0, Math.floor(top / r) - OVERSCAN));
  const last = Math.min(count, Math.ceil((top + clientHeight) / r) + OVERSCAN);
  return { first, last, rowHeight: r, scaled: r !== lineHeight };
}

export class OutputPanel {
  constructor(services) {
    this.services = services;
    this.lines = [];
    this.pending = [];
    this.flushTimer = null;
    this.lineHeight = DEFAULT_LINE_HEIGHT;
    this.measured = false;
    this.renderPending = false;
    this.followBottom = true;
    this.userScrolledUp = false;
    this.lastScrollTop = 0;
    this.empty = true;
    this.callbacks = {};
    this.originPath = null;
    this.externalActive = false;
    this.inputPending = false;
    this.ansiStdout = newAnsiState();
    this.ansiStderr = newAnsiState();
    this.hidden = false;
    this.maximized = false;
    this.running = false;
    this.build();
    this.subscribe();
  }

  build() {
    const hb = (name, title, fn, cls = "") =>
      h("button", { class: "op-btn " + cls, title, onclick: fn }, icon(ICONS[name]));
    this.cancelBtn = hb("stop", "Programm abbrechen (Esc)", () => this.cancel(), "op-cancel");
    this.cancelBtn.hidden = true;
    this.viewerBtn = hb("browser", "In Browser öffnen (für 2. Monitor)", () => this.openViewer());
    this.maxBtn = hb("maximise", "Ausgabe vergrößern (Editor bleibt sichtbar)", () =>
      this.toggleMaximize());
    this.hideBtn = hb("collapse", "Ausgabe ausblenden", () => this.toggleHidden());
    this.statusEl = h("span", { class: "op-status" }, "—");
    this.header = h("div", { class: "op-header" }, h("span", { class: "op-title" }, "Ausgabe"),
      this.statusEl, h("div", { class: "op-spacer" }), this.cancelBtn, this.viewerBtn, this.maxBtn,
      this.hideBtn);
    this.emptyEl = h("div", { class: "op-empty" },
      "Noch nichts ausgeführt. Drücke F5 oder klick ▶ in der Seitenleiste.");
    this.topSpacer = h("div", { class: "op-spacer-top" });
    this.linesEl = h("div", { class: "op-lines" });
    this.bottomSpacer = h("div", { class: "op-spacer-bottom" });
    this.scroll = h("div", { class: "op-scroll selectable" }, this.topSpacer, this.linesEl,
      this.bottomSpacer);
    this.scroll.hidden = true;
    this.body = h("div", { class: "op-body" }, this.emptyEl, this.scroll);
    this.banner = h("div", { class: "op-external-banner" },
      "Ausgabe läuft im externen Fenster. Schließe das Fenster um wieder hier zu lesen.");
    this.input = h("input", { class: "op-input selectable", spellcheck: "false",
      placeholder: "Eingabe (Enter zum Senden, Esc zum Abbrechen)" });
    this.inputRow = h("div", { class: "op-input-row" }, h("span", { class: "op-prompt" }, "›"),
      this.input);
    this.hideInput();
    this.el = h("div", { class: "output-panel" }, this.header, this.banner, this.body,
      this.inputRow);

    this.scroll.addEventListener("scroll", () => this.onScroll());
    this.scroll.addEventListener("wheel", (e) => {
      if (e.deltaY < 0) this.userScrolledUp = true;
    }, { passive: true });
    this.linesEl.addEventListener("click", (e) => this.onLineClick(e));
    this.scroll.addEventListener("copy", (e) => this.onCopy(e));
    if (typeof ResizeObserver !== "undefined") {
      new ResizeObserver(() => this.requestRender()).observe(this.scroll);
    }
    this.input.addEventListener("keydown", (e) => this.onInputKey(e));
    this.input.addEventListener("paste", (e) => this.onPaste(e));
  }

  subscribe() {
    const s = this.services;
    s.on("brumo:stdout-batch", (p) => this.queueAll(p && p.lines, "stdout"));
    s.on("brumo:stderr-batch", (p) => this.queueAll(p && p.lines, "stderr"));
    s.on("brumo:input-requested", () => {
      this.inputPending = true;
      if (!this.externalActive) this.showInput();
    });
    s.on("brumo:input-consumed", () => {
      this.inputPending = false;
      this.hideInput();
    });
    s.on("brumo:variables", (p) => {
      if (this.callbacks.onVariables) this.callbacks.onVariables((p && p.vars) || []);
    });
    s.on("brumo:finished", (p) => this.finished(p || {}));
  }

  startViewerPoll() {
    const poll = async () => {
      let alive = false;
      try {
        alive = (await this.services.outputweb.IsViewerAliveWithin(VIEWER_ALIVE_MS)) === true;
      } catch {
        alive = false;
      }
      this.setExternal(alive);
    };
    poll();
    this.viewerTimer = setInterval(poll, VIEWER_POLL_MS);
  }

  setExternal(active) {
    if (active === this.externalActive) return;
    this.externalActive = active;
    this.el.classList.toggle("output-external-active", active);
    if (active) this.hideInput();
    else if (this.inputPending) this.showInput();
  }

  async openViewer() {
    try {
      const url = await this.services.outputweb.Open();
      this.viewerBtn.title = "Geöffnet — " + url;
      this.viewerBtn.classList.add("active");
    } catch (err) {
      this.appendErrorLine("Browser-Modus fehlgeschlagen: " + errText(err));
    }
  }

  cancel() {
    return this.services.runner.Cancel().catch(() => {});
  }

  // Run lifecycle.
  beginRun(callbacks = {}) {
    this.ansiStdout = newAnsiState();
    this.ansiStderr = newAnsiState();
    this.clearStore();
    this.callbacks = callbacks;
    this.originPath = callbacks.originPath ?? null;
    this.followBottom = true;
    this.userScrolledUp = false;
    this.lastScrollTop = 0;
    this.hideInput();
    this.inputPending = false;
    this.cancelBtn.hidden = false;
    this.running = true;
    this.statusEl.textContent = "⏳ läuft …";
    if (this.hidden) this.toggleHidden();
  }

  // A start the back end refused: no finished event follows, so the run
  // ends here with the refusal shown.
  refused(text) {
    this.running = false;
    this.cancelBtn.hidden = true;
    this.hideInput();
    this.inputPending = false;
    this.queue({ text, kind: "stderr", segments: null });
    this.flush();
    this.statusEl.textContent = "✗";
  }

  // A message of the IDE's own (a failed save, a design that cannot be
  // generated): it replaces the panel's text, but while a program runs it
  // goes below the program's output, which keeps its stop button and input
  // row.
  showError(text) {
    if (this.running) {
      this.appendErrorLine(text);
      return;
    }
    this.clearStore();
    this.cancelBtn.hidden = true;
    this.queue({ text, kind: "stderr", segments: null });
    this.flush();
    this.statusEl.textContent = "✗";
  }

  appendErrorLine(text) {
    this.queue({ text, kind: "stderr", segments: null });
  }

  finished(p) {
    this.running = false;
    this.flush();
    this.hideInput();
    this.inputPending = false;
    this.cancelBtn.hidden = true;
    const head = p.cancelled
      ? "⏹ abgebrochen"
      : p.exit_code === 0
        ? "✓ erfolgreich"
        : "✗ Fehler (Exit " + p.exit_code + ")";
    this.statusEl.textContent = head + " · " + p.duration_ms + "ms";
    const cb = this.callbacks;
    if (cb.onFinished) cb.onFinished(p);
    this.callbacks = { onJump: cb.onJump };
  }

  // Clears the store and the view: the drawn lines, both spacers and the
  // scroll position go at once, so that no scroll event of the old height
  // decides whether the next lines are followed.
  clearStore() {
    clearTimeout(this.flushTimer);
    this.flushTimer = null;
    this.lines = [];
    this.pending = [];
    this.emptyEl.hidden = true;
    this.empty = false;
    this.scroll.hidden = false;
    this.linesEl.replaceChildren();
    this.topSpacer.style.height = "0px";
    this.bottomSpacer.style.height = "0px";
    this.scroll.scrollTop = 0;
    this.lastScrollTop = 0;
    this.measured = false;
    this.requestRender();
  }

  // Lines.
  queueAll(lines, kind) {
    for (const text of lines || []) {
      const state = kind === "stdout" ? this.ansiStdout : this.ansiStderr;
      const parsed = parseAnsiLine(String(text), state);
      this.queue({ text: parsed.text, kind, segments: parsed.segments });
    }
  }

  queue(line) {
    this.pending.push(line);
    if (!this.flushTimer) this.flushTimer = setTimeout(() => this.flush(), FLUSH_MS);
  }

  flush() {
    clearTimeout(this.flushTimer);
    this.flushTimer = null;
    if (this.empty) {
      this.empty = false;
      this.emptyEl.hidden = true;
      this.scroll.hidden = false;
    }
    if (this.pending.length === 0) return;
    for (const l of this.pending) this.lines.push(l);
    this.pending = [];
    this.lines = cutStore(this.lines);
    this.requestRender();
  }

  requestRender() {
    if (this.renderPending) return;
    this.renderPending = true;
    requestAnimationFrame(() => {
      this.renderPending = false;
      this.render();
    });
  }

  measure() {
    const probe = h("div", { class: "op-line" }, "X");
    this.linesEl.replaceChildren(probe);
    const height = probe.getBoundingClientRect().height;
    this.lineHeight = height > 0 ? height : DEFAULT_LINE_HEIGHT;
    this.measured = true;
  }

  render() {
    if (this.scroll.hidden) return;
    if (!this.measured) this.measure();
    const n = this.lines.length;
    const { first, last, rowHeight, scaled } = visibleRange(n, this.lineHeight,
      this.scroll.scrollTop, this.scroll.clientHeight);
    this.topSpacer.style.height = first * rowHeight + "px";
    this.bottomSpacer.style.height = Math.max(0, n - last) * rowHeight + "px";
    const nodes = [];
    for (let i = first; i < last; i++) nodes.push(this.drawLine(this.lines[i], i, scaled, rowHeight));
    this.linesEl.replaceChildren(...nodes);
    if (this.followBottom && !this.userScrolledUp) {
      const target = this.scroll.scrollHeight - this.scroll.clientHeight;
      if (Math.abs(this.scroll.scrollTop - target) > 0.5) this.scroll.scrollTop = target;
    }
  }

  drawLine(line, index, scaled, rowHeight) {
    const el = h("div", { class: "op-line op-line-" + line.kind, "data-index": index });
    const { pieces, cut } = drawnPieces(line);
    for (const s of pieces) el.append(s.cls ? h("span", { class: s.cls }, s.text) : s.text);
    if (cut) {
      el.append(h("span", {
        class: "op-cut",
        title: "Die Zeile ist zu lang, um sie ganz zu zeigen. Kopieren nimmt sie vollständig.",
      }, " … gekürzt: " + line.text.length.toLocaleString("de-DE") + " Zeichen"));
    }
    el.append("\n");
    if (line.kind === "stderr" && parseErrorLocation(locationText(line.text))) {
      el.classList.add("op-jump");
      el.title = "Klick: im Editor zur Fehlerstelle springen";
    }
    if (scaled) {
      el.style.height = rowHeight + "px";
      el.style.lineHeight = rowHeight + "px";
      el.style.overflow = "hidden";
    }
    return el;
  }

  onScroll() {
    const s = this.scroll;
    const atBottom = s.scrollHeight - s.scrollTop - s.clientHeight < BOTTOM_THRESHOLD;
    this.followBottom = atBottom;
    if (atBottom && s.scrollTop > this.lastScrollTop) this.userScrolledUp = false;
    this.lastScrollTop = s.scrollTop;
    this.requestRender();
  }

  onLineClick(e) {
    const el = e.target.closest(".op-jump");
    if (!el) return;
    const line = this.lines[Number(el.dataset.index)];
    const loc = line && parseErrorLocation(locationText(line.text));
    if (!loc || !this.callbacks.onJump) return;
    this.callbacks.onJump(jumpPath(loc, this.originPath), loc.line, loc.column);
  }

  // Copying a selection that touches a cut line takes the selected lines
  // whole from the store, not as drawn.
  onCopy(e) {
    const sel = window.getSelection();
    if (!sel || sel.rangeCount === 0 || sel.isCollapsed || !e.clipboardData) return;
    const range = sel.getRangeAt(0);
    const indexAt = (node, offset) => {
      let el = node.nodeType === 1 ? node : node.parentElement;
      if (el === this.linesEl) el = this.linesEl.children[Math.min(offset, el.children.length - 1)];
      const row = el && el.closest(".op-line");
      return row && this.linesEl.contains(row) ? Number(row.dataset.index) : null;
    };
    const first = indexAt(range.startContainer, range.startOffset);
    const last = indexAt(range.endContainer, range.endOffset);
    if (first === null || last === null) return;
    const lines = this.lines.slice(first, last + 1);
    if (!lines.some((l) => l.text.length > DRAW_LIMIT)) return;
    e.clipboardData.setData("text/plain", lines.map((l) => l.text).join("\n"));
    e.preventDefault();
  }

  // Input row.
  hideInput() {
    this.inputRow.hidden = true;
    // A hidden field must not keep the focus and the keys after it.
    if (document.activeElement === this.input) this.input.blur();
  }

  showInput() {
    this.inputRow.hidden = false;
    this.input.value = "";
    this.input.disabled = false;
    this.input.focus();
  }

  async onInputKey(e) {
    if (e.key !== "Escape" && e.key !== "Enter") return;
    e.stopPropagation();
    if (e.key === "Escape") {
      e.preventDefault();
      this.services.runner.Cancel().catch(() => {});
      return;
    }
    if (e.key !== "Enter") return;
    e.preventDefault();
    const text = this.input.value;
    this.input.value = "";
    this.hideInput();
    this.queue({ text, kind: "echo", segments: null });
    this.flush();
    try {
      await this.services.runner.SendInput(text);
    } catch (err) {
      this.appendErrorLine("Eingabe-Fehler: " + errText(err));
    }
  }

  onPaste(e) {
    const text = e.clipboardData ? e.clipboardData.getData("text") : "";
    if (!/[\r\n]/.test(text)) return;
    e.preventDefault();
    const one = flattenPaste(text);
    const el = this.input;
    const start = el.selectionStart;
    el.value = el.value.slice(0, start) + one + el.value.slice(el.selectionEnd);
    el.selectionStart = el.selectionEnd = start + one.length;
    this.inputRow.classList.add("op-flash");
    setTimeout(() => this.inputRow.classList.remove("op-flash"), INPUT_FLASH_MS);
  }

  // Visibility.
  isHidden() {
    return this.hidden;
  }
  toggleHidden() {
    this.hidden = !this.hidden;
    if (this.hidden) this.maximized = false;
    this.applyLayout();
  }
  toggleMaximize() {
    this.maximized = !this.maximized;
    if (this.maximized) this.hidden = false;
    this.applyLayout();
  }
  applyLayout() {
    const main = this.el.closest(".main");
    if (main) {
      main.classList.toggle("output-hidden", this.hidden);
      main.classList.toggle("output-max", this.maximized);
    }
    this.hideBtn.textContent = this.hidden ? "▴" : "▾";
    this.hideBtn.title = this.hidden ? "Ausgabe einblenden" : "Ausgabe ausblenden";
    this.maxBtn.textContent = this.maximized ? "🗗" : "⛶";
    this.maxBtn.title = this.maximized
      ? "Auf normale Größe zurück"
      : "Ausgabe vergrößern (Editor bleibt sichtbar)";
    this.requestRender();
  }
}

export function errText(err) {
  return err && err.message !== undefined ? err.message : String(err);
}

// The splitter between editor and output: dragging sets --output-height,
// a double click resets it.
export function outputSplitter(main) {
  const el = h("div", { class: "splitter", title: "Ziehen zum Größe ändern" });
  el.addEventListener("mousedown", (e) => {
    e.preventDefault();
    const move = (ev) => {
      const r = main.getBoundingClientRect();
      const hgt = Math.min(Math.max(r.bottom - ev.clientY, 60), r.height - 80);
      main.style.setProperty("--output-height", hgt + "px");
    };
    const up = () => {
      window.removeEventListener("mousemove", move);
      window.removeEventListener("mouseup", up);
    };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", up);
  });
  el.addEventListener("dblclick", () => main.style.setProperty("--output-height", "200px"));
  return el;
}
