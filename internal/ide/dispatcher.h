// One dispatcher for every back-end method: "<folder>.<Type>.<Method>" with
// a JSON array of arguments gives a JSON value or an error text. Both
// transports (desktop window, test host) call it; nothing else differs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "internal/base/result.h"
#include "internal/ide/context.h"

namespace brumo::ide {

using Method = std::function<base::Result<Json>(const Json& args)>;

class Dispatcher {
 public:
  // Registers a method under its full name; a later Bind replaces it.
  void Bind(const std::string& name, Method method);
  // Calls the method with the arguments (a JSON array; null counts as
  // none). Unknown names and argument lists that are no array fail.
  base::Result<Json> Call(const std::string& name, const Json& args) const;
  // Every bound name, sorted.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Method> methods;  // bound before the first call, read-only after
};

// Argument readers: the i-th argument as the wanted type; a missing or
// mistyped argument fails with a message naming its position.
base::Result<std::string> TextArg(const Json& args, size_t i);
// A missing or null argument gives "" (for optional trailing texts).
base::Result<std::string> OptionalTextArg(const Json& args, size_t i);
base::Result<int64_t> IntArg(const Json& args, size_t i);

// Fields of a decoded object that never throw: the fallback stands for a
// missing key, a value of another type, or a value that is no object.
std::string TextField(const Json& object, const char* key);
int64_t IntField(const Json& object, const char* key, int64_t fallback = 0);
bool BoolField(const Json& object, const char* key);

// A method's answer: null for a call without value, else the value as JSON.
inline base::Result<Json> Answer(base::Result<void> r) {
  if (!r) return r.error();
  return Json();
}
template <class T>
base::Result<Json> Answer(base::Result<T> r) {
  if (!r) return r.error();
  return Json(std::move(*r));
}

}  // namespace brumo::ide
