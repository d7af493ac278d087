// The word sets of the language and the line tokenizer of the editor. The
// tokenizer works on CodeMirror's StringStream interface with two flags of
// state, so that highlighting after an edit restarts near the edit.

export const KEYWORDS = [
  "nimm", "fest", "wahr", "falsch", "nichts", "wenn", "sonst", "sonstwenn", "solange", "für",
  "bis", "schritt", "wiederhole", "in", "springe", "weiter", "prüfe", "fall", "standard",
  "funktion", "gib", "nutze", "teile", "und", "oder", "nicht", "div", "versuche", "fange", "wirf",
  "klasse", "neu", "dies", "erbt", "super", "öffentlich", "privat",
];

export const BUILTINS = [
  "sag", "frage", "länge", "bytes_länge", "zeichen_länge", "typ", "doku", "als_ganz",
  "als_komma", "als_dezimal", "als_dezimal_exakt", "als_text", "als_wahrheit", "runden",
  "aufrunden", "abrunden", "abschneiden", "fast_gleich", "kopiere", "füge_hinzu",
  "entferne_letztes", "schluessel",
];

export const TYPE_NAMES = [
  "Ganz", "Komma", "Dezimal", "Text", "Wahrheit", "Nichts", "Liste", "Karte", "Bereich",
  "Funktion", "Klasse", "Modul", "Typ", "Geld", "Zeit", "Bytes", "Antwort",
];

export const STDLIB_MODULES = [
  "mathe", "zufall", "liste", "text", "geld", "datei", "json", "pfad", "umgebung", "hash",
  "regex", "csv", "zeit", "prozess", "bytes", "netz", "bild", "db", "pack", "wert", "gui",
  "klang", "grafik",
];

const keywordSet = new Set(KEYWORDS);
const builtinSet = new Set(BUILTINS);
const typeSet = new Set(TYPE_NAMES);

const OPERATORS = ["??=", "??", "?.", "...", "..", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/="];
const SINGLE_OPERATORS = "+-*/%^=<>!";
const PUNCTUATION = "(){}[],:;.";
const WORD_START = /[\p{L}_]/u;
const WORD_CHAR = /[\p{L}\p{N}_]/u;

// depth: brackets opened and not yet closed before the current position.
export function startState() {
  return { inBlockComment: false, inTripleText: false, depth: 0 };
}

export function copyState(s) {
  return { inBlockComment: s.inBlockComment, inTripleText: s.inTripleText, depth: s.depth };
}

// The indentation of a line: one unit per open bracket before it, one less
// when the line starts with a closing bracket.
export function indentFor(state, textAfter, unit) {
  const closing = /^\s*[}\])]/.test(textAfter) ? 1 : 0;
  return Math.max(0, state.depth - closing) * unit;
}

// Open "{" not yet closed in the text, outside texts and comments.
export function openBraces(text) {
  let depth = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === "/" && text[i + 1] === "/") {
      const end = text.indexOf("\n", i);
      i = end < 0 ? text.length : end;
    } else if (c === "/" && text[i + 1] === "*") {
      const end = text.indexOf("*/", i + 2);
      i = end < 0 ? text.length : end + 1;
    } else if (text.startsWith('"""', i)) {
      const end = text.indexOf('"""', i + 3);
      i = end < 0 ? text.length : end + 2;
    } else if (c === '"') {
      for (i++; i < text.length && text[i] !== '"' && text[i] !== "\n"; i++) {
        if (text[i] === "\\") i++;
      }
    } else if (c === "{") depth++;
    else if (c === "}") depth--;
  }
  return depth;
}

function number(stream) {
  const rest = stream.string.slice(stream.pos);
  let m = /^0[xX][0-9a-fA-F_]+|^0[bB][01_]+|^0[oO][0-7_]+/.exec(rest);
  if (m) {
    stream.pos += m[0].length;
    return true;
  }
  m = /^[0-9][0-9_]*(\.[0-9][0-9_]*)?([eE][+-]?[0-9]+)?/.exec(rest);
  if (!m) return false;
  stream.pos += m[0].length;
  // A trailing "f" belongs to the number ("2f"); "2fx" is "2f" and "x".
  if (stream.string[stream.pos] === "f") stream.pos++;
  return true;
}

// One token: returns its style name ("keyword", "atom", "null", "string",
// "number", "comment", "docComment", "operator", "punctuation",
// "variableName", "function", "builtin") or null for skipped text.
export function token(stream, state) {
  if (state.inBlockComment) {
    if (stream.skipTo("*/")) {
      stream.pos += 2;
      state.inBlockComment = false;
    } else stream.skipToEnd();
    return "comment";
  }
  if (state.inTripleText) {
    const end = stream.string.indexOf('"""', stream.pos);
    if (end >= 0) {
      stream.pos = end + 3;
      state.inTripleText = false;
    } else stream.skipToEnd();
    return "string";
  }
  if (stream.eatSpace()) return null;
  if (stream.match("///")) {
    stream.skipToEnd();
    return "docComment";
  }
  if (stream.match("/*")) {
    if (stream.skipTo("*/")) stream.pos += 2;
    else {
      stream.skipToEnd();
      state.inBlockComment = true;
    }
    return "comment";
  }
  if (stream.match("//")) {
    stream.skipToEnd();
    return "comment";
  }
  if (stream.match('"""')) {
    const end = stream.string.indexOf('"""', stream.pos);
    if (end >= 0) stream.pos = end + 3;
    else {
      stream.skipToEnd();
      state.inTripleText = true;
    }
    return "string";
  }
  if (stream.eat('"')) {
    while (!stream.eol()) {
      const ch = stream.next();
      if (ch === "\\") stream.next();
      else if (ch === '"') break;
    }
    return "string";
  }
  if (/[0-9]/.test(stream.peek()) && number(stream)) return "number";
  const ch = stream.peek();
  if (WORD_START.test(ch)) {
    let word = "";
    while (!stream.eol() && WORD_CHAR.test(stream.peek())) word += stream.next();
    if (word === "wahr" || word === "falsch") return "atom";
    if (word === "nichts") return "null";
    if (keywordSet.has(word)) return "keyword";
    if (builtinSet.has(word)) return "builtin";
    if (typeSet.has(word)) return "atom";
    // A name that is called is drawn like a built-in.
    if (/^\s*\(/.test(stream.string.slice(stream.pos))) return "function";
    return "variableName";
  }
  for (const op of OPERATORS) {
    if (stream.match(op)) return "operator";
  }
  stream.next();
  if (SINGLE_OPERATORS.includes(ch)) return "operator";
  if ("([{".includes(ch)) state.depth++;
  else if (")]}".includes(ch)) state.depth = Math.max(0, state.depth - 1);
  if (PUNCTUATION.includes(ch)) return "punctuation";
  return null;
}
