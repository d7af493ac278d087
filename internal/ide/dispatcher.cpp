// The method table behind both transports and its argument readers.
#include "internal/ide/dispatcher.h"

#include "internal/base/format.h"
#include "internal/ide/messages.h"

namespace brumo::ide {

// Maps full method names to callables and runs them with a JSON array of arguments. Bound methods
// pull their values out with the argument readers, whose errors travel back through Call as its
// result, while the field readers swallow a mismatch and return a fallback. The table has no lock,
// so binding has to be finished before calls run concurrently.
Context::~Context() = default;
SymbolInvalidator::~SymbolInvalidator() = default;
PathGuard::~PathGuard() = default;

void Dispatcher::Bind(const std::string& name, Method method) { methods[name] = std::move(method); }

base::Result<Json> Dispatcher::Call(const std::string& name, const Json& args) const {
  auto it = methods.find(name);
  // The name is checked before the arguments, so an unknown name with a malformed list reports the
  // name.
  if (it == methods.end()) return base::Error(base::Format(msg::UnknownMethod, name));
  if (args.is_null()) return it->second(Json::array());
  if (!args.is_array()) return base::Error(std::string(msg::ArgsNoList));
  return it->second(args);
}

std::vector<std::string> Dispatcher::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, method] : methods) names.push_back(name);
  return names;
}

// Positions in messages count from 1, as a person reads the call.
base::Result<std::string> TextArg(const Json& args, size_t i) {
  // The size check must come first: indexing a const JSON array past its end is undefined.
  if (i >= args.size()) return base::Error(base::Format(msg::ArgMissing, i + 1));
  if (!args[i].is_string()) return base::Error(base::Format(msg::ArgNotText, i + 1));
  return args[i].get<std::string>();
}

base::Result<std::string> OptionalTextArg(const Json& args, size_t i) {
  // Only absence and null count as empty; a number here still reaches TextArg and fails.
  if (i >= args.size() || args[i].is_null()) return std::string();
  return TextArg(args, i);
}

base::Result<int64_t> IntArg(const Json& args, size_t i) {
  if (i >= args.size()) return base::Error(base::Format(msg::ArgMissing, i + 1));
  // Goes by the stored JSON type, not the value: 3 passes, 3.0 is a float and is refused.
  if (!args[i].is_number_integer()) return base::Error(base::Format(msg::ArgNotInt, i + 1));
  return args[i].get<int64_t>();
}

std::string TextField(const Json& object, const char* key) {
  if (!object.is_object()) return "";
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

int64_t IntField(const Json& object, const char* key, int64_t fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

bool BoolField(const Json& object, const char* key) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  // No conversion takes place: 1 or "true" reads as false, just like a missing key.
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace brumo::ide
