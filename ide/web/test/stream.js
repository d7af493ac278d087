// A stand-in for the editor's StringStream with the methods the tokenizer
// uses, and a helper that tokenizes lines into [text, style] pairs.
import { copyState, startState, token } from "../src/lib/language.js";

class StringStream {
  constructor(string) {
    this.string = string;
    this.pos = 0;
    this.start = 0;
  }
  eol() { return this.pos >= this.string.length; }
  peek() { return this.string.charAt(this.pos) || undefined; }
  next() { return this.pos < this.string.length ? this.string.charAt(this.pos++) : undefined; }
  eat(match) {
    const ch = this.string.charAt(this.pos);
    if (ch === match) {
      this.pos++;
      return ch;
    }
    return undefined;
  }
  eatSpace() {
    const start = this.pos;
    while (/[\s\u00a0]/.test(this.string.charAt(this.pos))) this.pos++;
    return this.pos > start;
  }
  skipToEnd() { this.pos = this.string.length; }
  skipTo(ch) {
    const found = this.string.indexOf(ch, this.pos);
    if (found > -1) {
      this.pos = found;
      return true;
    }
    return false;
  }
  match(pattern) {
    if (typeof pattern === "string") {
      if (this.string.startsWith(pattern, this.pos)) {
        this.pos += pattern.length;
        return true;
      }
      return null;
    }
    const m = this.string.slice(this.pos).match(pattern);
    if (m && m.index === 0) {
      this.pos += m[0].length;
      return m;
    }
    return null;
  }
  current() { return this.string.slice(this.start, this.pos); }
}

// Tokens of the lines with the state carried over: [[text, style], ...]
// without white space.
export function tokenize(lines, state = startState()) {
  const out = [];
  for (const line of lines) {
    const s = new StringStream(line);
    while (!s.eol()) {
      s.start = s.pos;
      const style = token(s, state);
      if (s.pos === s.start) throw new Error("tokenizer did not advance at " + s.pos);
      if (style !== null) out.push([s.current(), style]);
    }
  }
  return { tokens: out, state: copyState(state) };
}
