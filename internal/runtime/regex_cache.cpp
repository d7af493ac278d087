// The interpreter's cache of compiled regular expressions (RE2 syntax), one
// entry per pattern text, errors included.
#include "internal/runtime/interpreter.h"

#include "internal/base/regex_syntax.h"

#include <re2/re2.h>

#include <mutex>

namespace brumo::runtime {

const Interpreter::CompiledRegex& Interpreter::RegexCompile(std::string_view pattern) {
  std::lock_guard<std::mutex> lock(regexCacheMu);
  auto it = regexCache.find(std::string(pattern));
  if (it != regexCache.end()) return it->second;
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_shared<RE2>(base::RewriteNamedGroups(pattern), options);
  CompiledRegex entry;
  if (re->ok()) {
    entry.Regex = std::move(re);
  } else {
    entry.Error = re->error();
  }
  return regexCache.emplace(std::string(pattern), std::move(entry)).first->second;
}

}  // namespace brumo::runtime
