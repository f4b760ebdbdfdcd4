/*
 * Holds the null-asset error for Clone, so the template header needs no logging or formatting
 * include.
 */
#include "framework/utils/AssetExtension.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace _LMR {

void AssetExtension::LogNullAsset(const std::string& typeName) {
    engine::Log::Error(fmt::format("Given asset is null, returning a default object of type {}.", typeName));
}

}  // namespace _LMR
