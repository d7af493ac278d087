// brumo counts columns in code points; the editor counts UTF-16 units. The
// two differ after every character outside the Basic Multilingual Plane
// (emoji), which takes two units but one code point.

// The 1-based UTF-16 column of the 1-based code-point column `col` in
// `line`. Columns past the line's end keep their distance from it.
export function codePointToUtf16(line, col) {
  let units = 0;
  let points = 1;
  for (const ch of line) {
    if (points >= col) return units + 1;
    units += ch.length;
    points++;
  }
  return units + 1 + Math.max(0, col - points);
}

// The 1-based code-point column of the 1-based UTF-16 column `col`; a column
// inside a surrogate pair counts as the character's own column.
export function utf16ToCodePoint(line, col) {
  let units = 1;
  let points = 1;
  for (const ch of line) {
    if (units + ch.length > col) return points;
    units += ch.length;
    points++;
  }
  return points + Math.max(0, col - units);
}
