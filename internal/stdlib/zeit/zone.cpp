// Clock, local zone and sleep on POSIX: <chrono> for the clock,
// localtime_r with tm_gmtoff for the local offset.
#include "internal/stdlib/zeit/zone.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace brumo::stdlib::zeit {

// Where the C library looks for zone files named by TZ.
static constexpr std::string_view ZoneInfoDir = "/usr/share/zoneinfo/";

Instant Now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  int64_t s = ns / 1000000000;
  int64_t rest = ns % 1000000000;
  if (rest < 0) {
    rest += 1000000000;
    s--;
  }
  return Instant{s, static_cast<int32_t>(rest), 0};
}

static bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

bool LocalZoneLoaded() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return readable("/etc/localtime");
  std::string_view name = tz;
  if (!name.empty() && name[0] == ':') name.remove_prefix(1);
  if (name.empty()) return false;
  if (name[0] == '/') return readable(std::string(name));
  // Relative names never leave the zone folder.
  if (name.find("..") != std::string_view::npos) return false;
  return readable(std::string(ZoneInfoDir) + std::string(name));
}

int32_t LocalOffset(int64_t seconds) {
  if (!LocalZoneLoaded()) return 0;
  // A changed TZ takes effect at the next reading.
  tzset();
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return static_cast<int32_t>(tm.tm_gmtoff);
}

std::string LocalZoneName() { return LocalZoneLoaded() ? "Local" : "UTC"; }

void SleepMillis(int64_t ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace brumo::stdlib::zeit
