// Key names, the shortcut parser and the double-tap rule.
#include "internal/llvm/bridge/gui/anzeige/tasten.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>

namespace brumo::llvm::bridge::gui::anzeige {

// Letters, digits and function keys are computed by offset, which works because GLFW numbers each
// of these groups consecutively; everything else goes through the switch. ShortcutMatches compares
// against these exact spellings and ProgramKeyName looks them up, so changing one here means
// changing it there too.
std::string ToolkitKeyName(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
    return std::string(1, static_cast<char>('A' + key - GLFW_KEY_A));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
    return std::string(1, static_cast<char>('0' + key - GLFW_KEY_0));
  // Keypad digits get the same names as the digit row, so a shortcut cannot tell the two apart.
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) {
    return std::string(1, static_cast<char>('0' + key - GLFW_KEY_KP_0));
  }
  // The offset is counted from F1, so GLFW_KEY_F5 is 4 + 1 and gives "F5".
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F25) return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
  switch (key) {
    case GLFW_KEY_SPACE:
      return "Space";
    case GLFW_KEY_APOSTROPHE:
      return "'";
    case GLFW_KEY_COMMA:
      return ",";
    case GLFW_KEY_MINUS:
      return "-";
    case GLFW_KEY_PERIOD:
      return ".";
    case GLFW_KEY_SLASH:
      return "/";
    case GLFW_KEY_SEMICOLON:
      return ";";
    case GLFW_KEY_EQUAL:
      return "=";
    case GLFW_KEY_LEFT_BRACKET:
      return "[";
    case GLFW_KEY_BACKSLASH:
      return "\\";
    case GLFW_KEY_RIGHT_BRACKET:
      return "]";
    case GLFW_KEY_GRAVE_ACCENT:
      return "`";
    case GLFW_KEY_ESCAPE:
      return "Escape";
    case GLFW_KEY_ENTER:
      return "Return";
    // Kept apart from "Return" at this level; ProgramKeyName maps both to "eingabe".
    case GLFW_KEY_KP_ENTER:
      return "KP_Enter";
    case GLFW_KEY_TAB:
      return "Tab";
    case GLFW_KEY_BACKSPACE:
      return "BackSpace";
    case GLFW_KEY_INSERT:
      return "Insert";
    case GLFW_KEY_DELETE:
      return "Delete";
    case GLFW_KEY_RIGHT:
      return "Right";
    case GLFW_KEY_LEFT:
      return "Left";
    case GLFW_KEY_DOWN:
      return "Down";
    case GLFW_KEY_UP:
      return "Up";
    case GLFW_KEY_PAGE_UP:
      return "Prior";
    case GLFW_KEY_PAGE_DOWN:
      return "Next";
    case GLFW_KEY_HOME:
      return "Home";
    case GLFW_KEY_END:
      return "End";
    // The keypad's operators return the same characters as the main keys. beiTaste does not pass
    // one-character names to the key handler, since those keys arrive as typed characters.
    case GLFW_KEY_KP_DECIMAL:
      return ".";
    case GLFW_KEY_KP_DIVIDE:
      return "/";
    case GLFW_KEY_KP_MULTIPLY:
      return "*";
    case GLFW_KEY_KP_SUBTRACT:
      return "-";
    case GLFW_KEY_KP_ADD:
      return "+";
    case GLFW_KEY_KP_EQUAL:
      return "=";
    case GLFW_KEY_LEFT_SHIFT:
      return "LeftShift";
    case GLFW_KEY_RIGHT_SHIFT:
      return "RightShift";
    case GLFW_KEY_LEFT_CONTROL:
      return "LeftControl";
    case GLFW_KEY_RIGHT_CONTROL:
      return "RightControl";
    case GLFW_KEY_LEFT_ALT:
      return "LeftAlt";
    case GLFW_KEY_RIGHT_ALT:
      return "RightAlt";
    case GLFW_KEY_LEFT_SUPER:
      return "LeftSuper";
    case GLFW_KEY_RIGHT_SUPER:
      return "RightSuper";
    case GLFW_KEY_MENU:
      return "Menu";
    case GLFW_KEY_PRINT_SCREEN:
      return "Print";
    case GLFW_KEY_PAUSE:
      return "Pause";
    case GLFW_KEY_CAPS_LOCK:
      return "CapsLock";
    default:
      // An empty name makes beiTaste drop the key before it touches the held keys or looks at
      // shortcuts.
      return "";
  }
}

