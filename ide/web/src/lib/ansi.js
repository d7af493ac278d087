// ANSI colours and styles of program output, one state per stream that
// carries over from line to line.

const ESC = "\x1b";

export function newAnsiState() {
  return { fg: null, bg: null, bold: false, underline: false };
}

function isDefault(s) {
  return s.fg === null && s.bg === null && !s.bold && !s.underline;
}

function classesOf(s) {
  const c = [];
  if (s.fg !== null) c.push("ansi-fg-" + s.fg);
  if (s.bg !== null) c.push("ansi-bg-" + s.bg);
  if (s.bold) c.push("ansi-bold");
  if (s.underline) c.push("ansi-underline");
  return c.join(" ");
}

function applySgr(s, params) {
  const raw = params === "" ? [] : params.split(";");
  const nums = [];
  for (const p of raw) {
    if (/^\d+$/.test(p)) nums.push(Number(p));
  }
  if (nums.length === 0) nums.push(0);
  for (let i = 0; i < nums.length; i++) {
    const n = nums[i];
    if (n === 0) Object.assign(s, newAnsiState());
    else if (n === 1) s.bold = true;
    else if (n === 22) s.bold = false;
    else if (n === 4) s.underline = true;
    else if (n === 24) s.underline = false;
    else if (n >= 30 && n <= 37) s.fg = n - 30;
    else if (n >= 90 && n <= 97) s.fg = n - 90 + 8;
    else if (n === 39) s.fg = null;
    else if (n >= 40 && n <= 47) s.bg = n - 40;
    else if (n >= 100 && n <= 107) s.bg = n - 100 + 8;
    else if (n === 49) s.bg = null;
    else if (n === 38 || n === 48) {
      // Extended colours are skipped with their arguments.
      if (nums[i + 1] === 5) i += 2;
      else if (nums[i + 1] === 2) i += 4;
    }
  }
}

// Parses one line: {text, segments} where segments is null for a plain
// line, else a list of {text, cls}. The state is updated in place.
export function parseAnsiLine(line, state) {
  if (!line.includes(ESC) && isDefault(state)) return { text: line, segments: null };
  const segments = [];
  let run = "";
  const flush = () => {
    if (run !== "") segments.push({ text: run, cls: classesOf(state) });
    run = "";
  };
  let i = 0;
  while (i < line.length) {
    const ch = line[i];
    if (ch !== ESC) {
      run += ch;
      i++;
      continue;
    }
    const next = line[i + 1];
    if (next === "[") {
      let j = i + 2;
      while (j < line.length) {
        const code = line.charCodeAt(j);
        if (code >= 0x40 && code <= 0x7e) break;
        j++;
      }
      if (j >= line.length) {
        i = line.length; // unfinished: the rest of the line is dropped
        break;
      }
      if (line[j] === "m") {
        flush();
        applySgr(state, line.slice(i + 2, j));
      }
      i = j + 1;
    } else if (next === "]") {
      let j = i + 2;
      while (j < line.length) {
        if (line[j] === "\x07") {
          j += 1;
          break;
        }
        if (line[j] === ESC && line[j + 1] === "\\") {
          j += 2;
          break;
        }
        j++;
      }
      i = j;
    } else {
      i += 2;
    }
  }
  flush();
  const text = segments.map((s) => s.text).join("");
  if (!segments.some((s) => s.cls !== "")) return { text, segments: null };
  return { text, segments };
}
