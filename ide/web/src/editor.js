// The code editor: one CodeMirror view that shows the state of the active
// code tab, with the language mode, completion, hover documentation,
// Ctrl-click navigation and the lint of `brumo check`.
import {
  acceptCompletion, autocompletion, closeBrackets, closeBracketsKeymap, completionKeymap,
  snippetCompletion,
} from "@codemirror/autocomplete";
import {
  history, historyKeymap, indentLess, indentMore, redo, standardKeymap, undo,
} from "@codemirror/commands";
import {
  bracketMatching, foldKeymap, HighlightStyle, indentOnInput, LanguageSupport, StreamLanguage,
  syntaxHighlighting,
} from "@codemirror/language";
import { linter, lintGutter } from "@codemirror/lint";
import { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
import { EditorSelection, EditorState } from "@codemirror/state";
import {
  crosshairCursor, drawSelection, dropCursor, EditorView, highlightActiveLine, hoverTooltip,
  keymap, lineNumbers, rectangularSelection, showPanel,
} from "@codemirror/view";
import { Tag, tags } from "@lezer/highlight";
import { h, icon } from "./dom.js";
import { ICONS } from "./icons.js";
import {
  declarationDoc, documentWords, findDeclaration, importedModules, memberContext, wordAt,
} from "./lib/editing.js";
import {
  BUILTINS, copyState, indentFor, KEYWORDS, openBraces, startState, STDLIB_MODULES, token,
} from "./lib/language.js";
import { codePointToUtf16 } from "./lib/columns.js";
import { mapDiagnostics } from "./lib/lint.js";
import { renderMarkup } from "./lib/markup.js";

const builtinTag = Tag.define();
const functionTag = Tag.define();

const brumoLanguage = StreamLanguage.define({
  name: "brumo",
  startState,
  copyState,
  token,
  indent: (state, textAfter, cx) => indentFor(state, textAfter, cx.unit),
  tokenTable: {
    keyword: tags.keyword, atom: tags.atom, null: tags.null, string: tags.string,
    number: tags.number, comment: tags.comment, docComment: tags.docComment,
    operator: tags.operator, punctuation: tags.punctuation, variableName: tags.variableName,
    builtin: builtinTag, function: functionTag,
  },
  languageData: {
    commentTokens: { line: "//", block: { open: "/*", close: "*/" } },
    closeBrackets: { brackets: ["(", "[", "{", '"'] },
    indentOnInput: /^\s*[}\])]$/,
  },
});

const highlight = HighlightStyle.define([
  { tag: tags.keyword, color: "var(--syntax-keyword)", fontWeight: "600" },
  { tag: tags.atom, color: "var(--syntax-bool)" },
  { tag: tags.null, color: "var(--syntax-nil)" },
  { tag: tags.string, color: "var(--syntax-string)" },
  { tag: tags.number, color: "var(--syntax-number)" },
  { tag: tags.comment, color: "var(--syntax-comment)", fontStyle: "italic" },
  { tag: tags.docComment, color: "var(--syntax-doc-comment)", fontStyle: "italic",
    fontWeight: "500" },
  { tag: tags.operator, color: "var(--syntax-operator)" },
  { tag: tags.punctuation, color: "var(--syntax-bracket)" },
  { tag: tags.variableName, color: "var(--syntax-ident)" },
  { tag: [builtinTag, functionTag], color: "var(--syntax-builtin)" },
]);

const SNIPPETS = [
  ["wenn", "Snippet · wenn-Block", "wenn ${bedingung} {\n  ${}\n}"],
  ["wennsonst", "Snippet · wenn/sonst-Block", "wenn ${bedingung} {\n  ${}\n} sonst {\n  ${}\n}"],
  ["solange", "Snippet · solange-Schleife", "solange ${bedingung} {\n  ${}\n}"],
  ["für", "Snippet · für-Schleife", "für ${i} = ${start} bis ${ende} {\n  ${}\n}"],
  ["funktion", "Snippet · Funktionsdefinition", "funktion ${name}(${parameter}) {\n  ${}\n}"],
  ["klasse", "Snippet · Klassendefinition", "klasse ${Name} {\n  ${}\n}"],
  ["versuche", "Snippet · versuche/fange-Block", "versuche {\n  ${}\n} fange ${fehler} {\n  ${}\n}"],
];

// A "}" typed on a blank line before the "}" that the closing of brackets
// already put there: when every "{" is closed, the blank line goes and the
// cursor steps over the existing brace instead of adding a second one.
export function closeBraceOver(view, from, to, text) {
  if (text !== "}" || from !== to) return false;
  const doc = view.state.doc;
  const line = doc.lineAt(from);
  if (line.text.slice(0, from - line.from).trim() !== "") return false;
  const after = /^\s*\}/.exec(doc.sliceString(from, Math.min(doc.length, from + 4096)));
  if (!after || openBraces(doc.toString()) > 0) return false;
  const brace = from + after[0].length - 1;
  const braceLine = doc.lineAt(brace);
  const changes = braceLine.number > line.number && line.number > 1
    ? { from: line.from - 1, to: braceLine.from - 1 }
    : [];
  view.dispatch({
    changes,
    selection: { anchor: view.state.changes(changes).mapPos(brace + 1) },
    scrollIntoView: true,
    userEvent: "input.type",
  });
  return true;
}

