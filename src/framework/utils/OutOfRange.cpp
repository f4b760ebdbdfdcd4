/*
 * Builds the message and throws it; the integer version formats its number and forwards to the
 * text version.
 */
#include "framework/utils/OutOfRange.h"

#include <stdexcept>

#include <fmt/format.h>

namespace _LMR {

void ThrowArgumentOutOfRange(std::string_view parameterName, std::string_view actualValue) {
    throw std::out_of_range(
        fmt::format("Argument out of range. (Parameter '{}') Actual value was {}.", parameterName, actualValue));
}

void ThrowArgumentOutOfRange(std::string_view parameterName, long long actualValue) {
    // The explicit view picks the text overload, and its string lives until the call throws.
    ThrowArgumentOutOfRange(parameterName, std::string_view(fmt::format("{}", actualValue)));
}

}  // namespace _LMR
