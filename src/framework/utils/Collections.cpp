#include "framework/utils/Collections.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace _LMR {

int Collections::ClockSeed() {
    double ms = std::floor(engine::Time::SecondsD() * 1000.0);
    if (!(ms >= 0.0)) return 0;
    // Keep the low 32 bits, like a tick counter that wraps.
    return static_cast<int>(static_cast<uint32_t>(std::fmod(ms, 4294967296.0)));
}

void Collections::LogEmptyList(const std::string& typeName) {
    engine::Log::Error(fmt::format("Returning default value of type {} because list is empty.", typeName));
}

}  // namespace _LMR
