// Findings of `brumo check` as editor diagnostics. brumo counts columns in
// code points; the ranges here are UTF-16 offsets of the document.
import { codePointToUtf16 } from "./columns.js";

function clamp(v, lo, hi) {
  return Math.min(Math.max(v, lo), hi);
}

// lines: the document's lines; starts: the offset of each line's start.
export function lineStarts(lines) {
  const starts = [];
  let off = 0;
  for (const l of lines) {
    starts.push(off);
    off += l.length + 1;
  }
  return starts;
}

// [{from, to, severity: "error", message, source}] for the answer's
// diagnostics on text.
export function mapDiagnostics(text, diagnostics) {
  if (text.trim() === "") return [];
  const lines = text.split("\n");
  const starts = lineStarts(lines);
  const docLength = text.length;
  const out = [];
  for (const d of diagnostics || []) {
    const lineNo = clamp(Number(d.line) || 0, 1, lines.length);
    const line = lines[lineNo - 1];
    const col = clamp(codePointToUtf16(line, Number(d.column) || 0), 1, line.length + 1);
    const from = starts[lineNo - 1] + col - 1;
    const endLineNo = clamp(Number(d.endLine) || lineNo, 1, lines.length);
    const endLine = lines[endLineNo - 1];
    const endColRaw = Number(d.endColumn)
      ? codePointToUtf16(endLine, Number(d.endColumn))
      : col + 1;
    const endCol = clamp(endColRaw, 1, endLine.length + 1);
    let to = starts[endLineNo - 1] + endCol - 1;
    if (to <= from) to = from + 1;
    to = Math.min(to, docLength);
    const phase = d.phase === "lex" ? "lex" : "parse";
    out.push({
      from: Math.min(from, docLength),
      to,
      severity: "error",
      message: String(d.message ?? ""),
      source: "brumo-" + phase,
    });
  }
  return out;
}
