// The interpreter's cache of compiled regular expressions (RE2 syntax), one
// entry per pattern text, errors included.
#include "internal/runtime/interpreter.h"

#include <re2/re2.h>

#include <mutex>

namespace brumo::runtime {

// RE2 writes named groups only as (?P<name>...): rewrite (?<name>... outside
// character classes and escapes, and leave lookbehinds (?<= and (?<! alone.
static std::string rewriteNamedGroups(std::string_view p) {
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
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

const Interpreter::CompiledRegex& Interpreter::RegexCompile(std::string_view pattern) {
  std::lock_guard<std::mutex> lock(regexCacheMu);
  auto it = regexCache.find(std::string(pattern));
  if (it != regexCache.end()) return it->second;
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_shared<RE2>(rewriteNamedGroups(pattern), options);
  CompiledRegex entry;
  if (re->ok()) {
    entry.Regex = std::move(re);
  } else {
    entry.Error = re->error();
  }
  return regexCache.emplace(std::string(pattern), std::move(entry)).first->second;
}

}  // namespace brumo::runtime
