/*
 * Logs the error for a second manager of one type, with the type's name made readable; destroying
 * the duplicate is left to the caller.
 */
#include "framework/core/SingletonBehaviour.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <cxxabi.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace _LMR::detail {

namespace {
// The type's full name with its namespace ("_LMR::GameManager").
std::string QualifiedName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used.
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}
}  // namespace

void ReportDuplicateSingleton(const std::type_info& registeredType) {
    engine::Log::Error(fmt::format("{} of {} already exists, aborting creation of a new instance.",
                                   "SingletonBehaviour", QualifiedName(registeredType)));
}

}  // namespace _LMR::detail
