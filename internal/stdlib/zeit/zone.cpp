// Clock, local zone and sleep on POSIX: <chrono> for the clock,
// localtime_r with tm_gmtoff for the local offset.
#include "internal/stdlib/zeit/zone.h"

#include <time.h>
#include <unistd.h>

#include <cctype>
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

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `tz` begins as the C library's zone rule does: a name of at least
// three letters (or "<...>" around at least three letters, digits and
// signs), then the offset west of UTC as [+-]hh[:mm[:ss]] ("JST-9",
// "EST5EDT,M3.2.0,M11.1.0", "<+09>-9"). Without the offset the C library
// falls back to UTC.
static bool zoneRule(std::string_view tz) {
  size_t i = 0;
  if (!tz.empty() && tz[0] == '<') {
    const size_t close = tz.find('>');
    if (close == std::string_view::npos || close < 4) return false;
    for (size_t k = 1; k < close; ++k) {
      const char c = tz[k];
      if (!isDigit(c) && c != '+' && c != '-' && !std::isalpha(static_cast<unsigned char>(c))) {
        return false;
      }
    }
    i = close + 1;
  } else {
    while (i < tz.size() && std::isalpha(static_cast<unsigned char>(tz[i]))) ++i;
    if (i < 3) return false;
  }
  if (i < tz.size() && (tz[i] == '+' || tz[i] == '-')) ++i;
  return i < tz.size() && isDigit(tz[i]);
}

bool LocalZoneLoaded() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return readable("/etc/localtime");
  std::string_view name = tz;
  if (!name.empty() && name[0] == ':') name.remove_prefix(1);
  if (name.empty()) return false;
  if (name[0] == '/') return readable(std::string(name));
  // Relative names never leave the zone folder.
  if (name.find("..") == std::string_view::npos &&
      readable(std::string(ZoneInfoDir) + std::string(name))) {
    return true;
  }
  // Not a zone file: the C library reads TZ as a rule.
  return zoneRule(name);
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
