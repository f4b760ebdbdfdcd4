#include "framework/data/GridLevelPartData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace _LMR {

using engine::Int2;

namespace {

// Lists built in code (tools, tests) may be shorter than the board; the loader never lets such
// data through, so a missing entry simply reads as empty here.
const GridEntityType* TypeAt(const GridLevelPartLayer& layer, size_t cellIndex) {
    return cellIndex < layer.typeSpawnData.size() ? layer.typeSpawnData[cellIndex] : nullptr;
}

const GridLevelPartLayer::Groups* PendingAt(const GridLevelPartLayer& layer, size_t cellIndex) {
    return cellIndex < layer.pendingTypeSpawnData.size() ? &layer.pendingTypeSpawnData[cellIndex] : nullptr;
}

}  // namespace

std::vector<GridEntitySpawnData> GridLevelPartData::InitialEntitySpawnData() const {
    std::vector<GridEntitySpawnData> records;
    if (gridEntityTypeArray.empty()) {
        engine::Log::Error("No GridEntityType set as parameter!");
        return records;
    }

    // Grid row gy (counting up from the front) is text row height - 1 - gy.
    for (int gy = 0; gy < height; ++gy) {
        const int ty = height - 1 - gy;
        for (int x = 0; x < width; ++x) {
            const size_t cellIndex = static_cast<size_t>(x) + static_cast<size_t>(ty) * static_cast<size_t>(width);
            const Int2 position{x, gy};

            for (size_t i = 0; i < levelLayers.size(); ++i) {
                const GridEntityType* cellType = TypeAt(levelLayers[i], cellIndex);
                if (cellType == nullptr) continue;
                const int layer = static_cast<int>(i);

                for (const GridEntityType* entry : gridEntityTypeArray) {
                    if (entry == nullptr || entry != cellType) continue;

                    if (entry->IsBox()) {
                        // A box always takes its contents from layer 0's first group at its cell.
                        GridEntitySpawnData::TypeList contents;
                        const GridLevelPartLayer::Groups* pending = PendingAt(levelLayers[0], cellIndex);
                        if (pending != nullptr && !pending->groups.empty()) {
                            contents = pending->groups[0].entityTypes;
                        } else {
                            engine::Log::Error(
                                fmt::format("Box at ({}, {}) on layer {} of level part '{}' has no contents",
                                            position.x, position.y, layer, Name()));
                        }
                        records.emplace_back(entry, position, layer, false, std::move(contents));
                    } else if (entry->IsPipe()) {
                        // A pipe releases the groups of every layer at its cell, layer 0's first.
                        GridEntitySpawnData::GroupList content;
                        for (const GridLevelPartLayer& contentLayer : levelLayers) {
                            if (const GridLevelPartLayer::Groups* pending = PendingAt(contentLayer, cellIndex)) {
                                content.insert(content.end(), pending->groups.begin(), pending->groups.end());
                            }
                        }
                        const GridLevelPartLayer::Groups* facing = PendingAt(levelLayers[0], cellIndex);
                        const Int2 direction = facing != nullptr ? facing->direction : Int2{0, 0};
                        records.emplace_back(entry, position, layer, false, std::nullopt, std::move(content),
                                             direction);
                    } else {
                        records.emplace_back(entry, position, layer);
                    }
                }
            }
        }
    }
    return records;
}

}  // namespace _LMR