// Compares the name exactly, case included, with the left column of a small table. That column has
// to repeat the spelling of ToolkitKeyName, otherwise the toolkit's name reaches the program
// untranslated.
std::string ProgramKeyName(std::string_view name) {
  struct Pair {
    std::string_view toolkit, program;
  };
  static constexpr Pair names[] = {
      {"Up", "hoch"},          {"Down", "runter"},
      {"Left", "links"},       {"Right", "rechts"},
      {"Home", "pos1"},        {"End", "ende"},
      {"Prior", "bild_hoch"},  {"Next", "bild_runter"},
      {"Tab", "tab"},          {"Space", "leer"},
      {"Delete", "entf"},      {"Insert", "einf"},
      {"Escape", "escape"},    {"Return", "eingabe"},
      {"KP_Enter", "eingabe"}, {"BackSpace", "rücktaste"},
  };
  for (const Pair& p : names) {
    if (p.toolkit == name) return std::string(p.program);
  }
  return std::string(name);
}

// beiTaste asks this so that pressing Shift or Control alone does not call the key handler. The
// held keys still record modifiers, and Caps Lock is not counted as one here.
bool IsModifierKey(int key) {
  switch (key) {
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT:
    case GLFW_KEY_LEFT_SUPER:
    case GLFW_KEY_RIGHT_SUPER:
      return true;
    default:
      return false;
  }
}

// The result is a view into the caller's text and lives no longer than it; text of blanks alone
// becomes empty.
static std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only. The bytes of a multi-byte UTF-8 character lie outside both ranges,
// so an umlaut passes through unbroken and keeps its case.
static std::string asciiCase(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Walks from one '+' to the next. For "strg+umschalt+s" the parts start at 0, 5 and 14: the first
// two set ModControl and ModShift, and the last, with no '+' after it, becomes the key "S".
std::optional<Shortcut> ParseShortcut(std::string_view combo) {
  Shortcut s;
  size_t start = 0;
  for (;;) {
    size_t plus = combo.find('+', start);
    // Passing npos as the length takes the rest of the text. After a trailing '+', start equals
    // the text's length, which substr accepts and answers with an empty part.
    std::string_view part =
        combo.substr(start, plus == std::string_view::npos ? plus : plus - start);
    if (plus == std::string_view::npos) {
      s.KeyName = asciiCase(trimmed(part), true);
      break;
    }
    std::string word = asciiCase(trimmed(part), false);
    if (word == "ctrl" || word == "strg" || word == "control" || word == "steuerung")
      s.Mods |= ModControl;
    if (word == "shift" || word == "umschalt") s.Mods |= ModShift;
    if (word == "alt") s.Mods |= ModAlt;
    if (word == "cmd" || word == "meta" || word == "super") s.Mods |= ModSuper;
    start = plus + 1;
  }
  // Reached with an empty key for "", for "strg+" and for a last part made of blanks.
  if (s.KeyName.empty()) return std::nullopt;
  return s;
}

bool ShortcutMatches(const Shortcut& s, std::string_view toolkitName, int glfwMods) {
  // Drops the lock bits before the exact comparison: Control with Num Lock, 0x22, is masked to 0x2
  // and still equals ModControl.
  int mods = glfwMods & (ModShift | ModControl | ModAlt | ModSuper);
  return mods == s.Mods && toolkitName == s.KeyName;
}

// A lastTapMs of 0 stands for "no first tap waiting". Both limits are inclusive, and the distance
// is checked on each axis separately, so an offset of (4, 4) after 400 ms still completes the
// pair.
bool DoubleTap::Tap(int64_t nowMs, int64_t x, int64_t y) {
  if (lastTapMs != 0 && nowMs - lastTapMs <= MaxGapMs && std::llabs(x - lastX) <= MaxDistance &&
      std::llabs(y - lastY) <= MaxDistance) {
    // Forgetting the pair keeps a quick third tap from forming another double tap with the second.
    lastTapMs = 0;
    return true;
  }
  // A tap that came too late or too far away is not lost: it becomes the first tap of a possible
  // new pair.
  lastTapMs = nowMs;
  lastX = x;
  lastY = y;
  return false;
}

}  // namespace brumo::llvm::bridge::gui::anzeige
