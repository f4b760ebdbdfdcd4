/*
 * Reads the system clock as fractional seconds and formats such times as UTC text.
 */
#include "engine/services/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace engine {

double SystemUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string FormatUtc(double unixSeconds) {
    // Floor rounds down before the epoch too: -0.5 becomes -1, giving 1969-12-31T23:59:59Z, where
    // a plain cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

}  // namespace engine
