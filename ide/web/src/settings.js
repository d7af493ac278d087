// Settings in the web view's local storage; a storage that fails gives
// the defaults.

export function readSetting(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeSetting(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Storage full or switched off: the setting lasts for this page only.
  }
}

export const FONT_MIN = 8;
export const FONT_MAX = 32;
export const FONT_DEFAULT = 14;

// The stored editor font size when it is a number from 8 to 32, else 14.
export function storedFontSize(raw) {
  if (raw === null || !/^\s*-?\d+(\.\d+)?\s*$/.test(raw)) return FONT_DEFAULT;
  const n = Number(raw);
  return n >= FONT_MIN && n <= FONT_MAX ? Math.round(n) : FONT_DEFAULT;
}

export const VARS_MIN = 200;
export const VARS_MAX = 600;
export const VARS_DEFAULT = 280;

export function clampVarsWidth(n) {
  return Math.min(VARS_MAX, Math.max(VARS_MIN, n));
}
