#pragma once
// Reports every level part to the publisher's analytics: game-started when a part starts,
// game-finished (completed or not, score 0) when it is won or lost, each under the name
// "<global level index>_<part index>_<level asset name>", e.g. "12_0_Level13".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace _LMR {

class DataAsset;
class LevelData;
class LevelPartData;

class MarrowCaller : public engine::Component {
public:
    static constexpr const char* kDetectedMessage = "Marrow detected, will be firing events.";

    // "{0}_{1}_{2}": the global index, the part index and the level's asset name (empty without one).
    static std::string DataString(int globalIndex, int localIndex, const DataAsset* level);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnLoadLevelPart(const LevelData* levelData, const LevelPartData* levelPart, int index);
    void OnClearLevelPart(const LevelData* levelData, const LevelPartData* levelPart, int index);
    void OnFailLevelPart(const LevelData* levelData, const LevelPartData* levelPart, int index);
    engine::Connections _subscriptions;  // from OnEnable to OnDisable
};

}  // namespace _LMR
