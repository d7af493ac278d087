// tasten.h — key names of the gui module, the shortcut syntax of `taste`
// and the double-tap rule of the canvas: the parts of event delivery that
// need no window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brumo::llvm::bridge::gui::anzeige {

// The toolkit's name of a GLFW key: "A" … "Z", "0" … "9", punctuation as
// its character, "F1" … "F25", "Up", "Return", "LeftShift" …; empty for a
// key without a name.
std::string ToolkitKeyName(int glfwKey);

// The name a program sees for a toolkit key name: the German names of the
// named keys ("hoch", "eingabe", "rücktaste" …), any other name unchanged.
std::string ProgramKeyName(std::string_view toolkitName);

// Whether the toolkit reports the key as a modifier only (no typed key).
bool IsModifierKey(int glfwKey);

// Modifier bits of a shortcut, the same as GLFW's mods.
enum Modifier : int32_t {
  ModShift = 0x1,
  ModControl = 0x2,
  ModAlt = 0x4,
  ModSuper = 0x8,
};

struct Shortcut {
  int32_t Mods = 0;
  std::string KeyName;  // upper-cased
  bool operator==(const Shortcut&) const = default;
};

// Reads a combination such as "strg+umschalt+s": every part before the last
// is a modifier word (unknown words are ignored), the last one the key.
// None when the key part is empty.
std::optional<Shortcut> ParseShortcut(std::string_view combo);

// Whether a key press (toolkit key name and GLFW mods) is the shortcut:
// the modifiers must match exactly; Caps Lock and Num Lock do not count.
bool ShortcutMatches(const Shortcut& s, std::string_view toolkitName, int glfwMods);

// Two primary taps count as a double tap when the second comes within
// 400 ms and 4 px of the first; the tap after a double tap starts anew.
class DoubleTap {
 public:
  static constexpr int64_t MaxGapMs = 400;
  static constexpr int64_t MaxDistance = 4;
  // Records a tap; true when it completes a double tap.
  bool Tap(int64_t nowMs, int64_t x, int64_t y);

 private:
  int64_t lastTapMs = 0;
  int64_t lastX = 0, lastY = 0;
};

}  // namespace brumo::llvm::bridge::gui::anzeige
