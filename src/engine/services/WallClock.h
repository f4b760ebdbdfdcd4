#pragma once
// Calendar time for the services that care about it (reminder due times, analytics stamps).
// Seconds since the Unix epoch; tests pass a fixed clock so stored times are repeatable.
#include <functional>
#include <string>

namespace engine {

using WallClock = std::function<double()>;

// The system's calendar clock.
double SystemUnixSeconds();

// "2024-05-01T12:00:00Z" for the given seconds since the epoch (UTC, whole seconds).
std::string FormatUtc(double unixSeconds);

}  // namespace engine
