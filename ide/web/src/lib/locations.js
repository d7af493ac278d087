// Error locations in output lines, the temporary run files of unsaved
// buffers, and whether a program needs the native path.

const FILE_LINE_COL = /^(.+?\.brm):(\d+):(\d+)/;
const STACK_LINE = /^\s+in .+? \((.+?\.brm):(\d+)\)\s*$/;
const NATIVE_LINE_COL = /\(Zeile (\d+), Spalte (\d+)\)/;
// A built program's error raised in a user module names the module's file,
// relative to the program's folder when it lies there.
const NATIVE_FILE_LINE_COL = /\(([^()]+?\.brm), Zeile (\d+), Spalte (\d+)\)/;
const TEMP_RUN_FILE = /[\\/]brumo-[^\\/]*\.brm$/i;
// The module's name ends where no letter (umlauts and ß too), digit or "_"
// follows: "nutze guiä" imports a module of the user's.
const NATIVE_ONLY = /^\s*nutze\s+(gui|klang|wert)(?![\p{L}\p{N}_])/mu;

// {path (null when the line names none), line, column}, or null.
export function parseErrorLocation(text) {
  let m = FILE_LINE_COL.exec(text);
  if (m) return { path: m[1], line: Number(m[2]), column: Number(m[3]) };
  m = STACK_LINE.exec(text);
  if (m) return { path: m[1], line: Number(m[2]), column: 1 };
  m = NATIVE_FILE_LINE_COL.exec(text);
  if (m) return { path: m[1], line: Number(m[2]), column: Number(m[3]) };
  m = NATIVE_LINE_COL.exec(text);
  if (m) return { path: null, line: Number(m[1]), column: Number(m[2]) };
  return null;
}

export function isTempRunFile(path) {
  return TEMP_RUN_FILE.test(path);
}

// The path a click on the location jumps to: the run's own tab for a
// location without a path or in a temporary run file; a relative path lies
// in the folder of the run's file.
export function jumpPath(loc, originPath) {
  if (loc.path === null || isTempRunFile(loc.path)) return originPath || null;
  if (!/^([\\/]|[A-Za-z]:)/.test(loc.path) && originPath) {
    const i = Math.max(originPath.lastIndexOf("/"), originPath.lastIndexOf("\\"));
    if (i >= 0) return originPath.slice(0, i + 1) + loc.path;
  }
  return loc.path;
}

export function needsNative(code) {
  return NATIVE_ONLY.test(code);
}

// "dist/name" from a built executable's path: the part from its last
// "/dist/" segment on, backslashes read as slashes; the whole path without.
export function distPart(path) {
  const p = path.replace(/\\/g, "/");
  const i = p.lastIndexOf("/dist/");
  return i < 0 ? path : p.slice(i + 1);
}
