// The declarations of a code text: top-level funktion, klasse and fest, and
// the methods of top-level classes.

const DECL = /^\s*(?:teile\s+)?(funktion|klasse|fest)\s+([\p{L}_][\p{L}\p{N}_]*)/u;

// The line with the insides of double-quoted texts and everything from "//"
// on blanked, so that positions stay the same.
export function blankLine(line) {
  let out = "";
  let inText = false;
  for (let i = 0; i < line.length; i++) {
    const ch = line[i];
    if (inText) {
      if (ch === "\\" && i + 1 < line.length) {
        out += "  ";
        i++;
      } else if (ch === '"') {
        out += ch;
        inText = false;
      } else {
        out += " ";
      }
    } else if (ch === '"') {
      out += ch;
      inText = true;
    } else if (ch === "/" && line[i + 1] === "/") {
      out += " ".repeat(line.length - i);
      break;
    } else {
      out += ch;
    }
  }
  return out;
}

// [{name, kind, line, column}] with kind "funktion", "klasse", "fest" or
// "methode"; line and column count from 1, columns in UTF-16 units.
export function parseOutline(text) {
  const entries = [];
  let depth = 0;
  let inClass = false;
  const lines = text.split("\n");
  for (let n = 0; n < lines.length; n++) {
    const line = blankLine(lines[n]);
    const m = DECL.exec(line);
    if (m) {
      const column = m.index + m[0].length - m[2].length + 1;
      const entry = { name: m[2], kind: m[1], line: n + 1, column };
      if (depth === 0) {
        entries.push(entry);
        if (m[1] === "klasse") inClass = true;
      } else if (depth === 1 && inClass && m[1] === "funktion") {
        entries.push({ ...entry, kind: "methode" });
      }
    }
    for (const ch of line) {
      if (ch === "{") depth++;
      else if (ch === "}" && depth > 0 && --depth === 0) inClass = false;
    }
  }
  return entries;
}
