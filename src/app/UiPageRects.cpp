/*
 * Compares the names in a page's layout file with those Resolve has recorded, so calling Finish
 * before the last Resolve would report valid entries as unknown.
 */
#include "app/UiPageRects.h"

#include "engine/core/Log.h"
#include "framework/level/assets/JsonReader.h"

namespace _LMR {

int UiPageRects::Finish() const {
    if (_layout == nullptr) return 0;
    int unknown = 0;
    for (const auto& [name, values] : _layout->elements) {
        if (_asked.find(name) != _asked.end()) continue;
        ++unknown;
        engine::Log::Warning(
            AssetMessages::Format(_layout->file, "elements." + name, "the page has no element of this name; ignored"));
    }
    return unknown;
}

}  // namespace _LMR
