// The IDE's one JSON type, compiled once: its members, reading and writing.
#include "internal/ide/context.h"

template class nlohmann::basic_json<>;

namespace brumo::ide {

std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

base::Result<Json> ParseJson(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    return base::Error(e.what());
  }
}

}  // namespace brumo::ide