const readOnlyNotice = () => ({
  top: true,
  dom: h("div", { class: "cm-readonly-notice" }, icon(ICONS.lock),
    h("span", {}, "Nur lesen: Die Datei ist nicht in UTF-8 gespeichert. „\uFFFD“ steht für " +
      "Zeichen, die die IDE nicht lesen kann; damit keines verloren geht, wird die Datei hier " +
      "weder geändert noch gespeichert.")),
});

const stdlib = new Set(STDLIB_MODULES);
const excludedWords = new Set([...KEYWORDS, ...BUILTINS]);

const markupInfo = (text) => () => renderMarkup(document, h("div", { class: "cm-doc-info" }), text);

const darkBase = EditorView.theme({
  "&": { height: "100%", backgroundColor: "var(--surface-0)", color: "var(--text-primary)",
    fontSize: "var(--editor-font-size, 14px)" },
  ".cm-scroller": { fontFamily: "var(--font-code)", fontVariantLigatures: "none" },
  ".cm-content": { caretColor: "var(--accent)" },
  ".cm-cursor, .cm-dropCursor": { borderLeftColor: "var(--accent)" },
  ".cm-gutters": { backgroundColor: "var(--surface-0)", color: "var(--text-muted)",
    border: "none" },
  ".cm-activeLine": { backgroundColor: "color-mix(in srgb, var(--surface-2) 45%, transparent)" },
  ".cm-activeLineGutter": { backgroundColor: "var(--surface-1)", color: "var(--text-secondary)" },
  "&.cm-focused .cm-selectionBackground, .cm-selectionBackground, ::selection": {
    backgroundColor: "var(--accent-muted)" },
  ".cm-selectionMatch": { backgroundColor: "color-mix(in srgb, var(--accent-muted) 50%, transparent)" },
  ".cm-matchingBracket": { outline: "1px solid var(--border-strong)" },
  ".cm-tooltip": { backgroundColor: "var(--surface-2)", color: "var(--text-primary)",
    border: "1px solid var(--border-strong)" },
  ".cm-tooltip-autocomplete > ul > li[aria-selected]": { backgroundColor: "var(--accent-muted)",
    color: "var(--text-primary)" },
}, { dark: true });

export class EditorController {
  // listener: {onChange(tabId, state), onState(tabId, state), onCursor(line,
  // column), onJump(request), moduleSymbolProvider(module)}; deps:
  // {docs, checkCode(text)}.
  constructor(host, listener, deps) {
    this.listener = listener;
    this.deps = deps;
    this.tabId = null;
    this.extensions = this.buildExtensions();
    this.view = new EditorView({ state: this.createState(""), parent: host });
  }

  // readOnly: a file whose bytes are not UTF-8; a notice above the text
  // says why it cannot be changed.
  createState(text, readOnly = false) {
    const extensions = readOnly
      ? [this.extensions, EditorState.readOnly.of(true), showPanel.of(readOnlyNotice)]
      : this.extensions;
    return EditorState.create({ doc: text, extensions });
  }

  setActiveTab(tabId, state) {
    this.tabId = tabId;
    this.view.setState(state);
    this.reportCursor(state);
    this.view.focus();
  }

  focus() {
    this.view.focus();
  }
  undo() {
    return undo(this.view);
  }
  redo() {
    return redo(this.view);
  }

  jumpTo(line, column) {
    const doc = this.view.state.doc;
    const l = doc.line(Math.min(Math.max(1, line), doc.lines));
    const col = Math.min(Math.max(1, column), l.length + 1);
    const pos = l.from + col - 1;
    this.view.dispatch({ selection: EditorSelection.cursor(pos), scrollIntoView: true });
    this.view.focus();
  }

  // The same with a column in code points, as brumo and the workspace
  // search count them.
  jumpToCodePoints(line, column) {
    const doc = this.view.state.doc;
    const l = doc.line(Math.min(Math.max(1, line), doc.lines));
    this.jumpTo(line, codePointToUtf16(l.text, column));
  }

  reportCursor(state) {
    const head = state.selection.main.head;
    const line = state.doc.lineAt(head);
    this.listener.onCursor(line.number, head - line.from + 1);
  }

