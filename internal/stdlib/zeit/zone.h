// The system clock and the machine's local zone (TZ honoured), for the
// module and the native runtime.
#pragma once

#include <cstdint>
#include <string>

#include "internal/stdlib/zeit/calendar.h"

namespace brumo::stdlib::zeit {

// The current instant in UTC (offset 0), to the nanosecond.
Instant Now();

// Whether the local zone's information could be read: TZ unset with a
// readable /etc/localtime, TZ naming a readable zone file, or TZ holding a
// zone rule such as "JST-9". An empty or unknown TZ means UTC.
bool LocalZoneLoaded();

// The local zone's offset east of UTC at `seconds`; 0 when the zone is not
// loaded or the platform cannot tell for so distant an instant.
int32_t LocalOffset(int64_t seconds);

// "Local" when the local zone was read, "UTC" when it was not.
std::string LocalZoneName();

// Suspends the calling thread for `ms` milliseconds (ms >= 0), resuming
// after signals until the time has passed.
void SleepMillis(int64_t ms);

}  // namespace brumo::stdlib::zeit
