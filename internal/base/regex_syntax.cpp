/*
 * Turns each (?<name> opening into (?P<name> in one left-to-right pass whose only state is whether
 * it stands inside a character class; everything else is copied unchanged.
 */
#include "internal/base/regex_syntax.h"

namespace brumo::base {

std::string RewriteNamedGroups(std::string_view p) {
  std::string out;
  out.reserve(p.size() + 4);
  bool inClass = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      out += c;
      out += p[++i];
      continue;
    }
    if (inClass) {
      if (c == ']') inClass = false;
      out += c;
      continue;
    }
    if (c == '[') {
      inClass = true;
      out += c;
      // A "]" right after "[" or "[^" is a literal member of the class.
      if (i + 1 < p.size() && p[i + 1] == '^') out += p[++i];
      if (i + 1 < p.size() && p[i + 1] == ']') out += p[++i];
      continue;
    }
    if (c == '(' && p.substr(i, 3) == "(?<" && i + 3 < p.size() && p[i + 3] != '=' &&
        p[i + 3] != '!') {
      out += "(?P<";
      // Moves i onto the <, which the loop's ++i then skips, so (?<ab>x) becomes (?P<ab>x).
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace brumo::base