  buildExtensions() {
    return [
      lineNumbers(),
      highlightActiveLine(),
      history(),
      drawSelection(),
      dropCursor(),
      rectangularSelection(),
      crosshairCursor(),
      bracketMatching(),
      closeBrackets(),
      autocompletion(),
      indentOnInput(),
      highlightSelectionMatches(),
      EditorView.lineWrapping,
      keymap.of([
        { key: "Tab", run: (v) => acceptCompletion(v) || indentMore(v) },
        { key: "Shift-Tab", run: indentLess },
        ...closeBracketsKeymap, ...standardKeymap, ...historyKeymap, ...searchKeymap,
        ...foldKeymap, ...completionKeymap,
      ]),
      new LanguageSupport(brumoLanguage, [
        syntaxHighlighting(highlight),
        brumoLanguage.data.of({ autocomplete: (ctx) => this.complete(ctx) }),
      ]),
      linter((view) => this.lint(view), { delay: 500 }),
      lintGutter(),
      hoverTooltip((view, pos) => this.hover(view, pos), { hoverTime: 250 }),
      EditorView.inputHandler.of((view, from, to, text) => closeBraceOver(view, from, to, text)),
      EditorView.domEventHandlers({ mousedown: (e, view) => this.ctrlClick(e, view) }),
      darkBase,
      EditorView.updateListener.of((u) => {
        if (u.docChanged) this.listener.onChange(this.tabId, u.state);
        else if (u.selectionSet) this.listener.onState(this.tabId, u.state);
        if (u.docChanged || u.selectionSet) this.reportCursor(u.state);
      }),
    ];
  }

  async complete(ctx) {
    const line = ctx.state.doc.lineAt(ctx.pos);
    const before = line.text.slice(0, ctx.pos - line.from);
    const member = memberContext(before);
    const text = ctx.state.doc.toString();
    if (member) {
      const options = await this.memberOptions(member.module, text);
      if (!options || options.length === 0) return null;
      return { from: line.from + member.from, options, validFor: /^[\p{L}\p{N}_]*$/u };
    }
    const word = ctx.matchBefore(/[\p{L}_][\p{L}\p{N}_]*/u);
    if (!word && !ctx.explicit) return null;
    const builtins = this.deps.docs.builtins;
    const options = [
      ...KEYWORDS.map((k) => ({ label: k, type: "keyword", detail: "Schlüsselwort" })),
      ...BUILTINS.map((b) => ({ label: b, type: "function", detail: "Eingebaut",
        info: builtins.get(b)?.info })),
      ...SNIPPETS.map(([label, detail, tpl]) =>
        snippetCompletion(tpl, { label, detail, type: "text" })),
      ...documentWords(text, excludedWords)
        .filter((w) => !word || w !== word.text)
        .map((w) => ({ label: w, type: "variable", detail: "im Dokument" })),
    ];
    return { from: word ? word.from : ctx.pos, options, validFor: /^[\p{L}\p{N}_]*$/u };
  }

  async memberOptions(module, text) {
    // Every module the documentation lists is a standard module, also one
    // that this page does not name yet.
    if (stdlib.has(module) || this.deps.docs.modules.has(module)) {
      const table = this.deps.docs.modules.get(module);
      if (!table) return null;
      return [...table].map(([name, e]) => ({
        label: name, type: e.kind, detail: "Stdlib · " + module, info: markupInfo(e.text),
      }));
    }
    if (!importedModules(text).has(module)) return null;
    try {
      const symbols = (await this.listener.moduleSymbolProvider(module)) || [];
      return symbols.map((s) => ({
        label: s.name,
        type: s.kind === "klasse" ? "class" : s.kind === "fest" ? "constant" : "function",
        detail: "Modul · " + module,
        info: s.doc ? markupInfo(s.doc) : undefined,
      }));
    } catch {
      return null;
    }
  }

  hoverText(text, w) {
    if (w.module) return this.deps.docs.modules.get(w.module)?.get(w.word)?.text ?? null;
    const b = this.deps.docs.builtins.get(w.word);
    if (b) return b.text;
    return declarationDoc(text, w.word);
  }

  hover(view, pos) {
    const line = view.state.doc.lineAt(pos);
    const w = wordAt(line.text, pos - line.from);
    if (!w) return null;
    const text = this.hoverText(view.state.doc.toString(), w);
    if (!text) return null;
    return {
      pos: line.from + w.from,
      end: line.from + w.to,
      above: true,
      create: () => ({ dom: renderMarkup(document, h("div", { class: "cm-hover-doc" }), text) }),
    };
  }

  ctrlClick(e, view) {
    if (e.button !== 0 || !(e.ctrlKey || e.metaKey)) return false;
    const pos = view.posAtCoords({ x: e.clientX, y: e.clientY });
    if (pos === null) return false;
    const line = view.state.doc.lineAt(pos);
    const w = wordAt(line.text, pos - line.from);
    if (!w) return false;
    if (w.module) {
      e.preventDefault();
      this.listener.onJump({
        kind: stdlib.has(w.module) ? "stdlibModule" : "userModule", modul: w.module,
        symbol: w.word,
      });
      return true;
    }
    const at = findDeclaration(view.state.doc.toString(), w.word, line.from + w.from);
    if (at < 0) return false;
    e.preventDefault();
    view.dispatch({ selection: EditorSelection.cursor(at), scrollIntoView: true });
    view.focus();
    return true;
  }

  async lint(view) {
    const text = view.state.doc.toString();
    if (text.trim() === "") return [];
    let answer;
    try {
      answer = await this.deps.checkCode(text);
    } catch (err) {
      console.log("Linter-Aufruf fehlgeschlagen:", err && err.message);
      return [];
    }
    return mapDiagnostics(text, answer && answer.diagnostics);
  }
}
