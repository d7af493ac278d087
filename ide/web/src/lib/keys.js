// The key text of a key-down event, as shortcuts are written: "Ctrl+Shift+P",
// "Ctrl++", "F5". Null for an event without a key value.
export function keyText(e) {
  if (!e.key) return null;
  let key = e.key;
  if (key.length === 1) key = key.toUpperCase();
  const symbol = key.length === 1 && !/^[A-Z0-9]$/.test(key);
  const parts = [];
  if (e.ctrlKey || e.metaKey) parts.push("Ctrl");
  if (e.shiftKey && !symbol) parts.push("Shift");
  if (e.altKey) parts.push("Alt");
  parts.push(key);
  return parts.join("+");
}

// Whether every character of needle occurs in hay in order (gaps allowed).
export function isSubsequence(needle, hay) {
  let i = 0;
  for (const ch of hay) {
    if (i < needle.length && ch === needle[i]) i++;
  }
  return i === needle.length;
}

// The commands the palette lists for its input: title or id, lower-cased,
// contain the trimmed, lower-cased input as a subsequence.
export function matchCommands(commands, input) {
  const q = [...input.trim().toLowerCase()];
  if (q.length === 0) return commands.slice();
  return commands.filter(
    (c) => isSubsequence(q, c.title.toLowerCase()) || isSubsequence(q, c.id.toLowerCase()),
  );
}
