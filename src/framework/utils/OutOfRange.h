#pragma once
// Enumeration converters treat a value they do not handle as a programming error and throw
// std::out_of_range carrying the parameter's name and the offending value.
#include <string_view>

namespace _LMR {

// Message: "Argument out of range. (Parameter 'name') Actual value was value."
[[noreturn]] void ThrowArgumentOutOfRange(std::string_view parameterName, std::string_view actualValue);
[[noreturn]] void ThrowArgumentOutOfRange(std::string_view parameterName, long long actualValue);

}  // namespace _LMR
