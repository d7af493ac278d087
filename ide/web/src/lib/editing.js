// Text logic of the editor that needs no editor: words under positions,
// module members before the cursor, documentation comments and
// declarations in the document.

const WORD_CHAR = /[\p{L}\p{N}_]/u;

function escapeRegExp(s) {
  return s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

// The word of letters, digits and "_" around offset pos of line text:
// {from, to, word, module} with module the word before a directly
// preceding "." (or null); null when there is no word or it starts with a
// digit.
export function wordAt(text, pos) {
  let from = pos;
  let to = pos;
  while (from > 0 && WORD_CHAR.test(text[from - 1])) from--;
  while (to < text.length && WORD_CHAR.test(text[to])) to++;
  if (from === to) return null;
  const word = text.slice(from, to);
  if (/^[0-9]/.test(word)) return null;
  let module = null;
  if (text[from - 1] === ".") {
    let m = from - 1;
    while (m > 0 && WORD_CHAR.test(text[m - 1])) m--;
    if (m < from - 1) module = text.slice(m, from - 1);
  }
  return { from, to, word, module };
}

// The member context of the text before the cursor: {module, partial}
// when it ends with a word, "." and an optional partial word; the module
// is the word before the first ".".
export function memberContext(before) {
  const m = /([\p{L}_][\p{L}\p{N}_]*)\.([\p{L}\p{N}_]*)$/u.exec(before);
  if (!m) return null;
  return { module: m[1], partial: m[2], from: before.length - m[2].length };
}

// The modules the document imports with a line "nutze NAME".
export function importedModules(text) {
  const out = new Set();
  for (const m of text.matchAll(/^\s*nutze\s+([\p{L}_][\p{L}\p{N}_]*)/gmu)) out.add(m[1]);
  return out;
}

// Every distinct word of the text that is not in the excluded set.
export function documentWords(text, excluded) {
  const out = [];
  const seen = new Set();
  for (const m of text.matchAll(/[\p{L}_][\p{L}\p{N}_]*/gu)) {
    const w = m[0];
    if (seen.has(w) || excluded.has(w)) continue;
    seen.add(w);
    out.push(w);
  }
  return out;
}

// The "///" documentation of the first declaration of name (funktion,
// klasse, nimm, fest, in that order) that has one, or null.
export function declarationDoc(text, name) {
  const lines = text.split("\n");
  for (const kw of ["funktion", "klasse", "nimm", "fest"]) {
    const re = new RegExp("(^|[^\\p{L}\\p{N}_])" + kw + "\\s+" + escapeRegExp(name) +
      "(?![\\p{L}\\p{N}_])", "u");
    for (let n = 0; n < lines.length; n++) {
      if (!re.test(lines[n])) continue;
      const doc = [];
      for (let k = n - 1; k >= 0; k--) {
        const l = lines[k].replace(/\s+$/, "");
        if (!l.startsWith("///")) break;
        doc.unshift(l.slice(3).replace(/^ /, ""));
      }
      if (doc.length > 0) return doc.join("\n");
    }
  }
  return null;
}

// The offset of the first declaration of name in text whose name does not
// start at skipAt, or -1.
export function findDeclaration(text, name, skipAt = -1) {
  const re = new RegExp("(?<![\\p{L}\\p{N}_])(?:funktion|klasse|nimm|fest)\\s+(" +
    escapeRegExp(name) + ")(?![\\p{L}\\p{N}_])", "gu");
  for (const m of text.matchAll(re)) {
    const at = m.index + m[0].length - name.length;
    if (at !== skipAt) return at;
  }
  return -1;
}

// {line, column} (from 1) of a module's declaration of name, with an
// optional "teile" before it, or null.
export function findModuleDeclaration(text, name) {
  const re = new RegExp("(?:teile\\s+)?(?:funktion|klasse|nimm|fest)\\s+(" + escapeRegExp(name) +
    ")(?![\\p{L}\\p{N}_])", "u");
  const m = re.exec(text);
  if (!m) return null;
  const at = m.index + m[0].length - name.length;
  const lineStart = text.lastIndexOf("\n", at - 1) + 1;
  const line = text.slice(0, at).split("\n").length;
  return { line, column: at - lineStart + 1 };
}
