// The open documents in tab-bar order with the active one. A tab's text is
// read from its state through textOf, so the manager works with editor
// states and plain ones alike.

export class TabManager {
  constructor(textOf = (state) => state.doc.toString()) {
    this.tabs = [];
    this.activeIndex = -1;
    this.listeners = [];
    this.counter = 0;
    this.textOf = textOf;
  }

  list() {
    return this.tabs;
  }
  active() {
    return this.activeIndex >= 0 ? this.tabs[this.activeIndex] : null;
  }
  activeIndexOrNull() {
    return this.activeIndex >= 0 ? this.activeIndex : null;
  }
  byId(id) {
    return this.tabs.find((t) => t.id === id) || null;
  }

  // readOnly: a file the page cannot hold as it is (not UTF-8); it is
  // shown but never saved over.
  openOrFocus(path, name, state, savedContent, kind = "code", readOnly = false) {
    const i = this.tabs.findIndex((t) => t.path === path);
    if (i >= 0) {
      this.activeIndex = i;
      this.notify();
      return this.tabs[i];
    }
    const tab = {
      id: "tab-" + ++this.counter, kind, path, name, state, savedContent, dirty: false, readOnly,
    };
    this.tabs.push(tab);
    this.activeIndex = this.tabs.length - 1;
    this.notify();
    return tab;
  }

  addNew(state, name = "ohne_titel.brm", kind = "code") {
    const tab = {
      id: "tab-" + ++this.counter, kind, path: null, name, state,
      savedContent: this.textOf(state), dirty: false,
    };
    this.tabs.push(tab);
    this.activeIndex = this.tabs.length - 1;
    this.notify();
    return tab;
  }

  setActive(index) {
    if (index < 0 || index >= this.tabs.length) return;
    this.activeIndex = index;
    this.notify();
  }

  setActiveById(id) {
    const i = this.tabs.findIndex((t) => t.id === id);
    if (i < 0) return false;
    this.setActive(i);
    return true;
  }

  close(id) {
    const i = this.tabs.findIndex((t) => t.id === id);
    if (i < 0) return false;
    this.tabs.splice(i, 1);
    if (this.tabs.length === 0) this.activeIndex = -1;
    else if (i === this.activeIndex) this.activeIndex = Math.min(i, this.tabs.length - 1);
    else if (i < this.activeIndex) this.activeIndex--;
    this.notify();
    return true;
  }

  updateState(id, state) {
    const tab = this.byId(id);
    if (!tab) return;
    tab.state = state;
    const dirty = this.textOf(state) !== tab.savedContent;
    if (dirty !== tab.dirty) {
      tab.dirty = dirty;
      this.notify();
    }
  }

  markSaved(id, path, name) {
    const tab = this.byId(id);
    if (!tab) return;
    tab.path = path;
    tab.name = name;
    tab.savedContent = this.textOf(tab.state);
    tab.dirty = false;
    this.notify();
  }

  // Marks the tab saved with the content that was written, unless its text
  // changed during the write.
  markWritten(id, content) {
    const tab = this.byId(id);
    if (!tab) return false;
    tab.savedContent = content;
    const dirty = this.textOf(tab.state) !== content;
    const changed = dirty !== tab.dirty;
    tab.dirty = dirty;
    if (changed) this.notify();
    return !dirty;
  }

  updatePath(id, path, name) {
    const tab = this.byId(id);
    if (!tab) return;
    tab.path = path;
    tab.name = name;
    this.notify();
  }

  replaceState(id, state, savedContent) {
    const tab = this.byId(id);
    if (!tab) return;
    tab.state = state;
    tab.savedContent = savedContent;
    tab.dirty = false;
    this.notify();
  }

  subscribe(listener) {
    this.listeners.push(listener);
    return () => {
      this.listeners = this.listeners.filter((l) => l !== listener);
    };
  }

  notify() {
    for (const l of this.listeners.slice()) l(this);
  }
}

// The file name of a path: the part after its last "/" or "\".
export function baseName(path) {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

// The folder of a path: the text before its last "/" or "\" when that is
// not at the start, else null.
export function folderOf(path) {
  const i = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return i > 0 ? path.slice(0, i) : null;
}

// Whether path equals dir or lies below it. Paths are compared exactly: on
// Linux "x.brm" and "X.brm" are two files, and a tab that followed the other
// one's rename would save over it.
export function sameOrBelow(path, dir) {
  return path === dir || path.startsWith(dir + "/") || path.startsWith(dir + "\\");
}

// The new path of a tab's path after the renames [{oldPath, newPath}], or
// null when no rename touches it.
export function renamedPath(path, pairs) {
  for (const { oldPath, newPath } of pairs) {
    if (sameOrBelow(path, oldPath)) return newPath + path.slice(oldPath.length);
  }
  return null;
}

// The message of a name typed into an explorer dialog, or null when fine.
export function validateName(raw) {
  const name = raw.trim();
  if (name === "") return "Name darf nicht leer sein";
  if (name.includes("/") || name.includes("\\")) return "Name darf keine Pfad-Trenner enthalten";
  // A zero byte would end the name where the system reads it.
  if (name === "." || name === ".." || name.includes("\0")) return "Ungültiger Name";
  return null;
}

// The pieces of a line with every case-insensitive occurrence of query
// marked, found from left to right without overlapping: [{text, mark}].
export function markOccurrences(line, query) {
  if (query === "") return [{ text: line, mark: false }];
  const re = new RegExp(query.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "giu");
  const out = [];
  let at = 0;
  for (const m of line.matchAll(re)) {
    if (m.index > at) out.push({ text: line.slice(at, m.index), mark: false });
    out.push({ text: m[0], mark: true });
    at = m.index + m[0].length;
  }
  if (at < line.length || out.length === 0) out.push({ text: line.slice(at), mark: false });
  return out;
}
