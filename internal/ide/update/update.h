// The update service: asks the project's release host for the newest
// version and tells whether it is newer than the running one.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "internal/ide/context.h"

namespace brumo::ide {
class Dispatcher;
}

namespace brumo::ide::update {

// The release host; only https addresses are asked.
inline constexpr std::string_view DefaultHost = "https://releases.brumo-lang.org";

struct Settings {
  std::string Host = std::string(DefaultHost);  // scheme, host and port
  std::string CaFile;                           // certificates to trust; empty: the system's
  std::chrono::milliseconds Timeout{4000};      // for the whole request
};

// Compares two version texts ("v1.2.3"): -1, 0 or 1.
int CompareVersions(std::string_view a, std::string_view b);

class Service {
 public:
  explicit Service(Settings settings = {}) : settings(std::move(settings)) {}
  // {"available", "version", "url", "notes", "released"}; never fails. An
  // address in the answer that is not https is left empty.
  Json Check();

 private:
  Settings settings;
};

// Binds "update.Service.Check".
void Bind(Dispatcher& d, Service& s);

}  // namespace brumo::ide::update
